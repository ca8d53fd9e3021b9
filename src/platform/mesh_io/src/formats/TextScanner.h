#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Allocation-free scanning of text formats held in memory: whitespace-separated
// tokens with line counting, numbers through std::from_chars.
namespace Mavix::IO::Formats {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Numbers in a token; a leading '+' is accepted, which from_chars does not.
inline bool parseFloat(std::string_view token, float& value)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    if (token.empty())
        return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

inline bool parseDouble(std::string_view token, double& value)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    if (token.empty())
        return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

inline bool parseInt(std::string_view token, int64_t& value)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    if (token.empty())
        return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

// Tokens of one line.
class LineTokens {
public:
    explicit LineTokens(std::string_view line) : m_rest(line) {}

    bool next(std::string_view& token)
    {
        size_t i = 0;
        while (i < m_rest.size() && isBlank(m_rest[i]))
            ++i;
        size_t end = i;
        while (end < m_rest.size() && !isBlank(m_rest[end]))
            ++end;
        token = m_rest.substr(i, end - i);
        m_rest.remove_prefix(end);
        return !token.empty();
    }
    bool nextFloat(float& value)
    {
        std::string_view token;
        return next(token) && parseFloat(token, value);
    }
    // The rest of the line without surrounding blanks.
    std::string_view remainder() const
    {
        std::string_view rest = m_rest;
        while (!rest.empty() && isBlank(rest.front()))
            rest.remove_prefix(1);
        while (!rest.empty() && isBlank(rest.back()))
            rest.remove_suffix(1);
        return rest;
    }

private:
    std::string_view m_rest;
};

// Lines of a text, numbered from 1.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : m_text(text) {}

    bool next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        const size_t end = m_text.find('\n', m_pos);
        const size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        m_pos = stop + 1;
        ++m_line;
        return true;
    }
    size_t lineNumber() const { return m_line; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_line = 0;
};

// Whitespace-separated tokens across lines; `comment` starts a comment that
// runs to the end of the line (0: none).
class TokenScanner {
public:
    TokenScanner(std::string_view text, char comment = 0) : m_text(text), m_comment(comment) {}

    bool next(std::string_view& token)
    {
        skipSpace();
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !isBlank(m_text[m_pos]) && m_text[m_pos] != '\n'
               && !(m_comment && m_text[m_pos] == m_comment))
            ++m_pos;
        token = m_text.substr(start, m_pos - start);
        return !token.empty();
    }
    bool nextFloat(float& value)
    {
        std::string_view token;
        return next(token) && parseFloat(token, value);
    }
    bool nextDouble(double& value)
    {
        std::string_view token;
        return next(token) && parseDouble(token, value);
    }
    bool nextInt(int64_t& value)
    {
        std::string_view token;
        return next(token) && parseInt(token, value);
    }
    // Drops the rest of the current line.
    void skipLine()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n')
            ++m_pos;
    }
    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }
    size_t lineNumber() const { return m_line; }
    size_t remainingBytes() const { return m_text.size() - m_pos; }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (isBlank(c)) {
                ++m_pos;
            } else if (m_comment && c == m_comment) {
                skipLine();
            } else {
                break;
            }
        }
    }

    std::string_view m_text;
    char m_comment;
    size_t m_pos = 0;
    size_t m_line = 1;
};

} // namespace Mavix::IO::Formats
