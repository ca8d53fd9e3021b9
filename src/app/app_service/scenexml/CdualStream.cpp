/*
 * Encodes wide text as UTF-8 onto the end of a byte string. The string overload forwards to the
 * pointer one, and neither clears what bytes already holds.
 */
#include "CdualStream.h"

CdualStream::~CdualStream() = default;

void CdualStream::appendUtf8(const std::wstring& text, std::string& bytes)
{
    appendUtf8(text.data(), text.size(), bytes);
}

void CdualStream::appendUtf8(const wchar_t* text, std::size_t length, std::string& bytes)
{
    for (std::size_t index = 0; index < length; ++index) {
        std::uint32_t code = static_cast<std::uint32_t>(text[index]);
        if (code < 0x80) {
            bytes += static_cast<char>(code); // markup and most text: the common case first
            continue;
        }
        // Replaced before the length is chosen, so the substitute takes the three-byte branch
        // below and comes out as EF BF BD.
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            code = 0xFFFD;
        }
        // The code's size picks the form: U+00E9 gives C3 A9, U+20AC gives E2 82 AC and U+1F600
        // gives F0 9F 98 80.
        if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (code >> 18));
            bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}
