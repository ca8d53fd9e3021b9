#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kvl::Cmd {

// Gives the value of a variable named in a script, or nothing when it is not set.
using VariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Replaces %NAME% by the variable's value (an unset variable by nothing), %%
// by %, and %0 … %9 and %* by the script's arguments. A % without a closing
// one stays as it is.
std::string ExpandVariables(std::string_view line, const VariableLookup& lookup);

struct Redirection {
    int fd = 1;                    // 1 standard output, 2 standard error
    std::string path;              // the file, as written (empty with toStandardOutput)
    bool append = false;           // ">>"
    bool toStandardOutput = false; // "2>&1"
};

struct ParsedCommand {
    std::vector<std::string> words;        // split at blanks, double quotes grouping and removed
    std::string text;                      // the line without its redirections, quotes kept
    std::vector<Redirection> redirections; // in the order written
    std::string unsupported;               // an operator that is not supported ("|", "&", "<", …)
    std::string error;                     // a syntax error
};

// Splits a command line into its words and redirections. A caret takes the
// next character literally.
ParsedCommand ParseCommand(std::string_view line);

// Reads the next word from pos on (leading blanks skipped, double quotes
// grouping and removed); pos ends after the word. Empty at the end of the text.
std::string NextWord(std::string_view text, size_t& pos);

// Blanks and tabs. The trimmed views point into the text they are given.
bool IsBlank(char c);
std::string_view TrimLeft(std::string_view text);
std::string_view Trim(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace Kvl::Cmd
