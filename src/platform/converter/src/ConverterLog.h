#pragma once

#include <Mavix/Core/ILogger.h>

#include <cstdint>
#include <string>

namespace Mavix::Converter {

// Logs through the kernel logger with the library's prefix.
void logConverter(int32_t severity, const std::wstring& text);

} // namespace Mavix::Converter
