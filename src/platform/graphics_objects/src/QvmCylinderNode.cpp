/*
 * Implements a cylinder node that stands on its local origin, with the axis from z = 0 up to the
 * height rather than centred. The setters filter values through Usable() and call update() after
 * storing; buildGeometry() reads both fields and replaces the mesh in slot 0.
 */
#include "NodeFactory.h"
#include "PrimitiveGeometry.h"

#include <Mavix/Graphics/QvmCylinderNode.h>

#include <cmath>

namespace Mavix::Graphics {

namespace {

bool Usable(float length)
{
    return std::isfinite(length) && length >= 0.0f;
}

} // namespace

const Hwx::Objects::Intern& QvmCylinderNode::InterfaceID()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Hwx::Objects::Intern id("QvmCylinderNode");
    return id;
}

QvmCylinderNode* QvmCylinderNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmCylinderNode);
}

QvmCylinderNode* QvmCylinderNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmCylinderNode::createGraphicsNode, scene, type);
}

const char* QvmCylinderNode::ClassName() const
{
    return "QvmCylinderNode";
}

void* QvmCylinderNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmCylinderNode::QvmCylinderNode() = default;
QvmCylinderNode::~QvmCylinderNode() = default;

void QvmCylinderNode::setRadius(float value)
{
    // Returning before the store means no setter can hand Cylinder() a NaN, infinite or negative
    // size.
    if (!Usable(value))
        return;
    m_radius = value;
    update();
}

float QvmCylinderNode::getRadius() const
{
    return m_radius;
}

void QvmCylinderNode::setHeight(float value)
{
    if (!Usable(value))
        return;
    m_height = value;
    update();
}

float QvmCylinderNode::getHeight() const
{
    return m_height;
}

void QvmCylinderNode::buildGeometry()
{
    // With height 0 the side has no area and the two caps share a plane, facing opposite ways.
    setOwnGeometry(0, PrimitiveGeometry::Cylinder(m_radius, m_height));
}

} // namespace Mavix::Graphics
