#include "../PelxTestSupport.h"

#include <app_service/scenexml/CpelxCameraDistortion.h>
#include <app_service/scenexml/CpelxContourMask.h>
#include <app_service/scenexml/CpelxEqualizationFunction.h>
#include <app_service/scenexml/CpelxExif.h>
#include <app_service/scenexml/CpelxFace.h>
#include <app_service/scenexml/CpelxFunc.h>
#include <app_service/scenexml/CpelxImageFrame.h>
#include <app_service/scenexml/CpelxIntegerValue.h>
#include <app_service/scenexml/CpelxMarker.h>
#include <app_service/scenexml/CpelxPairEqualizationFunc.h>
#include <app_service/scenexml/CpelxRealValue.h>
#include <app_service/scenexml/CpelxStringValue.h>
#include <app_service/scenexml/CpelxTrackingArea.h>
#include <app_service/scenexml/CpelxTrackingPattern.h>
#include <app_service/scenexml/CpelxVertex.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ImageElementsStructureTest, ConstructorsSetTagsAndDefaults)
{
    CpelxMarker marker;
    EXPECT_EQ(marker.getTag(), L"M");
    EXPECT_EQ(marker.getK(), 6);
    EXPECT_EQ(marker.getT(), 1);
    EXPECT_EQ(marker.getTm(), 1);
    EXPECT_TRUE(marker.getCf());
    EXPECT_EQ(marker.getSc(), 1.0);
    EXPECT_EQ(marker.getTrackingKind(), CpelxMarker::ENoTracking);
    EXPECT_TRUE(marker.attributesAtDefaults());

    CpelxImageFrame frame;
    EXPECT_EQ(frame.getTag(), L"IFRM");
    EXPECT_EQ(frame.getF(), 1);
    EXPECT_EQ(frame.getMarkerCount(), 0u);
    EXPECT_EQ(frame.getMarker(0), nullptr);

    CpelxContourMask mask;
    EXPECT_EQ(mask.getTag(), L"CTR");
    EXPECT_EQ(mask.getT(), 0);
    EXPECT_EQ(mask.getVertexCount(), 0u);

    CpelxCameraDistortion distortion;
    EXPECT_EQ(distortion.getTag(), L"DISTO");
    EXPECT_EQ(distortion.getFunc(), nullptr);
}

TEST(ImageElementsStructureTest, MarkerHoldsAtMostOneTrackingChild)
{
    CpelxMarker marker;
    CpelxTrackingPattern* pattern = marker.addTrackingPattern();
    CpelxTrackingArea* area = marker.addTrackingArea();
    EXPECT_EQ(marker.getTrackingKind(), CpelxMarker::EPattern);
    EXPECT_EQ(marker.getTrackingPattern(), pattern);
    EXPECT_EQ(marker.getTrackingArea(), nullptr);
    EXPECT_EQ(marker.getChildCount(), 2);
    EXPECT_EQ(marker.getChild(1), area); // still written

    marker.removeTrackingPattern();
    EXPECT_EQ(marker.getChildCount(), 1);
    EXPECT_EQ(marker.getTrackingKind(), CpelxMarker::ENoTracking);
    CpelxTrackingArea* stored = marker.addTrackingArea();
    EXPECT_EQ(marker.getTrackingArea(), stored);
    EXPECT_EQ(marker.getTrackingKind(), CpelxMarker::EArea);

    // Taking a typed child out of the tree makes the marker forget it.
    ASSERT_TRUE(marker.removeChild(stored));
    std::unique_ptr<CxmlElement> owned(stored);
    EXPECT_EQ(marker.getTrackingArea(), nullptr);
}

TEST(ImageElementsStructureTest, MarkerCopyKeepsOneTrackingKind)
{
    CpelxMarker source;
    source.setX(4.0);
    source.addTrackingArea()->setO(3);
    CpelxMarker target;
    target.addTrackingPattern();

    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getX(), 4.0);
    EXPECT_EQ(target.getTrackingKind(), CpelxMarker::EArea);
    EXPECT_EQ(target.getTrackingPattern(), nullptr);
    ASSERT_NE(target.getTrackingArea(), nullptr);
    EXPECT_EQ(target.getTrackingArea()->getO(), 3u);
    EXPECT_EQ(target.getChildCount(), 1);
}

TEST(ImageElementsStructureTest, ImageFrameCopyIsDeepAndInTableOrder)
{
    CpelxImageFrame source;
    source.setT(8);
    source.addContourMask()->addVertex()->setZ(3.0);
    source.addMarker()->setI(1);
    source.addMarker()->addTrackingPattern()->setO(2);

    CpelxImageFrame target;
    for (int index = 0; index < 3; ++index)
        target.addContourMask();
    EXPECT_TRUE(target.copyFrom(source));

    EXPECT_EQ(target.getT(), 8u);
    ASSERT_EQ(target.getMarkerCount(), 2u);
    ASSERT_EQ(target.getContourMaskCount(), 1u);
    EXPECT_NE(target.getMarker(0), source.getMarker(0));
    EXPECT_EQ(target.getMarker(0)->getI(), 1u);
    ASSERT_NE(target.getMarker(1)->getTrackingPattern(), nullptr);
    EXPECT_EQ(target.getMarker(1)->getTrackingPattern()->getO(), 2u);
    ASSERT_EQ(target.getContourMask(0)->getVertexCount(), 1u);
    EXPECT_EQ(target.getContourMask(0)->getVertex(0)->getZ(), 3.0);
    // The surplus masks are deleted, not left behind in the generic list.
    EXPECT_EQ(target.getChildCount(), 3);
    EXPECT_EQ(PelxTestSupport::written(target),
              "<IFRM t=\"8\">\n<CTR i=\"0\" t=\"\">\n<V x=\"0\" y=\"0\" z=\"3\"/>\n</CTR>\n"
              "<M i=\"1\" x=\"0\" y=\"0\" z=\"0\"/>\n<M x=\"0\" y=\"0\" z=\"0\">\n<TKP o=\"2\"/>\n</M>\n</IFRM>\n");
}

TEST(ImageElementsStructureTest, ListChildrenIgnoreIndicesOutside)
{
    CpelxImageFrame frame;
    frame.addMarker();
    frame.removeMarker(1);
    EXPECT_EQ(frame.getMarkerCount(), 1u);
    EXPECT_EQ(frame.getMarker(1), nullptr);
    frame.removeMarker(0);
    EXPECT_EQ(frame.getMarkerCount(), 0u);
    EXPECT_EQ(frame.getChildCount(), 0);
}

TEST(ImageElementsStructureTest, ExifCopiesItsValueLists)
{
    CpelxExif source;
    source.setT(2);
    source.addIntegerValue()->setV(-1);
    CpelxRealValue* real = source.addRealValue();
    real->setN(L"exposure");
    real->setV(0.5);
    source.addStringValue()->setV(L"camera");

    CpelxExif target;
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getT(), 2u);
    ASSERT_EQ(target.getIntegerValueCount(), 1u);
    ASSERT_EQ(target.getRealValueCount(), 1u);
    ASSERT_EQ(target.getStringValueCount(), 1u);
    EXPECT_EQ(target.getIntegerValue(0)->getV(), -1);
    EXPECT_EQ(target.getRealValue(0)->getN(), L"exposure");
    EXPECT_EQ(target.getRealValue(0)->getV(), 0.5);
    EXPECT_EQ(target.getStringValue(0)->getV(), L"camera");
}

TEST(ImageElementsStructureTest, NamedValueCopiesAttributesOnly)
{
    CpelxIntegerValue source;
    source.setN(L"count");
    source.setV(12);
    source.addAttribute(L"extra", L"1");
    CpelxIntegerValue target;
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getN(), L"count");
    EXPECT_EQ(target.getV(), 12);
    EXPECT_EQ(target.getAttributeCount(), 0);
    EXPECT_TRUE(target.copyFrom(target));
    EXPECT_EQ(target.getN(), L"count");
}

TEST(ImageElementsStructureTest, CameraDistortionFollowsItsFunction)
{
    CpelxCameraDistortion distortion;
    CpelxFunc* func = distortion.addFunc();
    EXPECT_EQ(distortion.getFunc(), func);
    EXPECT_EQ(distortion.isDefault(), func->isDefault());
    func->setDim(2);
    func->addRow({1.0, 2.0});
    ASSERT_FALSE(func->isDefault());
    EXPECT_FALSE(distortion.isDefault());

    CpelxCameraDistortion copy;
    EXPECT_TRUE(copy.copyFrom(distortion));
    ASSERT_NE(copy.getFunc(), nullptr);
    EXPECT_EQ(copy.getFunc()->getDim(), 2u);
    EXPECT_EQ(copy.getFunc()->getRow(0), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(PelxTestSupport::written(copy), PelxTestSupport::written(distortion));

    distortion.removeFunc();
    EXPECT_TRUE(distortion.isDefault());
    EXPECT_EQ(PelxTestSupport::written(distortion), "");
}

TEST(ImageElementsStructureTest, EqualizationCopiesPairFunctions)
{
    CpelxEqualizationFunction source;
    source.setB(0.75);
    source.addPairEqualizationFunc()->setI(4);
    source.addPairEqualizationFunc()->setW(640);
    CpelxEqualizationFunction target;
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getB(), 0.75);
    ASSERT_EQ(target.getPairEqualizationFuncCount(), 2u);
    EXPECT_EQ(target.getPairEqualizationFunc(0)->getI(), 4u);
    EXPECT_EQ(target.getPairEqualizationFunc(1)->getW(), 640u);
    EXPECT_EQ(PelxTestSupport::written(target), PelxTestSupport::written(source));
}

TEST(ImageElementsStructureTest, ContourMaskCopiesVertices)
{
    CpelxContourMask source;
    source.setN(L"outline");
    for (double x : {1.0, 2.0})
        source.addVertex()->setX(x);
    CpelxContourMask target;
    EXPECT_TRUE(target.copyFrom(source));
    ASSERT_EQ(target.getVertexCount(), 2u);
    EXPECT_EQ(target.getVertex(1)->getX(), 2.0);
    EXPECT_EQ(target.getN(), L"outline");
}

TEST(ImageElementsStructureTest, FaceListsStayInRange)
{
    CpelxFace face;
    face.addV(3);
    face.setV(1, 9); // outside: ignored
    EXPECT_EQ(face.getVCount(), 1u);
    EXPECT_EQ(face.getV(0), 3);
    EXPECT_EQ(face.getV(1), 0);
    face.setV(0, 8);
    EXPECT_EQ(face.getV(0), 8);
    CpelxFace copy;
    copy.copyFrom(face);
    EXPECT_EQ(copy.getVList(), face.getVList());
    face.clearV();
    EXPECT_EQ(face.getVCount(), 0u);
}

} // namespace
