#include "CxmlDocument.h"

#include "CxmlElement.h"

class CxmlDocumentPrivate {
public:
  explicit CxmlDocumentPrivate(const std::wstring& dtdName) : dtdName(dtdName) {}
  ~CxmlDocumentPrivate() { delete root; }

  std::wstring dtdName;
  CxmlElement* root = nullptr;
};

CxmlDocument::CxmlDocument() : d(new CxmlDocumentPrivate(std::wstring())) {}

CxmlDocument::CxmlDocument(const std::wstring& dtdName) : d(new CxmlDocumentPrivate(dtdName)) {}

CxmlDocument::~CxmlDocument() = default;

const std::wstring& CxmlDocument::getDtdName() const { return d->dtdName; }

void CxmlDocument::setDtdName(const std::wstring& dtdName) { d->dtdName = dtdName; }

CxmlElement* CxmlDocument::getRoot() const { return d->root; }

CxmlElement* CxmlDocument::createRoot(const std::wstring& tag) {
  if (d->root != nullptr) {
    return nullptr;
  }
  d->root = new CxmlElement(tag);
  return d->root;
}

bool CxmlDocument::setRoot(CxmlElement* root) {
  if (d->root != nullptr || root == nullptr) {
    return false;
  }
  d->root = root;
  return true;
}
