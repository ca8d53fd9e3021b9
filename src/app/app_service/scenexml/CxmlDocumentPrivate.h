#pragma once

// Internal to the scene-description library: the private part of
// CxmlDocument, which derived documents extend with their own.

#include <string>

class CxmlElement;

class CxmlDocumentPrivate {
public:
    explicit CxmlDocumentPrivate(const std::wstring& dtdName) : dtdName(dtdName) {}
    virtual ~CxmlDocumentPrivate();
    CxmlDocumentPrivate(const CxmlDocumentPrivate&) = delete;
    CxmlDocumentPrivate& operator=(const CxmlDocumentPrivate&) = delete;

    std::wstring dtdName;
    CxmlElement* root = nullptr; // owned
};
