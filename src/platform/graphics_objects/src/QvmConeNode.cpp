/*
 * Implements a cone node over two lengths, radius and height. A setter checks its value with
 * Usable(), stores it and calls update(); buildGeometry() makes the whole mesh anew from both
 * fields and puts it in slot 0.
 */
#include "NodeFactory.h"
#include "PrimitiveGeometry.h"

#include <Mavix/Graphics/QvmConeNode.h>

#include <cmath>

namespace Mavix::Graphics {

namespace {

// Zero passes, and Cone() guards its own division for that case.
bool Usable(float length)
{
    return std::isfinite(length) && length >= 0.0f;
}

} // namespace

const Hwx::Objects::Intern& QvmConeNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmConeNode");
    return id;
}

QvmConeNode* QvmConeNode::createGraphicsNode()
{
    // init() runs on the finished object, where virtual calls reach this class's overrides; from a
    // base constructor they would not.
    return NodeFactory::Initialised(new QvmConeNode);
}

QvmConeNode* QvmConeNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmConeNode::createGraphicsNode, scene, type);
}

const char* QvmConeNode::ClassName() const
{
    return "QvmConeNode";
}

void* QvmConeNode::GetInterface(const Hwx::Objects::Intern& key)
{
    // For this key the void* holds a QvmConeNode*, so it must be cast back to that type.
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmConeNode::QvmConeNode() = default;
QvmConeNode::~QvmConeNode() = default;

void QvmConeNode::setRadius(float value)
{
    if (!Usable(value))
        return;
    m_radius = value;
    update();
}

float QvmConeNode::getRadius() const
{
    return m_radius;
}

void QvmConeNode::setHeight(float value)
{
    if (!Usable(value))
        return;
    m_height = value;
    update();
}

float QvmConeNode::getHeight() const
{
    return m_height;
}

void QvmConeNode::buildGeometry()
{
    setOwnGeometry(0, PrimitiveGeometry::Cone(m_radius, m_height));
}

} // namespace Mavix::Graphics
