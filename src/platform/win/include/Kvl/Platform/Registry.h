#pragma once

#include "kvl_platform_win_export.h"

#include <string>

namespace Kvl::Platform {

// Which registry view a 64-bit program addresses; 32-bit programs' keys live
// apart from 64-bit ones.
enum class RegistryView { Default, View32, View64 };

// keyPath starts with the hive ("HKEY_LOCAL_MACHINE\Software\..." or
// "HKEY_CURRENT_USER\..."; "HKLM"/"HKCU" also work). Both return false for an
// empty key path, an unknown hive, a missing value or a failed write.
KVL_PLATFORM_WIN_EXPORT bool ReadRegistryString(const std::wstring& keyPath, const std::wstring& name,
                                                std::wstring& value, RegistryView view);
KVL_PLATFORM_WIN_EXPORT bool WriteRegistryString(const std::wstring& keyPath, const std::wstring& name,
                                                 const std::wstring& value, RegistryView view);

// The build version the installer recorded; empty when none is recorded.
KVL_PLATFORM_WIN_EXPORT std::wstring InstalledBuildVersion();

} // namespace Kvl::Platform
