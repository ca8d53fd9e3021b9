/*
 * Calls a job inside a catch-all and turns any escaping exception into a log entry and a false
 * result.
 */
#include "GuardedJob.h"

#include "Mavix/Core/Kernel.h"

#include <QString>

#include <exception>

namespace Mavix::Core {
namespace {

void LogEscapedException(const std::wstring& what)
{
    Kernel::Instance().Logger()->LogText(eLogError, L"[kernel] Dispatched job threw: " + what);
}

} // namespace

bool RunGuardedJob(const std::function<void()>& job)
{
    try {
        job();
        return true;
    } catch (const std::exception& e) {
        LogEscapedException(QString::fromUtf8(e.what()).toStdWString());
    } catch (...) {
        // Without a std::exception there is no text to report.
        LogEscapedException(L"unknown exception");
    }
    return false;
}

} // namespace Mavix::Core
