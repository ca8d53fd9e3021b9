/*
 * Draws a text label in screen pixels, with an optional coloured rectangle behind it. The setters
 * store their value and call update(); buildGeometry() rasterises the text and builds both quads
 * from one set of corners. Render node 0 is the background and 1 the text. Position and text
 * colour are baked into the result, so a change of either needs a rebuild.
 */
#include "FrameMath.h"
#include "NodeFactory.h"
#include "TextRaster.h"

#include <Mavix/Graphics/QvmText2dNode.h>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

using Hwx::vec3;
using Hwx::vec4;
using Geometry = Hwx::Graphics::ARenderNode::Geometry;

namespace {

// In front of the background at the same depth.
constexpr float kTextDepthOffset = 1e-4f;

// A point is 1/72 inch, taken here at 96 pixels per inch: 12 points give 16 pixels, 10 give 13
// after rounding.
int PointsToPixels(int points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

} // namespace

const Hwx::Objects::Intern& QvmText2dNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmText2dNode");
    return id;
}

QvmText2dNode* QvmText2dNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmText2dNode);
}

QvmText2dNode* QvmText2dNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmText2dNode::createGraphicsNode, scene, type);
}

const char* QvmText2dNode::ClassName() const
{
    return "QvmText2dNode";
}

void* QvmText2dNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

// Two render nodes, because background and text are separate geometries at different depths.
QvmText2dNode::QvmText2dNode() : QvmGraphicsNode(2)
{
    participateInLighting(false);
}

QvmText2dNode::~QvmText2dNode() = default;

void QvmText2dNode::setText(const QString& text)
{
    m_text = text;
    update();
}

QString QvmText2dNode::getText() const
{
    return m_text;
}

void QvmText2dNode::setFont(const QString& family)
{
    m_font = family;
    update();
}

QString QvmText2dNode::getFont() const
{
    return m_font;
}

void QvmText2dNode::setFontSize(int points)
{
    // The upper limit of 512 points becomes 683 pixels, which stays below the rasteriser's limit
    // of 1024.
    if (points < 1 || points > 512)
        return;
    m_fontSize = points;
    update();
}

int QvmText2dNode::getFontSize() const
{
    return m_fontSize;
}

void QvmText2dNode::setBackgroundColor(const vec4<float>& color)
{
    if (!FrameMath::IsFinite(color))
        return;
    m_background = FrameMath::NormalizedColor(color);
    update();
}

vec4<float> QvmText2dNode::getBackgroundColor() const
{
    return m_background;
}

// The argument is not needed: buildGeometry() reads getColor() and draws the glyphs in that
// colour.
void QvmText2dNode::applyColor(const vec4<float>&)
{
    update();
}

void QvmText2dNode::onFrameChanged()
{
    update();
}

void QvmText2dNode::buildGeometry()
{
    // White on both nodes, since the colours come from the vertices of the background and the
    // pixels of the text image.
    ownRenderNode(0)->setColor(vec4<float>{1, 1, 1, 1});
    ownRenderNode(1)->setColor(vec4<float>{1, 1, 1, 1});
    const TextImage image = RasterizeText(m_text, m_font, PointsToPixels(m_fontSize), getColor());
    // No image, as for empty text, clears the background too, so no bare rectangle remains.
    if (!image.rgba) {
        setOwnGeometry(0, nullptr);
        setOwnGeometry(1, nullptr);
        return;
    }
    const vec3<float> p = getPosition();
    const float w = float(image.width), h = float(image.height);
    // Pixels grow downwards: the bottom corners are at y + h.
    const vec3<float> corners[4] = {vec3<float>(p.x, p.y + h, p.z), vec3<float>(p.x + w, p.y + h, p.z),
                                    vec3<float>(p.x + w, p.y, p.z), vec3<float>(p.x, p.y, p.z)};
    if (m_background.w > 0.0f) {
        auto background = std::make_shared<Geometry>();
        background->primitive = Geometry::Triangles;
        background->screenSpace = true;
        background->positions.assign(corners, corners + 4);
        background->colors.assign(4, m_background);
        background->indices = {0, 1, 2, 0, 2, 3};
        setOwnGeometry(0, background);
    } else {
        setOwnGeometry(0, nullptr);
    }
    vec3<float> front[4];
    for (int i = 0; i < 4; ++i)
        front[i] = vec3<float>(corners[i].x, corners[i].y, std::max(0.0f, corners[i].z - kTextDepthOffset));
    setOwnGeometry(1, TextQuad(image, front, true));
}

} // namespace Mavix::Graphics
