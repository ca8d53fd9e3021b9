// The log encoder: round trips, the marker check and one fixed vector that
// pins the format, so that logs written by older builds still decode.
#include <gtest/gtest.h>

#include <Validater.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies by the string's length, so NUL bytes inside the text are kept.
std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// Fills the buffer from a xorshift generator with a fixed start, so the bytes look irregular yet
// are the same in every run. The start must not be zero, since the generator would then stay at
// zero.
std::vector<char> Pattern(size_t size)
{
    std::vector<char> bytes(size);
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

// The marker is appended before encoding, so text and marker go through a single enc call.
std::vector<char> EncodedLog(const std::string& text)
{
    std::vector<char> bytes = Bytes(text + Validater::chaos_string());
    Validater::enc(bytes.data(), bytes.size());
    return bytes;
}

struct RoundTripCase {
    const char* name;
    std::vector<char> plain;
};

class ValidaterRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ValidaterRoundTrip, DecodesToThePlainBytesWithTheSameLengthAndCrc)
{
    const std::vector<char>& plain = GetParam().plain;
    std::vector<char> bytes = plain;

    // enc works in place, so the encoding is done on a copy and the plain bytes remain for
    // comparison.
    const uint32_t plainCrc = Validater::enc(bytes.data(), bytes.size());
    ASSERT_EQ(bytes.size(), plain.size());
    // Of the four inputs, the 15-byte text and the 1 MiB pattern get this check; an empty buffer
    // has nothing that could change.
    if (plain.size() > 8) {
        EXPECT_NE(bytes, plain);
    }

    const uint32_t decodedCrc = Validater::dec(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, plain);
    EXPECT_EQ(decodedCrc, plainCrc);
}

// The length 15 is passed because the literal holds NULs at which a plain conversion to
// std::string would stop. It counts the 14 written characters and the terminating NUL.
INSTANTIATE_TEST_SUITE_P(Inputs, ValidaterRoundTrip,
                         ::testing::Values(RoundTripCase{"Empty", {}}, RoundTripCase{"OneByte", {'x'}},
                                           RoundTripCase{"OneMiB", Pattern(1 << 20)},
                                           RoundTripCase{"TextWithNul", Bytes(std::string("line\0one\n\0\0two", 15))}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(Validater, KnownVectorFixesTheFormat)
{
    std::vector<char> bytes = Bytes("0123456789abcdef");
    const uint32_t crc = Validater::enc(bytes.data(), bytes.size());

    const unsigned char expected[16] = {0x4a, 0x79, 0x13, 0xa9, 0xd6, 0x86, 0xb5, 0x3a,
                                        0x5f, 0xa4, 0x9f, 0x93, 0x1a, 0x28, 0xa1, 0x32};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);
    // The checksum is pinned next to the bytes, as a change to it alone would pass the round trip
    // tests.
    EXPECT_EQ(crc, 0x68c4f033u);
}

TEST(Validater, EveryCallRestartsTheKeyStream)
{
    std::vector<char> first = Bytes("same text");
    std::vector<char> second = first;
    Validater::enc(first.data(), first.size());
    // State carried over from the first call would make this buffer differ from the first.
    Validater::enc(second.data(), second.size());
    EXPECT_EQ(first, second);
}

TEST(Validater, MarkerIsTheFixedText)
{
    // The marker is part of the log format: with another text, logs already written would no
    // longer be recognised.
    EXPECT_STREQ(Validater::chaos_string(), "\n#KVL-LOG-END#1#\n");
}

TEST(Validater, IsEncodedLogDetectsTheMarkerAndLeavesTheBytes)
{
    // The marker starts at offset 100,009, so it has to be found far from the start of the buffer.
    const std::vector<char> log = EncodedLog(std::string(100000, 'a') + "last line");
    const std::vector<char> copy = log;
    EXPECT_TRUE(Validater::isEncodedLog(log.data(), log.size()));
    EXPECT_EQ(log, copy);

    const std::vector<char> markerOnly = EncodedLog("");
    EXPECT_TRUE(Validater::isEncodedLog(markerOnly.data(), markerOnly.size()));
}

TEST(Validater, IsEncodedLogRefusesOtherBytes)
{
    // Plain text with the marker, a log cut short, and a text too short for it.
    const std::string plain = std::string("text") + Validater::chaos_string();
    EXPECT_FALSE(Validater::isEncodedLog(plain.data(), plain.size()));

    const std::vector<char> log = EncodedLog("some log");
    // One byte less cuts off the marker's final line break, and a partial marker must not count.
    EXPECT_FALSE(Validater::isEncodedLog(log.data(), log.size() - 1));

    // These bytes are encoded and longer than the 17-byte marker, so the refusal can come only
    // from the marker being absent.
    std::vector<char> noMarker = Bytes("a log without its end marker");
    Validater::enc(noMarker.data(), noMarker.size());
    EXPECT_FALSE(Validater::isEncodedLog(noMarker.data(), noMarker.size()));

    EXPECT_FALSE(Validater::isEncodedLog("", 0));
    EXPECT_FALSE(Validater::isEncodedLog(nullptr, 0));
}

} // namespace
