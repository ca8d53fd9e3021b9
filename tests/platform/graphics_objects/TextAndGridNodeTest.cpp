// Text in the world and on the screen, and the screen-space grid.
#include "GraphicsObjectsTestSupport.h"

#include <Mavix/Graphics/QvmGridNode.h>
#include <Mavix/Graphics/QvmText2dNode.h>
#include <Mavix/Graphics/QvmTextNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::vec3;
using Hwx::vec4;
using Geometry = Hwx::Graphics::ARenderNode::Geometry;

// Whether some opaque-enough pixel of the image has the colour's hue.
bool ImageShows(const Geometry& g, const vec4<float>& color)
{
    const std::vector<uint8_t>& rgba = *g.rgba;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] < 200)
            continue;
        if (std::abs(rgba[i] - int(color.x * 255)) <= 2 && std::abs(rgba[i + 1] - int(color.y * 255)) <= 2
            && std::abs(rgba[i + 2] - int(color.z * 255)) <= 2)
            return true;
    }
    return false;
}

TEST(TextNodeTest, OneUnitHighAsWideAsItsTextInTheNodesColour)
{
    Owned<QvmTextNode> shortText(QvmTextNode::createGraphicsNode());
    Owned<QvmTextNode> longText(QvmTextNode::createGraphicsNode());
    shortText->setText("Hi");
    longText->setText("Hello, world");
    longText->setColor(vec4<float>{1, 0, 0, 1});
    const auto g = GeometryOf(*longText);
    ASSERT_TRUE(g && g->rgba);
    EXPECT_EQ(g->rgba->size(), size_t(g->textureWidth) * size_t(g->textureHeight) * 4);
    EXPECT_EQ(g->uvs.size(), g->positions.size());
    EXPECT_TRUE(ImageShows(*g, vec4<float>{1, 0, 0, 1}));
    EXPECT_EQ(longText->renderNodes().front()->color(), (vec4<float>{1, 1, 1, 1}));

    EXPECT_NEAR(longText->getYLength(), 1.0f, 1e-5f);
    EXPECT_GT(longText->getXLength(), 2.0f * shortText->getXLength());
    longText->setScale(3.0f);
    EXPECT_NEAR(longText->getYLength(), 3.0f, 1e-5f);

    longText->setText("");
    EXPECT_FALSE(GeometryOf(*longText));
}

TEST(Text2dNodeTest, SitsInPixelsAtItsPositionOnItsBackground)
{
    Owned<QvmText2dNode> node(QvmText2dNode::createGraphicsNode());
    node->setText("Label");
    node->setFontSize(12);
    node->setPosition(vec3<float>(100, 50, 0.25f));
    EXPECT_FALSE(GeometryOf(*node, 0)); // transparent background: none drawn
    const auto text = GeometryOf(*node, 1);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->screenSpace);
    EXPECT_FLOAT_EQ(text->positions[3].x, 100.0f); // top-left corner
    EXPECT_FLOAT_EQ(text->positions[3].y, 50.0f);
    const float height = text->positions[0].y - text->positions[3].y;

    node->setBackgroundColor(vec4<float>{0, 0, 255, 128});
    const auto background = GeometryOf(*node, 0);
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->screenSpace);
    EXPECT_EQ(background->positions.front().x, text->positions.front().x);
    EXPECT_NEAR(background->colors.front().z, 1.0f, 1e-6f);
    EXPECT_NEAR(background->colors.front().w, 128 / 255.0f, 1e-6f);
    EXPECT_GT(background->positions.front().z, GeometryOf(*node, 1)->positions.front().z); // text in front

    node->setFontSize(24);
    const auto larger = GeometryOf(*node, 1);
    EXPECT_GT(larger->positions[0].y - larger->positions[3].y, 1.5f * height);
}

TEST(GridNodeTest, LinesEveryCellScaledToTheViewAndEveryTenthDarker)
{
    Owned<QvmGridNode> grid(QvmGridNode::createGraphicsNode());
    grid->setViewSize(1000, 800);
    grid->setPosition(vec3<float>(500, 400, 0.5f));
    grid->setExtents(100.0); // 10 pixels a millimetre
    grid->setDimensions(1.0);
    const auto g = GeometryOf(*grid);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->screenSpace);
    EXPECT_EQ(g->primitive, Geometry::Lines);
    ASSERT_EQ(g->colors.size(), g->positions.size());
    std::set<float> xs, darkXs;
    const float bright = grid->getColor().x;
    for (size_t i = 0; i < g->positions.size(); i += 2) {
        if (g->positions[i].x != g->positions[i + 1].x)
            continue; // a horizontal line
        xs.insert(g->positions[i].x);
        if (g->colors[i].x < bright)
            darkXs.insert(g->positions[i].x);
    }
    EXPECT_EQ(xs.size(), 101u); // 0, 10, ..., 1000
    EXPECT_EQ(darkXs, (std::set<float>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    for (const vec3<float>& p : g->positions)
        EXPECT_FLOAT_EQ(p.z, 0.5f);

    grid->showGrid(false);
    EXPECT_FALSE(GeometryOf(*grid));
    grid->showGrid(true);
    grid->setExtents(-1.0); // ignored
    EXPECT_DOUBLE_EQ(grid->getExtents(), 100.0);
}

} // namespace
