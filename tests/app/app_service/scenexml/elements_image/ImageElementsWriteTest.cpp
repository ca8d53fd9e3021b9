#include "../PelxTestSupport.h"

#include <app_service/scenexml/CpelxBooleanValue.h>
#include <app_service/scenexml/CpelxCameraDistortion.h>
#include <app_service/scenexml/CpelxColorValue.h>
#include <app_service/scenexml/CpelxCompactMesh.h>
#include <app_service/scenexml/CpelxContourMask.h>
#include <app_service/scenexml/CpelxEqualizationFunction.h>
#include <app_service/scenexml/CpelxExif.h>
#include <app_service/scenexml/CpelxFace.h>
#include <app_service/scenexml/CpelxFaceGroup.h>
#include <app_service/scenexml/CpelxGis.h>
#include <app_service/scenexml/CpelxImageFrame.h>
#include <app_service/scenexml/CpelxIntegerValue.h>
#include <app_service/scenexml/CpelxKeyPoint.h>
#include <app_service/scenexml/CpelxMarker.h>
#include <app_service/scenexml/CpelxRealValue.h>
#include <app_service/scenexml/CpelxRectangle.h>
#include <app_service/scenexml/CpelxReferenceDistance.h>
#include <app_service/scenexml/CpelxRotationPivot.h>
#include <app_service/scenexml/CpelxStringValue.h>
#include <app_service/scenexml/CpelxVertex.h>
#include <app_service/scenexml/CxmlTranscoder.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

struct WriteCase {
    const char* name;
    std::function<std::unique_ptr<CxmlElement>()> make;
    bool isDefault;
    const char* written; // empty when the element is left out
};

using PelxTestSupport::fresh;

template<class Element>
std::function<std::unique_ptr<CxmlElement>()> filled(std::function<void(Element&)> fill)
{
    return [fill]() {
        auto element = std::make_unique<Element>();
        fill(*element);
        return std::unique_ptr<CxmlElement>(std::move(element));
    };
}

const double kNan = std::numeric_limits<double>::quiet_NaN();

class ImageElementsWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ImageElementsWriteTest, WritesWhatItsRulesKeep)
{
    const WriteCase& param = GetParam();
    std::unique_ptr<CxmlElement> element = param.make();
    EXPECT_EQ(element->isDefault(), param.isDefault);
    EXPECT_EQ(PelxTestSupport::written(*element), param.written);
}

const WriteCase kWriteCases[] = {
    // Fresh elements: what each class leaves out at its defaults.
    {"ImageFrameFresh", fresh<CpelxImageFrame>, false, "<IFRM/>\n"},
    {"MarkerFresh", fresh<CpelxMarker>, false, "<M x=\"0\" y=\"0\" z=\"0\"/>\n"},
    {"KeyPointFresh", fresh<CpelxKeyPoint>, false, "<KP x=\"0\" y=\"0\"/>\n"},
    {"ContourMaskFresh", fresh<CpelxContourMask>, false, "<CTR i=\"0\" t=\"\"/>\n"},
    {"RectangleFresh", fresh<CpelxRectangle>, false, "<RECT l=\"0\" r=\"0\" t=\"0\" b=\"0\"/>\n"},
    {"VertexFresh", fresh<CpelxVertex>, false, "<V x=\"0\" y=\"0\" z=\"0\"/>\n"},
    {"FaceFresh", fresh<CpelxFace>, false, "<F v=\"\" n=\"\"/>\n"},
    {"FaceGroupFresh", fresh<CpelxFaceGroup>, false, "<FG o=\"0\" f=\"\"/>\n"},
    {"CompactMeshFresh", fresh<CpelxCompactMesh>, false, "<CMESH q=\"0\"/>\n"},
    {"RotationPivotFresh", fresh<CpelxRotationPivot>, true, ""},
    {"CameraDistortionFresh", fresh<CpelxCameraDistortion>, true, ""},
    {"EqualizationFunctionFresh", fresh<CpelxEqualizationFunction>, false, "<EQLZ/>\n"},
    {"ExifFresh", fresh<CpelxExif>, false, "<EXIF/>\n"},
    {"GisFresh", fresh<CpelxGis>, false, "<GIS datum=\"\" x=\"0\" y=\"0\" z=\"0\" csys=\"\"/>\n"},
    {"ReferenceDistanceFresh", fresh<CpelxReferenceDistance>, false, "<RDST l1=\"0\" l2=\"0\"/>\n"},
    {"IntegerValueFresh", fresh<CpelxIntegerValue>, false, "<VINT n=\"\" v=\"0\"/>\n"},
    {"BooleanValueFresh", fresh<CpelxBooleanValue>, false, "<VBOOL n=\"\" v=\"0\"/>\n"},
    {"RealValueFresh", fresh<CpelxRealValue>, false, "<VREAL n=\"\" v=\"0\"/>\n"},
    {"StringValueFresh", fresh<CpelxStringValue>, false, "<VSTR n=\"\" v=\"\"/>\n"},
    {"ColorValueFresh", fresh<CpelxColorValue>, false, "<VCLR n=\"\" r=\"0\" g=\"0\" b=\"0\"/>\n"},
    // Filled elements: every attribute away from its default, in table order.
    {"ImageFrameFilled", filled<CpelxImageFrame>([](CpelxImageFrame& e) {
         e.setRl(2);
         e.setF(7);
         e.setT(4294967295u);
     }),
     false, "<IFRM t=\"4294967295\" f=\"d\" rl=\"2\"/>\n"},
    {"MarkerFilled", filled<CpelxMarker>([](CpelxMarker& e) {
         e.setI(3);
         e.setK(1);
         e.setX(1.5);
         e.setT(2);
         e.setRe(0.25);
         e.setTt(kNan);
         e.setTm(4);
         e.setCf(false);
         e.setCs(-2.0);
         e.setSc(0.5);
         e.setLs(-7);
     }),
     false,
     "<M i=\"3\" k=\"b\" x=\"1.5\" y=\"0\" z=\"0\" t=\"3d\" re=\"0.25\" tt=\"nan\" tm=\"bd\" cf=\"0\" cs=\"-2\" "
     "sc=\"0.5\" "
     "ls=\"-7\"/>\n"},
    {"MarkerNegativeZeroLeftOut", filled<CpelxMarker>([](CpelxMarker& e) { e.setRe(-0.0); }), false,
     "<M x=\"0\" y=\"0\" z=\"0\"/>\n"},
    {"KeyPointFilled", filled<CpelxKeyPoint>([](CpelxKeyPoint& e) {
         e.setSid(9);
         e.setZ(0.1);
         e.setT(2);
     }),
     false, "<KP sid=\"9\" x=\"0\" y=\"0\" z=\"0.10000000000000001\" t=\"3d\"/>\n"},
    {"ContourMaskFilled", filled<CpelxContourMask>([](CpelxContourMask& e) {
         e.setI(5);
         e.setN(L"a<b");
         e.setT(2);
         e.setV(true);
         e.addVertex()->setX(1.0);
     }),
     false, "<CTR i=\"5\" n=\"a&lt;b\" t=\"p3d\" v=\"1\">\n<V x=\"1\" y=\"0\" z=\"0\"/>\n</CTR>\n"},
    {"FaceWithTextureIndices", filled<CpelxFace>([](CpelxFace& e) {
         e.addV(1);
         e.addV(2);
         e.addV(3);
         e.addN(4);
         e.addT(5);
     }),
     false, "<F v=\"1 2 3\" n=\"4\" t=\"5\"/>\n"},
    {"FaceGroupCollapsesRuns", filled<CpelxFaceGroup>([](CpelxFaceGroup& e) {
         for (int value : {4, 5, 6, 7, 9})
             e.addF(value);
     }),
     false, "<FG o=\"0\" f=\"4-7 9\"/>\n"},
    {"CompactMeshFilled", filled<CpelxCompactMesh>([](CpelxCompactMesh& e) {
         e.setXrefid(L"x1");
         e.setQ(3);
         e.setB(L"b\"");
     }),
     false, "<CMESH xrefid=\"x1\" q=\"3\" b=\"b&quot;\"/>\n"},
    {"RotationPivotOffOrigin", filled<CpelxRotationPivot>([](CpelxRotationPivot& e) { e.setY(2.0); }), false,
     "<RP y=\"2\"/>\n"},
    {"RotationPivotNan", filled<CpelxRotationPivot>([](CpelxRotationPivot& e) { e.setZ(kNan); }), false,
     "<RP z=\"nan\"/>\n"},
    {"EqualizationNegativeZero", filled<CpelxEqualizationFunction>([](CpelxEqualizationFunction& e) { e.setB(-0.0); }),
     false, "<EQLZ/>\n"},
    {"EqualizationFilled", filled<CpelxEqualizationFunction>([](CpelxEqualizationFunction& e) { e.setB(0.5); }), false,
     "<EQLZ b=\"0.5\"/>\n"},
    {"ExifChildrenInAddingOrder", filled<CpelxExif>([](CpelxExif& e) {
         e.setT(1);
         e.addStringValue()->setN(L"s");
         e.addIntegerValue()->setV(2);
         e.addRealValue()->setV(2.5);
     }),
     false, "<EXIF t=\"1\">\n<VSTR n=\"s\" v=\"\"/>\n<VINT n=\"\" v=\"2\"/>\n<VREAL n=\"\" v=\"2.5\"/>\n</EXIF>\n"},
    {"GisFilled", filled<CpelxGis>([](CpelxGis& e) {
         e.setDatum(1);
         e.setX(1.0);
         e.setCsys(L"utm");
     }),
     false, "<GIS datum=\"WGS84\" x=\"1\" y=\"0\" z=\"0\" csys=\"utm\"/>\n"},
    {"ReferenceDistanceZero", filled<CpelxReferenceDistance>([](CpelxReferenceDistance& e) {
         e.setD(0.0);
         e.setL1(1);
         e.setL2(2);
     }),
     false, "<RDST d=\"0\" l1=\"1\" l2=\"2\"/>\n"},
    {"IntegerValueExtremes", filled<CpelxIntegerValue>([](CpelxIntegerValue& e) { e.setV(INT_MAX); }), false,
     "<VINT n=\"\" v=\"2147483647\"/>\n"},
    {"IntegerValueNegative", filled<CpelxIntegerValue>([](CpelxIntegerValue& e) { e.setV(-5); }), false,
     "<VINT n=\"\" v=\"-5\"/>\n"},
    {"BooleanValueTrue", filled<CpelxBooleanValue>([](CpelxBooleanValue& e) { e.setV(true); }), false,
     "<VBOOL n=\"\" v=\"1\"/>\n"},
    {"RealValueDigits", filled<CpelxRealValue>([](CpelxRealValue& e) {
         e.setN(L"r");
         e.setV(0.1);
     }),
     false, "<VREAL n=\"r\" v=\"0.10000000000000001\"/>\n"},
    {"StringValueEscaped", filled<CpelxStringValue>([](CpelxStringValue& e) {
         e.setN(L"k");
         e.setV(L"<&\"");
     }),
     false, "<VSTR n=\"k\" v=\"&lt;&amp;&quot;\"/>\n"},
    {"ColorValueFilled", filled<CpelxColorValue>([](CpelxColorValue& e) {
         e.setR(255);
         e.setG(128);
         e.setN(L"c");
     }),
     false, "<VCLR n=\"c\" r=\"255\" g=\"128\" b=\"0\"/>\n"},
};

INSTANTIATE_TEST_SUITE_P(Classes, ImageElementsWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Enumerations by text: parse of each value, of other text and case, format
// of 0 and N+1.
struct EnumerationCase {
    const char* name;
    int (*parse)(const std::wstring&);
    const std::wstring& (*format)(int);
    std::vector<std::wstring> values;
    int otherValue;
};

class ImageElementsEnumerationTest : public ::testing::TestWithParam<EnumerationCase> {};

TEST_P(ImageElementsEnumerationTest, ParsesAndFormatsValueTexts)
{
    const EnumerationCase& param = GetParam();
    for (std::size_t index = 0; index < param.values.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        EXPECT_EQ(param.parse(param.values[index]), number) << index;
        EXPECT_EQ(param.format(number), param.values[index]);
    }
    EXPECT_EQ(param.parse(L""), param.otherValue);
    EXPECT_EQ(param.parse(param.values[0] + L" "), param.otherValue);
    EXPECT_EQ(param.parse(L"UNKNOWN"), param.otherValue);
    EXPECT_EQ(param.format(0), L"");
    EXPECT_EQ(param.format(static_cast<int>(param.values.size()) + 1), L"");
}

const EnumerationCase kEnumerationCases[] = {
    {"ImageFrameF",
     CpelxImageFrame::parseFAttribute,
     CpelxImageFrame::formatFAttribute,
     {L"na", L"f", L"r", L"b", L"l", L"u", L"d"},
     1},
    {"MarkerK",
     CpelxMarker::parseKAttribute,
     CpelxMarker::formatKAttribute,
     {L"b", L"i", L"a", L"e", L"p", L"s", L"m", L"f"},
     6},
    {"MarkerT", CpelxMarker::parseTAttribute, CpelxMarker::formatTAttribute, {L"2d", L"3d"}, 1},
    {"MarkerTm", CpelxMarker::parseTmAttribute, CpelxMarker::formatTmAttribute, {L"n", L"fw", L"bw", L"bd"}, 1},
    {"KeyPointT", CpelxKeyPoint::parseTAttribute, CpelxKeyPoint::formatTAttribute, {L"2d", L"3d"}, 1},
    {"ContourMaskT", CpelxContourMask::parseTAttribute, CpelxContourMask::formatTAttribute, {L"p2d", L"p3d"}, 0},
    {"GisDatum", CpelxGis::parseDatumAttribute, CpelxGis::formatDatumAttribute, {L"WGS84"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Attributes, ImageElementsEnumerationTest, ::testing::ValuesIn(kEnumerationCases),
                         [](const ::testing::TestParamInfo<EnumerationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ImageElementsReadTest, BuilderRowsConvertAttributeTexts)
{
    CxmlTranscoder transcoder;
    CxmlElement read(L"GIS");
    read.addAttribute(L"datum", L"wgs84");
    read.addAttribute(L"x", L"2.5");
    read.addAttribute(L"extra", L"kept");
    CpelxGis gis;
    PelxTable::readAttributes(gis, read, transcoder);
    EXPECT_EQ(gis.getDatum(), 0);
    EXPECT_EQ(gis.getX(), 2.5);
    EXPECT_EQ(PelxTestSupport::written(gis), "<GIS datum=\"\" x=\"2.5\" y=\"0\" z=\"0\" csys=\"\" extra=\"kept\"/>\n");

    CxmlElement readColor(L"VCLR");
    readColor.addAttribute(L"r", L"300");
    CpelxColorValue color;
    PelxTable::readAttributes(color, readColor, transcoder);
    EXPECT_EQ(color.getR(), 44);

    CxmlElement readFace(L"F");
    readFace.addAttribute(L"v", L"1-3 7");
    CpelxFace face;
    PelxTable::readAttributes(face, readFace, transcoder);
    EXPECT_EQ(face.getVList(), (std::vector<int>{1, 2, 3, 7}));

    CxmlElement readMarker(L"M");
    readMarker.addAttribute(L"k", L"B");
    readMarker.addAttribute(L"tm", L"fw");
    CpelxMarker marker;
    PelxTable::readAttributes(marker, readMarker, transcoder);
    EXPECT_EQ(marker.getK(), 6);
    EXPECT_EQ(marker.getTm(), 2);
    EXPECT_EQ(marker.getAttributeCount(), 0);
}

} // namespace
