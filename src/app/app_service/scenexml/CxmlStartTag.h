#pragma once

#include <kvl_app_service_export.h>

#include <cstddef>
#include <memory>
#include <string>

class CxmlElement;

// Text exactly as the XML reader hands it over: UTF-16, not terminated,
// valid only during the call it is passed to. Reading it in place spares
// the parser a wide string per name and value.
struct KVL_APP_SERVICE_EXPORT CxmlText16 {
    const char16_t* data = nullptr;
    std::size_t size = 0;

    // Same characters as text (surrogate pairs compared as the code point
    // they stand for).
    bool equals(const std::wstring& text) const;
    // Surrogate pairs joined; a lone surrogate becomes U+FFFD.
    std::wstring toWide() const;
};

// A start tag as read: the tag and the attributes in document order, all
// borrowed from the reader for the duration of one call.
class KVL_APP_SERVICE_EXPORT CxmlStartTag {
public:
    struct Attribute {
        CxmlText16 name;
        CxmlText16 value;
    };

    CxmlStartTag(const CxmlText16& name, const Attribute* attributes, std::size_t count)
        : name(name), attributes(attributes), count(count)
    {}

    const CxmlText16& getName() const { return name; }
    std::size_t getAttributeCount() const { return count; }
    // index must be below the count.
    const Attribute& getAttribute(std::size_t index) const { return attributes[index]; }
    bool hasAttribute(const std::wstring& attributeName) const;
    // The plain element that carries the tag and every attribute as a record.
    std::unique_ptr<CxmlElement> toElement() const;

private:
    CxmlText16 name;
    const Attribute* attributes;
    std::size_t count;
};
