/*
 * Scans the text form of an FBX file once, character by character, and refuses faults before the
 * importer meets them. Characters gather into tokens; a token before a colon becomes a key, other
 * tokens become values of the element being read, and braces push and pop scopes. An element is
 * judged in endElement, when the next key, the closing brace or the end of the text shows that it
 * is complete. Facts about the whole file, the connections and the model properties, are collected
 * on the way and judged after the scan.
 */
#include "formats/FbxTextLayout.h"

#include "formats/FbxConnectionGraph.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Mavix::IO::Formats {

namespace {

constexpr size_t kMaxDepth = 128;
constexpr size_t kMaxTokens = size_t(1) << 27;
constexpr size_t kMaxNumberLength = 31;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\f';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || isLineEnd(c);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((text[i] | 0x20) != prefix[i])
            return false;
    return true;
}

// The importer reads ids as unsigned decimals, taking a value that
// overflows as 0.
uint64_t idOf(std::string_view token)
{
    uint64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            break;
        const uint64_t next = value * 10 + uint64_t(c - '0');
        // Detects a wrapped product or sum: for 18446744073709551616 (2^64) the last step wraps to
        // 0, and 0 / 10 is not the previous value.
        if (next / 10 != value)
            return 0;
        value = next;
    }
    return value;
}

// The importer keeps a model's unused properties as metadata and aborts on
// the two value types its metadata cannot hold (a model without properties
// of its own has its template's).
bool isKeptModelPropertyType(std::string_view quotedType)
{
    return quotedType != "\"KTime\"" && quotedType != "\"ColorAndAlpha\"";
}

// One element (a key and its values) that is still being read.
struct Element {
    std::string_view key;
    size_t values = 0;
    bool declaresArray = false;
    uint64_t arrayLength = 0;
    bool hasCompound = false;
    // Views into the checked text. Three suffice: connections need the second and third value,
    // properties the second, ObjectType the first.
    std::string_view firstValues[3];
};

// A scope opened by "{"; its element is the one being read in it.
struct Scope {
    std::string_view key;       // of the element that opened it
    std::string_view keyValue;  // that element's first value
    bool hasProperties = false; // met a "Properties70"
    bool isArray = false;       // opened by an element that declared "*N"
    uint64_t arrayLength = 0;
    bool isConnections = false;
    bool hasValues = false; // an array scope met its "a"
    bool inElement = false;
    Element element;
};

class TextLayoutChecker {
public:
    // The first scope stands for the file itself and is never popped, so back() is always valid
    // and m_scopes.size() is one more than the number of open braces.
    explicit TextLayoutChecker(std::string_view text) : m_text(text) { m_scopes.emplace_back(); }

    bool check()
    {
        for (size_t at = 0; at < m_text.size(); ++at) {
            const char c = m_text[at];
            // Line ends are handled before comments and quotes, so the count goes on inside quoted
            // text. Of a carriage return and line feed pair only the line feed counts; a form feed
            // ends a comment but adds no line.
            if (isLineEnd(c)) {
                m_comment = false;
                if (c == '\n' || (c == '\r' && (at + 1 == m_text.size() || m_text[at + 1] != '\n')))
                    ++m_line;
            }
            if (m_comment)
                continue;
            if (m_inQuotes) {
                if (c == '"') {
                    m_inQuotes = false;
                    if (!onData(m_text.substr(m_tokenBegin, at + 1 - m_tokenBegin)))
                        return false;
                    m_tokenOpen = false;
                }
                continue;
            }
            if (!onCharacter(c, at))
                return false;
        }
        if (m_inQuotes)
            return fail("a quoted text is not closed");
        if (m_tokenOpen && !onData(m_text.substr(m_tokenBegin, m_text.size() - m_tokenBegin)))
            return false;
        if (m_scopes.size() > 1)
            return fail("a brace is not closed");
        return endElement();
    }

    const std::string& problem() const { return m_problem; }
    const std::vector<FbxConnection>& connections() const { return m_connections; }
    // A model without properties of its own takes its template's.
    bool modelsKeepTheirProperties() const { return !(m_modelWithoutProperties && m_modelTemplateCannotBeKept); }
    // The line the scan had reached: a fault found at the end of an element is reported where that
    // element ended, not where it began.
    size_t line() const { return m_line; }

private:
    bool onCharacter(char c, size_t at)
    {
        switch (c) {
        case '"':
            if (m_tokenOpen)
                return fail("a quote inside a token");
            m_tokenBegin = at;
            m_tokenOpen = true;
            m_inQuotes = true;
            return true;
        case ';': m_comment = true; return flushData(at);
        // The order matters: a value touching the brace, as in "*6{", must reach its element
        // before the new scope is opened.
        case '{': return flushData(at) && countToken() && openScope();
        case '}': return flushData(at) && countToken() && closeScope();
        case ',': return flushData(at) && countToken();
        // The open token becomes the key without passing through onData. A space before the colon
        // would already have flushed it as a value, so "Key :" is refused.
        case ':':
            if (!m_tokenOpen)
                return fail("a colon without a key");
            m_tokenOpen = false;
            return onKey(m_text.substr(m_tokenBegin, at - m_tokenBegin));
        default: break;
        }
        if (isSpace(c))
            return flushData(at);
        if (!m_tokenOpen) {
            m_tokenBegin = at;
            m_tokenOpen = true;
        }
        return true;
    }

    // Does nothing when no token is open; an open one holds at least one character, which onData
    // relies on when it reads token[0].
    bool flushData(size_t at)
    {
        if (!m_tokenOpen)
            return true;
        m_tokenOpen = false;
        return onData(m_text.substr(m_tokenBegin, at - m_tokenBegin));
    }

    bool countToken()
    {
        return ++m_tokens <= kMaxTokens || fail("more than " + std::to_string(kMaxTokens) + " tokens");
    }

    bool onKey(std::string_view key)
    {
        if (!countToken() || !endElement())
            return false;
        Scope& scope = m_scopes.back();
        scope.inElement = true;
        scope.element = Element();
        scope.element.key = key;
        return true;
    }

    bool onData(std::string_view token)
    {
        if (!countToken())
            return false;
        Scope& scope = m_scopes.back();
        // Values must come before the element's braces: "A: 1 { } 2" is refused.
        if (!scope.inElement || scope.element.hasCompound)
            return fail("a value outside an element");
        Element& element = scope.element;
        if (element.values == 0 && token[0] == '*') {
            if (!arrayLengthOf(token.substr(1), element.arrayLength))
                return fail("an array length that is not a number");
            element.declaresArray = true;
        } else if (token[0] != '"' && !checkNumber(token)) {
            return false;
        }
        if (element.values < 3)
            element.firstValues[element.values] = token;
        ++element.values;
        return true;
    }

    bool openScope()
    {
        Scope& scope = m_scopes.back();
        if (!scope.inElement || scope.element.hasCompound)
            return fail("a brace without a key");
        if (m_scopes.size() > kMaxDepth)
            return fail("braces nested more than " + std::to_string(kMaxDepth) + " deep");
        // scope refers into m_scopes, and push_back may move its elements, so everything is
        // written and copied before the push.
        scope.element.hasCompound = true;
        Scope inner;
        inner.key = scope.element.key;
        inner.keyValue = scope.element.firstValues[0];
        inner.isArray = scope.element.declaresArray;
        inner.arrayLength = scope.element.arrayLength;
        inner.isConnections = m_scopes.size() == 1 && scope.element.key == "Connections";
        m_scopes.push_back(inner);
        return true;
    }

    bool closeScope()
    {
        if (m_scopes.size() == 1)
            return fail("a closing brace without its opening one");
        // Ends the last element inside the braces while its scope is still on top; this may set
        // hasValues or hasProperties, which the tests below read.
        if (!endElement())
            return false;
        const Scope& scope = m_scopes.back();
        if (scope.isArray && !scope.hasValues)
            return fail("an array without its values");
        if (m_scopes.size() == 3 && m_scopes[1].key == "Objects" && scope.key == "Model" && !scope.hasProperties)
            m_modelWithoutProperties = true;
        m_scopes.pop_back();
        return true;
    }

    // Checks the element of the innermost scope once all of it is read.
    bool endElement()
    {
        Scope& scope = m_scopes.back();
        if (!scope.inElement)
            return true;
        scope.inElement = false;
        const Element& element = scope.element;
        if (element.declaresArray && !element.hasCompound)
            return fail("an array without its values");
        if (scope.isArray && element.key == "a") {
            // "Vertices: *6 { a: 0,0,0,1,0,0 }" passes; with five values it would be refused.
            if (element.values != scope.arrayLength)
                return fail("an array declares " + std::to_string(scope.arrayLength) + " values and holds "
                            + std::to_string(element.values));
            scope.hasValues = true;
        }
        // A connection holds its type, the child id and the parent id, as in C: "OO",5,0, which
        // hangs object 5 below the root.
        if (scope.isConnections && element.key == "C" && element.values >= 3)
            m_connections.push_back({idOf(element.firstValues[1]), idOf(element.firstValues[2])});
        if (element.key == "Properties70")
            scope.hasProperties = true;
        // The importer reads a geometry layer's index without looking whether it is there.
        if (element.key == "Layer" && element.values == 0 && m_scopes.size() == 3 && m_scopes[1].key == "Objects"
            && m_scopes[2].key == "Geometry")
            return fail("a geometry layer without its index");
        // A P entry starts with its name and type, so the type is the second value.
        if (element.key == "P" && !isKeptModelPropertyType(element.firstValues[1])) {
            if (isModelPropertyScope())
                return fail("a model property of type " + std::string(element.firstValues[1])
                            + ", which the importer cannot keep");
            // Only noted, because such a template matters only if some model lacks properties of
            // its own, which may turn out later.
            m_modelTemplateCannotBeKept = m_modelTemplateCannotBeKept || isModelTemplateScope();
        }
        return true;
    }

    // Objects: { Model: { Properties70: { P: ... } } }
    bool isModelPropertyScope() const
    {
        return m_scopes.size() == 4 && m_scopes[1].key == "Objects" && m_scopes[2].key == "Model"
               && m_scopes[3].key == "Properties70";
    }

    // Definitions: { ObjectType: "Model" { PropertyTemplate: { Properties70: { P: ... } } } }
    bool isModelTemplateScope() const
    {
        return m_scopes.size() == 5 && m_scopes[1].key == "Definitions" && m_scopes[2].key == "ObjectType"
               && m_scopes[2].keyValue == "\"Model\"" && m_scopes[3].key == "PropertyTemplate"
               && m_scopes[4].key == "Properties70";
    }

    static bool arrayLengthOf(std::string_view digits, uint64_t& length)
    {
        // Twelve digits at most keep the length far below 2^64, so the loop cannot wrap. A lone
        // '*' is refused.
        if (digits.empty() || digits.size() > 12)
            return false;
        length = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return false;
            length = length * 10 + uint64_t(c - '0');
        }
        return true;
    }

    // Judges an unquoted value after its optional sign. Words such as Y pass untouched, though one
    // that starts with nan or inf in any case is refused, as -INF is. A token starting with a
    // digit or point must fit the length limit and be finite: 1e999 overflows to infinity and is
    // refused.
    bool checkNumber(std::string_view token)
    {
        const size_t sign = (token[0] == '-' || token[0] == '+') ? 1 : 0;
        const std::string_view body = token.substr(sign);
        if (startsWithNoCase(body, "nan") || startsWithNoCase(body, "inf"))
            return fail("a number that is not finite");
        const bool numeric = !body.empty() && ((body[0] >= '0' && body[0] <= '9') || body[0] == '.');
        if (!numeric)
            return true;
        if (token.size() > kMaxNumberLength)
            return fail("a number longer than " + std::to_string(kMaxNumberLength) + " characters");
        // strtod needs a closing zero, which a view into the text does not have, hence the copy.
        const std::string text(token);
        if (!std::isfinite(std::strtod(text.c_str(), nullptr)))
            return fail("a number that is not finite");
        return true;
    }

    bool fail(const std::string& problem)
    {
        m_problem = problem;
        return false;
    }

    // The keys and values held in m_scopes are views into this text, so its bytes must outlive the
    // checker.
    std::string_view m_text;
    std::vector<Scope> m_scopes;
    std::vector<FbxConnection> m_connections;
    std::string m_problem;
    size_t m_line = 1;
    size_t m_tokens = 0;
    size_t m_tokenBegin = 0;
    bool m_tokenOpen = false;
    bool m_inQuotes = false;
    bool m_comment = false;
    bool m_modelWithoutProperties = false;
    bool m_modelTemplateCannotBeKept = false;
};

} // namespace

bool checkFbxTextLayout(std::string_view bytes, std::string& error)
{
    // Just the text before the first zero byte is checked; without one, end is npos and substr
    // takes all.
    const size_t end = bytes.find('\0');
    TextLayoutChecker checker(bytes.substr(0, end));
    if (!checker.check()) {
        error = "damaged FBX text: line " + std::to_string(checker.line()) + ": " + checker.problem();
        return false;
    }
    std::string problem;
    // Asked after the whole scan, since the template and the models may stand in either order. The
    // graph is checked only if this found nothing, which keeps the problem from being overwritten.
    if (!checker.modelsKeepTheirProperties())
        problem = "a model without properties takes its template's, of a type the importer cannot keep";
    if (!problem.empty() || !checkFbxConnections(checker.connections(), problem)) {
        error = "damaged FBX text: " + problem;
        return false;
    }
    return true;
}

} // namespace Mavix::IO::Formats
