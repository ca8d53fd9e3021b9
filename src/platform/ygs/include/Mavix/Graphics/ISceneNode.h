#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <vector>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

class QvmScene;

// A scene-graph node that is drawn through one or more render nodes.
class MVX_YGS_EXPORT ISceneNode {
public:
    virtual ~ISceneNode();
    virtual std::vector<Hwx::Graphics::ARenderNode*> renderNodes() const = 0;
    // Told by the scene once its render nodes are in, so that the node knows
    // where it is and takes them out again when it goes; nothing by default.
    virtual void addedToScene(QvmScene* scene, SceneItemType type);
};

} // namespace Mavix::Graphics
