/*
 * Checks MoveBar, the strip that drags its window, hides and shows itself, and displays the title.
 * Most tests use BarFixture and send made-up mouse events straight to the bar, then read the
 * window's position, the bar's state or its signals. Areas covered by other widgets are excluded
 * from dragging, and presses there can be passed on to those widgets. Tests that change the window
 * state wait briefly, because the window system applies such changes later.
 */
#include "FrameTestSupport.h"

#include <common_res/String.h>
#include <ui_toolkit/frame/MoveBar.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace Kvl::UiToolkit {
namespace {

using Testing::CountingMainWindow;

// A bar across the top of a shown 600 x 400 window.
struct BarFixture {
    CountingMainWindow window;
    // Owned by the window, its parent, so the fixture does not delete it.
    MoveBar* bar = nullptr;

    BarFixture()
    {
        window.setGeometry(100, 100, 600, 400);
        bar = new MoveBar(&window, &window);
        bar->setGeometry(0, 0, 600, 30);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The position is relative to the bar, and the global one is worked out at the moment of
    // sending. Once a drag has moved the window, the same local position means another place on
    // the screen. As in Qt, button is the one that changed and buttons are those still held
    // afterwards.
    void Send(QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, bar->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
};

TEST(MoveBarTest, AFreshBarIsPinnedAndIgnoresHideRequests)
{
    BarFixture f;
    QSignalSpy hiding(f.bar, &MoveBar::MoveBarHiding);
    EXPECT_TRUE(f.bar->IsPinned());
    f.bar->HideMe();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.bar, &leave);
    EXPECT_EQ(hiding.count(), 0);
    // Unpinning starts the hiding by itself, with no further request.
    f.bar->UnpinMe();
    EXPECT_EQ(hiding.count(), 1);
}

TEST(MoveBarTest, DragMovesTheWindowByTheCursorOffset)
{
    BarFixture f;
    const QPoint start = f.window.pos();
    f.Send(QEvent::MouseButtonPress, QPoint(50, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(f.bar->IsDragging());
    f.Send(QEvent::MouseMove, QPoint(80, 30), Qt::NoButton, Qt::LeftButton);
    // The cursor went from 50, 10 to 80, 30, so the window moves by 30, 20.
    EXPECT_EQ(f.window.pos(), start + QPoint(30, 20));
    f.Send(QEvent::MouseButtonRelease, QPoint(80, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.bar->IsDragging());
}

TEST(MoveBarTest, ARightButtonDragEndsOnlyOnALeftRelease)
{
    BarFixture f;
    f.Send(QEvent::MouseButtonPress, QPoint(50, 10), Qt::RightButton, Qt::RightButton);
    f.Send(QEvent::MouseButtonRelease, QPoint(50, 10), Qt::RightButton, Qt::NoButton);
    // The press of a right button starts a drag as well, but its release does not end it.
    EXPECT_TRUE(f.bar->IsDragging());
    f.Send(QEvent::MouseButtonRelease, QPoint(50, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.bar->IsDragging());
}

TEST(MoveBarTest, DoubleClickIsReportedAndStartsNoDrag)
{
    BarFixture f;
    QSignalSpy doubleClicked(f.bar, &MoveBar::DoubleClicked);
    // Sent without a press before it, so that a drag found afterwards could come only from the
    // double click.
    f.Send(QEvent::MouseButtonDblClick, QPoint(50, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubleClicked.count(), 1);
    EXPECT_FALSE(f.bar->IsDragging());
}

TEST(MoveBarTest, ADisabledBarIgnoresTheMouse)
{
    BarFixture f;
    f.bar->SetEnabled(false);
    QSignalSpy doubleClicked(f.bar, &MoveBar::DoubleClicked);
    f.Send(QEvent::MouseButtonDblClick, QPoint(50, 10), Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonPress, QPoint(50, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubleClicked.count(), 0);
    EXPECT_FALSE(f.bar->IsDragging());
}

TEST(MoveBarTest, DraggingAMaximisedWindowRestoresItUnderTheCursor)
{
    BarFixture f;
    f.window.showMaximized();
    QTest::qWait(20);
    ASSERT_TRUE(f.window.isMaximized());
    const QRect maximized = f.window.geometry();
    const QPoint grab(maximized.width() / 2, 10);
    f.Send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Taken before the move is sent, because the restored window shifts the bar and the same local
    // point would then map elsewhere.
    const QPoint cursor = f.bar->mapToGlobal(grab + QPoint(0, 5));
    const float fraction = float(cursor.x() - f.window.x()) / float(maximized.width());
    f.Send(QEvent::MouseMove, grab + QPoint(0, 5), Qt::NoButton, Qt::LeftButton);
    // The window system applies the restored size later: the place is
    // computed with the width the window returns to, not the one it leaves.
    QTest::qWait(20);
    EXPECT_FALSE(f.window.isMaximized());
    EXPECT_EQ(f.window.width(), 600);
    // The cursor keeps its relative place across the width. Grabbed at x 960 of a 1920 pixel
    // window that starts at 0, the fraction is 0.5 and the 600 pixel window lands at 960 - 300 =
    // 660. Vertically, its top goes to the cursor.
    EXPECT_EQ(f.window.x(), cursor.x() - int(fraction * 600.0f));
    EXPECT_EQ(f.window.y(), cursor.y());
}

TEST(MoveBarTest, NonHitAreasAreNotHoveredAndFollowTheirWidget)
{
    BarFixture f;
    auto* buttons = new QWidget(&f.window);
    buttons->setGeometry(500, 0, 100, 24);
    buttons->show();
    f.bar->OnSetNonHitArea(buttons, buttons->geometry());
    // The area is stretched from the widget's 24 pixels to the bar's full height of 30, so no
    // strip below the widget remains draggable.
    EXPECT_EQ(f.bar->NonHitArea(buttons), QRect(500, 0, 100, 30));

    // Moves the real pointer, as Hovered() looks at where the cursor is and no mouse event is sent
    // to the bar here.
    QCursor::setPos(f.bar->mapToGlobal(QPoint(550, 10)));
    EXPECT_FALSE(f.bar->Hovered());
    QCursor::setPos(f.bar->mapToGlobal(QPoint(100, 10)));
    EXPECT_TRUE(f.bar->Hovered());

    QMouseEvent onButtons(QEvent::MouseMove, QPoint(550, 10), f.bar->mapToGlobal(QPoint(550, 10)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(f.bar->MouseOnNonHitAreas(&onButtons));
    buttons->hide();
    // An area counts only while its widget is visible, and it disappears for good when the widget
    // is deleted.
    EXPECT_FALSE(f.bar->MouseOnNonHitAreas(&onButtons));
    buttons->show();
    delete buttons;
    EXPECT_FALSE(f.bar->MouseOnNonHitAreas(&onButtons));
    // repaint() paints immediately, so painting after the widget's deletion happens within the
    // test.
    f.bar->repaint();
}

// Counts the presses that reach it.
class PressCounter : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    QPoint lastPos;

protected:
    // The base class would ignore the event and let it travel on to the parent; leaving that call
    // out keeps it accepted here.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        lastPos = event->pos();
    }
};

TEST(MoveBarTest, PressesOnNonHitAreasGoToTheRegisteredWidgetUnderThem)
{
    BarFixture f;
    auto* target = new PressCounter(&f.window);
    target->setGeometry(500, 0, 100, 24);
    target->show();
    f.bar->OnSetNonHitArea(target, target->geometry());
    f.bar->OnRegisterMouseEvents(target, true);
    // Registering twice must not deliver the press twice, which the count of 1 below checks.
    f.bar->OnRegisterMouseEvents(target, true);
    f.Send(QEvent::MouseButtonPress, QPoint(520, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(target->presses, 1);
    // The press is translated into the target's own coordinates: 520 - 500 = 20 across, and 10
    // down.
    EXPECT_EQ(target->lastPos, QPoint(20, 10));
    EXPECT_FALSE(f.bar->IsDragging());

    delete target;
    f.Send(QEvent::MouseButtonPress, QPoint(520, 10), Qt::LeftButton, Qt::LeftButton);
    // With the target gone its area is gone too, so the same press now starts a drag.
    EXPECT_TRUE(f.bar->IsDragging());
}

TEST(MoveBarTest, TitleLabelIsElidedWhileTheWindowTitleKeepsTheFullText)
{
    BarFixture f;
    // Long enough that it cannot fit the 200 pixels allowed for the label, which forces the
    // ellipsis checked below.
    const QString path = QString(200, QLatin1Char('a')) + QStringLiteral(".obj");
    f.bar->SetMaximumTitleBounds(QRect(100, 0, 200, 30));
    f.bar->SetTitlePath(path);
    EXPECT_EQ(f.window.windowTitle(), path + QStringLiteral(" - ") + Kvl::Resource::String::PRODUCT_DISPLAY_NAME);
    auto* label = f.bar->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->width(), 200);
    EXPECT_GE(label->x(), 100);

    f.bar->SetTitlePath(QString());
    // Without a path the separator is dropped along with it.
    EXPECT_EQ(f.window.windowTitle(), Kvl::Resource::String::PRODUCT_DISPLAY_NAME);
}

TEST(MoveBarTest, StatesAnimateHeightAndAreAddedOnce)
{
    BarFixture f;
    f.bar->AddStates(10, 30, 20, QEasingCurve::Linear, 20, QEasingCurve::Linear);
    // Must have no effect: with heights of 1 and 2 and animations of 5000 ms the checks below
    // would fail or run out of time.
    f.bar->AddStates(1, 2, 5000, QEasingCurve::Linear, 5000, QEasingCurve::Linear);
    QSignalSpy fullyShown(f.bar, &MoveBar::FullyShown);
    QTest::qWait(10);
    EXPECT_EQ(f.bar->Height(), 30);
    f.bar->UnpinMe();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.bar->Height() == 10; }, 1000));
    f.bar->ShowMe();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fullyShown.count() == 1; }, 1000));
    // FullyShown comes at the end of the animation, so the height has already reached its full
    // value.
    EXPECT_EQ(f.bar->Height(), 30);
}

TEST(MoveBarTest, StoredPropertiesRoundTrip)
{
    BarFixture f;
    EXPECT_EQ(f.bar->MinimizedColor(), QColor(255, 255, 255, 1));
    // Set by name to check that the property is declared under it; Qt would otherwise store a
    // dynamic property and Colors() would not change.
    f.bar->setProperty("Colors", QVariant::fromValue(QVector<QColor>{Qt::red, Qt::blue}));
    f.bar->SetColorStops({0.0, 1.0});
    f.bar->SetMinimizedColor(Qt::green);
    EXPECT_EQ(f.bar->Colors(), (QVector<QColor>{Qt::red, Qt::blue}));
    EXPECT_EQ(f.bar->ColorStops(), (QVector<double>{0.0, 1.0}));
    EXPECT_EQ(f.bar->MinimizedColor(), QColor(Qt::green));
}

TEST(MoveBarTest, ABarWhoseWindowIsGoneStillTakesTheMouse)
{
    auto window = std::make_unique<CountingMainWindow>();
    // Given the window but no parent, so the bar survives when the window is deleted.
    MoveBar bar(window.get(), nullptr);
    bar.resize(300, 30);
    window.reset();
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), QPoint(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    // Would drag the window if there were one; the bar has to take the move without it.
    QMouseEvent move(QEvent::MouseMove, QPoint(25, 5), QPoint(25, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    bar.SetTitlePath(QStringLiteral("x.obj"));
    EXPECT_EQ(bar.TitlePath(), QStringLiteral("x.obj"));
}

} // namespace
} // namespace Kvl::UiToolkit

namespace Kvl::UiToolkit {
namespace {

TEST(MoveBarTest, ARestoringDragReplacesTheNormalGeometryKeptByTheMaximise)
{
    BarFixture f;
    // The place ShowMaximized saves, and the one a restore would return to if the drag did not
    // replace it.
    const QRect before = f.window.geometry();
    f.window.ShowMaximized();
    QTest::qWait(20);
    ASSERT_TRUE(f.window.isMaximized());
    f.Send(QEvent::MouseButtonPress, QPoint(200, 10), Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseMove, QPoint(260, 40), Qt::NoButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, QPoint(260, 40), Qt::LeftButton, Qt::NoButton);
    QTest::qWait(20);
    const QRect dragged = f.window.geometry();
    // If the drag had left the window in its old place, the final comparison could not tell the
    // two geometries apart.
    ASSERT_NE(dragged.topLeft(), before.topLeft());
    EXPECT_EQ(dragged.size(), before.size());

    // Maximise and restore again: back where the drag left the window.
    f.window.ShowMaximized();
    QTest::qWait(20);
    f.window.ShowNormal();
    QTest::qWait(20);
    EXPECT_EQ(f.window.geometry(), dragged);
}

} // namespace
} // namespace Kvl::UiToolkit
