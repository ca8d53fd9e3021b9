#include "CxmlParser.h"

#include "CxmlDocument.h"
#include "CxmlElement.h"
#include "CxmlPlatform.h"
#include "CxmlStartTag.h"
#include "CxrsParser.h"

class CxmlParserPrivate {
public:
  CxmlDocument* document = nullptr;
  int errorCount = 0;
  std::vector<CxmlParseIssue> issues;
  std::size_t maxTextLength = CxmlParser::kDefaultMaxTextLength;
  std::size_t maxInflatedSize = CxmlParser::kDefaultMaxInflatedSize;
  std::size_t maxDepth = CxmlParser::kDefaultMaxDepth;
  std::uint64_t currentLine = 0;  // where the reader is, for issues found outside it
};

CxmlParser::CxmlParser() : d(std::make_unique<CxmlParserPrivate>()) {}

CxmlParser::~CxmlParser() = default;

bool CxmlParser::parse(const std::wstring& path, CxmlDocument* document) {
  if (!beginParse(document)) {
    return false;
  }
  CxrsParser handler(this);
  return handler.parse(path);
}

bool CxmlParser::parseBuffer(const char* bytes, std::size_t length, CxmlDocument* document) {
  if (!beginParse(document)) {
    return false;
  }
  CxrsParser handler(this);
  return handler.parseBuffer(bytes, length);
}

bool CxmlParser::parseStandardInput(CxmlDocument* document) {
  if (!beginParse(document)) {
    return false;
  }
  CxrsParser handler(this);
  return handler.parseStandardInput();
}

int CxmlParser::getErrorCount() const {
  return d->errorCount;
}

const std::vector<CxmlParseIssue>& CxmlParser::getIssues() const {
  return d->issues;
}

std::size_t CxmlParser::getMaxTextLength() const {
  return d->maxTextLength;
}

void CxmlParser::setMaxTextLength(std::size_t maxCharacters) {
  d->maxTextLength = maxCharacters;
}

std::size_t CxmlParser::getMaxInflatedSize() const {
  return d->maxInflatedSize;
}

void CxmlParser::setMaxInflatedSize(std::size_t maxBytes) {
  d->maxInflatedSize = maxBytes;
}

std::size_t CxmlParser::getMaxDepth() const {
  return d->maxDepth;
}

void CxmlParser::setMaxDepth(std::size_t maxLevels) {
  d->maxDepth = maxLevels;
}

void CxmlParser::reportTruncation(const std::wstring& what) {
  CxmlTranscoder::reportTruncation(what);
  const std::wstring reason =
      getExpansionLeft() == 0
          ? L"the document's expansion budget of " + std::to_wstring(getExpansionBudget()) + L" bytes is used up"
          : L"more content than one item may hold";
  report(ECxmlIssueKind::Error, d->currentLine, what + L" cut short: " + reason);
}

void CxmlParser::setCurrentLine(std::uint64_t line) {
  d->currentLine = line;
}

CxmlElement* CxmlParser::buildElement(CxmlElement* read, CxmlElement* parent) {
  if (parent != nullptr) {
    if (read != nullptr) {
      parent->addChild(read);
    }
    return read;
  }
  if (d->document == nullptr || d->document->getRoot() != nullptr) {
    return nullptr;
  }
  return d->document->setRoot(read) ? read : nullptr;
}

CxmlElement* CxmlParser::buildFromStartTag(const CxmlStartTag& tag, CxmlElement* parent) {
  std::unique_ptr<CxmlElement> read = tag.toElement();
  // The read element is only a carrier unless buildElement keeps it.
  CxmlElement* kept = buildElement(read.get(), parent);
  if (kept == read.get()) {
    static_cast<void>(read.release());
  }
  return kept;
}

void CxmlParser::onWarning(std::uint64_t /*line*/, const std::wstring& /*message*/) {}

void CxmlParser::onError(std::uint64_t /*line*/, const std::wstring& /*message*/) {}

void CxmlParser::onFatalError(std::uint64_t /*line*/, const std::wstring& /*message*/) {}

void CxmlParser::onException(const std::wstring& /*message*/) {}

CxmlDocument* CxmlParser::getDocument() const {
  return d->document;
}

bool CxmlParser::beginParse(CxmlDocument* document) {
  d->document = document;
  d->errorCount = 0;
  d->issues.clear();
  d->currentLine = 0;
  resetExpansion();
  if (!CxmlPlatform::initialize()) {
    report(ECxmlIssueKind::Exception, 0, L"XML reader start-up failed: " + CxmlPlatform::getLastError());
    return false;
  }
  return true;
}

void CxmlParser::report(ECxmlIssueKind kind, std::uint64_t line, const std::wstring& message) {
  if (d->issues.size() < kMaxRecordedIssues) {
    d->issues.push_back(CxmlParseIssue{kind, line, message});
  }
  switch (kind) {
    case ECxmlIssueKind::Warning:
      onWarning(line, message);
      return;
    case ECxmlIssueKind::Error:
      onError(line, message);
      break;
    case ECxmlIssueKind::FatalError:
      onFatalError(line, message);
      break;
    case ECxmlIssueKind::Exception:
      onException(message);
      break;
  }
  ++d->errorCount;
}
