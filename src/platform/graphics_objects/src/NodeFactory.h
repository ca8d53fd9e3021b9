#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics::NodeFactory {

// A node just constructed: it gets the reference its creator owns, then init().
template<class T>
T* Initialised(T* node)
{
    node->AddRef();
    node->init();
    return node;
}

// A new node (from the class's createGraphicsNode) added to the scene; null,
// and no node made, for a null scene.
template<class T>
T* InScene(T* (*create)(), QvmScene* scene, SceneItemType type)
{
    if (scene == nullptr)
        return nullptr;
    T* node = create();
    node->addToScene(scene, type);
    return node;
}

} // namespace Mavix::Graphics::NodeFactory
