#pragma once

#include <wrenlib_export.h>

#include <cstdint>

// Encodes log texts in place so that they are not plain text on disk, and
// decodes them for support. The encoding keeps the number and the order of
// the bytes; the writers append the marker before encoding, so a decoded file
// that ends with the marker is known to be a whole encoded log.
class WRENLIB_EXPORT Validater {
public:
    // The zero-terminated marker text that ends every encoded log.
    static const char* chaos_string();

    // Encodes `length` bytes in place; returns the CRC-32 of the plain bytes.
    static uint32_t enc(char* data, unsigned long long length);

    // The inverse of enc; returns the CRC-32 of the decoded bytes.
    static uint32_t dec(char* data, unsigned long long length);

    // True when the bytes decode to a text that ends with the marker. The
    // bytes themselves are left as they are.
    static bool isEncodedLog(const char* data, unsigned long long length);
};
