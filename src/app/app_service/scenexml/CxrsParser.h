#pragma once

// Internal to the scene-description library: connects CxmlParser to the
// Xerces-C SAX reader. Not installed with the public headers, because it
// exposes Xerces-C types.

#include "CxmlParser.h"
#include "CxmlStartTag.h"

#include <xercesc/sax/HandlerBase.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QFile;

class CxrsParser : public xercesc::HandlerBase {
public:
    explicit CxrsParser(CxmlParser* owner);
    ~CxrsParser() override;
    CxrsParser(const CxrsParser&) = delete;
    CxrsParser& operator=(const CxrsParser&) = delete;

    // Each runs one parse and returns true when no error was counted.
    bool parse(const std::wstring& path);
    bool parseBuffer(const char* bytes, std::size_t length);
    bool parseStandardInput();

    // A read failure while the file is streamed to the reader.
    void reportUnreadableFile(const std::wstring& path, const std::wstring& reason);

    // DocumentHandler
    void setDocumentLocator(const xercesc::Locator* locator) override;
    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override;
    void endElement(const XMLCh* name) override;
    void characters(const XMLCh* chars, XMLSize_t length) override;

    // EntityResolver: every external entity is refused.
    xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;

    // ErrorHandler
    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;

protected:
    virtual void onXMLException(const xercesc::XMLException& exception);

private:
    struct OpenElement {
        CxmlElement* element = nullptr; // null: left out with its subtree
        std::size_t characters = 0;     // content received so far
        bool capped = false;            // over the limit: further content dropped
    };

    // Inflates gzip-compressed bytes first; plain bytes are read as they are.
    bool parseBytes(const char* bytes, std::size_t length, const char* sourceName);
    bool parseCompressed(const char* bytes, std::size_t length, const char* sourceName);
    bool parseCompressedFile(QFile& file, const std::wstring& path, const char* sourceName);
    bool run(const xercesc::InputSource& source);
    void appendCharacters(OpenElement& open, const XMLCh* chars, XMLSize_t length);
    // Charges what the element's content grew by since it held sizeBefore
    // bytes; over the budget, or cut by the element itself, the element takes
    // no more content and the cut is reported.
    void chargeContent(OpenElement& open, std::size_t sizeBefore);
    void capContent(OpenElement& open);
    static bool isBlankOnly(const XMLCh* chars, XMLSize_t length);
    static void dropLayoutBlank(CxmlElement& element);
    void noteLine();
    void reportParseException(ECxmlIssueKind kind, const xercesc::SAXParseException& exception);

    CxmlParser* owner;
    const xercesc::Locator* locator = nullptr;
    std::vector<OpenElement> openElements;               // innermost last; owns nothing
    std::vector<CxmlStartTag::Attribute> attributeViews; // reused for every start tag
    std::uint64_t lastLine = 0;
};
