#pragma once

#include <cstdint>

namespace Mavix::Graphics {

class Viewport;

// What the tests read of a viewport beyond its interface.
class ViewportAccess {
public:
    static uint64_t framesDrawn(const Viewport& viewport);      // frames that reached the renderer
    static uint64_t redrawsRequested(const Viewport& viewport); // requests, drawn or not (no display)
    static uint64_t partsDrawn(const Viewport& viewport);       // calls that drew into the framebuffer
    static bool drawsIntoWindow(const Viewport& viewport);      // a native child window, not only an FBO
    // A frame is asked for or under way: the event loop draws it (or its next part) later.
    static bool framePending(const Viewport& viewport);
};

} // namespace Mavix::Graphics
