#include <Mavix/Objects/Util.h>

#include <string>

// Fixed by the build system from the project version and the build number.
#ifndef MVX_VERSION_MAJOR
#error "MVX_VERSION_MAJOR, MVX_VERSION_MINOR, MVX_VERSION_PATCH and MVX_VERSION_BUILD come from CMake"
#endif

namespace Mavix::Objects::Util {

Mavix::Core::EQvmStatus QueryVersionInfo(VersionInfo& out)
{
    out.majorPart = MVX_VERSION_MAJOR;
    out.minorPart = MVX_VERSION_MINOR;
    out.build = MVX_VERSION_PATCH;
    out.revision = MVX_VERSION_BUILD;
    out.text = std::to_wstring(out.majorPart) + L'.' + std::to_wstring(out.minorPart) + L'.'
               + std::to_wstring(out.build) + L'.' + std::to_wstring(out.revision);
    return Mavix::Core::eQvmSuccess;
}

} // namespace Mavix::Objects::Util
