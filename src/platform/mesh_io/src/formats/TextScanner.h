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

// A whole token as a number; a leading '+' is accepted, which from_chars does not.
template<typename Number>
bool parseNumber(std::string_view token, Number& value)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    if (token.empty())
        return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

inline bool parseFloat(std::string_view token, float& value)
{
    return parseNumber(token, value);
}

inline bool parseDouble(std::string_view token, double& value)
{
    return parseNumber(token, value);
}

inline bool parseInt(std::string_view token, int64_t& value)
{
    return parseNumber(token, value);
}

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
    template<typename Number>
    bool nextNumber(Number& value)
    {
        std::string_view token;
        return next(token) && parseNumber(token, value);
    }
    bool nextFloat(float& value) { return nextNumber(value); }
    bool nextDouble(double& value) { return nextNumber(value); }
    bool nextInt(int64_t& value) { return nextNumber(value); }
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
    // The rest of the current line without surrounding blanks.
    std::string_view remainder() const
    {
        std::string_view rest = m_text.substr(m_pos);
        rest = rest.substr(0, rest.find('\n'));
        while (!rest.empty() && isBlank(rest.front()))
            rest.remove_prefix(1);
        while (!rest.empty() && isBlank(rest.back()))
            rest.remove_suffix(1);
        return rest;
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

// Tokens of one line (as LineScanner gives them).
class LineTokens : public TokenScanner {
public:
    explicit LineTokens(std::string_view line) : TokenScanner(line) {}
};

} // namespace Mavix::IO::Formats
