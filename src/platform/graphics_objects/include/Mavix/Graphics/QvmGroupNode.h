#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// A node that places other nodes: children follow its frame and take its
// colour and visibility. Each child is held with a reference and records the
// group under the attachment key InterfaceID(). A group draws nothing itself.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmGroupNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmGroupNode* createGraphicsNode();
    static QvmGroupNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    // The child placed at the position in the group's frame, picked with the group.
    void addChildNode(QvmGraphicsNode* child, const Hwx::vec3<float>& localPosition);
    // With false the child is drawn but never picked (a thin axis line must
    // not take picks from its handle). A child already in a group is ignored.
    void addChildNode(QvmGraphicsNode* child, bool pickableWithGroup);
    void removeAllChildNodes();
    std::vector<QvmGraphicsNode*> getChildNodes() const;
    // The outermost group above this one; null without a parent group.
    QvmGroupNode* getRootParentNode() const;
    // The group that holds the node; null when it is in none.
    static QvmGroupNode* getParentGroup(const QvmGraphicsNode* node);

protected:
    QvmGroupNode();
    ~QvmGroupNode() override;
};

} // namespace Mavix::Graphics
