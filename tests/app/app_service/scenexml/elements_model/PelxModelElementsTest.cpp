/*
 * Pins down what the individual scene element classes hold, write and copy. Value-parameterized
 * suites cover the behaviour shared by many classes: the text of a new element, the mapping
 * between enumeration numbers and text, and the omission of zero vectors. Plain tests then fill
 * elements through their setters and adders and compare the formatter's exact output, or copy a
 * tree and inspect the target. Attributes at their default are left out of the text, so the
 * default values, the setters and the expected strings depend on one another.
 */
#include <app_service/scenexml/CpelxAnimationPath.h>
#include <app_service/scenexml/CpelxBoundingBox.h>
#include <app_service/scenexml/CpelxCalibrationSystem.h>
#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxCameraInfo.h>
#include <app_service/scenexml/CpelxChunk.h>
#include <app_service/scenexml/CpelxDepthPlane.h>
#include <app_service/scenexml/CpelxImagePlane.h>
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxMappingGroup.h>
#include <app_service/scenexml/CpelxMaskPlane.h>
#include <app_service/scenexml/CpelxPointRelation.h>
#include <app_service/scenexml/CpelxPosition.h>
#include <app_service/scenexml/CpelxPreferences.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxRotation.h>
#include <app_service/scenexml/CpelxRuler.h>
#include <app_service/scenexml/CpelxSceneObject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/scenexml/CpelxTexturePlane.h>
#include <app_service/scenexml/CpelxTimeRange.h>
#include <app_service/scenexml/CpelxTranslation.h>
#include <app_service/scenexml/CpelxXref.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Gives an empty string when the formatter leaves the element out altogether, as it does for a
// translation or rotation at zero.
std::string written(const CxmlElement& element)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(element);
    return stream.str();
}

// ---- a new element: its tag and what is written while every value is at its default

struct DefaultCase {
    // Used as the test name suffix, so it must be unique in the suite and contain only letters,
    // digits and underscores.
    const char* name;
    std::function<std::unique_ptr<CxmlElement>()> create;
    // An empty string means that the element isn't written at all, not even as a bare tag.
    const char* expected;
};

// Turns a default constructor into a factory, so the table can hold many classes as values of one
// function type. No element exists until a test calls the factory.
template<class Element>
std::function<std::unique_ptr<CxmlElement>()> make()
{
    return [] { return std::unique_ptr<CxmlElement>(new Element()); };
}

class DefaultElementTest : public ::testing::TestWithParam<DefaultCase> {};

// A new element has no child elements and no attribute that differs from its default, which leaves
// a bare self-closing tag. An attribute appearing here would mean that a member's initial value
// and the default used for writing have drifted apart.
TEST_P(DefaultElementTest, WritesOnlyItsTag)
{
    auto element = GetParam().create();
    EXPECT_EQ(written(*element), GetParam().expected);
}

// Translation and Rotation are the two exceptions with empty text: a new one is at zero, and as
// the top element it is skipped entirely.
INSTANTIATE_TEST_SUITE_P(
    AllClasses, DefaultElementTest,
    ::testing::Values(DefaultCase{"Project", make<CpelxProject>(), "<PELX/>\n"},
                      DefaultCase{"Xref", make<CpelxXref>(), "<XREF/>\n"},
                      DefaultCase{"CalibrationSystem", make<CpelxCalibrationSystem>(), "<CSYS/>\n"},
                      DefaultCase{"PointRelation", make<CpelxPointRelation>(), "<PREL/>\n"},
                      DefaultCase{"CameraInfo", make<CpelxCameraInfo>(), "<CINF/>\n"},
                      DefaultCase{"Shot", make<CpelxShot>(), "<SHOT/>\n"},
                      DefaultCase{"TimeRange", make<CpelxTimeRange>(), "<TRNG/>\n"},
                      DefaultCase{"ImagePlane", make<CpelxImagePlane>(), "<IPLN/>\n"},
                      DefaultCase{"MaskPlane", make<CpelxMaskPlane>(), "<MPLN/>\n"},
                      DefaultCase{"TexturePlane", make<CpelxTexturePlane>(), "<TPLN/>\n"},
                      DefaultCase{"DepthPlane", make<CpelxDepthPlane>(), "<DPLN/>\n"},
                      DefaultCase{"CameraFrame", make<CpelxCameraFrame>(), "<CFRM/>\n"},
                      DefaultCase{"Translation", make<CpelxTranslation>(), ""},
                      DefaultCase{"Rotation", make<CpelxRotation>(), ""},
                      DefaultCase{"Ruler", make<CpelxRuler>(), "<RULER/>\n"},
                      DefaultCase{"MappingGroup", make<CpelxMappingGroup>(), "<MGRP/>\n"},
                      DefaultCase{"Preferences", make<CpelxPreferences>(), "<PREFS/>\n"},
                      DefaultCase{"Chunk", make<CpelxChunk>(), "<CHUNK/>\n"},
                      DefaultCase{"SceneObject", make<CpelxSceneObject>(), "<SOBJ/>\n"},
                      DefaultCase{"BoundingBox", make<CpelxBoundingBox>(), "<BBOX/>\n"},
                      DefaultCase{"AnimationPath", make<CpelxAnimationPath>(), "<ANIM/>\n"}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

// These values are part of the format's meaning: an attribute at its default isn't written, so
// whoever reads the text has to assume the same number. Changing one would alter the meaning of
// text that omits it.
TEST(PelxModelElementsTest, DefaultsThatAreNotZero)
{
    CpelxCameraFrame frame;
    EXPECT_EQ(frame.getPr(), 1.0);
    EXPECT_EQ(frame.getPpx(), 0.5);
    EXPECT_EQ(frame.getPpy(), 0.5);
    EXPECT_EQ(frame.getType(), 1);
    EXPECT_EQ(frame.getDistoType(), 1);
    // The pose children are absent in a new frame, not present with zeros, so callers have to test
    // for null.
    EXPECT_EQ(frame.getTranslation(), nullptr);
    EXPECT_EQ(frame.getRotation(), nullptr);

    CpelxMappingGroup group;
    EXPECT_EQ(group.getDu(), 1.0);
    EXPECT_EQ(group.getDv(), 1.0);

    CpelxMaskPlane mask;
    EXPECT_EQ(mask.getIm(), 1);
    EXPECT_EQ(mask.getC(), 2);

    CpelxPointRelation relation;
    // Both numbers equal what the matching parse function returns for unknown text, so
    // unrecognised input ends up at the default.
    EXPECT_EQ(relation.getT(), 0);
    EXPECT_EQ(relation.getIs(), 1);

    CpelxCameraInfo camera;
    EXPECT_EQ(camera.getType(), 1);
    EXPECT_EQ(camera.getUfb(), 1);
    EXPECT_EQ(camera.getFbs(), 0);
}

// ---- filled elements: every attribute in vocabulary order, enumerations as text

TEST(PelxModelElementsTest, FilledCameraFrameWritesChangedValuesInOrder)
{
    // The setters run in a different order from the expected attributes on purpose: the output
    // order is fixed by the class and not by the calls. n comes first in the text although ppy was
    // set before it.
    CpelxCameraFrame frame;
    frame.setPpy(0.25);
    frame.setN(L"cam");
    // Enumerations are held as numbers and written as words: distoType 2 becomes "disto234d", and
    // type 3 on the next line becomes "fefs".
    frame.setDistoType(2);
    frame.setType(3);
    frame.setPr(1.0); // back at its default: left out
    frame.setFovx(45.5);
    frame.setCf(true);
    frame.addTranslation()->setZ(2.5);
    // A rotation at zero is skipped when written on its own, yet inside a camera frame it must
    // appear as <R/>. Its presence carries information there, so dropping it would lose the
    // difference between a frame with a rotation and one without.
    frame.addRotation(); // at (0, 0, 0), but a camera without it looks elsewhere
    EXPECT_EQ(written(frame),
              "<CFRM n=\"cam\" type=\"fefs\" cf=\"1\" fovx=\"45.5\" ppy=\"0.25\" distoType=\"disto234d\">\n"
              "<T z=\"2.5\"/>\n"
              "<R/>\n"
              "</CFRM>\n");
}

TEST(PelxModelElementsTest, FilledElementsWriteTheirAttributes)
{
    CpelxShot shot;
    shot.setI(2);
    // The ampersand has to come out as &amp; because a bare one isn't well-formed in an XML
    // attribute.
    shot.setN(L"a&b");
    shot.setCi(1);
    // 4 is written as "r90ccw"; the number itself doesn't appear in the text.
    shot.setVup(4);
    shot.setRef(true);
    shot.addImagePlane()->setImg(L"p.jpg");
    EXPECT_EQ(written(shot),
              "<SHOT i=\"2\" n=\"a&amp;b\" ci=\"1\" vup=\"r90ccw\" ref=\"1\">\n<IPLN img=\"p.jpg\"/>\n</SHOT>\n");

    CpelxCameraInfo camera;
    camera.setI(3);
    // The three enumerations become fbs "c", ufb "in" and pps "s". Equal numbers don't mean equal
    // words, since each attribute has its own vocabulary: 2 is "c" for fbs and "in" for ufb.
    camera.setFbs(2);
    camera.setUfb(2);
    camera.setPps(6);
    // 0.5 is ppx's default, so setting it explicitly leaves no trace in the expected text.
    camera.setPpx(0.5);
    EXPECT_EQ(written(camera), "<CINF i=\"3\" fbs=\"c\" ufb=\"in\" pps=\"s\"/>\n");

    CpelxChunk chunk;
    // Each call appends to a list, which is written as one attribute with single spaces between
    // the numbers.
    chunk.addS(1);
    chunk.addS(2);
    chunk.addS(3);
    EXPECT_EQ(written(chunk), "<CHUNK s=\"1 2 3\"/>\n");

    CpelxPointRelation relation;
    relation.setT(7);
    // 1 is the default of this attribute, so it is missing from the expected text although it was
    // set, while t="d" appears for the 7.
    relation.setIs(1);
    relation.addLl(4);
    relation.addLl(9);
    relation.addPosition()->setX(1.0);
    EXPECT_EQ(written(relation), "<PREL t=\"d\" ll=\"4 9\">\n<P x=\"1\"/>\n</PREL>\n");

    CpelxMaskPlane mask;
    // c has to move away from its default 2 to be written at all; 1 gives "a". It follows v in the
    // text although it is set first.
    mask.setC(1);
    mask.setV(true);
    EXPECT_EQ(written(mask), "<MPLN v=\"1\" c=\"a\"/>\n");

    CpelxXref xref;
    xref.setT(5);
    xref.setId(L"m.qvm");
    EXPECT_EQ(written(xref), "<XREF t=\"mesh\" id=\"m.qvm\"/>\n");
}

// ---- enumerations by text

struct EnumerationCase {
    const char* name;
    // Takes the attribute's text and returns its number. Unknown text is no error but yields
    // otherNumber.
    std::function<int(const std::wstring&)> parse;
    // The signature passes on a reference, so the bound function must itself return a reference to
    // a string that outlives the call; one returning by value would leave the caller with a
    // dangling reference.
    std::function<const std::wstring&(int)> format;
    std::wstring text;
    int number;
    int otherNumber; // what unknown text reads as
};

class EnumerationTest : public ::testing::TestWithParam<EnumerationCase> {};

// Checks one word per case in both directions and then the fallbacks. For MaskC, "b" reads as 4
// and 4 is written as "b", while unknown or empty text reads as 2. The directions aren't symmetric
// for bad input: parsing falls back to a usable number, formatting to empty text.
TEST_P(EnumerationTest, ParsesAndFormatsTheVocabulary)
{
    const EnumerationCase& c = GetParam();
    EXPECT_EQ(c.parse(c.text), c.number);
    EXPECT_EQ(c.format(c.number), c.text);
    EXPECT_EQ(c.parse(L"unknown"), c.otherNumber);
    EXPECT_EQ(c.parse(L""), c.otherNumber);
    // Zero lies outside the vocabulary even where it is the fallback number, as for RelationT, so
    // it has no text.
    EXPECT_EQ(c.format(0), L"");
    EXPECT_EQ(c.format(99), L"");
}

// XrefT has two entries, which check two different words, 8 and 1, of the same vocabulary. Where a
// fallback number can be compared with DefaultsThatAreNotZero, it equals the default there, for
// example 1 for FrameType and 2 for MaskC.
INSTANTIATE_TEST_SUITE_P(
    AllEnumerations, EnumerationTest,
    ::testing::Values(
        EnumerationCase{"XrefT", CpelxXref::parseTAttribute, CpelxXref::formatTAttribute, L"project_thumbnail", 8, 0},
        EnumerationCase{"XrefTFirst", CpelxXref::parseTAttribute, CpelxXref::formatTAttribute, L"refproject", 1, 0},
        EnumerationCase{"RelationT", CpelxPointRelation::parseTAttribute, CpelxPointRelation::formatTAttribute, L"c", 4,
                        0},
        EnumerationCase{"RelationIs", CpelxPointRelation::parseIsAttribute, CpelxPointRelation::formatIsAttribute, L"k",
                        3, 1},
        EnumerationCase{"InfoType", CpelxCameraInfo::parseTypeAttribute, CpelxCameraInfo::formatTypeAttribute, L"sunex",
                        6, 1},
        EnumerationCase{"InfoStatus", CpelxCameraInfo::parseStatusAttribute, CpelxCameraInfo::formatStatusAttribute,
                        L"v", 3, 0},
        EnumerationCase{"InfoUfb", CpelxCameraInfo::parseUfbAttribute, CpelxCameraInfo::formatUfbAttribute, L"in", 2,
                        1},
        EnumerationCase{"InfoDisto", CpelxCameraInfo::parseDistoTypeAttribute,
                        CpelxCameraInfo::formatDistoTypeAttribute, L"disto357d_tg2", 9, 1},
        EnumerationCase{"FrameType", CpelxCameraFrame::parseTypeAttribute, CpelxCameraFrame::formatTypeAttribute,
                        L"fec", 4, 1},
        EnumerationCase{"FrameDisto", CpelxCameraFrame::parseDistoTypeAttribute,
                        CpelxCameraFrame::formatDistoTypeAttribute, L"disto3i", 4, 1},
        EnumerationCase{"ShotVup", CpelxShot::parseVupAttribute, CpelxShot::formatVupAttribute, L"r180", 3, 1},
        EnumerationCase{"ImageK", CpelxImagePlane::parseKAttribute, CpelxImagePlane::formatKAttribute, L"nadir", 6, 1},
        EnumerationCase{"ImageIm", CpelxImagePlane::parseImAttribute, CpelxImagePlane::formatImAttribute, L"o", 3, 1},
        EnumerationCase{"MaskIm", CpelxMaskPlane::parseImAttribute, CpelxMaskPlane::formatImAttribute, L"e", 2, 1},
        EnumerationCase{"MaskC", CpelxMaskPlane::parseCAttribute, CpelxMaskPlane::formatCAttribute, L"b", 4, 2}),
    [](const ::testing::TestParamInfo<EnumerationCase>& info) { return std::string(info.param.name); });

TEST(PelxModelElementsTest, EnumerationsAreCaseSensitive)
{
    // Text in the wrong case counts as unknown, so "R180" gives the fallback 1 and not the 3 that
    // "r180" stands for. "Mesh" likewise gives 0, although "mesh" is a known word.
    EXPECT_EQ(CpelxShot::parseVupAttribute(L"R180"), 1);
    EXPECT_EQ(CpelxXref::parseTAttribute(L"Mesh"), 0);
}

// ---- translation and rotation vanish at exactly zero

struct ZeroVectorCase {
    const char* name;
    double x, y, z;
    // True when all three components compare equal to zero; the element is then expected to write
    // nothing.
    bool isDefault;
    const char* written; // the attributes part of the tag
};

class ZeroVectorTest : public ::testing::TestWithParam<ZeroVectorCase> {};

// Runs the same numbers through both classes, which are expected to differ only in their tag, T or
// R. A change to the zero rule in one of them has to be made in the other too.
TEST_P(ZeroVectorTest, TranslationAndRotationAgree)
{
    const ZeroVectorCase& c = GetParam();
    CpelxTranslation translation;
    translation.setX(c.x);
    translation.setY(c.y);
    translation.setZ(c.z);
    CpelxRotation rotation;
    rotation.setX(c.x);
    rotation.setY(c.y);
    rotation.setZ(c.z);
    EXPECT_EQ(translation.isDefault(), c.isDefault);
    EXPECT_EQ(rotation.isDefault(), c.isDefault);
    // Holds everything after the tag letter. For OnlyY this is the attribute y="-1.5" followed by
    // the closing characters and a newline, to which the next lines prepend <T or <R.
    const std::string expected = c.isDefault ? "" : std::string(c.written) + "/>\n";
    EXPECT_EQ(written(translation), c.isDefault ? "" : "<T" + expected);
    EXPECT_EQ(written(rotation), c.isDefault ? "" : "<R" + expected);
}

// NaN compares unequal to everything, zero included, so a vector containing it isn't at its
// default and must be written.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// NegativeZero counts as default because -0.0 == 0.0 in floating-point comparison, so no "-0"
// reaches the text. In OnlyY and NaN, the components that are zero are left out one by one while
// the element itself is kept.
INSTANTIATE_TEST_SUITE_P(Cases, ZeroVectorTest,
                         ::testing::Values(ZeroVectorCase{"Zero", 0.0, 0.0, 0.0, true, ""},
                                           ZeroVectorCase{"NegativeZero", -0.0, 0.0, -0.0, true, ""},
                                           ZeroVectorCase{"OnlyY", 0.0, -1.5, 0.0, false, " y=\"-1.5\""},
                                           ZeroVectorCase{"All", 1.0, 2.0, 3.0, false, " x=\"1\" y=\"2\" z=\"3\""},
                                           ZeroVectorCase{"NaN", kNan, 0.0, 0.0, false, " x=\"nan\""}),
                         [](const ::testing::TestParamInfo<ZeroVectorCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- children: adders and copying

TEST(PelxModelElementsTest, SingleAdderKeepsTheFirstButAppendsEvery)
{
    CpelxShot shot;
    CpelxTimeRange* first = shot.addTimeRange();
    CpelxTimeRange* second = shot.addTimeRange();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(shot.getTimeRange(), first);
    EXPECT_EQ(shot.getChildCount(), 2);
    EXPECT_EQ(shot.getChild(1), second);
    // Removes the child in the typed slot from both places. The second time range stays in the
    // generic list but doesn't move up into the slot, so the getter returns null while one child
    // remains.
    shot.removeTimeRange();
    EXPECT_EQ(shot.getTimeRange(), nullptr);
    EXPECT_EQ(shot.getChildCount(), 1);
}

TEST(PelxModelElementsTest, ProjectAddersFillTypedAndGenericLists)
{
    CpelxProject project;
    CpelxLocator* locator = project.addLocator();
    CpelxShot* shot = project.addShot();
    CpelxPreferences* preferences = project.addPreferences();
    CpelxBoundingBox* box = project.addBoundingBox();
    CpelxXref* xref = project.addXref();
    EXPECT_EQ(project.getLocatorCount(), 1u);
    EXPECT_EQ(project.getLocator(0), locator);
    EXPECT_EQ(project.getShot(0), shot);
    // One shot was added, so index 1 is past the end and gives null.
    EXPECT_EQ(project.getShot(1), nullptr);
    EXPECT_EQ(project.getPreferences(), preferences);
    EXPECT_EQ(project.getBoundingBox(), box);
    EXPECT_EQ(project.getXref(0), xref);
    // Five adders ran, one for each family, so the shared list has five entries. It follows the
    // order of the calls: the locator is at 0 and the xref at 4.
    EXPECT_EQ(project.getChildCount(), 5);
    EXPECT_EQ(project.getChild(0), locator);
    EXPECT_EQ(project.getChild(4), xref);
}

TEST(PelxModelElementsTest, ProjectCopyResizesListsAndCreatesSingles)
{
    CpelxProject source;
    source.setApp(L"kelvra");
    source.setWrs(2);
    source.addShot()->setN(L"one");
    CpelxShot* sourceShot = source.addShot();
    sourceShot->setI(9);
    // Reaches two levels below the shot, so the copy has to recurse through camera frame and
    // rotation to bring the value along.
    sourceShot->addCameraFrame()->addRotation()->setY(30.0);
    sourceShot->addMaskPlane()->setC(3);
    source.addTimeRange()->setD(5);
    source.addCameraInfo()->setRd(0.125);

    CpelxProject target;
    // The target begins with three shots against the source's two, so the copy must drop one and
    // overwrite the rest. The single time range and the camera info don't exist in it and have to
    // be created.
    for (int index = 0; index < 3; ++index)
        target.addShot(); // one too many
    target.addLocator();  // none in the source
    ASSERT_TRUE(target.copyFrom(source));

    EXPECT_EQ(target.getApp(), L"kelvra");
    EXPECT_EQ(target.getWrs(), 2);
    // The counts are checked before any index is used; the getters return null past the end, and
    // the lines below follow the pointers.
    ASSERT_EQ(target.getShotCount(), 2u);
    EXPECT_EQ(target.getLocatorCount(), 0u);
    EXPECT_EQ(target.getShot(0)->getN(), L"one");
    EXPECT_EQ(target.getShot(1)->getI(), 9);
    ASSERT_NE(target.getShot(1)->getCameraFrame(0), nullptr);
    ASSERT_NE(target.getShot(1)->getCameraFrame(0)->getRotation(), nullptr);
    EXPECT_EQ(target.getShot(1)->getCameraFrame(0)->getRotation()->getY(), 30.0);
    ASSERT_NE(target.getShot(1)->getMaskPlane(), nullptr);
    EXPECT_EQ(target.getShot(1)->getMaskPlane()->getC(), 3);
    ASSERT_NE(target.getTimeRange(), nullptr);
    EXPECT_EQ(target.getTimeRange()->getD(), 5);
    EXPECT_EQ(target.getCameraInfo(0)->getRd(), 0.125);
    // Comparing the text catches what the single checks miss, including child order. The source
    // was filled with shots, time range and camera info in the order in which the copy arranges
    // them; another order could give a different text from equal values.
    EXPECT_EQ(written(target), written(source));
}

TEST(PelxModelElementsTest, CameraFrameCopyCreatesPoseOnlyWhereTheSourceHasOne)
{
    CpelxCameraFrame source;
    source.setFovx(60.0);
    source.setPpx(0.4);
    // Only the translation is added, so the source has half a pose.
    source.addTranslation()->setX(-2.0);

    CpelxCameraFrame target;
    ASSERT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getFovx(), 60.0);
    EXPECT_EQ(target.getPpx(), 0.4);
    ASSERT_NE(target.getTranslation(), nullptr);
    EXPECT_EQ(target.getTranslation()->getX(), -2.0);
    // The missing rotation must stay missing and not be created at zero, because a camera frame
    // writes even a zero rotation and the copy would then differ in its text.
    EXPECT_EQ(target.getRotation(), nullptr);
    EXPECT_EQ(target.getChildCount(), 1);
}

TEST(PelxModelElementsTest, BoundingBoxCopyMatchesTheSourcePositions)
{
    CpelxBoundingBox source;
    source.addPosition()->setX(1.0);
    source.addPosition()->setCsys(L"w");
    CpelxBoundingBox target;
    // One position exists beforehand and the source has two, so the copy has to reuse or replace
    // the first and add a second. A copy that merely appended would end with three.
    target.addPosition();
    ASSERT_TRUE(target.copyFrom(source));
    ASSERT_EQ(target.getPositionCount(), 2u);
    EXPECT_EQ(target.getPosition(0)->getX(), 1.0);
    EXPECT_EQ(target.getPosition(1)->getCsys(), L"w");
    EXPECT_EQ(target.getChildCount(), 2);
}

// A scene object can contain scene objects, so copyFrom has to call itself for nested ones. The
// locator inside the inner object shows that the recursion carries on past the first level.
TEST(PelxModelElementsTest, SceneObjectsNestAndCopyDeeply)
{
    CpelxSceneObject source;
    source.setI(1);
    CpelxSceneObject* child = source.addSceneObject();
    child->setN(L"inner");
    child->addLocator()->setI(5);
    CpelxSceneObject target;
    ASSERT_TRUE(target.copyFrom(source));
    ASSERT_EQ(target.getSceneObjectCount(), 1u);
    EXPECT_EQ(target.getSceneObject(0)->getN(), L"inner");
    EXPECT_EQ(target.getSceneObject(0)->getLocator(0)->getI(), 5);
    // Nested elements are written without indentation, each tag on its own line, so the nesting
    // shows only in the order of opening and closing tags.
    EXPECT_EQ(written(target), "<SOBJ i=\"1\">\n<SOBJ n=\"inner\">\n<L i=\"5\"/>\n</SOBJ>\n</SOBJ>\n");
}

TEST(PelxModelElementsTest, ChildListsOfTheSmallerContainers)
{
    CpelxAnimationPath path;
    // The two frames get different t values so that the text also proves their order.
    path.addCameraFrame()->setT(1);
    path.addCameraFrame()->setT(2);
    CpelxPreferences preferences;
    preferences.addCameraFrame()->setN(L"home");
    CpelxCalibrationSystem system;
    // An attribute and a child together force the long form: the attribute goes into the opening
    // tag, and the child stands between it and a closing tag.
    system.setL0(4);
    system.addLocator()->setN(L"origin");
    EXPECT_EQ(written(path), "<ANIM>\n<CFRM t=\"1\"/>\n<CFRM t=\"2\"/>\n</ANIM>\n");
    EXPECT_EQ(written(preferences), "<PREFS>\n<CFRM n=\"home\"/>\n</PREFS>\n");
    EXPECT_EQ(written(system), "<CSYS l0=\"4\">\n<L n=\"origin\"/>\n</CSYS>\n");
}

} // namespace
