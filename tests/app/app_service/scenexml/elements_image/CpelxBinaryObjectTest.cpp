#include "../PelxTestSupport.h"

#include <app_service/scenexml/CpelxBinaryObject.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> dataOf(const CpelxBinaryObject& blob)
{
    const std::uint8_t* first = blob.getData();
    return first == nullptr ? std::vector<std::uint8_t>()
                            : std::vector<std::uint8_t>(first, first + blob.getDataSize());
}

std::unique_ptr<CpelxBinaryObject> decoded(std::initializer_list<std::wstring> chunks)
{
    auto blob = std::make_unique<CpelxBinaryObject>();
    for (const std::wstring& chunk : chunks)
        blob->appendText(chunk);
    return blob;
}

TEST(CpelxBinaryObjectTest, FreshElementIsLeftOut)
{
    CpelxBinaryObject blob;
    EXPECT_EQ(blob.getTag(), L"VBLOB");
    EXPECT_EQ(blob.getS(), 0u);
    EXPECT_EQ(blob.getData(), nullptr);
    EXPECT_FALSE(blob.hasText());
    EXPECT_TRUE(blob.isDefault());
    EXPECT_EQ(PelxTestSupport::written(blob), "");
}

struct SetDataCase {
    const char* name;
    std::string bytes;
    std::vector<std::uint8_t> data;
    unsigned int pad;
    const char* content;
};

class CpelxBinaryObjectSetDataTest : public ::testing::TestWithParam<SetDataCase> {};

TEST_P(CpelxBinaryObjectSetDataTest, PadsToGroupsAndWritesBase64)
{
    const SetDataCase& param = GetParam();
    CpelxBinaryObject blob;
    blob.setN(L"key");
    const std::vector<std::uint8_t> bytes = bytesOf(param.bytes);
    ASSERT_TRUE(blob.setData(bytes.data(), static_cast<unsigned int>(bytes.size())));
    EXPECT_EQ(dataOf(blob), param.data);
    EXPECT_EQ(blob.getPad(), param.pad);
    EXPECT_EQ(blob.getS(), bytes.size());
    EXPECT_TRUE(blob.isSizeConsistent());
    EXPECT_EQ(PelxTestSupport::written(blob), "<VBLOB n=\"key\" s=\"" + std::to_string(bytes.size())
                                                  + "\">\n<![CDATA[\n" + param.content + "\n]]>\n</VBLOB>\n");
}

const SetDataCase kSetDataCases[] = {
    {"ThreeBytes", "Man", {77, 97, 110}, 0, "TWFu"},
    {"OneBytePadded", "M", {77, 0, 0}, 2, "TQAA"},
    {"TwoBytesPadded", "Ma", {77, 97, 0}, 1, "TWEA"},
};

INSTANTIATE_TEST_SUITE_P(Lengths, CpelxBinaryObjectSetDataTest, ::testing::ValuesIn(kSetDataCases),
                         [](const ::testing::TestParamInfo<SetDataCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CpelxBinaryObjectTest, SetDataRefusesBadInputAndEmptiesWithZeroLength)
{
    CpelxBinaryObject blob;
    const std::uint8_t byte = 1;
    ASSERT_TRUE(blob.setData(&byte, 1));
    EXPECT_FALSE(blob.setData(nullptr, 4));
    EXPECT_EQ(blob.getS(), 1u);
    ASSERT_TRUE(blob.setData(nullptr, 0));
    EXPECT_EQ(blob.getS(), 0u);
    EXPECT_EQ(blob.getPad(), 0u);
    EXPECT_EQ(blob.getDataSize(), 0u);
    EXPECT_TRUE(blob.isDefault());
}

TEST(CpelxBinaryObjectTest, DataWithSizeZeroIsKept)
{
    auto blob = decoded({L"TWFu"});
    EXPECT_EQ(blob->getS(), 0u);
    EXPECT_TRUE(blob->hasText());
    EXPECT_FALSE(blob->isDefault());
    EXPECT_EQ(PelxTestSupport::written(*blob), "<VBLOB n=\"\" s=\"0\">\n<![CDATA[\nTWFu\n]]>\n</VBLOB>\n");
}

TEST(CpelxBinaryObjectTest, BreaksLinesAfterSixtySymbolsWithIndentation)
{
    std::vector<std::uint8_t> bytes(48, 0xFF);
    CpelxBinaryObject* blob = new CpelxBinaryObject();
    ASSERT_TRUE(blob->setData(bytes.data(), 48));
    CxmlElement parent(L"PREFS");
    parent.addChild(blob);
    std::wostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(parent);
    const std::wstring line(60, L'/');
    EXPECT_EQ(stream.str(), L"<PREFS>\n\t<VBLOB n=\"\" s=\"48\">\n\t<![CDATA[\n\t" + line
                                + L"\n\t////\n\t]]>\n\t</VBLOB>\n</PREFS>\n");
}

struct DecodeCase {
    const char* name;
    std::vector<std::wstring> chunks;
    std::string bytes;
};

class CpelxBinaryObjectDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CpelxBinaryObjectDecodeTest, DecodesContent)
{
    CpelxBinaryObject blob;
    for (const std::wstring& chunk : GetParam().chunks)
        blob.appendText(chunk);
    EXPECT_EQ(dataOf(blob), bytesOf(GetParam().bytes));
    EXPECT_EQ(blob.getS(), 0u);
    EXPECT_EQ(blob.getPad(), 0u);
}

const DecodeCase kDecodeCases[] = {
    {"Plain", {L"TWFu"}, "Man"},
    {"LineFeedInside", {L"TW\nFu"}, "Man"},
    {"FilledGroup", {L"TQ=="}, "M"},
    {"UnfilledGroup", {L"TQ"}, "M"},
    {"SplitInsideGroup", {L"TW", L"FuTW", L"Fu"}, "ManMan"},
    {"NonAsciiSkipped", {L"T\u00e9W\u4e2dFu"}, "Man"},
    {"Empty", {L""}, ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, CpelxBinaryObjectDecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(CpelxBinaryObjectTest, PartialGroupIsWrittenWithFill)
{
    auto blob = decoded({L"TQ"});
    blob->setS(1);
    EXPECT_EQ(PelxTestSupport::written(*blob), "<VBLOB n=\"\" s=\"1\">\n<![CDATA[\nTQ==\n]]>\n</VBLOB>\n");
}

TEST(CpelxBinaryObjectTest, WrittenPaddedDataReadsBack)
{
    CpelxBinaryObject blob;
    const std::uint8_t letter = 'M';
    ASSERT_TRUE(blob.setData(&letter, 1));
    CpelxBinaryObject read;
    read.setS(1);
    read.appendText(CpelxBinaryObject::encode(dataOf(blob), L"\n"));
    EXPECT_EQ(dataOf(read), (std::vector<std::uint8_t>{77, 0, 0}));
    EXPECT_EQ(read.getValidSize(), 1u);
    EXPECT_TRUE(read.isSizeConsistent());
}

// A declared size is never trusted beyond the bytes really held.
TEST(CpelxBinaryObjectTest, DeclaredSizeIsCheckedAgainstData)
{
    auto blob = decoded({L"TWFu"});
    blob->setS(1000);
    EXPECT_EQ(blob->getValidSize(), 3u);
    EXPECT_FALSE(blob->isSizeConsistent());
    blob->setS(3);
    EXPECT_TRUE(blob->isSizeConsistent());
    auto longer = decoded({L"TWFuTWFu"});
    longer->setS(1);
    EXPECT_EQ(longer->getValidSize(), 1u);
    EXPECT_FALSE(longer->isSizeConsistent());
}

TEST(CpelxBinaryObjectTest, DecodingStopsAtTheSizeLimit)
{
    const std::size_t nearLimit = CpelxBinaryObject::MaxDataSize - CpelxBinaryObject::MaxDataSize % 3 - 3;
    std::vector<std::uint8_t> bytes(nearLimit, 7);
    CpelxBinaryObject blob;
    ASSERT_TRUE(blob.setData(bytes.data(), static_cast<unsigned int>(nearLimit)));
    bytes.clear();
    bytes.shrink_to_fit();
    blob.appendText(std::wstring(16, L'A')); // 12 bytes, more than fit
    EXPECT_EQ(blob.getDataSize(), CpelxBinaryObject::MaxDataSize);
    EXPECT_TRUE(blob.isDataTruncated());

    EXPECT_FALSE(blob.setData(blob.getData(), static_cast<unsigned int>(CpelxBinaryObject::MaxDataSize + 1)));
}

TEST(CpelxBinaryObjectTest, CopyTakesDataAndDecoderState)
{
    auto source = decoded({L"TW"});
    source->setN(L"blob");
    source->setS(3);
    source->addAttribute(L"extra", L"1");
    CpelxBinaryObject target;
    EXPECT_TRUE(target.copyFrom(*source));
    target.appendText(L"Fu");
    EXPECT_EQ(dataOf(target), bytesOf("Man"));
    EXPECT_EQ(target.getN(), L"blob");
    EXPECT_EQ(target.getS(), 3u);
    EXPECT_EQ(target.getAttributeCount(), 0);
}

} // namespace
