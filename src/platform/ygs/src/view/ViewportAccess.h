#pragma once

#include <cstdint>

namespace Mavix::Graphics {

class Viewport;

// What the tests read of a viewport beyond its interface.
class ViewportAccess {
public:
    static uint64_t framesDrawn(const Viewport& viewport); // frames that reached the renderer
    static bool drawsIntoWindow(const Viewport& viewport); // a native child window, not only an FBO
};

} // namespace Mavix::Graphics
