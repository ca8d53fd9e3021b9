// Widgets and labels with rich tooltips: timers, controls, clicks.
#include <ui_toolkit/popup/PopUpWidget.h>
#include <ui_toolkit/tooltip/TLabel.h>
#include <ui_toolkit/tooltip/TWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

namespace Kvl::UiToolkit {
namespace {

// Calls the timeout slot by name, so that no test waits for the timer's 500 ms. invokeMethod
// returns false when the slot is renamed or no longer invokable. The ASSERT then leaves just this
// helper; the calling test carries on with its failure recorded.
void ShowNow(QObject* widget)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(widget, "OnTooltipTimerTimeOut"));
}

// Delivers the event straight to the widget and leaves the real cursor where it is, so code that
// asks QCursor::pos() still sees the old place. No button is held, which makes it a hover.
void Move(QWidget& widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// In a release event the button that went up is named as the cause but is no longer among the held
// ones, hence the different button sets. Both events are at (5, 5), so a press and release pair
// has no movement in it.
void Click(QWidget& widget, QEvent::Type type)
{
    QMouseEvent event(type, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Shows the tooltip widget at that size and gives it the control.
template<class Widget>
void ShowWithControl(Widget& widget, const QSize& size, QWidget* control)
{
    widget.resize(size);
    widget.show();
    widget.SetTooltipControl(control);
}

TEST(TWidgetTest, HasItsNameTimersAndPopup)
{
    TWidget widget;
    EXPECT_EQ(widget.objectName(), QStringLiteral("widgetwithtooltip"));
    ASSERT_NE(widget.TooltipHolder(), nullptr);
    // As a QObject child the popup is deleted together with the widget.
    EXPECT_EQ(widget.TooltipHolder()->parent(), &widget);
    struct SCase {
        QTimer* timer;
        bool singleShot;
    };
    // The tooltip and collapse timers fire once for each start, while the check timer repeats for
    // as long as it runs.
    for (const SCase& c :
         {SCase{widget.TooltipTimer(), true}, SCase{widget.CollapseTimer(), true}, SCase{widget.CheckTimer(), false}}) {
        EXPECT_EQ(c.timer->interval(), 500);
        EXPECT_EQ(c.timer->isSingleShot(), c.singleShot);
    }
}

TEST(TWidgetTest, AnEmptyShapeBecomesTheRectangleOnceShown)
{
    TWidget widget;
    ShowWithControl(widget, QSize(80, 40), new QWidget);
    // Setting a size and a control does not fill in the shape. The empty path is replaced by the
    // widget's rectangle when the tooltip is shown, so a caller reading it earlier gets an empty
    // path.
    EXPECT_TRUE(widget.ShapePath().isEmpty());
    ShowNow(&widget);
    EXPECT_EQ(widget.ShapePath().boundingRect(), QRectF(0, 0, 80, 40));
    EXPECT_TRUE(widget.TooltipHolder()->isVisible());
    EXPECT_TRUE(widget.CheckTimer()->isActive());
}

TEST(TWidgetTest, TooltipEventsAreSwallowedAndShowNothingWhileThePointerIsOutside)
{
    TWidget widget;
    ShowWithControl(widget, QSize(80, 40), new QWidget);
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), widget.mapToGlobal(QPoint(1, 1)));
    // sendEvent hands back the handler's answer, so true means the event was consumed. The
    // position (1, 1) in the event lies within the widget and still opens nothing at once.
    EXPECT_TRUE(QCoreApplication::sendEvent(&widget, &help));
    EXPECT_FALSE(widget.TooltipHolder()->isVisible());
}

TEST(TWidgetTest, MovingInsideArmsTheTooltipTimerAndOutsideTheCollapseTimer)
{
    TWidget widget;
    widget.resize(80, 40);
    // The shape covers just the left half. The point (60, 10) lies in the 80 x 40 widget but
    // outside the path, so the test tells the two apart: the path decides, not the widget's
    // rectangle.
    QPainterPath left;
    left.addRect(0, 0, 40, 40);
    widget.SetShapePath(left);
    widget.show();
    Move(widget, QPoint(10, 10));
    EXPECT_TRUE(widget.TooltipTimer()->isActive());
    EXPECT_FALSE(widget.CollapseTimer()->isActive());
    Move(widget, QPoint(60, 10));
    // The two timers exclude each other: leaving the shape has to cancel the pending show as well
    // as start the collapse, or the tooltip would open after the pointer has gone.
    EXPECT_FALSE(widget.TooltipTimer()->isActive());
    EXPECT_TRUE(widget.CollapseTimer()->isActive());
}

TEST(TWidgetTest, HidingTheWidgetStopsEveryTimerAndTheTooltip)
{
    TWidget widget;
    ShowWithControl(widget, QSize(80, 40), new QWidget);
    ShowNow(&widget);
    // The move comes after the tooltip is open, so that hiding meets both a visible popup with its
    // check timer and whatever the hover has started. A timer left running could act on a widget
    // that is no longer shown.
    Move(widget, QPoint(10, 10));
    widget.hide();
    EXPECT_FALSE(widget.TooltipTimer()->isActive());
    EXPECT_FALSE(widget.CollapseTimer()->isActive());
    EXPECT_FALSE(widget.CheckTimer()->isActive());
    EXPECT_FALSE(widget.TooltipHolder()->isVisible());
}

TEST(TWidgetTest, AReplacedControlIsMovedFarAway)
{
    TWidget widget;
    // Both controls live on the stack and are declared after the widget, so they are destroyed
    // before it. In the other order a parent that had adopted them would delete stack objects.
    QWidget first;
    QWidget second;
    widget.SetTooltipControl(&first);
    widget.SetTooltipControl(&second);
    // The old control is moved out of sight and not deleted: it is still alive here to be asked
    // for its position.
    EXPECT_EQ(first.pos(), QPoint(-1000000, -1000000));
    EXPECT_EQ(second.pos(), QPoint(0, 0));
    EXPECT_EQ(widget.TooltipControl(), &second);
}

TEST(TWidgetTest, AControlDeletedByItsCallerIsNeverShown)
{
    TWidget widget;
    auto* control = new QWidget;
    ShowWithControl(widget, QSize(80, 40), control);
    // The caller may delete the control while the widget refers to it. TooltipControl() must then
    // give null, and the timeout must find nothing to show instead of using a dangling pointer.
    delete control;
    EXPECT_EQ(widget.TooltipControl(), nullptr);
    ShowNow(&widget);
    EXPECT_FALSE(widget.TooltipHolder()->isVisible());
}

TEST(TWidgetTest, APressOnTheControlHidesTheTooltip)
{
    TWidget widget;
    auto* control = new QWidget;
    control->resize(30, 30);
    ShowWithControl(widget, QSize(80, 40), control);
    ShowNow(&widget);
    ASSERT_TRUE(widget.TooltipHolder()->isVisible());
    // The press goes to the control, a plain QWidget with no knowledge of tooltips, so the tooltip
    // side has to notice it by itself.
    Click(*control, QEvent::MouseButtonPress);
    EXPECT_FALSE(widget.TooltipHolder()->isVisible());
}

TEST(TWidgetTest, EnteringTheControlKeepsTheTooltipThatLeavingTheWidgetWouldCollapse)
{
    TWidget widget;
    // Keeps the widget away from the real cursor, which the test reads but does not move.
    widget.move(QCursor::pos() + QPoint(300, 300));
    auto* control = new QWidget;
    control->resize(30, 30);
    ShowWithControl(widget, QSize(80, 40), control);
    ShowNow(&widget);
    ASSERT_TRUE(widget.TooltipHolder()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    // The control's place on the screen is not fixed by the test, so the real pointer may happen
    // to lie over it. In that case leaving the widget must not start the collapse, and the
    // expected value is worked out from the same two facts.
    EXPECT_EQ(widget.CollapseTimer()->isActive(),
              !QRect(control->mapToGlobal(QPoint()), control->size()).contains(QCursor::pos()));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(control, &enter);
    // Entering the control cancels a collapse already under way, which lets the user travel from
    // the widget into its tooltip.
    EXPECT_FALSE(widget.CollapseTimer()->isActive());
    EXPECT_TRUE(widget.TooltipHolder()->isVisible());
}

TEST(TWidgetTest, TheCollapseTimeoutHidesAVisibleTooltip)
{
    TWidget widget;
    ShowWithControl(widget, QSize(80, 40), new QWidget);
    ShowNow(&widget);
    // Runs the slot directly, as ShowNow does for the other timer. Hiding must also stop the
    // repeating check timer, which has no purpose without a visible tooltip.
    ASSERT_TRUE(QMetaObject::invokeMethod(&widget, "OnTooltipCollapseTimerTimeOut"));
    EXPECT_FALSE(widget.TooltipHolder()->isVisible());
    EXPECT_FALSE(widget.CheckTimer()->isActive());
}

TEST(TWidgetTest, DeletingTheWidgetWithItsTooltipShownTakesThePopupAlong)
{
    auto* widget = new TWidget;
    ShowWithControl(*widget, QSize(80, 40), new QWidget);
    ShowNow(widget);
    // A QPointer turns null when its object is destroyed, so the popup's end can be seen without
    // touching freed memory.
    QPointer<PopUpWidget> popup = widget->TooltipHolder();
    ASSERT_TRUE(popup->isVisible());
    delete widget;
    EXPECT_TRUE(popup.isNull());
    // Runs whatever showing the popup has left in the event queue, so that a late callback
    // reaching for the deleted widget fails in this test and not in a later one.
    QCoreApplication::processEvents();
}

TEST(TLabelTest, PressAndReleaseIsAClickThatShowsTheTooltipButAMoveBetweenIsNot)
{
    TLabel label;
    ShowWithControl(label, QSize(60, 30), new QWidget);
    QSignalSpy clicked(&label, &TLabel::Clicked);
    Click(label, QEvent::MouseButtonPress);
    // A single pixel of movement, from (5, 5) to (6, 6), already cancels the click; no drag
    // distance is allowed for. The second pair shows that the cancelled state does not outlast its
    // release.
    Move(label, QPoint(6, 6));
    Click(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(label.PopupWidget()->isVisible());
    Click(label, QEvent::MouseButtonPress);
    Click(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(label.PopupWidget()->isVisible());
}

TEST(TLabelTest, AFocusedEditInTheControlKeepsTheTooltipOnLeave)
{
    TLabel label;
    label.resize(60, 30);
    // Away from the pointer, so that only the focused edit can keep the tooltip.
    label.move(QCursor::pos() + QPoint(400, 400));
    label.show();
    auto* control = new QWidget;
    control->resize(80, 30);
    auto* edit = new QLineEdit(control);
    label.SetTooltipControl(control);
    ShowNow(&label);
    ASSERT_TRUE(label.PopupWidget()->isVisible());
    // A widget has keyboard focus only while its window is the active one, so the popup is
    // activated before the edit asks for focus. The ASSERT below stops the test where the platform
    // does not grant it.
    QApplication::setActiveWindow(label.PopupWidget());
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.CollapseTimer()->isActive());
    edit->clearFocus();
    // The same leave event now starts the collapse, which shows that it was the focus that held it
    // back.
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_TRUE(label.CollapseTimer()->isActive());
}

TEST(TLabelTest, TheHoveredPixmapShowsOnlyWhileInside)
{
    TLabel label;
    label.resize(40, 40);
    label.show();
    QPixmap normal(8, 8);
    normal.fill(Qt::red);
    QPixmap hovered(8, 8);
    hovered.fill(Qt::blue);
    label.SetPixmap(normal);
    label.SetHoveredPixmap(hovered);
    label.SetOnHoverChangeIcon(true);
    // The move alone has to bring the hovered pixmap, as no enter event is sent. The two pixmaps
    // are solid red and blue, so one pixel tells which is shown.
    Move(label, QPoint(5, 5));
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(TLabelTest, InstantShowOpensTheTooltipOnEnter)
{
    for (const bool instant : {false, true}) {
        // A new label for each round keeps a tooltip or timer from the first out of the second.
        // Without the option, entering must leave the popup hidden for the moment.
        TLabel label;
        ShowWithControl(label, QSize(60, 30), new QWidget);
        label.SetOnHoverInstantlyShowTooltip(instant);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        EXPECT_EQ(label.PopupWidget()->isVisible(), instant);
    }
}

TEST(TLabelTest, ThePopupsOwnDismissalFollowsTheLabelsOptions)
{
    TLabel label;
    label.move(QCursor::pos() + QPoint(300, 300));
    auto* control = new QWidget;
    control->setGeometry(QRect(QCursor::pos() + QPoint(500, 500), QSize(10, 10)));
    ShowWithControl(label, QSize(60, 30), control);
    label.SetOverrideTooltipCollapseTimer(true);
    // The popup has a collapse timer of its own, separate from the label's. Overriding removes it
    // altogether, so callers must expect null, and switching back makes one available again.
    EXPECT_EQ(label.PopupWidget()->CollapseTimer(), nullptr);
    label.SetOverrideTooltipCollapseTimer(false);
    EXPECT_NE(label.PopupWidget()->CollapseTimer(), nullptr);
    label.SetDismissTooltipOnMouseLeave(false);
    // The option reaches both sides: the popup stops dismissing itself on leave, and the label no
    // longer starts its own collapse timer.
    EXPECT_FALSE(label.PopupWidget()->LeaveToDismiss());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.CollapseTimer()->isActive());
    label.SetDismissTooltipOnMouseLeave(true);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_TRUE(label.CollapseTimer()->isActive());
}

TEST(TLabelTest, IsChildSearchesEveryDescendant)
{
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    QWidget stranger;
    // The root counts as its own child, the search goes down more than one level, and the order of
    // the arguments matters: the ancestor comes first. A null ancestor gives false.
    EXPECT_TRUE(TLabel::IsChild(&root, &root));
    EXPECT_TRUE(TLabel::IsChild(&root, leaf));
    EXPECT_FALSE(TLabel::IsChild(leaf, &root));
    EXPECT_FALSE(TLabel::IsChild(&root, &stranger));
    EXPECT_FALSE(TLabel::IsChild(nullptr, leaf));
}

} // namespace
} // namespace Kvl::UiToolkit
