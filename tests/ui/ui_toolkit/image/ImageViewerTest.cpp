/*
 * Drives an image viewer through its public slots and checks the scale, size, index and list it
 * reports. The fixture writes JPEG files into a temporary folder, shows them in a 1000 by 700 view
 * and polls until the viewer is idle with its full picture. Because results come back through the
 * event loop, a test that calls several slots in a row without waiting makes them meet a rescale
 * still under way. The last tests cover the creator, which makes one viewer and feeds it paths.
 */
#include <ui_base/toolbar/ImageViewerToolBar.h>
#include <ui_toolkit/image/ImageViewer.h>
#include <ui_toolkit/image/ImageViewerCreator.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <functional>

namespace Kvl::UiToolkit {
namespace {

class ImageViewerTest : public ::testing::Test {
protected:
    // The top left quarter is orange and the rest blue, so the file is not one flat colour. A save
    // failure is reported with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString Photo(const QString& name, const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        QPainter painter(&image);
        painter.fillRect(QRect(QPoint(0, 0), size / 2), QColor(220, 120, 40));
        // The painter has to let go of the image before it is saved.
        painter.end();
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    // Runs the event loop in 5 ms slices, since results cannot reach the viewer while the test
    // blocks. The condition is asked once more at the end, so one that came true in the last slice
    // still counts as success.
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < timeoutMs) {
            QTest::qWait(5);
        }
        return done();
    }

    // The size is set before the photos, so the first fit is computed for a 1000 by 700 widget and
    // not for a default size.
    static void ShowInAWideView(ImageViewer& viewer, const QStringList& photos, int current)
    {
        viewer.resize(1000, 700);
        viewer.SetImage(photos, current);
        viewer.show();
    }

    // Idle alone is not enough: a viewer whose file is missing is idle too. Tests with a missing
    // file therefore wait in another way than through this helper.
    static bool Settled(const ImageViewer& viewer)
    {
        return WaitFor([&] { return !viewer.IsBusy() && viewer.HasFullImage(); });
    }

    // Each test gets a fresh fixture and so a fresh folder, which is why names such as a.jpg can
    // be used again. The folder and its photos go when the fixture does.
    QTemporaryDir dir;
};

// Runs the pool's work one task at a time, in the order it was started, so a
// test knows which result the viewer hears first.
class OnePoolThread {
public:
    OnePoolThread() : count(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Work left over from an earlier test must finish first, or it would still run on other
        // threads after the limit drops to one.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~OnePoolThread()
    {
        // Drains the queue while the limit still holds, then gives the global pool its old size
        // back for the tests that follow.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(count);
    }

private:
    // Read in the initialiser list, before the constructor body lowers the limit.
    const int count;
};

bool IsPortrait(const QSize& size)
{
    // Strict comparison: a square or empty size is not portrait, which the paging test relies on.
    return size.height() > size.width();
}

TEST_F(ImageViewerTest, TheFirstShowFitsThePhotoToTheView)
{
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{Photo("a.jpg", QSize(800, 600))}, 0);
    ASSERT_TRUE(Settled(viewer));
    EXPECT_GT(viewer.Scale(), 0.5);
    const QSize shown = viewer.DisplayedSize();
    // The displayed size is whole pixels while the scale is a fraction, hence the tolerance of one
    // pixel.
    EXPECT_NEAR(shown.width(), 800 * viewer.Scale(), 1.0);
    EXPECT_LT(shown.height(), 700);
}

TEST_F(ImageViewerTest, ZoomsDuringARescaleAreMergedIntoOne)
{
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{Photo("a.jpg", QSize(800, 600))}, 0);
    ASSERT_TRUE(Settled(viewer));
    const double fit = viewer.Scale();
    // Attached after the first fit has settled, so the signal of that fit is not counted.
    QSignalSpy scaled(&viewer, &ImageViewer::ImageScaled);
    viewer.OnZoomIn();
    viewer.OnZoomIn();
    viewer.OnZoomIn();
    ASSERT_TRUE(Settled(viewer));
    // All three steps must take effect although they were merged: 1.25 cubed is 1.953125 times the
    // fit.
    EXPECT_NEAR(viewer.Scale(), fit * std::pow(1.25, 3), 1e-9);
    // One signal for the rescale started by the first zoom and one for the single rescale that
    // covers the other two.
    EXPECT_EQ(scaled.count(), 2);
}

struct SizeCommandCase {
    const char* name;
    // A pointer to the slot lets one test body run either command.
    void (ImageViewer::*command)();
    bool fits; // else the photo's own pixels
};

class ImageViewerSizeCommandTest : public ImageViewerTest, public ::testing::WithParamInterface<SizeCommandCase> {};

TEST_P(ImageViewerSizeCommandTest, PressedDuringAZoomItEndsAtItsOwnScale)
{
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{Photo("a.jpg", QSize(800, 600))}, 0);
    ASSERT_TRUE(Settled(viewer));
    const double fit = viewer.Scale();
    // If the fit were close to 1.0, the two commands would end at the same scale and the test
    // could not tell them apart.
    ASSERT_GT(std::abs(fit - 1.0), 0.05);
    viewer.OnZoomIn();
    viewer.OnZoomIn();
    // Proves that the command below really arrives in the middle of a rescale.
    ASSERT_TRUE(viewer.IsBusy());
    (viewer.*GetParam().command)();
    ASSERT_TRUE(Settled(viewer));
    const double expected = GetParam().fits ? fit : 1.0;
    EXPECT_NEAR(viewer.Scale(), expected, 1e-9);
    EXPECT_NEAR(viewer.DisplayedSize().width(), 800 * expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Commands, ImageViewerSizeCommandTest,
                         ::testing::Values(SizeCommandCase{"Fit", &ImageViewer::OnFitToView, true},
                                           SizeCommandCase{"Original", &ImageViewer::OnOriginalSize, false}),
                         [](const ::testing::TestParamInfo<SizeCommandCase>& info) { return info.param.name; });

TEST_F(ImageViewerTest, TheFullPictureDecodedDuringTheFirstFitIsShownAtThatFit)
{
    // One pool thread: the preview's rescale waits behind the full decode, so
    // the full picture always arrives while that rescale runs.
    const OnePoolThread onePoolThread;
    // Declared after the pool guard, so the viewer is destroyed first and the guard then waits for
    // whatever it left in the pool.
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{Photo("large.jpg", QSize(4000, 3000))}, 0);
    ASSERT_TRUE(Settled(viewer));
    const double firstFit = viewer.Scale();
    // The second fit starts from the full picture. If the first had been worked out from the
    // smaller preview's own pixels, the two scales would differ.
    viewer.OnFitToView();
    ASSERT_TRUE(Settled(viewer));
    EXPECT_NEAR(firstFit, viewer.Scale(), 1e-9);
    EXPECT_NEAR(viewer.DisplayedSize().width(), 4000 * firstFit, 1.0);
}

struct PagingCase {
    const char* name;
    bool nextReadable;
};

class ImageViewerPagingTest : public ImageViewerTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ImageViewerPagingTest, PagingDuringAZoomNeverShowsThePhotoLeft)
{
    ImageViewer viewer;
    // One photo is landscape and the other portrait, so the shape of the displayed size tells
    // which of them is on screen.
    const QString next = GetParam().nextReadable ? Photo("portrait.jpg", QSize(450, 800)) : dir.filePath("missing.jpg");
    ShowInAWideView(viewer, QStringList{Photo("landscape.jpg", QSize(800, 600)), next}, 0);
    ASSERT_TRUE(Settled(viewer));
    const double fit = viewer.Scale();
    QList<QSize> shownAfterPaging;
    QObject::connect(&viewer, &ImageViewer::ImageScaled, &viewer,
                     [&] { shownAfterPaging.append(viewer.DisplayedSize()); });
    // No events run between these two calls, so the result of the landscape zoom can only arrive
    // after the viewer has moved to the next photo.
    viewer.OnZoomIn();
    viewer.OnNextImage();
    EXPECT_EQ(viewer.CurrentIndex(), 1);
    if (GetParam().nextReadable) {
        ASSERT_TRUE(Settled(viewer));
        // Paging keeps the zoom: the new photo takes the scale the interrupted zoom was heading
        // for, not a fit of its own.
        EXPECT_NEAR(viewer.Scale(), fit * 1.25, 1e-9);
        EXPECT_TRUE(IsPortrait(viewer.DisplayedSize()));
    } else {
        // A missing file gives no full picture to wait for. The pool is drained instead, and the
        // short wait then delivers results already posted to this thread.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        EXPECT_FALSE(viewer.IsBusy());
        EXPECT_TRUE(viewer.DisplayedSize().isEmpty());
    }
    // An empty size is not portrait either, so in the missing case a single scaled signal after
    // paging fails the test.
    for (const QSize& shown : shownAfterPaging) {
        EXPECT_TRUE(IsPortrait(shown)) << shown.width() << "x" << shown.height();
    }
}

INSTANTIATE_TEST_SUITE_P(NextPhotos, ImageViewerPagingTest,
                         ::testing::Values(PagingCase{"Readable", true}, PagingCase{"Missing", false}),
                         [](const ::testing::TestParamInfo<PagingCase>& info) { return info.param.name; });

TEST_F(ImageViewerTest, AWidePhotoCannotShrinkBelowTheMinimumHeight)
{
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{Photo("wide.jpg", QSize(300, 100))}, 0);
    ASSERT_TRUE(Settled(viewer));
    // At scale 1.0 this photo is 100 pixels high, and zooming out has to stop there.
    EXPECT_DOUBLE_EQ(viewer.MinimumScale(), 1.0);
    for (int i = 0; i < 12; ++i) {
        viewer.OnZoomOut();
        // Settling after each step keeps the zooms from merging, so the limit is tried step by
        // step.
        ASSERT_TRUE(Settled(viewer));
    }
    EXPECT_NEAR(viewer.Scale(), 1.0, 1e-9);
    EXPECT_FALSE(viewer.ToolBar()->IsZoomOutButtonEnabled());
}

TEST_F(ImageViewerTest, AnUnreadablePhotoDoesNotWedgeTheViewer)
{
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{dir.filePath("missing.jpg"), Photo("b.jpg", QSize(640, 480))}, 0);
    QTest::qWait(20);
    EXPECT_FALSE(viewer.IsBusy());
    viewer.OnNextImage();
    ASSERT_TRUE(Settled(viewer));
    EXPECT_EQ(viewer.CurrentIndex(), 1);
    EXPECT_EQ(viewer.SourceSize(), QSize(640, 480));
    EXPECT_FALSE(viewer.DisplayedSize().isEmpty());
}

TEST_F(ImageViewerTest, DestroyingAViewerWithWorkInFlightIsSafe)
{
    const QString path = Photo("big.jpg", QSize(3000, 2000));
    for (int i = 0; i < 3; ++i) {
        auto viewer = std::make_unique<ImageViewer>();
        viewer->resize(800, 600);
        viewer->SetImage(QStringList{path}, 0);
        viewer->show();
        viewer->OnZoomIn();
        // Destroys the viewer without running the event loop, while its decode or rescale may
        // still be in the pool.
        viewer.reset();
    }
    // Lets the abandoned tasks finish, then runs the event loop so that late results are delivered
    // with the viewers gone. Getting through this is the whole check.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(ImageViewerTest, ALargePhotoShowsAPreviewBeforeTheFullPicture)
{
    ImageViewer viewer;
    viewer.resize(800, 600);
    viewer.SetImage(QStringList{Photo("large.jpg", QSize(4000, 3000))}, 0);
    // Asked before the event loop has run, so the size must be known as soon as the photo is set.
    EXPECT_EQ(viewer.SourceSize(), QSize(4000, 3000));
    viewer.show();
    // The first wait ends with any picture on screen, the second only with the full one.
    ASSERT_TRUE(WaitFor([&] { return !viewer.DisplayedSize().isEmpty(); }));
    ASSERT_TRUE(Settled(viewer));
    EXPECT_TRUE(viewer.HasFullImage());
}

TEST_F(ImageViewerTest, PagingStopsAtTheListEndsAndHidingEmptiesTheList)
{
    ImageViewer viewer;
    ShowInAWideView(viewer, QStringList{Photo("a.jpg", QSize(400, 300)), Photo("b.jpg", QSize(400, 300))}, 1);
    ASSERT_TRUE(Settled(viewer));
    EXPECT_FALSE(viewer.ToolBar()->IsNextImageButtonEnabled());
    EXPECT_TRUE(viewer.ToolBar()->IsPrevImageButtonEnabled());
    // The comma key pages back, from index 1 to 0.
    viewer.OnKeyReleased(Qt::Key_Comma);
    ASSERT_TRUE(Settled(viewer));
    EXPECT_EQ(viewer.CurrentIndex(), 0);
    const double scale = viewer.Scale();
    // The list is emptied within the hide call itself, as no events run before the checks. The
    // scale outlives it.
    viewer.hide();
    EXPECT_TRUE(viewer.ImageList().isEmpty());
    EXPECT_EQ(viewer.CurrentIndex(), 0);
    EXPECT_DOUBLE_EQ(viewer.Scale(), scale);
}

TEST_F(ImageViewerTest, ACreatorWithoutAParentTakesItsViewerAlong)
{
    // A QPointer turns null when its widget is deleted, which makes the ownership visible.
    QPointer<QWidget> viewer;
    {
        ImageViewerCreator creator;
        viewer = creator.CreateImageViewer(false);
        ASSERT_FALSE(viewer.isNull());
    }
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(ImageViewerTest, ACreatorWithAParentLeavesItsViewerToTheParent)
{
    QWidget parent;
    QPointer<QWidget> viewer;
    {
        ImageViewerCreator creator(&parent);
        viewer = creator.CreateImageViewer(false);
    }
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(viewer->parentWidget(), &parent);
}

TEST_F(ImageViewerTest, TheCreatorMakesOneViewerAndFeedsItPaths)
{
    QWidget parent;
    ImageViewerCreator creator(&parent);
    // With no viewer made yet this path is dropped and not kept for later, as the empty list below
    // confirms.
    creator.SetImage(QStringLiteral("ignored.jpg"));
    QWidget* first = creator.CreateImageViewer(true);
    QWidget* second = creator.CreateImageViewer(false);
    EXPECT_EQ(first, second);
    // The first call asked for a frameless window, and the second call with false has not undone
    // that.
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    auto* viewer = qobject_cast<ImageViewer*>(first);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->ImageList().isEmpty());
    // A list replaces what the viewer holds, while the single path further down is appended and
    // made current: three paths become four, and the index goes to 3. None of these files exist,
    // so the list takes paths without needing a readable picture.
    creator.SetImage(QList<QString>{dir.filePath("0.jpg"), dir.filePath("1.jpg"), dir.filePath("2.jpg")}, 2);
    EXPECT_EQ(viewer->CurrentPath(), dir.filePath("2.jpg"));
    creator.SetImage(dir.filePath("3.jpg"));
    EXPECT_EQ(viewer->ImageList().size(), 4);
    EXPECT_EQ(viewer->CurrentIndex(), 3);
    EXPECT_EQ(viewer->CurrentPath(), dir.filePath("3.jpg"));
}

} // namespace
} // namespace Kvl::UiToolkit
