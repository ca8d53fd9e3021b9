/*
 * Turns a fatal signal or a caught C++ exception into a text dump followed by an empty ".pending"
 * sidecar file. InstallCrashGuard does what may allocate: it fills the global g_guard, warms up
 * backtrace, gives the calling thread an alternate stack and hooks the signals last. OnFatalSignal
 * then needs only g_guard and the stack it runs on. WriteCrashDump reaches the same WriteDump with
 * paths of its own, so it works without an installed guard.
 */
#include "Kvl/Platform/CrashGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Kvl::Platform {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kPathCapacity = 4096;
constexpr size_t kAltStackSize = 64 * 1024;

// Everything the signal handler needs is prepared here beforehand: it may
// neither allocate nor take locks.
struct GuardState {
    char dumpPath[kPathCapacity] = {};
    // The 16 extra bytes hold ".pending": a dump path of at most 4095 bytes plus 8 plus the
    // terminator makes 4104, within 4112.
    char sidecarPath[kPathCapacity + 16] = {};
    char logLine[kPathCapacity + 64] = {};
    char version[64] = {};
    int logFd = -1;
};

// Global because a signal handler gets no pointer of the caller's. It must be filled before the
// handlers are set.
GuardState g_guard;

bool CopyBounded(char* target, size_t capacity, const QByteArray& text)
{
    // The extra byte is the terminator: a 64-byte target takes at most 63 bytes of text. Longer
    // text is refused whole and the target stays as it was, since a cut path would name another
    // file.
    if (static_cast<size_t>(text.size()) + 1 > capacity)
        return false;
    std::memcpy(target, text.constData(), static_cast<size_t>(text.size()));
    target[text.size()] = '\0';
    return true;
}

void WriteAll(int fd, const char* text, size_t length)
{
    // write() may accept only part of the text, so the rest is offered again. An error or a zero
    // result ends the loop, which therefore cannot spin inside the handler.
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int fd, const char* text)
{
    WriteAll(fd, text, std::strlen(text));
}

// Decimal or hexadecimal without the C library's formatting, which is not
// safe inside a signal handler.
void WriteNumber(int fd, uint64_t value, unsigned base = 10)
{
    char digits[32];
    size_t count = 0;
    // Digits come out lowest first and are written backwards: 26 in base 16 gives 'a', then '1',
    // and prints 0x1a. The loop runs at least once so that 0 prints as "0". A 64-bit value needs
    // at most 20 decimal digits, so 32 places suffice.
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && count < sizeof(digits));
    if (base == 16)
        WriteText(fd, "0x");
    while (count > 0)
        WriteAll(fd, &digits[--count], 1);
}

const char* KindText(ExceptionInformation::Kind kind)
{
    switch (kind) {
    case ExceptionInformation::Signal: return "signal";
    case ExceptionInformation::SehException: return "structured exception";
    case ExceptionInformation::CppException: break;
    }
    return "C++ exception";
}

void CopyFile(int target, const char* sourcePath)
{
    // If the source cannot be opened, nothing is copied and the dump goes on without that section.
    const int source = ::open(sourcePath, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(source, buffer, sizeof(buffer))) > 0)
        WriteAll(target, buffer, static_cast<size_t>(count));
    ::close(source);
}

// Async-signal-safe: only open, write, close and backtrace (whose first call,
// which may load libgcc, is made when the guard is installed).
bool WriteDump(const ExceptionInformation& info, const char* dumpPath, const char* sidecarPath, const char* version)
{
    // A dump already at this path is overwritten. Mode 0600 keeps memory addresses and exception
    // text readable by the owner only.
    const int fd = ::open(dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    WriteText(fd, "KVLDUMP 1\ntime: ");
    WriteNumber(fd, static_cast<uint64_t>(::time(nullptr)));
    WriteText(fd, "\nversion: ");
    WriteText(fd, version);
    WriteText(fd, "\npid: ");
    WriteNumber(fd, static_cast<uint64_t>(::getpid()));
    WriteText(fd, "\ntid: ");
    WriteNumber(fd, info.threadId);
    WriteText(fd, "\nkind: ");
    WriteText(fd, KindText(info.kind));
    if (info.kind == ExceptionInformation::Signal) {
        WriteText(fd, "\nsignal: ");
        WriteNumber(fd, static_cast<uint64_t>(info.signal));
    }
    WriteText(fd, "\nfault address: ");
    WriteNumber(fd, info.faultAddress, 16);
    WriteText(fd, "\nwhat: ");
    // Bounded by the array, so a text that fills it without a terminator is not read past its end.
    WriteAll(fd, info.what, ::strnlen(info.what, sizeof(info.what)));
    WriteText(fd, "\nbacktrace:\n");
    void* frames[64];
    const int frameCount = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, frameCount, fd);
    // Libraries load at different addresses in each run; the memory map lets the raw backtrace
    // addresses be matched to modules later.
    WriteText(fd, "maps:\n");
    CopyFile(fd, "/proc/self/maps");
    // fsync answers EINVAL for targets that cannot be synchronised, such as a pipe; that does not
    // count as a failure.
    const bool written = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    // Created only after the dump has been closed, and left empty, so its existence is all it can
    // tell. If it cannot be created the result is false even though the dump is there.
    const int sidecar = ::open(sidecarPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (sidecar < 0)
        return false;
    ::close(sidecar);
    return written;
}

uint64_t CurrentThreadId()
{
    return static_cast<uint64_t>(::syscall(SYS_gettid));
}

// Runs on the faulting thread, on the alternate stack if that thread has one. The signal stays
// blocked until this function returns, so the raise at the end takes effect only then.
void OnFatalSignal(int signal, siginfo_t* details, void*)
{
    const int savedErrno = errno;
    ExceptionInformation info;
    info.kind = ExceptionInformation::Signal;
    info.signal = signal;
    info.faultAddress = details != nullptr ? reinterpret_cast<uintptr_t>(details->si_addr) : 0;
    info.code = details != nullptr ? static_cast<uint32_t>(details->si_code) : 0;
    info.threadId = CurrentThreadId();
    info.nativeInfo = details;
    WriteDump(info, g_guard.dumpPath, g_guard.sidecarPath, g_guard.version);
    if (g_guard.logFd >= 0)
        WriteText(g_guard.logFd, g_guard.logLine);
    errno = savedErrno;
    // The handler was reset to the default action on entry: the process dies
    // as it would have without the guard, by the same signal.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Cut to 63 bytes so that it fits GuardState::version with its terminator; the copy made during
// installation therefore cannot fail.
QByteArray VersionText()
{
    return QCoreApplication::applicationVersion().toUtf8().left(static_cast<int>(sizeof(g_guard.version)) - 1);
}

} // namespace

// Meant to be called while an exception is being handled. It throws that exception once more and
// catches it here, the only way to reach its what() text without knowing its type.
ExceptionInformation ExceptionInformation::FromCurrentException()
{
    ExceptionInformation info;
    info.kind = CppException;
    info.threadId = CurrentThreadId();
    const char* text = "unknown exception";
    try {
        if (std::current_exception())
            std::rethrow_exception(std::current_exception());
        text = "no exception";
    } catch (const std::exception& failure) {
        // The pointer is still used after this catch ends. It stays valid because the caller is
        // still handling the same exception.
        text = failure.what();
    } catch (...) {
    }
    std::strncpy(info.what, text, sizeof(info.what) - 1);
    return info;
}

// Runs in ordinary code, not in a signal handler, so the Qt conversions may allocate. Without
// info, the dump carries a default record with just the thread id filled in.
bool WriteCrashDump(const ExceptionInformation* info, const wchar_t* path)
{
    if (path == nullptr)
        return false;
    const QByteArray dumpPath = QFile::encodeName(QString::fromWCharArray(path));
    const QByteArray sidecarPath = dumpPath + ".pending";
    ExceptionInformation unknown;
    unknown.threadId = CurrentThreadId();
    return WriteDump(info != nullptr ? *info : unknown, dumpPath.constData(), sidecarPath.constData(),
                     VersionText().constData());
}

// An alternate stack belongs to one thread, so each thread has to call this itself. Without it the
// handler would run on the normal stack, which has no room left after a stack overflow.
void PrepareThreadForCrashGuard()
{
    stack_t current{};
    // A stack that is already set up for this thread is kept, which also makes repeated calls
    // harmless.
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp != nullptr && (current.ss_flags & SS_DISABLE) == 0)
        return;
    // Lives as long as the thread may fault, that is until the process ends.
    stack_t alternate{};
    alternate.ss_sp = new char[kAltStackSize];
    alternate.ss_size = kAltStackSize;
    ::sigaltstack(&alternate, nullptr);
}

// Every check comes before the first sigaction, so an empty name, a folder that cannot be made or
// a path that is too long leaves the signal handlers untouched.
bool InstallCrashGuard(const std::wstring& dumpFolder, const std::wstring& dumpFileName, int emergencyLogFd)
{
    const QString folder = QString::fromStdWString(dumpFolder);
    const QString name = QString::fromStdWString(dumpFileName);
    if (folder.isEmpty() || name.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QByteArray dumpPath = QFile::encodeName(QDir(folder).filePath(name));
    const QByteArray logLine = "CRASH DETECTED - Mini dump saved to: " + name.toUtf8() + '\n';
    if (!CopyBounded(g_guard.dumpPath, sizeof(g_guard.dumpPath), dumpPath)
        || !CopyBounded(g_guard.sidecarPath, sizeof(g_guard.sidecarPath), dumpPath + ".pending")
        || !CopyBounded(g_guard.logLine, sizeof(g_guard.logLine), logLine))
        return false;
    CopyBounded(g_guard.version, sizeof(g_guard.version), VersionText());
    // The descriptor is only borrowed: nothing here closes it, and it has to stay open for the
    // handler to use it. A negative value means no log line.
    g_guard.logFd = emergencyLogFd;

    // backtrace() loads its unwinder on first use; do that now, not in the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    PrepareThreadForCrashGuard();

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO passes the fault details, SA_ONSTACK selects the alternate stack, and
    // SA_RESETHAND restores the default action on entry, so the same signal cannot enter the
    // handler twice.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    // sigaction stands left of the &&, so one failure does not keep the remaining signals from
    // being hooked.
    for (const int signal : kFatalSignals)
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    return installed;
}

} // namespace Kvl::Platform
