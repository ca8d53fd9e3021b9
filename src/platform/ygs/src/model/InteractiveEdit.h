#pragma once

#include <memory>

namespace Mavix::Graphics {

class ModelHolder;

// An interactive edit of a model's geometry (a sculpt stroke) for as long as
// it lives: each step swaps a new version in, but what is derived per version
// (the picking's ray scene, the occlusion, the level-of-detail proxy) waits.
// When the last one ends, that work starts for the version then: the ray
// scene at once (on a worker for a large mesh), the occlusion and the proxy
// with the frame the view is asked for, so that picks hit the moved surface
// and the view shows it as after any edit. Main thread.
class InteractiveEdit {
public:
    explicit InteractiveEdit(std::shared_ptr<ModelHolder> holder);
    ~InteractiveEdit();

    InteractiveEdit(const InteractiveEdit&) = delete;
    InteractiveEdit& operator=(const InteractiveEdit&) = delete;

private:
    std::shared_ptr<ModelHolder> m_holder;
};

} // namespace Mavix::Graphics
