/*
 * Checks the geometry, opacity and mask animation of the image widget, and how a lock spreads
 * through nested lockable widgets. The picture tests paint the widget into a transparent image and
 * read single pixels, so alpha and colour can be compared with exact numbers. A new picture is
 * taken over at the next size change, which is why several tests resize after setting one. The
 * lock tests send events straight to a child and look at whether they got through.
 */
#include <ui_toolkit/image/ImageWidget.h>
#include <ui_toolkit/image/LockableWidget.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace Kvl::UiToolkit {
namespace {

QImage SolidImage(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Exposes the mask offset, which the strip animates but callers never set.
class ProbeImageWidget : public ImageWidget {
public:
    using ImageWidget::ImageWidget;
    using ImageWidget::MaskOpacity;
    using ImageWidget::MaskXOffset;
};

// Only DrawChildren is passed, which leaves out the window background. With the transparent start,
// the alpha read back is what the widget itself painted.
QImage Render(QWidget& widget)
{
    QImage out(widget.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    widget.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QTest::qWait(5);
    }
    return done();
}

TEST(ImageWidgetTest, ResizeLaysFrameAndPictureInsideTheBorder)
{
    ImageWidget widget;
    widget.SetImage(SolidImage(QSize(40, 20), Qt::red), QStringLiteral("a"));
    widget.resize(100, 60);
    QCoreApplication::sendPostedEvents();
    widget.show();
    EXPECT_EQ(widget.Bounds(), QRect(0, 0, 100, 60));
    // A QRect built from two points includes both corners, so the width is 92 - 6 + 1 = 87 and the
    // height 52 - 6 + 1 = 47.
    EXPECT_EQ(widget.PictureRect(), QRect(QPoint(6, 6), QPoint(92, 52)));
    EXPECT_EQ(widget.PictureRect().size(), QSize(87, 47));
    EXPECT_EQ(widget.ImageDisplaySize(), QSize(87, 47));
    EXPECT_EQ(widget.ImageSize(), QSize(40, 20));
}

TEST(ImageWidgetTest, MaskProgressMovesToAShareOfThePictureWidth)
{
    struct Case {
        int percent;
        int offset;
        bool fullySet;
    };
    // The picture is 87 pixels wide in a 100 pixel widget. Half of it is 43.5, cut to 43, and 100
    // percent is the full 87, the one case that must signal.
    for (const Case& c : {Case{50, 43, false}, Case{100, 87, true}, Case{0, 0, false}}) {
        ProbeImageWidget widget;
        widget.SetImage(SolidImage(QSize(40, 20), Qt::red), QStringLiteral("a"));
        widget.resize(100, 60);
        widget.show();
        QSignalSpy fullySet(&widget, &ImageWidget::MaskFullySet);
        widget.SetMaskProgress(c.percent);
        // A fixed wait and not a poll, because two of the cases have no signal to wait for.
        QTest::qWait(600);
        EXPECT_EQ(widget.MaskXOffset(), c.offset) << c.percent;
        EXPECT_EQ(fullySet.count() == 1, c.fullySet) << c.percent;
    }
}

TEST(ImageWidgetTest, OpacityReplacesEveryDisplayedAlphaAndCapsFrameAndMask)
{
    ProbeImageWidget widget;
    widget.SetImage(SolidImage(QSize(10, 10), QColor(10, 200, 30)), QStringLiteral("a"));
    widget.resize(100, 60);
    // Painting once at full opacity first means the new opacity has to reach a picture that was
    // already displayed.
    Render(widget);
    widget.SetOpacity(0.5);
    QImage shown = Render(widget);
    // Half of 255 is 127.5, cut to 127. The opaque source pixel has its alpha replaced.
    EXPECT_EQ(qAlpha(shown.pixel(40, 30)), 127);
    // The picture starts at x = 6, so x = 4 lies on the frame, which must follow the opacity as
    // well.
    EXPECT_EQ(qAlpha(shown.pixel(4, 30)), 127);
    // A mask asked to be opaque is held to the widget's opacity: over a clear
    // background it then reads as the opacity alone.
    widget.SetImage(SolidImage(QSize(10, 10), Qt::transparent), QStringLiteral("b"));
    // One pixel more in height is enough to make the widget take over the transparent picture.
    widget.resize(100, 61);
    widget.setProperty("MaskOpacity", 255);
    shown = Render(widget);
    EXPECT_EQ(qAlpha(shown.pixel(40, 30)), 127);
}

TEST(ImageWidgetTest, ASecondPictureShowsOnlyAfterTheSizeChanges)
{
    ImageWidget widget;
    widget.SetImage(SolidImage(QSize(10, 10), Qt::red), QStringLiteral("a"));
    widget.resize(100, 60);
    // Drops the alpha byte so that only the colour is compared.
    auto centre = [&] { return Render(widget).pixel(40, 30) & 0xffffffu; };
    EXPECT_EQ(centre(), 0xff0000u);
    widget.SetImage(SolidImage(QSize(10, 10), Qt::blue), QStringLiteral("b"));
    // The id has already changed to the new picture while the old one is still painted.
    EXPECT_EQ(centre(), 0xff0000u);
    EXPECT_EQ(widget.Id(), QStringLiteral("b"));
    widget.resize(101, 60);
    EXPECT_EQ(centre(), 0x0000ffu);
}

TEST(ImageWidgetTest, MaskOpacityAnimatesToItsMaximumAndSignals)
{
    ProbeImageWidget widget;
    widget.SetImage(SolidImage(QSize(10, 10), Qt::red), QStringLiteral("a"));
    widget.resize(50, 50);
    QSignalSpy opaque(&widget, &ImageWidget::MaskOpacityFullySet);
    widget.AnimateMaskOpacity();
    ASSERT_TRUE(WaitFor([&] { return opaque.count() == 1; }));
    // The animation ends at 200, not at the fully opaque 255.
    EXPECT_EQ(widget.MaskOpacity(), 200);
}

TEST(ImageWidgetTest, AWidgetWithoutPictureOrSizeDrawsNothingAndDoesNotFail)
{
    ImageWidget widget;
    // Smaller than the border alone, so no room is left for a picture. The grab then forces a
    // paint in that state.
    widget.resize(4, 4);
    EXPECT_EQ(widget.ImageDisplaySize(), QSize(0, 0));
    EXPECT_FALSE(widget.grab().isNull());
}

class CountingLockable : public LockableWidget {
public:
    using LockableWidget::LockableWidget;
    int resizes = 0;

protected:
    // Counts the resize events that get past the lock, since a swallowed event does not reach this
    // handler.
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};

TEST(LockableWidgetTest, LockingSpreadsDownAndSwallowsEvents)
{
    LockableWidget outer;
    CountingLockable inner(&outer);
    outer.OnLocked();
    EXPECT_TRUE(inner.IsLocked());
    QResizeEvent resize(QSize(10, 10), QSize(5, 5));
    // Sent directly and so handled before the call returns, which lets the counter be read at
    // once.
    QCoreApplication::sendEvent(&inner, &resize);
    EXPECT_EQ(inner.resizes, 0);
    outer.OnUnlocked();
    EXPECT_FALSE(inner.IsLocked());
    QCoreApplication::sendEvent(&inner, &resize);
    EXPECT_EQ(inner.resizes, 1);
}

TEST(LockableWidgetTest, ALockedWidgetStillRunsQueuedCallsAndDeferredDeletes)
{
    LockableWidget outer;
    // The parent owns the child, so it is freed even if an assertion ends the test early.
    QPointer<LockableWidget> inner = new LockableWidget(&outer);
    outer.OnLocked();
    ASSERT_TRUE(inner->IsLocked());
    bool called = false;
    QMetaObject::invokeMethod(
        inner, [&called] { called = true; }, Qt::QueuedConnection);
    // A queued call travels as a MetaCall event. A lock that swallowed it would lose the call for
    // good, not just delay it.
    QCoreApplication::sendPostedEvents(inner, QEvent::MetaCall);
    EXPECT_TRUE(called);
    inner->deleteLater();
    // Naming the event type delivers the deferred delete here without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(inner.isNull());
}

TEST(LockableWidgetTest, AParentWithoutTheSignalsIsHarmless)
{
    // A plain QWidget has no lock signals to follow, so the child must come up unlocked.
    QWidget plain;
    LockableWidget child(&plain);
    EXPECT_FALSE(child.IsLocked());
}

} // namespace
} // namespace Kvl::UiToolkit
