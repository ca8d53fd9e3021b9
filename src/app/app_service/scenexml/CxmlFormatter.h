#pragma once

#include <kvl_app_service_export.h>

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CdualStream;
class CxmlDocument;
class CxmlElement;
class CxmlFormatterPrivate;

// Writes an element tree as XML: the declaration (standalone="yes" when the
// document names no document type, else a DOCTYPE line), one element per
// line, the class's own attributes followed by the generic attribute
// records, text, children. Elements whose isDefault is true are left out
// with their subtree. Over a wide stream children are indented by one tab
// per level; over a narrow stream (UTF-8) every line starts at column 0.
//
// The writeAttribute overloads are what element classes call from their
// writeAttributes; each writes ' name="value"' unconditionally (the class
// decides what it leaves out). The formatter reports nothing: the caller
// checks the stream's state.
class KVL_APP_SERVICE_EXPORT CxmlFormatter {
public:
    explicit CxmlFormatter(std::wostream& stream);
    explicit CxmlFormatter(std::ostream& stream);
    virtual ~CxmlFormatter();
    CxmlFormatter(const CxmlFormatter&) = delete;
    CxmlFormatter& operator=(const CxmlFormatter&) = delete;

    void write(const CxmlDocument& document);
    void writeElement(const CxmlElement& element);

    // Escaped: & < > " always, tab/line feed/carriage return as character
    // references (so they read back as themselves), characters XML cannot
    // carry are dropped.
    void writeAttribute(const std::wstring& name, const std::wstring& value);
    void writeAttribute(const std::wstring& name, const wchar_t* value);
    void writeAttribute(const std::wstring& name, int value);
    void writeAttribute(const std::wstring& name, unsigned int value);
    // 17 significant digits (0.1 is 0.10000000000000001), shortest notation
    // of %.17g; nan and inf as "nan", "inf", "-inf".
    void writeAttribute(const std::wstring& name, double value);
    // 1 or 0.
    void writeAttribute(const std::wstring& name, bool value);
    // Values separated by one blank, each as an unsigned decimal number. With
    // collapseRuns, three or more consecutive values are written "a-b" (two as
    // "a b"); a run never starts at 0, because a range from 0 reads back as
    // its two end values.
    void writeAttribute(const std::wstring& name, const std::vector<int>& values, bool collapseRuns);
    void writeAttribute(const std::wstring& name, const int* values, std::size_t count, bool collapseRuns);

    int getDepth() const;
    // Hands the text to the stream unchanged (no escaping).
    void writeString(const std::wstring& text);
    // Writes text as element content: & < > escaped, characters XML cannot
    // carry dropped, line breaks and tabs kept.
    void writeEscapedText(const std::wstring& text);

    // Text of an attribute value or element content after escaping.
    static std::wstring escapeAttributeValue(const std::wstring& value);
    static std::wstring escapeText(const std::wstring& text);
    // The text an integer list is written as (see writeAttribute).
    static std::wstring formatIntegerList(const std::vector<int>& values, bool collapseRuns);

    CdualStream& getStream();

private:
    bool writeOpening(const CxmlElement& element);

    std::unique_ptr<CxmlFormatterPrivate> d;
};

// Writes the document through a temporary wide (indenting) formatter.
KVL_APP_SERVICE_EXPORT std::wostream& operator<<(std::wostream& stream, const CxmlDocument& document);
