#include "Kvl/Platform/Registry.h"

#include "../RegistryPath.h"

#include <vector>
#include <windows.h>

namespace Kvl::Platform {

namespace {

using Detail::ERegistryHive;

HKEY rootOf(ERegistryHive hive)
{
    return hive == ERegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

REGSAM viewFlag(RegistryView view)
{
    switch (view) {
    case RegistryView::View32: return KEY_WOW64_32KEY;
    case RegistryView::View64: return KEY_WOW64_64KEY;
    default: return 0;
    }
}

} // namespace

bool ReadRegistryString(const std::wstring& keyPath, const std::wstring& name, std::wstring& value, RegistryView view)
{
    const std::optional<Detail::RegistryPath> path = Detail::ParseRegistryPath(keyPath);
    if (!path)
        return false;
    const std::wstring subKey = Detail::JoinKeys(*path, L'\\');
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootOf(path->hive), subKey.c_str(), 0, KEY_QUERY_VALUE | viewFlag(view), &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    else
        status = ERROR_INVALID_DATATYPE;
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return false;
    // Stored strings need not be terminated; the extra element guarantees it.
    value.assign(buffer.data());
    return true;
}

bool WriteRegistryString(const std::wstring& keyPath, const std::wstring& name, const std::wstring& value,
                         RegistryView view)
{
    const std::optional<Detail::RegistryPath> path = Detail::ParseRegistryPath(keyPath);
    if (!path)
        return false;
    const std::wstring subKey = Detail::JoinKeys(*path, L'\\');
    HKEY key = nullptr;
    if (RegCreateKeyExW(rootOf(path->hive), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | viewFlag(view), nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

} // namespace Kvl::Platform
