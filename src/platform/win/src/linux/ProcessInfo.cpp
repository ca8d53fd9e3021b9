#include "Kvl/Platform/ProcessInfo.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Kvl::Platform {

namespace {

std::string procFile(int64_t pid, const char* name)
{
    return "/proc/" + std::to_string(pid) + "/" + name;
}

// VmHWM is the peak resident set in kB. A zombie has released its memory and
// no longer lists the line.
std::optional<uint64_t> readPeakResidentBytes(int64_t pid)
{
    std::ifstream status(procFile(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(6));
        uint64_t kilobytes = 0;
        if (!(fields >> kilobytes))
            return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

// Fields 10 (minflt) and 12 (majflt) of /proc/<pid>/stat. The program name in
// field 2 may hold blanks and parentheses, so counting starts after its last ')'.
std::optional<uint64_t> readPageFaults(int64_t pid)
{
    std::ifstream statFile(procFile(pid, "stat"));
    std::string content;
    if (!std::getline(statFile, content))
        return std::nullopt;
    const std::string::size_type nameEnd = content.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(content.substr(nameEnd + 1));
    std::string field;
    uint64_t minorFaults = 0;
    uint64_t majorFaults = 0;
    // Field 3 is the first after the name: skip 3..9, read 10, skip 11, read 12.
    for (int index = 3; index <= 9; ++index)
        fields >> field;
    fields >> minorFaults >> field >> majorFaults;
    if (!fields)
        return std::nullopt;
    return minorFaults + majorFaults;
}

} // namespace

std::wstring CurrentExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // A result that fills the buffer may have been cut short, so it is refused.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return {};
    return QString::fromUtf8(buffer, static_cast<int>(length)).toStdWString();
}

std::optional<ProcessMemory> SampleProcessMemory(int64_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    const std::optional<uint64_t> peak = readPeakResidentBytes(pid);
    const std::optional<uint64_t> faults = readPageFaults(pid);
    if (!peak || !faults)
        return std::nullopt;
    return ProcessMemory{*peak, *faults};
}

bool LowerCurrentThreadPriority()
{
    // On Linux the nice value belongs to each thread, addressed by its id.
    constexpr int kSteps = 5;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, thread, std::min(current + kSteps, 19)) == 0;
}

bool IgnoreBrokenPipeSignal()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGPIPE, &action, nullptr) == 0;
}

bool StartOwnProcessGroup()
{
    // Only async-signal-safe calls here: the child has not run its program yet.
    return setpgid(0, 0) == 0;
}

bool EndProcessGroup(int64_t pid)
{
    // A group's number stays taken while any process of it lives, so this
    // reaches only what the group's first process started.
    return pid > 0 && kill(-static_cast<pid_t>(pid), SIGKILL) == 0;
}

} // namespace Kvl::Platform
