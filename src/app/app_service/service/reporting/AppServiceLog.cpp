/*
 * Prefixes a line and hands it as a wide string to the logger of the process-wide kernel instance.
 */
#include "AppServiceLog.h"

#include <Mavix/Core/Kernel.h>

namespace Kvl::Services {

void AppServiceLog(Mavix::Core::ELogSeverity severity, const QString& text)
{
    Mavix::Core::Kernel::Instance().Logger()->LogText(severity,
                                                      (QStringLiteral("[app_service] ") + text).toStdWString());
}

} // namespace Kvl::Services
