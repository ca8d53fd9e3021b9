// The engine writes stitch.pxi without the application's libraries; the
// application's scene-description reader must read it as the stitch result.

#include "SceneDescription.h"

#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxImagePlane.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace Kvl::Engine;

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
    for (unsigned int i = 0; i < 3; ++i) {
        const CpelxShot* shot = project->getShot(i);
        ASSERT_NE(shot, nullptr);
        bool stitched = false;
        for (unsigned int k = 0; k < shot->getCameraFrameCount(); ++k)
            stitched = stitched || shot->getCameraFrame(k)->getCf();
        EXPECT_EQ(stitched, photos[i].registered) << i;
        ASSERT_NE(shot->getImagePlane(), nullptr);
        EXPECT_EQ(QString::fromStdWString(shot->getImagePlane()->getImg()), photos[i].path);
    }
}

} // namespace
