#pragma once

#include <hwx_objects_export.h>

namespace Hwx::Graphics {

class ARenderNode;

// Something that holds render nodes (a scene). A node that is destroyed calls
// detachNode on every container it is in; the container then forgets the node
// without releasing it again (its count already is 0) and must not call it.
class HWX_OBJECTS_EXPORT ASceneContainer {
public:
    virtual ~ASceneContainer();
    virtual void detachNode(ARenderNode* node) = 0;
};

} // namespace Hwx::Graphics
