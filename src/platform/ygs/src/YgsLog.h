#pragma once

#include <Mavix/Core/ILogger.h>

#include <string>

namespace Mavix::Graphics {

// Logs one line through the kernel logger with the library's "[ygs]" prefix.
void YgsLog(int32_t severity, const std::wstring& text);

// Logs an error and hands it to the application's error handler, if one is set.
void YgsReportError(const char* operation, const std::string& message, const char* file, int line);

} // namespace Mavix::Graphics
