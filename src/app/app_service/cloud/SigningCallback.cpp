/*
 * Packs a text into a self-describing buffer and unpacks it again. SigningCallback lays the text
 * out as 16-bit units and passes them to WrapSigningBytes; UnwrapSigningBytes reverses that second
 * step. The buffer holds its total length at offset 0, the marker length at 2, the marker
 * positions from 4 and the interleaved bytes from 350. Wrapping and unwrapping share these offsets
 * and the scrambling, so a change to one side needs the same change to the other.
 */
#include "SigningCallback.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace Kvl::Services {

namespace {

constexpr int kMarkerLength = 173;
constexpr int kHeaderLength = 4 + 2 * kMarkerLength;     // 350
constexpr int kOverhead = kHeaderLength + kMarkerLength; // 523

// 172 characters of the base64 alphabet and a zero byte. Mixed into every
// wrapped buffer so that a reader can tell the format; not a secret.
const char kMarker[kMarkerLength] =
    "S2VsdnJhIHNpZ25pbmcgbWFya2VyOiB0aGUgd3JhcHBlZCB0ZXh0IG9mIGEgc2lnbmluZywgaW50ZXJsZWF2ZWQgd2l0aCB0aGlzIGNvbnN0"
    "YW50LiBJdCBoaWRlcyBub3RoaW5nIGFuZCBwcm90ZWN0cyBub3RoaW5nLgQUJDRE";

// Swaps the bytes of each pair (an odd last byte stays), then reverses the whole.
QByteArray Scrambled(QByteArray bytes)
{
    // "abcde" becomes "badce" after the swaps and "ecdab" after the reversal. Unscrambled must
    // reverse first, so that an odd byte is last again and the pairs line up as they did here.
    char* data = bytes.data();
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(data[i], data[i + 1]);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// The inverse of Scrambled.
QByteArray Unscrambled(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    char* data = bytes.data();
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(data[i], data[i + 1]);
    return bytes;
}

// Low byte first, whatever the machine's byte order: 525 is stored as 0D 02.
void PutNumber(QByteArray& bytes, int offset, int value)
{
    bytes[offset] = static_cast<char>(value & 0xff);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

int16_t GetNumber(const QByteArray& bytes, int offset)
{
    // The casts to unsigned keep a byte of 0x80 or above from being sign-extended and overwriting
    // the other half.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

QByteArray Marker()
{
    return QByteArray(kMarker, kMarkerLength);
}

} // namespace

QByteArray WrapSigningBytes(const QByteArray& input)
{
    if (input.isEmpty() || input.size() > kMaxWrappedInput)
        return {};
    const QByteArray data = Scrambled(input);
    const QByteArray marker = Scrambled(Marker());
    QByteArray output(input.size() + kOverhead, '\0');
    PutNumber(output, 0, output.size());
    PutNumber(output, 2, kMarkerLength);
    int dataIndex = 0;
    int markerIndex = 0;
    int position = 0;
    // For a 2-byte input the area starts data, marker, data, marker, and the other 171 marker
    // bytes follow. The recorded positions are then 1, 3, 4, 5 and so on up to 174, counted from
    // the start of the area, and the buffer has 525 bytes.
    bool takeData = true;
    while (dataIndex < data.size() || markerIndex < marker.size()) {
        // One byte of each in turn, the input first; the rest of the longer follows.
        const bool fromData = dataIndex < data.size() && (takeData || markerIndex >= marker.size());
        if (fromData) {
            output[kHeaderLength + position] = data[dataIndex++];
        } else {
            PutNumber(output, 4 + 2 * markerIndex, position);
            output[kHeaderLength + position] = marker[markerIndex++];
        }
        takeData = !fromData;
        ++position;
    }
    return output;
}

bool UnwrapSigningBytes(const QByteArray& wrapped, QByteArray& input)
{
    if (wrapped.size() < kOverhead || GetNumber(wrapped, 0) != wrapped.size() || GetNumber(wrapped, 2) != kMarkerLength)
        return false;
    QByteArray data;
    QByteArray marker;
    const int areaLength = wrapped.size() - kHeaderLength;
    for (int position = 0; position < areaLength; ++position) {
        const char byte = wrapped[kHeaderLength + position];
        // The positions were written in ascending order, so comparing with the next one is enough.
        // The size test comes first: once the marker is complete, the offset would point past the
        // position table.
        if (marker.size() < kMarkerLength && GetNumber(wrapped, 4 + 2 * marker.size()) == position)
            marker += byte;
        else
            data += byte;
    }
    if (marker.size() != kMarkerLength || Unscrambled(marker) != Marker())
        return false;
    input = Unscrambled(data);
    return input.size() == wrapped.size() - kOverhead;
}

int SigningCallback(const wchar_t* text, char* buffer, int capacity)
{
    if (!text)
        return -1;
    const QString utf16 = QString::fromWCharArray(text);
    // Counts bytes with the terminating zero, in 64 bits so that the doubling cannot overflow. An
    // empty text still gives 2 bytes; 16121 units give 32244, the largest size accepted.
    const qint64 n = (static_cast<qint64>(utf16.size()) + 1) * 2;
    if (n <= 0 || n > kMaxWrappedInput)
        return -1;
    // The text's 16-bit characters and their terminating zero, little-endian.
    QByteArray input(static_cast<int>(n), '\0');
    for (int i = 0; i < utf16.size(); ++i) {
        input[2 * i] = static_cast<char>(utf16[i].unicode() & 0xff);
        input[2 * i + 1] = static_cast<char>(utf16[i].unicode() >> 8);
    }
    QByteArray wrapped = WrapSigningBytes(input);
    input.fill('\0');
    if (wrapped.isEmpty())
        return 0;
    const int length = wrapped.size();
    if (buffer && capacity > 0) {
        // Tested before the copy, so a buffer that is too small is left untouched.
        if (capacity < length) {
            wrapped.fill('\0');
            return -1;
        }
        std::memcpy(buffer, wrapped.constData(), static_cast<size_t>(length));
    }
    wrapped.fill('\0');
    return length;
}

} // namespace Kvl::Services
