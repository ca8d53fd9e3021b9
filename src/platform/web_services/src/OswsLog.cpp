#include "OswsLog.h"

#include <Mavix/Core/Kernel.h>

namespace Ostrel::WebServices {

void OswsLog(Mavix::Core::ELogSeverity severity, const QString& text)
{
    Mavix::Core::Kernel::Instance().Logger()->LogText(severity, (QStringLiteral("[osws] ") + text).toStdWString());
}

} // namespace Ostrel::WebServices
