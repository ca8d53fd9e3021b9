#pragma once

#include <Mavix/Core/ILogger.h>

#include <QString>

namespace Ostrel::WebServices {

// Logs one line through the kernel logger with the library's "[osws]" prefix.
// Callers pass URLs without their query and never a token, secret or password.
void OswsLog(Mavix::Core::ELogSeverity severity, const QString& text);

} // namespace Ostrel::WebServices
