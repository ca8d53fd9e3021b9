/*
 * Checks a parser that builds typed PELX objects from scene XML, and the documents and id indexes
 * it fills. Short texts test value conversion, limits, roots and malformed input, while one large
 * fixture covers the known tags together. The round-trip tests parse a text, write the document
 * with CxmlFormatter, parse the result with a second parser and compare the two trees or writings.
 * Small helpers load files, write documents and search the generic child and attribute lists,
 * which hold what has no typed member.
 */
#include "../PelxTreeView.h"

#include <app_service/scenexml/CpelxCameraDistortion.h>
#include <app_service/scenexml/CpelxCameraInfo.h>
#include <app_service/scenexml/CpelxCameraResponse.h>
#include <app_service/scenexml/CpelxChunk.h>
#include <app_service/scenexml/CpelxColor.h>
#include <app_service/scenexml/CpelxColorValue.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxEqualizationFunction.h>
#include <app_service/scenexml/CpelxExif.h>
#include <app_service/scenexml/CpelxExportPreferences.h>
#include <app_service/scenexml/CpelxFace.h>
#include <app_service/scenexml/CpelxFunc.h>
#include <app_service/scenexml/CpelxImagePlane.h>
#include <app_service/scenexml/CpelxKeyGroup.h>
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxLookupTable.h>
#include <app_service/scenexml/CpelxMaterial.h>
#include <app_service/scenexml/CpelxPairEqualizationFunc.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CpelxPreferences.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxRuler.h>
#include <app_service/scenexml/CpelxSceneObject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/scenexml/CpelxTrack.h>
#include <app_service/scenexml/CpelxTransform.h>
#include <app_service/scenexml/CpelxVertex.h>
#include <app_service/scenexml/CxmlAttribute.h>
#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

const char* const kAllTagsFixture = KVL_TEST_DATA_DIR "/scenexml/pelx-parser-all-tags.xml";

// An unreadable file gives an empty string, the same as an empty file, so a caller that needs the
// content has to check for that.
std::string readFixture(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::string();
    }
    return file.readAll().toStdString();
}

// Passes the text with its length, so a zero byte inside an input doesn't end it early. The caller
// keeps the parser and can read its errors afterwards.
bool parseText(CpelxParser& parser, const std::string& text, CpelxDocument& document)
{
    return parser.parseBuffer(text.data(), text.size(), &document);
}

// The result is the byte form that the round-trip tests feed back to a parser.
std::string writeNarrow(const CxmlDocument& document)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.write(document);
    return stream.str();
}

// Runs the formatter on a wide stream and converts the characters to UTF-8 afterwards, since
// parseBuffer takes bytes.
std::string writeWideAsUtf8(const CxmlDocument& document)
{
    std::wostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.write(document);
    return QString::fromStdWString(stream.str()).toUtf8().toStdString();
}

// Searches direct children only, by exact tag. A null parent gives null, so calls can be nested to
// walk down a path without checking each step.
CxmlElement* findChild(const CxmlElement* parent, const std::wstring& tag, int occurrence = 0)
{
    for (int index = 0; parent != nullptr && index < parent->getChildCount(); ++index) {
        CxmlElement* child = parent->getChild(index);
        // The counter goes down only on a matching tag, because && skips the second half
        // otherwise. With occurrence 1 the first match lowers it to 0 and the second match is
        // returned.
        if (child->getTag() == tag && occurrence-- == 0) {
            return child;
        }
    }
    return nullptr;
}

// Looks in the generic attribute list. A null result for an attribute that stood in the text can
// therefore mean that a typed class took it into a member.
const CxmlAttribute* findAttribute(const CxmlElement* element, const std::wstring& name)
{
    for (int index = 0; element != nullptr && index < element->getAttributeCount(); ++index) {
        if (element->getAttribute(index)->getName() == name) {
            return element->getAttribute(index);
        }
    }
    return nullptr;
}

void collectTypedTags(const CxmlElement* element, std::set<std::wstring>& tags)
{
    // typeid of the dereferenced pointer gives the class the object was built as. Exactly
    // CxmlElement means that no typed class was chosen for the tag.
    if (typeid(*element) != typeid(CxmlElement)) {
        tags.insert(element->getTag());
    }
    for (int index = 0; index < element->getChildCount(); ++index) {
        // Generic elements are searched too, because typed elements can stand inside unknown ones.
        collectTypedTags(element->getChild(index), tags);
    }
}

// ---- conversions -------------------------------------------------------

struct ConversionCase {
    const char* name;
    const char* body; // content of a PELX root
    // Receives the project read from the wrapped body. An ASSERT in a check leaves only that
    // check, which is enough because the test does nothing after it.
    std::function<void(CpelxProject&)> check;
};

class CpelxParserConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CpelxParserConversionTest, StoresConvertedValue)
{
    const ConversionCase& testCase = GetParam();
    const std::string text = std::string("<PELX>") + testCase.body + "</PELX>";
    CpelxParser parser;
    CpelxDocument document;
    // Odd values such as 'abc' for a number have to convert quietly: every row must parse without
    // failing.
    ASSERT_TRUE(parseText(parser, text, document));
    ASSERT_NE(document.getProject(), nullptr);
    testCase.check(*document.getProject());
}

const ConversionCase kConversionCases[] = {
    {"ByteKeepsLowBits", "<L><C r='300' g='-1' b='abc'/></L>",
     [](CpelxProject& project) {
         // A colour byte keeps the low eight bits of the number: 300 - 256 = 44, and -1 becomes
         // 255. Text without digits reads as 0.
         const CpelxColor* color = project.getLocator(0)->getColor();
         ASSERT_NE(color, nullptr);
         EXPECT_EQ(color->getR(), 44);
         EXPECT_EQ(color->getG(), 255);
         EXPECT_EQ(color->getB(), 0);
     }},
    {"ColorValueBytes", "<PREFS><VCLR n='c' r='255' g='256' b='-1'/></PREFS>",
     [](CpelxProject& project) {
         const CpelxColorValue* value = project.getPreferences()->getColorValue(0);
         ASSERT_NE(value, nullptr);
         // The same rule at the edge: 255 still fits, and 256 wraps to 0.
         EXPECT_EQ(value->getR(), 255);
         EXPECT_EQ(value->getG(), 0);
         EXPECT_EQ(value->getB(), 255);
     }},
    {"BoolIsNonZeroInt", "<EXPORT anim='0' ipds='2' forviewer='-5' avatar='true' loadtex=''/>",
     [](CpelxProject& project) {
         const CpelxExportPreferences* prefs = project.getExportPreferences();
         ASSERT_NE(prefs, nullptr);
         // A flag is read as an integer and is true when that isn't zero, so -5 counts as true.
         // The word 'true' has no leading digits and reads as 0, just like an empty value.
         EXPECT_FALSE(prefs->getAnim());
         EXPECT_TRUE(prefs->getIpds());
         EXPECT_TRUE(prefs->getForviewer());
         EXPECT_FALSE(prefs->getAvatar());
         EXPECT_FALSE(prefs->getLoadtex());
     }},
    {"IntReadsLeadingDigits", "<SHOT w='12.7' h='  42x' ci='x42'/>",
     [](CpelxProject& project) {
         const CpelxShot* shot = project.getShot(0);
         ASSERT_NE(shot, nullptr);
         // Reading skips leading blanks and stops at the first character that doesn't belong to an
         // integer: '12.7' gives 12 and '  42x' gives 42. With 'x42' it stops at once and leaves
         // 0.
         EXPECT_EQ(shot->getW(), 12);
         EXPECT_EQ(shot->getH(), 42);
         EXPECT_EQ(shot->getCi(), 0);
     }},
    {"RealReadsNumberPrefix", "<L s='1e3'/><MTL a='abc'/>",
     [](CpelxProject& project) {
         EXPECT_DOUBLE_EQ(project.getLocator(0)->getS(), 1000.0);
         EXPECT_DOUBLE_EQ(project.getMaterial(0)->getA(), 0.0);
     }},
    {"IntListsExpandRanges", "<L v='1-3,7'/>",
     [](CpelxProject& project) {
         // Both ends of a range belong to it, so '1-3' gives three values, and the comma starts
         // the next entry.
         EXPECT_EQ(project.getLocator(0)->getVList(), (std::vector<int>{1, 2, 3, 7}));
     }},
    {"FaceListsFillTheirOwnMembers", "<SOBJ><MESH><F v='1-3' t='4 5 6'/></MESH></SOBJ>",
     [](CpelxProject& project) {
         const CxmlElement* mesh = findChild(project.getSceneObject(0), L"MESH");
         // The mesh is searched through the generic child list. Should the mesh or the face be
         // missing, the null passes through findChild and the cast and is caught by the assertion
         // below.
         const auto* face = dynamic_cast<const CpelxFace*>(findChild(mesh, L"F"));
         ASSERT_NE(face, nullptr);
         EXPECT_EQ(face->getVList(), (std::vector<int>{1, 2, 3}));
         EXPECT_EQ(face->getTList(), (std::vector<int>{4, 5, 6}));
         // The list attribute that isn't given stays empty, which shows that no list is filled
         // from another one's value.
         EXPECT_TRUE(face->getNList().empty());
     }},
    {"TextIsCopiedUnchanged", "<L n=' two  words &amp; more '/>",
     [](CpelxProject& project) { EXPECT_EQ(project.getLocator(0)->getN(), L" two  words & more "); }},
    {"UnsignedReadsItsWholeRangeAndSaturatesBeyond",
     "<SOBJ><XF t='4294967295'/><XF t='3000000000'/><XF t='99999999999'/><XF t=' -0'/></SOBJ>",
     [](CpelxProject& project) {
         const CpelxSceneObject* object = project.getSceneObject(0);
         EXPECT_EQ(object->getTransform(0)->getT(), 4294967295u);
         EXPECT_EQ(object->getTransform(1)->getT(), 3000000000u);
         // 99999999999 doesn't fit in 32 bits and is held at the largest value instead of
         // wrapping. '-0' is accepted as zero, while '-1' is an error, as a later test shows.
         EXPECT_EQ(object->getTransform(2)->getT(), 4294967295u);
         EXPECT_EQ(object->getTransform(3)->getT(), 0u);
     }},
    {"FunctionRowGoesOnAfterAComment", "<CINF><RESP><FUNC dim='3'>1 2 <!-- c -->3 4 5<!-- c --> 6</FUNC></RESP></CINF>",
     [](CpelxProject& project) {
         const CpelxFunc* func = project.getCameraInfo(0)->getCameraResponse()->getFunc();
         // The comments split the text into "1 2 ", "3 4 5" and " 6". A row of three begun in one
         // piece has to go on in the next, which gives two full rows and no short one.
         ASSERT_EQ(func->getRowCount(), 2u);
         EXPECT_EQ(func->getRow(0), (std::vector<double>{1, 2, 3}));
         EXPECT_EQ(func->getRow(1), (std::vector<double>{4, 5, 6}));
     }},
    {"FunctionNumberCutByACommentReadsWhole", "<CINF><RESP><FUNC>1.2<!-- c -->5 -0<!---->.5</FUNC></RESP></CINF>",
     [](CpelxProject& project) {
         const CpelxFunc* func = project.getCameraInfo(0)->getCameraResponse()->getFunc();
         ASSERT_EQ(func->getRowCount(), 2u);
         // No blank stands between "1.2" and "5", so the comment must not end the number, and the
         // two pieces read as 1.25. In the same way "-0" and ".5" make -0.5, where the sign has to
         // survive a first piece worth zero. Without a dim attribute every value makes its own
         // row.
         EXPECT_EQ(func->getRow(0), std::vector<double>{1.25});
         EXPECT_EQ(func->getRow(1), std::vector<double>{-0.5});
     }},
    {"LookupTableNumberCutByACommentReadsWhole",
     "<SHOT><IPLN><EQLZ><EQPR><LUT>1<!-- c -->2<!-- c -->3 4<!-- c --> 5</LUT></EQPR></EQLZ></IPLN></SHOT>",
     [](CpelxProject& project) {
         const CpelxLookupTable* table =
             project.getShot(0)->getImagePlane()->getEqualizationFunction()->getPairEqualizationFunc(0)->getLookupTable(
                 0);
         ASSERT_EQ(table->getEntryCount(), 3u);
         // "1", "2" and "3" are joined across two comments to 123. The "4" ends only because the
         // next piece begins with a blank, so the parser can't finish a number before it has seen
         // what follows.
         EXPECT_EQ(table->getEntry(0), 123);
         EXPECT_EQ(table->getEntry(1), 4);
         EXPECT_EQ(table->getEntry(2), 5);
     }},
};

INSTANTIATE_TEST_SUITE_P(Conversions, CpelxParserConversionTest, ::testing::ValuesIn(kConversionCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// ---- the fixture with every tag ---------------------------------------

class CpelxParserFixtureTest : public ::testing::Test {
protected:
    // Runs before every fixture test and parses the file anew, so a test can't disturb another. A
    // failed ASSERT here keeps the test body from running with a null project.
    void SetUp() override
    {
        text = readFixture(kAllTagsFixture);
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(parseText(parser, text, document));
        project = document.getProject();
        ASSERT_NE(project, nullptr);
    }

    std::string text;
    CpelxParser parser;
    CpelxDocument document;
    // Points to the project inside document and is valid only as long as that document lives.
    CpelxProject* project = nullptr;
};

TEST_F(CpelxParserFixtureTest, BuildsEveryTagAsItsTypedClass)
{
    std::set<std::wstring> typedTags;
    collectTypedTags(project, typedTags);
    // Counts distinct tags, not elements, since the set holds a repeated tag once. The number
    // changes when the fixture or the set of typed tags changes.
    EXPECT_EQ(typedTags.size(), 79u);
    EXPECT_EQ(document.getRoot(), project);
}

TEST_F(CpelxParserFixtureTest, AttachesThroughTheParentsAdder)
{
    EXPECT_EQ(project->getLocatorCount(), 1u);
    EXPECT_EQ(project->getTrackCount(), 2u);
    EXPECT_EQ(project->getMaterialCount(), 2u);

    // A second colour stays only in the locator's generic child list.
    const CpelxLocator* locator = project->getLocator(0);
    // The typed member holds the first of the two colours, and findChild with occurrence 1 reaches
    // the second.
    ASSERT_NE(locator->getColor(), nullptr);
    EXPECT_EQ(locator->getColor()->getR(), 44);
    EXPECT_EQ(findChild(locator, L"C", 1)->getTag(), L"C");
    EXPECT_EQ(locator->getChildCount(), 3);

    const CpelxCameraInfo* camera = project->getCameraInfo(0);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->getCameraResponse(), nullptr);
    EXPECT_NE(camera->getCameraResponse()->getFunc(), nullptr);
    ASSERT_NE(camera->getCameraDistortion(), nullptr);
    EXPECT_NE(camera->getCameraDistortion()->getFunc(), nullptr);

    const CpelxRuler* ruler = project->getRuler(0);
    EXPECT_EQ(ruler->getVertexCount(), 2u);
    EXPECT_NE(ruler->getTransform(), nullptr);

    const CpelxTrack* track = project->getTrack(0);
    // A key point inside a group counts for the group and not for the track, so both counts are 1.
    EXPECT_EQ(track->getKeyPointCount(), 1u);
    ASSERT_EQ(track->getKeyGroupCount(), 1u);
    EXPECT_EQ(track->getKeyGroup(0)->getKeyPointCount(), 1u);
    EXPECT_NE(track->getKeyGroup(0)->getPosition(), nullptr);

    // Counts the scene objects nested in the outer one. The project lists only those that stand
    // directly under it.
    EXPECT_EQ(project->getSceneObject(0)->getSceneObjectCount(), 1u);
}

TEST_F(CpelxParserFixtureTest, KeepsMisplacedElementsAsGenericChildren)
{
    // "V" in "SOBJ" and "CINF" in "SHOT" are built but seen by no typed member.
    const CpelxSceneObject* object = project->getSceneObject(0);
    // The cast succeeds only for a typed object, so the class is chosen by the tag alone and not
    // by whether the parent has a place for it.
    EXPECT_NE(dynamic_cast<CpelxVertex*>(findChild(object, L"V")), nullptr);
    const CpelxShot* shot = project->getShot(0);
    CxmlElement* misplacedCamera = findChild(shot, L"CINF");
    ASSERT_NE(dynamic_cast<CpelxCameraInfo*>(misplacedCamera), nullptr);
    EXPECT_EQ(project->getCameraInfoCount(), 1u);
    // The index is filled by id wherever the element stands. The camera in the wrong place can be
    // found by id 12 although the project's own camera list doesn't count it.
    EXPECT_EQ(document.getCameraInfoIndex().at(12), misplacedCamera);

    // "VBOOL" inside "EXIF" has no adder there.
    const CxmlElement* exif = findChild(findChild(shot, L"IPLN"), L"EXIF");
    const auto* typedExif = dynamic_cast<const CpelxExif*>(exif);
    ASSERT_NE(typedExif, nullptr);
    EXPECT_EQ(typedExif->getIntegerValueCount(), 1u);
    // The generic list keeps all four children, while the typed accessor sees the single integer
    // value.
    EXPECT_EQ(exif->getChildCount(), 4);
    EXPECT_NE(findChild(exif, L"VBOOL"), nullptr);
}

TEST_F(CpelxParserFixtureTest, FillsTheIdIndexes)
{
    // The index counts locators at every depth, which is why it holds three while the project
    // itself lists one.
    EXPECT_EQ(document.getLocatorIndex().size(), 3u); // project, calibration system and scene object
    EXPECT_EQ(document.getCalibrationSystemIndex().count(3), 1u);
    EXPECT_EQ(document.getReferenceSystemIndex().count(2), 1u);
    EXPECT_EQ(document.getCameraInfoIndex().size(), 3u);
    // at throws for a missing id, which fails the test. Comparing the pointers shows that the
    // index refers to the element in the tree and not to a copy.
    EXPECT_EQ(document.getShotIndex().at(6), project->getShot(0));
    EXPECT_EQ(document.getContourMaskIndex().size(), 2u);
    EXPECT_EQ(document.getPairEqualizationFuncIndex().count(3), 1u);
    EXPECT_EQ(document.getSceneObjectIndex().size(), 2u); // nested scene objects too
    // The material without "i" enters no index.
    ASSERT_EQ(document.getMaterialIndex().size(), 1u);
    EXPECT_EQ(document.getMaterialIndex().at(10), project->getMaterial(0));
    EXPECT_EQ(document.getAnimationPathIndex().count(30), 1u);
    EXPECT_EQ(document.getChunkIndex().count(40), 1u);
    EXPECT_EQ(document.getClusterIndex().count(50), 1u);
    // The later of two tracks with one id wins.
    EXPECT_EQ(document.getTrackIndex().at(60), project->getTrack(1));
}

TEST_F(CpelxParserFixtureTest, KeepsUnknownTagsAndAttributes)
{
    const CxmlAttribute* future = findAttribute(project, L"future");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(future->getValue(), L"kept");
    EXPECT_EQ(findAttribute(project, L"v"), nullptr); // known: stored in the member
    EXPECT_EQ(project->getV(), L"3.1");
    ASSERT_NE(findAttribute(project->getCameraInfo(0), L"vendor"), nullptr);

    CxmlElement* unknown = findChild(project, L"FUTURE");
    ASSERT_NE(unknown, nullptr);
    // typeid is compared instead of using a cast, because a cast to the base class would succeed
    // for typed elements as well.
    EXPECT_EQ(typeid(*unknown), typeid(CxmlElement));
    ASSERT_EQ(unknown->getAttributeCount(), 2);
    // Attributes without a member keep their document order, so a later write can put them out as
    // they were read.
    EXPECT_EQ(unknown->getAttribute(0)->getName(), L"kind");
    EXPECT_EQ(unknown->getAttribute(1)->getName(), L"level");
    EXPECT_EQ(findChild(unknown, L"SUB")->getText(), L"some text");
    EXPECT_NE(dynamic_cast<CpelxVertex*>(findChild(unknown, L"V")), nullptr);

    // Tags compare case-sensitively; a known element inside stays generic.
    CxmlElement* lowerCase = findChild(project->getSceneObject(0), L"sobj");
    ASSERT_NE(lowerCase, nullptr);
    EXPECT_EQ(typeid(*lowerCase), typeid(CxmlElement));
    EXPECT_NE(dynamic_cast<CpelxVertex*>(findChild(lowerCase, L"V")), nullptr);

    // A class without attributes keeps what it is given.
    ASSERT_NE(findAttribute(project->getPreferences(), L"mode"), nullptr);
}

TEST_F(CpelxParserFixtureTest, NarrowRoundTripIsByteIdentical)
{
    const std::string first = writeNarrow(document);
    CpelxParser secondParser;
    CpelxDocument second;
    ASSERT_TRUE(parseText(secondParser, first, second));
    // Compares two writings and not the writing with the fixture, whose layout and quoting may
    // differ from what the formatter produces.
    EXPECT_EQ(writeNarrow(second), first);
    // Equal writings alone would also result if the same content were lost on the first read.
    // These searches make sure that unknown names and binary text reached the output at all.
    EXPECT_NE(first.find("future=\"kept\""), std::string::npos);
    EXPECT_NE(first.find("<FUTURE"), std::string::npos);
    EXPECT_NE(first.find("QUJD"), std::string::npos);
}

TEST_F(CpelxParserFixtureTest, ReadingTheWrittenFileGivesTheTreeRead)
{
    CpelxParser secondParser;
    CpelxDocument second;
    ASSERT_TRUE(parseText(secondParser, writeNarrow(document), second));
    PelxTreeView::TreeView view;
    const std::vector<std::string> read = view.linesOf(document);
    const std::vector<std::string> reread = view.linesOf(second);
    // Gives the index of the first line that differs, or -1 when there is none. The bounds checks
    // in the message are needed because one list may simply be longer than the other.
    const long at = PelxTreeView::firstDifference(read, reread);
    EXPECT_EQ(at, -1) << "read:   " << (at >= 0 && at < long(read.size()) ? read[at] : "(end)") << "\n"
                      << "reread: " << (at >= 0 && at < long(reread.size()) ? reread[at] : "(end)");
    // Guards against comparing two nearly empty trees, which would agree as well.
    EXPECT_GT(read.size(), 79u);
}

TEST_F(CpelxParserFixtureTest, WideOutputReadsBackToTheSameNarrowBytes)
{
    const std::string narrow = writeNarrow(document);
    CpelxParser secondParser;
    CpelxDocument second;
    // The second document comes from the wide writing, yet it is written narrow again, so both
    // kinds of output are compared in a single form.
    ASSERT_TRUE(parseText(secondParser, writeWideAsUtf8(document), second));
    EXPECT_EQ(writeNarrow(second), narrow);
}

// ---- limits ------------------------------------------------------------

TEST(CpelxParserLimitTest, IntegerListsOfTheWholeDocumentStopAtTheExpansionBudget)
{
    // Room for 1000 values: three lists fit, the fourth is cut, the fifth gets
    // nothing; each cut is one error on its line.
    CpelxParser parser;
    // The budget counts bytes, so 1000 values of type int need 1000 * sizeof(int).
    parser.setExpansionBudget(1000 * sizeof(int));
    CpelxDocument document;
    std::string text = "<PELX>\n";
    for (int chunk = 0; chunk < 5; ++chunk) {
        text += "<CHUNK s='1-300'/>\n";
    }
    text += "</PELX>";
    EXPECT_FALSE(parseText(parser, text, document));
    EXPECT_EQ(parser.getErrorCount(), 2);
    ASSERT_EQ(parser.getIssues().size(), 2u);
    EXPECT_EQ(parser.getIssues()[0].line, 5u);
    EXPECT_EQ(parser.getIssues()[1].line, 6u);
    EXPECT_NE(parser.getIssues()[0].message.find(L"attribute 's'"), std::wstring::npos);
    const CpelxProject* project = document.getProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->getChunkCount(), 5u);
    // Three lists use 900 of the 1000 values, the fourth gets the remaining 100 of its 300, and
    // the fifth gets none. A cut list keeps its beginning, and its chunk still joins the project.
    const unsigned int expected[] = {300, 300, 300, 100, 0};
    for (unsigned int chunk = 0; chunk < 5; ++chunk) {
        EXPECT_EQ(project->getChunk(chunk)->getSCount(), expected[chunk]) << chunk;
    }
}

TEST(CpelxParserLimitTest, ListOverItsOwnCapIsAnErrorToo)
{
    CpelxParser parser;
    CpelxDocument document;
    EXPECT_FALSE(parseText(parser, "<PELX><CHUNK s='1-4000000000'/></PELX>", document));
    EXPECT_EQ(parser.getErrorCount(), 1);
    // The range names four billion numbers. The list has to stop at its own cap, keeping the
    // values up to there, and not run on until the budget or the memory is used up.
    EXPECT_EQ(document.getProject()->getChunk(0)->getSCount(), CxmlTranscoder::kMaxIntegerListValues);
}

TEST(CpelxParserLimitTest, ANegativeNumberInAnUnsignedAttributeIsAnErrorOnItsLine)
{
    CpelxParser parser;
    CpelxDocument document;
    EXPECT_FALSE(parseText(parser, "<PELX>\n<SOBJ>\n<XF t='7'/>\n<XF t='-1'/>\n</SOBJ>\n</PELX>", document));
    EXPECT_EQ(parser.getErrorCount(), 1);
    ASSERT_EQ(parser.getIssues().size(), 1u);
    EXPECT_EQ(parser.getIssues()[0].line, 4u);
    const std::wstring& message = parser.getIssues()[0].message;
    EXPECT_NE(message.find(L"attribute 't'"), std::wstring::npos) << QString::fromStdWString(message).toStdString();
    EXPECT_NE(message.find(L"'-1'"), std::wstring::npos) << QString::fromStdWString(message).toStdString();
    const CpelxSceneObject* object = document.getProject()->getSceneObject(0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getTransform(0)->getT(), 7u);
    // The refused value leaves the member at 0 and doesn't wrap to 4294967295. The element itself
    // stays in the tree.
    EXPECT_EQ(object->getTransform(1)->getT(), 0u);
}

TEST(CpelxParserLimitTest, DecodedBinaryDataStopsAtTheExpansionBudget)
{
    CpelxParser parser;
    parser.setExpansionBudget(30);
    CpelxDocument document;
    // Every four Base64 characters decode to three bytes, so 80 characters give 60, twice the
    // budget of 30.
    const std::string data(4 * 20, 'Q'); // 20 groups, 60 bytes
    EXPECT_FALSE(parseText(
        parser, "<PELX><PREFS>\n<VBLOB n='a' s='60'>" + data + "</VBLOB>\n<VBLOB n='b'>QUJD</VBLOB></PREFS></PELX>",
        document));
    // The first object overruns the budget and leaves nothing, so even the few bytes of the second
    // one are refused. Each is reported on the line where it stands.
    EXPECT_EQ(parser.getErrorCount(), 2);
    ASSERT_EQ(parser.getIssues().size(), 2u);
    EXPECT_EQ(parser.getIssues()[0].line, 2u);
    EXPECT_EQ(parser.getIssues()[1].line, 3u);
}

// ---- what a write must keep --------------------------------------------

struct KeptContentCase {
    const char* name;
    const char* body; // content of a PELX root
};

class CpelxParserKeptContentTest : public ::testing::TestWithParam<KeptContentCase> {};

// Compares the tree read from the original text with the tree read from its written form, so a
// difference in layout between the two texts doesn't matter.
TEST_P(CpelxParserKeptContentTest, ReadingTheWrittenTextGivesTheTreeRead)
{
    const std::string text = std::string("<PELX>") + GetParam().body + "</PELX>";
    CpelxParser parser;
    CpelxDocument first;
    ASSERT_TRUE(parseText(parser, text, first));
    const std::string written = writeNarrow(first);
    CpelxParser secondParser;
    CpelxDocument second;
    ASSERT_TRUE(parseText(secondParser, written, second));
    PelxTreeView::TreeView view;
    EXPECT_EQ(view.linesOf(second), view.linesOf(first)) << written;
    // One line would mean that only the root was kept. In that case both trees could be equal
    // although the body had been lost.
    EXPECT_GT(view.linesOf(first).size(), 1u);
}

// The rows hold content that a writer could easily lose: children, text or attributes with no
// typed member, and values equal to a default, such as a position of zero or a size of 0.
const KeptContentCase kKeptContentCases[] = {
    {"TransformWithAnUnknownChild", "<SOBJ><XF><FUTURE a='1'/></XF></SOBJ>"},
    {"TransformWithASecondScaling", "<SOBJ><XF><S/><S x='2'/></XF></SOBJ>"},
    {"TransformWithText", "<SOBJ><XF>note</XF></SOBJ>"},
    {"TranslationWithAnUnknownAttribute", "<SOBJ><XF><T future='1'/></XF></SOBJ>"},
    {"RotationWithAnUnknownChild", "<SOBJ><XF><R><FUTURE/></R></XF></SOBJ>"},
    {"DistortionWithAnUnknownChild", "<CINF><DISTO><FUTURE/></DISTO></CINF>"},
    {"DistortionWithAnUnknownAttribute", "<CINF><DISTO future='1'/></CINF>"},
    {"ResponseWithAnUnknownChild", "<CINF><RESP><FUTURE/></RESP></CINF>"},
    {"BinaryObjectWithSizeZero", "<PREFS><VBLOB n='k' s='0'>TWFu</VBLOB></PREFS>"},
    {"BinaryObjectWithoutData", "<PREFS><VBLOB n='k' s='3'/></PREFS>"},
    {"UnsignedAboveTheIntRange", "<SOBJ><XF t='4294967295'/><XF t='3000000000'/></SOBJ>"},
    {"ZeroPoseOfACamera", "<SHOT><CFRM><T x='0'/><R x='0' y='0' z='0'/></CFRM></SHOT>"},
    {"HorizonWithAnUnknownAttribute", "<MOSAIC><HZ future='1'/></MOSAIC>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CpelxParserKeptContentTest, ::testing::ValuesIn(kKeptContentCases),
                         [](const ::testing::TestParamInfo<KeptContentCase>& info) { return info.param.name; });

// The inputs the fuzzer found faults with: each is read, written and read
// again to the same tree.
TEST(CpelxParserFuzzInputTest, EveryRecordedInputReadsBackToItsTree)
{
    const QDir root(QString(KVL_TEST_DATA_DIR) + "/scenexml/fuzz-regressions");
    int inputs = 0;
    // Sorting by name gives the same order on every run, so a failure shows up at the same input.
    for (const QString& name : root.entryList(QDir::Files, QDir::Name)) {
        // The temporary from toUtf8 lives until the end of this statement, so the pointer stays
        // valid while readFixture uses it.
        const std::string text = readFixture(root.filePath(name).toUtf8().constData());
        CpelxParser parser;
        CpelxDocument first;
        if (!parseText(parser, text, first)) {
            continue; // a refused input only has to be refused safely
        }
        CpelxParser secondParser;
        CpelxDocument second;
        // What the formatter writes from an accepted document has to be accepted again, so a
        // failure here stops the test, unlike a refused input above.
        ASSERT_TRUE(parseText(secondParser, writeNarrow(first), second)) << name.toStdString();
        PelxTreeView::TreeView view;
        EXPECT_EQ(PelxTreeView::firstDifference(view.linesOf(first), view.linesOf(second)), -1) << name.toStdString();
        ++inputs;
    }
    // A missing or empty folder would let the loop pass without checking anything. At least one
    // input has to go through the whole round trip.
    EXPECT_GT(inputs, 0);
}

// ---- text beside children keeps its form through saves ---------------

struct TextRoundTripCase {
    const char* name;
    std::string text;
    std::wstring expected; // the element's text after reading
};

class CpelxParserTextRoundTripTest : public ::testing::TestWithParam<TextRoundTripCase> {};

TEST_P(CpelxParserTextRoundTripTest, TextIsTheSameAfterEverySave)
{
    CpelxParser parser;
    CpelxDocument document;
    ASSERT_TRUE(parseText(parser, GetParam().text, document));
    ASSERT_NE(document.getRoot(), nullptr);
    // Every row puts the element under test first below the root.
    const CxmlElement* element = document.getRoot()->getChild(0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getText(), GetParam().expected);

    // The first writing already reads back to itself.
    const std::string first = writeNarrow(document);
    CpelxParser secondParser;
    CpelxDocument second;
    ASSERT_TRUE(parseText(secondParser, first, second));
    EXPECT_EQ(second.getRoot()->getChild(0)->getText(), GetParam().expected);
    // The reread document has to write the same bytes, so repeated saving can't make the text
    // drift, for example by adding blanks.
    EXPECT_EQ(writeNarrow(second), first);
}

// In the second row the blank after "x" is kept, and "y" joins it after the child to give "x y".
// In the third the double blank shrinks to one and the blank at the end is dropped.
const TextRoundTripCase kTextRoundTripCases[] = {
    {"TextBeforeAChild", "<PELX><ANIM>x<CFRM/></ANIM></PELX>", L"x"},
    {"TextAroundAChild", "<PELX><ANIM>x <CFRM/>y</ANIM></PELX>", L"x y"},
    {"TextWithoutChildren", "<PELX><FUTURE>two  words </FUTURE></PELX>", L"two words"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CpelxParserTextRoundTripTest, ::testing::ValuesIn(kTextRoundTripCases),
                         [](const ::testing::TestParamInfo<TextRoundTripCase>& info) { return info.param.name; });

// ---- the root --------------------------------------------------------

TEST(CpelxParserRootTest, ProjectIntoADocumentWithARootIsDetached)
{
    CpelxDocument document;
    CpelxProject* existing = document.createProject();
    CpelxParser parser;
    // The parse succeeds although its project can't become the root. The detached count is what
    // tells the caller that this happened.
    ASSERT_TRUE(parseText(parser, "<PELX v='9'><L i='1'/></PELX>", document));
    EXPECT_EQ(document.getRoot(), existing);
    EXPECT_EQ(document.getProject(), existing);
    // The locator belongs to the detached project, so the existing root gains nothing. The index
    // can therefore name an element that can't be reached from the root.
    EXPECT_EQ(existing->getLocatorCount(), 0u);
    EXPECT_EQ(parser.getDetachedProjectCount(), 1u);
    // Its subtree was still read, so its ids are indexed.
    EXPECT_EQ(document.getLocatorIndex().size(), 1u);
}

TEST(CpelxParserRootTest, OtherOutermostElementIntoADocumentWithARootAddsNothing)
{
    CpelxDocument document;
    CpelxProject* existing = document.createProject();
    CpelxParser parser;
    ASSERT_TRUE(parseText(parser, "<SOBJ i='1'><L i='2'/></SOBJ>", document));
    EXPECT_EQ(document.getRoot(), existing);
    EXPECT_EQ(existing->getChildCount(), 0);
    // In contrast to a detached project, neither this element nor the locator inside it enters an
    // index, so no id can lead to it.
    EXPECT_TRUE(document.getSceneObjectIndex().empty());
    EXPECT_TRUE(document.getLocatorIndex().empty());
}

TEST(CpelxParserRootTest, UnknownOutermostElementBecomesAPlainRoot)
{
    CpelxDocument document;
    CpelxParser parser;
    ASSERT_TRUE(parseText(parser, "<WRAP a='1'><SOBJ i='4'/></WRAP>", document));
    ASSERT_NE(document.getRoot(), nullptr);
    EXPECT_EQ(typeid(*document.getRoot()), typeid(CxmlElement));
    // The root is a plain element here, so code that asks for the project has to be ready for null
    // even after a successful parse.
    EXPECT_EQ(document.getProject(), nullptr);
    EXPECT_NE(dynamic_cast<CpelxSceneObject*>(findChild(document.getRoot(), L"SOBJ")), nullptr);
    // A typed element below an unknown root is still built as its class and indexed by its id.
    EXPECT_EQ(document.getSceneObjectIndex().count(4), 1u);
}

// ---- malformed files ---------------------------------------------------

struct MalformedCase {
    const char* name;
    const char* text;
    std::uint64_t line;
};

class CpelxParserMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(CpelxParserMalformedTest, FailsWithTheLineOfTheError)
{
    const MalformedCase& testCase = GetParam();
    CpelxParser parser;
    CpelxDocument document;
    EXPECT_FALSE(parseText(parser, testCase.text, document));
    EXPECT_GE(parser.getErrorCount(), 1);
    ASSERT_FALSE(parser.getIssues().empty());
    // The first issue is the one compared, since one fault can set off further errors on later
    // lines.
    const CxmlParseIssue& issue = parser.getIssues().front();
    EXPECT_NE(issue.kind, ECxmlIssueKind::Warning);
    EXPECT_EQ(issue.line, testCase.line);
    EXPECT_FALSE(issue.message.empty());
}

const MalformedCase kMalformedCases[] = {
    {"MismatchedEndTag", "<PELX>\n<L i='1'>\n</P>\n</PELX>", 3},
    {"UnquotedAttribute", "<PELX>\n\n<SOBJ i=1/>\n</PELX>", 3},
    {"MissingEndOfRoot", "<PELX>\n<L/>\n", 3},
    {"DuplicateAttribute", "<PELX>\n<C r='1' r='2'/>\n</PELX>", 2},
};

INSTANTIATE_TEST_SUITE_P(Malformed, CpelxParserMalformedTest, ::testing::ValuesIn(kMalformedCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// A plain TEST runs once and takes no row from the table, although it shares its suite name with
// the parameterised fixture.
TEST(CpelxParserMalformedTest, KeepsTheTreeBuiltBeforeTheError)
{
    CpelxParser parser;
    CpelxDocument document;
    EXPECT_FALSE(parseText(parser, "<PELX>\n<L i='5'/>\n<oops\n</PELX>", document));
    ASSERT_NE(document.getProject(), nullptr);
    EXPECT_EQ(document.getProject()->getLocatorCount(), 1u);
    // The index agrees with the partial tree: the locator read before the broken tag is listed
    // under the project and can be found by its id.
    EXPECT_EQ(document.getLocatorIndex().count(5), 1u);
}

} // namespace
