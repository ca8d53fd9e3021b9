#pragma once

#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>

#include <string>

namespace Mavix::IO::Package {

// One line in the kernel log, prefixed with the library's tag.
inline void LogPackage(int32_t severity, const std::wstring& text)
{
    Core::Kernel::Instance().Logger()->LogText(severity, L"[mesh_io] " + text);
}

} // namespace Mavix::IO::Package
