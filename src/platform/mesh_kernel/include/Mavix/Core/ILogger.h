#pragma once

#include "mvx_mesh_kernel_export.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Mavix::Core {

// The six levels of the configuration. A severity between two levels is
// filtered by its value but labelled as the lower level.
enum ELogSeverity : int32_t {
    eLogTrace = 0,
    eLogDebug = 10000,
    eLogInfo = 20000,
    eLogWarning = 30000,
    eLogError = 40000,
    eLogFatal = 50000
};

struct LoggerSettings {
    std::wstring filePath;    // empty: no file (stderr only)
    std::string pattern;      // spdlog pattern; empty: "%Y-%m-%d %H:%M:%S.%e [%l] [%t] %v"
    int32_t level = eLogInfo; // records below it are dropped
    uint64_t maxFileBytes = 10ull << 20;
    int32_t maxFiles = 5;
    bool echoToStderr = false; // warnings and above always go to stderr too
};

// Formats are printf-style wide formats in the Windows convention:
// %s is wide text, %S narrow UTF-8 text. Logging never throws.
class MVX_MESH_KERNEL_EXPORT ILogger {
public:
    virtual ~ILogger();
    // Form 1: severity and format.
    virtual void Log(int32_t severity, const wchar_t* format, ...) = 0;
    // Form 2: severity, call site and format.
    virtual void Log(int32_t severity, const char* file, int32_t line, const char* function, const wchar_t* format,
                     ...) = 0;
    virtual void LogV(int32_t severity, const char* file, int32_t line, const char* function, const wchar_t* format,
                      va_list args) = 0;
    // Logs the text as data, without interpreting '%'.
    virtual void LogText(int32_t severity, const std::wstring& text) = 0;
    virtual bool IsLogged(int32_t severity) const = 0;
    // False when the log file cannot be opened; logging then goes on to stderr.
    virtual bool Configure(const LoggerSettings& settings) = 0;
    virtual void Flush() = 0;
    // Raw descriptor of the open log file for the crash path; -1 when none.
    virtual int EmergencyFd() const = 0;
    // Path of the log file records go to; empty when there is none.
    virtual std::wstring FilePath() const = 0;
};

} // namespace Mavix::Core

#ifdef _MSC_VER
#define MVX_FUNCSIG __FUNCSIG__
#else
#define MVX_FUNCSIG __PRETTY_FUNCTION__
#endif
#define MVX_LOG_AT(logger, severity, ...) (logger)->Log((severity), __FILE__, __LINE__, MVX_FUNCSIG, __VA_ARGS__)
