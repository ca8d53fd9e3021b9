/*
 * Implements a document that owns its root through a private part. Both ways of setting a root
 * refuse once one exists, so an earlier root is neither leaked nor replaced, and destroying the
 * document deletes the tree.
 */
#include "CxmlDocument.h"

#include "CxmlDocumentPrivate.h"
#include "CxmlElement.h"

#include <utility>

// Defined here because delete needs the complete CxmlElement; a null root is harmless.
CxmlDocumentPrivate::~CxmlDocumentPrivate()
{
    delete root;
}

CxmlDocument::CxmlDocument() : d_ptr(std::make_unique<CxmlDocumentPrivate>(std::wstring())) {}

CxmlDocument::CxmlDocument(const std::wstring& dtdName) : d_ptr(std::make_unique<CxmlDocumentPrivate>(dtdName)) {}

// The pointer must not be null, since the accessors dereference it unchecked.
CxmlDocument::CxmlDocument(std::unique_ptr<CxmlDocumentPrivate> privatePart) : d_ptr(std::move(privatePart)) {}

// Defaulted here, where CxmlDocumentPrivate is complete, as unique_ptr needs for deletion.
CxmlDocument::~CxmlDocument() = default;

const std::wstring& CxmlDocument::getDtdName() const
{
    return d_func()->dtdName;
}

void CxmlDocument::setDtdName(const std::wstring& dtdName)
{
    d_func()->dtdName = dtdName;
}

CxmlElement* CxmlDocument::getRoot() const
{
    return d_func()->root;
}

CxmlElement* CxmlDocument::createRoot(const std::wstring& tag)
{
    // Tested before allocating, so a refused call creates nothing.
    if (d_func()->root != nullptr) {
        return nullptr;
    }
    d_func()->root = new CxmlElement(tag);
    return d_func()->root;
}

bool CxmlDocument::setRoot(CxmlElement* root)
{
    if (d_func()->root != nullptr || root == nullptr) {
        return false;
    }
    d_func()->root = root;
    return true;
}
