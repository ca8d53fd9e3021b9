#include "ScriptInterpreter.h"

#include "ChildProcess.h"
#include "CommandParser.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace Kvl::Cmd {
namespace {

// Words of the command language that this interpreter does not run.
const char* const UNSUPPORTED_WORDS[] = {"goto",  "call", "for",   "setlocal", "endlocal", "shift",
                                         "pushd", "popd", "start", "pause",    "choice"};

void Write(int fd, const std::string& text)
{
    std::FILE* stream = fd == 2 ? stderr : stdout;
    if (fd == 1 || fd == 2) {
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
        return;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

// Variable names are compared without regard to case, as scripts expect.
std::optional<std::string> FindVariableName(const std::string& name)
{
    if (std::getenv(name.c_str()) != nullptr)
        return name;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string entryText(*entry);
        const size_t equals = entryText.find('=');
        if (equals != std::string::npos && EqualsIgnoringCase(entryText.substr(0, equals), name))
            return entryText.substr(0, equals);
    }
    return std::nullopt;
}

std::vector<std::string> SortedEnvironment()
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    std::sort(entries.begin(), entries.end(),
              [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
    return entries;
}

// The command word at the start of a line: letters up to a blank or one of
// the characters that may follow a built-in command directly ("echo.", "cd..").
std::string CommandWord(std::string_view command)
{
    size_t end = 0;
    while (end < command.size() && !IsBlank(command[end]) && std::strchr(".:(/\\\"", command[end]) == nullptr)
        ++end;
    return AsciiLower(command.substr(0, end));
}

// A number as the command interpreter reads one: leading digits, else 0.
int LeadingNumber(const std::string& text, bool* valid = nullptr)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    const bool ok = end != text.c_str() && *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX;
    if (valid != nullptr)
        *valid = ok;
    return end != text.c_str() && errno == 0 && value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(PosixPath(path).c_str(), &info) == 0;
}

} // namespace

std::string CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

ScriptInterpreter::ScriptInterpreter(std::string scriptPath) : m_scriptPath(std::move(scriptPath)) {}

int ScriptInterpreter::Run(const std::vector<std::string>& lines)
{
    m_lineNumber = 0;
    for (const std::string& line : lines) {
        ++m_lineNumber;
        RunLine(line);
        if (m_exit)
            break;
    }
    return m_errorLevel;
}

void ScriptInterpreter::RunLine(const std::string& rawLine)
{
    std::string_view line = TrimLeft(rawLine);
    // Labels and "::" comments are never run nor shown.
    if (line.empty() || line[0] == ':')
        return;
    bool quiet = false;
    while (!line.empty() && line[0] == '@') {
        quiet = true;
        line = TrimLeft(line.substr(1));
    }
    if (line.empty())
        return;
    const std::string expanded = ExpandVariables(line, [this](const std::string& name) { return Variable(name); });
    if (m_echo && !quiet)
        Write(1, CurrentFolder() + "> " + expanded + "\n");
    Dispatch(expanded);
}

// The conditions of a line are read one after another, each a view into the
// line, so that the nesting a script can build costs neither stack nor copies.
// All of them are read (and the depth checked) before the command runs.
void ScriptInterpreter::Dispatch(std::string_view command)
{
    bool run = true;
    int depth = 0;
    while (CommandWord(command) == "if") {
        if (++depth > MAX_IF_NESTING)
            return Fail("line " + std::to_string(m_lineNumber) + ": more than " + std::to_string(MAX_IF_NESTING)
                            + " nested 'if' conditions",
                        ERRORLEVEL_FAILED);
        bool condition = false;
        if (!ReadCondition(command.substr(2), condition, command))
            return;
        run = run && condition;
    }
    if (run)
        RunCommand(command);
}

void ScriptInterpreter::RunCommand(std::string_view command)
{
    const std::string word = CommandWord(command);
    const std::string_view rest = command.substr(word.size());
    if (word == "rem")
        return;
    if (word == "echo")
        Echo(rest);
    else if (word == "set")
        Set(rest);
    else if (word == "cd" || word == "chdir")
        ChangeFolder(rest);
    else if (word == "exit")
        Exit(rest);
    else if (std::find(std::begin(UNSUPPORTED_WORDS), std::end(UNSUPPORTED_WORDS), word) != std::end(UNSUPPORTED_WORDS))
        Unsupported(word);
    else if (command.empty() || command[0] == '(')
        Unsupported("(");
    else
        RunProgramLine(command);
}

void ScriptInterpreter::Echo(std::string_view rest)
{
    const ParsedCommand parsed = ParseCommand(rest);
    if (!parsed.unsupported.empty())
        return Unsupported(parsed.unsupported);
    if (!parsed.error.empty())
        return Fail(parsed.error, ERRORLEVEL_FAILED);
    RedirectedStreams streams;
    std::string message;
    if (!streams.Open(parsed.redirections, message))
        return Fail(message, ERRORLEVEL_FAILED);

    const std::string& text = parsed.text;
    const std::string setting = AsciiLower(Trim(text));
    if (!text.empty() && !IsBlank(text[0])) {
        // "echo." and "echo:" print the rest, an empty line included.
        Write(streams.standardOutput, text.substr(1) + "\n");
    } else if (setting.empty()) {
        Write(streams.standardOutput, m_echo ? "ECHO is on.\n" : "ECHO is off.\n");
    } else if (setting == "on" || setting == "off") {
        m_echo = setting == "on";
    } else {
        Write(streams.standardOutput, text.substr(1) + "\n");
    }
}

void ScriptInterpreter::Set(std::string_view rest)
{
    std::string_view assignment = TrimLeft(rest);
    if (!assignment.empty() && assignment[0] == '/')
        return Unsupported("set " + AsciiLower(assignment.substr(0, 2)));
    if (assignment.empty()) {
        for (const std::string& entry : SortedEnvironment())
            Write(1, entry + "\n");
        return;
    }
    // set "NAME=value" keeps what stands after the closing quote out of the value.
    if (assignment[0] == '"') {
        const size_t close = assignment.rfind('"');
        assignment = close > 0 ? assignment.substr(1, close - 1) : assignment.substr(1);
    }
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
        bool found = false;
        for (const std::string& entry : SortedEnvironment()) {
            if (AsciiLower(entry).compare(0, assignment.size(), AsciiLower(assignment)) == 0) {
                Write(1, entry + "\n");
                found = true;
            }
        }
        if (!found)
            Fail("environment variable " + std::string(assignment) + " is not defined", ERRORLEVEL_FAILED);
        return;
    }
    if (equals == 0)
        return Fail("the syntax of the command is incorrect: set " + std::string(assignment), ERRORLEVEL_FAILED);
    const std::string name(assignment.substr(0, equals));
    const std::string value(assignment.substr(equals + 1));
    if (const std::optional<std::string> existing = FindVariableName(name))
        unsetenv(existing->c_str());
    if (!value.empty() && setenv(name.c_str(), value.c_str(), 1) != 0)
        Fail("cannot set " + name + ": " + std::strerror(errno), ERRORLEVEL_FAILED);
}

void ScriptInterpreter::ChangeFolder(std::string_view rest)
{
    std::string_view written = Trim(rest);
    if (AsciiLower(written.substr(0, 2)) == "/d" && (written.size() == 2 || IsBlank(written[2])))
        written = Trim(written.substr(2));
    std::string path(written);
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    if (path.empty()) {
        Write(1, CurrentFolder() + "\n");
        return;
    }
    if (chdir(PosixPath(path).c_str()) != 0)
        Fail("cannot change to '" + path + "': " + std::strerror(errno), ERRORLEVEL_FAILED);
}

void ScriptInterpreter::Exit(std::string_view rest)
{
    size_t pos = 0;
    std::string word = NextWord(rest, pos);
    if (AsciiLower(word) == "/b")
        word = NextWord(rest, pos);
    if (!word.empty())
        m_errorLevel = LeadingNumber(word);
    m_exit = true;
}

// Reads one condition from rest (the line after its "if") and leaves command
// at what follows it; false, with the failure reported, when it cannot be read.
bool ScriptInterpreter::ReadCondition(std::string_view rest, bool& condition, std::string_view& command)
{
    size_t pos = 0;
    std::string word = AsciiLower(NextWord(rest, pos));
    const bool negated = word == "not";
    if (negated)
        word = AsciiLower(NextWord(rest, pos));

    if (word == "exist") {
        const std::string path = NextWord(rest, pos);
        if (path.empty()) {
            Fail("a path is missing after 'if exist'", ERRORLEVEL_FAILED);
            return false;
        }
        condition = PathExists(path);
    } else if (word == "errorlevel") {
        bool valid = false;
        const int level = LeadingNumber(NextWord(rest, pos), &valid);
        if (!valid) {
            Fail("a number is missing after 'if errorlevel'", ERRORLEVEL_FAILED);
            return false;
        }
        condition = m_errorLevel >= level;
    } else {
        // String comparisons, "defined", "/i" and the like.
        Unsupported("if " + word);
        return false;
    }
    command = TrimLeft(rest.substr(pos));
    if (command.empty()) {
        Fail("a command is missing after 'if'", ERRORLEVEL_FAILED);
        return false;
    }
    condition = condition != negated;
    return true;
}

void ScriptInterpreter::RunProgramLine(std::string_view command)
{
    const ParsedCommand parsed = ParseCommand(command);
    if (!parsed.unsupported.empty())
        return Unsupported(parsed.unsupported);
    if (!parsed.error.empty())
        return Fail(parsed.error, ERRORLEVEL_FAILED);
    if (parsed.words.empty()) {
        // A line of redirections only creates or empties the files.
        RedirectedStreams streams;
        std::string message;
        if (!streams.Open(parsed.redirections, message))
            Fail(message, ERRORLEVEL_FAILED);
        return;
    }
    const std::string program = FindProgram(parsed.words[0]);
    if (program.empty())
        return Fail("'" + parsed.words[0] + "' is not a program or a command", ERRORLEVEL_NOT_FOUND);
    const std::vector<std::string> arguments(parsed.words.begin() + 1, parsed.words.end());
    const ChildResult result = RunProgram(program, arguments, parsed.redirections);
    if (!result.message.empty())
        Write(2, "cmd.exe: " + result.message + "\n");
    m_errorLevel = result.errorLevel;
}

void ScriptInterpreter::Unsupported(const std::string& word)
{
    Fail("'" + word + "' is not supported", ERRORLEVEL_NOT_FOUND);
}

void ScriptInterpreter::Fail(const std::string& message, int errorLevel)
{
    Write(2, "cmd.exe: " + message + "\n");
    m_errorLevel = errorLevel;
}

std::optional<std::string> ScriptInterpreter::Variable(const std::string& name) const
{
    if (name == "0")
        return m_scriptPath;
    if (name.size() == 1 && (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '*'))
        return std::string(); // the script runs without arguments
    if (const std::optional<std::string> existing = FindVariableName(name))
        return std::string(std::getenv(existing->c_str()));
    if (EqualsIgnoringCase(name, "ERRORLEVEL"))
        return std::to_string(m_errorLevel);
    if (EqualsIgnoringCase(name, "CD"))
        return CurrentFolder();
    return std::nullopt;
}

} // namespace Kvl::Cmd
