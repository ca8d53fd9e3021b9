#pragma once

#include <Mavix/Core/ILogger.h>

#include <QString>

namespace Qanto {

// Logs one line through the kernel logger with the library's "[qanto]" prefix.
// The text is logged as it is: paths may hold '%'.
void QantoLog(Mavix::Core::ELogSeverity severity, const QString& text);

} // namespace Qanto
