/*
 * Draws a straight line between two points, rebuilding its outline whenever an end point is set.
 * The curve base class takes the finished outline.
 */
#include "FrameMath.h"
#include "NodeFactory.h"

#include <Mavix/Graphics/QvmLineSegmentNode.h>

namespace Mavix::Graphics {

using Geometry = Hwx::Graphics::ARenderNode::Geometry;

const Hwx::Objects::Intern& QvmLineSegmentNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmLineSegmentNode");
    return id;
}

QvmLineSegmentNode* QvmLineSegmentNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmLineSegmentNode);
}

QvmLineSegmentNode* QvmLineSegmentNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmLineSegmentNode::createGraphicsNode, scene, type);
}

const char* QvmLineSegmentNode::ClassName() const
{
    return "QvmLineSegmentNode";
}

void* QvmLineSegmentNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmCurveNode::GetInterface(key);
}

QvmLineSegmentNode::QvmLineSegmentNode() = default;
QvmLineSegmentNode::~QvmLineSegmentNode() = default;

void QvmLineSegmentNode::setStartPoint(const Hwx::vec3<float>& point)
{
    // A point with a non-finite coordinate is refused and the old one stays.
    if (!FrameMath::IsFinite(point))
        return;
    m_start = point;
    update();
}

void QvmLineSegmentNode::setEndPoint(const Hwx::vec3<float>& point)
{
    if (!FrameMath::IsFinite(point))
        return;
    m_end = point;
    // Each setter rebuilds at once, so moving both ends builds twice, the first time with one new
    // and one old point.
    update();
}

Hwx::vec3<float> QvmLineSegmentNode::getStartPoint() const
{
    return m_start;
}

Hwx::vec3<float> QvmLineSegmentNode::getEndPoint() const
{
    return m_end;
}

void QvmLineSegmentNode::buildGeometry()
{
    // A new geometry is made each time instead of changing the one already handed over. Equal end
    // points are not refused and give a line of zero length.
    auto line = std::make_shared<Geometry>();
    line->primitive = Geometry::Lines;
    line->positions = {m_start, m_end};
    setOutline(line);
}

} // namespace Mavix::Graphics
