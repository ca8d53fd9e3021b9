#pragma once

#include "kvl_platform_win_export.h"

#include <cstdint>

namespace Kvl::Platform {

// Switches off the drop shadow that the window system draws under every
// window of the native window's class (menus draw their own). True when the
// class had one and lost it; false where the window system has no such shadow
// or the window id is 0.
KVL_PLATFORM_WIN_EXPORT bool RemoveClassDropShadow(std::uintptr_t nativeWindowId);

// Whether a compositing manager blends translucent windows over what lies
// beneath them. False only where an X server answers on the display the
// environment names and no client owns its default screen's
// _NET_WM_CM_S<screen> selection: there a window's transparent pixels show
// black. True everywhere else (Windows' desktop always composites; without an
// X server there is no such display to ask about).
KVL_PLATFORM_WIN_EXPORT bool IsCompositingManagerRunning();

} // namespace Kvl::Platform
