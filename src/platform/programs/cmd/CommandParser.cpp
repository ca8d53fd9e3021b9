#include "CommandParser.h"

#include <cctype>

namespace Kvl::Cmd {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return text.substr(start);
}

std::string_view Trim(std::string_view text)
{
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

char AsciiLowerChar(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLowerChar(c);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i]))
            return false;
    return true;
}

std::string ExpandVariables(std::string_view line, const VariableLookup& lookup)
{
    std::string expanded;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c != '%' || i + 1 >= line.size()) {
            expanded += c;
            ++i;
            continue;
        }
        const char next = line[i + 1];
        if (next == '%') {
            expanded += '%';
            i += 2;
        } else if (std::isdigit(static_cast<unsigned char>(next)) || next == '*') {
            expanded += lookup(std::string(1, next)).value_or(std::string());
            i += 2;
        } else {
            const size_t close = line.find('%', i + 1);
            if (close == std::string::npos) {
                expanded += line.substr(i);
                break;
            }
            expanded += lookup(std::string(line.substr(i + 1, close - i - 1))).value_or(std::string());
            i = close + 1;
        }
    }
    return expanded;
}

namespace {

bool EndsTarget(char c)
{
    return IsBlank(c) || c == '>' || c == '<' || c == '|' || c == '&';
}

// Reads a redirection's file name from pos on.
std::string ReadTarget(std::string_view line, size_t& pos)
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    std::string target;
    bool inQuotes = false;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && EndsTarget(c)) {
            break;
        } else if (!inQuotes && c == '^' && pos + 1 < line.size()) {
            target += line[++pos];
        } else {
            target += c;
        }
        ++pos;
    }
    return target;
}

} // namespace

ParsedCommand ParseCommand(std::string_view line)
{
    ParsedCommand command;
    std::string word;
    bool haveWord = false;
    bool wordQuoted = false;
    bool inQuotes = false;
    const auto finishWord = [&] {
        if (haveWord)
            command.words.push_back(word);
        word.clear();
        haveWord = false;
        wordQuoted = false;
    };

    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                word += c;
            command.text += c;
            ++i;
        } else if (c == '"') {
            inQuotes = true;
            haveWord = true;
            wordQuoted = true;
            command.text += c;
            ++i;
        } else if (c == '^' && i + 1 < line.size()) {
            word += line[i + 1];
            haveWord = true;
            command.text += line[i + 1];
            i += 2;
        } else if (IsBlank(c)) {
            finishWord();
            command.text += c;
            ++i;
        } else if (c == '|' || c == '<' || c == '&') {
            const bool doubled = i + 1 < line.size() && line[i + 1] == c && c != '<';
            command.unsupported = doubled ? std::string(2, c) : std::string(1, c);
            return command;
        } else if (c == '>') {
            Redirection redirection;
            // "2>" and "1>" name the stream when the digit stands alone before the '>'.
            if (haveWord && !wordQuoted && (word == "1" || word == "2") && i > 0 && line[i - 1] == word[0]) {
                redirection.fd = word[0] - '0';
                command.text.pop_back();
                word.clear();
                haveWord = false;
            } else {
                finishWord();
            }
            ++i;
            if (i < line.size() && line[i] == '>') {
                redirection.append = true;
                ++i;
            }
            if (line.compare(i, 2, "&1") == 0 && redirection.fd == 2) {
                redirection.toStandardOutput = true;
                i += 2;
            } else if (i < line.size() && line[i] == '&') {
                command.unsupported = ">&";
                return command;
            } else {
                redirection.path = ReadTarget(line, i);
                if (redirection.path.empty()) {
                    command.error = "a file name is missing after '>'";
                    return command;
                }
            }
            command.redirections.push_back(redirection);
        } else {
            word += c;
            haveWord = true;
            command.text += c;
            ++i;
        }
    }
    finishWord();
    return command;
}

std::string NextWord(std::string_view text, size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    std::string word;
    bool inQuotes = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && IsBlank(c))
            break;
        else
            word += c;
        ++pos;
    }
    return word;
}

} // namespace Kvl::Cmd
