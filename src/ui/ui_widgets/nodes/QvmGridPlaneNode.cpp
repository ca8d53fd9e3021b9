/*
 * Draws a square grid as a group of line segments, with a long centre line in each direction.
 * configureGrid stores the parameters and calls generateGrid, which discards the children and lays
 * two families of parallel lines, one along each axis. The axes are normalised for the layout, so
 * their stored lengths affect the centre lines but not the spacing. init runs the same path with
 * default values and then sets the default colour.
 */
#include "QvmGridPlaneNode.h"

#include "NodeColors.h"
#include "NodeCreation.h"

#include <Mavix/Graphics/QvmLineSegmentNode.h>

#include <cmath>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;
using Vec3 = Hwx::vec3<float>;

namespace {

int g_liveGrids = 0;

constexpr float kDefaultSpacing = 0.1f;
// Lines on each side of the centre: 10 at a spacing of 0.1 gives 21 lines each way, covering -1 to
// 1.
constexpr unsigned int kDefaultHalfCount = 10;

float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 Normalised(const Vec3& v)
{
    const float length = Length(v);
    // A zero vector is returned as it is, which avoids dividing by zero.
    return length > 0.0f ? Vec3(v.x / length, v.y / length, v.z / length) : v;
}

Vec3 Scaled(const Vec3& v, float k)
{
    return Vec3(v.x * k, v.y * k, v.z * k);
}

Vec3 Plus(const Vec3& a, const Vec3& b)
{
    return Vec3(a.x + b.x, a.y + b.y, a.z + b.z);
}

// The node is placed at start and its line runs from there by direction, so direction carries the
// length as well.
void AddSegment(QvmGroupNode& group, const Vec3& start, const Vec3& direction)
{
    QvmLineSegmentNode* line = QvmLineSegmentNode::createGraphicsNode();
    line->setStartPoint({0.0f, 0.0f, 0.0f});
    line->setEndPoint(direction);
    NodeCreation::AdoptChild(group, line, start);
}

} // namespace

const Hwx::Objects::Intern& QvmGridPlaneNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmGridPlaneNode");
    return id;
}

QvmGridPlaneNode* QvmGridPlaneNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new QvmGridPlaneNode);
}

QvmGridPlaneNode* QvmGridPlaneNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&QvmGridPlaneNode::createGraphicsNode, scene, type);
}

int QvmGridPlaneNode::NetObjectCount()
{
    return g_liveGrids;
}

void QvmGridPlaneNode::IncreaseNetObjectCount()
{
    ++g_liveGrids;
}

void QvmGridPlaneNode::DecreaseNetObjectCount()
{
    --g_liveGrids;
}

const char* QvmGridPlaneNode::ClassName() const
{
    return "QvmGridPlaneNode";
}

void* QvmGridPlaneNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGroupNode::GetInterface(key);
}

QvmGridPlaneNode::QvmGridPlaneNode()
{
    IncreaseNetObjectCount();
}

QvmGridPlaneNode::~QvmGridPlaneNode()
{
    DecreaseNetObjectCount();
}

void QvmGridPlaneNode::init()
{
    QvmGroupNode::init();
    configureGrid({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kDefaultSpacing, kDefaultHalfCount);
    setColor(NodeColors::WidgetBlue());
}

Vec3 QvmGridPlaneNode::getUntransformedPosition() const
{
    return m_centre;
}

void QvmGridPlaneNode::configureGrid(const Vec3& centre, const Vec3& xAxis, const Vec3& yAxis, float spacing,
                                     unsigned int halfCount)
{
    m_centre = centre;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    m_spacing = spacing;
    m_halfCount = halfCount;
    generateGrid();
}

void QvmGridPlaneNode::generateGrid()
{
    // Read before the children go and set again once the new ones exist, so that a rebuild keeps
    // the current colour.
    const Hwx::vec4<float> color = getColor();
    removeAllChildNodes();
    const Vec3 x = Normalised(m_xAxis), y = Normalised(m_yAxis);
    // The length passed is that of the stored axis, since the normalised one would always give 1
    // for a non-zero axis.
    addLineFamily(y, x, Length(m_yAxis), false);
    addLineFamily(x, y, Length(m_xAxis), true);
    setColor(color);
    update();
}

void QvmGridPlaneNode::addLineFamily(const Vec3& along, const Vec3& across, float storedAlongLength, bool descending)
{
    const int n = int(m_halfCount);
    const float reach = float(n) * m_spacing;
    // Lines start one reach behind the centre and are two reaches long, which centres them. With a
    // half count of 0 the family shrinks to a single segment of no length.
    const Vec3 back = Scaled(along, -reach);
    for (int k = -n; k <= n; ++k) {
        // Descending reverses the order in which the lines become children; the set of positions
        // is the same.
        const int j = descending ? -k : k;
        AddSegment(*this, Plus(Plus(m_centre, Scaled(across, float(j) * m_spacing)), back),
                   Scaled(along, 2.0f * reach));
    }
    // The centre line reaches twice beyond the grid, or twice the stored axis when that is longer.
    const float v = reach > 2.0f * storedAlongLength ? reach : 2.0f * storedAlongLength;
    // The line runs 2v to either side of the centre. With the defaults, reach is 1 and the axis
    // length 1, so v is 2 and the line spans -4 to 4; an axis length of 0.25 gives v = 1 and a
    // span of -2 to 2.
    const Vec3 span = Scaled(along, 4.0f * v);
    AddSegment(*this, Plus(m_centre, Scaled(span, -0.5f)), span);
}

} // namespace Kvl::UiWidget
