/*
 * Builds the full path of cmd.exe in the system folder Windows reports, or returns an empty string
 * if that folder cannot be obtained.
 */
#include "Kvl/Platform/CommandInterpreter.h"

#include <windows.h>

namespace Kvl::Platform {

std::wstring CommandInterpreterPath()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::wstring path(folder, length);
    if (path.back() != L'\\')
        path += L'\\';
    return path + L"cmd.exe";
}

} // namespace Kvl::Platform
