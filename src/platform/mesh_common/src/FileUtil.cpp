#include <Mavix/Objects/FileUtil.h>

namespace Mavix::Objects::FileUtil {

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// "/x", "\x" and "C:..." are absolute here and on Windows alike.
bool IsAbsolute(const std::wstring& path)
{
    if (!path.empty() && IsSeparator(path.front()))
        return true;
    return path.size() >= 2 && path[1] == L':'
           && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

} // namespace

std::wstring Combine(const std::wstring& folder, const std::wstring& name)
{
    if (IsAbsolute(name) || folder.empty())
        return name;
    std::size_t folderEnd = folder.size();
    while (folderEnd > 0 && IsSeparator(folder[folderEnd - 1]))
        --folderEnd;
    return folder.substr(0, folderEnd) + L'/' + name;
}

std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& ext)
{
    const std::size_t separator = path.find_last_of(L"/\\");
    const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
    const std::size_t dot = path.find_last_of(L'.');
    // A dot that starts the file name marks a hidden file, not an extension.
    const bool hasExtension = dot != std::wstring::npos && dot > nameStart;
    std::wstring result = hasExtension ? path.substr(0, dot) : path;
    if (ext.empty())
        return result;
    if (ext.front() != L'.')
        result += L'.';
    return result + ext;
}

} // namespace Mavix::Objects::FileUtil
