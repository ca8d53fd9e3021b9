// Ring menus: the tree, configuration and its checks, building and check
// state, and the layout of items on rings.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/IconRingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QSignalSpy>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

// A menu with its actions; sub-menus are children of the root menu.
struct Tree {
    // Members are destroyed in reverse order, so the actions go first and the root menu, with the
    // sub-menus it owns as children, goes last.
    std::unique_ptr<RingMenu> root = std::make_unique<RingMenu>(nullptr);
    std::vector<std::unique_ptr<QAction>> actions;

    // The menu is handed a raw pointer, and the vector stays the owner. Growing the vector moves
    // the unique_ptrs, not the QActions, so pointers given to earlier items stay valid.
    RingMenuItem* Add(RingMenu* menu, const QString& text)
    {
        actions.push_back(std::make_unique<QAction>(text));
        return menu->AddAction(actions.back().get());
    }

    // Every sub-menu gets the root as its QObject parent, even one nested two levels down, so
    // deleting the root frees them all. The place in the tree comes from AddMenu alone. The opener
    // must already be an item of the given parent menu, or no relation is recorded.
    RingMenu* Sub(RingMenu* parent, RingMenuItem* opener)
    {
        auto* sub = new RingMenu(nullptr, root.get());
        parent->AddMenu(sub, opener);
        return sub;
    }
};

QStringList Texts(const QList<RingMenuItem*>& items)
{
    QStringList texts;
    for (const RingMenuItem* item : items)
        texts << item->Text();
    return texts;
}

TEST(RingMenuTest, ANewMenuHasItsDefaults)
{
    RingMenu menu(nullptr);
    EXPECT_DOUBLE_EQ(menu.StartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(menu.SpanAngle(), 360.0);
    EXPECT_DOUBLE_EQ(menu.SubItemSpanAngle(), 60.0);
    EXPECT_DOUBLE_EQ(menu.ItemInnerRadiusRatio(), 0.4);
    EXPECT_DOUBLE_EQ(menu.ItemOuterRadiusRatio(), 0.85);
    EXPECT_DOUBLE_EQ(menu.MaximumSizeRatio(), 0.9);
    EXPECT_DOUBLE_EQ(menu.MinimumSizeRatio(), 0.1);
    EXPECT_EQ(menu.GetExpandDuration(), 300);
    EXPECT_EQ(menu.DelayActivateTimerInterval(), 500);
    EXPECT_TRUE(menu.DelayActivateTimerEnabled());
    EXPECT_TRUE(menu.UpdateBaseIcon());
    EXPECT_TRUE(menu.IsEnabled());
    // A plain menu carries the object name "base ring menu" and still does not count as a base
    // menu; that takes SetBaseMenu(true), as the layout fixture does.
    EXPECT_FALSE(menu.IsBaseMenu());
    EXPECT_EQ(menu.GetMaxLevels(), 1);
    EXPECT_TRUE(menu.ItemsHidden());
    EXPECT_EQ(menu.objectName(), QStringLiteral("base ring menu"));
    EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(RingMenuTest, SpansOutsideZeroToFullCircleAreRefused)
{
    RingMenu menu(nullptr);
    // The lower bound has a tolerance: 0.000001 is above zero and still refused, while 0.01 is
    // accepted further down. The upper bound includes 360 itself, and 360.5 is already too much.
    for (const double bad : {0.0, 0.000001, -10.0, 360.5}) {
        try {
            menu.SetSpanAngle(bad);
            // Reached when the setter did not throw. The try block is used instead of EXPECT_THROW
            // because the text of the exception is compared as well.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Span Angle must be in the range of (0, 360]");
        }
        EXPECT_THROW(menu.SetSubItemSpanAngle(bad), std::runtime_error);
    }
    // A refused value must leave the old one in place, so after four refusals the span is still
    // the default.
    EXPECT_DOUBLE_EQ(menu.SpanAngle(), 360.0);
    menu.SetSpanAngle(0.01);
    EXPECT_DOUBLE_EQ(menu.SpanAngle(), 0.01);
    menu.SetSpanAngle(360.0);
    EXPECT_DOUBLE_EQ(menu.SpanAngle(), 360.0);
}

TEST(RingMenuTest, RatiosAreValidatedTogether)
{
    RingMenu menu(nullptr);
    // A minimum that is not below the maximum of 0.9 is replaced by 0.01 and does not throw,
    // unlike a bad span. 0.95 lies above the maximum; 0.9, tried next, equals it and is replaced
    // too, so the two ratios cannot meet.
    menu.SetMinimumSizeRatio(0.95);
    EXPECT_DOUBLE_EQ(menu.MinimumSizeRatio(), 0.01);
    menu.SetMinimumSizeRatio(0.9);
    EXPECT_DOUBLE_EQ(menu.MinimumSizeRatio(), 0.01);
    EXPECT_DOUBLE_EQ(menu.MaximumSizeRatio(), 0.9);
    // The radius ratios are pulled to the nearest limit: an inner ratio of 0.05 becomes 0.1 and an
    // outer ratio of 0.95 becomes 0.9.
    menu.SetItemInnerRadiusRatio(0.05);
    EXPECT_DOUBLE_EQ(menu.ItemInnerRadiusRatio(), 0.1);
    menu.SetItemOuterRadiusRatio(0.95);
    EXPECT_DOUBLE_EQ(menu.ItemOuterRadiusRatio(), 0.9);
}

TEST(RingMenuTest, TheTreeIsWalkedDepthFirst)
{
    Tree t;
    RingMenuItem* a1 = t.Add(t.root.get(), "a1");
    t.Add(t.root.get(), "a2");
    RingMenu* b = t.Sub(t.root.get(), a1);
    t.Add(b, "b1");
    RingMenuItem* b2 = t.Add(b, "b2");
    RingMenu* c = t.Sub(b, b2);
    t.Add(c, "c1");
    // A sub-menu's items follow directly after the item that opens it. So b1 and b2 come after a1,
    // c1 comes after b2, and a2 is last although it was added second.
    EXPECT_EQ(Texts(t.root->AllItems()), QStringList({"a1", "b1", "b2", "c1", "a2"}));
    EXPECT_EQ(t.root->AllMenus(), QList<RingMenu*>({t.root.get(), b, c}));
    // Adding menus does not settle the levels for this check; SetLevels numbers the tree from 0 at
    // the root. GetMaxLevels then gives the count of levels, 3 for the levels 0, 1 and 2.
    t.root->SetLevels();
    EXPECT_EQ(t.root->Level(), 0);
    EXPECT_EQ(b->Level(), 1);
    EXPECT_EQ(c->Level(), 2);
    EXPECT_EQ(t.root->GetMaxLevels(), 3);
    EXPECT_EQ(c->RootMenu(), t.root.get());
    EXPECT_EQ(t.root->MenuOf(b2), b);
    EXPECT_EQ(c->ParentMenuItem(), b2);
}

TEST(RingMenuTest, SetLevelsStartsFromTheMenuItIsCalledOn)
{
    Tree t;
    RingMenuItem* a1 = t.Add(t.root.get(), "a1");
    RingMenu* b = t.Sub(t.root.get(), a1);
    RingMenuItem* b1 = t.Add(b, "b1");
    RingMenu* c = t.Sub(b, b1);
    t.Add(c, "c1");
    // A level set by hand has no influence: the menu SetLevels is called on becomes 0 whatever it
    // was before, here 4.
    t.root->SetLevel(4);
    t.root->SetLevels();
    EXPECT_EQ(t.root->Level(), 0);
    EXPECT_EQ(b->Level(), 1);
    EXPECT_EQ(c->Level(), 2);
    // Called on a sub-menu, the numbering starts again there: b goes from 1 to 0 and c from 2 to
    // 1. GetMaxLevels of b then counts just b and c.
    b->SetLevels();
    EXPECT_EQ(b->Level(), 0);
    EXPECT_EQ(c->Level(), 1);
    EXPECT_EQ(b->GetMaxLevels(), 2);
}

TEST(RingMenuTest, SubMenuItemsBelongToTheRoot)
{
    Tree t;
    RingMenuItem* opener = t.Add(t.root.get(), "open");
    auto* sub = new RingMenu(nullptr, t.root.get());
    // This item is added while the sub-menu is still unattached, the later one after AddMenu. Both
    // end up as child widgets of the root, but AddMenu marks as sub-menu items just those present
    // when it runs, so the order of the calls shows in IsSubMenuItem.
    RingMenuItem* early = t.Add(sub, "early");
    t.root->AddMenu(sub, opener);
    RingMenuItem* late = t.Add(sub, "late");
    EXPECT_EQ(early->parentWidget(), t.root.get());
    EXPECT_EQ(late->parentWidget(), t.root.get());
    EXPECT_TRUE(early->IsSubMenuItem());
    EXPECT_FALSE(late->IsSubMenuItem());
    // An item of another menu opens nothing here.
    t.root->AddMenu(new RingMenu(nullptr, t.root.get()), early);
    // AddMenu looks for the opener among the menu's own items. "early" belongs to the sub-menu, so
    // the root's relation table gets no entry for it.
    EXPECT_FALSE(t.root->RelationDict().contains(early));
}

TEST(RingMenuTest, ExpandDurationReachesOnlyTheMenusOwnItems)
{
    Tree t;
    RingMenuItem* a = t.Add(t.root.get(), "a");
    RingMenu* b = t.Sub(t.root.get(), a);
    RingMenuItem* b1 = t.Add(b, "b1");
    // The value goes to the root's own items and does not descend. b1 reports 200, which differs
    // both from the 120 set here and from the 300 a new menu starts with, so an item has a default
    // of its own.
    t.root->SetExpandDuration(120);
    EXPECT_EQ(a->SizeAnimationDuration(), 120);
    EXPECT_EQ(b1->SizeAnimationDuration(), 200);
}

TEST(RingMenuTest, NullsAreIgnored)
{
    RingMenu menu(nullptr);
    // AddAction and AddCommand return the new item, so null in gives null out. AddMenuItem and
    // AddMenu return nothing here; that they did nothing shows in the empty item list.
    EXPECT_EQ(menu.AddAction(nullptr), nullptr);
    EXPECT_EQ(menu.AddCommand(nullptr), nullptr);
    menu.AddMenuItem(nullptr);
    menu.AddMenu(nullptr, nullptr);
    EXPECT_TRUE(menu.Items().isEmpty());
}

TEST(RingMenuTest, CheckingARadioItemUnchecksItsSiblingsWherever)
{
    Tree t;
    // A QActionGroup is exclusive by default, which is what turns checkable actions into radio
    // items.
    QActionGroup group(nullptr);
    std::vector<RingMenuItem*> items;
    for (const char* text : {"x", "y", "z"}) {
        RingMenuItem* item = t.Add(t.root.get(), text);
        item->GetAction()->setCheckable(true);
        group.addAction(item->GetAction());
        items.push_back(item);
        item->InitStatusStateMachine(false);
    }
    // A QStateMachine starts from the event loop, not inside the call that starts it. The spies
    // are attached after the last item has expanded, so signals from the start-up are not counted.
    ASSERT_TRUE(Testing::WaitFor([&] { return items[2]->IsExpanded(); }));
    QSignalSpy checkY(items[1], &RingMenuItem::Check);
    QSignalSpy uncheckX(items[0], &RingMenuItem::Uncheck);
    QSignalSpy uncheckZ(items[2], &RingMenuItem::Uncheck);
    // Neither x nor z was checked before, yet both get an Uncheck: the siblings are told
    // regardless of their state, and the chosen item gets a single Check.
    t.root->CheckItem(items[1]);
    EXPECT_EQ(checkY.count(), 1);
    EXPECT_EQ(uncheckX.count(), 1);
    EXPECT_EQ(uncheckZ.count(), 1);
}

TEST(RingMenuTest, ClearingCheckedItemsLeavesNonRadioItemsAlone)
{
    Tree t;
    QActionGroup group(nullptr);
    RingMenuItem* radio = t.Add(t.root.get(), "radio");
    radio->GetAction()->setCheckable(true);
    group.addAction(radio->GetAction());
    RingMenuItem* toggle = t.Add(t.root.get(), "toggle");
    toggle->GetAction()->setCheckable(true);
    QSignalSpy radioUnchecked(radio, &RingMenuItem::Uncheck);
    QSignalSpy toggleUnchecked(toggle, &RingMenuItem::Uncheck);
    // Again nothing is checked beforehand. The radio item still receives Uncheck, because
    // membership in an action group decides, not the check state; the toggle is checkable but has
    // no group and is passed over.
    t.root->ClearAllCheckedItems();
    EXPECT_EQ(radioUnchecked.count(), 1);
    EXPECT_EQ(toggleUnchecked.count(), 0);
}

TEST(RingMenuTest, TheParentItemShowsTheChosenSubItemsIcon)
{
    Tree t;
    auto* opener = new IconRingMenuItem(new QAction("open", t.root.get()), nullptr, QString());
    opener->SetIcon(Testing::SolidIcon(8, Qt::red));
    t.root->AddMenuItem(opener);
    RingMenu* sub = t.Sub(t.root.get(), opener);
    QActionGroup group(nullptr);
    auto* choice = new IconRingMenuItem(new QAction("choice", t.root.get()), nullptr, QString());
    choice->SetIcon(Testing::SolidIcon(8, Qt::blue));
    // The normal and large icons differ in both size and colour, so the result tells which was
    // used: 12 x 12 and green means the large icon, 8 x 8 and blue would be the normal one.
    choice->SetLargeIcon(Testing::SolidIcon(12, Qt::green));
    choice->GetAction()->setCheckable(true);
    group.addAction(choice->GetAction());
    sub->AddMenuItem(choice);
    // The icon comes from the sub-item whose action is checked, so the check has to be made before
    // ChangeBaseIcon runs.
    choice->GetAction()->setChecked(true);
    t.root->ChangeBaseIcon();
    EXPECT_EQ(opener->Icon().size(), QSize(12, 12));
    EXPECT_EQ(opener->Icon().toImage().pixelColor(5, 5), QColor(Qt::green));
    // The switch that matters is the one on the sub-menu holding the choice, not the one on the
    // menu holding the opener. With it off, the red icon set on the next line survives a second
    // call.
    sub->SetUpdateBaseIcon(false);
    opener->SetIcon(Testing::SolidIcon(8, Qt::red));
    t.root->ChangeBaseIcon();
    EXPECT_EQ(opener->Icon().size(), QSize(8, 8));
}

// Layout: a base menu on a 280 x 280 square.
struct Laid : Tree {
    // The items are named by their index and exist before the size is set. A count of 0 gives an
    // empty base menu for tests that add special items themselves.
    explicit Laid(int count)
    {
        root->SetBaseMenu(true);
        for (int i = 0; i < count; ++i)
            Add(root.get(), QString::number(i));
        root->SetVirtualSize(280, 280);
    }
};

TEST(RingMenuLayoutTest, FourItemsShareTheCircleEvenly)
{
    Laid laid(4);
    laid.root->CalculateMenuLayout();
    const QList<RingMenuItem*> items = laid.root->Items();
    // Angles run counter-clockwise from three o'clock, in degrees. Four items on 360 degrees get
    // 90 each, starting at 0, 90, 180 and 270.
    const double starts[] = {0.0, 90.0, 180.0, 270.0};
    // The reading direction follows the middle of the item. Middles at 45 and 135 lie in the upper
    // half and give clockwise text; 225 and 315 lie in the lower half and give the reverse, which
    // keeps the text upright.
    const bool clockwise[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(items[i]->StartAngle(), starts[i]);
        EXPECT_DOUBLE_EQ(items[i]->SpanAngle(), 90.0);
        EXPECT_DOUBLE_EQ(items[i]->InnerRadiusRatio(), 0.4);
        EXPECT_DOUBLE_EQ(items[i]->OuterRadiusRatio(), 0.85);
        EXPECT_DOUBLE_EQ(items[i]->SizeRatio(), 0.9);
        EXPECT_EQ(items[i]->TextClockwise(), clockwise[i]) << i;
    }
}

TEST(RingMenuLayoutTest, DefaultStartAngleCentresTheFirstItemAtTwelve)
{
    Laid laid(4);
    laid.root->SetDefaultStartAngle(true);
    laid.root->CalculateMenuLayout();
    const QList<RingMenuItem*> items = laid.root->Items();
    // The first item now spans 45 to 135, with its middle at 90, which is twelve o'clock. The
    // middles are 90, 180, 270 and 360: those lying exactly on the horizontal axis count as
    // clockwise, so just the item at the bottom is reversed.
    const bool clockwise[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(items[i]->StartAngle(), 45.0 + 90.0 * i);
        EXPECT_EQ(items[i]->TextClockwise(), clockwise[i]) << i;
    }
    // A half ring is treated differently from a full circle. Centring its first item of 90 degrees
    // on twelve would give a start of 45; the expected start is 90, so the arc itself runs from
    // twelve to six o'clock on the left.
    Laid half(2);
    half.root->SetSpanAngle(180.0);
    half.root->SetDefaultStartAngle(true);
    half.root->CalculateMenuLayout();
    EXPECT_DOUBLE_EQ(half.root->StartAngle(), 90.0);
    EXPECT_DOUBLE_EQ(half.root->SpanAngle(), 180.0);
}

TEST(RingMenuLayoutTest, LevelRatiosApplyOnlyWhenTheyMatchTheLevels)
{
    Laid laid(1);
    RingMenu* b = laid.Sub(laid.root.get(), laid.root->Items().first());
    RingMenuItem* b1 = laid.Add(b, "b1");
    // Each ratio is the outer edge of its level, and the edge of the level before serves as the
    // inner one. They are used when their number equals the number of levels; otherwise the range
    // from 0.4 to 0.85 is divided evenly, (0.85 - 0.4) / 2 = 0.225 per level, which puts the
    // border at 0.625.
    laid.root->SetMenuLevelRatio(0, 0.4);
    laid.root->SetMenuLevelRatio(1, 0.7);
    laid.root->SetMenuLevelRatio(2, 1.0);
    laid.root->SetLevels();
    laid.root->CalculateMenuLayout();
    // Two levels, three ratios: equal bands.
    EXPECT_DOUBLE_EQ(laid.root->Items().first()->OuterRadiusRatio(), 0.625);
    EXPECT_DOUBLE_EQ(b1->InnerRadiusRatio(), 0.625);
    EXPECT_DOUBLE_EQ(b1->OuterRadiusRatio(), 0.85);
    RingMenu* c = laid.Sub(b, b1);
    RingMenuItem* c1 = laid.Add(c, "c1");
    // The new menu makes three levels, so the numbering must be renewed before the layout for the
    // three ratios to match.
    laid.root->SetLevels();
    laid.root->CalculateMenuLayout();
    EXPECT_DOUBLE_EQ(laid.root->Items().first()->InnerRadiusRatio(), 0.4);
    // The ratio of level 0 equals the inner radius ratio, so the root's band has no thickness. The
    // next bands run from 0.4 to 0.7 and from 0.7 to 1.0, past the outer ratio of 0.85 that bounds
    // the even division.
    EXPECT_DOUBLE_EQ(laid.root->Items().first()->OuterRadiusRatio(), 0.4);
    EXPECT_DOUBLE_EQ(b1->InnerRadiusRatio(), 0.4);
    EXPECT_DOUBLE_EQ(b1->OuterRadiusRatio(), 0.7);
    EXPECT_DOUBLE_EQ(c1->InnerRadiusRatio(), 0.7);
    EXPECT_DOUBLE_EQ(c1->OuterRadiusRatio(), 1.0);
}

struct SubMenuCase {
    bool centred;
    double subStart;
    double firstItem;
};

class SubMenuPlacementTest : public ::testing::TestWithParam<SubMenuCase> {};

TEST_P(SubMenuPlacementTest, HangsFromItsParentItem)
{
    const SubMenuCase c = GetParam();
    Laid laid(1);
    RingMenuItem* parent = laid.root->Items().first();
    // Without this the root's single item would be given the whole circle. With it the layout
    // keeps the 30 to 90 degrees set on the item below.
    laid.root->SetMenuItemIndividualAnglesSpecified(true);
    parent->SetStartAngle(30.0);
    parent->SetSpanAngle(60.0);
    RingMenu* sub = laid.Sub(laid.root.get(), parent);
    sub->SetSubMenuBasePointCentered(c.centred);
    for (const char* text : {"s1", "s2", "s3"})
        laid.Add(sub, text);
    laid.root->SetLevels();
    laid.root->CalculateMenuLayout();
    // Three items of 60 degrees make an arc of 180. Centred on the parent's middle at 60, it
    // starts at 60 - 90 = -30, which stays negative. Not centred, it starts at 268 and ends at
    // 448, that is 88, two degrees before the parent's end at 90.
    EXPECT_DOUBLE_EQ(sub->StartAngle(), c.subStart);
    EXPECT_DOUBLE_EQ(sub->SpanAngle(), 180.0);
    EXPECT_DOUBLE_EQ(sub->Items()[0]->StartAngle(), c.firstItem);
    EXPECT_DOUBLE_EQ(sub->Items()[1]->StartAngle(), c.firstItem + 60.0);
}

INSTANTIATE_TEST_SUITE_P(Anchors, SubMenuPlacementTest,
                         ::testing::Values(SubMenuCase{true, -30.0, -30.0}, SubMenuCase{false, 268.0, 268.0}));

TEST(RingMenuLayoutTest, ManySubItemsShareTheFullCircle)
{
    Laid laid(1);
    RingMenu* sub = laid.Sub(laid.root.get(), laid.root->Items().first());
    for (int i = 0; i < 7; ++i)
        laid.Add(sub, QString::number(i));
    laid.root->SetLevels();
    // Seven items at the default 60 degrees would need 420, a span that SetSpanAngle refuses with
    // an exception. The layout has to limit the arc to 360 first and then give each item a
    // seventh, about 51.4 degrees.
    EXPECT_NO_THROW(laid.root->CalculateMenuLayout());
    EXPECT_DOUBLE_EQ(sub->SpanAngle(), 360.0);
    EXPECT_DOUBLE_EQ(sub->Items()[3]->SpanAngle(), 360.0 / 7.0);
}

TEST(RingMenuLayoutTest, GrowingItemsFillWhatTheOthersLeave)
{
    // The growing item is tried in every position, each time on a fresh menu, because the items
    // after it have to shift. Three items of 30 leave 180 - 90 = 90 for it; with the second one
    // growing, the starts are 0, 30, 120 and 150.
    for (int growing = 0; growing < 4; ++growing) {
        Laid laid(4);
        laid.root->SetMenuItemTotalAnglesSpecified(true);
        laid.root->SetMenuItemTotalStartAngle(0.0);
        laid.root->SetMenuItemTotalSpanAngle(180.0);
        laid.root->SetSubItemSpanAngle(30.0);
        laid.root->Items()[growing]->SetGrowSpanAngleToFill(true);
        laid.root->CalculateMenuLayout();
        double start = 0.0;
        for (int i = 0; i < 4; ++i) {
            const RingMenuItem* item = laid.root->Items()[i];
            EXPECT_DOUBLE_EQ(item->SpanAngle(), i == growing ? 90.0 : 30.0);
            EXPECT_DOUBLE_EQ(item->StartAngle(), start);
            start += item->SpanAngle();
        }
    }
}

TEST(RingMenuLayoutTest, LayerInfoIsMadeForEveryMenuOfTheTree)
{
    Laid laid(0);
    laid.root->SetMultiLayered(true);
    auto* pie = new RingMenuItem(new QAction("pie", laid.root.get()), nullptr);
    pie->SetIsRing(false);
    laid.root->AddMenuItem(pie);
    RingMenuItem* ring = laid.Add(laid.root.get(), "ring");
    RingMenu* sub = laid.Sub(laid.root.get(), ring);
    laid.Add(sub, "s1");
    // These values are there to be overwritten: the layout started on the root computes the
    // sub-menu's layer as 0.625 to 0.85.
    sub->SetMultiLayerInfo(1, 0.1, 0.2);
    laid.root->CalculateMenuLayout();
    const auto& base = laid.root->MultiLayerInfo();
    EXPECT_DOUBLE_EQ(base.value(0).InnerRadiusRatio, 0.4);
    // Layer 0 holds the pie and ends where it begins, at the inner ratio. Layer 1 takes the first
    // half of the range from 0.4 to 0.85, and the sub-menu's layer the second half.
    EXPECT_DOUBLE_EQ(base.value(0).OuterRadiusRatio, 0.4);
    EXPECT_DOUBLE_EQ(base.value(1).InnerRadiusRatio, 0.4);
    EXPECT_DOUBLE_EQ(base.value(1).OuterRadiusRatio, 0.625);
    EXPECT_DOUBLE_EQ(sub->MultiLayerInfo().value(1).InnerRadiusRatio, 0.625);
    EXPECT_DOUBLE_EQ(sub->MultiLayerInfo().value(1).OuterRadiusRatio, 0.85);
    // The pie has ring items on the next layer: it fills only its inner circle.
    EXPECT_LT(pie->OuterCircleRect().width(), 280.0);
    // The item now names a layer that has no entry in the root's layer info. The layout throws in
    // that case and does not fall back to other radii.
    ring->SetLevel(2);
    try {
        laid.root->CalculateMenuLayout();
        ADD_FAILURE() << "a layer without info was laid out";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Level not found in Layer Info.");
    }
}

TEST(RingMenuLayoutTest, AMenuOfPiesGetsNoCentreDisc)
{
    Laid laid(0);
    laid.root->SetDummyInnerCircle(true);
    auto* pie = new RingMenuItem(new QAction("pie", laid.root.get()), nullptr);
    pie->SetIsRing(false);
    laid.root->AddMenuItem(pie);
    laid.root->CalculateMenuLayout();
    // The layout itself takes back the flag set above, so the getter reports what was laid out,
    // not what was asked for.
    EXPECT_FALSE(laid.root->DummyInnerCircle());
    EXPECT_EQ(laid.root->DummyItem(), nullptr);
    Laid rings(3);
    rings.root->SetDummyInnerCircle(true);
    rings.root->CalculateMenuLayout();
    ASSERT_NE(rings.root->DummyItem(), nullptr);
    EXPECT_TRUE(rings.root->DummyItem()->IsDummy());
    EXPECT_FALSE(rings.root->DummyItem()->IsRing());
}

// One arc with the expected widget size, the ring centre in widget coordinates, and the shift from
// the full square to the widget.
struct VirtualSizeCase {
    double start;
    double span;
    QSize widget;
    QPoint centre;
    QPoint offset;
};

class VirtualSizeTest : public ::testing::TestWithParam<VirtualSizeCase> {};

TEST_P(VirtualSizeTest, TheWidgetCoversTheQuadrantsOfTheArc)
{
    const VirtualSizeCase c = GetParam();
    RingMenu menu(nullptr);
    menu.SetStartAngle(c.start);
    menu.SetSpanAngle(c.span);
    // The widget size is derived from the arc, so the angles are set first. For 0 to 90 degrees
    // the upper right quadrant is enough: 140 x 140, with the ring centre at its lower left
    // corner. The offset takes the square's centre there: (140, 140) + (-140, 0) = (0, 140). For a
    // full circle the centre is 139, because QRect's integer centre of 0 to 279 rounds down.
    menu.SetVirtualSize(280, 280);
    EXPECT_EQ(menu.size(), c.widget);
    EXPECT_EQ(menu.VirtualCenter(), c.centre);
    EXPECT_EQ(menu.ItemOffset(), c.offset);
    EXPECT_EQ(menu.VirtualRect(), QRect(0, 0, 280, 280));
}

INSTANTIATE_TEST_SUITE_P(Arcs, VirtualSizeTest,
                         ::testing::Values(VirtualSizeCase{270.0, 360.0, {280, 280}, {139, 139}, {0, 0}},
                                           VirtualSizeCase{0.0, 360.0, {280, 280}, {139, 139}, {0, 0}},
                                           VirtualSizeCase{0.0, 90.0, {140, 140}, {0, 140}, {-140, 0}},
                                           VirtualSizeCase{0.0, 180.0, {280, 140}, {140, 140}, {0, 0}},
                                           VirtualSizeCase{90.0, 180.0, {140, 280}, {140, 140}, {0, 0}},
                                           VirtualSizeCase{180.0, 180.0, {280, 140}, {140, 0}, {0, -140}},
                                           VirtualSizeCase{270.0, 180.0, {140, 280}, {0, 140}, {-140, 0}},
                                           VirtualSizeCase{270.0, 90.0, {140, 140}, {0, 0}, {-140, -140}}));

TEST(RingMenuPlacementTest, MoveToCentresTheRingsOnThePoint)
{
    RingMenu menu(nullptr);
    menu.SetVirtualSize(280, 280);
    menu.MoveTo(100, 100);
    // The point minus the virtual centre gives the corner: 100 - 139 = -39. The display offset set
    // next is added on top, so x becomes -34.
    EXPECT_EQ(menu.pos(), QPoint(-39, -39));
    menu.SetDisplayOffset(QPoint(5, 0));
    menu.MoveTo(QPoint(100, 100));
    EXPECT_EQ(menu.pos(), QPoint(-34, -39));
    // The drawn size is the virtual size times the maximum size ratio: 280 * 0.9 = 252.
    EXPECT_EQ(menu.GetActualSize(), 252);
}

TEST(RingMenuPlacementTest, NearAnEdgeTheMenuMovesOntoTheRegion)
{
    RingMenu menu(nullptr);
    menu.SetVirtualSize(280, 280);
    const QRegion view(QRect(0, 0, 800, 600));
    // 30 pixels from the left edge the ring (252 across) would reach past it.
    ASSERT_TRUE(menu.AdjustRingMenuPos(QPoint(30, 300), view, true));
    const QPoint centre = menu.pos() + menu.VirtualCenter();
    // Twice the shift of the visible part's centre: the visible part spans
    // 0 .. 30 + 125, whose centre (77) lies 47 right of the point.
    EXPECT_NEAR(centre.x(), 30 + 2 * 47, 2);
    EXPECT_NEAR(centre.y(), 300, 2);
    // With the last argument false the menu is put straight on the point, even though part of it
    // then lies outside the region.
    ASSERT_TRUE(menu.AdjustRingMenuPos(QPoint(30, 300), view, false));
    EXPECT_EQ(menu.pos() + menu.VirtualCenter(), QPoint(30, 300));
    const QPoint before = menu.pos();
    // Two refusals: first the point is outside the region, then the region of 100 x 100 is smaller
    // than the ring of 252. A refusal returns false and leaves the menu where it was.
    EXPECT_FALSE(menu.AdjustRingMenuPos(QPoint(900, 300), view, true));
    EXPECT_FALSE(menu.AdjustRingMenuPos(QPoint(50, 50), QRegion(QRect(0, 0, 100, 100)), true));
    EXPECT_EQ(menu.pos(), before);
}

} // namespace
} // namespace Kvl::UiToolkit
