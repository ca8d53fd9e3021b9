/*
 * Prefixes each message and hands it to the kernel's logger, severity unchanged.
 */
#include "ConverterLog.h"

#include <Mavix/Core/Kernel.h>

namespace Mavix::Converter {

void logConverter(int32_t severity, const std::wstring& text)
{
    Core::Kernel::Instance().Logger()->LogText(severity, L"[converter] " + text);
}

} // namespace Mavix::Converter
