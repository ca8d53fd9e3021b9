#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/SharedMatrix.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Hwx::Graphics {

// The state of an ARenderNode; the mutex guards all of it but the atomic
// version. A subclass's private part may extend it.
class HWX_OBJECTS_EXPORT ARenderNodePrivate {
public:
    virtual ~ARenderNodePrivate();

    mutable std::mutex mutex;
    std::shared_ptr<const ARenderNode::Geometry> geometry;
    Objects::AutoPtr<Objects::SharedMatrix> matrix;
    vec4<float> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = true;
    bool pickable = true;
    bool lit = true;
    float lineWidth = 1.0f;
    int32_t priority = ARenderNode::PriorityDefault;
    std::optional<Billboard> billboard;
    int screenSizePixels = 0;
    Objects::AutoPtr<ARenderNode> pickProxy;
    std::vector<ASceneContainer*> scenes;
    std::atomic<uint64_t> version{1};
};

} // namespace Hwx::Graphics
