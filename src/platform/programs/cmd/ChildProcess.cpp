#include "ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Kvl::Cmd {
namespace {

bool IsRunnableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Errorlevel of a program ended by a signal: non-zero, as shells report it.
constexpr int SIGNAL_ERRORLEVEL_BASE = 128;

class FileActions {
public:
    FileActions() { m_ok = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~FileActions()
    {
        if (m_ok)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    bool ok() const { return m_ok; }
    bool Duplicate(int from, int to) { return posix_spawn_file_actions_adddup2(&m_actions, from, to) == 0; }
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
    bool m_ok = false;
};

} // namespace

std::string PosixPath(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

std::string FindProgram(const std::string& name)
{
    const std::string path = PosixPath(name);
    if (path.empty())
        return {};
    if (path.find('/') != std::string::npos)
        return IsRunnableFile(path) ? path : std::string();
    // As the command interpreter users know it, the current folder comes first.
    if (IsRunnableFile("./" + path))
        return "./" + path;
    const char* searchPath = std::getenv("PATH");
    const std::string folders = searchPath ? searchPath : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && IsRunnableFile(folder + "/" + path))
            return folder + "/" + path;
        start = end + 1;
    }
    return {};
}

RedirectedStreams::~RedirectedStreams()
{
    Close();
}

void RedirectedStreams::Close()
{
    for (const int fd : m_opened)
        close(fd);
    m_opened.clear();
}

bool RedirectedStreams::Open(const std::vector<Redirection>& redirections, std::string& message)
{
    for (const Redirection& redirection : redirections) {
        int fd = standardOutput;
        if (!redirection.toStandardOutput) {
            const std::string path = PosixPath(redirection.path);
            const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (redirection.append ? O_APPEND : O_TRUNC);
            fd = open(path.c_str(), flags, 0666);
            if (fd < 0) {
                message = "cannot open " + Quoted(redirection.path) + " for writing: " + std::strerror(errno);
                return false;
            }
            m_opened.push_back(fd);
        }
        (redirection.fd == 2 ? standardError : standardOutput) = fd;
    }
    return true;
}

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<Redirection>& redirections)
{
    ChildResult result;
    RedirectedStreams streams;
    if (!streams.Open(redirections, result.message)) {
        result.errorLevel = ERRORLEVEL_FAILED;
        return result;
    }
    const int standardOutput = streams.standardOutput;
    const int standardError = streams.standardError;

    FileActions actions;
    // Descriptors opened here carry close-on-exec; dup2 gives the child clean copies.
    // "2>&1 >file" sends errors where the output went before, so that copy comes first.
    const auto duplicateOutput = [&] { return standardOutput == 1 || actions.Duplicate(standardOutput, 1); };
    const auto duplicateError = [&] { return standardError == 2 || actions.Duplicate(standardError, 2); };
    const bool ready =
        actions.ok()
        && (standardError == 1 ? duplicateError() && duplicateOutput() : duplicateOutput() && duplicateError());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = -1;
    const int spawnError =
        ready ? posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ) : ENOMEM;
    streams.Close();
    if (spawnError != 0) {
        result.errorLevel = ERRORLEVEL_NOT_FOUND;
        result.message = "cannot run " + Quoted(program) + ": " + std::strerror(spawnError);
        return result;
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.errorLevel = ERRORLEVEL_FAILED;
            result.message = "lost track of " + Quoted(program) + ": " + std::strerror(errno);
            return result;
        }
    }
    if (WIFEXITED(status)) {
        result.errorLevel = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.errorLevel = SIGNAL_ERRORLEVEL_BASE + WTERMSIG(status);
        result.message = Quoted(program) + " was ended by signal " + std::to_string(WTERMSIG(status));
    }
    return result;
}

} // namespace Kvl::Cmd
