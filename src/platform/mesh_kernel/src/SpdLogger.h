#pragma once

#include "Mavix/Core/ILogger.h"
#include "mvx_mesh_kernel_export.h"

#include <memory>

namespace Mavix::Core {

class SpdLoggerPrivate;

// The kernel's logger: a rotating log file and stderr. Until the first
// Configure that opens a file, the last 2000 records are kept and written
// into that file first; records from 30000 up are echoed to stderr meanwhile.
// Exported only so that tests can construct their own instance.
class MVX_MESH_KERNEL_EXPORT SpdLogger final : public ILogger {
public:
    SpdLogger();
    ~SpdLogger() override;
    SpdLogger(const SpdLogger&) = delete;
    SpdLogger& operator=(const SpdLogger&) = delete;

    void Log(int32_t severity, const wchar_t* format, ...) override;
    void Log(int32_t severity, const char* file, int32_t line, const char* function, const wchar_t* format,
             ...) override;
    void LogV(int32_t severity, const char* file, int32_t line, const char* function, const wchar_t* format,
              va_list args) override;
    void LogText(int32_t severity, const std::wstring& text) override;
    bool IsLogged(int32_t severity) const override;
    bool Configure(const LoggerSettings& settings) override;
    void Flush() override;
    int EmergencyFd() const override;
    std::wstring FilePath() const override;

private:
    std::unique_ptr<SpdLoggerPrivate> d;
};

} // namespace Mavix::Core
