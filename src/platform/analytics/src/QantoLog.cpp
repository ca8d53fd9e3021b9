/*
 * Prefixes a line with "[qanto] " and passes it to the kernel's logger as wide text.
 */
#include "QantoLog.h"

#include <Mavix/Core/Kernel.h>

namespace Qanto {

void QantoLog(Mavix::Core::ELogSeverity severity, const QString& text)
{
    Mavix::Core::Kernel::Instance().Logger()->LogText(severity, (QStringLiteral("[qanto] ") + text).toStdWString());
}

} // namespace Qanto
