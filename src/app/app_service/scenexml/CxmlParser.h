#pragma once

#include "CxmlTranscoder.h"
#include <kvl_app_service_export.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CxmlDocument;
class CxmlElement;
class CxmlParserPrivate;
class CxmlStartTag;
class CxrsParser;

// What the XML reader reported during a parse.
enum class ECxmlIssueKind { Warning, Error, FatalError, Exception };

// One reported problem. Line 0 means the reader could not tell a line
// (the file could not be opened, or the failure came from outside the text).
struct KVL_APP_SERVICE_EXPORT CxmlParseIssue {
    ECxmlIssueKind kind = ECxmlIssueKind::Error;
    std::uint64_t line = 0;
    std::wstring message;
};

// Parse driver: reads an XML text with a SAX reader and builds a tree of
// elements in a document. Every start tag goes to buildFromStartTag, which
// by default makes a plain element that carries the tag and the attributes
// as read and hands it to buildElement; buildElement decides which element
// stands for it and where it is attached, so subclasses replace generic
// elements by typed ones. A subclass that knows tags can build from the
// start tag directly, without the plain element in between.
//
// Reading is hardened against hostile files: no external document type is
// loaded, no external entity is resolved (a reference to one counts as an
// error and contributes no text), at most kEntityExpansionLimit entity
// expansions are allowed per document, character data of one element is
// capped at getMaxTextLength() characters (the rest is dropped, one error),
// elements nest at most getMaxDepth() levels (a deeper start tag is an
// error and its subtree is left out), and integer lists and element content
// of the whole document expand to at most getExpansionBudget() bytes (see
// CxmlTranscoder). Every cut is one error on the line where it happened.
//
// A file or buffer that starts with the gzip signature is inflated in memory
// first (all concatenated members, as one text), to at most
// getMaxInflatedSize() bytes; a larger result, or a corrupt or cut-off
// stream, is one error and nothing is read.
//
// A parse succeeds when no error was counted; warnings do not count. The
// tree built up to an error stays in the document. Errors are not logged:
// they go to the on... hooks and are kept for getIssues().
class KVL_APP_SERVICE_EXPORT CxmlParser : public CxmlTranscoder {
public:
    // Entity expansions allowed in one document; the predefined entities
    // (&amp; and the like) and character references do not count.
    static constexpr unsigned kEntityExpansionLimit = 100;
    // Characters of content one element may receive (64 Mi, 256 MiB as text).
    static constexpr std::size_t kDefaultMaxTextLength = std::size_t(64) << 20;
    // Bytes a compressed input may inflate to (1 GiB): room for any real scene,
    // while a decompression bomb stops long before memory runs out.
    static constexpr std::size_t kDefaultMaxInflatedSize = std::size_t(1) << 30;
    // Issues kept per parse; later ones are still counted.
    static constexpr std::size_t kMaxRecordedIssues = 100;
    // Levels of nesting the tree may have; the root is level 1.
    static constexpr std::size_t kDefaultMaxDepth = 1024;

    CxmlParser();
    ~CxmlParser() override;
    CxmlParser(const CxmlParser&) = delete;
    CxmlParser& operator=(const CxmlParser&) = delete;

    // The input may be UTF-8 or UTF-16 (with a byte-order mark, or as its
    // XML declaration says), either optionally gzip-compressed (standard input
    // is read as a stream and must be plain). The document is not emptied first.
    bool parse(const std::wstring& path, CxmlDocument* document);
    bool parseBuffer(const char* bytes, std::size_t length, CxmlDocument* document);
    bool parseStandardInput(CxmlDocument* document);

    // Errors (not warnings) counted by the last parse.
    int getErrorCount() const;
    // Warnings and errors of the last parse, in the order reported.
    const std::vector<CxmlParseIssue>& getIssues() const;

    std::size_t getMaxTextLength() const;
    void setMaxTextLength(std::size_t maxCharacters);

    std::size_t getMaxInflatedSize() const;
    void setMaxInflatedSize(std::size_t maxBytes);

    std::size_t getMaxDepth() const;
    void setMaxDepth(std::size_t maxLevels);

    // Counts the cut as an error on the line being read.
    void reportTruncation(const std::wstring& what) override;
    // Counts the refused value as an error on the line being read.
    void reportRefusedValue(const std::wstring& what, const std::wstring& text) override;

protected:
    // Takes over or drops the read element; returns the element that stays
    // open for this start tag, or null to leave out the whole subtree.
    // The base attaches read to the parent, or makes it the root when the
    // document has none.
    virtual CxmlElement* buildElement(CxmlElement* read, CxmlElement* parent);
    // The element that stays open for the start tag (null: the subtree is
    // left out). The base makes the plain element and calls buildElement.
    virtual CxmlElement* buildFromStartTag(const CxmlStartTag& tag, CxmlElement* parent);
    virtual void onWarning(std::uint64_t line, const std::wstring& message);
    virtual void onError(std::uint64_t line, const std::wstring& message);
    virtual void onFatalError(std::uint64_t line, const std::wstring& message);
    virtual void onException(const std::wstring& message);

    // The document of the current (or last) parse; not owned.
    CxmlDocument* getDocument() const;

private:
    friend class CxrsParser;

    // False (one error counted) when the XML reader cannot be started.
    bool beginParse(CxmlDocument* document);
    void report(ECxmlIssueKind kind, std::uint64_t line, const std::wstring& message);
    void setCurrentLine(std::uint64_t line);

protected:
    // For derived parsers, whose private part extends CxmlParserPrivate.
    explicit CxmlParser(std::unique_ptr<CxmlParserPrivate> privatePart);

    CxmlParserPrivate* d_func() { return d_ptr.get(); }
    const CxmlParserPrivate* d_func() const { return d_ptr.get(); }

    std::unique_ptr<CxmlParserPrivate> d_ptr;
};
