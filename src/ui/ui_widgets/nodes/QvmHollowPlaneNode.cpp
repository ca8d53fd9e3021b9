/*
 * Makes a unit square as a closed polyline and answers geometry queries from its points. init adds
 * four corners in a fixed order, and the position, direction and length getters all work from the
 * first three of them, fetched by FirstCorners. Changing the order or the start corner therefore
 * changes what the getters report. The values are untransformed, that is, before the node's own
 * placement applies.
 */
#include "QvmHollowPlaneNode.h"

#include "NodeColors.h"
#include "NodeCreation.h"

#include <cmath>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;
using Vec3 = Hwx::vec3<float>;

namespace {

int g_livePlanes = 0;

float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Normalising leaves a zero vector unchanged.
Vec3 Normalised(const Vec3& v)
{
    const float length = Length(v);
    return length > 0.0f ? Vec3(v.x / length, v.y / length, v.z / length) : v;
}

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Right-handed: X cross Y gives Z.
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace

const Hwx::Objects::Intern& QvmHollowPlaneNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmHollowPlaneNode");
    return id;
}

QvmHollowPlaneNode* QvmHollowPlaneNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new QvmHollowPlaneNode);
}

QvmHollowPlaneNode* QvmHollowPlaneNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&QvmHollowPlaneNode::createGraphicsNode, scene, type);
}

int QvmHollowPlaneNode::NetObjectCount()
{
    return g_livePlanes;
}

void QvmHollowPlaneNode::IncreaseNetObjectCount()
{
    ++g_livePlanes;
}

void QvmHollowPlaneNode::DecreaseNetObjectCount()
{
    --g_livePlanes;
}

const char* QvmHollowPlaneNode::ClassName() const
{
    return "QvmHollowPlaneNode";
}

// Other keys go to the polyline base, so the node can still be asked for as one of its base types.
void* QvmHollowPlaneNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmPolylineNode::GetInterface(key);
}

QvmHollowPlaneNode::QvmHollowPlaneNode()
{
    IncreaseNetObjectCount();
}

QvmHollowPlaneNode::~QvmHollowPlaneNode()
{
    DecreaseNetObjectCount();
}

void QvmHollowPlaneNode::init()
{
    QvmPolylineNode::init();
    const Vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f);
    // The corners run counter-clockwise seen from +Z: (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5),
    // (-0.5, 0.5).
    const Vec3 p0(-0.5f, -0.5f, 0.0f);
    const Vec3 p1(p0.x + x.x, p0.y + x.y, p0.z + x.z);
    const Vec3 p2(p1.x + y.x, p1.y + y.y, p1.z + y.z);
    const Vec3 p3(p2.x - x.x, p2.y - x.y, p2.z - x.z);
    addPoint(p0);
    addPoint(p1);
    addPoint(p2);
    addPoint(p3);
    // Closing joins the last corner to the first, so no fifth point is needed.
    setClosed(true);
    setColor(NodeColors::WidgetBlue());
}

// The corners p0, p1, p2 as added; zero vectors while there are fewer.
namespace {
struct Corners {
    Vec3 p0, p1, p2;
};
// Returns copies, so the result does not depend on the lifetime of the vector passed in.
Corners FirstCorners(const std::vector<Vec3>& points)
{
    if (points.size() < 3)
        return {};
    return {points[0], points[1], points[2]};
}
} // namespace

// The centre is the midpoint of the diagonal from p0 to p2: (-0.5, -0.5) and (0.5, 0.5) give the
// origin.
Vec3 QvmHollowPlaneNode::getUntransformedPosition() const
{
    const Corners c = FirstCorners(getMathModel());
    return Vec3((c.p0.x + c.p2.x) / 2.0f, (c.p0.y + c.p2.y) / 2.0f, (c.p0.z + c.p2.z) / 2.0f);
}

Vec3 QvmHollowPlaneNode::getUntransformedXDirection() const
{
    const Corners c = FirstCorners(getMathModel());
    // The first edge, p0 to p1, is the X side. With too few points the difference is zero and
    // Normalised passes it through.
    return Normalised(Minus(c.p1, c.p0));
}

Vec3 QvmHollowPlaneNode::getUntransformedYDirection() const
{
    const Corners c = FirstCorners(getMathModel());
    // The second edge, p1 to p2, is the Y side.
    return Normalised(Minus(c.p2, c.p1));
}

// The normal follows from the two edge directions, (0, 0, 1) for the square built by init, and is
// zero if either of them is.
Vec3 QvmHollowPlaneNode::getUntransformedZDirection() const
{
    return Normalised(Cross(getUntransformedXDirection(), getUntransformedYDirection()));
}

float QvmHollowPlaneNode::getUntransformedXLength() const
{
    const Corners c = FirstCorners(getMathModel());
    // Measured on the raw edge, not the normalised direction: 1 for the square from init.
    return Length(Minus(c.p1, c.p0));
}

float QvmHollowPlaneNode::getUntransformedYLength() const
{
    const Corners c = FirstCorners(getMathModel());
    return Length(Minus(c.p2, c.p1));
}

float QvmHollowPlaneNode::getUntransformedZLength() const
{
    // The figure is flat, so it has no extent along its normal.
    return 0.0f;
}

} // namespace Kvl::UiWidget
