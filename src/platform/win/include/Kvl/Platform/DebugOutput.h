#pragma once

#include "kvl_platform_win_export.h"

#include <functional>

namespace Kvl::Platform {

// Hands text to the OS debug channel (the debugger's output window on
// Windows, stderr elsewhere). Text is passed on as it is; null is ignored.
KVL_PLATFORM_WIN_EXPORT void DebugOutput(const char* text);

// Test hook: routes DebugOutput to `sink` instead; an empty function restores
// the OS channel.
KVL_PLATFORM_WIN_EXPORT void SetDebugOutputSink(std::function<void(const char*)> sink);

} // namespace Kvl::Platform
