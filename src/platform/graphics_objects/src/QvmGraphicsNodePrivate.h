#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>

#include <optional>
#include <vector>

namespace Mavix::Graphics {

class QvmGraphicsNodePrivate {
public:
    struct Child {
        Hwx::Objects::AutoPtr<QvmGraphicsNode> node;
        bool drawn = true;
        const Hwx::Objects::Intern* key = nullptr; // recorded on the child; removed on release
    };

    // Frame.
    Hwx::vec3<float> x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, position;
    float scale = 1.0f;
    Hwx::Objects::ADevMatrix transform; // every transformBy, in order
    Hwx::Objects::AutoPtr<Hwx::Objects::SharedMatrix> world;

    // Look.
    Hwx::vec4<float> color{1, 1, 1, 1};
    bool visible = true;
    bool pickable = true;
    bool lit = true;
    bool doubleSided = false;
    int priority = Hwx::Graphics::ARenderNode::PriorityDefault;
    std::optional<Hwx::Graphics::Billboard> billboard;
    int screenSizePixels = 0;
    bool anchorFollowsNode = false;

    // Placement in a group and in a scene.
    QvmGraphicsNode* parent = nullptr; // the parent holds the reference, not the child
    bool pickableWithParent = true;
    QvmScene* scene = nullptr; // not referenced: valid while our render nodes are listed in it
    SceneItemType sceneType = eSceneItemDisplayAid;

    std::vector<Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>> own;
    std::vector<Child> children;

    Hwx::Objects::ADevMatrix frameMatrix() const;
    Hwx::Objects::ADevMatrix localMatrix() const;
    bool effectiveVisible() const;
    bool effectivePickable() const;
};

} // namespace Mavix::Graphics
