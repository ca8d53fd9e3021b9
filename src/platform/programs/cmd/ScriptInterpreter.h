#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kvl::Cmd {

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
    void Dispatch(const std::string& command);
    void Echo(const std::string& rest);
    void Set(const std::string& rest);
    void ChangeFolder(const std::string& rest);
    void Exit(const std::string& rest);
    void If(const std::string& rest);
    void RunProgramLine(const std::string& command);

    void Unsupported(const std::string& word);
    void Fail(const std::string& message, int errorLevel);
    std::optional<std::string> Variable(const std::string& name) const;

    std::string m_scriptPath;
    bool m_echo = true;
    bool m_exit = false;
    int m_errorLevel = 0;
};

// The current folder; empty when it cannot be told.
std::string CurrentFolder();

} // namespace Kvl::Cmd
