// The engine writes stitch.pxi without the application's libraries; the
// application's scene-description reader must read it as the stitch result.

#include "SceneDescription.h"

#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxImagePlane.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/service/scenedata/CameraFrameData.h>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace Kvl::Engine;

// The second path holds characters that XML must escape, the third a letter outside ASCII and
// double quotes, which would end an attribute early. The photo that is not registered stands
// between two that are, so a flag shifted by one shot would show.
TEST(SceneDescriptionTest, ApplicationReadsEveryShotWithItsPhotoAndStitchedFlag)
{
    const struct {
        QString path;
        bool registered;
    } photos[] = {
        {"/work/a.jpg", true},
        {"/work/b & 'c' <d>.jpg", false},
        {QString::fromUtf8("/work/caf\xc3\xa9 \"1\".jpg"), true},
    };
    // No lens is added to this scene although the registered photos name camera 1; the flag and
    // the path must come through all the same.
    StitchScene scene;
    for (const auto& photo : photos) {
        StitchImage image;
        image.id = int(scene.images.size()) + 1;
        image.camera = photo.registered ? 1 : 0;
        image.registered = photo.registered;
        image.path = photo.path;
        scene.images.push_back(image);
    }
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(WriteSceneDescription(folder.filePath("stitch.pxi"), scene, error)) << qPrintable(error);

    CpelxParser parser;
    CpelxDocument document;
    ASSERT_TRUE(parser.parse(folder.filePath("stitch.pxi").toStdWString(), &document));
    const CpelxProject* project = document.getProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->getShotCount(), 3u);
    // Shots are matched with photos by position, so the writer has to keep the order of the
    // images.
    for (unsigned int i = 0; i < 3; ++i) {
        const CpelxShot* shot = project->getShot(i);
        ASSERT_NE(shot, nullptr);
        // One frame with its flag set makes the shot stitched; a shot without frames stays at
        // false.
        bool stitched = false;
        for (unsigned int k = 0; k < shot->getCameraFrameCount(); ++k)
            stitched = stitched || shot->getCameraFrame(k)->getCf();
        EXPECT_EQ(stitched, photos[i].registered) << i;
        ASSERT_NE(shot->getImagePlane(), nullptr);
        EXPECT_EQ(QString::fromStdWString(shot->getImagePlane()->getImg()), photos[i].path);
    }
}

// Two lenses and photos turned every way, one not stitched.
StitchScene PosedScene()
{
    // The lens ids 3 and 7 differ from the positions 0 and 1, so code that takes an id for an
    // index is caught. The principal point of the first is off the middle, 410 and 290 against 400
    // and 300, and the distortions differ in sign.
    StitchScene scene;
    scene.cameras.push_back({3, 800, 600, 700, 410, 290, -0.05});
    scene.cameras.push_back({7, 1200, 900, 1500, 600, 450, 0.01});
    // In the order w, x, y, z, and not all of length one, hence the normalizing below. The second
    // turns each axis onto another axis and the fourth is a half turn about y with w = 0, cases
    // where converting a rotation easily goes wrong.
    const std::array<double, 4> rotations[] = {
        {1, 0, 0, 0}, {0.5, 0.5, -0.5, 0.5}, {0.2, -0.7, 0.1, 0.3}, {0, 0, 1, 0}, {0.9, 0.1, 0.3, -0.2}};
    for (size_t i = 0; i < std::size(rotations); ++i) {
        StitchImage image;
        image.id = int(i) + 1;
        // Lenses alternate. With the third photo left out as not registered, each lens still has
        // two registered photos: the first and fifth for lens 3, the second and fourth for lens 7.
        image.camera = i % 2 ? 7 : 3;
        Eigen::Quaterniond q(rotations[i][0], rotations[i][1], rotations[i][2], rotations[i][3]);
        q.normalize();
        image.rotation = {q.w(), q.x(), q.y(), q.z()};
        image.translation = {0.5 * double(i), -1.0, 4.0 + double(i)};
        image.registered = i != 2;
        image.path = QString("/photos/p%1.jpg").arg(i);
        scene.images.push_back(image);
    }
    return scene;
}

// Poses are compared as matrices because a quaternion and its negative are the same turn;
// comparing the four numbers would reject a correct result that came back with the signs flipped.
Eigen::Matrix3d WorldToCamera(const StitchImage& image)
{
    return Eigen::Quaterniond(image.rotation[0], image.rotation[1], image.rotation[2], image.rotation[3])
        .normalized()
        .toRotationMatrix();
}

// The poses go out and come back as they were: lenses, centres and turns.
TEST(SceneDescriptionTest, CamerasAndPosesComeBackAsWritten)
{
    const StitchScene scene = PosedScene();
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(WriteSceneDescription(folder.filePath("cameras.pxi"), scene, error)) << qPrintable(error);
    StitchScene read;
    ASSERT_TRUE(ReadSceneDescription(folder.filePath("cameras.pxi"), read, error)) << qPrintable(error);
    ASSERT_EQ(read.images.size(), scene.images.size());
    for (size_t i = 0; i < scene.images.size(); ++i) {
        SCOPED_TRACE(i);
        const StitchImage& made = scene.images[i];
        const StitchImage& back = read.images[i];
        EXPECT_EQ(back.id, made.id);
        // Checked for the photo that is not registered too: its lens id has to survive although it
        // has no pose.
        EXPECT_EQ(back.camera, made.camera);
        EXPECT_EQ(back.path, made.path);
        EXPECT_EQ(back.registered, made.registered);
        if (!made.registered)
            continue;
        EXPECT_LT((WorldToCamera(back) - WorldToCamera(made)).norm(), 1e-9);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(back.translation[k], made.translation[k], 1e-9);
        // The lens is looked up by its id, so the order in which the reader lists the cameras does
        // not matter.
        const StitchCamera* lens = nullptr;
        for (const StitchCamera& camera : read.cameras)
            if (camera.id == made.camera)
                lens = &camera;
        ASSERT_NE(lens, nullptr);
        // Follows the order in which PosedScene adds its lenses, id 3 first.
        const StitchCamera& original = scene.cameras[made.camera == 3 ? 0 : 1];
        EXPECT_EQ(lens->width, original.width);
        EXPECT_EQ(lens->height, original.height);
        EXPECT_NEAR(lens->focal, original.focal, 1e-9);
        EXPECT_NEAR(lens->cx, original.cx, 1e-9);
        EXPECT_NEAR(lens->cy, original.cy, 1e-9);
        EXPECT_NEAR(lens->k1, original.k1, 1e-12);
    }
}

// The application places each camera where it stood, looking where it looked.
TEST(SceneDescriptionTest, ApplicationPlacesEachCameraAtItsCentreAlongItsAxis)
{
    const StitchScene scene = PosedScene();
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(WriteSceneDescription(folder.filePath("cameras.pxi"), scene, error)) << qPrintable(error);
    CpelxParser parser;
    CpelxDocument document;
    ASSERT_TRUE(parser.parse(folder.filePath("cameras.pxi").toStdWString(), &document));
    const CpelxProject* project = document.getProject();
    ASSERT_NE(project, nullptr);
    for (unsigned int i = 0; i < project->getShotCount(); ++i) {
        SCOPED_TRACE(i);
        const StitchImage& made = scene.images[i];
        const CpelxShot* shot = project->getShot(i);
        ASSERT_NE(shot, nullptr);
        // A photo without a pose must have no camera frame at all, not one with the flag cleared.
        if (!made.registered) {
            EXPECT_EQ(shot->getCameraFrameCount(), 0u);
            continue;
        }
        ASSERT_EQ(shot->getCameraFrameCount(), 1u);
        const Kvl::Data::CameraFrameData frame(shot->getCameraFrame(0));
        EXPECT_TRUE(frame.GetCf());
        // The scene stores a translation, not a position. For the first photo, with no turn and
        // translation (0, -1, 4), the camera stands at (0, 1, -4).
        const auto centre = made.Centre();
        const auto position = frame.GetPosition();
        EXPECT_NEAR(position.x, centre[0], 1e-9);
        EXPECT_NEAR(position.y, centre[1], 1e-9);
        EXPECT_NEAR(position.z, centre[2], 1e-9);
        // The photo's viewing axis and its downward axis in the world.
        const Eigen::Matrix3d toWorld = WorldToCamera(made).transpose();
        const auto axisZ = frame.GetAxisZ(), axisY = frame.GetAxisY();
        // The columns of the transposed matrix are the rows of the world-to-camera one: column 2
        // is the forward axis and column 1 the downward axis. Checking both also catches a roll
        // about the viewing axis, which the forward axis alone would not show.
        EXPECT_LT((Eigen::Vector3d(axisZ.x, axisZ.y, axisZ.z) - toWorld.col(2)).norm(), 1e-9);
        EXPECT_LT((Eigen::Vector3d(axisY.x, axisY.y, axisY.z) - toWorld.col(1)).norm(), 1e-9);
        const StitchCamera& lens = scene.cameras[made.camera == 3 ? 0 : 1];
        // The angle is in radians and spans the whole width: lens 3 gives 2 atan(800 / 1400),
        // about 1.038.
        EXPECT_NEAR(frame.GetFovX(), 2 * std::atan(lens.width / (2 * lens.focal)), 1e-9);
        // The principal point is a share of the photo's size and not a pixel position: for lens 3,
        // 410 / 800 = 0.5125 across and 290 / 600 = 0.483 down.
        EXPECT_NEAR(frame.GetPrincipalPoint().first, lens.cx / lens.width, 1e-12);
        EXPECT_NEAR(frame.GetPrincipalPoint().second, lens.cy / lens.height, 1e-12);
    }
}

// Hostile documents are refused with a reason, never read as zeros.
TEST(SceneDescriptionTest, MalformedDocumentsAreRefused)
{
    // The first four cases differ from a complete document in one thing each: a field of view that
    // is no number, a missing centre, a missing photo size, and a field of view of 180 degrees,
    // for which no usable focal length exists. The others break the structure or the ids: an open
    // element, an id too large for an int, a camera id that is not whole, and a frame outside any
    // shot.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not a number", "<PELX><SHOT i=\"1\" ci=\"1\" w=\"8\" h=\"6\"><CFRM cf=\"1\" fovx=\"nan\"><T x=\"0\" y=\"0\" "
                         "z=\"0\"/><R x=\"0\" y=\"0\" z=\"0\"/></CFRM></SHOT></PELX>"},
        {"no centre", "<PELX><SHOT i=\"1\" ci=\"1\" w=\"8\" h=\"6\"><CFRM cf=\"1\" fovx=\"60\"><R x=\"0\" y=\"0\" "
                      "z=\"0\"/></CFRM></SHOT></PELX>"},
        {"no size", "<PELX><SHOT i=\"1\" ci=\"1\"><CFRM cf=\"1\" fovx=\"60\"><T x=\"0\" y=\"0\" z=\"0\"/><R x=\"0\" "
                    "y=\"0\" z=\"0\"/></CFRM></SHOT></PELX>"},
        {"a half angle", "<PELX><SHOT i=\"1\" ci=\"1\" w=\"8\" h=\"6\"><CFRM cf=\"1\" fovx=\"180\"><T x=\"0\" y=\"0\" "
                         "z=\"0\"/><R x=\"0\" y=\"0\" z=\"0\"/></CFRM></SHOT></PELX>"},
        {"unclosed", "<PELX><SHOT i=\"1\">"},
        {"an id beyond an int", "<PELX><SHOT i=\"1e300\" ci=\"1\"/></PELX>"},
        {"a fractional camera", "<PELX><SHOT i=\"1\" ci=\"1.5\"/></PELX>"},
        {"a frame alone", "<PELX><CFRM cf=\"1\"/></PELX>"},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one file name; truncating keeps the tail of a longer document from
        // staying behind a shorter one.
        QFile file(folder.filePath("bad.pxi"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        // Closing writes out the buffer before the reader opens the file.
        file.close();
        // The scene and the message are new for each case, so a reason left by an earlier refusal
        // cannot satisfy the check for this one.
        StitchScene read;
        QString error;
        EXPECT_FALSE(ReadSceneDescription(file.fileName(), read, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
