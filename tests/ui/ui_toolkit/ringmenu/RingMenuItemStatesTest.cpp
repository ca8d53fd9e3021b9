// Ring segments' states and animations, pointer handling and tooltips.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/RingMenuItem.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QSignalSpy>
#include <QState>
#include <QStateMachine>

#include <memory>

namespace Kvl::UiToolkit {
namespace {

using Testing::Polar;
using Testing::WaitFor;

// Points are measured from kCentre, which lies one pixel short of half the side in both
// directions.
constexpr int kSide = 200;
const QPointF kCentre(99.0, 99.0);

// Builds a segment from 315 through 0 to 45 degrees, so it faces 3 o'clock. Collapsed and expanded
// forms share angle and span and differ only in size ratio, 0.3 against 0.9. The item has no
// parent and belongs to the caller; tests declare the action first so that it outlives the item.
// Longer durations let a test interrupt an animation halfway.
std::unique_ptr<RingMenuItem> MakeItem(QAction* action, int durationMs = 40)
{
    auto item = std::make_unique<RingMenuItem>(action, nullptr);
    item->SetInnerRadiusRatio(0.4);
    item->SetCriticalParams(0.9, 315.0, 90.0);
    item->SetMinSizeRatio(0.3);
    item->SetMinAngle(315.0);
    item->SetMinSpanAngle(90.0);
    item->SetSizeAnimationDuration(durationMs);
    item->SetStatusAnimationDuration(durationMs);
    item->SetVirtualBounds(QRect(0, 0, kSide, kSide));
    item->resize(kSide, kSide);
    item->OnGeometryChanged(item->VirtualBounds());
    return item;
}

// Looks a state up by object name and gives null if there is none. The machine exists only after
// InitStatusStateMachine, so Start has to come first.
QState* Child(const RingMenuItem& item, const char* name)
{
    return item.StatusStateMachine()->findChild<QState*>(QString::fromLatin1(name));
}

// configuration() holds the states that are active now, so this asks about the resting state of
// that name. An unknown name yields null, which is not in the set, and so reads as false.
bool In(const RingMenuItem& item, const char* name)
{
    return item.StatusStateMachine()->configuration().contains(Child(item, name));
}

// The state in which an animation towards a resting state runs has the same name with a prefix. A
// true result means that the item is on its way there and has not arrived.
bool InAnimating(const RingMenuItem& item, const char* name)
{
    const QString full = QString::fromLatin1(RingMenuItem::ANIM_STATE_OBJECT_NAME_PREFIX) + name;
    return item.StatusStateMachine()->configuration().contains(item.StatusStateMachine()->findChild<QState*>(full));
}

// The machine begins running only when events are processed, so this waits for it. The tests'
// later waits keep the event loop turning.
void Start(RingMenuItem& item, bool collapsed)
{
    item.InitStatusStateMachine(collapsed);
    ASSERT_TRUE(WaitFor([&] { return item.StatusStateMachine()->isRunning(); }));
}

TEST(RingMenuItemStatesTest, ExpandsFromItsCollapsedFormToItsTargets)
{
    QAction action("a");
    auto item = MakeItem(&action);
    Start(*item, true);
    EXPECT_TRUE(In(*item, RingMenuItem::MIN_STATE_OBJECT_NAME));
    EXPECT_DOUBLE_EQ(item->CurrentSizeRatio(), 0.3);
    EXPECT_FALSE(item->IsExpanded());
    // The spy must be in place before the expansion is asked for, or an early signal could be
    // missed.
    QSignalSpy expanded(item.get(), &RingMenuItem::FullyExpanded);
    item->ExpandMe();
    EXPECT_TRUE(WaitFor([&] { return item->IsExpanding(); }));
    // IsExpanded and Animated are both checked, because the exact comparisons below need the final
    // values and not nearly final ones.
    ASSERT_TRUE(WaitFor([&] { return item->IsExpanded() && !item->Animated(); }));
    EXPECT_EQ(expanded.count(), 1);
    EXPECT_TRUE(In(*item, RingMenuItem::NORMAL_STATE_OBJECT_NAME));
    EXPECT_DOUBLE_EQ(item->CurrentSizeRatio(), 0.9);
    EXPECT_DOUBLE_EQ(item->CurrentAngle(), 315.0);
}

TEST(RingMenuItemStatesTest, ACallersOwnExpandAnimationTakesTheItemToItsTargets)
{
    QAction action("a");
    auto item = MakeItem(&action);
    Start(*item, true);
    // A collapsed item starts with the smallest gap between levels; the expansion also has to
    // carry it to the full gap.
    EXPECT_DOUBLE_EQ(item->CurrentInterLevelGap(), item->MinInterLevelGap());
    QParallelAnimationGroup group;
    const QEasingCurve curve(QEasingCurve::OutQuad);
    item->AddSizeTransitAnimForAngle(&group, curve, 30);
    item->AddSizeTransitAnimForSpanAngle(&group, curve, 30);
    item->AddSizeTransitAnimForSizeRatio(&group, curve, 30);
    item->AddSizeTransitAnimForInnerRadiusRatio(&group, curve, 30);
    item->AddSizeTransitAnimForOuterRadiusRatio(&group, curve, 30);
    item->AddSizeTransitAnimForInnerGapRatio(&group, curve, 30);
    item->AddSizeTransitAnimForBackColor(&group, curve, 30);
    item->AddSizeTransitAnimForBorderColor(&group, curve, 30);
    item->AddSizeTransitAnimForTextColor(&group, curve, 30);
    // A null group is ignored. Ten calls are made in all, but the group holds nine animations.
    item->AddSizeTransitAnimForAngle(nullptr, curve, 30);
    EXPECT_EQ(group.animationCount(), 9);
    // The group is handed over before ExpandMe, so that the transition about to be taken plays it.
    item->AddTransitionAnimation(&group, true);
    QSignalSpy expanded(item.get(), &RingMenuItem::FullyExpanded);
    item->ExpandMe();
    // The signal and the settled state are awaited separately, since the signal alone does not
    // prove that the item already reports itself expanded.
    ASSERT_TRUE(WaitFor([&] { return expanded.count() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return item->IsExpanded(); }));
    EXPECT_DOUBLE_EQ(item->CurrentSizeRatio(), 0.9);
    EXPECT_DOUBLE_EQ(item->CurrentInterLevelGap(), item->InterLevelGap());
}

TEST(RingMenuItemStatesTest, CollapseAskedWhileGrowingEndsCollapsed)
{
    QAction action("a");
    auto item = MakeItem(&action, 400);
    Start(*item, true);
    QSignalSpy collapsed(item.get(), &RingMenuItem::FullyCollapsed);
    QSignalSpy expanded(item.get(), &RingMenuItem::FullyExpanded);
    // Growing keeps its 400 ms while the other direction is cut to 30. After the 60 ms wait the
    // item is therefore still growing when the collapse is asked for.
    item->UpdatePropertyAnimationDurations(false, 30);
    item->ExpandMe();
    ASSERT_TRUE(WaitFor([&] { return item->IsExpanding(); }));
    QTest::qWait(60);
    item->OnCollapse();
    ASSERT_TRUE(WaitFor([&] { return collapsed.count() == 1; }));
    // Gives a leftover expansion time to show up before the count of 0 is checked.
    QTest::qWait(100);
    EXPECT_EQ(expanded.count(), 0);
    EXPECT_TRUE(item->IsCollapsed());
    EXPECT_DOUBLE_EQ(item->CurrentSizeRatio(), 0.3);
}

TEST(RingMenuItemStatesTest, UnfadeAskedWhileFadingEndsUnfaded)
{
    QAction action("a");
    auto item = MakeItem(&action, 300);
    Start(*item, false);
    item->FadeMe();
    // With 300 ms for the fade, the item is caught halfway, so the request to unfade arrives
    // during the animation and must not be lost.
    ASSERT_TRUE(WaitFor([&] { return InAnimating(*item, RingMenuItem::FADED_STATE_OBJECT_NAME); }));
    item->UnfadeMe();
    ASSERT_TRUE(WaitFor([&] { return In(*item, RingMenuItem::NORMAL_STATE_OBJECT_NAME) && !item->Animated(); }));
    EXPECT_FALSE(item->IsFaded());
    // Exactly the normal colour: nothing of the half-finished fade remains.
    EXPECT_EQ(item->CurrentBackColor(), item->Colors()->BackColor());
}

TEST(RingMenuItemStatesTest, DisablingACheckedItemRestsInDisabledColours)
{
    QAction action("a");
    action.setCheckable(true);
    // Checked before the machine starts, so the item settles in the checked state without any
    // click.
    action.setChecked(true);
    auto item = MakeItem(&action);
    Start(*item, false);
    ASSERT_TRUE(WaitFor([&] { return In(*item, RingMenuItem::CHECKED_STATE_OBJECT_NAME); }));
    item->SetEnabled(false);
    ASSERT_TRUE(WaitFor([&] { return In(*item, RingMenuItem::DISABLED_STATE_OBJECT_NAME); }));
    // Disabled wins over checked for as long as it lasts. The action keeps its check mark, so
    // enabling the item leads back to the checked state and not to the normal one.
    EXPECT_EQ(item->CurrentBackColor(), item->DisabledColors()->BackColor());
    item->SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return In(*item, RingMenuItem::CHECKED_STATE_OBJECT_NAME); }));
}

TEST(RingMenuItemStatesTest, SubMenuItemsNeverCollapse)
{
    QAction action("a");
    auto item = MakeItem(&action);
    // Must be set before the machine is built. The request to start collapsed then has no effect,
    // and the item begins at its full size of 0.9.
    item->SetSubMenuItem(true);
    Start(*item, true);
    EXPECT_TRUE(item->IsExpanded());
    EXPECT_DOUBLE_EQ(item->CurrentSizeRatio(), 0.9);
    item->OnCollapse();
    // Twice the 40 ms duration, long enough for a collapse to show if one had begun.
    QTest::qWait(80);
    EXPECT_TRUE(item->IsExpanded());
    // There is no size animation to ask, so the duration is 0 and not the 40 that MakeItem set.
    EXPECT_EQ(item->GetPropertyAnimationDuration(true), 0);
}

TEST(RingMenuItemStatesTest, TheMachineIsBuiltOnce)
{
    QAction action("a");
    auto item = MakeItem(&action);
    // Before the machine is built there are no animations, so the duration reads 0; afterwards it
    // is the 40 given to MakeItem.
    EXPECT_EQ(item->GetPropertyAnimationDuration(true), 0);
    Start(*item, false);
    QStateMachine* machine = item->StatusStateMachine();
    // A second call is ignored together with its argument: the machine stays the same object and
    // the item stays expanded.
    item->InitStatusStateMachine(true);
    EXPECT_EQ(item->StatusStateMachine(), machine);
    EXPECT_TRUE(item->IsExpanded());
    EXPECT_EQ(item->GetPropertyAnimationDuration(true), 40);
}

TEST(RingMenuItemStatesTest, SetCheckedChangesTheLookNotTheAction)
{
    QAction action("a");
    action.setCheckable(true);
    auto item = MakeItem(&action);
    Start(*item, false);
    QSignalSpy check(item.get(), &RingMenuItem::Check);
    // Emits Check to change the look, while Checked() still answers from the action, which nobody
    // has checked.
    item->SetChecked(true);
    EXPECT_EQ(check.count(), 1);
    EXPECT_FALSE(item->Checked());
}

TEST(RingMenuItemStatesTest, SetColorChoosesTheSetByState)
{
    QAction action("a");
    RingMenuItem item(&action, nullptr);
    item.SetColor(EMenuItemState_Highlighted, EMenuItemDrawable_Back, Qt::red);
    EXPECT_EQ(item.HighlightColors()->BackColor(), QColor(Qt::red));
    // A state value without a colour set of its own ends up in the normal set.
    item.SetColor(static_cast<EMenuItemState>(6), EMenuItemDrawable_Text, Qt::green);
    EXPECT_EQ(item.Colors()->TextColor(), QColor(Qt::green));
    item.SetTransparency(EMenuItemState_Min, EMenuItemDrawable_Border, 10);
    EXPECT_EQ(item.MinColors()->BorderColor().alpha(), 10);
    // The argument becomes the opacity of the collapsed colours only. The normal background gets
    // an alpha of 1, almost invisible but not fully transparent.
    item.SetDummyColors(255);
    EXPECT_EQ(item.MinColors()->BackColor().alpha(), 255);
    EXPECT_EQ(item.Colors()->BackColor().alpha(), 1);
}

// Pointer handling, by global positions over the item's segment.
class RingMenuItemPointerTest : public ::testing::Test {
protected:
    // The item is shown and moved to a known place so that global positions map back onto it. At
    // radius 60, inside is local (159, 99) on the segment. Outside is (39, 99), still within the
    // widget's rectangle but on the opposite side of the ring, so it tests the shape and not the
    // widget's bounds.
    void SetUp() override
    {
        item = MakeItem(&action);
        item->move(0, 0);
        item->show();
        Start(*item, false);
        inside = item->mapToGlobal(Polar(kCentre, 0.0, 60.0).toPoint());
        outside = item->mapToGlobal(Polar(kCentre, 180.0, 60.0).toPoint());
    }

    // Calls the item's handler directly, without going through Qt's event delivery. Local and
    // global positions describe the same point.
    void Press(QPoint global, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonPress, item->mapFromGlobal(global), global, button, button,
                          Qt::NoModifier);
        item->MousePressed(&event);
    }

    // A move has no button of its own; the ones held down are passed separately, which is what
    // makes it a drag.
    void Move(QPoint global, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, item->mapFromGlobal(global), global, Qt::NoButton, buttons,
                          Qt::NoModifier);
        item->MouseMoved(&event);
    }

    // The released button is no longer among the held ones, as in a real release.
    void Release(QPoint global, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, item->mapFromGlobal(global), global, button, Qt::NoButton,
                          Qt::NoModifier);
        item->MouseReleased(&event);
    }

    // Comes before the item, so it is destroyed after it and the item never points to a dead
    // action.
    QAction action{"a"};
    std::unique_ptr<RingMenuItem> item;
    QPoint inside;
    QPoint outside;
};

TEST_F(RingMenuItemPointerTest, LeftClickTriggersTheAction)
{
    QSignalSpy triggered(&action, &QAction::triggered);
    QSignalSpy itemTriggered(item.get(), &RingMenuItem::Triggered);
    Press(inside, Qt::LeftButton);
    EXPECT_TRUE(item->IsPressed());
    Release(inside, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(itemTriggered.count(), 1);
    EXPECT_FALSE(item->IsPressed());
}

TEST_F(RingMenuItemPointerTest, MovingOutBeforeTheReleaseTriggersNothing)
{
    QSignalSpy triggered(&action, &QAction::triggered);
    Press(inside, Qt::LeftButton);
    Move(outside, Qt::LeftButton);
    // Leaving the segment already cancels the press, so the release that follows finds nothing to
    // trigger.
    EXPECT_FALSE(item->IsPressed());
    Release(outside, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 0);
}

TEST_F(RingMenuItemPointerTest, RightClickPressesWithoutTriggering)
{
    QSignalSpy triggered(&action, &QAction::triggered);
    QSignalSpy press(item.get(), &RingMenuItem::Press);
    Press(inside, Qt::RightButton);
    EXPECT_TRUE(item->IsPressed());
    // A right press sets the pressed flag but does not emit the Press signal; only the flag has to
    // be cleared on release.
    EXPECT_EQ(press.count(), 0);
    Release(inside, Qt::RightButton);
    EXPECT_FALSE(item->IsPressed());
    EXPECT_EQ(triggered.count(), 0);
}

TEST_F(RingMenuItemPointerTest, ForcedClickTriggersAnywhereWithoutHighlight)
{
    QSignalSpy triggered(&action, &QAction::triggered);
    QSignalSpy highlight(item.get(), &RingMenuItem::Highlight);
    // With both flags set, a point outside the segment still triggers, and no Highlight is
    // emitted.
    item->OnMouseClicked(outside, true, true);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(highlight.count(), 0);
}

TEST_F(RingMenuItemPointerTest, HoverReportsEveryTestAndCallsItsCallbacksOnChange)
{
    struct Counter : RingMenuItem::IRingMenuItemCallbackHandler {
        int calls = 0;
        bool Invoke(RingMenuItem*) override
        {
            ++calls;
            return true;
        }
    } on, off;
    item->SetHoverOnCallback(&on);
    item->SetHoverOffCallback(&off);
    QSignalSpy hovered(item.get(), &RingMenuItem::Hovered);
    // In, in, out: Hovered is emitted for each of the three tests, whereas the callbacks run only
    // when the answer changes, once for entering and once for leaving.
    EXPECT_TRUE(item->Entered(inside, false));
    EXPECT_TRUE(item->Entered(inside, false));
    EXPECT_FALSE(item->Entered(outside, false));
    EXPECT_EQ(hovered.count(), 3);
    EXPECT_EQ(on.calls, 1);
    EXPECT_EQ(off.calls, 1);
    item->SetHidden(true);
    // A hidden item cannot be entered unless the second argument is true, which ignores the
    // hiding.
    EXPECT_FALSE(item->Entered(inside, false));
    EXPECT_TRUE(item->Entered(inside, true));
}

TEST(RingMenuItemCommandTest, AnItemWithoutActionEmitsTriggered)
{
    RingMenuItem item(nullptr, nullptr);
    QSignalSpy triggered(&item, &RingMenuItem::Triggered);
    item.ExecuteCurrentCommand();
    ASSERT_EQ(triggered.count(), 1);
    // The first argument of the first emission: without an action to ask, the item reports true.
    EXPECT_TRUE(triggered.at(0).at(0).toBool());
}

TEST(RingMenuItemCommandTest, RadioItemsAskForCheckAgainWhenClicked)
{
    QActionGroup group(nullptr);
    QAction action("a");
    action.setCheckable(true);
    action.setChecked(true);
    // An action group is exclusive by default, so clicking its checked action leaves it checked
    // while still emitting triggered.
    group.addAction(&action);
    auto item = MakeItem(&action);
    item->show();
    Start(*item, false);
    QSignalSpy check(item.get(), &RingMenuItem::Check);
    QSignalSpy triggered(&action, &QAction::triggered);
    item->OnMouseClicked(QPoint(), true, true);
    // At least one, because only the request after the click matters and not how often the look is
    // refreshed.
    EXPECT_GE(check.count(), 1);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(action.isChecked());
}

TEST(RingMenuItemTooltipTest, ControlsComeFromNonNullTexts)
{
    // Null and empty texts differ here: a null one gives no control at all, an empty one gives a
    // control whose label is blank.
    EXPECT_EQ(RingMenuItem::CreateTooltipControl(QString()), nullptr);
    std::unique_ptr<QWidget> empty(RingMenuItem::CreateTooltipControl(QStringLiteral("")));
    ASSERT_NE(empty, nullptr);
    // The label is found by its object name, so that name must stay the same for the text to be
    // updated later.
    auto* label = empty->findChild<QLabel*>("tooltip label");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().isEmpty());
    // A control with a blank label counts as having no tooltip, whereas a null control counts as
    // having one.
    EXPECT_FALSE(RingMenuItem::HasTooltip(empty.get()));
    EXPECT_TRUE(RingMenuItem::HasTooltip(nullptr));
}

TEST(RingMenuItemTooltipTest, UpdatingChangesTheLabelAndAlwaysAnnouncesIt)
{
    QAction action("a");
    RingMenuItem item(&action, nullptr);
    QSignalSpy updated(&item, &RingMenuItem::TooltipUpdated);
    // Without a control there is no label to change, yet the update succeeds and is announced.
    EXPECT_TRUE(item.UpdateTooltipControl("x"));
    EXPECT_EQ(updated.count(), 1);
    QWidget* control = RingMenuItem::CreateTooltipControl("old");
    item.SetTooltip(control);
    // Setting the same control again must leave it alive, since it is read and updated right
    // after.
    item.SetTooltip(control);
    EXPECT_EQ(item.Tooltip(), control);
    EXPECT_TRUE(item.UpdateTooltipControl("new"));
    EXPECT_EQ(control->findChild<QLabel*>("tooltip label")->text(), QStringLiteral("new"));
    auto* bare = new QWidget;
    item.SetTooltip(bare);
    // A control without the named label cannot take the text, and the return value says so.
    EXPECT_FALSE(item.UpdateTooltipControl("again"));
}

TEST(RingMenuItemTooltipTest, ATooltipTakenDownElsewhereIsNotDeletedTwice)
{
    QAction action("a");
    auto item = std::make_unique<RingMenuItem>(&action, nullptr);
    auto* stack = new QWidget;
    QWidget* control = RingMenuItem::CreateTooltipControl("tip");
    // Under a new parent the control dies with that parent, as Qt deletes children together with
    // their owner.
    control->setParent(stack);
    item->SetTooltip(control);
    delete stack;
    // The item notices that its tooltip was deleted and reports null instead of a stale pointer.
    // Destroying the item afterwards then has nothing left to delete.
    EXPECT_EQ(item->Tooltip(), nullptr);
    item.reset();
}

} // namespace
} // namespace Kvl::UiToolkit
