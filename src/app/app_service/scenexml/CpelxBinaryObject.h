#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

#include <cstdint>
#include <vector>

// "VBLOB": a named value carrying arbitrary bytes, written as base64 inside
// a CDATA section. "s" says how many of the bytes count: setData pads the
// bytes with zeros to whole groups of three, so the written text never needs
// "=" fill, and a reader takes only the first "s" bytes.
//
// The content comes from files, so two things are guarded: decoding never
// holds more than MaxDataSize bytes (the rest is dropped and
// isDataTruncated() tells), and getValidSize() never promises more bytes
// than data holds, whatever the file's "s" says.
#define CPELX_BINARY_OBJECT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(PelxText, n, N, L"", PelxAlways)                                                                         \
    ATTRIBUTE(PelxUInt, s, S, 0u, PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxBinaryObject : public CxmlElement {
public:
    // 64 MiB: far above any settings value, small enough that a hostile file
    // cannot exhaust memory through one element.
    static constexpr std::size_t MaxDataSize = 64u * 1024u * 1024u;

    CpelxBinaryObject();
    ~CpelxBinaryObject() override;

    bool copyFrom(const CpelxBinaryObject& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    // Replaces the data by length bytes plus zero padding to a multiple of
    // three and sets "s" to length; length 0 empties the element. False, and
    // nothing changes, for a null pointer with a length or a length above
    // MaxDataSize. Any decoding in progress is abandoned.
    bool setData(const std::uint8_t* bytes, unsigned int length);
    // The first byte; null while there is no data.
    const std::uint8_t* getData() const;
    // All bytes held, padding included.
    std::size_t getDataSize() const;
    std::uint32_t getPad() const { return pad; }
    // The number of bytes a reader may take: "s", but never more than data
    // holds.
    std::size_t getValidSize() const;
    // "s" agrees with the data: it is not larger, and at most two padding
    // bytes follow it.
    bool isSizeConsistent() const;
    // Decoding dropped bytes because the data reached MaxDataSize.
    bool isDataTruncated() const { return truncated; }

    // Left out of the file only while it holds nothing: no data, "n" empty,
    // "s" 0, no attribute records.
    bool isDefault() const override;
    bool hasText() const override;
    void writeText(CxmlFormatter& formatter) const override;
    // Decodes base64 and appends the bytes; characters outside the alphabet
    // (blanks, "=", anything else) are skipped, and a group split over two
    // calls decodes as if it came in one.
    void appendText(const std::wstring& characters) override;
    std::size_t getContentSize() const override { return data.size(); }
    bool isContentTruncated() const override { return truncated; }

    // The base64 text of bytes (with "=" fill for a last partial group) in
    // lines of 60 symbols, each line preceded by lineBreak.
    static std::wstring encode(const std::vector<std::uint8_t>& bytes, const std::wstring& lineBreak);

    KVL_PELX_ATTRIBUTES(CpelxBinaryObject, PelxVocabulary::BinaryObject, CPELX_BINARY_OBJECT_ATTRIBUTES)

protected:
    void decodeSymbol(std::uint8_t value);

    std::uint32_t pad = 0;
    std::vector<std::uint8_t> data;
    int decodeState = 0;
    std::uint8_t decodeBits = 0;
    bool truncated = false;
};
