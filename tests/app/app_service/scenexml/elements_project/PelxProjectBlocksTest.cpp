// Export preferences, materials, clusters, camera constraints, tracks and
// reference systems.
#include "../PelxTestSupport.h"

#include <app_service/scenexml/CpelxBinaryObject.h>
#include <app_service/scenexml/CpelxBoundingBox.h>
#include <app_service/scenexml/CpelxCameraConstraint.h>
#include <app_service/scenexml/CpelxCluster.h>
#include <app_service/scenexml/CpelxColor.h>
#include <app_service/scenexml/CpelxExportPreferences.h>
#include <app_service/scenexml/CpelxGis.h>
#include <app_service/scenexml/CpelxHotSpot.h>
#include <app_service/scenexml/CpelxIntegerValue.h>
#include <app_service/scenexml/CpelxKeyGroup.h>
#include <app_service/scenexml/CpelxKeyPoint.h>
#include <app_service/scenexml/CpelxMaterial.h>
#include <app_service/scenexml/CpelxPanorama.h>
#include <app_service/scenexml/CpelxPosition.h>
#include <app_service/scenexml/CpelxRealValue.h>
#include <app_service/scenexml/CpelxReferenceAxis.h>
#include <app_service/scenexml/CpelxReferenceDistance.h>
#include <app_service/scenexml/CpelxReferenceSystem.h>
#include <app_service/scenexml/CpelxTextureMap.h>
#include <app_service/scenexml/CpelxTimeRange.h>
#include <app_service/scenexml/CpelxTrack.h>
#include <app_service/scenexml/CpelxTransform.h>
#include <app_service/scenexml/CpelxURLAddress.h>
#include <app_service/scenexml/CpelxXref.h>
#include <app_service/scenexml/CxmlTranscoder.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using PelxTestSupport::childTags;
using PelxTestSupport::written;

namespace {

// Exercises the project-level elements: export preferences, materials, clusters, camera
// constraints, tracks and reference systems. Table rows feed factories to one parameterised test,
// which compares the written XML, and feed static parse functions to another, which compares the
// resulting numbers. The remaining tests work on local elements and pin down how typed members
// relate to the general child list: which child a getter returns, what removal leaves behind and
// what copyFrom carries over. The material tests come last, as their colour and texture map
// compete for one role.
struct WriteCase {
    const char* name;
    std::function<std::unique_ptr<CxmlElement>()> make;
    const char* expected;
};

class ProjectBlockWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProjectBlockWriteTest, WritesOnlyValuesThatDifferFromTheDefaults)
{
    // The element is kept in a local because it is used twice. Even the fresh rows must report
    // that they are not default, which goes with their bare tag being written.
    std::unique_ptr<CxmlElement> element = GetParam().make();
    EXPECT_FALSE(element->isDefault());
    EXPECT_EQ(written(*element), GetParam().expected);
}

using PelxTestSupport::fresh;

std::unique_ptr<CxmlElement> filledExportPreferences()
{
    auto element = std::make_unique<CpelxExportPreferences>();
    // The number 8 maps to "mi". The default is 3, so the attribute has to appear.
    element->setUlin(8);
    element->setUang(5); // outside the list: written as the empty text
    element->setStart(0);
    element->setAnim(true);
    // No word belongs to 0, but it differs from the default of 1, so the attribute is written with
    // empty text and not left out.
    element->setUfb(0);
    // This repeats the default, so ipd is missing from the expected text even though its setter
    // was called.
    element->setIpd(100);
    element->setLs(2.5);
    element->setForviewer(true);
    // Zero is not the default here, which is 5, so complvl="0" must be written. Leaving out zeros
    // in general would lose this setting.
    element->setComplvl(0);
    element->setUpaxis(1);
    return element;
}

std::unique_ptr<CxmlElement> filledMaterial()
{
    auto element = std::make_unique<CpelxMaterial>();
    // The highest 32-bit unsigned value checks that the index is written without passing through a
    // signed type.
    element->setI(4294967295u);
    element->setN(L"wood");
    element->setA(0.25);
    return element;
}

std::unique_ptr<CxmlElement> filledCameraConstraint()
{
    auto element = std::make_unique<CpelxCameraConstraint>();
    element->setK(6);
    // Both this 0 and the 4 given to a on the next line have no word and differ from their
    // defaults, 1 and 0, so each is written as empty text.
    element->setIs(0);
    element->setA(4);
    element->setEf(false);
    // Negative zero equals the default in a floating-point comparison, so ux is left out while
    // uy="0.5" is written.
    element->setUx(-0.0);
    element->setUy(0.5);
    element->setCamid(4294967295u);
    return element;
}

std::unique_ptr<CxmlElement> filledReferenceSystem()
{
    auto element = std::make_unique<CpelxReferenceSystem>();
    element->setI(4294967295u);
    // The quotation mark would end the attribute value early, so the writer has to turn it into
    // &quot;.
    element->setN(L"a\"b");
    element->setL0(7);
    return element;
}

std::unique_ptr<CxmlElement> filledCluster()
{
    auto element = std::make_unique<CpelxCluster>();
    element->setI(3);
    element->setN(L"c");
    return element;
}

std::unique_ptr<CxmlElement> filledTrack()
{
    auto element = std::make_unique<CpelxTrack>();
    element->setI(12);
    // The child forces an opening and a closing tag, with the position on a line of its own. Only
    // x differs from zero, so only x is written.
    element->addPosition()->setX(0.5);
    return element;
}

// Attributes are expected in a fixed order and the comparison is on the exact text, so changing
// the order in an element's attribute table breaks these rows. Row names become test names and
// must be unique and alphanumeric, underscores aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectBlockWriteTest,
    ::testing::Values(
        WriteCase{"FreshExportPreferences", fresh<CpelxExportPreferences>, "<EXPORT/>\n"},
        WriteCase{"FreshMaterial", fresh<CpelxMaterial>, "<MTL/>\n"},
        WriteCase{"FreshCluster", fresh<CpelxCluster>, "<XCLUSTER/>\n"},
        WriteCase{"FreshCameraConstraint", fresh<CpelxCameraConstraint>, "<CCSTR/>\n"},
        WriteCase{"FreshTrack", fresh<CpelxTrack>, "<TRK/>\n"},
        WriteCase{"FreshReferenceSystem", fresh<CpelxReferenceSystem>, "<RSYS/>\n"},
        WriteCase{"FilledExportPreferences", filledExportPreferences,
                  "<EXPORT ulin=\"mi\" uang=\"\" start=\"0\" anim=\"1\" ufb=\"\" ls=\"2.5\" forviewer=\"1\" "
                  "complvl=\"0\" upaxis=\"xvector\"/>\n"},
        WriteCase{"FilledMaterial", filledMaterial, "<MTL i=\"4294967295\" n=\"wood\" a=\"0.25\"/>\n"},
        WriteCase{"FilledCameraConstraint", filledCameraConstraint,
                  "<CCSTR k=\"pos\" is=\"\" a=\"\" ef=\"0\" uy=\"0.5\" camid=\"4294967295\"/>\n"},
        WriteCase{"FilledReferenceSystem", filledReferenceSystem, "<RSYS i=\"4294967295\" n=\"a&quot;b\" l0=\"7\"/>\n"},
        WriteCase{"FilledCluster", filledCluster, "<XCLUSTER i=\"3\" n=\"c\"/>\n"},
        WriteCase{"FilledTrack", filledTrack, "<TRK i=\"12\">\n<P x=\"0.5\"/>\n</TRK>\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(ProjectBlockTest, ExportPreferencesDefaults)
{
    CpelxExportPreferences element;
    EXPECT_EQ(element.getTag(), L"EXPORT");
    EXPECT_EQ(element.getUlin(), 3);
    EXPECT_EQ(element.getUang(), 1);
    EXPECT_EQ(element.getStart(), 1);
    EXPECT_EQ(element.getUfb(), 1);
    EXPECT_EQ(element.getIpd(), 100);
    EXPECT_EQ(element.getLs(), 1.0);
    EXPECT_EQ(element.getComplvl(), 5);
    EXPECT_EQ(element.getUpaxis(), 2);
    // The six flags are joined into one check, so a failure tells that some flag starts as true
    // but not which one.
    EXPECT_FALSE(element.getAnim() || element.getIpds() || element.getForviewer() || element.getAvatar()
                 || element.getLoadscript() || element.getLoadtex());
    // This looks at attributes only. The same fresh element answers false to isDefault in the
    // write test, so the two calls cannot replace each other.
    EXPECT_TRUE(element.attributesAtDefaults());
}

TEST(ProjectBlockTest, CameraConstraintDefaults)
{
    CpelxCameraConstraint element;
    EXPECT_EQ(element.getTag(), L"CCSTR");
    EXPECT_EQ(element.getK(), 1);
    EXPECT_EQ(element.getIs(), 1);
    // Zero is also what parseAAttribute returns for a text it does not know, such as "w", so an
    // unset axis and an unreadable one look alike.
    EXPECT_EQ(element.getA(), 0);
    EXPECT_TRUE(element.getEf());
    EXPECT_EQ(element.getCamid(), 0u);
    // A single child does not exist until it is added, so callers must be ready for a null
    // pointer.
    EXPECT_EQ(element.getPosition(), nullptr);
    EXPECT_EQ(element.getTimeRangeCount(), 0u);
}

// One row for the text-to-number test. The static parse functions of different classes share one
// signature, so a single std::function member can hold any of them.
struct EnumerationCase {
    const char* name;
    std::function<int(const std::wstring&)> parse;
    std::wstring text;
    int expected;
};

class ElementEnumerationTest : public ::testing::TestWithParam<EnumerationCase> {};

TEST_P(ElementEnumerationTest, ParsesWholeCaseSensitiveText)
{
    // Parsing reports no error: a text that matches no word exactly gives the attribute's fallback
    // number. For example, "fix " with its trailing blank gives 1 and "PLN" in capitals gives 9.
    EXPECT_EQ(GetParam().parse(GetParam().text), GetParam().expected);
}

// Numbers belong to their own attribute: "in" is 5 for ulin but 2 for ufb, so a value must not be
// carried from one to the other. The fallback numbers equal the defaults of fresh elements, such
// as 2 for upaxis and 9 for pf, and the two have to be changed together.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementEnumerationTest,
    ::testing::Values(EnumerationCase{"UlinUpperCaseM", CpelxExportPreferences::parseUlinAttribute, L"M", 3},
                      EnumerationCase{"UlinInches", CpelxExportPreferences::parseUlinAttribute, L"in", 5},
                      EnumerationCase{"UfbInches", CpelxExportPreferences::parseUfbAttribute, L"in", 2},
                      EnumerationCase{"UangEmpty", CpelxExportPreferences::parseUangAttribute, L"", 1},
                      EnumerationCase{"UpaxisLast", CpelxExportPreferences::parseUpaxisAttribute, L"mzvector", 6},
                      EnumerationCase{"UpaxisOther", CpelxExportPreferences::parseUpaxisAttribute, L"z", 2},
                      EnumerationCase{"AxisW", CpelxCameraConstraint::parseAAttribute, L"w", 0},
                      EnumerationCase{"AxisUpperX", CpelxCameraConstraint::parseAAttribute, L"X", 0},
                      EnumerationCase{"AxisZ", CpelxCameraConstraint::parseAAttribute, L"z", 3},
                      EnumerationCase{"IsK", CpelxCameraConstraint::parseIsAttribute, L"k", 3},
                      EnumerationCase{"KFixTrailingBlank", CpelxCameraConstraint::parseKAttribute, L"fix ", 1},
                      EnumerationCase{"PfUpperCase", CpelxPanorama::parsePfAttribute, L"PLN", 9},
                      EnumerationCase{"PfLast", CpelxPanorama::parsePfAttribute, L"ivpcube", 12},
                      EnumerationCase{"IfUpperCase", CpelxPanorama::parseIfAttribute, L"JPG", 1},
                      EnumerationCase{"IfPng", CpelxPanorama::parseIfAttribute, L"png", 5},
                      EnumerationCase{"SfMost", CpelxPanorama::parseSfAttribute, L"most", 4},
                      EnumerationCase{"RmOther", CpelxPanorama::parseRmAttribute, L"", 3},
                      EnumerationCase{"IntOther", CpelxPanorama::parseIntAttribute, L"cubic", 2},
                      EnumerationCase{"CxNum", CpelxPanorama::parseCxAttribute, L"num", 1},
                      EnumerationCase{"TgPlay", CpelxHotSpot::parseTgAttribute, L"play", 5},
                      EnumerationCase{"TgOther", CpelxHotSpot::parseTgAttribute, L"jump", 1},
                      EnumerationCase{"UrlFtp", CpelxURLAddress::parseTAttribute, L"ftp", 3},
                      EnumerationCase{"UrlEmpty", CpelxURLAddress::parseTAttribute, L"", 0}),
    [](const ::testing::TestParamInfo<EnumerationCase>& info) { return std::string(info.param.name); });

TEST(ProjectBlockTest, FormatsNumbersOutsideTheListAsEmptyText)
{
    // An unlisted number does not survive being written and read again: uang 5 is written as "",
    // and parsing "" gives 1.
    EXPECT_EQ(CpelxExportPreferences::formatUlinAttribute(9), L"");
    EXPECT_EQ(CpelxExportPreferences::formatUlinAttribute(1), L"mm");
    EXPECT_EQ(CpelxCameraConstraint::formatKAttribute(0), L"");
    EXPECT_EQ(CpelxCameraConstraint::formatAAttribute(2), L"y");
}

TEST(ProjectBlockTest, ParserRowsReadEnumerationsAndKeepUnknownAttributes)
{
    CxmlElement read(L"EXPORT");
    // "M" yields 3, which is the default, so ulin is read correctly and yet does not show up when
    // the element is written again.
    read.addAttribute(L"ulin", L"M");
    read.addAttribute(L"upaxis", L"zvector");
    // No member takes this name, so the attribute is kept as a generic one and written after the
    // known attributes. Without that, loading and saving would lose it.
    read.addAttribute(L"extra", L"1");
    CxmlTranscoder transcoder;
    CpelxExportPreferences element;
    PelxTable::readAttributes(element, read, transcoder);
    EXPECT_EQ(element.getUlin(), 3);
    EXPECT_EQ(element.getUpaxis(), 3);
    EXPECT_EQ(written(element), "<EXPORT upaxis=\"zvector\" extra=\"1\"/>\n");
}

TEST(ProjectBlockTest, SecondSingleChildIsWrittenButNotReachable)
{
    CpelxExportPreferences element;
    CpelxGis* first = element.addGis();
    CpelxGis* second = element.addGis();
    EXPECT_EQ(element.getGis(), first);
    EXPECT_NE(first, second);
    EXPECT_EQ(childTags(element), (std::vector<std::wstring>{L"GIS", L"GIS"}));

    // Removal takes out only the child the getter knows. The second GIS stays in the child list
    // but does not move up, so the getter returns null while the child count is still 1.
    element.removeGis();
    EXPECT_EQ(element.getGis(), nullptr);
    EXPECT_EQ(element.getChildCount(), 1);
    // With the member free again, the next child added becomes the reachable one, even though an
    // older GIS still stands before it.
    CpelxGis* replacement = element.addGis();
    EXPECT_EQ(element.getGis(), replacement);

    CpelxCameraConstraint constraint;
    CpelxPosition* position = constraint.addPosition();
    // The extra position has x set so that the written text shows which is which: the empty one
    // comes first and is the one the getter returns.
    constraint.addPosition()->setX(2.0);
    EXPECT_EQ(constraint.getPosition(), position);
    EXPECT_EQ(written(constraint), "<CCSTR>\n<P/>\n<P x=\"2\"/>\n</CCSTR>\n");
}

TEST(ProjectBlockTest, ListChildIndexesOutsideTheListChangeNothing)
{
    CpelxExportPreferences element;
    element.addIntegerValue();
    // The only entry has index 0, so index 1 is ignored for removal and gives null for reading.
    element.removeIntegerValue(1);
    EXPECT_EQ(element.getIntegerValueCount(), 1u);
    EXPECT_EQ(element.getIntegerValue(1), nullptr);
    EXPECT_EQ(element.getChildCount(), 1);
    // Clearing must empty the general child list along with the typed one; otherwise the element
    // would still be written with values that its getters no longer show.
    element.clearIntegerValue();
    EXPECT_EQ(element.getChildCount(), 0);
}

TEST(ProjectBlockTest, ExportPreferencesCopyOrdersChildrenByMember)
{
    CpelxExportPreferences source;
    source.setComplvl(9);
    source.addGis();
    source.addTransform();
    source.addRealValue()->setV(1.5);
    source.addRealValue()->setV(2.5);
    source.addBinaryObject();
    // Unlike attribute reading, which keeps unknown names, copyFrom does not take over generic
    // attributes, so the copy ends with a count of 0.
    source.addAttribute(L"extra", L"x");

    CpelxExportPreferences copy;
    EXPECT_TRUE(copy.copyFrom(source));
    EXPECT_EQ(copy.getComplvl(), 9);
    // The children were added as GIS, XF, two VREAL and VBLOB, but the copy arranges them by
    // member. Within one kind the order is kept, so the value 2.5 is still at index 1.
    EXPECT_EQ(childTags(copy), (std::vector<std::wstring>{L"VREAL", L"VREAL", L"VBLOB", L"XF", L"GIS"}));
    ASSERT_EQ(copy.getRealValueCount(), 2u);
    EXPECT_EQ(copy.getRealValue(1)->getV(), 2.5);
    EXPECT_NE(copy.getTransform(), nullptr);
    EXPECT_NE(copy.getGis(), nullptr);
    EXPECT_EQ(copy.getAttributeCount(), 0);
}

TEST(ProjectBlockTest, TrackCopyPutsPositionFirst)
{
    CpelxTrack source;
    source.setI(5);
    source.addKeyGroup();
    source.addKeyPoint()->setSid(1);
    source.addKeyPoint()->setSid(2);
    // Added last in the source, the position becomes the first child of the copy. The two key
    // points keep their relative order, 1 before 2.
    source.addPosition()->setZ(3.0);

    CpelxTrack copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.getI(), 5u);
    EXPECT_EQ(childTags(copy), (std::vector<std::wstring>{L"P", L"KP", L"KP", L"KPG"}));
    EXPECT_EQ(copy.getKeyPoint(1)->getSid(), 2u);
    EXPECT_EQ(copy.getPosition()->getZ(), 3.0);
}

TEST(ProjectBlockTest, ReferenceSystemAndConstraintCopyTheirChildren)
{
    CpelxReferenceSystem system;
    system.addReferenceAxis();
    system.addReferenceDistance();
    system.setL0(2);
    CpelxReferenceSystem systemCopy;
    systemCopy.copyFrom(system);
    // The axis was added first, yet the copy puts the distance before it.
    EXPECT_EQ(childTags(systemCopy), (std::vector<std::wstring>{L"RDST", L"RAXIS"}));
    EXPECT_EQ(systemCopy.getL0(), 2u);

    CpelxCameraConstraint constraint;
    constraint.addTimeRange();
    constraint.addTimeRange();
    constraint.setN(L"c");
    CpelxCameraConstraint constraintCopy;
    constraintCopy.addPosition()->setY(4.0); // a source without a position leaves this one
    constraintCopy.copyFrom(constraint);
    // The position existed before the copy, so the two time ranges are added behind it.
    EXPECT_EQ(childTags(constraintCopy), (std::vector<std::wstring>{L"P", L"TRNG", L"TRNG"}));
    EXPECT_EQ(constraintCopy.getPosition()->getY(), 4.0);
    EXPECT_EQ(constraintCopy.getN(), L"c");
}

TEST(ProjectBlockTest, ClusterCopyGivesCrossReferencesThenBox)
{
    CpelxCluster source;
    source.addBoundingBox();
    for (const wchar_t* id : {L"a", L"b", L"c"})
        source.addXref()->setId(id);
    CpelxBoundingBox* first = source.getBoundingBox();
    // This second box is a child of the source but is not held by its member. The copy works from
    // the members, so it receives one BBOX although the source has two.
    source.addBoundingBox();
    EXPECT_EQ(source.getBoundingBox(), first);

    CpelxCluster copy;
    copy.copyFrom(source);
    EXPECT_EQ(childTags(copy), (std::vector<std::wstring>{L"XREF", L"XREF", L"XREF", L"BBOX"}));
    EXPECT_EQ(copy.getXref(2)->getId(), L"c");
    // Valid indexes run from 0 to 2 for the three references; the one just past the end gives
    // null.
    EXPECT_EQ(copy.getXref(3), nullptr);
}

// A material offers one colouring at a time through its getters. The one added first holds the
// place, and getMaterialKind tells which it is.
TEST(ProjectBlockTest, MaterialColouringsExcludeEachOther)
{
    CpelxMaterial material;
    EXPECT_EQ(material.getMaterialKind(), CpelxMaterial::ENone);
    CpelxColor* color = material.addColor();
    EXPECT_EQ(material.getColor(), color);
    EXPECT_EQ(material.getMaterialKind(), CpelxMaterial::EColor);

    // The colour holds the place, so this map is only added to the child list: it would be
    // written, but the getter stays null and the kind does not change.
    material.addTextureMap();
    EXPECT_EQ(material.getTextureMap(), nullptr);
    EXPECT_EQ(material.getMaterialKind(), CpelxMaterial::EColor);
    EXPECT_EQ(childTags(material), (std::vector<std::wstring>{L"C", L"MAP"}));

    // Removing the colour frees the place, but the map added earlier does not take it over. It
    // remains as the one child left, and only a newly added map becomes reachable.
    material.removeColor();
    EXPECT_EQ(material.getColor(), nullptr);
    EXPECT_EQ(material.getChildCount(), 1);
    CpelxTextureMap* map = material.addTextureMap();
    EXPECT_EQ(material.getTextureMap(), map);
    EXPECT_EQ(material.getMaterialKind(), CpelxMaterial::ETextureMap);

    // Taking the child out through the base leaves no dangling member.
    EXPECT_TRUE(material.removeChild(map));
    // removeChild detaches the child without destroying it, so ownership passes to the caller, who
    // has to delete it.
    delete map;
    EXPECT_EQ(material.getTextureMap(), nullptr);
}

TEST(ProjectBlockTest, MaterialCopyKeepsBothColouringsAndCopiesValues)
{
    CpelxMaterial source;
    source.setA(0.5);
    CpelxColor* color = source.addColor();
    color->setR(200);
    CpelxMaterial target;
    // The target starts with a map and the source has only a colour, which makes the copy bring
    // together two colourings that the add methods keep apart.
    CpelxTextureMap* map = target.addTextureMap();
    map->setImg(L"old.png");

    CpelxMaterial mapSource;
    mapSource.addTextureMap()->setImg(L"new.png");
    mapSource.getTextureMap()->addSl(4);

    target.copyFrom(source);
    EXPECT_EQ(target.getA(), 0.5);
    ASSERT_NE(target.getColor(), nullptr);
    EXPECT_EQ(target.getColor()->getR(), 200);
    // Copying does not clear what the source lacks, so the earlier map is still there and still
    // reachable. With both present, getMaterialKind answers EColor, so code that relies on the
    // kind alone would miss the map.
    EXPECT_EQ(target.getTextureMap(), map);
    EXPECT_EQ(target.getMaterialKind(), CpelxMaterial::EColor);

    // This source has a map but no colour. The existing map takes the new image and list entry,
    // and the colour from the first copy stays, so the child count remains 2 instead of growing to
    // 3.
    target.copyFrom(mapSource);
    EXPECT_EQ(target.getTextureMap()->getImg(), L"new.png");
    EXPECT_EQ(target.getTextureMap()->getSlCount(), 1u);
    EXPECT_EQ(target.getChildCount(), 2);
}

} // namespace
