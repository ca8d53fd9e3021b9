// Scan scenes: scans are not read, so every scan answer is empty.
#include <app_service/service/scenedata/IMeshData.h>
#include <app_service/service/scenedata/ScanData.h>
#include <app_service/service/scenedata/ScanSceneData.h>

#include <gtest/gtest.h>

namespace Kvl::Data {
namespace {

TEST(ScanSceneDataTest, IdLabelAndMeshAreKeptScansAreEmpty)
{
    ScanSceneData scene;
    scene.SetId(QStringLiteral("scan-1"));
    scene.SetSceneLabel(QStringLiteral("Hall"));
    EXPECT_EQ(scene.GetId(), QStringLiteral("scan-1"));
    EXPECT_EQ(scene.GetSceneLabel(), QStringLiteral("Hall"));
    // The name is not derived from the id or the label set above. isNull is stricter than isEmpty:
    // a string holding "" would fail here.
    EXPECT_TRUE(scene.GetName().isNull());
    EXPECT_TRUE(scene.GetSceneText().isNull());
    EXPECT_FALSE(scene.GetSceneFlag());
    // The mesh data object exists from the start, with its path unset, so it can be used without
    // first giving the scene a mesh.
    ASSERT_TRUE(scene.GetMeshData());
    EXPECT_TRUE(scene.GetMeshData()->GetPath().isNull());
    EXPECT_EQ(scene.GetScanCount(), 0u);
    EXPECT_FALSE(scene.GetScan(0));
    EXPECT_TRUE(scene.GetScans().isEmpty());
    // Asks with the scene's own id, which must not be taken for the id of a scan.
    EXPECT_FALSE(scene.GetScanById(QStringLiteral("scan-1")));
    EXPECT_TRUE(scene.GetTransform().isIdentity());
}

TEST(ScanDataTest, EveryAnswerIsEmpty)
{
    const int scan = 1;
    const int project = 2;
    // Two plain integers serve as handles. The answers must equal those of the object built
    // without handles, so they cannot depend on what the handles point to.
    const ScanData withHandles(&scan, &project);
    const ScanData plain;
    for (const ScanData* data : {&withHandles, &plain}) {
        EXPECT_TRUE(data->GetScanText1().isNull());
        EXPECT_TRUE(data->GetScanText2().isNull());
        EXPECT_TRUE(data->GetScanText3().isNull());
        EXPECT_TRUE(data->GetScanImage1().isNull());
        EXPECT_TRUE(data->GetScanImage2().isNull());
        EXPECT_FALSE(data->GetScanFlag());
    }
}

} // namespace
} // namespace Kvl::Data
