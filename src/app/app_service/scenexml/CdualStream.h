#pragma once

#include <kvl_app_service_export.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>

// Output adapter of the XML writer: one operation per kind of value, so that
// the formatter writes the same document to a narrow stream (as UTF-8) or to
// a wide stream. Numbers are always written in the classic "C" notation,
// whatever locale the stream or the process uses, so files read back alike
// everywhere. Every output operation returns the adapter, so calls chain.
class KVL_APP_SERVICE_EXPORT CdualStream {
public:
    virtual ~CdualStream();

    virtual CdualStream& put(wchar_t character) = 0;
    // An ASCII character (markup); other bytes are passed through unchanged on
    // a narrow stream and as U+0080..U+00FF on a wide one.
    virtual CdualStream& put(char character) = 0;
    // The stream's current precision and float notation; nan/inf as "nan",
    // "inf", "-inf".
    virtual CdualStream& operator<<(double value) = 0;
    // 1 or 0.
    virtual CdualStream& operator<<(bool value) = 0;
    virtual CdualStream& operator<<(unsigned int value) = 0;
    virtual CdualStream& operator<<(int value) = 0;
    // Narrow: converted to UTF-8; wide: written as it stands.
    virtual CdualStream& operator<<(const std::wstring& text) = 0;
    // length characters as they stand (narrow: converted to UTF-8).
    virtual CdualStream& write(const wchar_t* text, std::size_t length) = 0;
    // length characters of ASCII text (markup, numbers).
    virtual CdualStream& writeAscii(const char* text, std::size_t length) = 0;
    // While on, output collects in a buffer that goes to the stream in large
    // blocks (many small stream calls cost more than the formatting itself);
    // switching it off hands over what is buffered.
    virtual void setBuffering(bool on) = 0;
    // As operator<<(double), with precision in place of the stream's.
    virtual CdualStream& writeReal(double value, std::streamsize precision) = 0;
    // Code-unit size of the output: 1 narrow, 2 wide (as in the declaration).
    virtual int charSize() const = 0;
    // '<?xml version="1.0" encoding="UTF-8"' (UTF-16 for a wide stream),
    // without the closing "?>", which the formatter adds.
    virtual CdualStream& writeXmlDeclaration() = 0;
    // Returns the previous precision.
    virtual std::streamsize setPrecision(std::streamsize precision) = 0;
    virtual std::streamsize getPrecision() const = 0;

    // Appends the UTF-8 form of text to bytes. Code points XML cannot carry
    // (surrogates, beyond U+10FFFF) become U+FFFD.
    static void appendUtf8(const std::wstring& text, std::string& bytes);
    static void appendUtf8(const wchar_t* text, std::size_t length, std::string& bytes);
};
