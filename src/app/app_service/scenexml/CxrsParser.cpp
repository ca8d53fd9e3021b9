#include "CxrsParser.h"

#include "CxmlAttribute.h"
#include "CxmlElement.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/StdInInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <zlib.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

using namespace xercesc;

static_assert(std::is_same_v<XMLCh, char16_t>, "the reader's text is taken as UTF-16 in place");

namespace {

const char* const kBufferSourceName = "CxrsParser";

CxmlText16 text16(const XMLCh* text, XMLSize_t length)
{
    return CxmlText16{text, text != nullptr ? length : 0};
}

CxmlText16 text16(const XMLCh* text)
{
    return text16(text, text != nullptr ? XMLString::stringLen(text) : 0);
}

std::wstring toWide(const XMLCh* text)
{
    return text16(text).toWide();
}

// Messages of some reader versions carry a location prefix; only the text
// after "Message:" is kept.
std::wstring stripMessagePrefix(std::wstring message)
{
    const std::wstring marker = L"Message:";
    const std::size_t found = message.find(marker);
    if (found != std::wstring::npos) {
        message.erase(0, found + marker.size());
    }
    return message;
}

bool hasGzipSignature(const char* bytes, std::size_t length)
{
    return bytes != nullptr && length >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F
           && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// Owns one zlib inflate stream that reads gzip members only.
class GzipStream {
public:
    GzipStream() { started = inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK; }
    ~GzipStream()
    {
        if (started) {
            inflateEnd(&stream);
        }
    }
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    bool started = false;
    z_stream stream{};
};

std::wstring zlibProblem(const z_stream& stream, int status)
{
    const char* message = stream.msg != nullptr ? stream.msg : zError(status);
    return QString::fromUtf8(message).toStdWString();
}

// Grows the buffer geometrically but never reserves beyond the limit, so a
// bomb costs at most the limit in memory.
void appendBounded(std::string& out, const unsigned char* chunk, std::size_t size, std::size_t limit)
{
    const std::size_t needed = out.size() + size;
    if (needed > out.capacity()) {
        out.reserve(std::min(limit, std::max(needed, out.capacity() * 2)));
    }
    out.append(reinterpret_cast<const char*>(chunk), size);
}

// avail_in is narrower than size_t, so huge inputs are fed in slices.
void feedInput(z_stream& stream, const unsigned char*& next, std::size_t& remaining)
{
    if (stream.avail_in > 0 || remaining == 0) {
        return;
    }
    const std::size_t slice = std::min<std::size_t>(remaining, UINT_MAX);
    stream.next_in = const_cast<unsigned char*>(next);
    stream.avail_in = static_cast<uInt>(slice);
    next += slice;
    remaining -= slice;
}

// Inflates every concatenated gzip member into out, at most limit bytes.
// Returns an empty text on success, else what went wrong.
std::wstring inflateGzip(const char* bytes, std::size_t length, std::size_t limit, std::string& out)
{
    GzipStream gzip;
    if (!gzip.started) {
        return L"Compressed scene description cannot be read: zlib could not be started";
    }
    z_stream& stream = gzip.stream;
    const unsigned char* next = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t remaining = length;
    constexpr std::size_t kChunkSize = 64 * 1024;
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunkSize]);
    for (;;) {
        feedInput(stream, next, remaining);
        stream.next_out = chunk.get();
        stream.avail_out = static_cast<uInt>(kChunkSize);
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = kChunkSize - stream.avail_out;
        if (produced > limit - out.size()) {
            return L"Compressed scene description exceeds " + std::to_wstring(limit) + L" bytes when inflated";
        }
        appendBounded(out, chunk.get(), produced, limit);
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0 && remaining == 0) {
                return std::wstring();
            }
            inflateReset(&stream); // another member follows
        } else if (status == Z_BUF_ERROR && stream.avail_in == 0 && remaining == 0) {
            return L"Compressed scene description is cut off: zlib reached the end of the input "
                   L"inside a compressed member";
        } else if (status != Z_OK) {
            return L"Compressed scene description is corrupt: zlib reports '" + zlibProblem(stream, status) + L"'";
        }
    }
}

// Hands the open file to the reader in the blocks it asks for, so that a
// large scene is never held in memory beside the model built from it.
class FileBinInputStream : public BinInputStream {
public:
    FileBinInputStream(QFile& file, CxrsParser& owner, const std::wstring& path) : file(file), owner(owner), path(path)
    {}

    XMLFilePos curPos() const override { return position; }

    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        if (failed) {
            return 0;
        }
        const qint64 read = file.read(reinterpret_cast<char*>(toFill), static_cast<qint64>(maxToRead));
        if (read < 0) {
            failed = true; // reported once; the reader then sees the input end
            owner.reportUnreadableFile(path, file.errorString().toStdWString());
            return 0;
        }
        position += static_cast<XMLFilePos>(read);
        return static_cast<XMLSize_t>(read);
    }

    const XMLCh* getContentType() const override { return nullptr; }

private:
    QFile& file;
    CxrsParser& owner;
    const std::wstring& path;
    XMLFilePos position = 0;
    bool failed = false;
};

class FileInputSource : public InputSource {
public:
    FileInputSource(QFile& file, CxrsParser& owner, const std::wstring& path, const char* sourceName)
        : InputSource(sourceName), file(file), owner(owner), path(path)
    {}

    BinInputStream* makeStream() const override { return new FileBinInputStream(file, owner, path); }

private:
    QFile& file;
    CxrsParser& owner;
    const std::wstring& path;
};

} // namespace

CxrsParser::CxrsParser(CxmlParser* owner) : owner(owner) {}

CxrsParser::~CxrsParser() = default;

bool CxrsParser::parse(const std::wstring& path)
{
    // The file is read here rather than by the reader so that any path the
    // platform can open works, whatever its characters.
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        owner->report(ECxmlIssueKind::FatalError, 0,
                      L"cannot open file '" + path + L"': " + file.errorString().toStdWString());
        return false;
    }
    const QByteArray name = QString::fromStdWString(path).toUtf8();
    char signature[2] = {0, 0};
    const qint64 peeked = file.peek(signature, sizeof signature);
    if (peeked == sizeof signature && hasGzipSignature(signature, sizeof signature)) {
        return parseCompressedFile(file, path, name.constData());
    }
    FileInputSource source(file, *this, path, name.constData());
    return run(source);
}

void CxrsParser::reportUnreadableFile(const std::wstring& path, const std::wstring& reason)
{
    owner->report(ECxmlIssueKind::FatalError, lastLine, L"cannot read file '" + path + L"': " + reason);
}

// Compressed input is inflated as a whole first, within the inflate cap.
bool CxrsParser::parseCompressedFile(QFile& file, const std::wstring& path, const char* sourceName)
{
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        owner->report(ECxmlIssueKind::FatalError, 0,
                      L"cannot read file '" + path + L"': " + file.errorString().toStdWString());
        return false;
    }
    return parseCompressed(bytes.constData(), static_cast<std::size_t>(bytes.size()), sourceName);
}

bool CxrsParser::parseBuffer(const char* bytes, std::size_t length)
{
    return parseBytes(bytes, length, kBufferSourceName);
}

bool CxrsParser::parseBytes(const char* bytes, std::size_t length, const char* sourceName)
{
    if (hasGzipSignature(bytes, length)) {
        return parseCompressed(bytes, length, sourceName);
    }
    static const char empty = '\0';
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes != nullptr ? bytes : &empty),
                             bytes != nullptr ? length : 0, sourceName, false);
    return run(source);
}

bool CxrsParser::parseCompressed(const char* bytes, std::size_t length, const char* sourceName)
{
    std::string inflated;
    std::wstring problem;
    try {
        problem = inflateGzip(bytes, length, owner->getMaxInflatedSize(), inflated);
    } catch (const std::bad_alloc&) {
        problem = L"out of memory while inflating the compressed scene description";
    }
    if (!problem.empty()) {
        owner->report(ECxmlIssueKind::FatalError, 0, problem);
        return false;
    }
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(inflated.data()), static_cast<XMLSize_t>(inflated.size()),
                             sourceName, false);
    return run(source);
}

bool CxrsParser::parseStandardInput()
{
    StdInInputSource source;
    return run(source);
}

bool CxrsParser::run(const InputSource& source)
{
    openElements.clear();
    locator = nullptr;
    lastLine = 0;
    SecurityManager securityManager;
    securityManager.setEntityExpansionLimit(CxmlParser::kEntityExpansionLimit);
    {
        SAXParser reader(nullptr, XMLPlatformUtils::fgMemoryManager, nullptr);
        reader.setDocumentHandler(this);
        reader.setErrorHandler(this);
        reader.setEntityResolver(this);
        reader.setLoadExternalDTD(false);
        reader.setDisableDefaultEntityResolution(true);
        reader.setSecurityManager(&securityManager);
        try {
            reader.parse(source);
        } catch (const XMLException& exception) {
            onXMLException(exception);
        } catch (const OutOfMemoryException&) {
            owner->report(ECxmlIssueKind::Exception, lastLine, L"out of memory while reading");
        } catch (const std::bad_alloc&) {
            owner->report(ECxmlIssueKind::Exception, lastLine, L"out of memory while reading");
        }
        locator = nullptr;
    }
    openElements.clear();
    lastLine = 0;
    return owner->getErrorCount() < 1;
}

void CxrsParser::setDocumentLocator(const Locator* newLocator)
{
    locator = newLocator;
}

void CxrsParser::startElement(const XMLCh* name, AttributeList& attributes)
{
    noteLine();
    CxmlElement* parent = openElements.empty() ? nullptr : openElements.back().element;
    // The tree is walked by code that may recurse, and a deep file is tiny:
    // beyond the limit nothing is built, and only the outermost cut counts.
    if (openElements.size() >= owner->getMaxDepth()) {
        if (parent != nullptr) {
            owner->report(ECxmlIssueKind::Error, lastLine,
                          L"element '" + toWide(name) + L"' nests deeper than " + std::to_wstring(owner->getMaxDepth())
                              + L" levels; it is left out with its subtree");
        }
        openElements.push_back(OpenElement());
        return;
    }
    // The reader's own text is passed on in place; only what the element keeps
    // is copied.
    attributeViews.clear();
    for (XMLSize_t index = 0; index < attributes.getLength(); ++index) {
        attributeViews.push_back({text16(attributes.getName(index)), text16(attributes.getValue(index))});
    }
    const CxmlStartTag tag(text16(name), attributeViews.data(), attributeViews.size());
    CxmlElement* kept = owner->buildFromStartTag(tag, parent);
    OpenElement open;
    open.element = kept;
    openElements.push_back(open);
}

void CxrsParser::endElement(const XMLCh* /*name*/)
{
    noteLine();
    if (!openElements.empty()) {
        if (CxmlElement* closing = openElements.back().element) {
            dropLayoutBlank(*closing);
            closing->shrinkToFit(); // nothing is added to a closed element
        }
        openElements.pop_back();
    }
}

// The writer puts a line break after the text of an element that has
// children, and the normalising append keeps a chunk's last blank; without
// dropping it here, every save and load would add one blank to such text.
void CxrsParser::dropLayoutBlank(CxmlElement& element)
{
    const std::wstring& text = element.getText();
    if (!text.empty() && (text.back() == L' ' || text.back() == L'\n')) {
        element.setText(text.substr(0, text.size() - 1));
    }
}

void CxrsParser::characters(const XMLCh* chars, XMLSize_t length)
{
    noteLine();
    if (openElements.empty() || openElements.back().element == nullptr) {
        return; // outside every element, or inside a left-out subtree
    }
    appendCharacters(openElements.back(), chars, length);
}

void CxrsParser::appendCharacters(OpenElement& open, const XMLCh* chars, XMLSize_t length)
{
    if (open.capped || chars == nullptr || length == 0) {
        return;
    }
    const std::size_t limit = owner->getMaxTextLength();
    const std::size_t room = limit - open.characters;
    if (length > room) {
        // What fits is kept, so the element holds exactly the first characters.
        open.capped = true;
        owner->report(ECxmlIssueKind::Error, lastLine,
                      L"character data of element '" + open.element->getTag() + L"' exceeds " + std::to_wstring(limit)
                          + L" characters; the rest is dropped");
        length = room;
    }
    open.characters += length;
    if (length == 0) {
        return;
    }
    // Most character data is the layout between tags; any run of blanks
    // reads alike (see appendText), so such a chunk needs no conversion.
    static const std::wstring kOneBlank(L" ");
    if (isBlankOnly(chars, length)) {
        open.element->appendText(kOneBlank);
        return;
    }
    if (owner->getExpansionLeft() == 0) {
        capContent(open);
        return;
    }
    const std::size_t sizeBefore = open.element->getContentSize();
    open.element->appendText(text16(chars, length).toWide());
    chargeContent(open, sizeBefore);
}

void CxrsParser::chargeContent(OpenElement& open, std::size_t sizeBefore)
{
    const std::size_t sizeAfter = open.element->getContentSize();
    const bool charged = sizeAfter <= sizeBefore || owner->chargeExpansion(sizeAfter - sizeBefore);
    if (!charged || open.element->isContentTruncated()) {
        capContent(open);
    }
}

void CxrsParser::capContent(OpenElement& open)
{
    if (!open.capped) {
        open.capped = true;
        owner->reportTruncation(L"content of element '" + open.element->getTag() + L"'");
    }
}

bool CxrsParser::isBlankOnly(const XMLCh* chars, XMLSize_t length)
{
    for (XMLSize_t index = 0; index < length; ++index) {
        if (chars[index] != u' ' && chars[index] != u'\t' && chars[index] != u'\n') {
            return false;
        }
    }
    return true;
}

InputSource* CxrsParser::resolveEntity(const XMLCh* /*publicId*/, const XMLCh* systemId)
{
    noteLine();
    owner->report(ECxmlIssueKind::Error, lastLine, L"external entity '" + toWide(systemId) + L"' refused");
    // An empty source stands in, so that nothing of the entity is read.
    static const XMLByte nothing = 0;
    return new MemBufInputSource(&nothing, 0, "refused-entity", false);
}

void CxrsParser::warning(const SAXParseException& exception)
{
    reportParseException(ECxmlIssueKind::Warning, exception);
}

void CxrsParser::error(const SAXParseException& exception)
{
    reportParseException(ECxmlIssueKind::Error, exception);
}

void CxrsParser::fatalError(const SAXParseException& exception)
{
    reportParseException(ECxmlIssueKind::FatalError, exception);
}

void CxrsParser::onXMLException(const XMLException& exception)
{
    owner->report(ECxmlIssueKind::Exception, lastLine, toWide(exception.getMessage()));
}

void CxrsParser::reportParseException(ECxmlIssueKind kind, const SAXParseException& exception)
{
    owner->report(kind, exception.getLineNumber(), stripMessagePrefix(toWide(exception.getMessage())));
}

// The locator is read only inside the reader's callbacks; once the reader has
// given up, the last line seen there is what a late failure refers to.
void CxrsParser::noteLine()
{
    if (locator != nullptr) {
        lastLine = static_cast<std::uint64_t>(locator->getLineNumber());
        owner->setCurrentLine(lastLine);
    }
}
