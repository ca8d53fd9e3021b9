#pragma once

#include <mvx_ygs_export.h>

#include <vector>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

// A scene-graph node that is drawn through one or more render nodes.
class MVX_YGS_EXPORT ISceneNode {
public:
    virtual ~ISceneNode();
    virtual std::vector<Hwx::Graphics::ARenderNode*> renderNodes() const = 0;
};

} // namespace Mavix::Graphics
