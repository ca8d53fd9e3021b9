/*
 * Holds a radius and has PrimitiveGeometry build the matching sphere. A setter stores an accepted
 * value and calls update(); buildGeometry() reads the stored radius.
 */
#include "NodeFactory.h"
#include "PrimitiveGeometry.h"

#include <Mavix/Graphics/QvmSphereNode.h>

#include <cmath>

namespace Mavix::Graphics {

namespace {

// NaN and infinity fail isfinite; zero passes, so a radius of 0 is a legal value.
bool Usable(float length)
{
    return std::isfinite(length) && length >= 0.0f;
}

} // namespace

const Hwx::Objects::Intern& QvmSphereNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmSphereNode");
    return id;
}

QvmSphereNode* QvmSphereNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmSphereNode);
}

QvmSphereNode* QvmSphereNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmSphereNode::createGraphicsNode, scene, type);
}

const char* QvmSphereNode::ClassName() const
{
    return "QvmSphereNode";
}

void* QvmSphereNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmSphereNode::QvmSphereNode() = default;
QvmSphereNode::~QvmSphereNode() = default;

// A refused value keeps the old radius and skips update(): after 2, passing -1 leaves 2.
void QvmSphereNode::setRadius(float value)
{
    if (!Usable(value))
        return;
    m_radius = value;
    update();
}

float QvmSphereNode::getRadius() const
{
    return m_radius;
}

void QvmSphereNode::buildGeometry()
{
    // Slot 0 is replaced as a whole; the old geometry is not edited in place.
    setOwnGeometry(0, PrimitiveGeometry::Sphere(m_radius));
}

} // namespace Mavix::Graphics
