#include <gtest/gtest.h>

#include <RenderSettings.h>

namespace {

struct TextureSizeCase {
    const char* text;
    int size; // 0: the graphics system chooses
};

class FixedTextureSizeTest : public ::testing::TestWithParam<TextureSizeCase> {};

TEST_P(FixedTextureSizeTest, OnlyAPositiveWholeNumberFixesTheSize)
{
    EXPECT_EQ(Kvl::FixedMaxTextureSize(QString::fromUtf8(GetParam().text)), GetParam().size);
}

const TextureSizeCase kSizes[] = {{"AUTO", 0},   {"0", 0},     {"-512", 0}, {"2048", 2048}, {" 4096 ", 4096},
                                  {"2048px", 0}, {"0x800", 0}, {"", 0},     {"1e3", 0},     {"99999999999", 0}};

INSTANTIATE_TEST_SUITE_P(Texts, FixedTextureSizeTest, ::testing::ValuesIn(kSizes));

} // namespace
