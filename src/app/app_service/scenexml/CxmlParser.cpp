/*
 * Runs a parse by resetting the per-parse state, handing the input to a CxrsParser made for that
 * one call, and turning start tags into elements of the target document. The three parse entry
 * points differ only in their input, and each goes through beginParse first. Problems raised by
 * the report overrides carry the line last given to setCurrentLine and end in report, which
 * records, notifies and counts. Limits set through the setters outlast a parse, unlike the error
 * count and the issues.
 */
#include "CxmlParser.h"

#include "CxmlDocument.h"
#include "CxmlElement.h"
#include "CxmlParserPrivate.h"
#include "CxmlPlatform.h"
#include "CxmlStartTag.h"
#include "CxrsParser.h"

#include <utility>

CxmlParser::CxmlParser() : d_ptr(std::make_unique<CxmlParserPrivate>()) {}

CxmlParser::CxmlParser(std::unique_ptr<CxmlParserPrivate> privatePart) : d_ptr(std::move(privatePart)) {}

// Defaulted here because deleting the private part needs the complete CxmlParserPrivate, which the
// header only declares.
CxmlParser::~CxmlParser() = default;

CxmlParserPrivate::~CxmlParserPrivate() = default;

bool CxmlParser::parse(const std::wstring& path, CxmlDocument* document)
{
    if (!beginParse(document)) {
        return false;
    }
    CxrsParser handler(this);
    return handler.parse(path);
}

bool CxmlParser::parseBuffer(const char* bytes, std::size_t length, CxmlDocument* document)
{
    if (!beginParse(document)) {
        return false;
    }
    CxrsParser handler(this);
    return handler.parseBuffer(bytes, length);
}

bool CxmlParser::parseStandardInput(CxmlDocument* document)
{
    if (!beginParse(document)) {
        return false;
    }
    CxrsParser handler(this);
    return handler.parseStandardInput();
}

int CxmlParser::getErrorCount() const
{
    return d_func()->errorCount;
}

const std::vector<CxmlParseIssue>& CxmlParser::getIssues() const
{
    return d_func()->issues;
}

std::size_t CxmlParser::getMaxTextLength() const
{
    return d_func()->maxTextLength;
}

void CxmlParser::setMaxTextLength(std::size_t maxCharacters)
{
    d_func()->maxTextLength = maxCharacters;
}

std::size_t CxmlParser::getMaxInflatedSize() const
{
    return d_func()->maxInflatedSize;
}

void CxmlParser::setMaxInflatedSize(std::size_t maxBytes)
{
    d_func()->maxInflatedSize = maxBytes;
}

std::size_t CxmlParser::getMaxDepth() const
{
    return d_func()->maxDepth;
}

void CxmlParser::setMaxDepth(std::size_t maxLevels)
{
    d_func()->maxDepth = maxLevels;
}

void CxmlParser::reportTruncation(const std::wstring& what)
{
    CxmlTranscoder::reportTruncation(what);
    // With no budget left, the budget is named as the cause; with even one byte left, the cut is
    // put down to the limit of a single item.
    const std::wstring reason =
        getExpansionLeft() == 0
            ? L"the document's expansion budget of " + std::to_wstring(getExpansionBudget()) + L" bytes is used up"
            : L"more content than one item may hold";
    report(ECxmlIssueKind::Error, d_func()->currentLine, what + L" cut short: " + reason);
}

void CxmlParser::reportRefusedValue(const std::wstring& what, const std::wstring& text)
{
    CxmlTranscoder::reportRefusedValue(what, text);
    report(ECxmlIssueKind::Error, d_func()->currentLine, what + L" refuses '" + text + L"': outside its range");
}

void CxmlParser::setCurrentLine(std::uint64_t line)
{
    d_func()->currentLine = line;
}

// A null result tells the caller that read was not attached and is still the caller's to delete.
CxmlElement* CxmlParser::buildElement(CxmlElement* read, CxmlElement* parent)
{
    if (parent != nullptr) {
        if (read != nullptr) {
            parent->addChild(read);
        }
        return read;
    }
    // Without a parent the element can only become the root, so parsing into a document that
    // already has one leaves out the new top-level element.
    if (d_func()->document == nullptr || d_func()->document->getRoot() != nullptr) {
        return nullptr;
    }
    return d_func()->document->setRoot(read) ? read : nullptr;
}

CxmlElement* CxmlParser::buildFromStartTag(const CxmlStartTag& tag, CxmlElement* parent)
{
    std::unique_ptr<CxmlElement> read = tag.toElement();
    // The read element is only a carrier unless buildElement keeps it.
    CxmlElement* kept = buildElement(read.get(), parent);
    // Ownership passes to the tree only when the very same element comes back. An override that
    // attaches read must therefore return it, or it would be deleted here while still in the tree;
    // one that returns a different element leaves the carrier to be freed.
    if (kept == read.get()) {
        static_cast<void>(read.release());
    }
    return kept;
}

void CxmlParser::onWarning(std::uint64_t /*line*/, const std::wstring& /*message*/) {}

void CxmlParser::onError(std::uint64_t /*line*/, const std::wstring& /*message*/) {}

void CxmlParser::onFatalError(std::uint64_t /*line*/, const std::wstring& /*message*/) {}

void CxmlParser::onException(const std::wstring& /*message*/) {}

CxmlDocument* CxmlParser::getDocument() const
{
    return d_func()->document;
}

bool CxmlParser::beginParse(CxmlDocument* document)
{
    d_func()->document = document;
    d_func()->errorCount = 0;
    d_func()->issues.clear();
    d_func()->currentLine = 0;
    resetExpansion();
    // Comes after the resets, so that a start-up failure stays in the fresh issue list and counts
    // as one error.
    if (!CxmlPlatform::initialize()) {
        report(ECxmlIssueKind::Exception, 0, L"XML reader start-up failed: " + CxmlPlatform::getLastError());
        return false;
    }
    return true;
}

// Warnings take up room in the list too: 60 warnings followed by 50 errors leave 60 + 40 recorded
// issues but an error count of 50. The hooks run even for issues that are no longer recorded.
void CxmlParser::report(ECxmlIssueKind kind, std::uint64_t line, const std::wstring& message)
{
    if (d_func()->issues.size() < kMaxRecordedIssues) {
        d_func()->issues.push_back(CxmlParseIssue{kind, line, message});
    }
    switch (kind) {
    // Returns rather than breaks, to skip the increment below. For the other kinds the hook runs
    // before the count includes its error.
    case ECxmlIssueKind::Warning: onWarning(line, message); return;
    case ECxmlIssueKind::Error: onError(line, message); break;
    case ECxmlIssueKind::FatalError: onFatalError(line, message); break;
    case ECxmlIssueKind::Exception: onException(message); break;
    }
    ++d_func()->errorCount;
}
