/*
 * Holds the two radii of a torus and has PrimitiveGeometry build the shape from them. Each setter
 * checks its own value, stores it and calls update(); buildGeometry() then reads both radii
 * together.
 */
#include "NodeFactory.h"
#include "PrimitiveGeometry.h"

#include <Mavix/Graphics/QvmTorusNode.h>

#include <cmath>

namespace Mavix::Graphics {

namespace {

// The isfinite test is needed for infinity, which would pass the comparison; zero is allowed.
bool Usable(float length)
{
    return std::isfinite(length) && length >= 0.0f;
}

} // namespace

const Hwx::Objects::Intern& QvmTorusNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmTorusNode");
    return id;
}

QvmTorusNode* QvmTorusNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmTorusNode);
}

QvmTorusNode* QvmTorusNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmTorusNode::createGraphicsNode, scene, type);
}

const char* QvmTorusNode::ClassName() const
{
    return "QvmTorusNode";
}

void* QvmTorusNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmTorusNode::QvmTorusNode() = default;
QvmTorusNode::~QvmTorusNode() = default;

// A refused value leaves the old radius in place and does not call update(). The other radius
// plays no part in the check.
void QvmTorusNode::setMajorRadius(float value)
{
    if (!Usable(value))
        return;
    m_major = value;
    update();
}

float QvmTorusNode::getMajorRadius() const
{
    return m_major;
}

void QvmTorusNode::setMinorRadius(float value)
{
    if (!Usable(value))
        return;
    m_minor = value;
    update();
}

float QvmTorusNode::getMinorRadius() const
{
    return m_minor;
}

void QvmTorusNode::buildGeometry()
{
    // Both radii shape the one mesh, so a change to either replaces the whole geometry in slot 0.
    setOwnGeometry(0, PrimitiveGeometry::Torus(m_major, m_minor));
}

} // namespace Mavix::Graphics
