#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kvl::Platform::Detail {

enum class ERegistryHive { LocalMachine, CurrentUser };

struct RegistryPath {
    ERegistryHive hive;
    std::vector<std::wstring> keys; // the path below the hive, never empty
};

// Splits "HKEY_LOCAL_MACHINE\Software\Maker" into its hive and key names.
// Empty components (doubled or trailing separators) are dropped. Empty when
// the hive is unknown or no key follows it.
std::optional<RegistryPath> ParseRegistryPath(const std::wstring& keyPath);

// The key names joined with `separator`.
std::wstring JoinKeys(const RegistryPath& path, wchar_t separator);

} // namespace Kvl::Platform::Detail
