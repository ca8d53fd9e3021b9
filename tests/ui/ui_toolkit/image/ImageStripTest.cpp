/*
 * Checks the layout, dragging, gliding, sliding and fading of a horizontal strip of pictures. Most
 * tests fill a strip with pictures of known size, so that each offset can be worked out by hand;
 * an offset of 0 shows the start, and negative values move the row to the left. Mouse events are
 * sent directly and the glide is ticked by hand, so no test waits for a real timer.
 */
#include <ui_toolkit/image/ImageStrip.h>
#include <ui_toolkit/image/ImageWidget.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>

namespace Kvl::UiToolkit {
namespace {

// Makes the steps of a glide callable, so that a test can supply its own drag times and timer
// ticks.
class ProbeStrip : public ImageStrip {
public:
    using ImageStrip::AnimatePanning;
    using ImageStrip::ImageStrip;
    using ImageStrip::OnImageSlidingTimerTimeOut;
    using ImageStrip::RecordDragSample;
};

QImage Picture(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A strip of the given width and 50 pixels high with count 2:1 pictures,
// each therefore 100 x 50, 20 pixels apart.
void Fill(ImageStrip& strip, int width, int count)
{
    for (int i = 0; i < count; ++i) {
        // The ids are the indexes as text, so the picture at index 3 is addressed as "3".
        ASSERT_TRUE(strip.AddImage(Picture(QSize(40, 20)), QString::number(i)));
    }
    strip.resize(width, 50);
    QCoreApplication::sendPostedEvents();
    strip.show();
    strip.UpdateImages();
}

void Mouse(QWidget& widget, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    // A move event carries no button of its own; the buttons held down during it are passed
    // separately.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, 25), widget.mapToGlobal(QPoint(x, 25)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(ImageStripTest, PicturesThatFitAreCentredAndCannotBeDragged)
{
    ImageStrip strip;
    Fill(strip, 400, 2);
    EXPECT_EQ(strip.Image(0)->size(), QSize(100, 50));
    // Two pictures and one gap make 2 x 100 + 20 = 220, and centring that in 400 leaves (400 -
    // 220) / 2 = 90 on the left.
    EXPECT_EQ(strip.HolderWidth(), 220);
    EXPECT_EQ(strip.ImageXOffset(), 90);
    Mouse(strip, QEvent::MouseButtonPress, 100, Qt::LeftButton);
    EXPECT_FALSE(strip.IsDragging());
    Mouse(strip, QEvent::MouseMove, 10, Qt::LeftButton);
    EXPECT_EQ(strip.ImageXOffset(), 90);
}

TEST(ImageStripTest, DraggingStopsExactlyAtEitherEnd)
{
    struct Case {
        int to;
        int offset;
    };
    // From the far end, dragged by "to" pixels.
    for (const Case& c : {Case{-1000, -380}, Case{2000, 0}, Case{350, -30}, Case{380, 0}}) {
        ImageStrip strip;
        Fill(strip, 200, 5);
        // Five pictures and four gaps make 5 x 100 + 4 x 20 = 580. In a strip of 200 the offset
        // can therefore run from 0 down to 200 - 580 = -380.
        ASSERT_EQ(strip.HolderWidth(), 580);
        strip.FastScrollStrip(false);
        ASSERT_EQ(strip.ImageXOffset(), -380);
        Mouse(strip, QEvent::MouseButtonPress, 100, Qt::LeftButton);
        EXPECT_TRUE(strip.IsDragging());
        // Dragging by 350 from -380 gives -30 and by 380 gives exactly 0; 2000 is held at 0 and
        // -1000 stays at -380.
        Mouse(strip, QEvent::MouseMove, 100 + c.to, Qt::LeftButton);
        // Released at x = 0, far from the last move, to show that the release position does not
        // shift the strip.
        Mouse(strip, QEvent::MouseButtonRelease, 0, Qt::NoButton);
        EXPECT_EQ(strip.ImageXOffset(), c.offset) << c.to;
    }
}

TEST(ImageStripTest, AReleaseGlidesAtTheLastDragSpeedUntilAnEnd)
{
    ProbeStrip strip;
    Fill(strip, 200, 5);
    strip.SetImageXOffset(-200);
    const QDateTime t0 = QDateTime::currentDateTime();
    strip.RecordDragSample(t0, QPoint(100, 0));
    // The times are made up, so the speed is fixed at 50 pixels in 35 ms however fast the test
    // runs. The first tick then moves the strip by 5, from -200 to -195.
    strip.RecordDragSample(t0.addMSecs(35), QPoint(150, 0));
    strip.AnimatePanning();
    strip.OnImageSlidingTimerTimeOut();
    EXPECT_EQ(strip.ImageXOffset(), -195);
    EXPECT_TRUE(strip.IsGliding());
    // The bound ends the loop even if the glide never stops. At 5 pixels a tick, the remaining 195
    // would take 39 ticks.
    for (int i = 0; i < 100 && strip.IsGliding(); ++i) {
        strip.OnImageSlidingTimerTimeOut();
    }
    EXPECT_EQ(strip.ImageXOffset(), 0);
    EXPECT_FALSE(strip.IsGliding());
}

TEST(ImageStripTest, ADuplicateIdAddsNothing)
{
    ImageStrip strip;
    EXPECT_TRUE(strip.AddImage(Picture(QSize(4, 4)), QStringLiteral("a")));
    EXPECT_FALSE(strip.AddImage(Picture(QSize(4, 4)), QStringLiteral("a")));
    EXPECT_EQ(strip.ImageCount(), 1);
}

TEST(ImageStripTest, ProgressOnAnUnknownIdSlidesNowhere)
{
    ImageStrip strip;
    Fill(strip, 200, 5);
    // An unknown id must leave the strip as it was: no current picture, no movement and the
    // initial duration of 250.
    strip.SetImageProgress(QStringLiteral("nope"), 50);
    EXPECT_EQ(strip.CurrentImage(), nullptr);
    EXPECT_EQ(strip.ImageXOffset(), 0);
    EXPECT_EQ(strip.SlideDuration(), 250);
}

TEST(ImageStripTest, ProgressSlidesToCentreThePictureBeingProcessed)
{
    ImageStrip strip;
    Fill(strip, 200, 5);
    strip.SetImageProgress(QStringLiteral("3"), 10);
    EXPECT_EQ(strip.CurrentImage(), strip.Image(3));
    // Picture 3 starts at 3 x 120 = 360 and has its centre at 410. Bringing that to the strip's
    // centre at 100 needs an offset of -310.
    EXPECT_EQ(strip.SlideTarget(), -310);
    EXPECT_EQ(strip.SlideDuration(), 579);
    strip.SetImageProgress(QStringLiteral("4"), 10);
    // Centring the last picture would need 100 - 530 = -430, which is past the end, so the target
    // is held at -380.
    EXPECT_EQ(strip.SlideTarget(), -380);
}

TEST(ImageStripTest, SlideDurationGrowsWithDistanceWithinBounds)
{
    struct Case {
        int distance;
        int duration;
    };
    // The expected values fit 300 + 0.9 x distance, whatever the sign, with a ceiling of 1200: 310
    // gives 579, and 2000 would give 2100 but is held at 1200.
    for (const Case& c : {Case{0, 300}, Case{100, 390}, Case{-100, 390}, Case{310, 579}, Case{2000, 1200}}) {
        EXPECT_EQ(ImageStrip::SlideDurationFor(c.distance), c.duration) << c.distance;
    }
}

TEST(ImageStripTest, PicturesOrStripsWithoutHeightGetEmptyWidgetsInsteadOfDividingByZero)
{
    struct Case {
        QImage image;
        int stripHeight;
    };
    // The width follows from the picture's proportions, so a null image has no height to divide
    // by. The second case has a sound picture but a strip of height 0.
    const Case cases[] = {{QImage(), 50}, {Picture(QSize(40, 20)), 0}};
    for (const Case& c : cases) {
        ImageStrip strip;
        strip.AddImage(c.image, QStringLiteral("a"));
        strip.resize(200, c.stripHeight);
        strip.UpdateImages();
        EXPECT_EQ(strip.Image(0)->size(), QSize(0, 0));
        // The holder keeps a width of at least 1 even when its pictures take up none.
        EXPECT_EQ(strip.HolderWidth(), 1);
    }
}

TEST(ImageStripTest, ShowUpFadesEveryPictureInAndAPressShowsThemAtOnce)
{
    ImageStrip strip;
    Fill(strip, 200, 3);
    strip.ShowImages(true, true);
    EXPECT_TRUE(strip.IsShowingUp());
    EXPECT_DOUBLE_EQ(strip.Image(2)->Opacity(), 0.0);
    // A press during the fade ends it and sets the pictures to full opacity at once, without
    // waiting for the animation.
    Mouse(strip, QEvent::MouseButtonPress, 10, Qt::LeftButton);
    EXPECT_FALSE(strip.IsShowingUp());
    EXPECT_DOUBLE_EQ(strip.Image(2)->Opacity(), 1.0);
}

TEST(ImageStripTest, ClearingDuringAShowUpLeavesNothingPointingAtThePictures)
{
    ImageStrip strip;
    Fill(strip, 200, 3);
    strip.ShowImages(true, true);
    // Makes picture 1 the current one while the fade is still running, so that clearing has both
    // an animation and a current picture to let go of.
    strip.SetImageProgress(QStringLiteral("1"), 30);
    strip.ClearAllImages();
    EXPECT_EQ(strip.ImageCount(), 0);
    EXPECT_EQ(strip.CurrentImage(), nullptr);
    // Both calls would use a deleted picture if the strip still held a pointer to one. The id "1"
    // is now unknown and finds nothing.
    strip.PrepareImageProgressAnimation();
    strip.SetImageProgress(QStringLiteral("1"), 40);
    SUCCEED();
}

} // namespace
} // namespace Kvl::UiToolkit
