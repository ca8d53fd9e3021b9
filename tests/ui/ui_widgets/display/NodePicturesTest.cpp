/*
 * Draws one graphics node at a time and checks in the grabbed frame that it shows where it should
 * and leaves other places untouched. A picture's function adds its node to the stage and fills in
 * the pixels to look at. The test grabs one frame before that call and one after it, with the same
 * camera and a black background, so that a difference between them comes from the node.
 */
#include "Widget3DTestSupport.h"

#include <Mavix/Graphics/IRenderSettingController.h>
#include <ui_widgets/nodes/CoordinateAxesNode.h>
#include <ui_widgets/nodes/QvmArrowNode.h>
#include <ui_widgets/nodes/QvmBoxNode.h>
#include <ui_widgets/nodes/QvmGridPlaneNode.h>
#include <ui_widgets/nodes/QvmHollowPlaneNode.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Kvl::UiWidget;
using Mavix::Graphics::eSceneItemDisplayAid;
using Mavix::Graphics::QvmGraphicsNode;
using Widget3DTest::Stage;
using Vec3 = Hwx::vec3<float>;

const Hwx::vec4<float> kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// Where a node must show: pixels near which the frame has the node's magenta,
// or (for nodes in their own colours) differs from the frame without it.
struct Expected {
    std::vector<QPoint> magenta;
    std::vector<QPoint> drawn;
    std::vector<QPoint> empty; // left as the background
};

struct Picture {
    // Names both the gtest case and the saved image, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Adds the node to the stage's scene and says where it must be seen; the
    // returned node is released by the test.
    std::function<QvmGraphicsNode*(Stage&, Expected&)> make;
};

// gtest picks this up when it reports a parameter, and prints the name instead of the object's
// bytes.
void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.name;
}

// Looks at the 5 by 5 square around the pixel, which absorbs rounding in the projection and thin
// lines. The test also gets the position, so that it can read another frame at the same place.
bool nearPixel(const QImage& frame, const QPoint& at, const std::function<bool(const QColor&, const QPoint&)>& test)
{
    const int reach = 2;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // The bounds check must come first: a square at the border reaches outside the frame,
            // and those pixels are skipped.
            if (frame.rect().contains(p) && test(frame.pixelColor(p), p))
                return true;
        }
    }
    return false;
}

bool showsMagentaNear(const QImage& frame, const QPoint& at)
{
    return nearPixel(frame, at, [](const QColor& c, const QPoint&) {
        // Compares against green rather than a fixed colour, so a dimmed magenta such as (100, 0,
        // 100) counts, while grey or white of any brightness does not.
        return c.red() > c.green() + 40 && c.blue() > c.green() + 40;
    });
}

bool differsNear(const QImage& frame, const QImage& bare, const QPoint& at)
{
    return nearPixel(frame, at, [&bare](const QColor& c, const QPoint& p) {
        const QColor b = bare.pixelColor(p);
        // The three channel differences are summed, so a change of 20 in each gives 60 and does
        // not yet count. Both frames must have the same size, since only the first was checked for
        // bounds.
        return std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) > 60;
    });
}

template<class T>
T* inScene(Stage& stage)
{
    return T::createAndAddGraphicsNode(stage.scene.get(), eSceneItemDisplayAid);
}

const Picture kPictures[] = {
    {"Arrow",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<QvmArrowNode>(stage);
         node->setScale(4.0f);
         node->setColor(kMagenta);
         // At scale 4 the arrow is expected to reach z = 4, so these points lie halfway up and
         // just below the tip.
         expected.magenta = {stage.pixelOf({0, 0, 2.0f}), stage.pixelOf({0, 0, 3.9f})};
         expected.empty = {stage.pixelOf({3.0f, 0, 2.0f})};
         return node;
     }},
    {"Box",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<QvmBoxNode>(stage);
         node->setScale(6.0f);
         node->setColor(kMagenta);
         // Scale 6 puts the faces 3 from the centre. The points are the middles of two edges of
         // the face at y = -3, and the centre must stay empty because only edges are drawn.
         expected.magenta = {stage.pixelOf({3.0f, -3.0f, 0}), stage.pixelOf({0, -3.0f, -3.0f})};
         expected.empty = {stage.pixelOf({0, 0, 0})};
         return node;
     }},
    {"GridPlane",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<QvmGridPlaneNode>(stage);
         node->configureGrid({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f, 4);
         node->setColor(kMagenta);
         // With lines one unit apart, (2, 1.5) lies on the line x = 2 and (-1.5, -3) on the line z
         // = -3, each halfway between crossings. The empty point (2.5, 1.5) is the middle of a
         // cell.
         expected.magenta = {stage.pixelOf({2.0f, 0, 1.5f}), stage.pixelOf({-1.5f, 0, -3.0f})};
         expected.empty = {stage.pixelOf({2.5f, 0, 1.5f})};
         return node;
     }},
    {"HollowPlane",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<QvmHollowPlaneNode>(stage);
         // Turns the plane to lie in x and z, where the points below are: two on its border, 3
         // from the centre, and one in the hole.
         node->setZDirection({0, -1, 0});
         node->setScale(6.0f);
         node->setColor(kMagenta);
         expected.magenta = {stage.pixelOf({3.0f, 0, 0}), stage.pixelOf({0, 0, 3.0f})};
         expected.empty = {stage.pixelOf({0, 0, 0})};
         return node;
     }},
    {"PolygonSelection",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<QvmPolygonSelectionNode>(stage);
         node->setColor(kMagenta);
         node->setFillableColor(kMagenta);
         // These corners are frame pixels, not world points, so the expected pixels need no
         // projection. (200, 150) tests the fill, (100, 150) the left edge and (200, 80) the top
         // edge.
         const QPoint corners[] = {{100, 80}, {300, 80}, {300, 220}, {100, 220}};
         for (int i = 0; i < 4; ++i)
             node->insertPointAtIndex(i, Vec3(float(corners[i].x()), float(corners[i].y()), 0.0f));
         expected.magenta = {QPoint(200, 150), QPoint(100, 150), QPoint(200, 80)};
         expected.empty = {QPoint(50, 150), QPoint(350, 260)};
         return node;
     }},
    {"CoordinateAxes",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<CoordinateAxesNode>(stage);
         node->setScale(4.0f);
         // The axes keep their own colours, so they are found by difference. Both points are
         // halfway along an axis of length 4, and the empty one lies on the negative side, where
         // no axis runs.
         expected.drawn = {stage.pixelOf({2.0f, 0, 0}), stage.pixelOf({0, 0, 2.0f})};
         expected.empty = {stage.pixelOf({-2.0f, 0, -2.0f})};
         return node;
     }},
    // The label is drawn beside its anchor's pixel, wherever the anchor is.
    {"MarginText",
     [](Stage& stage, Expected& expected) -> QvmGraphicsNode* {
         auto* node = inScene<QvmMarginTextNode>(stage);
         node->setText(L"Anchor");
         node->setFontSize(16.0f);
         node->setBackgroundColor(kMagenta);
         const Vec3 anchor(-3.0f, 0, 2.0f);
         node->setPosition(anchor);
         const QPoint pixel = stage.pixelOf(anchor);
         // Inside the label: it starts a margin right of and above the anchor.
         expected.magenta = {pixel + QPoint(30, -6), pixel + QPoint(45, -2)};
         // Six pixels left of the anchor is far enough that the 5 by 5 square does not touch the
         // anchor itself.
         expected.empty = {pixel + QPoint(-6, 0), QPoint(12, 2)};
         return node;
     }},
};

class NodePicture : public ::testing::TestWithParam<Picture> {};

TEST_P(NodePicture, IsDrawnWhereItStands)
{
    Stage stage;
    Mavix::Graphics::IRenderSettingController* settings = stage.viewport.renderSettingController();
    for (const int slot : {3, 4, 5})
        settings->setBackgroundColor(slot, {0, 0, 0});
    settings->render();
    const QImage bare = stage.viewport.grabFrame();
    ASSERT_FALSE(bare.isNull());

    Expected expected;
    // Runs only after the bare frame is grabbed, because it puts the node straight into the scene.
    QvmGraphicsNode* node = GetParam().make(stage, expected);
    ASSERT_NE(node, nullptr);
    settings->render();
    const QImage frame = stage.viewport.grabFrame();
    ASSERT_FALSE(frame.isNull());
    const QString folder = QStringLiteral(KVL_ARTIFACTS_DIR);
    // Saving does not create folders, so the folder must exist first; mkpath also succeeds when it
    // is already there.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(frame.save(QDir(folder).filePath(QStringLiteral("node_%1.png").arg(QLatin1String(GetParam().name)))));

    for (const QPoint& p : expected.magenta) {
        // The bare frame is checked as well, so that magenta already in the background cannot pass
        // for the node.
        EXPECT_FALSE(showsMagentaNear(bare, p)) << p.x() << ", " << p.y();
        EXPECT_TRUE(showsMagentaNear(frame, p)) << p.x() << ", " << p.y();
    }
    for (const QPoint& p : expected.drawn)
        EXPECT_TRUE(differsNear(frame, bare, p)) << p.x() << ", " << p.y();
    for (const QPoint& p : expected.empty)
        EXPECT_FALSE(differsNear(frame, bare, p)) << p.x() << ", " << p.y();
    // Leaves the scene while the reference from the picture's function still keeps the node alive;
    // that reference is given up last.
    node->removeFromScene();
    node->ReleaseRef();
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodePicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
