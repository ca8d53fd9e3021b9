#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kvl::Cmd {

// The most conditions one line may chain ("if exist a if exist b ..."); a
// deeper line is refused rather than read.
constexpr int MAX_IF_NESTING = 32;

// Runs the lines of a script one after another, as the command interpreter of
// batch-script mode: the built-in commands it supports, and every other line
// as a program with arguments.
class ScriptInterpreter {
public:
    explicit ScriptInterpreter(std::string scriptPath);

    // Runs the lines until the end or an "exit"; returns the last errorlevel.
    int Run(const std::vector<std::string>& lines);

private:
    void RunLine(const std::string& line);
    void Dispatch(std::string_view command);
    void RunCommand(std::string_view command);
    void Echo(std::string_view rest);
    void Set(std::string_view rest);
    void ChangeFolder(std::string_view rest);
    void Exit(std::string_view rest);
    bool ReadCondition(std::string_view rest, bool& condition, std::string_view& command);
    void RunProgramLine(std::string_view command);

    void Unsupported(const std::string& word);
    void Fail(const std::string& message, int errorLevel);
    std::optional<std::string> Variable(const std::string& name) const;

    std::string m_scriptPath;
    bool m_echo = true;
    bool m_exit = false;
    int m_errorLevel = 0;
    size_t m_lineNumber = 0; // of the line being run, from 1
};

// The current folder; empty when it cannot be told.
std::string CurrentFolder();

} // namespace Kvl::Cmd
