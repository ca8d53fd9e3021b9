// The popup's own behaviour: shown content, size, timers and closing.
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/popup/PopUpWidget.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

namespace Kvl::UiToolkit {
namespace {

using namespace UiBase;

// Has no parent, so it belongs to the test until a popup's Show takes it over.
QWidget* MakeContent(int w, int h)
{
    auto* content = new QWidget;
    content->resize(w, h);
    return content;
}

// Uses a fixed anchor at (400, 300) with empty paths and no offset, so size and position depend on
// the content and the arrow side alone.
void ShowAt(PopUpWidget& popup, QWidget* content, EArrowPosition position)
{
    popup.Show(nullptr, QPoint(400, 300), QPainterPath(), QPainterPath(), content, position, QPoint());
}

TEST(PopUpWidgetTest, StartsHiddenWithItsCollapseTimer)
{
    PopUpWidget popup;
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.GetWindowTitle(), QStringLiteral("popup widget"));
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(popup.Shadow());
    ASSERT_NE(popup.CollapseTimer(), nullptr);
    EXPECT_EQ(popup.CollapseTimer()->interval(), 1500);
    EXPECT_TRUE(popup.CollapseTimer()->isSingleShot());
}

TEST(PopUpWidgetTest, TurningTheCollapseTimerOffDeletesItAndOnMakesItAgain)
{
    PopUpWidget popup;
    popup.SetUseCollapseTimer(false);
    EXPECT_EQ(popup.CollapseTimer(), nullptr);
    // Leaving the popup normally starts the collapse timer. With the timer deleted, the event has
    // to pass without touching it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&popup, &leave);
    popup.SetUseCollapseTimer(true);
    ASSERT_NE(popup.CollapseTimer(), nullptr);
    // The timer made again must have the same 1500 ms as the first one.
    EXPECT_EQ(popup.CollapseTimer()->interval(), 1500);
}

TEST(PopUpWidgetTest, ShowTakesTheContentOverAndIsFourPixelsLarger)
{
    PopUpWidget popup;
    QSignalSpy shown(&popup, &PopUpWidget::PopupShown);
    QWidget* content = MakeContent(120, 60);
    ShowAt(popup, content, EArrowPosition_Below);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(content->parentWidget(), &popup);
    // Two pixels on each side are added to the content: 120 + 4 by 60 + 4.
    EXPECT_EQ(popup.size(), QSize(124, 64));
    // Centred on the anchor by the content's width, not the popup's: 400 - 120 / 2 = 340. Above
    // the anchor the content's height counts in the same way, 300 - 60 = 240.
    EXPECT_EQ(popup.pos(), QPoint(340, 300));
    EXPECT_EQ(shown.count(), 1);
    // A second Show with the same content, without hiding first, has to move the popup and report
    // it as shown again.
    ShowAt(popup, content, EArrowPosition_Above);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(popup.pos(), QPoint(340, 240));
}

TEST(PopUpWidgetTest, EveryWayOfClosingReportsItHidden)
{
    PopUpWidget popup;
    QSignalSpy hidden(&popup, &PopUpWidget::PopupHidden);
    ShowAt(popup, MakeContent(50, 50), EArrowPosition_Below);
    popup.Hide();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(hidden.count(), 1);
}

TEST(PopUpWidgetTest, WithoutContentNothingShows)
{
    PopUpWidget popup;
    QSignalSpy shown(&popup, &PopUpWidget::PopupShown);
    // A null content has to be turned down before anything becomes visible or is reported.
    ShowAt(popup, nullptr, EArrowPosition_Below);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(shown.count(), 0);
}

TEST(PopUpWidgetTest, ContentDeletedByItsCallerIsForgotten)
{
    PopUpWidget popup;
    QWidget* content = MakeContent(50, 50);
    ShowAt(popup, content, EArrowPosition_Below);
    // The popup is the parent by now, but the caller may still delete the content. The popup must
    // drop its pointer, or its next use would reach a deleted widget.
    delete content;
    EXPECT_EQ(popup.ContentWidget(), nullptr);
}

TEST(PopUpWidgetTest, HidingStopsTheCollapseTimer)
{
    PopUpWidget popup;
    QSignalSpy hidden(&popup, &PopUpWidget::PopupHidden);
    ShowAt(popup, MakeContent(50, 50), EArrowPosition_Below);
    QEvent leave(QEvent::Leave);
    // The leave event starts the timer. If Hide left it running, it would fire later on a popup
    // that is already closed and might report it hidden a second time.
    QCoreApplication::sendEvent(&popup, &leave);
    ASSERT_TRUE(popup.CollapseTimer()->isActive());
    popup.Hide();
    EXPECT_FALSE(popup.CollapseTimer()->isActive());
    EXPECT_EQ(hidden.count(), 1);
}

TEST(PopUpWidgetTest, BelowCornersRightAlignTheLayoutAndOtherSidesLeaveIt)
{
    struct SCase {
        EArrowPosition position;
        bool rightAligned;
    };
    // Both corners below align the popup's own layout to the right, BelowLeft included. The last
    // two rows show that the other sides leave the label as it was.
    const SCase cases[] = {{EArrowPosition_BelowRight, true},
                           {EArrowPosition_BelowLeft, true},
                           {EArrowPosition_AboveRight, false},
                           {EArrowPosition_Below, false}};
    for (const SCase& c : cases) {
        PopUpWidget popup;
        auto* layout = new QVBoxLayout(&popup);
        auto* label = new QLabel(QStringLiteral("text"));
        layout->addWidget(label);
        // Working out the geometry is enough to change the alignment; the popup is not shown here.
        popup.CalcGeometry(nullptr, QPoint(100, 100), QPainterPath(), QPainterPath(), MakeContent(40, 20), c.position,
                           QPoint());
        EXPECT_EQ(bool(label->alignment() & Qt::AlignRight), c.rightAligned) << c.position;
    }
}

TEST(PopUpWidgetTest, TheOffsetMovesThePopup)
{
    PopUpWidget popup;
    const QPoint position = popup.CalcGeometry(nullptr, QPoint(100, 100), QPainterPath(), QPainterPath(),
                                               MakeContent(40, 20), EArrowPosition_BelowRight, QPoint(7, -3));
    // The offset is simply added to the point: 100 + 7 and 100 - 3.
    EXPECT_EQ(position, QPoint(107, 97));
    EXPECT_FALSE(popup.isVisible());
}

TEST(PopUpWidgetTest, InsideTheAppFrameThePopupKeepsToTheWindowsOwnEdges)
{
    // It is not passed to the popup, which has to find the application's main window by itself.
    MainWindow window;
    window.setGeometry(400, 300, 800, 600);
    PopUpWidget popup;
    popup.SetForceWithinAppFrame(true);
    struct SCase {
        QPoint point;
        QPoint expected;
    };
    // The window covers 400 to 1200 by 300 to 900. A point outside the top left is moved to 5
    // pixels inside it, one with enough room stays, and near the bottom right the popup is moved
    // back: 1154 + 44 = 1198 and 854 + 44 = 898, just inside the edges.
    const SCase cases[] = {{{100, 100}, {405, 305}}, {{600, 500}, {600, 500}}, {{1170, 880}, {1154, 854}}};
    for (const SCase& c : cases) {
        const QPoint position = popup.CalcGeometry(nullptr, c.point, QPainterPath(), QPainterPath(),
                                                   MakeContent(40, 40), EArrowPosition_BelowRight, QPoint());
        EXPECT_EQ(position, c.expected) << c.point.x() << "," << c.point.y();
    }
}

TEST(PopUpWidgetTest, WithoutAnAppWindowNothingIsClamped)
{
    PopUpWidget popup;
    // Asking for the frame has no effect without a main window, so even a negative position comes
    // back unchanged.
    popup.SetForceWithinAppFrame(true);
    const QPoint position = popup.CalcGeometry(nullptr, QPoint(-3, -3), QPainterPath(), QPainterPath(),
                                               MakeContent(40, 40), EArrowPosition_BelowRight, QPoint());
    EXPECT_EQ(position, QPoint(-3, -3));
}

TEST(PopUpWidgetTest, TheCollapseTimeoutClosesUnlessThePointerIsOverThePopupOrItsParent)
{
    const QPoint cursor = QCursor::pos();
    QWidget parent;
    // The parent is placed around the real cursor while the popup opens 500 pixels away, so the
    // pointer is over the parent alone.
    parent.setGeometry(QRect(cursor - QPoint(50, 50), QSize(100, 100)));
    parent.show();
    PopUpWidget popup(&parent);
    QSignalSpy hidden(&popup, &PopUpWidget::PopupHidden);
    popup.Show(nullptr, cursor + QPoint(500, 500), QPainterPath(), QPainterPath(), MakeContent(30, 30),
               EArrowPosition_BelowRight, QPoint());
    // Calls the slot by name instead of waiting 1.5 seconds for the timer. The name is looked up
    // at run time, so renaming the slot fails here and not in the build.
    ASSERT_TRUE(QMetaObject::invokeMethod(&popup, "OnCollapseTimerTimeOut"));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(hidden.count(), 0);

    // With no parent, and the pointer far from the popup, nothing keeps it open and the same
    // timeout closes it.
    PopUpWidget alone;
    QSignalSpy aloneHidden(&alone, &PopUpWidget::PopupHidden);
    alone.Show(nullptr, cursor + QPoint(500, 500), QPainterPath(), QPainterPath(), MakeContent(30, 30),
               EArrowPosition_BelowRight, QPoint());
    ASSERT_TRUE(QMetaObject::invokeMethod(&alone, "OnCollapseTimerTimeOut"));
    EXPECT_FALSE(alone.isVisible());
    EXPECT_EQ(aloneHidden.count(), 1);
}

TEST(PopUpWidgetTest, ARightClickClosesOnlyWhenAsked)
{
    for (const bool dismiss : {false, true}) {
        PopUpWidget popup;
        popup.SetRightClickToDismiss(dismiss);
        ShowAt(popup, MakeContent(50, 50), EArrowPosition_Below);
        // Closing is tied to the release of the button. The held buttons are empty, because on a
        // release the right one is already up.
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 5), popup.mapToGlobal(QPoint(5, 5)), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&popup, &release);
        EXPECT_EQ(popup.isVisible(), !dismiss);
    }
}

} // namespace
} // namespace Kvl::UiToolkit
