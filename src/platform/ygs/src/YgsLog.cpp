/*
 * Sends prefixed lines to the kernel logger and passes errors on to the application's handler as
 * well; the log line comes first, so it is written even when no handler is set.
 */
#include "YgsLog.h"

#include "controller/GraphicsSystem.h"

#include <Mavix/Core/Kernel.h>

#include <QString>

namespace Mavix::Graphics {

void YgsLog(int32_t severity, const std::wstring& text)
{
    Core::Kernel::Instance().Logger()->LogText(severity, L"[ygs] " + text);
}

void YgsReportError(const char* operation, const std::string& message, const char* file, int line)
{
    YgsLog(Core::eLogError,
           QString::fromUtf8(operation).toStdWString() + L": " + QString::fromStdString(message).toStdWString());
    // The handler gets a pointer into message, valid only while the caller's string lives.
    if (IErrorHandler* handler = GraphicsSystem::instance().errorHandler())
        handler->report("ygs", operation, message.c_str(), "", file, line);
}

} // namespace Mavix::Graphics
