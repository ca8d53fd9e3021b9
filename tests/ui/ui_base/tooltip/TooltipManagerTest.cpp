/*
 * Checks how the tooltip manager keeps named groups of controllers and one floating layer for each
 * view. Several tests build a local manager and feed it by hand, so its lists and layer count
 * start empty. The others go through the shared instance, which a controller joins on
 * construction; they use group names of their own or compare with a layer count taken beforehand,
 * because that instance lives on from test to test. Showing a tooltip ties both parts together: it
 * hides the rest of its group and raises the layer of its view, which takes down the layer of
 * another view.
 */
#include "TooltipTestSupport.h"

#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/tooltip/TooltipManager.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include <memory>

namespace Kvl::UiBase::Test {
namespace {

// The host is both Qt parent and attached widget, so the raw pointer returned belongs to the host
// and dies with it unless a test deletes it earlier.
TooltipProbe* MakeShowable(const QString& group, QWidget* host)
{
    auto* t = new TooltipProbe(group, host);
    t->AttachTo(host);
    t->SetTooltipControl(ATooltipObject::CreateTooltipControl(QStringLiteral("tip")), true);
    return t;
}

// The view has to be on screen before a test shows a tooltip in it, as a controller refuses to
// show for a hidden host.
std::unique_ptr<BaseView> MakeView()
{
    auto view = std::make_unique<BaseView>();
    view->resize(300, 200);
    view->show();
    return view;
}

TEST(TooltipManagerRegistry, InstanceIsMadeOnceAndControllersRegisterThemselves)
{
    TooltipManager& manager = TooltipManager::GetInstance();
    EXPECT_EQ(&manager, &TooltipManager::GetInstance());
    EXPECT_EQ(TooltipManager::ExistingInstance(), &manager);

    auto tooltip = std::make_unique<TooltipObject>(QStringLiteral("registry-self"), nullptr);
    EXPECT_EQ(manager.GroupOf(tooltip.get()), QStringLiteral("registry-self"));
    ATooltipObject* raw = tooltip.get();
    tooltip.reset();
    // The freed address is only compared with the list entries here, not followed.
    EXPECT_FALSE(manager.TooltipsInGroup(QStringLiteral("registry-self")).contains(raw));
    // The emptied group stays.
    EXPECT_TRUE(manager.HasGroup(QStringLiteral("registry-self")));
}

TEST(TooltipManagerRegistry, DoubleAddListsOnceAndTwoGroupsBothWithFirstByName)
{
    TooltipManager registry;
    // The constructor enters this tooltip as "x" in the shared instance; the local registry knows
    // only what AddTooltip hands it.
    TooltipObject tooltip(QStringLiteral("x"), nullptr);
    registry.AddTooltip(&tooltip, QStringLiteral("zeta"));
    registry.AddTooltip(&tooltip, QStringLiteral("zeta"));
    EXPECT_EQ(registry.TooltipsInGroup(QStringLiteral("zeta")).size(), 1);

    // Added last but reported first: GroupOf goes by the order of the names, not by the order of
    // adding.
    registry.AddTooltip(&tooltip, QStringLiteral("Alpha"));
    EXPECT_EQ(registry.TooltipsInGroup(QStringLiteral("Alpha")).size(), 1);
    EXPECT_EQ(registry.GroupOf(&tooltip), QStringLiteral("Alpha")); // 'A' sorts before 'z'
}

TEST(TooltipManagerRegistry, RemoveTakesTheTooltipOutOfEveryGroupTheUnnamedIncluded)
{
    TooltipManager registry;
    TooltipObject tooltip(QStringLiteral("x"), nullptr);
    registry.AddTooltip(&tooltip, QStringLiteral("one"));
    registry.AddTooltip(&tooltip, QStringLiteral("two"));
    registry.AddTooltip(&tooltip, QString());
    registry.RemoveTooltip(&tooltip);
    EXPECT_TRUE(registry.TooltipsInGroup(QStringLiteral("one")).isEmpty());
    EXPECT_TRUE(registry.TooltipsInGroup(QStringLiteral("two")).isEmpty());
    EXPECT_TRUE(registry.TooltipsInGroup(QString()).isEmpty());
    EXPECT_TRUE(registry.HasGroup(QStringLiteral("two")));
    // An empty answer means the tooltip is in no group, but the unnamed group would read the same,
    // which is why that group's list is checked separately above.
    EXPECT_TRUE(registry.GroupOf(&tooltip).isEmpty());
}

TEST(TooltipManagerRegistry, DestroyedControllerListedInTwoGroupsIsNotHiddenLater)
{
    auto view = MakeView();
    TooltipManager& manager = TooltipManager::GetInstance();
    TooltipProbe* survivor = MakeShowable(QStringLiteral("second-of-two"), view.get());
    auto* doomed = MakeShowable(QStringLiteral("first-of-two"), view.get());
    // The doomed controller now stands in its own group through its constructor and in the
    // survivor's through this call. Its destruction has to clear both entries, since the
    // survivor's next show walks the second group.
    manager.AddTooltip(doomed, QStringLiteral("second-of-two"));
    delete doomed;
    EXPECT_FALSE(manager.TooltipsInGroup(QStringLiteral("second-of-two")).contains(doomed));
    survivor->ShowTooltip(); // hides the group: must not reach the freed controller
    EXPECT_TRUE(survivor->IsVisible());
}

TEST(TooltipManagerRegistry, HidingWithAnEmptyGroupNameUsesTheGroupOfTheExcepted)
{
    auto view = MakeView();
    TooltipProbe* a = MakeShowable(QStringLiteral("implicit-group"), view.get());
    TooltipProbe* b = MakeShowable(QStringLiteral("implicit-group"), view.get());
    a->ShowTooltip();
    b->ShowTooltip();
    a->ShowTooltip(); // shown again while b is up: b goes
    ASSERT_FALSE(b->IsVisible());
    b->ShowTooltip();
    // At this point b is up and a is down. The empty name is resolved through a to
    // "implicit-group", so b is hidden although the caller never named the group.
    TooltipManager::GetInstance().HideAllTooltipsInGroupExcept(a, QString());
    EXPECT_FALSE(b->IsVisible());

    // Nobody is hidden for a tooltip in no group.
    b->ShowTooltip();
    TooltipObject stray(QStringLiteral("stray"), nullptr);
    // The constructor had put the stray into group "stray"; only after this removal is there no
    // group for the empty name to resolve to.
    TooltipManager::GetInstance().RemoveTooltip(&stray);
    TooltipManager::GetInstance().HideAllTooltipsInGroupExcept(&stray, QString());
    EXPECT_TRUE(b->IsVisible());
}

TEST(TooltipManagerLayers, NullOrViewlessTooltipGetsNoLayer)
{
    TooltipManager registry;
    EXPECT_EQ(registry.getTooltipLayer(nullptr), nullptr);
    // Declared before the tooltip that has it as parent, so the tooltip is destroyed first and the
    // widget never tries to delete a child living on the stack.
    QWidget plain;
    TooltipObject tooltip(QStringLiteral("layers"), &plain);
    EXPECT_EQ(registry.getTooltipLayer(&tooltip), nullptr);
    EXPECT_EQ(registry.LayerCount(), 0);
}

TEST(TooltipManagerLayers, OneLayerPerViewFoundThroughNestedParents)
{
    TooltipManager registry;
    auto view = MakeView();
    auto* panel = new QWidget(view.get());
    auto* button = new QWidget(panel);
    // The search climbs from button to panel to view and makes the layer there; the shallow
    // tooltip starts at the view itself and must get the same layer.
    TooltipObject deep(QStringLiteral("layers"), button);
    TooltipObject shallow(QStringLiteral("layers"), view.get());
    QWidget* layer = registry.getTooltipLayer(&deep);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(qobject_cast<FloatingWidget*>(layer), nullptr);
    EXPECT_EQ(layer->parentWidget(), view.get());
    EXPECT_EQ(registry.getTooltipLayer(&shallow), layer);
    EXPECT_EQ(registry.LayerOf(view.get()), layer);
    EXPECT_EQ(registry.LayerCount(), 1);
}

TEST(TooltipManagerLayers, ShowingOneLayerHidesTheOthersAndVisibilityChangeKeepsTheCurrent)
{
    TooltipManager registry;
    auto first = MakeView();
    auto second = MakeView();
    TooltipObject a(QStringLiteral("layers"), first.get());
    TooltipObject b(QStringLiteral("layers"), second.get());
    auto* layerA = qobject_cast<FloatingWidget*>(registry.getTooltipLayer(&a));
    auto* layerB = qobject_cast<FloatingWidget*>(registry.getTooltipLayer(&b));
    ASSERT_NE(layerA, nullptr);
    ASSERT_NE(layerB, nullptr);
    EXPECT_NE(layerA, layerB);

    // The layer is shown directly, without a call to the manager, which has to notice the change
    // by itself.
    layerA->show();
    EXPECT_EQ(registry.CurrentLayer(), layerA);
    layerB->show();
    EXPECT_FALSE(layerA->isVisible());
    EXPECT_TRUE(layerB->isVisible());
    EXPECT_EQ(registry.CurrentLayer(), layerB);

    // Hiding by view visibility takes both layers down but remembers layerB as current, so the
    // return to visible brings back that one alone. A plain hide of the layer, at the end, does
    // clear the current one.
    registry.onViewVisibilityChange(false);
    EXPECT_FALSE(layerA->isVisible());
    EXPECT_FALSE(layerB->isVisible());
    registry.onViewVisibilityChange(true);
    EXPECT_FALSE(layerA->isVisible());
    EXPECT_TRUE(layerB->isVisible());

    layerB->hide();
    EXPECT_EQ(registry.CurrentLayer(), nullptr);
}

TEST(TooltipManagerLayers, TooltipsOnTwoViewsUseTwoLayersAndOnlyOneIsUp)
{
    auto first = MakeView();
    auto second = MakeView();
    // The groups differ on purpose: with one shared group, hiding by group could be mistaken for
    // the switch of layers tested here.
    TooltipProbe* a = MakeShowable(QStringLiteral("two-views-a"), first.get());
    TooltipProbe* b = MakeShowable(QStringLiteral("two-views-b"), second.get());
    a->ShowTooltip();
    b->ShowTooltip();
    ASSERT_NE(a->TooltipLayer(), b->TooltipLayer());
    EXPECT_FALSE(a->TooltipLayer()->isVisible());
    EXPECT_TRUE(b->TooltipLayer()->isVisible());
    EXPECT_EQ(TooltipManager::GetInstance().CurrentLayer(), b->TooltipLayer());
}

TEST(TooltipManagerLayers, DeletingAViewForgetsItsLayerAndANewViewGetsAFreshOne)
{
    TooltipManager& manager = TooltipManager::GetInstance();
    // Other tests may have left layers in the shared manager, so only the difference from this
    // count is meaningful.
    const int before = manager.LayerCount();
    auto view = MakeView();
    TooltipProbe* shown = MakeShowable(QStringLiteral("view-deleted"), view.get());
    QPointer<TooltipProbe> guard(shown);
    shown->ShowTooltip();
    ASSERT_TRUE(shown->IsVisible());
    QPointer<QWidget> layer = shown->TooltipLayer();
    // The QPointer turns null when the layer dies, so the bare address is kept to check that the
    // manager does not still report the dead layer as current.
    const QWidget* layerAddress = layer.data();
    EXPECT_EQ(manager.LayerCount(), before + 1);

    view.reset(); // takes layer, window and controller along while up
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(manager.LayerCount(), before);
    EXPECT_NE(manager.CurrentLayer(), layerAddress);

    auto next = MakeView();
    TooltipProbe* fresh = MakeShowable(QStringLiteral("view-deleted"), next.get());
    fresh->ShowTooltip(); // its group held the deleted controller
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_EQ(manager.LayerOf(next.get()), fresh->TooltipLayer());
    EXPECT_EQ(manager.LayerCount(), before + 1);
}

TEST(TooltipManagerLayers, LayerDeletedUnderALivingControllerIsFetchedAgain)
{
    auto view = MakeView();
    TooltipProbe* tooltip = MakeShowable(QStringLiteral("layer-deleted"), view.get());
    tooltip->ShowTooltip();
    ASSERT_TRUE(tooltip->IsVisible());
    delete tooltip->TooltipLayer(); // the window and the control die with it
    EXPECT_EQ(tooltip->TooltipLayer(), nullptr);
    EXPECT_EQ(tooltip->GetArrowedWindow(), nullptr);
    EXPECT_EQ(tooltip->TooltipControl(), nullptr);

    // The former control died with the window, so a new one must be set before the controller has
    // anything to show. The show then fetches a layer for the view and hosts a window on it again.
    tooltip->SetTooltipControl(ATooltipObject::CreateTooltipControl(QStringLiteral("again")), true);
    tooltip->ShowTooltip();
    EXPECT_TRUE(tooltip->IsVisible());
    ASSERT_NE(tooltip->TooltipLayer(), nullptr);
    EXPECT_TRUE(qobject_cast<FloatingWidget*>(tooltip->TooltipLayer())->isHosted(tooltip->GetArrowedWindow()));
}

} // namespace
} // namespace Kvl::UiBase::Test
