#include "../PelxTestSupport.h"

using PelxTestSupport::written;
using PelxTestSupport::writtenWide;

#include <app_service/scenexml/CpelxCameraResponse.h>
#include <app_service/scenexml/CpelxFunc.h>
#include <app_service/scenexml/CpelxKeyGroup.h>
#include <app_service/scenexml/CpelxLine.h>
#include <app_service/scenexml/CpelxLookupTable.h>
#include <app_service/scenexml/CpelxMaterialGroup.h>
#include <app_service/scenexml/CpelxMesh.h>
#include <app_service/scenexml/CpelxNormal.h>
#include <app_service/scenexml/CpelxPairEqualizationFunc.h>
#include <app_service/scenexml/CpelxReferenceAxis.h>
#include <app_service/scenexml/CpelxRenderArea.h>
#include <app_service/scenexml/CpelxRotationAxis.h>
#include <app_service/scenexml/CpelxRotationCompensation.h>
#include <app_service/scenexml/CpelxScaling.h>
#include <app_service/scenexml/CpelxScalingCompensation.h>
#include <app_service/scenexml/CpelxScalingPivot.h>
#include <app_service/scenexml/CpelxSharpEdge.h>
#include <app_service/scenexml/CpelxStitching.h>
#include <app_service/scenexml/CpelxTextureCoordinate.h>
#include <app_service/scenexml/CpelxTextureMap.h>
#include <app_service/scenexml/CpelxTrackingArea.h>
#include <app_service/scenexml/CpelxTrackingPattern.h>
#include <app_service/scenexml/CpelxTransform.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

struct WriteCase {
    const char* name;
    std::function<std::unique_ptr<CxmlElement>()> make;
    bool isDefault;
    const char* expected;
};

using PelxTestSupport::fresh;

template<class T>
std::function<std::unique_ptr<CxmlElement>()> with(std::function<void(T&)> fill)
{
    return [fill] {
        auto element = std::make_unique<T>();
        fill(*element);
        return std::unique_ptr<CxmlElement>(std::move(element));
    };
}

std::unique_ptr<CxmlElement> transformWithAllParts(double scalingX)
{
    auto transform = std::make_unique<CpelxTransform>();
    transform->addTranslation();
    transform->addRotation();
    transform->addScaling()->setX(scalingX);
    transform->addRotationPivot();
    transform->addRotationCompensation();
    transform->addRotationAxis();
    transform->addScalingPivot();
    transform->addScalingCompensation();
    return transform;
}

const WriteCase kWriteCases[] = {
    {"ScalingFresh", fresh<CpelxScaling>, true, ""},
    {"ScalingY", with<CpelxScaling>([](CpelxScaling& e) { e.setY(2.0); }), false, "<S y=\"2\"/>\n"},
    {"ScalingNaNIsWritten",
     with<CpelxScaling>([](CpelxScaling& e) { e.setZ(std::numeric_limits<double>::quiet_NaN()); }), false,
     "<S z=\"nan\"/>\n"},
    {"ScalingPivotFresh", fresh<CpelxScalingPivot>, true, ""},
    {"ScalingCompensationFresh", fresh<CpelxScalingCompensation>, true, ""},
    {"RotationCompensationX", with<CpelxRotationCompensation>([](CpelxRotationCompensation& e) { e.setX(0.5); }), false,
     "<RPC x=\"0.5\"/>\n"},
    {"RotationAxisNegativeZeroLeftOut", with<CpelxRotationAxis>([](CpelxRotationAxis& e) {
         e.setX(-0.0);
         e.setZ(1.0);
     }),
     false, "<RA z=\"1\"/>\n"},
    {"ReferenceAxisFresh", fresh<CpelxReferenceAxis>, false, "<RAXIS a=\"\"/>\n"},
    {"ReferenceAxisFilled", with<CpelxReferenceAxis>([](CpelxReferenceAxis& e) {
         e.setA(CpelxReferenceAxis::parseAAttribute(L"y"));
         e.setL2(7);
     }),
     false, "<RAXIS a=\"y\" l2=\"7\"/>\n"},
    {"TransformIdentityPartsVanish", [] { return transformWithAllParts(1.0); }, true, ""},
    {"TransformOnlyChangedPartWritten", [] { return transformWithAllParts(2.0); }, false,
     "<XF>\n<S x=\"2\"/>\n</XF>\n"},
    {"TransformT", with<CpelxTransform>([](CpelxTransform& e) { e.setT(3); }), false, "<XF t=\"3\"/>\n"},
    {"TransformSecondScalingWrittenAfterFirst", with<CpelxTransform>([](CpelxTransform& e) {
         e.addScaling()->setX(2.0);
         e.addScaling()->setY(3.0);
     }),
     false, "<XF>\n<S x=\"2\"/>\n<S y=\"3\"/>\n</XF>\n"},
    {"MeshFresh", fresh<CpelxMesh>, false, "<MESH/>\n"},
    {"MeshM", with<CpelxMesh>([](CpelxMesh& e) { e.setM(2); }), false, "<MESH m=\"2\"/>\n"},
    {"LineFresh", fresh<CpelxLine>, false, "<LINE/>\n"},
    {"NormalFresh", fresh<CpelxNormal>, false, "<N x=\"0\" y=\"0\" z=\"0\"/>\n"},
    {"TextureCoordinateFresh", fresh<CpelxTextureCoordinate>, false, "<TC u=\"0\" v=\"0\"/>\n"},
    {"SharpEdgeFresh", fresh<CpelxSharpEdge>, true, ""},
    {"SharpEdgeRunsNotCollapsed", with<CpelxSharpEdge>([](CpelxSharpEdge& e) {
         for (int v : {4, 5, 6, 9})
             e.addV(v);
     }),
     false, "<SE v=\"4 5 6 9\"/>\n"},
    {"MaterialGroupFresh", fresh<CpelxMaterialGroup>, false, "<MG m=\"0\" f=\"\"/>\n"},
    {"MaterialGroupRunsCollapsed", with<CpelxMaterialGroup>([](CpelxMaterialGroup& e) {
         for (int f : {1, 2, 3, 4, 7})
             e.addF(f);
     }),
     false, "<MG m=\"0\" f=\"1-4 7\"/>\n"},
    {"KeyGroupFresh", fresh<CpelxKeyGroup>, false, "<KPG/>\n"},
    {"KeyGroupPid", with<CpelxKeyGroup>([](CpelxKeyGroup& e) { e.setPid(L"p&1"); }), false, "<KPG pid=\"p&amp;1\"/>\n"},
    {"TrackingAreaFresh", fresh<CpelxTrackingArea>, false, "<TKA/>\n"},
    {"TrackingAreaPatternDefault", with<CpelxTrackingArea>([](CpelxTrackingArea& e) { e.setO(7); }), false,
     "<TKA o=\"7\"/>\n"},
    {"TrackingPatternFresh", fresh<CpelxTrackingPattern>, false, "<TKP/>\n"},
    {"TrackingPatternAreaDefault", with<CpelxTrackingPattern>([](CpelxTrackingPattern& e) { e.setO(15); }), false,
     "<TKP o=\"15\"/>\n"},
    {"FuncFresh", fresh<CpelxFunc>, true, ""},
    {"FuncDimWithoutRows", with<CpelxFunc>([](CpelxFunc& e) { e.setDim(3); }), false, "<FUNC dim=\"3\"/>\n"},
    {"FuncRows", with<CpelxFunc>([](CpelxFunc& e) {
         e.setDim(2);
         e.addRow({0.0, 0.0});
         e.addRow({0.5, 1.0});
     }),
     false, "<FUNC dim=\"2\">\n0.000000 0.000000 0.500000 1.000000 \n</FUNC>\n"},
    {"CameraResponseFresh", fresh<CpelxCameraResponse>, true, ""},
    {"CameraResponseDefaultFunc", with<CpelxCameraResponse>([](CpelxCameraResponse& e) { e.addFunc(); }), true, ""},
    {"CameraResponseWithRows", with<CpelxCameraResponse>([](CpelxCameraResponse& e) {
         CpelxFunc* func = e.addFunc();
         func->addRow({1.0});
         func->addRow({2.0});
     }),
     false, "<RESP>\n<FUNC>\n1.000000 2.000000 \n</FUNC>\n</RESP>\n"},
    {"LookupTableFresh", fresh<CpelxLookupTable>, true, ""},
    {"LookupTableChannel", with<CpelxLookupTable>([](CpelxLookupTable& e) { e.setC(3); }), false, "<LUT c=\"g\"/>\n"},
    {"LookupTableChannelOutsideList", with<CpelxLookupTable>([](CpelxLookupTable& e) { e.setC(5); }), false,
     "<LUT c=\"\"/>\n"},
    {"LookupTableEntries", with<CpelxLookupTable>([](CpelxLookupTable& e) {
         e.addEntry(7);
         e.addEntry(255);
     }),
     false, "<LUT>\n  7 255 \n</LUT>\n"},
    {"PairEqualizationFresh", fresh<CpelxPairEqualizationFunc>, false,
     "<EQPR i=\"0\" ml=\"-1\" w=\"0\" h=\"0\" x=\"0\" y=\"0\" dx=\"0\" dy=\"0\"/>\n"},
    {"RenderAreaFresh", fresh<CpelxRenderArea>, false, "<RDA w=\"0\" h=\"0\"/>\n"},
    {"RenderAreaKind", with<CpelxRenderArea>([](CpelxRenderArea& e) {
         e.setW(640);
         e.setK(3);
     }),
     false, "<RDA w=\"640\" h=\"0\" k=\"sph\"/>\n"},
    {"RenderAreaKindOutsideList", with<CpelxRenderArea>([](CpelxRenderArea& e) { e.setK(4); }), false,
     "<RDA w=\"0\" h=\"0\" k=\"\"/>\n"},
    {"StitchingFresh", fresh<CpelxStitching>, false, "<STITCH s1=\"0\"/>\n"},
    {"StitchingS2", with<CpelxStitching>([](CpelxStitching& e) { e.setS2(4); }), false,
     "<STITCH s1=\"0\" s2=\"4\"/>\n"},
    {"TextureMapFresh", fresh<CpelxTextureMap>, false, "<MAP img=\"\"/>\n"},
    {"TextureMapList", with<CpelxTextureMap>([](CpelxTextureMap& e) {
         e.setImg(L"a.png");
         for (int v : {3, 4, 5, 8})
             e.addSl(v);
     }),
     false, "<MAP img=\"a.png\" sl=\"3-5 8\"/>\n"},
};

class GeometryElementsWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(GeometryElementsWriteTest, IsDefaultAndWrittenForm)
{
    const std::unique_ptr<CxmlElement> element = GetParam().make();
    EXPECT_EQ(element->isDefault(), GetParam().isDefault);
    EXPECT_EQ(written(*element), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Classes, GeometryElementsWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

} // namespace
