#include <Kvl/Platform/ProcessInfo.h>
#include <Mavix/Objects/Util.h>

namespace Mavix::Objects::Util {

std::wstring GetCurrentProcessName()
{
    const std::wstring path = Kvl::Platform::CurrentExecutablePath();
    const std::size_t separator = path.find_last_of(L"/\\");
    std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    // A leading dot names a hidden file; it does not start an extension.
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace Mavix::Objects::Util
