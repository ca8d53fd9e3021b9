#pragma once

#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmScene.h>

namespace Kvl::UiWidget::NodeCreation {

// A node just constructed: it gets the reference its creator owns, then init().
template<class T>
T* Initialised(T* node)
{
    node->AddRef();
    node->init();
    return node;
}

// A new node added to the scene under the type; null, and no node made, for a null scene.
template<class T>
T* InScene(T* (*create)(), Mavix::Graphics::IScene* scene, Mavix::Graphics::SceneItemType type)
{
    auto* target = dynamic_cast<Mavix::Graphics::QvmScene*>(scene);
    if (target == nullptr)
        return nullptr;
    T* node = create();
    node->addToScene(target, type);
    return node;
}

// Hands a freshly created child to the group, which keeps its own reference;
// the creator's reference is let go. Placed at the position, picked with the group.
inline void AdoptChild(Mavix::Graphics::QvmGroupNode& group, Mavix::Graphics::QvmGraphicsNode* child,
                       const Hwx::vec3<float>& position)
{
    group.addChildNode(child, position);
    child->ReleaseRef();
}

// The same without a position: drawn with the group but never picked.
inline void AdoptChild(Mavix::Graphics::QvmGroupNode& group, Mavix::Graphics::QvmGraphicsNode* child)
{
    group.addChildNode(child, false);
    child->ReleaseRef();
}

} // namespace Kvl::UiWidget::NodeCreation
