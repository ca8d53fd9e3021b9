#pragma once

#include <cstddef>
#include <string>

namespace Mavix::IO::Formats {

// The first problem a format parser meets, kept until the parse returns so the
// message can name the file and, for text formats, the line. Parsers derive
// from it privately and `return fail(...)` from deep inside their rules.
class ParseProblem {
protected:
    explicit ParseProblem(std::string fileName) : m_fileName(std::move(fileName)) {}

    bool fail(const std::string& problem)
    {
        m_problem = problem;
        return false;
    }
    bool failAt(size_t line, const std::string& problem) { return fail(atLine(line, problem)); }
    const std::string& fileName() const { return m_fileName; }
    // "file: problem"
    std::string message() const { return m_fileName + ": " + m_problem; }
    // "file: line N: problem"
    std::string messageAt(size_t line) const { return m_fileName + ": " + atLine(line, m_problem); }
    // "file: line N: text", for warnings that do not stop the parse.
    std::string noteAt(size_t line, const std::string& text) const { return m_fileName + ": " + atLine(line, text); }

private:
    static std::string atLine(size_t line, const std::string& text)
    {
        return "line " + std::to_string(line) + ": " + text;
    }

    const std::string m_fileName;
    std::string m_problem;
};

} // namespace Mavix::IO::Formats
