/*
 * Draws a screen-space grid whose line spacing in pixels follows from the cell size, the visible
 * width and the view width. Lines are counted outwards from the node's position, and every tenth
 * is a darker major line. Positions and colours are baked into the geometry, so a change of
 * setting, colour or frame ends in buildGeometry().
 */
#include "NodeFactory.h"

#include <Mavix/Graphics/QvmGridNode.h>

#include <cmath>

namespace Mavix::Graphics {

using Hwx::vec3;
using Hwx::vec4;
using Geometry = Hwx::Graphics::ARenderNode::Geometry;

namespace {

constexpr int kMajorEvery = 10;
constexpr float kMajorShade = 0.5f;         // major lines at half the brightness
constexpr double kMinMinorSpacing = 2.0;    // pixels; closer minor lines are left out
constexpr int kMaxLinesPerDirection = 4096; // a budget against absurd ratios

bool Usable(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The lines of one direction: offsets k * spacing from the centre c that fall
// inside 0 ... size.
void AddLines(Geometry& g, bool vertical, double centre, double spacing, double size, double across, float depth,
              const vec4<float>& minor, const vec4<float>& major)
{
    // At a spacing of 1.5 pixels the minor lines are dropped and the step becomes 15, the distance
    // between major lines.
    const bool minorShown = spacing >= kMinMinorSpacing;
    const double step = minorShown ? spacing : spacing * kMajorEvery;
    // Over the budget, the direction gets no lines at all rather than a part of them.
    if (!(step > 0.0) || size / step > kMaxLinesPerDirection)
        return;
    // Rounding inwards keeps the lines inside the view. Centre 100, step 20 and size 210 give k
    // from -5 to 5, hence lines from 0 to 200.
    const long first = long(std::ceil((0.0 - centre) / step));
    const long last = long(std::floor((size - centre) / step));
    for (long k = first; k <= last; ++k) {
        const float at = float(centre + double(k) * step);
        // Counting from the centre keeps the major lines fixed to it when the view size changes.
        // With minor lines hidden, k already counts major ones.
        const bool isMajor = !minorShown || k % kMajorEvery == 0;
        const vec4<float>& color = isMajor ? major : minor;
        if (vertical) {
            g.positions.emplace_back(at, 0.0f, depth);
            g.positions.emplace_back(at, float(across), depth);
        } else {
            g.positions.emplace_back(0.0f, at, depth);
            g.positions.emplace_back(float(across), at, depth);
        }
        // One colour for each end of the line.
        g.colors.push_back(color);
        g.colors.push_back(color);
    }
}

} // namespace

const Hwx::Objects::Intern& QvmGridNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmGridNode");
    return id;
}

QvmGridNode* QvmGridNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmGridNode);
}

QvmGridNode* QvmGridNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmGridNode::createGraphicsNode, scene, type);
}

const char* QvmGridNode::ClassName() const
{
    return "QvmGridNode";
}

void* QvmGridNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmGridNode::QvmGridNode()
{
    participateInLighting(false);
    // This already builds geometry through applyColor(), so the members it reads need their
    // initial values by now.
    setColor(vec4<float>{0.75f, 0.75f, 0.75f, 1.0f});
}

QvmGridNode::~QvmGridNode() = default;

void QvmGridNode::setExtents(double visibleWidthMm)
{
    // Keeps zero, negative and non-finite values out of the divisor in buildGeometry().
    if (!Usable(visibleWidthMm))
        return;
    m_extents = visibleWidthMm;
    update();
}

void QvmGridNode::setDimensions(double cellMm)
{
    if (!Usable(cellMm))
        return;
    m_dimensions = cellMm;
    update();
}

void QvmGridNode::showGrid(bool show)
{
    m_shown = show;
    update();
}

void QvmGridNode::setViewSize(int widthPixels, int heightPixels)
{
    if (widthPixels <= 0 || heightPixels <= 0)
        return;
    m_viewWidth = widthPixels;
    m_viewHeight = heightPixels;
    update();
}

double QvmGridNode::getExtents() const
{
    return m_extents;
}

double QvmGridNode::getDimensions() const
{
    return m_dimensions;
}

bool QvmGridNode::isGridShown() const
{
    return m_shown;
}

// The argument is not needed: the rebuild reads the stored colour and derives both line shades
// from it.
void QvmGridNode::applyColor(const vec4<float>&)
{
    update();
}

void QvmGridNode::onFrameChanged()
{
    update();
}

void QvmGridNode::buildGeometry()
{
    if (!m_shown) {
        setOwnGeometry(0, nullptr);
        return;
    }
    const vec4<float> minor = getColor();
    const vec4<float> major{minor.x * kMajorShade, minor.y * kMajorShade, minor.z * kMajorShade, minor.w};
    // Cells of 10 mm in a view 800 pixels wide that shows 400 mm are 20 pixels apart.
    const double spacing = m_dimensions * double(m_viewWidth) / m_extents;
    const vec3<float> centre = getPosition();
    auto g = std::make_shared<Geometry>();
    g->primitive = Geometry::Lines;
    g->screenSpace = true;
    AddLines(*g, true, centre.x, spacing, m_viewWidth, m_viewHeight, centre.z, minor, major);
    AddLines(*g, false, centre.y, spacing, m_viewHeight, m_viewWidth, centre.z, minor, major);
    // Set directly on the render node, because setColor() would lead back here through
    // applyColor().
    ownRenderNode(0)->setColor(vec4<float>{1, 1, 1, 1});
    setOwnGeometry(0, g);
}

} // namespace Mavix::Graphics
