/*
 * Shows text on a flat quad in the node's local coordinates, centred on the origin and facing +z.
 * The setters and applyColor() call update(); buildGeometry() rasterises the text in the current
 * colour and passes the image to TextQuad().
 */
#include "NodeFactory.h"
#include "TextRaster.h"

#include <Mavix/Graphics/QvmTextNode.h>

namespace Mavix::Graphics {

using Hwx::vec3;

namespace {

// Glyphs are rasterised this many pixels high and drawn one world unit high.
constexpr int kRasterPixels = 64;

} // namespace

const Hwx::Objects::Intern& QvmTextNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmTextNode");
    return id;
}

QvmTextNode* QvmTextNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmTextNode);
}

QvmTextNode* QvmTextNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmTextNode::createGraphicsNode, scene, type);
}

const char* QvmTextNode::ClassName() const
{
    return "QvmTextNode";
}

void* QvmTextNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

// Unlit, so that shading does not alter the colour drawn into the image.
QvmTextNode::QvmTextNode()
{
    participateInLighting(false);
}

QvmTextNode::~QvmTextNode() = default;

void QvmTextNode::setText(const QString& text)
{
    m_text = text;
    update();
}

QString QvmTextNode::getText() const
{
    return m_text;
}

void QvmTextNode::setFont(const QString& family)
{
    m_font = family;
    update();
}

QString QvmTextNode::getFont() const
{
    return m_font;
}

void QvmTextNode::applyColor(const Hwx::vec4<float>&)
{
    update();
}

void QvmTextNode::buildGeometry()
{
    // The colour is in the image; white leaves it as it is under any tint.
    ownRenderNode(0)->setColor(Hwx::vec4<float>{1, 1, 1, 1});
    const TextImage image = RasterizeText(m_text, m_font, kRasterPixels, getColor());
    if (!image.rgba) {
        setOwnGeometry(0, nullptr);
        return;
    }
    // The whole image is one unit high and its width follows the aspect ratio: 256 x 64 pixels
    // give 4, so x runs from -2 to 2. Two lines of text share that one unit. The division is sound
    // because a returned image is at least one pixel high.
    const float width = float(image.width) / float(image.height);
    const vec3<float> corners[4] = {vec3<float>(-0.5f * width, -0.5f, 0), vec3<float>(0.5f * width, -0.5f, 0),
                                    vec3<float>(0.5f * width, 0.5f, 0), vec3<float>(-0.5f * width, 0.5f, 0)};
    setOwnGeometry(0, TextQuad(image, corners, false));
}

} // namespace Mavix::Graphics
