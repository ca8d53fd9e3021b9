/*
 * Converts between raw bytes and the base64 text of a binary element. setData takes a whole block,
 * pads it and resets the decoder. appendText passes characters through symbolValue into
 * decodeSymbol, which keeps a half-read group in decodeState and decodeBits between calls. In the
 * other direction writeText has encode cut the data into groups for appendGroup and wraps the
 * result in a CDATA section. Decoding adds to data without touching "s", so the two can disagree
 * until setData sets both.
 */
#include "CpelxBinaryObject.h"

#include <algorithm>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Must stay a multiple of three: encode looks for a line start only at every third byte, so with
// 46 a break would come only every 138 bytes.
constexpr std::size_t kBytesPerLine = 45; // 15 groups, 60 symbols

// Position of character in the alphabet, or -1 for any other character.
int symbolValue(wchar_t character)
{
    if (character >= L'A' && character <= L'Z')
        return character - L'A';
    if (character >= L'a' && character <= L'z')
        return character - L'a' + 26;
    if (character >= L'0' && character <= L'9')
        return character - L'0' + 52;
    if (character == L'+')
        return 62;
    if (character == L'/')
        return 63;
    return -1;
}

// Needs count from 1 to 3 and reads no byte beyond it. Bytes 77, 97, 110 give the positions 19,
// 22, 5, 46, that is "TWFu"; 77 alone gives "TQ==".
void appendGroup(std::wstring& text, const std::uint8_t* bytes, std::size_t count)
{
    const unsigned int first = bytes[0];
    const unsigned int second = count > 1 ? bytes[1] : 0u;
    const unsigned int third = count > 2 ? bytes[2] : 0u;
    text += static_cast<wchar_t>(kAlphabet[first >> 2]);
    text += static_cast<wchar_t>(kAlphabet[((first & 0x03u) << 4) | (second >> 4)]);
    text += count > 1 ? static_cast<wchar_t>(kAlphabet[((second & 0x0Fu) << 2) | (third >> 6)]) : L'=';
    text += count > 2 ? static_cast<wchar_t>(kAlphabet[third & 0x3Fu]) : L'=';
}

} // namespace

CpelxBinaryObject::CpelxBinaryObject() : CxmlElement(&PelxVocabulary::BinaryObject::Tag) {}

CpelxBinaryObject::~CpelxBinaryObject() = default;

bool CpelxBinaryObject::copyFrom(const CpelxBinaryObject& other)
{
    copyAttributesFrom(other);
    pad = other.pad;
    data = other.data;
    // The decoder state goes along with the data, so a copy taken in the middle of a group can go
    // on decoding where the source stood.
    decodeState = other.decodeState;
    decodeBits = other.decodeBits;
    truncated = other.truncated;
    return true;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxBinaryObject)

bool CpelxBinaryObject::setData(const std::uint8_t* bytes, unsigned int length)
{
    if ((bytes == nullptr && length > 0) || length > MaxDataSize) {
        return false;
    }
    // The outer remainder turns a pad of 3 into 0: length 4 gets 2 zeros and length 6 gets none.
    pad = (3u - length % 3u) % 3u;
    data.assign(bytes, bytes + length);
    data.resize(static_cast<std::size_t>(length) + pad, 0);
    s = length;
    if (length == 0) {
        pad = 0;
    }
    decodeState = 0;
    decodeBits = 0;
    truncated = false;
    return true;
}

const std::uint8_t* CpelxBinaryObject::getData() const
{
    return data.empty() ? nullptr : data.data();
}

std::size_t CpelxBinaryObject::getDataSize() const
{
    return data.size();
}

std::size_t CpelxBinaryObject::getValidSize() const
{
    return std::min<std::size_t>(s, data.size());
}

bool CpelxBinaryObject::isSizeConsistent() const
{
    // The first test must come first: both sizes are unsigned, so with "s" above the data size the
    // difference would wrap to a huge number. With 12 bytes held, "s" may be 10, 11 or 12.
    return s <= data.size() && data.size() - s <= 2;
}

// Left out only when there is nothing to lose: no data, no name, "s" 0 and
// nothing unknown. Data under "s" 0 is kept: a reader takes none of it,
// but the file had it.
bool CpelxBinaryObject::isDefault() const
{
    return data.empty() && attributesAtDefaults() && holdsNothingUnknown();
}

bool CpelxBinaryObject::hasText() const
{
    return !data.empty();
}

std::wstring CpelxBinaryObject::encode(const std::vector<std::uint8_t>& bytes, const std::wstring& lineBreak)
{
    std::wstring text;
    text.reserve(bytes.size() / 3 * 4 + 4 + (bytes.size() / kBytesPerLine + 1) * lineBreak.size());
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        if (index % kBytesPerLine == 0)
            text += lineBreak;
        appendGroup(text, bytes.data() + index, std::min<std::size_t>(3, bytes.size() - index));
    }
    return text;
}

void CpelxBinaryObject::writeText(CxmlFormatter& formatter) const
{
    // The line breaks and tabs are outside the base64 alphabet, so appendText skips them on
    // reading. No "]" is in the alphabet either, so the data cannot end the CDATA section early.
    const std::wstring lineBreak = L"\n" + std::wstring(static_cast<std::size_t>(formatter.getDepth()), L'\t');
    formatter.writeString(lineBreak + L"<![CDATA[" + encode(data, lineBreak) + lineBreak + L"]]>" + lineBreak);
}

void CpelxBinaryObject::appendText(const std::wstring& characters)
{
    // Grown geometrically: reserving exactly per chunk would copy the data
    // again for every chunk.
    const std::size_t wanted = std::min(data.size() + characters.size() / 4 * 3, MaxDataSize);
    if (wanted > data.capacity()) {
        data.reserve(std::min(std::max(wanted, 2 * data.capacity()), MaxDataSize));
    }
    for (wchar_t character : characters) {
        const int value = symbolValue(character);
        if (value >= 0)
            decodeSymbol(static_cast<std::uint8_t>(value));
    }
}

// Takes one 6-bit value; the first of a group completes no byte, the next three complete one each.
// For 19, 22, 5, 46 the kept bits are 76, then 96, then 64, and the bytes come out as 77, 97, 110.
void CpelxBinaryObject::decodeSymbol(std::uint8_t value)
{
    std::uint8_t completed = 0;
    bool hasByte = true;
    switch (decodeState) {
    case 0:
        decodeBits = static_cast<std::uint8_t>(value << 2);
        hasByte = false;
        break;
    case 1:
        completed = static_cast<std::uint8_t>(decodeBits | (value >> 4));
        decodeBits = static_cast<std::uint8_t>(value << 4);
        break;
    case 2:
        completed = static_cast<std::uint8_t>(decodeBits | (value >> 2));
        decodeBits = static_cast<std::uint8_t>(value << 6);
        break;
    default: completed = static_cast<std::uint8_t>(decodeBits | value); break;
    }
    decodeState = (decodeState + 1) % 4;
    if (!hasByte)
        return;
    // Checked after decodeState has moved on, so the group position stays right while bytes are
    // dropped.
    if (data.size() >= MaxDataSize) {
        truncated = true;
        return;
    }
    data.push_back(completed);
}
