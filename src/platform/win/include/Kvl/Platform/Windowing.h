#pragma once

#include "kvl_platform_win_export.h"

#include <cstdint>

namespace Kvl::Platform {

// Switches off the drop shadow that the window system draws under every
// window of the native window's class (menus draw their own). True when the
// class had one and lost it; false where the window system has no such shadow
// or the window id is 0.
KVL_PLATFORM_WIN_EXPORT bool RemoveClassDropShadow(std::uintptr_t nativeWindowId);

} // namespace Kvl::Platform
