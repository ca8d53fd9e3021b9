/*
 * Drives DialogEx with synthetic mouse and key events and checks how it moves, resizes and closes.
 * Most mouse tests use a 400 x 400 dialog, which a band near the top moves and, if it is
 * frameless, a grip near the bottom right corner resizes. Events are delivered synchronously
 * through `sendEvent`, so position, size and visibility can be read right after a call. A
 * QApplication must already exist.
 */
#include <ui_base/dialog/DialogEx.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

using Kvl::UiToolkit::DialogEx;

namespace {

// Global coordinates are computed from where the widget stands at the moment of sending. When a
// drag by (20, 12) has moved the dialog, the release at the same local point therefore lies
// another (20, 12) further on the screen, and the expected distances hold only if the release
// itself moves nothing.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    const QPoint global = widget->mapToGlobal(local);
    // In Qt a move event names no causing button; the buttons held down travel in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses at `from`, drags by `by` with the left button and releases.
void Drag(QWidget* widget, const QPoint& from, const QPoint& by)
{
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, from + by, Qt::LeftButton);
    // `buttons` describes the state after the event, so nothing is held any more at the release.
    SendMouse(widget, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

void SendKey(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// `y` is the row of the press; the column is the same for all rows.
struct SBandCase {
    int y;
    bool moves;
};

class DialogExBand : public ::testing::TestWithParam<SBandCase> {};

TEST_P(DialogExBand, MovesOnlyByTheBandBelowTheTopTenPixels)
{
    const SBandCase& c = GetParam();
    DialogEx dialog(nullptr, true);
    dialog.resize(400, 400);
    dialog.show();
    const QPoint before = dialog.pos();
    Drag(&dialog, QPoint(100, c.y), QPoint(20, 12));
    EXPECT_EQ(dialog.pos() - before, c.moves ? QPoint(20, 12) : QPoint());
    // A press outside the band must not start a resize instead.
    EXPECT_EQ(dialog.size(), QSize(400, 400));
}

// Tests both edges of the band: rows 10 and 31 are its first and last, 9 and 32 the nearest rows
// outside.
INSTANTIATE_TEST_SUITE_P(Rows, DialogExBand,
                         ::testing::Values(SBandCase{0, false}, SBandCase{9, false}, SBandCase{10, true},
                                           SBandCase{31, true}, SBandCase{32, false}));

TEST(DialogEx, MoveBarHeightSetsTheBandAtOnce)
{
    DialogEx dialog(nullptr, false);
    dialog.resize(400, 400);
    dialog.show();
    dialog.SetMoveBarHeight(50);
    EXPECT_EQ(dialog.MoveBarHeight(), 50);
    // The height counts from the dialog's top, not from the band's start: 50 gives rows 10 to 49,
    // which is 40 rows. QRect's corners are inclusive, so 400 pixels of width end at 399.
    EXPECT_EQ(dialog.MoveArea(), QRect(QPoint(0, 10), QPoint(399, 49)));
}

TEST(DialogEx, FramelessDialogResizesByItsGripButNotBelowTheMinimum)
{
    DialogEx dialog(nullptr, true);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.minimumSize(), QSize(300, 300));
    dialog.resize(400, 400);
    dialog.show();

    // 15 pixels in from the right and bottom edges of the 400 x 400 dialog.
    const QPoint grip(385, 385);
    EXPECT_EQ(dialog.HitTest(grip), DialogEx::EHitArea_Grip);
    EXPECT_EQ(dialog.HitTest(QPoint(200, 200)), DialogEx::EHitArea_None);
    SendMouse(&dialog, QEvent::MouseMove, grip, Qt::NoButton);
    EXPECT_EQ(dialog.cursor().shape(), Qt::SizeFDiagCursor);
    SendMouse(&dialog, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton);
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);

    Drag(&dialog, grip, QPoint(30, 20));
    EXPECT_EQ(dialog.size(), QSize(430, 420));
    // The corner now stands at (430, 420), so the grip point moves along to (415, 405). Dragging
    // by -300 would leave 130 x 120, which the minimum size stops at 300 x 300.
    Drag(&dialog, QPoint(415, 405), QPoint(-300, -300));
    EXPECT_EQ(dialog.size(), QSize(300, 300));
}

TEST(DialogEx, FramedDialogMovesButNeverResizesNorChangesTheCursor)
{
    DialogEx dialog(nullptr, false);
    EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);
    dialog.resize(400, 400);
    dialog.show();
    const QPoint grip(385, 385);
    // The same point is a grip on a frameless dialog; here it must change neither the cursor nor,
    // in the drag below, the size.
    SendMouse(&dialog, QEvent::MouseMove, grip, Qt::NoButton);
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
    Drag(&dialog, grip, QPoint(30, 20));
    EXPECT_EQ(dialog.size(), QSize(400, 400));

    const QPoint before = dialog.pos();
    // Row 20 lies within the default band, so the framed dialog still moves, here to the left and
    // down.
    Drag(&dialog, QPoint(50, 20), QPoint(-5, 6));
    EXPECT_EQ(dialog.pos() - before, QPoint(-5, 6));
}

struct SKeyCase {
    bool dismissByDefaultEvents;
    int key;
    bool staysOpen;
};

class DialogExKeys : public ::testing::TestWithParam<SKeyCase> {};

TEST_P(DialogExKeys, DismissKeysCloseOnlyWhenAllowed)
{
    const SKeyCase& c = GetParam();
    DialogEx dialog;
    dialog.SetDismissByDefaultEvents(c.dismissByDefaultEvents);
    EXPECT_EQ(dialog.DismissByDefaultEvents(), c.dismissByDefaultEvents);
    dialog.show();
    SendKey(&dialog, c.key);
    EXPECT_EQ(dialog.isVisible(), c.staysOpen);
}

// The first two rows send the same key and differ only in the flag, so it is the flag that
// decides. The last row checks that an ordinary key closes nothing.
INSTANTIATE_TEST_SUITE_P(Keys, DialogExKeys,
                         ::testing::Values(SKeyCase{true, Qt::Key_Escape, false}, SKeyCase{false, Qt::Key_Escape, true},
                                           SKeyCase{false, Qt::Key_Return, true}, SKeyCase{false, Qt::Key_Enter, true},
                                           SKeyCase{false, Qt::Key_A, true}));

TEST(DialogEx, TabStillMovesTheFocusWhenDismissKeysAreOff)
{
    DialogEx dialog;
    dialog.SetDismissByDefaultEvents(false);
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    layout->addWidget(first);
    layout->addWidget(second);
    dialog.show();
    // `focusWidget()` reports only a widget of the active window, and showing the dialog does not
    // guarantee that it is active.
    QApplication::setActiveWindow(&dialog);
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);
    SendKey(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Sent to the line edit, which leaves Escape unhandled, so the key travels up to the dialog as
    // it would while a user types.
    SendKey(second, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(DialogEx, EnableMouseTrackingReachesEveryDirectChild)
{
    DialogEx dialog;
    auto* child = new QWidget(&dialog);
    auto* grandChild = new QWidget(child);
    // Switched off first, so that the later check cannot pass on a value that was already set.
    dialog.EnableMouseTracking(false);
    EXPECT_FALSE(child->hasMouseTracking());
    dialog.EnableMouseTracking(true);
    EXPECT_TRUE(child->hasMouseTracking());
    // The call reaches one level down; deeper widgets need their own.
    EXPECT_FALSE(grandChild->hasMouseTracking());
    EXPECT_TRUE(dialog.hasMouseTracking());
}

} // namespace
