/*
 * Shows the bunny in a real 800 x 600 window and checks what the view draws there, writes to image
 * files and hands out as pictures and thumbnails. Each test starts from the same exposed window
 * with the camera fitted to the model, so sizes and pixel areas can be given as fixed numbers.
 * Files written by name go to a temporary folder of the test, while the thumbnail tests look at
 * the place the view itself chooses. Rendering needs a working OpenGL context, without which the
 * setup fails.
 */
#include "view/ViewportAccess.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

using Hwx::Objects::AutoPtr;
using Kvl::UiToolkit::MeshView;
using Mavix::Graphics::QvmScene;

namespace {

// Reads the OBJ straight into a scene, with no document or controller involved. Each failure gives
// a null scene and the reader's error text is dropped, so the caller has to check the result.
AutoPtr<QvmScene> BunnyScene()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj");
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    AutoPtr<QvmScene> scene(new QvmScene());
    AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    if (!scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel))
        return nullptr;
    return scene;
}

// Sum of the differences in red, green and blue, from 0 to 765, with alpha left out. For example
// (10, 20, 30) against (15, 18, 30) gives 5 + 2 + 0 = 7.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Pixels of the area that differ from the background.
double ShareOfModel(const QImage& image, const QRect& area, QRgb background)
{
    // A distance of up to 30 still counts as background, so slight shading differences do not pass
    // for model. The area must not be empty and must lie inside the image: its size is the
    // divisor, and each of its pixels is read.
    int model = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            model += ColourDistance(image.pixel(x, y), background) > 30 ? 1 : 0;
    return double(model) / double(area.width() * area.height());
}

class MeshViewDisplayTest : public ::testing::Test {
protected:
    // The order matters: the window is exposed before the scene is set, and the camera is fitted
    // after that because it needs the scene's extent. A failed assertion here keeps the test body
    // from running.
    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
            << "the display tests need an OpenGL 3.3 context";
        ASSERT_TRUE(folder.isValid());
        scene = BunnyScene();
        ASSERT_TRUE(scene);
        view = std::make_unique<MeshView>();
        view->setColorThemeIndex(0);
        view->resize(800, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setScene3D(scene.get());
        view->getCameraController()->fitToScene(1.0f, {0, 0, 0}, true);
        QTest::qWait(50);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    // Members are destroyed in reverse order, so the view goes before the scene it shows.
    AutoPtr<QvmScene> scene;
    std::unique_ptr<MeshView> view;
};

TEST_F(MeshViewDisplayTest, RendersTheShownModelIntoAnImageOfTheFittedSize)
{
    // The image keeps the shape of the 800 x 600 view: the width limits the scale to 400 / 800 =
    // 0.5, and 600 x 0.5 gives a height of 300.
    QSize fitInto(400, 400);
    ASSERT_TRUE(view->renderToFile(path(QStringLiteral("bunny.png")), &fitInto));

    const QImage image = QImageReader(path(QStringLiteral("bunny.png"))).read();
    ASSERT_EQ(image.size(), QSize(400, 300));
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    // Kept for a look by eye, and written before the pixel checks so that it is there when one of
    // them fails.
    image.save(QStringLiteral(KVL_ARTIFACT_DIR "/meshview_bunny.png"));
    // The bunny fills much of the middle; the border is background only.
    const QRgb background = image.pixel(0, 0);
    // The corner opposite the sampled one must match it closely, which shows that the sample is
    // background and that the background is nearly even.
    EXPECT_LE(ColourDistance(image.pixel(399, 299), background), 6);
    // The middle area has 100 x 80 = 8000 pixels, of which more than 4000 must be model. Each
    // border strip has 400 x 3 = 1200, of which fewer than 12 may be.
    EXPECT_GT(ShareOfModel(image, QRect(150, 110, 100, 80), background), 0.5);
    EXPECT_LT(ShareOfModel(image, QRect(0, 0, 400, 3), background), 0.01);
    EXPECT_LT(ShareOfModel(image, QRect(0, 297, 400, 3), background), 0.01);
}

TEST_F(MeshViewDisplayTest, APaintEventDrawsAFrame)
{
    // The count is taken before the repaint, so frames drawn during setup do not satisfy the
    // check.
    const uint64_t before = Mavix::Graphics::ViewportAccess::framesDrawn(*view->getViewport());
    view->repaint();
    // A loaded X server may expose the window a moment later; the paint then comes with the expose.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Mavix::Graphics::ViewportAccess::framesDrawn(*view->getViewport()) > before; }, 5000));
}

// A panel laid over the view shows beneath it the part of the frame the view
// shows there, and hears of every frame drawn.
TEST_F(MeshViewDisplayTest, ThePictureOfAnAreaIsThatPartOfTheShownFrame)
{
    int shown = 0;
    // Connected before the repaint, so that an announcement made during that call is counted too.
    QObject::connect(view.get(), &Kvl::UiBase::BaseView::PictureShown, [&shown] { ++shown; });
    view->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown > 0; }, 5000)) << "no frame was announced";
    // Brought to one fixed format because the pictures are compared with it as whole images, where
    // a different pixel format would count as a difference.
    const QImage frame = view->getViewport()->grabFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), QSize(800, 600));
    struct Case {
        QRect area;
        QRect part;
    };
    // The areas lie inside the view, over its top left corner and over its bottom right one. The
    // second starts at (-40, -30), so of its 100 x 80 only 60 x 50 from the origin are left; the
    // third is cut at 800 and 600, which leaves 40 x 20.
    for (const Case& c : {Case{QRect(300, 200, 200, 150), QRect(300, 200, 200, 150)},
                          Case{QRect(-40, -30, 100, 80), QRect(0, 0, 60, 50)},
                          Case{QRect(760, 580, 100, 100), QRect(760, 580, 40, 20)}}) {
        const QImage picture = view->shownPicture(c.area);
        ASSERT_EQ(picture.size(), c.part.size());
        EXPECT_EQ(picture, frame.copy(c.part)) << c.area.x() << ", " << c.area.y();
    }
    EXPECT_TRUE(view->shownPicture(QRect(900, 700, 10, 10)).isNull()) << "an area off the view has no picture";
}

TEST_F(MeshViewDisplayTest, WithoutASizeTheImageHasTheViewportSize)
{
    // Leaving out the size is not the same as passing an empty one, which the next test shows to
    // be refused.
    ASSERT_TRUE(view->renderToFile(path(QStringLiteral("full.png"))));
    EXPECT_EQ(QImageReader(path(QStringLiteral("full.png"))).size(), QSize(800, 600));
}

TEST_F(MeshViewDisplayTest, AnEmptySizeRendersNothing)
{
    QSize empty(0, 0);
    EXPECT_FALSE(view->renderToFile(path(QStringLiteral("empty.png")), &empty));
    // The refusal must come before the file is created, so that no empty file is left behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty.png"))));
}

// Named in the shared temporary folder and written later, the file could be
// claimed or replaced by another user in between.
TEST_F(MeshViewDisplayTest, TheThumbnailIsWrittenWhereNoOtherUserCanReachIt)
{
    const std::shared_ptr<std::wstring> thumbnail = view->generateThumbnail();
    ASSERT_TRUE(thumbnail);
    const QFileInfo file(QString::fromStdWString(*thumbnail));
    EXPECT_EQ(QImageReader(file.filePath()).size(), QSize(MeshView::THUMBNAIL_WIDTH, MeshView::THUMBNAIL_HEIGHT));
    // Describes the folder that holds the thumbnail, so its absolutePath() is that folder's
    // parent. The parent must be the temporary folder itself, which means the file lies exactly
    // one level below it.
    const QFileInfo folderOfFile(file.absolutePath());
    EXPECT_EQ(folderOfFile.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath())
        << "a folder of its own in the temporary folder";
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The mask keeps only the read and write bits of group and others. A folder with mode 0700
    // leaves nothing, while 0755 would leave both read bits and fail.
    EXPECT_EQ(folderOfFile.permissions() & others, QFileDevice::Permissions()) << "private to this user";
}

TEST_F(MeshViewDisplayTest, TheThumbnailGoesWithTheLastCopyOfItsPointer)
{
    std::shared_ptr<std::wstring> thumbnail = view->generateThumbnail();
    ASSERT_TRUE(thumbnail);
    const QString file = QString::fromStdWString(*thumbnail);
    const QString folderOfFile = QFileInfo(file).absolutePath();
    // With two owners, the first reset must leave the file in place and only the second may remove
    // it. The paths were copied out beforehand because the string goes with the last pointer.
    std::shared_ptr<std::wstring> copy = thumbnail;
    thumbnail.reset();
    EXPECT_TRUE(QFile::exists(file));
    copy.reset();
    EXPECT_FALSE(QFile::exists(file));
    // The comparison with the temporary folder covers a thumbnail lying directly in it: that
    // folder rightly stays, so its existence is no failure.
    EXPECT_FALSE(QFileInfo::exists(folderOfFile) && folderOfFile != QFileInfo(QDir::tempPath()).absoluteFilePath())
        << "its folder goes too";
}

} // namespace
