// Photo scenes over the fixture scene-description files: photos, their
// camera frames and locators, distances from a viewer camera, image planes.
#include "SceneDataTestSupport.h"

#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/service/scenedata/ICameraFrameData.h>
#include <app_service/service/scenedata/ILocatorData.h>
#include <app_service/service/scenedata/IMeshData.h>
#include <app_service/service/scenedata/ImagePlane.h>
#include <app_service/service/scenedata/MeshData.h>
#include <app_service/service/scenedata/PhotoData.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMatrix4x4>
#include <QThread>
#include <QVector3D>

#include <cmath>
#include <limits>
#include <thread>

namespace Kvl::Data {
namespace {

using Fixture::DataPath;
using Fixture::LoadFixtureScene;

constexpr uint kNoId = std::numeric_limits<uint>::max();

class PhotoSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = LoadFixtureScene();
        ASSERT_TRUE(scene);
    }

    std::shared_ptr<PhotoData> Photo(uint id) const
    {
        return std::static_pointer_cast<PhotoData>(scene->GetPhotoDataById(id));
    }

    std::shared_ptr<PhotoSceneData> scene;
};

// A camera given by the columns of its matrix.
QMatrix4x4 Camera(const QVector3D& x, const QVector3D& y, const QVector3D& z)
{
    QMatrix4x4 camera;
    camera.setColumn(0, QVector4D(x, 0.0f));
    camera.setColumn(1, QVector4D(y, 0.0f));
    camera.setColumn(2, QVector4D(z, 0.0f));
    return camera;
}

TEST_F(PhotoSceneDataTest, IdentityAndCounts)
{
    EXPECT_EQ(scene->GetId(), QStringLiteral("PELX:scene-42"));
    EXPECT_EQ(scene->GetName(), DataPath(QStringLiteral("scene.pelx")));
    EXPECT_EQ(scene->GetPhotoDataCount(), 4u);
    EXPECT_EQ(scene->GetLocatorDataCount(), 4u);
    EXPECT_EQ(scene->property("photoDataCount").toUInt(), 4u);
    EXPECT_EQ(scene->property("locatorDataCount").toUInt(), 4u);
    EXPECT_EQ(scene->GetGroupCount(), 0u);
    EXPECT_TRUE(scene->GetGroup(5).empty());
}

TEST(PhotoSceneDataEmptyTest, EmptySceneHasNoIdPhotosOrLocators)
{
    PhotoSceneData scene;
    EXPECT_TRUE(scene.GetId().isNull());
    EXPECT_EQ(scene.GetPhotoDataCount(), 0u);
    EXPECT_FALSE(scene.GetPhotoData(0));
    EXPECT_FALSE(scene.GetPhotoDataById(0));
    EXPECT_EQ(scene.GetPhotoDataAsObject(0), nullptr);
    EXPECT_EQ(scene.GetLocatorDataCount(), 0u);
    EXPECT_FALSE(scene.GetLocatorData(0));
    EXPECT_EQ(scene.GetNearestPhotoDataId(), 0u);
    EXPECT_FALSE(scene.SetLinkedPhotos(5, {}));
    ASSERT_TRUE(scene.GetMeshData());
    EXPECT_TRUE(scene.GetMeshData()->GetPath().isNull());
    scene.GetEditableMeshData()->SetPath(QStringLiteral("/m/scan.qvm"));
    EXPECT_EQ(scene.GetMeshData()->GetPath(), QStringLiteral("/m/scan.qvm"));
}

TEST_F(PhotoSceneDataTest, PhotosAreCachedAndFoundByIndexAndId)
{
    const auto byIndex = scene->GetPhotoData(1);
    ASSERT_TRUE(byIndex);
    EXPECT_EQ(byIndex->GetId(), 7u);
    EXPECT_EQ(scene->GetPhotoData(1), byIndex);
    EXPECT_EQ(scene->GetPhotoDataById(7), byIndex);
    EXPECT_EQ(scene->GetPhotoDataAsObject(1), byIndex.get());
    EXPECT_EQ(scene->GetPhotoDataById(11)->GetName(), QStringLiteral("lonely.jpg"));
    EXPECT_FALSE(scene->GetPhotoData(4));
    EXPECT_FALSE(scene->GetPhotoDataById(6));
}

TEST_F(PhotoSceneDataTest, PhotosMadeOnAnotherThreadLiveOnTheApplicationThread)
{
    std::shared_ptr<IPhotoData> photo;
    std::thread worker([&] { photo = scene->GetPhotoData(0); });
    worker.join();
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->thread(), QCoreApplication::instance()->thread());
}

TEST_F(PhotoSceneDataTest, PhotoReadsItsShot)
{
    const auto photo = Photo(5);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetName(), QStringLiteral("front.jpg"));
    EXPECT_EQ(photo->GetWidth(), 200u);
    EXPECT_EQ(photo->GetHeight(), 100u);
    EXPECT_EQ(photo->GetViewUpCorrection(), IPhotoData::EViewUpCorrection_R90CW);
    EXPECT_EQ(Photo(7)->GetViewUpCorrection(), IPhotoData::EViewUpCorrection_None);
    EXPECT_EQ(photo->GetImageUrl(), QDir::toNativeSeparators(DataPath(QStringLiteral("front.jpg"))));
    EXPECT_EQ(photo->GetMaskImage(), QStringLiteral("front_mask.png"));
    EXPECT_EQ(photo->GetMaskUrl(), QStringLiteral("masks/front_mask.png"));
    EXPECT_EQ(photo->GetMaskHash(), QStringLiteral("a1b2"));
    EXPECT_EQ(photo->property("id").toUInt(), 5u);
    EXPECT_EQ(photo->property("name").toString(), QStringLiteral("front.jpg"));
    EXPECT_EQ(photo->property("width").toUInt(), 200u);
    EXPECT_EQ(photo->property("viewUpCorrection").value<IPhotoData::EViewUpCorrection>(),
              IPhotoData::EViewUpCorrection_R90CW);
    EXPECT_EQ(photo->GetCameraFrameCount(), 2u);
    EXPECT_EQ(photo->GetCameraFrame(0), photo->GetCameraFrame(0));
    EXPECT_DOUBLE_EQ(photo->GetCameraFrame(0)->GetPr(), 1.25);
    EXPECT_FALSE(photo->GetCameraFrame(2));
    EXPECT_DOUBLE_EQ(photo->GetDistanceFromCamera(), -1.0);
    EXPECT_EQ(photo->GetRelativeDirectionFromCamera(), 0);
}

TEST_F(PhotoSceneDataTest, MaskSettersCreateTheMaskPlaneAndStopAtNul)
{
    const auto photo = Photo(7);
    EXPECT_TRUE(photo->GetMaskImage().isEmpty());
    photo->SetMaskImage(QStringLiteral("side_mask.png"));
    photo->SetMaskUrl(QString::fromUtf16(u"masks/side\0junk", 15));
    photo->SetMaskHash(QStringLiteral("ff00"));
    EXPECT_EQ(photo->GetMaskImage(), QStringLiteral("side_mask.png"));
    EXPECT_EQ(photo->GetMaskUrl(), QStringLiteral("masks/side"));
    EXPECT_EQ(photo->GetMaskHash(), QStringLiteral("ff00"));
}

TEST(PhotoDataTest, PhotoWithoutShotGivesFallbacks)
{
    PhotoSceneData scene;
    PhotoData photo(nullptr, &scene);
    photo.SetMaskImage(QStringLiteral("ignored.png"));
    photo.SetMaskUrl(QStringLiteral("ignored"));
    photo.SetMaskHash(QStringLiteral("ignored"));
    EXPECT_EQ(photo.GetId(), kNoId);
    EXPECT_TRUE(photo.GetName().isEmpty());
    EXPECT_EQ(photo.GetWidth(), 0u);
    EXPECT_EQ(photo.GetHeight(), 0u);
    EXPECT_EQ(photo.GetViewUpCorrection(), IPhotoData::EViewUpCorrection_NotDefined);
    EXPECT_TRUE(photo.GetMaskImage().isEmpty());
    EXPECT_TRUE(photo.GetMaskUrl().isEmpty());
    EXPECT_TRUE(photo.GetMaskHash().isEmpty());
    EXPECT_EQ(photo.GetCameraFrameCount(), 0u);
    EXPECT_FALSE(photo.GetCameraFrame(0));
    EXPECT_EQ(photo.GetImagePlane(), nullptr);
}

TEST_F(PhotoSceneDataTest, LinkedPhotosWithStrengths)
{
    ASSERT_TRUE(scene->SetLinkedPhotos(5, {{7, 1.0}, {11, 0.5}}));
    EXPECT_FALSE(scene->SetLinkedPhotos(6, {{7, 1.0}}));

    const auto photo = Photo(5);
    ASSERT_EQ(photo->GetLinkedPhotoDataCount(), 2u);
    EXPECT_EQ(photo->GetLinkedPhotoDataId(0), 7u);
    EXPECT_EQ(photo->GetLinkedPhotoDataId(1), 11u);
    EXPECT_DOUBLE_EQ(photo->GetLinkedPhotoDataStrength(1), 0.5);
    EXPECT_EQ(photo->GetLinkedPhotoDataId(2), kNoId);
    EXPECT_DOUBLE_EQ(photo->GetLinkedPhotoDataStrength(2), -1.0);
    EXPECT_EQ(Photo(7)->GetLinkedPhotoDataCount(), 0u);

    ASSERT_TRUE(scene->SetLinkedPhotos(5, {{9, 0.25}}));
    EXPECT_EQ(photo->GetLinkedPhotoDataCount(), 1u);
    EXPECT_EQ(photo->GetLinkedPhotoDataId(0), 9u);
}

TEST_F(PhotoSceneDataTest, LocatorsOfAPhotoCountEveryListing)
{
    const auto ofFive = scene->GetLocatorDataOfPhoto(5);
    ASSERT_EQ(ofFive.size(), 3u);
    EXPECT_EQ(ofFive[0]->GetIndex(), 1);
    EXPECT_EQ(ofFive[1]->GetIndex(), 1);
    EXPECT_EQ(ofFive[2]->GetIndex(), 2);
    EXPECT_EQ(ofFive[0]->GetUsage(), 2);

    const auto ofSeven = scene->GetLocatorDataOfPhoto(7);
    ASSERT_EQ(ofSeven.size(), 2u);
    EXPECT_EQ(ofSeven[1]->GetIndex(), 3);
    EXPECT_EQ(ofSeven[1]->GetUsage(), 4);
    EXPECT_TRUE(scene->GetLocatorDataOfPhoto(9).empty());

    // A second request is served from the cache: the same views.
    EXPECT_EQ(scene->GetLocatorDataOfPhoto(5)[2], ofFive[2]);
    EXPECT_EQ(scene->GetLocatorData(3)->GetIndex(), 4);
    EXPECT_FALSE(scene->GetLocatorData(4));
}

TEST(PhotoSceneLocatorTest, WithoutLocatorRootNothingIsCached)
{
    const auto scene = LoadFixtureScene(false);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->GetLocatorDataOfPhoto(5).empty());
    EXPECT_EQ(scene->GetLocatorDataCount(), 0u);
    ASSERT_TRUE(Fixture::ParseInto(DataPath(QStringLiteral("scene_locators.pelx")), *scene->GetLocatorDocument()));
    EXPECT_EQ(scene->GetLocatorDataOfPhoto(5).size(), 3u);
}

struct DistanceCase {
    const char* name;
    QVector3D x, y, z; // camera columns
    double distance;   // of photo 5, whose frames look along +Z
    int direction;
};

class PhotoDistanceTest : public PhotoSceneDataTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(PhotoDistanceTest, DistanceAndDirectionFromTheCamera)
{
    const DistanceCase& c = GetParam();
    const auto photo = Photo(5);
    std::vector<qreal> announced;
    QObject::connect(photo.get(), &IPhotoData::DistanceFromCameraChanged,
                     [&](qreal distance) { announced.push_back(distance); });

    photo->UpdateDistanceFromCamera(Camera(c.x, c.y, c.z));
    EXPECT_NEAR(photo->GetDistanceFromCamera(), c.distance, 1e-6);
    EXPECT_EQ(photo->GetRelativeDirectionFromCamera(), c.direction);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], photo->GetDistanceFromCamera());
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, PhotoDistanceTest,
    ::testing::Values(DistanceCase{"SameDirection", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.0, 16},
                      DistanceCase{"AtRightAngles", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, 0.5, 2},
                      DistanceCase{"Opposite", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, 0.5, 32},
                      DistanceCase{"LeansTowardsMinusY", {1, 0, 0}, {0, 0.6f, -0.8f}, {0, 0.8f, 0.6f}, 0.2, 16 + 4},
                      DistanceCase{"LeansTowardsPlusY", {1, 0, 0}, {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}, 0.5, 32 + 8},
                      DistanceCase{"AlongMinusX", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 0.5, 1}),
    [](const ::testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

TEST_F(PhotoSceneDataTest, PhotoWithoutFramesIsHalfAwayAndPointsNowhere)
{
    const auto photo = Photo(9);
    photo->UpdateDistanceFromCamera(QMatrix4x4());
    EXPECT_DOUBLE_EQ(photo->GetDistanceFromCamera(), 0.5);
    EXPECT_EQ(photo->GetRelativeDirectionFromCamera(), 0);
}

TEST_F(PhotoSceneDataTest, NearestPhotoFollowsTheCamera)
{
    int updates = 0;
    QObject::connect(scene.get(), &IPhotoSceneData::ImagesDistanceUpdated, [&](QObject* updated) {
        EXPECT_EQ(updated, scene.get());
        ++updates;
    });

    // Photos 5 and 11 both look along +Z: the earlier one wins the tie.
    scene->UpdateImagesDistance(QMatrix4x4());
    EXPECT_EQ(scene->GetNearestPhotoDataId(), 5u);
    EXPECT_NEAR(Photo(11)->GetDistanceFromCamera(), 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(Photo(7)->GetDistanceFromCamera(), 0.5);

    // Photo 7 looks along +X.
    scene->UpdateImagesDistance(Camera({0, 0, -1}, {0, 1, 0}, {1, 0, 0}));
    EXPECT_EQ(scene->GetNearestPhotoDataId(), 7u);
    EXPECT_EQ(updates, 2);
}

TEST_F(PhotoSceneDataTest, ImagePlaneFromMeanFrameAndLocatorCentre)
{
    const ImagePlane* plane = Photo(5)->GetImagePlane();
    ASSERT_NE(plane, nullptr);
    // Mean field of view 90 degrees, aspect 2, locator centre 10 from the
    // mean camera position.
    EXPECT_DOUBLE_EQ(plane->fovY, 2.0 * std::atan(0.5));
    EXPECT_NEAR(plane->distance, 10.0, 1e-6);
    EXPECT_NEAR(plane->height, 10.0, 1e-6);
    EXPECT_NEAR(plane->bottom, -5.0, 1e-6);
    EXPECT_NEAR(plane->width, 20.0, 1e-6);
    EXPECT_NEAR(plane->left, -10.0, 1e-6);
    // Frame 0 at (-1, 0, 0), turned about Z, moved to the plane.
    const float expected[4][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 10, 1}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(plane->transform(row, column), expected[row][column], 1e-5) << row << "," << column;
    }
}

TEST_F(PhotoSceneDataTest, ImagePlaneDividesByTheNumberOfLocators)
{
    // Photo 7 sees one locator at (0, 0, 14) and one with two positions
    // summing to (4, 4, 4): the centre is (2, 2, 9), the camera at (0, 0, 5).
    const ImagePlane* plane = Photo(7)->GetImagePlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->distance, std::sqrt(24.0), 1e-5);
    EXPECT_DOUBLE_EQ(plane->fovY, 2.0 * std::atan(2.0 * std::tan(M_PI / 6.0)));
}

TEST_F(PhotoSceneDataTest, ImagePlaneOfAPhotoWithoutLocatorsIsAtMinusOne)
{
    const ImagePlane* plane = Photo(11)->GetImagePlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_DOUBLE_EQ(plane->distance, -1.0);
    EXPECT_NEAR(plane->width, 2.0, 1e-9);
    EXPECT_NEAR(plane->height, 2.0, 1e-9);
}

TEST_F(PhotoSceneDataTest, ImagePlaneIsComputedOnce)
{
    const auto photo = Photo(5);
    const ImagePlane first = *photo->GetImagePlane();
    CpelxShot* shot = scene->GetDocument()->getProject()->getShot(0);
    shot->setW(100);
    shot->setH(100);
    const ImagePlane* again = photo->GetImagePlane();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fovY, first.fovY);
    EXPECT_EQ(again->width, first.width);
    EXPECT_EQ(again->transform, first.transform);
}

TEST_F(PhotoSceneDataTest, NoImagePlaneWithoutFramesOrSize)
{
    // Photo 9 has neither camera frames nor a height.
    EXPECT_EQ(Photo(9)->GetImagePlane(), nullptr);

    CpelxShot* shot = scene->GetDocument()->getProject()->getShot(3);
    shot->setH(0);
    EXPECT_EQ(Photo(11)->GetImagePlane(), nullptr);
    shot->setH(100);
    shot->setW(0);
    EXPECT_EQ(Photo(11)->GetImagePlane(), nullptr);
    shot->setW(100);
    EXPECT_NE(Photo(11)->GetImagePlane(), nullptr);

    CpelxShot* frameless = scene->GetDocument()->getProject()->getShot(2);
    frameless->setH(50);
    EXPECT_EQ(Photo(9)->GetImagePlane(), nullptr);
}

} // namespace
} // namespace Kvl::Data
