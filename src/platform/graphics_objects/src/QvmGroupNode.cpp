/*
 * Lets callers group nodes under a common frame, visibility and colour, using the base class's
 * child handling. Each child carries this class's key as an attachment, and that is how its group
 * is found again.
 */
#include "NodeFactory.h"

#include <Mavix/Graphics/QvmGroupNode.h>

namespace Mavix::Graphics {

const Hwx::Objects::Intern& QvmGroupNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmGroupNode");
    return id;
}

QvmGroupNode* QvmGroupNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmGroupNode);
}

QvmGroupNode* QvmGroupNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmGroupNode::createGraphicsNode, scene, type);
}

const char* QvmGroupNode::ClassName() const
{
    return "QvmGroupNode";
}

void* QvmGroupNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmGroupNode::QvmGroupNode() = default;

// Children are detached while this is still a whole group; the base destructor then finds none
// left.
QvmGroupNode::~QvmGroupNode()
{
    removeAllChildNodes();
}

void QvmGroupNode::addChildNode(QvmGraphicsNode* child, const Hwx::vec3<float>& localPosition)
{
    if (child == nullptr)
        return;
    // Positions are relative to the parent, so the value can be set before adoption and then
    // counts within the group. The child is thus in place before it enters a scene.
    child->setPosition(localPosition);
    addChildNode(child, true);
}

void QvmGroupNode::addChildNode(QvmGraphicsNode* child, bool pickableWithGroup)
{
    adoptChild(child, true, pickableWithGroup, &InterfaceID());
}

void QvmGroupNode::removeAllChildNodes()
{
    releaseChildren();
}

std::vector<QvmGraphicsNode*> QvmGroupNode::getChildNodes() const
{
    return children();
}

QvmGroupNode* QvmGroupNode::getParentGroup(const QvmGraphicsNode* node)
{
    if (node == nullptr)
        return nullptr;
    return static_cast<QvmGroupNode*>(node->GetAttachmentVoidData(InterfaceID()));
}

// Climbs from group to group. For A in B in C, A gives C, while C itself, being in no group, gives
// null.
QvmGroupNode* QvmGroupNode::getRootParentNode() const
{
    QvmGroupNode* root = getParentGroup(this);
    while (root != nullptr) {
        QvmGroupNode* above = getParentGroup(root);
        if (above == nullptr)
            break;
        root = above;
    }
    return root;
}

} // namespace Mavix::Graphics
