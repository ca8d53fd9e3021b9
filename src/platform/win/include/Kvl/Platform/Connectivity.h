#pragma once

#include "kvl_platform_win_export.h"

#include <optional>

namespace Kvl::Platform {

// Whether the machine has a usable network connection. The answer comes from
// the override when one is set, else from the environment variable
// KVL_FORCE_ONLINE ("0" or "1"), else from the OS.
KVL_PLATFORM_WIN_EXPORT bool IsInternetConnected();

// Test hook: forces the answer; std::nullopt asks the OS again.
KVL_PLATFORM_WIN_EXPORT void SetConnectivityOverride(std::optional<bool> online);

} // namespace Kvl::Platform
