/*
 * Drives real flyout widgets and checks how they are built, folded, placed and closed, mostly by
 * clicking inner buttons and counting the emitted signals. TestFlyout wraps the class around a
 * small fixed-minimum panel and looks up inner widgets by object name, so the tests depend on
 * those names and on the item order of mainLayout. Spies are created before the action they
 * observe, and a flyout is shown first where laid-out geometry matters. Sizes that depend on font
 * or style are read from the live widget or compared as larger and smaller, while spacer heights
 * and simple positions are exact.
 */
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/panel/InfoPanel.h>
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/window/UiUtils.h>

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using Kvl::UiBase::FlyoutBase;

namespace {

// Opens the protected construction and helpers to the tests.
class TestFlyout : public FlyoutBase {
public:
    // The flags passed on are close, cancel, apply and reset. Close is always requested here and
    // reset is off by default, so a test that uses the Reset button has to ask for it.
    TestFlyout(QWidget* advanced = nullptr, bool cancel = true, bool apply = true, bool reset = false,
               QWidget* parent = nullptr)
        : FlyoutBase(QStringLiteral("Options"), MakePanel(), advanced, true, cancel, apply, reset, parent)
    {}
    // The leading nullptr and the text argument select the base constructor that takes information
    // text. Here cancel and apply are on and reset is off, as with the defaults above.
    explicit TestFlyout(const QString& infoText)
        : FlyoutBase(nullptr, QStringLiteral("Options"), MakePanel(), infoText, true, true, true, false, nullptr)
    {}

    using FlyoutBase::FindItemIndexInLayout;
    using FlyoutBase::GetTitleRegionForMoving;

    // The panel is created without a parent because the flyout adopts it, and Qt then deletes it
    // with the flyout. The minimum size gives the layout a real extent to work with.
    static QWidget* MakePanel()
    {
        auto* panel = new QWidget;
        panel->setMinimumSize(120, 60);
        return panel;
    }

    // The search covers all descendants, layouts included, and yields null unless both the name
    // and the type T match. The accessors below hand the result on unchecked, so names used here
    // must match the object names set in the flyout.
    template<typename T>
    T* Child(const char* name) const
    {
        return findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* Apply() const { return Child<QPushButton>("apply_button"); }
    QPushButton* Cancel() const { return Child<QPushButton>("cancel_button"); }
    QToolButton* Close() const { return Child<QToolButton>("close_button"); }
    QToolButton* Reset() const { return Child<QToolButton>("reset_button"); }
    // The index counts every layout item, hidden widgets included. An item that holds a widget or
    // a nested layout gives null, which lets a test tell a spacer from other content at that
    // index.
    QSpacerItem* SpacerAt(int index) const { return Child<QVBoxLayout>("mainLayout")->itemAt(index)->spacerItem(); }
};

// An object without the property returns an invalid QVariant, which converts to false, so unmarked
// objects need no separate check. The temporary byte array lives until the end of the full
// expression, long enough for the property lookup.
bool isFlyoutMarked(const QObject* object)
{
    return object->property(Kvl::Resource::String::WIDGET_PROPERTY_ISFLYOUT.toLatin1().constData()).toBool();
}

} // namespace

// A missing main panel must give a null result instead of a half-built flyout. In the second call
// the first nullptr is the extra leading argument, and the one after the title is the panel.
TEST(FlyoutBase, FactoriesRefuseANullMainPanel)
{
    EXPECT_EQ(FlyoutBase::Create(QStringLiteral("t"), nullptr, nullptr, true, true, true, false), nullptr);
    EXPECT_EQ(FlyoutBase::CreateWithInfo(nullptr, QStringLiteral("t"), nullptr, QString(), true, true, true, false),
              nullptr);
}

// The flags stand for close, cancel, apply and reset, so this flyout has no Cancel button. Both
// panels become children of the flyout, and the unique_ptr therefore frees them along with it.
TEST(FlyoutBase, CreateBuildsTheFlyoutAroundItsPanels)
{
    auto* panel = new QWidget;
    auto* advanced = new QWidget;
    std::unique_ptr<FlyoutBase> flyout(
        FlyoutBase::Create(QStringLiteral("Smooth"), panel, advanced, true, false, true, true));
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->Title(), QStringLiteral("Smooth"));
    EXPECT_EQ(flyout->windowTitle(), QStringLiteral("Smooth"));
    EXPECT_EQ(flyout->MainPanel(), panel);
    EXPECT_EQ(panel->parentWidget(), flyout.get());
    EXPECT_EQ(flyout->AdvancedPanel(), advanced);
    EXPECT_EQ(advanced->parentWidget(), flyout.get());
    EXPECT_EQ(flyout->InfoDialog(), nullptr);
    // The flyout has not been shown, so QWidget::isVisible() would be false for every child. These
    // getters must report the requested state instead.
    EXPECT_TRUE(flyout->IsCloseButtonVisible());
    EXPECT_TRUE(flyout->IsResetButtonVisible());
    EXPECT_EQ(flyout->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(isFlyoutMarked(flyout.get()));

    flyout->SetTitle(QStringLiteral("Smooth more"));
    EXPECT_EQ(flyout->windowTitle(), QStringLiteral("Smooth more"));
    flyout->SetResetButtonVisible(false);
    EXPECT_FALSE(flyout->IsResetButtonVisible());
}

// Pins the layout positions that the spacer checks in other tests rely on: the advanced panel at
// 10, with one spacer directly before it and one directly after it.
TEST(FlyoutBase, AdvancedPanelGoesBetweenItsSpacers)
{
    auto* advanced = new QWidget;
    TestFlyout flyout(advanced);
    QVBoxLayout* mainLayout = flyout.Child<QVBoxLayout>("mainLayout");
    EXPECT_EQ(mainLayout->indexOf(advanced), 10);
    EXPECT_NE(flyout.SpacerAt(9), nullptr);
    EXPECT_NE(flyout.SpacerAt(11), nullptr);
    EXPECT_EQ(flyout.FindItemIndexInLayout(mainLayout->itemAt(9)), 9);
    // This spacer is never added to a layout, so the lookup has to end with -1. It also stays
    // owned by the stack.
    QSpacerItem stray(1, 1);
    EXPECT_EQ(flyout.FindItemIndexInLayout(&stray), -1);
}

// A close request on a hidden flyout is silent. The count runs 0 before show(), 1 after the Close
// click, and still 1 after a further CloseMe() on the now hidden window.
TEST(FlyoutBase, CloseMeEmitsOnlyWhenTheFlyoutWasVisible)
{
    TestFlyout flyout;
    QSignalSpy closed(&flyout, &FlyoutBase::CloseFlyout);
    flyout.CloseMe();
    EXPECT_EQ(closed.count(), 0);

    flyout.show();
    flyout.Close()->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(flyout.isVisible());
    flyout.CloseMe();
    EXPECT_EQ(closed.count(), 1);
}

// Apply and Reset report without closing, while Cancel reports and hides. Cancel is clicked last
// because it ends the visible state that the earlier checks need.
TEST(FlyoutBase, CancelHidesAndApplyStaysOpen)
{
    TestFlyout flyout(nullptr, true, true, true);
    QSignalSpy cancelled(&flyout, &FlyoutBase::CancelChanges);
    QSignalSpy applied(&flyout, &FlyoutBase::ApplyChanges);
    QSignalSpy reset(&flyout, &FlyoutBase::ResetValues);
    flyout.show();

    flyout.Apply()->click();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(flyout.isVisible());

    flyout.Reset()->click();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(flyout.isVisible());

    flyout.Cancel()->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(flyout.isVisible());
    // Still 1 from the first click, so cancelling did not also apply.
    EXPECT_EQ(applied.count(), 1);
}

// The flyout is never shown, because the enabled state and the two busy signals do not depend on
// visibility.
TEST(FlyoutBase, BusyModeLocksTheButtonsAndReleasesThem)
{
    TestFlyout flyout(nullptr, true, true, true);
    QSignalSpy entered(&flyout, &FlyoutBase::EnterBusyMode);
    QSignalSpy left(&flyout, &FlyoutBase::ExitBusyMode);

    flyout.OnEnterBusyMode();
    EXPECT_EQ(entered.count(), 1);
    // The casts give the braced list one element type, since QPushButton* and QToolButton* do not
    // deduce to a common one. The object name is printed to tell which button failed.
    for (QWidget* button : {static_cast<QWidget*>(flyout.Apply()), static_cast<QWidget*>(flyout.Cancel()),
                            static_cast<QWidget*>(flyout.Close()), static_cast<QWidget*>(flyout.Reset())})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // Without the toggle setting, busy mode leaves the Apply text alone.
    EXPECT_EQ(flyout.Apply()->text(), QStringLiteral("Apply"));

    flyout.OnExitBusyMode();
    EXPECT_EQ(left.count(), 1);
    for (QWidget* button : {static_cast<QWidget*>(flyout.Apply()), static_cast<QWidget*>(flyout.Cancel()),
                            static_cast<QWidget*>(flyout.Close()), static_cast<QWidget*>(flyout.Reset())})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

// With the toggle on, one button serves both purposes. Idle, it shows the apply text and emits
// ApplyChanges; busy, it shows the cancel text and emits CancelChanges, so the separate Cancel
// button is hidden.
TEST(FlyoutBase, ToggledApplyStopsTheWorkInBusyMode)
{
    TestFlyout flyout;
    flyout.SetCancelButtonText(QStringLiteral("Stop"));
    flyout.SetApplyButtonText(QStringLiteral("Run"));
    flyout.SetToggleApplyButtonEnabled(true);
    EXPECT_TRUE(flyout.Cancel()->isHidden());
    QSignalSpy cancelled(&flyout, &FlyoutBase::CancelChanges);
    QSignalSpy applied(&flyout, &FlyoutBase::ApplyChanges);
    flyout.show();

    flyout.OnEnterBusyMode();
    EXPECT_EQ(flyout.Apply()->text(), QStringLiteral("Stop"));
    // click() does nothing on a disabled button, so a failure here would make the signal counts
    // below meaningless.
    ASSERT_TRUE(flyout.Apply()->isEnabled());
    flyout.Apply()->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(applied.count(), 0);
    // After the stop request the button is locked until busy mode ends, so a second click cannot
    // send another cancel. The flyout itself stays open.
    EXPECT_FALSE(flyout.Apply()->isEnabled());
    EXPECT_TRUE(flyout.isVisible());

    flyout.OnExitBusyMode();
    EXPECT_EQ(flyout.Apply()->text(), QStringLiteral("Run"));
    EXPECT_TRUE(flyout.Apply()->isEnabled());
    flyout.Apply()->click();
    EXPECT_EQ(applied.count(), 1);
}

struct ButtonRuleCase {
    bool cancel;
    bool apply;
};

class FlyoutButtonRule : public ::testing::TestWithParam<ButtonRuleCase> {};

// The line and both spacers depend on whether at least one button is wanted, while the graphics
// effect depends on Apply alone. For {true, false} the line shows and the heights are 8 and 5, yet
// Apply has no effect; for {false, false} the line is hidden and both heights are 0.
TEST_P(FlyoutButtonRule, SeparatorAndSpacersFollowTheButtons)
{
    const ButtonRuleCase c = GetParam();
    TestFlyout flyout(nullptr, c.cancel, c.apply);
    const bool any = c.cancel || c.apply;
    // isHidden() reflects an explicit hide, so it is usable on a flyout that was never shown,
    // where isVisible() would be false for both buttons.
    EXPECT_EQ(flyout.Cancel()->isHidden(), !c.cancel);
    EXPECT_EQ(flyout.Apply()->isHidden(), !c.apply);
    EXPECT_EQ(flyout.Child<QFrame>("advancedLine")->isHidden(), !any);
    EXPECT_EQ(flyout.SpacerAt(12)->sizeHint().height(), any ? 8 : 0);
    EXPECT_EQ(flyout.SpacerAt(14)->sizeHint().height(), any ? 5 : 0);
    EXPECT_EQ(flyout.Apply()->graphicsEffect() != nullptr, c.apply);

    // Showing both later restores the designed spacing.
    flyout.SetCancelButtonVisible(true);
    flyout.SetApplyButtonVisible(true);
    EXPECT_FALSE(flyout.Child<QFrame>("advancedLine")->isHidden());
    EXPECT_EQ(flyout.SpacerAt(12)->sizeHint().height(), 8);
    EXPECT_EQ(flyout.SpacerAt(14)->sizeHint().height(), 5);
    EXPECT_NE(flyout.Apply()->graphicsEffect(), nullptr);
}

// Covers all four combinations of the two flags, including the one where the whole button row
// collapses.
INSTANTIATE_TEST_SUITE_P(Flags, FlyoutButtonRule,
                         ::testing::Values(ButtonRuleCase{true, true}, ButtonRuleCase{false, true},
                                           ButtonRuleCase{true, false}, ButtonRuleCase{false, false}));

// Starts folded, opens with one click and folds with the next. The spacers around the panel go 0,
// then 5 and 7, then back to 0, so a folded section leaves no gap.
TEST(FlyoutBase, AdvancedSectionFoldsOpenAndClosed)
{
    auto* advanced = new QWidget;
    // A real minimum height makes the opened flyout measurably taller than the folded one.
    advanced->setMinimumSize(100, 40);
    TestFlyout flyout(advanced);
    flyout.show();
    QToolButton* button = flyout.Child<QToolButton>("advanced_button");
    ASSERT_FALSE(button->isHidden());
    EXPECT_TRUE(advanced->isHidden());
    EXPECT_EQ(flyout.SpacerAt(9)->sizeHint().height(), 0);
    const int foldedHeight = flyout.height();

    button->click();
    EXPECT_FALSE(advanced->isHidden());
    EXPECT_FALSE(flyout.Child<QFrame>("aboveButtonLine")->isHidden());
    EXPECT_EQ(flyout.SpacerAt(9)->sizeHint().height(), 5);
    EXPECT_EQ(flyout.SpacerAt(11)->sizeHint().height(), 7);
    const int openHeight = flyout.height();
    EXPECT_GT(openHeight, foldedHeight);

    button->click();
    EXPECT_TRUE(advanced->isHidden());
    EXPECT_TRUE(flyout.Child<QFrame>("aboveButtonLine")->isHidden());
    EXPECT_EQ(flyout.SpacerAt(9)->sizeHint().height(), 0);
    EXPECT_EQ(flyout.SpacerAt(11)->sizeHint().height(), 0);
    EXPECT_LT(flyout.height(), openHeight);
}

// The button, its label and the spacer at 7 must all collapse when there is nothing to unfold.
TEST(FlyoutBase, WithoutAdvancedPanelTheAdvancedRowIsGone)
{
    TestFlyout flyout;
    EXPECT_TRUE(flyout.Child<QToolButton>("advanced_button")->isHidden());
    EXPECT_TRUE(flyout.Child<QLabel>("advancedLabel")->isHidden());
    EXPECT_EQ(flyout.SpacerAt(7)->sizeHint().height(), 0);
    // Hiding a button does not block click(), so a missing advanced panel has to be tolerated
    // here.
    flyout.Child<QToolButton>("advanced_button")->click();
    EXPECT_EQ(flyout.AdvancedPanel(), nullptr);
}

// Point and offset are in the reference widget's coordinates. The flip flags state on which axes
// the flyout is expected on the opposite side of the point, and the name is printed when a case
// fails.
struct PlacementCase {
    const char* name;
    QPoint point;
    QPoint offset;
    bool flipX;
    bool flipY;
};

class FlyoutPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Each axis is decided separately. With room, (100, 80) plus (10, 5) puts the top-left corner at
// (110, 85). Near the right edge, 760 + 10 plus the width reaches 800, so x becomes 760 - 10 -
// width and the offset is mirrored too.
TEST_P(FlyoutPlacement, OpensBesideThePointOrMirroredWhenItWouldRunPastTheEdge)
{
    const PlacementCase c = GetParam();
    QWidget reference;
    // With its origin at (0, 0), local and global coordinates coincide, which is why the expected
    // position can be built from the local point.
    reference.setGeometry(0, 0, 800, 600);
    TestFlyout flyout;
    flyout.SetReferencePoint(reference.mapToGlobal(c.point), &reference, c.offset);
    flyout.show();
    // The width and height are read after show(), when the layout has settled the size that the
    // placement used.
    const int x = c.flipX ? c.point.x() - c.offset.x() - flyout.width() : c.point.x() + c.offset.x();
    const int y = c.flipY ? c.point.y() - c.offset.y() - flyout.height() : c.point.y() + c.offset.y();
    EXPECT_EQ(flyout.pos(), QPoint(x, y)) << c.name;
    // The flip conditions the cases rely on.
    EXPECT_EQ(c.point.x() + c.offset.x() + flyout.width() >= 800, c.flipX) << c.name;
    // Guards the test data: if a style made the flyout much larger or smaller, this would show
    // that the case no longer matches its flag.
    EXPECT_EQ(c.point.y() + c.offset.y() + flyout.height() >= 600, c.flipY) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Points, FlyoutPlacement,
    ::testing::Values(PlacementCase{"room on both sides", QPoint(100, 80), QPoint(10, 5), false, false},
                      PlacementCase{"near the right edge", QPoint(760, 80), QPoint(10, 5), true, false},
                      PlacementCase{"near the bottom", QPoint(100, 590), QPoint(10, 5), false, true},
                      PlacementCase{"near the corner", QPoint(790, 595), QPoint(4, 4), true, true}));

// When the flyout is a child, moving it would only shift it inside its host, so the host has to
// move: (200 + 8, 100 + 6) gives (208, 106).
TEST(FlyoutBase, PlacementMovesTheParentThatHostsTheFlyout)
{
    QWidget reference;
    reference.setGeometry(0, 0, 800, 600);
    QWidget host;
    // Declared after the host so that it is destroyed first and detaches itself. In the reverse
    // order the host would try to delete a stack object.
    TestFlyout flyout(nullptr, true, true, false, &host);
    flyout.SetReferencePoint(reference.mapToGlobal(QPoint(200, 100)), &reference, QPoint(8, 6));
    host.show();
    EXPECT_EQ(host.pos(), QPoint(208, 106));
}

// Adding a widget again keeps one entry and replaces its direction, here from right to above. Null
// is ignored when adding and when removing.
TEST(FlyoutBase, SubWidgetsAreListedOnce)
{
    TestFlyout flyout;
    QWidget panel;
    flyout.AddSubWidget(nullptr, Kvl::UiBase::eDirectionRight);
    EXPECT_TRUE(Kvl::UiBase::getSubWidgets(&flyout).isEmpty());

    flyout.AddSubWidget(&panel, Kvl::UiBase::eDirectionRight);
    flyout.AddSubWidget(&panel, Kvl::UiBase::eDirectionAbove);
    EXPECT_EQ(Kvl::UiBase::getSubWidgets(&flyout), QList<QWidget*>{&panel});
    EXPECT_EQ(Kvl::UiBase::getDirectionTo(&panel), Kvl::UiBase::eDirectionAbove);

    flyout.RemoveSubWidget(nullptr);
    flyout.RemoveSubWidget(&panel);
    EXPECT_TRUE(Kvl::UiBase::getSubWidgets(&flyout).isEmpty());
}

// The information widget starts out shown to prove that enabling the button hides and docks it
// below the flyout. From then on the button opens it, and hiding the flyout hides it as well.
TEST(FlyoutBase, InfoButtonTogglesTheDockedInformation)
{
    TestFlyout flyout;
    QWidget info;
    info.show();
    flyout.EnableInfoButton(true, &info);
    QToolButton* button = flyout.Child<QToolButton>("info_button");
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(flyout.InfoDialog(), &info);
    EXPECT_TRUE(info.isHidden());
    EXPECT_EQ(Kvl::UiBase::getSubWidgets(&flyout), QList<QWidget*>{&info});
    EXPECT_EQ(Kvl::UiBase::getDirectionTo(&info), Kvl::UiBase::eDirectionBelow);

    flyout.show();
    button->click();
    EXPECT_TRUE(info.isVisible());
    flyout.hide();
    EXPECT_FALSE(info.isVisible());

    flyout.EnableInfoButton(false, nullptr);
    EXPECT_TRUE(button->isHidden());
    // Switching the button off with a null dialog hides the button but keeps the earlier dialog
    // registered.
    EXPECT_EQ(flyout.InfoDialog(), &info);
}

// The signal is emitted by hand, so the test needs no shown dialog. The count staying at 1 after
// the disable shows that the forwarding connection was removed.
TEST(FlyoutBase, InfoDialogVisibilityIsForwardedWhileEnabled)
{
    TestFlyout flyout;
    Kvl::UiBase::InfoDialog dialog;
    QSignalSpy forwarded(&flyout, &FlyoutBase::SubWidgetVisibilityChanged);
    flyout.EnableInfoButton(true, &dialog);
    emit dialog.VisibilityChanged(true);
    EXPECT_EQ(forwarded.count(), 1);

    flyout.EnableInfoButton(false, &dialog);
    emit dialog.VisibilityChanged(false);
    EXPECT_EQ(forwarded.count(), 1);

    flyout.EnableInfoButton(true, &dialog);
    // x is 10 + 3 = 13. QRect::bottom() is 20 + 100 - 1 = 119, so y is 119 + 4 = 123.
    flyout.SetBounds(QRect(10, 20, 200, 100), QRect(3, 4, 150, 50));
    EXPECT_EQ(dialog.pos(), QPoint(13, QRect(10, 20, 200, 100).bottom() + 4));
}

// The strip is visible from the start while the panel is folded. Each click toggles the panel and
// announces the background area, with a flag that is true on unfolding and false on folding.
TEST(FlyoutBase, InformationStripUnfoldsTheInfoPanel)
{
    TestFlyout flyout(QStringLiteral("<p>How smoothing works.</p>"));
    auto* strip = flyout.Child<QFrame>("ipanel");
    auto* panel = flyout.findChild<Kvl::UiBase::InfoPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(strip->isHidden());
    EXPECT_TRUE(panel->isHidden());
    QSignalSpy background(&flyout, &FlyoutBase::SetPartialBackgroundColor);

    flyout.Child<QToolButton>("ibutton")->click();
    EXPECT_FALSE(panel->isHidden());
    ASSERT_EQ(background.count(), 1);
    EXPECT_TRUE(background.at(0).at(0).toBool());
    const QRect area = background.at(0).at(1).toRect();
    EXPECT_EQ(area.left(), 0);
    // QRect::right() is left + width - 1, so this means the area spans the full flyout width.
    EXPECT_EQ(area.right(), flyout.width() - 1);
    EXPECT_EQ(background.at(0).at(2).value<QColor>(), QColor(Qt::white));

    flyout.Child<QToolButton>("ibutton")->click();
    EXPECT_TRUE(panel->isHidden());
    ASSERT_EQ(background.count(), 2);
    EXPECT_FALSE(background.at(1).at(0).toBool());
}

// Even an empty text passed through the information constructor marks the child widgets, though it
// creates no InfoPanel and hides the strip. The plain constructor marks the flyout itself but not
// its Apply button.
TEST(FlyoutBase, FlyoutMarkingReachesChildrenOnlyWithInformation)
{
    // Braces are needed: with parentheses this line would declare a function.
    TestFlyout withInfo{QString()};
    EXPECT_EQ(withInfo.findChild<Kvl::UiBase::InfoPanel*>(), nullptr);
    EXPECT_TRUE(withInfo.Child<QFrame>("ipanel")->isHidden());
    for (QWidget* child : withInfo.findChildren<QWidget*>())
        EXPECT_TRUE(isFlyoutMarked(child)) << child->objectName().toStdString();

    TestFlyout plain;
    EXPECT_TRUE(isFlyoutMarked(&plain));
    EXPECT_FALSE(isFlyoutMarked(plain.Apply()));
}

// The drag area ends one pixel before the leftmost visible title button: first Reset, then Close
// once Reset is hidden, and the full width when neither is left. Showing the flyout first gives
// these buttons their final geometry.
TEST(FlyoutBase, TitleDragAreaStopsAtTheLeftmostTitleButton)
{
    TestFlyout flyout(nullptr, true, true, true);
    flyout.show();
    QRect area = flyout.GetTitleRegionForMoving();
    EXPECT_EQ(area.topLeft(), QPoint(0, 0));
    EXPECT_EQ(area.right(), flyout.Reset()->geometry().left() - 1);
    EXPECT_EQ(area.bottom(), flyout.Child<QLabel>("title")->geometry().bottom() - 1);

    flyout.SetResetButtonVisible(false);
    EXPECT_EQ(flyout.GetTitleRegionForMoving().right(), flyout.Close()->geometry().left() - 1);
    flyout.SetCloseButtonVisible(false);
    EXPECT_EQ(flyout.GetTitleRegionForMoving().width(), flyout.width());
}

TEST(FlyoutBase, ResizingIsAnnounced)
{
    TestFlyout flyout;
    QSignalSpy resized(&flyout, &FlyoutBase::FlyoutResized);
    flyout.show();
    // Showing can itself cause resize events, so they are dropped before the deliberate resize.
    resized.clear();
    flyout.resize(flyout.width() + 40, flyout.height());
    // At least one, because the number of resize events for a single call is not fixed.
    EXPECT_GE(resized.count(), 1);
}
