#pragma once

#include <kvl_app_service_export.h>

#include <memory>
#include <string>

class CxmlElement;
class CxmlDocumentPrivate;

// Owns the root element of a tree and the document-type name that decides
// how the XML declaration ends when written (empty: standalone, no DOCTYPE).
// A document holds at most one root for its whole life.
class KVL_APP_SERVICE_EXPORT CxmlDocument {
public:
    CxmlDocument();
    explicit CxmlDocument(const std::wstring& dtdName);
    virtual ~CxmlDocument();
    CxmlDocument(const CxmlDocument&) = delete;
    CxmlDocument& operator=(const CxmlDocument&) = delete;

    const std::wstring& getDtdName() const;
    void setDtdName(const std::wstring& dtdName);

    CxmlElement* getRoot() const;
    // New plain root element; null (nothing changes) when a root exists.
    CxmlElement* createRoot(const std::wstring& tag);
    // Takes ownership of root; false when a root exists (the element stays the
    // caller's) or when root is null.
    bool setRoot(CxmlElement* root);

protected:
    // For derived documents, whose private part extends CxmlDocumentPrivate.
    explicit CxmlDocument(std::unique_ptr<CxmlDocumentPrivate> privatePart);

    CxmlDocumentPrivate* d_func() { return d_ptr.get(); }
    const CxmlDocumentPrivate* d_func() const { return d_ptr.get(); }

    std::unique_ptr<CxmlDocumentPrivate> d_ptr;
};
