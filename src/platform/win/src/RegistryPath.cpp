#include "RegistryPath.h"

#include <cwctype>

namespace Kvl::Platform::Detail {

namespace {

std::vector<std::wstring> splitNonEmpty(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == separator) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// Hive names are case-insensitive, as on Windows.
std::wstring upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

std::optional<ERegistryHive> parseHive(const std::wstring& name)
{
    const std::wstring key = upper(name);
    if (key == L"HKEY_LOCAL_MACHINE" || key == L"HKLM")
        return ERegistryHive::LocalMachine;
    if (key == L"HKEY_CURRENT_USER" || key == L"HKCU")
        return ERegistryHive::CurrentUser;
    return std::nullopt;
}

} // namespace

std::optional<RegistryPath> ParseRegistryPath(const std::wstring& keyPath)
{
    std::vector<std::wstring> parts = splitNonEmpty(keyPath, L'\\');
    if (parts.size() < 2)
        return std::nullopt;
    const std::optional<ERegistryHive> hive = parseHive(parts.front());
    if (!hive)
        return std::nullopt;
    parts.erase(parts.begin());
    return RegistryPath{*hive, std::move(parts)};
}

std::wstring JoinKeys(const RegistryPath& path, wchar_t separator)
{
    std::wstring joined;
    for (const std::wstring& key : path.keys) {
        if (!joined.empty())
            joined += separator;
        joined += key;
    }
    return joined;
}

} // namespace Kvl::Platform::Detail
