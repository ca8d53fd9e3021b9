#pragma once

#include "CommandParser.h"

#include <string>
#include <vector>

namespace Kvl::Cmd {

// Errorlevels the interpreter sets itself.
constexpr int ERRORLEVEL_NOT_FOUND = 9009; // unknown program, or a line it does not support
constexpr int ERRORLEVEL_FAILED = 1;       // a command that could not do its work

// The program a script line names: a path with a folder (relative to the
// current folder), or a bare name looked for in the current folder and then
// along PATH. '\' is read as '/'. Empty when there is no such program.
std::string FindProgram(const std::string& name);

// The path with '\' read as '/', as every path in a script may be written.
std::string PosixPath(std::string path);

struct ChildResult {
    int errorLevel = 0;
    std::string message; // for stderr; empty when the program ran and ended normally
};

// Runs the program with its arguments (argv[0] is the program's path), its
// standard streams redirected as asked, and waits for it. No shell is involved.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<Redirection>& redirections);

// Where a command's standard streams go, and the files opened for them.
class RedirectedStreams {
public:
    RedirectedStreams() = default;
    ~RedirectedStreams();
    RedirectedStreams(const RedirectedStreams&) = delete;
    RedirectedStreams& operator=(const RedirectedStreams&) = delete;

    // Opens the files in the order written, each created or emptied, or
    // appended to; false with a message when one cannot be opened.
    bool Open(const std::vector<Redirection>& redirections, std::string& message);
    // Closes the files opened.
    void Close();

    int standardOutput = 1;
    int standardError = 2;

private:
    std::vector<int> m_opened;
};

} // namespace Kvl::Cmd
