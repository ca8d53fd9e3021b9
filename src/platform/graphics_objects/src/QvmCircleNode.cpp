/*
 * Draws a circle in the node's local XY plane: an outline, plus a disc when the curve is fillable.
 * setRadius() stores the value before it calls update(), and buildGeometry() turns it into
 * geometry for the two slots of QvmCurveNode. The normal has no field of its own; it is the node's
 * Z direction.
 */
#include "NodeFactory.h"
#include "PrimitiveGeometry.h"

#include <Mavix/Graphics/QvmCircleNode.h>

#include <cmath>

namespace Mavix::Graphics {

const Hwx::Objects::Intern& QvmCircleNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmCircleNode");
    return id;
}

QvmCircleNode* QvmCircleNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmCircleNode);
}

QvmCircleNode* QvmCircleNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmCircleNode::createGraphicsNode, scene, type);
}

const char* QvmCircleNode::ClassName() const
{
    return "QvmCircleNode";
}

void* QvmCircleNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmCurveNode::GetInterface(key);
}

QvmCircleNode::QvmCircleNode() = default;
QvmCircleNode::~QvmCircleNode() = default;

void QvmCircleNode::setRadius(float radius)
{
    // Zero is accepted. A negative or non-finite radius keeps the old one and causes no update().
    if (!std::isfinite(radius) || radius < 0.0f)
        return;
    m_radius = radius;
    update();
}

float QvmCircleNode::getRadius() const
{
    return m_radius;
}

void QvmCircleNode::setNormal(const Hwx::vec3<float>& normal)
{
    setZDirection(normal);
}

Hwx::vec3<float> QvmCircleNode::getNormal() const
{
    return getZDirection();
}

void QvmCircleNode::buildGeometry()
{
    setOutline(PrimitiveGeometry::CircleOutline(m_radius));
    // Set in both cases: skipping the call when not fillable would leave an earlier disc in place.
    setFill(isFillable() ? PrimitiveGeometry::Disc(m_radius) : nullptr);
}

} // namespace Mavix::Graphics
