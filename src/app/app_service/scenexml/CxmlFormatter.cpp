#include "CxmlFormatter.h"

#include "CdualStreamT.h"
#include "CxmlAttribute.h"
#include "CxmlDocument.h"
#include "CxmlElement.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace {

// Double output: 17 significant digits make every double read back exactly.
constexpr std::streamsize kDoublePrecision = 17;

const std::wstring kStandaloneEnding = L" standalone=\"yes\"?>";
const std::wstring kDoctypeOpening = L"?>\n<!DOCTYPE ";
const std::wstring kDoctypeSystem = L" SYSTEM \"";
const std::wstring kDoctypeClosing = L".dtd\">";

// Characters XML 1.0 can carry at all (tab, line feed and carriage return
// among the controls).
bool isXmlCharacter(wchar_t character)
{
    const std::uint32_t code = static_cast<std::uint32_t>(character);
    if (code < 0x20) {
        return code == 0x9 || code == 0xA || code == 0xD;
    }
    if (code >= 0xD800 && code <= 0xDFFF) {
        return false;
    }
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

} // namespace

class CxmlFormatterPrivate {
public:
    CxmlFormatterPrivate(CdualStream* stream, bool indent) : stream(stream), indent(indent) {}

    void writeIndentation()
    {
        for (int step = 0; step < depth; ++step) {
            stream->put('\t');
        }
    }

    void writeEndTag(const CxmlElement& element)
    {
        const std::wstring& tag = element.getTag();
        stream->writeAscii("</", 2).write(tag.data(), tag.size()).writeAscii(">\n", 2);
    }

    // ' name="', in one piece for a short ASCII name (every name of the
    // format), since a scene has millions of attributes.
    void writeAttributeOpening(const std::wstring& name)
    {
        constexpr std::size_t kShortName = 32;
        const bool ascii = std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= 0 && c < 0x80; });
        if (name.size() > kShortName || !ascii) {
            stream->put(' ').write(name.data(), name.size()).put('=').put('"');
            return;
        }
        char text[kShortName + 3];
        text[0] = ' ';
        std::transform(name.begin(), name.end(), text + 1, [](wchar_t c) { return static_cast<char>(c); });
        text[name.size() + 1] = '=';
        text[name.size() + 2] = '"';
        stream->writeAscii(text, name.size() + 3);
    }

    std::unique_ptr<CdualStream> stream;
    bool indent;
    int depth = 0;
    int openOperations = 0;
};

namespace {

// Output is buffered while a public operation runs and handed to the stream
// when the outermost one returns, so the caller sees everything written as
// soon as a call is done (and can check the stream's state), while a whole
// document goes out in large blocks.
class OperationScope {
public:
    explicit OperationScope(CxmlFormatterPrivate& formatter) : formatter(formatter)
    {
        if (formatter.openOperations++ == 0) {
            formatter.stream->setBuffering(true);
        }
    }
    ~OperationScope()
    {
        if (--formatter.openOperations == 0) {
            formatter.stream->setBuffering(false);
        }
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    CxmlFormatterPrivate& formatter;
};

enum class EEscapeContext { Attribute, Content };

// The entity or character reference for character, or null when it goes
// out as it is.
const char* escapeFor(wchar_t character, EEscapeContext context)
{
    switch (character) {
    case L'&': return "&amp;";
    case L'<': return "&lt;";
    case L'>': return "&gt;";
    // A raw carriage return would be read back as a line feed.
    case L'\r': return "&#13;";
    default: break;
    }
    if (context == EEscapeContext::Content) {
        return nullptr;
    }
    switch (character) {
    case L'"': return "&quot;";
    // Raw white space in a value would read back as a space.
    case L'\t': return "&#9;";
    case L'\n': return "&#10;";
    default: return nullptr;
    }
}

// Hands the text over in runs of characters that need no escaping, with the
// references in between; characters XML cannot carry are dropped.
template<class Sink>
void escapeInto(const wchar_t* text, std::size_t length, EEscapeContext context, Sink& sink)
{
    std::size_t runStart = 0;
    for (std::size_t index = 0; index < length; ++index) {
        const wchar_t character = text[index];
        const bool plain = character >= L' ' && character < 0xD800 && character != L'&' && character != L'<'
                           && character != L'>' && character != L'"';
        if (plain) {
            continue;
        }
        const char* reference = escapeFor(character, context);
        if (reference == nullptr && isXmlCharacter(character)) {
            continue;
        }
        sink.characters(text + runStart, index - runStart);
        if (reference != nullptr) {
            sink.ascii(reference);
        }
        runStart = index + 1;
    }
    sink.characters(text + runStart, length - runStart);
}

struct StreamSink {
    void characters(const wchar_t* text, std::size_t length)
    {
        if (length > 0) {
            stream.write(text, length);
        }
    }
    void ascii(const char* text) { stream.writeAscii(text, std::char_traits<char>::length(text)); }
    CdualStream& stream;
};

struct TextSink {
    void characters(const wchar_t* characters, std::size_t length) { text.append(characters, length); }
    void ascii(const char* reference)
    {
        for (; *reference != '\0'; ++reference) {
            text += static_cast<wchar_t>(*reference);
        }
    }
    std::wstring& text;
};

std::wstring escaped(const std::wstring& text, EEscapeContext context)
{
    std::wstring result;
    result.reserve(text.size());
    TextSink sink{result};
    escapeInto(text.data(), text.size(), context, sink);
    return result;
}

// The values of an integer list in written order: each as sink.value, a
// collapsed run's end as sink.rangeEnd.
template<class Sink>
void emitIntegerList(const int* values, std::size_t count, bool collapseRuns, Sink& sink)
{
    if (!collapseRuns) {
        for (std::size_t index = 0; index < count; ++index) {
            sink.value(static_cast<std::uint32_t>(values[index]));
        }
        return;
    }
    bool runOpen = false;
    std::uint32_t runStart = 0;
    std::uint32_t runEnd = 0;
    auto flushRun = [&]() {
        sink.value(runStart);
        if (runEnd - runStart >= 2) {
            sink.rangeEnd(runEnd);
        } else if (runEnd > runStart) {
            sink.value(runEnd);
        }
        runOpen = false;
    };
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t value = static_cast<std::uint32_t>(values[index]);
        // A range may not start at 0 (it reads back as its two ends) nor cross
        // the int limit.
        const bool extends =
            runOpen && runStart != 0 && runEnd < static_cast<std::uint32_t>(INT32_MAX) && value == runEnd + 1;
        if (extends) {
            runEnd = value;
            continue;
        }
        if (runOpen) {
            flushRun();
        }
        runOpen = true;
        runStart = value;
        runEnd = value;
    }
    if (runOpen) {
        flushRun();
    }
}

struct StreamListSink {
    void value(std::uint32_t number)
    {
        if (!first) {
            stream.put(' ');
        }
        first = false;
        stream << static_cast<unsigned int>(number);
    }
    void rangeEnd(std::uint32_t number) { stream.put('-') << static_cast<unsigned int>(number); }
    CdualStream& stream;
    bool first = true;
};

struct TextListSink {
    void value(std::uint32_t number)
    {
        if (!text.empty()) {
            text += L' ';
        }
        text += std::to_wstring(number);
    }
    void rangeEnd(std::uint32_t number)
    {
        text += L'-';
        text += std::to_wstring(number);
    }
    std::wstring& text;
};

} // namespace

CxmlFormatter::CxmlFormatter(std::wostream& stream)
    : d(new CxmlFormatterPrivate(new CdualStreamT<std::wostream>(stream), true))
{}

CxmlFormatter::CxmlFormatter(std::ostream& stream)
    : d(new CxmlFormatterPrivate(new CdualStreamT<std::ostream>(stream), false))
{}

CxmlFormatter::~CxmlFormatter() = default;

void CxmlFormatter::write(const CxmlDocument& document)
{
    OperationScope scope(*d);
    CdualStream& out = *d->stream;
    out.writeXmlDeclaration();
    const CxmlElement* root = document.getRoot();
    if (root != nullptr && !document.getDtdName().empty()) {
        out << kDoctypeOpening << root->getTag() << kDoctypeSystem << document.getDtdName() << kDoctypeClosing;
    } else {
        out << kStandaloneEnding;
    }
    out.put('\n');
    if (root != nullptr) {
        writeElement(*root);
    }
}

namespace {

// Default children are left out; an element whose children are all left out
// is written as one without children, so that the file reads back to itself.
bool hasWrittenChildren(const CxmlElement& element)
{
    for (int index = 0; index < element.getChildCount(); ++index) {
        if (!element.leavesOutChild(*element.getChild(index))) {
            return true;
        }
    }
    return false;
}

} // namespace

// Writes the start tag, and for an element without written children all of
// it; true when its children follow (the caller writes them and the end tag).
bool CxmlFormatter::writeOpening(const CxmlElement& element)
{
    CdualStream& out = *d->stream;
    d->writeIndentation();
    const std::wstring& tag = element.getTag();
    out.put('<').write(tag.data(), tag.size());
    element.writeAttributes(*this);
    for (int index = 0; index < element.getAttributeCount(); ++index) {
        const CxmlAttribute* attribute = element.getAttribute(index);
        writeAttribute(attribute->getName(), attribute->getValue());
    }
    if (hasWrittenChildren(element)) {
        out.put('>').put('\n');
        if (element.hasText()) {
            element.writeText(*this);
            out.put('\n');
        }
        if (d->indent) {
            ++d->depth;
        }
        return true;
    }
    if (element.hasText()) {
        out.put('>');
        element.writeText(*this);
        d->writeEndTag(element);
    } else {
        out.writeAscii("/>\n", 3);
    }
    return false;
}

// Iterative, with the open elements on a list of its own: a tree built by
// code may be nested deeper than the stack allows.
void CxmlFormatter::writeElement(const CxmlElement& element)
{
    if (element.isDefault()) {
        return;
    }
    OperationScope scope(*d);
    struct OpenElement {
        const CxmlElement* element;
        int nextChild;
    };
    std::vector<OpenElement> open;
    if (writeOpening(element)) {
        open.push_back({&element, 0});
    }
    while (!open.empty()) {
        const CxmlElement& parent = *open.back().element;
        const int index = open.back().nextChild;
        if (index < parent.getChildCount()) {
            ++open.back().nextChild;
            const CxmlElement& child = *parent.getChild(index);
            if (!parent.leavesOutChild(child) && writeOpening(child)) {
                open.push_back({&child, 0});
            }
            continue;
        }
        if (d->indent) {
            --d->depth;
        }
        d->writeIndentation();
        d->writeEndTag(parent);
        open.pop_back();
    }
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const std::wstring& value)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    StreamSink sink{*d->stream};
    escapeInto(value.data(), value.size(), EEscapeContext::Attribute, sink);
    d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const wchar_t* value)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    StreamSink sink{*d->stream};
    escapeInto(value, value != nullptr ? std::char_traits<wchar_t>::length(value) : 0, EEscapeContext::Attribute, sink);
    d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, int value)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    *d->stream << value;
    d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, unsigned int value)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    *d->stream << value;
    d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, double value)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    // A stream without a positive precision keeps the one used here, as it
    // always has; any other keeps its own.
    if (d->stream->getPrecision() <= 0) {
        d->stream->setPrecision(kDoublePrecision);
    }
    d->stream->writeReal(value, kDoublePrecision);
    d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, bool value)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    *d->stream << value;
    d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const std::vector<int>& values, bool collapseRuns)
{
    writeAttribute(name, values.data(), values.size(), collapseRuns);
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const int* values, std::size_t count, bool collapseRuns)
{
    OperationScope scope(*d);
    d->writeAttributeOpening(name);
    StreamListSink sink{*d->stream};
    emitIntegerList(values, count, collapseRuns, sink);
    d->stream->put('"');
}

int CxmlFormatter::getDepth() const
{
    return d->depth;
}

void CxmlFormatter::writeString(const std::wstring& text)
{
    OperationScope scope(*d);
    *d->stream << text;
}

void CxmlFormatter::writeEscapedText(const std::wstring& text)
{
    OperationScope scope(*d);
    StreamSink sink{*d->stream};
    escapeInto(text.data(), text.size(), EEscapeContext::Content, sink);
}

std::wstring CxmlFormatter::escapeAttributeValue(const std::wstring& value)
{
    return escaped(value, EEscapeContext::Attribute);
}

std::wstring CxmlFormatter::escapeText(const std::wstring& text)
{
    return escaped(text, EEscapeContext::Content);
}

std::wstring CxmlFormatter::formatIntegerList(const std::vector<int>& values, bool collapseRuns)
{
    std::wstring text;
    TextListSink sink{text};
    emitIntegerList(values.data(), values.size(), collapseRuns, sink);
    return text;
}

CdualStream& CxmlFormatter::getStream()
{
    return *d->stream;
}

std::wostream& operator<<(std::wostream& stream, const CxmlDocument& document)
{
    CxmlFormatter formatter(stream);
    formatter.write(document);
    return stream;
}
