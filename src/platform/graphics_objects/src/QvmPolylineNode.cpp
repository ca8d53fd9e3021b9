/*
 * Keeps an editable list of 3D points and turns it into line geometry, plus a triangulated fill
 * when the line is closed and fillable. The edits change m_points or m_closed and then call
 * update(); buildGeometry() reads both and hands its results to setOutline() and setFill(). The 2D
 * subclass inherits this path and changes the geometry through screenSpace(), which also decides
 * how Fill() flattens the points.
 */
#include "EarClipping.h"
#include "FrameMath.h"
#include "NodeFactory.h"

#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <Mavix/Graphics/QvmPolylineNode.h>

namespace Mavix::Graphics {

using Hwx::vec2;
using Hwx::vec3;
using Geometry = Hwx::Graphics::ARenderNode::Geometry;

namespace {

// The plane of a closed polygon by Newell's method; false when it has no area.
bool PolygonNormal(const std::vector<vec3<float>>& points, vec3<float>& normal)
{
    vec3<float> sum;
    // j trails i and starts at the last point, so the closing edge counts too. The unit square
    // (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0, 0, 2): twice its area, towards the side from
    // which it runs counter-clockwise.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const vec3<float>& a = points[j];
        const vec3<float>& b = points[i];
        sum += vec3<float>((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return FrameMath::Normalized(sum, normal);
}

// Ear clipping needs 2D input, so the points are flattened for it while the geometry keeps the
// original 3D positions. Null means no usable normal or no triangles.
std::shared_ptr<Geometry> Fill(const std::vector<vec3<float>>& points, bool screenSpace)
{
    std::vector<vec2<float>> flat;
    flat.reserve(points.size());
    vec3<float> normal(0, 0, 1);
    if (screenSpace) {
        for (const vec3<float>& p : points)
            flat.push_back(vec2<float>{p.x, p.y});
    } else {
        if (!PolygonNormal(points, normal))
            return nullptr;
        // The polygon may lie in any plane. Dropping z instead would squash an upright one to a
        // line.
        const vec3<float> u = FrameMath::Perpendicular(normal);
        const vec3<float> v = normal.cross(u);
        for (const vec3<float>& p : points)
            flat.push_back(vec2<float>{p.dot(u), p.dot(v)});
    }
    auto fill = std::make_shared<Geometry>();
    fill->primitive = Geometry::Triangles;
    fill->screenSpace = screenSpace;
    fill->positions = points;
    // flat has the same order as points, so these indices address positions directly.
    fill->indices = EarClip(flat);
    if (!screenSpace)
        fill->normals.assign(points.size(), normal);
    return fill->indices.empty() ? nullptr : fill;
}

} // namespace

const Hwx::Objects::Intern& QvmPolylineNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmPolylineNode");
    return id;
}

QvmPolylineNode* QvmPolylineNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmPolylineNode);
}

QvmPolylineNode* QvmPolylineNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmPolylineNode::createGraphicsNode, scene, type);
}

const char* QvmPolylineNode::ClassName() const
{
    return "QvmPolylineNode";
}

// The result is untyped: after asking with this class's key, cast it back to exactly this class,
// not to a base.
void* QvmPolylineNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmCurveNode::GetInterface(key);
}

QvmPolylineNode::QvmPolylineNode() = default;
QvmPolylineNode::~QvmPolylineNode() = default;

void QvmPolylineNode::setClosed(bool closed)
{
    if (m_closed == closed)
        return;
    m_closed = closed;
    update();
}

bool QvmPolylineNode::isClosed() const
{
    return m_closed;
}

// The result of the insert is dropped, so a point that fails IsFinite is left out without notice.
void QvmPolylineNode::addPoint(const vec3<float>& point)
{
    insertPointAtIndex(int(m_points.size()), point);
}

bool QvmPolylineNode::insertPointAtIndex(int index, const vec3<float>& point)
{
    // An index equal to the size appends: with 3 points, 3 is accepted and 4 is refused.
    if (index < 0 || size_t(index) > m_points.size() || !FrameMath::IsFinite(point))
        return false;
    m_points.insert(m_points.begin() + index, point);
    update();
    return true;
}

bool QvmPolylineNode::removePointAtIndex(int index)
{
    if (index < 0 || size_t(index) >= m_points.size())
        return false;
    m_points.erase(m_points.begin() + index);
    update();
    return true;
}

void QvmPolylineNode::removeAllPoints()
{
    m_points.clear();
    update();
}

// The list is replaced even when the result is false: 5 points of which one is not finite leave 4
// stored.
bool QvmPolylineNode::setPoints(const std::vector<vec3<float>>& points)
{
    m_points.clear();
    m_points.reserve(points.size());
    for (const vec3<float>& point : points)
        if (FrameMath::IsFinite(point))
            m_points.push_back(point);
    update();
    return m_points.size() == points.size();
}

// Refers to the live list, so later edits show through it and can invalidate iterators taken from
// it.
const std::vector<vec3<float>>& QvmPolylineNode::getMathModel() const
{
    return m_points;
}

bool QvmPolylineNode::screenSpace() const
{
    return false;
}

void QvmPolylineNode::buildGeometry()
{
    if (m_points.size() < 2) {
        setOutline(nullptr);
        setFill(nullptr);
        return;
    }
    auto outline = std::make_shared<Geometry>();
    outline->primitive = m_closed ? Geometry::LineLoop : Geometry::LineStrip;
    outline->screenSpace = screenSpace();
    outline->positions = m_points;
    setOutline(outline);
    // Passing null also drops the fill of an earlier build, for instance after the line was opened
    // or fell to two points.
    setFill(m_closed && isFillable() && m_points.size() >= 3 ? Fill(m_points, screenSpace()) : nullptr);
}

const Hwx::Objects::Intern& QvmPolyline2dNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmPolyline2dNode");
    return id;
}

QvmPolyline2dNode* QvmPolyline2dNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmPolyline2dNode);
}

QvmPolyline2dNode* QvmPolyline2dNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmPolyline2dNode::createGraphicsNode, scene, type);
}

const char* QvmPolyline2dNode::ClassName() const
{
    return "QvmPolyline2dNode";
}

void* QvmPolyline2dNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmPolylineNode::GetInterface(key);
}

QvmPolyline2dNode::QvmPolyline2dNode() = default;
QvmPolyline2dNode::~QvmPolyline2dNode() = default;

bool QvmPolyline2dNode::screenSpace() const
{
    return true;
}

} // namespace Mavix::Graphics
