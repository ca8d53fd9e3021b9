/*
 * Builds dialogs through QtUiToolkit::CreateFlyoutDialog and checks that they wrap a flyout, pass
 * calls on to it, and can be dragged by its title row. The tests reach the flyout by its object
 * name and emit its signals or send it synthetic mouse events, so the real pointer plays no part.
 * The dialog is held by a unique_ptr and, being the flyout's parent, takes the flyout down with
 * it. The drag tests share a fixture that shows a dialog and works out one point on the title and
 * one below it.
 */
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/MDialogBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

using namespace Kvl::UiBase;

namespace {

// A null panel yields a dialog without a flyout, so flyoutOf() then returns null.
std::unique_ptr<MDialogBase> makeDialog(QWidget* panel, bool showReset = false)
{
    return std::unique_ptr<MDialogBase>(QtUiToolkit::Instance().CreateFlyoutDialog(
        nullptr, QStringLiteral("Options"), panel, nullptr, true, true, true, showReset));
}

FlyoutBase* flyoutOf(MDialogBase& dialog)
{
    return dialog.findChild<FlyoutBase*>(QStringLiteral("mdialogflyout"));
}

// Here button is the one that caused the event and buttons the set held afterwards: Left/Left for
// a press, NoButton/Left for a dragging move, Left/NoButton for a release. The global position is
// worked out from where the target is now, so the same local point maps elsewhere once the dialog
// has moved. Delivery is synchronous, so results can be checked on return.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(MDialogBaseTest, WrapsTheFlyoutAndNamesBoth)
{
    auto* panel = new QLabel(QStringLiteral("panel"));
    auto dialog = makeDialog(panel);
    ASSERT_TRUE(dialog->HasFlyout());
    FlyoutBase* flyout = flyoutOf(*dialog);
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("mdialog"));
    EXPECT_EQ(flyout->parentWidget(), dialog.get());
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog->Title(), QStringLiteral("Options"));
    EXPECT_EQ(dialog->MainPanel(), panel);
    EXPECT_EQ(dialog->AdvancedPanel(), nullptr);

    dialog->SetTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(dialog->Title(), QStringLiteral("Renamed"));
    EXPECT_EQ(flyout->windowTitle(), QStringLiteral("Renamed"));

    QToolButton button;
    dialog->SetToolButton(&button);
    EXPECT_EQ(dialog->ToolButton(), &button);
    dialog->SetCloseButtonVisible(false);
    EXPECT_FALSE(flyout->IsCloseButtonVisible());
}

TEST(MDialogBaseTest, InformationFormPassesEveryArgumentToTheFlyout)
{
    // Declared before the dialog so that it is destroyed after it; a parent that went first would
    // delete a child dialog which the unique_ptr would then delete again.
    QWidget parent;
    auto* panel = new QLabel(QStringLiteral("panel"));
    auto* advanced = new QLabel(QStringLiteral("more"));
    std::unique_ptr<MDialogBase> dialog(QtUiToolkit::Instance().CreateFlyoutDialog(
        &parent, QStringLiteral("Help"), panel, QStringLiteral("Some help"), false, true, true, false, advanced));
    ASSERT_TRUE(dialog->HasFlyout());
    EXPECT_EQ(dialog->Title(), QStringLiteral("Help"));
    EXPECT_EQ(dialog->MainPanel(), panel);
    EXPECT_EQ(dialog->AdvancedPanel(), advanced);
    EXPECT_FALSE(flyoutOf(*dialog)->IsCloseButtonVisible());
}

// The null panel leaves the dialog without a flyout: setters store nothing and getters give an
// empty title or null. SetOKButton does not connect the button either, so its click accepts
// nothing, and show() must not create a flyout late.
TEST(MDialogBaseTest, WithoutAFlyoutEveryOperationDoesNothing)
{
    auto dialog = makeDialog(nullptr);
    EXPECT_FALSE(dialog->HasFlyout());
    dialog->SetTitle(QStringLiteral("Ignored"));
    EXPECT_TRUE(dialog->Title().isEmpty());
    EXPECT_EQ(dialog->MainPanel(), nullptr);
    EXPECT_EQ(dialog->InfoDialog(), nullptr);
    QToolButton tool;
    dialog->SetToolButton(&tool);
    EXPECT_EQ(dialog->ToolButton(), nullptr);

    QPushButton ok;
    dialog->SetOKButton(&ok);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    ok.click();
    EXPECT_EQ(accepted.count(), 0);
    dialog->show();
    EXPECT_TRUE(dialog->findChildren<FlyoutBase*>().isEmpty());
}

TEST(MDialogBaseTest, CallersButtonsAcceptRejectAndFollowTheFlyoutsSignals)
{
    auto dialog = makeDialog(new QLabel(QStringLiteral("panel")));
    FlyoutBase* flyout = flyoutOf(*dialog);
    QPushButton ok;
    QPushButton cancel;
    QPushButton close;
    QPushButton reset;
    // Checkable, so that toggle() leaves a trace: one ResetValues turns the button on, while a
    // doubled connection would turn it off again.
    reset.setCheckable(true);
    dialog->SetOKButton(&ok);
    dialog->SetCancelButton(&cancel);
    // A null button is ignored and leaves the earlier connection in place, so ok still accepts
    // below.
    dialog->SetOKButton(nullptr);
    dialog->BindCloseButton(&close);
    dialog->BindResetButton(&reset, SLOT(toggle()));

    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    QSignalSpy closeClicked(&close, &QPushButton::clicked);

    ok.click();
    EXPECT_EQ(accepted.count(), 1);
    cancel.click();
    EXPECT_EQ(rejected.count(), 1);

    // The flyout's close rejects the dialog and clicks the bound button.
    emit flyout->CloseFlyout();
    // The spy's count runs on from the cancel click, so 2 means that the flyout's signal added
    // exactly one rejection.
    EXPECT_EQ(rejected.count(), 2);
    EXPECT_EQ(closeClicked.count(), 1);

    emit flyout->ResetValues();
    EXPECT_TRUE(reset.isChecked());
}

class MDialogDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = makeDialog(new QLabel(QStringLiteral("panel")));
        dialog->move(200, 150);
        dialog->show();
        flyout = flyoutOf(*dialog);
        title = flyout->findChild<QLabel*>(QStringLiteral("title"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use title
        // without checking it.
        ASSERT_NE(title, nullptr);
        // Both points are in flyout coordinates because the helpers send to the flyout. With a
        // label at y 6 and 20 high, onTitle has y 6 + 10 = 16 and offTitle has y 26 + 10 = 36.
        onTitle = title->mapTo(flyout, QPoint(2, title->height() / 2));
        // Below the title row, on the flyout's body.
        offTitle = QPoint(2, title->mapTo(flyout, QPoint(0, title->height())).y() + 10);
    }

    void press(const QPoint& at) { sendMouse(flyout, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void moveTo(const QPoint& at, Qt::MouseButtons buttons)
    {
        sendMouse(flyout, QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    void release(const QPoint& at) { sendMouse(flyout, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    std::unique_ptr<MDialogBase> dialog;
    // The flyout and the title belong to the dialog's widget tree, so these pointers are valid
    // only while dialog lives.
    FlyoutBase* flyout = nullptr;
    QLabel* title = nullptr;
    QPoint onTitle;
    QPoint offTitle;
};

TEST_F(MDialogDragTest, TitleBarDragMovesTheDialog)
{
    // Read back instead of assuming (200, 150), since a window system may place the window
    // elsewhere.
    const QPoint start = dialog->pos();
    press(onTitle);
    moveTo(onTitle + QPoint(10, 5), Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), start + QPoint(10, 5));
    EXPECT_EQ(flyout->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(MDialogDragTest, PressOutsideTheTitleBarDoesNotDrag)
{
    const QPoint start = dialog->pos();
    press(offTitle);
    // The left button is still reported as held, so it is the place of the press that rules out a
    // drag.
    moveTo(offTitle + QPoint(10, 5), Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), start);
    EXPECT_EQ(flyout->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MDialogDragTest, ReleaseOutsideTheTitleBarLeavesTheMoveCursorUntilTheNextMove)
{
    press(onTitle);
    release(offTitle);
    // The release alone does not restore the cursor; the next move without buttons does.
    EXPECT_EQ(flyout->cursor().shape(), Qt::SizeAllCursor);
    moveTo(offTitle, Qt::NoButton);
    EXPECT_EQ(flyout->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MDialogDragTest, AnotherButtonStopsTheDrag)
{
    const QPoint start = dialog->pos();
    press(onTitle);
    moveTo(onTitle + QPoint(4, 0), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(dialog->pos(), start);
    EXPECT_EQ(flyout->cursor().shape(), Qt::ArrowCursor);
    // Once a second button has ended the drag, going back to the left button alone does not resume
    // it; that takes a new press.
    moveTo(onTitle + QPoint(8, 0), Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), start);
}

TEST_F(MDialogDragTest, DragMayStartOnTheTitleLabel)
{
    const QPoint start = dialog->pos();
    const QPoint onLabel(2, title->height() / 2);
    // These events go to the label itself, in label coordinates, so a drag must also work when the
    // child receives the mouse. From (200, 150) the dialog would go to (194, 153).
    sendMouse(title, QEvent::MouseButtonPress, onLabel, Qt::LeftButton, Qt::LeftButton);
    sendMouse(title, QEvent::MouseMove, onLabel + QPoint(-6, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), start + QPoint(-6, 3));
}

TEST_F(MDialogDragTest, DialogFollowsTheFlyoutsSize)
{
    flyout->resize(flyout->width() + 30, flyout->height() + 20);
    EXPECT_EQ(dialog->size(), flyout->size());
}

} // namespace

namespace {

TEST(MDialogTitleBarTest, TitleBarEndsWhereTheResetButtonBegins)
{
    // A panel widget that carries the title label's name must not be taken for it.
    auto* panel = new QLabel(QStringLiteral("panel"));
    panel->setObjectName(QStringLiteral("title"));
    auto dialog = makeDialog(panel, true);
    dialog->show();
    FlyoutBase* flyout = flyoutOf(*dialog);
    QToolButton* reset = flyout->findChild<QToolButton*>(QStringLiteral("reset_button"));
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->isVisible());
    const QPoint resetCorner = reset->mapTo(flyout, QPoint(0, 0));
    const QPoint start = dialog->pos();

    // Sent to the flyout and not to the button, so the button's own mouse handling cannot be what
    // prevents the drag.
    const QPoint onReset(resetCorner.x() + 1, resetCorner.y() + 1);
    sendMouse(flyout, QEvent::MouseButtonPress, onReset, Qt::LeftButton, Qt::LeftButton);
    sendMouse(flyout, QEvent::MouseMove, onReset + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), start);
    sendMouse(flyout, QEvent::MouseButtonRelease, onReset, Qt::LeftButton, Qt::NoButton);

    // Same row, but left of the button: with its corner at x 180, a press at 181 does not drag and
    // one at 178 does.
    const QPoint leftOfReset(resetCorner.x() - 2, resetCorner.y() + 1);
    sendMouse(flyout, QEvent::MouseButtonPress, leftOfReset, Qt::LeftButton, Qt::LeftButton);
    sendMouse(flyout, QEvent::MouseMove, leftOfReset + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), start + QPoint(5, 5));
}

} // namespace
