#pragma once

#include <Mavix/Core/ILogger.h>

#include <QString>

namespace Kvl::Services {

// Logs one line through the kernel logger with the library's "[app_service]"
// prefix. The text is logged as it is: paths and server texts may hold '%'.
void AppServiceLog(Mavix::Core::ELogSeverity severity, const QString& text);

} // namespace Kvl::Services
