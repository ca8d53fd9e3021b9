// Mosaics and their panorama, horizon, hot spots and addresses.
#include "../PelxTestSupport.h"

#include <app_service/scenexml/CpelxCameraInfo.h>
#include <app_service/scenexml/CpelxContourMask.h>
#include <app_service/scenexml/CpelxHorizon.h>
#include <app_service/scenexml/CpelxHotSpot.h>
#include <app_service/scenexml/CpelxMosaic.h>
#include <app_service/scenexml/CpelxPanorama.h>
#include <app_service/scenexml/CpelxRenderArea.h>
#include <app_service/scenexml/CpelxRotation.h>
#include <app_service/scenexml/CpelxStitching.h>
#include <app_service/scenexml/CpelxURLAddress.h>
#include <app_service/scenexml/CxmlTranscoder.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using PelxTestSupport::childTags;
using PelxTestSupport::written;

namespace {

// Checks how the mosaic element classes write themselves as XML, read attributes back and copy
// their content. Each row pairs a factory with the exact text expected; the parameterised test
// calls the factory, passes the element to written and compares the two. The factories set a mix
// of default, extreme and unlisted values, so the expected text shows both what is written and
// what is left out. The plain tests build elements locally and check defaults, list bounds,
// repeated children and copyFrom. Tests share no elements, since each run builds its own.
struct WriteCase {
    const char* name;
    std::function<std::unique_ptr<CxmlElement>()> make;
    const char* expected;
};

class MosaicPartWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MosaicPartWriteTest, WritesOnlyValuesThatDifferFromTheDefaults)
{
    // The temporary pointer returned by make lives until the end of this full expression, so the
    // element outlives the call to written.
    EXPECT_EQ(written(*GetParam().make()), GetParam().expected);
}

using PelxTestSupport::fresh;

std::unique_ptr<CxmlElement> filledMosaic()
{
    auto element = std::make_unique<CpelxMosaic>();
    element->setN(L"m");
    // The largest 32-bit unsigned value must come out as 4294967295; a signed conversion on the
    // way would turn it into -1.
    element->setCi(4294967295u);
    // The run 1, 2, 3 is folded into a range and 5 stands alone, giving sl="1-3 5".
    for (int value : {1, 2, 3, 5})
        element->addSl(value);
    element->setGcu(0.5);
    // This equals the default of 1.0, so gcl is missing from the expected text while gcu, set to
    // 0.5, is written.
    element->setGcl(1.0);
    return element;
}

std::unique_ptr<CxmlElement> mosaicWithUnsortedList()
{
    auto element = std::make_unique<CpelxMosaic>();
    // Ranges come from neighbours in list order, not from sorted values: 2 and 3 are separated by
    // 7, so the text stays "2 7 3".
    for (int value : {2, 7, 3})
        element->addSl(value);
    return element;
}

std::unique_ptr<CxmlElement> filledPanorama()
{
    // Numbers in the listed attributes become words, here pf 1 to "qt4", if 13 to "hdr" and int 7
    // to "lanczos5". vh is left unset yet still appears as "0", because vw and vh are written even
    // at their defaults.
    auto element = std::make_unique<CpelxPanorama>();
    element->setPf(1);
    element->setIf(13);
    element->setInt(7);
    element->setFx(false);
    element->setVw(640);
    element->setCx(1);
    element->setW(3);
    element->setRenderorder(true);
    return element;
}

std::unique_ptr<CxmlElement> filledHotSpot()
{
    auto element = std::make_unique<CpelxHotSpot>();
    element->setD(L"door");
    element->setTg(9); // outside the list: written as the empty text
    element->setQt(true);
    // Doubles are written with enough digits to restore the same value, so 0.1 becomes
    // 0.10000000000000001 while 2.0 is simply "2".
    element->setP(0.1);
    // Negative zero compares equal to 0.0, so t counts as unchanged and is left out instead of
    // appearing as "-0".
    element->setT(-0.0);
    element->setF(2.0);
    return element;
}

std::unique_ptr<CxmlElement> filledAddress()
{
    auto element = std::make_unique<CpelxURLAddress>();
    element->setT(1);
    // The markup characters must be escaped on output: the text becomes a&lt;b&amp;c.
    element->setA(L"a<b&c");
    return element;
}

std::unique_ptr<CxmlElement> addressOutsideList()
{
    auto element = std::make_unique<CpelxURLAddress>();
    // The last listed number is 4, "other", so 5 has no word and yields t="", the same text as a
    // fresh address with its 0.
    element->setT(5);
    return element;
}

std::unique_ptr<CxmlElement> horizonWithZeroRotation()
{
    auto element = std::make_unique<CpelxHorizon>();
    // The added rotation still holds only zeros, so the horizon remains at its default and the
    // expected output is empty, without even an HZ tag.
    element->addRotation();
    return element;
}

std::unique_ptr<CxmlElement> disabledHorizonWithRotation()
{
    auto element = std::make_unique<CpelxHorizon>();
    // Turning ef off is enough to make the horizon worth writing; the rotation inside then shows
    // only y, as its other values are unchanged.
    element->setEf(false);
    element->addRotation()->setY(1.5);
    return element;
}

// Of the fresh elements only the horizon produces no text; the others keep at least their tag. The
// lambda turns the row name into the test name, so names must be unique and hold only letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, MosaicPartWriteTest,
    ::testing::Values(
        WriteCase{"FreshMosaic", fresh<CpelxMosaic>, "<MOSAIC/>\n"},
        WriteCase{"FreshPanorama", fresh<CpelxPanorama>, "<PAN vw=\"0\" vh=\"0\"/>\n"},
        WriteCase{"FreshHotSpot", fresh<CpelxHotSpot>, "<HS/>\n"},
        WriteCase{"FreshAddress", fresh<CpelxURLAddress>, "<URL t=\"\"/>\n"},
        WriteCase{"FreshHorizon", fresh<CpelxHorizon>, ""},
        WriteCase{"HorizonWithZeroRotation", horizonWithZeroRotation, ""},
        WriteCase{"DisabledHorizonWithRotation", disabledHorizonWithRotation, "<HZ ef=\"0\">\n<R y=\"1.5\"/>\n</HZ>\n"},
        WriteCase{"FilledMosaic", filledMosaic, "<MOSAIC n=\"m\" ci=\"4294967295\" sl=\"1-3 5\" gcu=\"0.5\"/>\n"},
        WriteCase{"UnsortedList", mosaicWithUnsortedList, "<MOSAIC sl=\"2 7 3\"/>\n"},
        WriteCase{"FilledPanorama", filledPanorama,
                  "<PAN pf=\"qt4\" if=\"hdr\" int=\"lanczos5\" fx=\"0\" vw=\"640\" vh=\"0\" cx=\"num\" w=\"3\" "
                  "renderorder=\"1\"/>\n"},
        WriteCase{"FilledHotSpot", filledHotSpot,
                  "<HS d=\"door\" tg=\"\" qt=\"1\" p=\"0.10000000000000001\" f=\"2\"/>\n"},
        WriteCase{"FilledAddress", filledAddress, "<URL t=\"http\" a=\"a&lt;b&amp;c\"/>\n"},
        WriteCase{"AddressOutsideList", addressOutsideList, "<URL t=\"\"/>\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(MosaicPartTest, Defaults)
{
    CpelxPanorama panorama;
    EXPECT_EQ(panorama.getTag(), L"PAN");
    EXPECT_EQ(panorama.getPf(), 9);
    EXPECT_EQ(panorama.getIf(), 1);
    EXPECT_EQ(panorama.getSf(), 1);
    EXPECT_EQ(panorama.getRm(), 3);
    EXPECT_EQ(panorama.getInt(), 2);
    EXPECT_EQ(panorama.getCx(), 2);
    EXPECT_TRUE(panorama.getFx());
    // An untouched panorama still reports that it is not default, which matches the fresh row
    // above where its tag is written. The horizon below reports the opposite and vanishes from the
    // output.
    EXPECT_FALSE(panorama.isDefault());

    CpelxMosaic mosaic;
    EXPECT_EQ(mosaic.getTag(), L"MOSAIC");
    EXPECT_EQ(mosaic.getGcu(), 1.0);
    EXPECT_EQ(mosaic.getGcl(), 1.0);
    EXPECT_EQ(mosaic.getSlCount(), 0u);
    EXPECT_FALSE(mosaic.isDefault());

    CpelxHorizon horizon;
    EXPECT_EQ(horizon.getTag(), L"HZ");
    EXPECT_TRUE(horizon.getEf());
    EXPECT_TRUE(horizon.isDefault());

    CpelxHotSpot hotSpot;
    EXPECT_EQ(hotSpot.getTg(), 1);
    EXPECT_FALSE(hotSpot.isDefault());
    EXPECT_EQ(CpelxURLAddress().getT(), 0);
}

TEST(MosaicPartTest, HorizonIsDefaultOnlyWhileAllItsContentIs)
{
    CpelxHorizon horizon;
    CpelxRotation* rotation = horizon.addRotation();
    EXPECT_TRUE(horizon.isDefault());
    rotation->setZ(1.0);
    EXPECT_FALSE(horizon.isDefault());
    // Putting z back to zero makes the rotation default again, so the final check depends on the
    // unknown child alone.
    rotation->setZ(0.0);
    // A child the reader did not recognise is never dropped with the horizon.
    horizon.addChild(L"UNKNOWN");
    EXPECT_FALSE(horizon.isDefault());
}

TEST(MosaicPartTest, FormatsNumbersOutsideTheListAsEmptyText)
{
    // The checks cover both ends of the lists: 13 lies just above the range for pf and 0 just
    // below that for tg, while 4 still has a word for rm and for the address type.
    EXPECT_EQ(CpelxPanorama::formatPfAttribute(13), L"");
    EXPECT_EQ(CpelxPanorama::formatRmAttribute(4), L"ext");
    EXPECT_EQ(CpelxHotSpot::formatTgAttribute(0), L"");
    EXPECT_EQ(CpelxURLAddress::formatTAttribute(4), L"other");
}

TEST(MosaicPartTest, ParserRowsReadRangesAndReservedWordAttributes)
{
    CxmlTranscoder transcoder;
    CxmlElement readMosaic(L"MOSAIC");
    readMosaic.addAttribute(L"sl", L"1-3 5");
    CpelxMosaic mosaic;
    // Reading reverses the range notation of the writer: "1-3 5" expands to the four values 1, 2,
    // 3 and 5.
    PelxTable::readAttributes(mosaic, readMosaic, transcoder);
    EXPECT_EQ(mosaic.getSlList(), (std::vector<int>{1, 2, 3, 5}));

    CxmlElement readPanorama(L"PAN");
    // The attribute names if and int are C++ keywords, but they are only text here and must reach
    // their members like other names.
    readPanorama.addAttribute(L"if", L"tif");
    readPanorama.addAttribute(L"int", L"nearest");
    readPanorama.addAttribute(L"vw", L"4294967295");
    CpelxPanorama panorama;
    PelxTable::readAttributes(panorama, readPanorama, transcoder);
    EXPECT_EQ(panorama.getIf(), 9);
    EXPECT_EQ(panorama.getInt(), 1);
    EXPECT_EQ(panorama.getVw(), 4294967295u);
    // Recognised attributes end up in typed members and are not also kept as generic ones, which
    // would otherwise be a second copy of the same value.
    EXPECT_EQ(panorama.getAttributeCount(), 0);
}

TEST(MosaicPartTest, IntegerListIndexesOutsideTheListChangeNothing)
{
    CpelxMosaic mosaic;
    mosaic.addSl(4);
    // With one entry the only valid index is 0. Writing to index 1 neither grows the list nor
    // changes it, and reading there gives 0, so callers need getSlCount to tell a missing entry
    // from a stored zero.
    mosaic.setSl(1, 9);
    EXPECT_EQ(mosaic.getSlList(), (std::vector<int>{4}));
    EXPECT_EQ(mosaic.getSl(1), 0);
    mosaic.setSl(0, 6);
    EXPECT_EQ(mosaic.getSl(0), 6);
    mosaic.clearSl();
    EXPECT_EQ(mosaic.getSlCount(), 0u);
}

TEST(MosaicPartTest, SecondSingleChildIsWrittenButNotReachable)
{
    CpelxMosaic mosaic;
    CpelxPanorama* first = mosaic.addPanorama();
    // Each add call creates another child, but the getter stays on the first. Giving the second a
    // different pf makes the two distinguishable in the written text.
    mosaic.addPanorama()->setPf(1);
    EXPECT_EQ(mosaic.getPanorama(), first);
    EXPECT_EQ(written(mosaic), "<MOSAIC>\n<PAN vw=\"0\" vh=\"0\"/>\n<PAN pf=\"qt4\" vw=\"0\" vh=\"0\"/>\n</MOSAIC>\n");

    CpelxHotSpot hotSpot;
    CpelxURLAddress* address = hotSpot.addURLAddress();
    hotSpot.addURLAddress();
    CpelxContourMask* mask = hotSpot.addContourMask();
    hotSpot.addContourMask();
    EXPECT_EQ(hotSpot.getURLAddress(), address);
    EXPECT_EQ(hotSpot.getContourMask(), mask);
    // Two addresses and two masks were added, and all four remain children although only the first
    // of each kind can be reached.
    EXPECT_EQ(hotSpot.getChildCount(), 4);
}

TEST(MosaicPartTest, MosaicCopyOrdersChildrenByMember)
{
    CpelxMosaic source;
    source.setN(L"src");
    source.addSl(8);
    source.addCameraInfo();
    source.addHotSpot()->setD(L"door");
    source.addHorizon()->setEf(false);
    source.addPanorama()->setRm(1);
    source.addRenderArea();
    source.addStitching();
    // An unrecognised child belongs to no member, so copyFrom passes over it: seven children go in
    // and six tags come out.
    source.addChild(L"UNKNOWN");

    CpelxMosaic copy;
    EXPECT_TRUE(copy.copyFrom(source));
    EXPECT_EQ(copy.getN(), L"src");
    EXPECT_EQ(copy.getSlList(), (std::vector<int>{8}));
    // The copy does not repeat the order of the add calls, which began with the camera info; it
    // follows a fixed member order that puts the stitching first and the camera info last.
    EXPECT_EQ(childTags(copy), (std::vector<std::wstring>{L"STITCH", L"PAN", L"RDA", L"HZ", L"HS", L"CINF"}));
    EXPECT_EQ(copy.getPanorama()->getRm(), 1);
    EXPECT_FALSE(copy.getHorizon()->getEf());
    EXPECT_EQ(copy.getHotSpot(0)->getD(), L"door");
    EXPECT_EQ(copy.getHotSpot(1), nullptr);
}

TEST(MosaicPartTest, HotSpotAndHorizonCopyTheirChildren)
{
    CpelxHotSpot source;
    source.setP(1.25);
    source.addURLAddress()->setA(L"x");
    source.addContourMask();
    CpelxHotSpot copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.getP(), 1.25);
    // The address was added before the mask, yet the copy lists the mask first, again by member
    // order.
    EXPECT_EQ(childTags(copy), (std::vector<std::wstring>{L"CTR", L"URL"}));
    EXPECT_EQ(copy.getURLAddress()->getA(), L"x");

    CpelxHorizon horizon;
    horizon.addRotation()->setX(3.0);
    CpelxHorizon horizonCopy;
    // The target already owns a rotation. Copying must fill that object in place, so pointers held
    // to it stay valid and the child count stays at 1.
    CpelxRotation* kept = horizonCopy.addRotation();
    horizonCopy.copyFrom(horizon);
    EXPECT_EQ(horizonCopy.getRotation(), kept);
    EXPECT_EQ(kept->getX(), 3.0);
    EXPECT_EQ(horizonCopy.getChildCount(), 1);
}

} // namespace
