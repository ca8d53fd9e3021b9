#include <zlib.h>

#include <Validater.h>
#include <algorithm>
#include <cstring>

namespace {

const char kMarker[] = "\n#KVL-LOG-END#1#\n";
constexpr unsigned long long kMarkerLength = sizeof(kMarker) - 1;
constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

// xorshift64*: each step yields eight key bytes, lowest byte first.
class KeyStream {
public:
    uint64_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }

private:
    uint64_t m_state = kSeed;
};

// XORs the key stream into the bytes [offset, offset + length) of a stream
// that starts at byte 0, so the tail of a big file can be decoded alone.
void ApplyKeyStream(unsigned char* bytes, unsigned long long offset, unsigned long long length)
{
    KeyStream stream;
    unsigned long long position = 0;
    const unsigned long long end = offset + length;
    while (position + 8 <= offset) {
        stream.Next();
        position += 8;
    }
    while (position < end) {
        const uint64_t key = stream.Next();
        for (int k = 0; k < 8 && position < end; ++k, ++position) {
            if (position >= offset)
                bytes[position - offset] ^= static_cast<unsigned char>(key >> (8 * k));
        }
    }
}

uint32_t Crc32(const unsigned char* bytes, unsigned long long length)
{
    // zlib takes the length as uInt; big buffers go in pieces.
    constexpr unsigned long long kPiece = 1ull << 30;
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const unsigned long long piece = std::min(length, kPiece);
        crc = crc32(crc, bytes, static_cast<uInt>(piece));
        bytes += piece;
        length -= piece;
    }
    return static_cast<uint32_t>(crc);
}

} // namespace

const char* Validater::chaos_string()
{
    return kMarker;
}

uint32_t Validater::enc(char* data, unsigned long long length)
{
    if (data == nullptr)
        return Crc32(nullptr, 0);
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    const uint32_t crc = Crc32(bytes, length);
    ApplyKeyStream(bytes, 0, length);
    return crc;
}

uint32_t Validater::dec(char* data, unsigned long long length)
{
    if (data == nullptr)
        return Crc32(nullptr, 0);
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    ApplyKeyStream(bytes, 0, length);
    return Crc32(bytes, length);
}

bool Validater::isEncodedLog(const char* data, unsigned long long length)
{
    if (data == nullptr || length < kMarkerLength)
        return false;
    const unsigned long long offset = length - kMarkerLength;
    unsigned char tail[kMarkerLength];
    std::memcpy(tail, data + offset, kMarkerLength);
    ApplyKeyStream(tail, offset, kMarkerLength);
    return std::memcmp(tail, kMarker, kMarkerLength) == 0;
}
