// How a tree of ring menus turns into the geometry of its items: the size,
// angles and radii of every item, level by level (single-layer) or layer by
// layer (multi-layer).
#include "RingMenu.h"
#include "RingMenuPrivate.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>

#include <QAction>
#include <QMap>
#include <QVector>

#include <algorithm>
#include <stdexcept>

namespace Kvl::UiToolkit {

namespace {

namespace VMath = Ostrel::Veridane::Common::Math;

constexpr char kNoLayerInfo[] = "cannot find/create layer info for the ring menu.";
constexpr char kLevelNotFound[] = "Level not found in Layer Info.";

// Pie fill of the placed items: leave as is, fill the outer circle, or not.
enum EPieFill { ePieFillUnchanged = -1, ePieFillInner = 0, ePieFillOuter = 1 };

// True when the middle of the segment lies in the upper half of the circle, both ends included. A
// start of 45 with a span of 90 has its middle at 90 and gives true; a start of 225 with the same
// span has it at 270 and gives false.
bool ReadsClockwise(double start, double span)
{
    double middle = start + span / 2.0;
    while (middle >= 360.0)
        middle -= 360.0;
    while (middle <= -360.0)
        middle += 360.0;
    return (middle > 0.0 || VMath::zero(middle)) && (middle < 180.0 || VMath::equals(middle, 180.0));
}

// Writes the Current radii together with the targets, so a new layout moves the radii at once
// instead of leaving them to an animation.
void SetRadii(RingMenuItem* item, double inner, double outer, int pieFill)
{
    item->SetInnerRadiusRatio(inner);
    item->SetOuterRadiusRatio(outer);
    item->SetCurrentInnerRadiusRatio(inner);
    item->SetCurrentOuterRadiusRatio(outer);
    if (pieFill != ePieFillUnchanged)
        item->SetFullSizePie(pieFill == ePieFillOuter);
}

// Hidden items count too, so hiding a ring changes neither the pie fill nor the depth worked out
// from this.
bool HasRingItem(const RingMenu* menu)
{
    for (const RingMenuItem* item : menu->Items()) {
        if (item->IsRing())
            return true;
    }
    return false;
}

bool HasPieItem(const RingMenu* menu)
{
    for (const RingMenuItem* item : menu->Items()) {
        if (!item->IsRing())
            return true;
    }
    return false;
}

} // namespace

// Picks the edge of the parent item from which its sub-menu extends, two degrees inside that edge.
// With the parent's middle in the right half this is its end angle and startsHere is false; in the
// left half it is its start angle and startsHere is true. A parent from 150 over 60 degrees has
// its middle at 180 and yields 152.
bool RingMenuPrivate::SubMenuBaseAngle(const RingMenuItem* parent, double& angle, bool& startsHere)
{
    double middle = parent->SpanAngle() * 0.5 + parent->StartAngle();
    while (middle > 360.0 || VMath::equals(middle, 360.0))
        middle -= 360.0;
    if (((middle > 0.0 || VMath::zero(middle)) && middle < 90.0) || (middle > 270.0 && middle < 360.0)) {
        angle = parent->StartAngle() + parent->SpanAngle() - 2.0;
        startsHere = false;
        return true;
    }
    if (middle > 90.0 && middle < 270.0) {
        angle = parent->StartAngle() + 2.0;
        startsHere = true;
        return true;
    }
    // Straight up (90) or straight down (270) neither side is preferred; angle and startsHere stay
    // untouched and the caller centres the sub-menu instead.
    return false;
}

// Lays the items end to end, counter-clockwise from start. The two lists run in parallel, so spans
// needs an entry for each placed item.
void RingMenuPrivate::PlaceItems(const QList<RingMenuItem*>& placed, const QList<double>& spans, double start,
                                 double inner, double outer, RingMenu* base, const QRect& bounds, int pieFill)
{
    double angle = start;
    for (int i = 0; i < placed.size(); ++i) {
        RingMenuItem* item = placed.at(i);
        const double span = spans.at(i);
        // The size ratio comes from the base menu even for sub-menu items, which keeps all levels
        // on one common scale.
        item->SetCriticalParams(base->MaximumSizeRatio(), angle, span);
        SetRadii(item, inner, outer, pieFill);
        item->SetTextClockwise(ReadsClockwise(angle, span));
        // Comes after the setters because the item's outline is built from the values they store.
        item->OnGeometryChanged(bounds);
        angle += span;
    }
}

// For items that carry their own angles: start and span are only read, to choose the text
// direction, while size and radii are still imposed by the menu.
void RingMenuPrivate::PlaceIndividually(const QList<RingMenuItem*>& placed, double inner, double outer, RingMenu* base,
                                        const QRect& bounds, int pieFill)
{
    for (RingMenuItem* item : placed) {
        item->SetSizeRatio(base->MaximumSizeRatio());
        SetRadii(item, inner, outer, pieFill);
        item->SetTextClockwise(ReadsClockwise(item->StartAngle(), item->SpanAngle()));
        item->OnGeometryChanged(bounds);
    }
}

namespace {

// The spans of total-angle placement: growing items share what the others leave.
QList<double> TotalAngleSpans(const QList<RingMenuItem*>& placed, int growing, const RingMenu* menu)
{
    QList<double> spans;
    const int count = placed.size();
    for (const RingMenuItem* item : placed) {
        if (growing == 0)
            spans.append(menu->MenuItemTotalSpanAngle() / count);
        else if (item->GrowSpanAngleToFill())
            spans.append((menu->MenuItemTotalSpanAngle() - (count - growing) * menu->SubItemSpanAngle()) / growing);
        else
            spans.append(menu->SubItemSpanAngle());
    }
    return spans;
}

int GrowingCount(const QList<RingMenuItem*>& items)
{
    return int(
        std::count_if(items.begin(), items.end(), [](const RingMenuItem* i) { return i->GrowSpanAngleToFill(); }));
}

} // namespace

// Finds the radial band of one level. The ratios set on the base menu apply only when there is
// exactly one entry per level; otherwise the range is cut into equal bands.
void RingMenuPrivate::LevelRadiusRatios(int level, int levelCount, RingMenu*, RingMenu* base, double& inner,
                                        double& outer)
{
    const double low = base->ItemInnerRadiusRatio();
    const double high = base->ItemOuterRadiusRatio();
    const QMap<int, double>& ratios = base->d_func()->levelRatios;
    if (ratios.size() != levelCount) {
        const double band = (high - low) / levelCount;
        // With a range of 0.4 to 1.0 and three levels, band is 0.2: level 0 gets 0.4 to 0.6 and
        // level 1 gets 0.6 to 0.8. The centre pass, level -1, shares the band of level 0.
        inner = level >= 1 ? low + level * band : low;
        outer = inner + band;
        return;
    }
    // Each stored ratio is the outer edge of its level, so a level begins where the one below it
    // ends. With 0.6 for level 0 and 1.0 for level 1, level 1 spans 0.6 to 1.0.
    const int k = level >= 1 ? level : 0;
    if (k == 0)
        inner = low;
    else if (ratios.contains(k - 1))
        inner = ratios.value(k - 1);
    outer = ratios.contains(k) ? ratios.value(k) : high;
}

// Works out where evenly sized items begin and how wide each one is. The list must not be empty,
// since its size is a divisor. Below level 1 the base menu's own arc is shared out; a sub-menu is
// positioned from its parent item.
void RingMenuPrivate::LevelAngles(const QList<RingMenuItem*>& placed, int level, RingMenu* menu, RingMenu* base,
                                  double& start, double& span, bool& startsHere)
{
    const int count = placed.size();
    if (level < 1) {
        span = base->SpanAngle() / count;
        start = base->StartAngle();
        return;
    }
    const double sum = count * menu->SubItemSpanAngle();
    // A sub-menu never exceeds a full turn: ten items of 40 degrees would need 400, so each
    // shrinks to 36.
    const double total = std::min(sum, 360.0);
    span = total / count;
    // The parent item's target angles are read here, so the menu holding it has to be laid out
    // before this one.
    if (RingMenuItem* parent = menu->ParentMenuItem()) {
        const double middle = parent->StartAngle() + parent->SpanAngle() / 2.0;
        if (menu->SubMenuBasePointCentered()) {
            start = middle - count * span / 2.0;
        } else {
            if (!SubMenuBaseAngle(parent, start, startsHere))
                start = middle - count * span / 2.0;
            if (!startsHere) {
                // start is where the sub-menu ends; it extends clockwise from there.
                start -= total;
                // A parent from 0 over 60 degrees gives an end at 58; three items of 20 then start
                // at -2, which becomes 358.
                while (start < 0.0)
                    start += 360.0;
            }
        }
        // Stores the arc actually used, so that the sub-menu's own start and span match its placed
        // items.
        menu->d_func()->startAngle = start;
        menu->SetSpanAngle(total);
    }
}

// In a multi-layered menu every layer of the base shares out the base's full arc on its own,
// independent of the item count in other layers.
void RingMenuPrivate::LayerAngles(const QList<RingMenuItem*>& placed, RingMenu* menu, RingMenu* base, double& start,
                                  double& span, bool& startsHere)
{
    if (menu == base) {
        span = base->SpanAngle() / placed.size();
        start = base->StartAngle();
        return;
    }
    // Level 1 is passed merely to take the sub-menu branch of LevelAngles, whatever layer is being
    // placed.
    LevelAngles(placed, 1, menu, base, start, span, startsHere);
}

// Places one menu's items in a single-layer layout. Level -1 is the centre pass and takes only pie
// items; the other levels take only ring items, so a base menu with both kinds needs two calls.
void RingMenuPrivate::LayoutMenuLevel(int level, int levelCount, RingMenu* menu, RingMenu* base, const QRect& bounds)
{
    if (!menu || menu->Items().isEmpty())
        return;
    double inner = 0.0;
    double outer = 1.0;
    LevelRadiusRatios(level, levelCount, menu, base, inner, outer);
    const bool anyRing = level < 0 && HasRingItem(menu);
    QList<RingMenuItem*> placed;
    for (RingMenuItem* item : menu->Items()) {
        // At level -1 the test holds for items that are not rings, at other levels for items that
        // are.
        if ((level == -1) != item->IsRing())
            placed.append(item);
    }
    if (placed.isEmpty())
        return;
    // Pies fill the outer circle only if the menu has no ring to leave room for; ring passes leave
    // the setting alone.
    const int pieFill = level == -1 ? (anyRing ? ePieFillInner : ePieFillOuter) : ePieFillUnchanged;
    // The first mode that is set wins: individual angles, then a total angle, then even sizing.
    // With none set the items keep their geometry.
    if (menu->MenuItemIndividualAnglesSpecified()) {
        PlaceIndividually(placed, inner, outer, base, bounds, pieFill);
    } else if (menu->MenuItemTotalAnglesSpecified()) {
        PlaceItems(placed, TotalAngleSpans(placed, GrowingCount(placed), menu), menu->MenuItemTotalStartAngle(), inner,
                   outer, base, bounds, pieFill);
    } else if (menu->MenuItemEvenlySized()) {
        double start = 0.0;
        double span = 0.0;
        bool startsHere = true;
        LevelAngles(placed, level, menu, base, start, span, startsHere);
        PlaceItems(placed, QVector<double>(placed.size(), span).toList(), start, inner, outer, base, bounds, pieFill);
    }
}

void RingMenuPrivate::LayoutMenuLayers(RingMenu* menu, RingMenu* base, const QRect& bounds)
{
    if (!menu || menu->Items().isEmpty())
        return;
    QMap<int, QList<RingMenuItem*>> layers;
    for (RingMenuItem* item : menu->Items()) {
        // Only the base menu drops hidden items. CalculateMenuLayout hides sub-menu items before
        // the layout, and they still need geometry for when they are shown.
        if (menu == base && item->Hidden())
            continue;
        layers[item->Level()].append(item);
    }
    const QMap<int, RingMenuLayerParams>& info = menu->d_func()->layerInfo;
    bool startsHere = true;
    for (auto layer = layers.cbegin(); layer != layers.cend(); ++layer) {
        const int k = layer.key();
        const QList<RingMenuItem*>& group = layer.value();
        // Each Level in use needs an entry in the menu's layer info. Layers are handled in
        // ascending order, so those below the failing one have already been placed when this
        // throws.
        if (!info.contains(k))
            throw std::runtime_error(kLevelNotFound);
        const double inner = info.value(k).InnerRadiusRatio;
        const double outer = info.value(k).OuterRadiusRatio;
        // Only the directly following key counts: with layers 0 and 2 in use, pies of layer 0
        // still fill the outer circle.
        const bool outerLayerUsed = layers.contains(k + 1) && !layers.value(k + 1).isEmpty();
        const int pieFill = outerLayerUsed ? ePieFillInner : ePieFillOuter;
        QList<RingMenuItem*> pies;
        for (RingMenuItem* item : group) {
            if (!item->IsRing())
                pies.append(item);
        }
        if (menu->MenuItemIndividualAnglesSpecified()) {
            PlaceIndividually(group, inner, outer, base, bounds, ePieFillUnchanged);
        } else if (menu->MenuItemTotalAnglesSpecified()) {
            int growing = 0;
            for (const RingMenuItem* item : menu->Items()) {
                if (item->Level() == k && item->GrowSpanAngleToFill())
                    ++growing;
            }
            PlaceItems(group, TotalAngleSpans(group, growing, menu), menu->MenuItemTotalStartAngle(), inner, outer,
                       base, bounds, ePieFillUnchanged);
        } else if (menu->MenuItemEvenlySized()) {
            double start = 0.0;
            double span = 0.0;
            LayerAngles(group, menu, base, start, span, startsHere);
            PlaceItems(group, QVector<double>(group.size(), span).toList(), start, inner, outer, base, bounds,
                       ePieFillUnchanged);
        }
        // The fill is set after placement, so the geometry of the pies is calculated once more
        // with it.
        for (RingMenuItem* pie : pies) {
            pie->SetFullSizePie(pieFill == ePieFillOuter);
            pie->OnGeometryChanged(bounds);
        }
    }
}

// Gives every menu layer info unless all of them have some already. A single menu without info
// causes a rebuild for the whole tree, which replaces entries set by hand on the others.
bool RingMenuPrivate::EnsureLayerInfo(RingMenu* base)
{
    const QList<RingMenu*> menus = base->AllMenus();
    const bool complete =
        std::all_of(menus.begin(), menus.end(), [](const RingMenu* m) { return !m->d_func()->layerInfo.isEmpty(); });
    if (complete)
        return true;
    QMap<const RingMenu*, int> depth;
    int deepest = -1;
    for (const RingMenu* menu : menus) {
        int d = 0;
        if (menu == base) {
            // Rings of the base take up the first band; a base without rings has depth 0, so its
            // sub-menus start at the inner radius.
            d = HasRingItem(base) ? 1 : 0;
        } else {
            d = depth.value(menu->ParentMenu(), HasRingItem(base) ? 1 : 0) + 1;
        }
        depth.insert(menu, d);
        deepest = std::max(deepest, d);
    }
    if (deepest < 0)
        return false;
    const double low = base->ItemInnerRadiusRatio();
    const double high = base->ItemOuterRadiusRatio();
    // Bands are counted over the whole tree. With a range of 0.4 to 1.0 and a deepest level of 2,
    // the base rings get 0.4 to 0.7 and their sub-menus 0.7 to 1.0.
    const double band = deepest > 0 ? (high - low) / deepest : 0.0;
    for (RingMenu* menu : menus) {
        QMap<int, RingMenuLayerParams>& info = menu->d_func()->layerInfo;
        info.clear();
        const bool pies = HasPieItem(menu);
        // The centre layer has equal inner and outer ratios, as pies are drawn from the centre and
        // take no band of their own.
        if (pies)
            info.insert(0, {low, low});
        const int d = depth.value(menu);
        // Keys are per menu, and only 0 and 1 are generated: a sub-menu's rings are its layer 1 at
        // any depth. Items with a higher Level need layer info supplied by the caller.
        if (!(pies && !HasRingItem(menu)) && d != 0)
            info.insert(1, {low + (d - 1) * band, low + d * band});
    }
    return true;
}

// Lays out the whole tree and does nothing unless baseMenu is set. The dummy item and the layer
// info come first because the passes below read both, and the start angle must be settled before
// any span is shared out.
void RingMenu::CalculateMenuLayout()
{
    RingMenuPrivate* d = d_func();
    if (!d->baseMenu)
        return;
    if (d->dummyInnerCircle && !d->dummyItem) {
        if (RingMenuItem* dummy = d->CreateDummyItem()) {
            d->dummyItem = dummy;
            AddMenuItem(dummy, false);
        } else {
            // Clearing the flag keeps later layouts from trying again once no dummy could be made.
            d->dummyInnerCircle = false;
        }
    }
    if (!d->EnsureLayerInfo(this))
        throw std::runtime_error(kNoLayerInfo);
    if (d->defaultStartAngle) {
        d->startAngle = 90.0;
        if (VMath::equals(d->spanAngle, 360.0)) {
            int count = 0;
            for (const RingMenuItem* item : d->items) {
                if (!item->IsSubMenuItem())
                    ++count;
            }
            // Turns the ring back by half an item so that the first one is centred on 12 o'clock:
            // with four items the start is 45 and the first covers 45 to 135.
            if (count > 0)
                d->startAngle = 90.0 - (360.0 / count) / 2.0;
        } else if (VMath::zero(d->spanAngle)) {
            d->spanAngle = 360.0;
        }
    }
    bool centreItems = false;
    for (RingMenuItem* item : AllItems()) {
        if (item->Hidden())
            continue;
        if (!item->IsRing() && !item->IsSubMenuItem())
            centreItems = true;
        // Each layout closes open sub-menus unless they are meant to stay visible.
        if (item->IsSubMenuItem() && !d->alwaysShowSubMenus) {
            item->SetHidden(true);
            item->update();
        }
        if (item->Action() && item->Action()->isCheckable() && item->Action()->isChecked())
            CheckItem(item);
    }
    const QRect bounds = d->virtualRect;
    if (d->multiLayered) {
        for (RingMenu* menu : AllMenus())
            d->LayoutMenuLayers(menu, this, bounds);
        return;
    }
    const int levels = GetMaxLevels();
    // The centre pass runs only when the base has a visible pie item, and is separate because the
    // level passes skip pies.
    if (centreItems)
        d->LayoutMenuLevel(-1, levels, this, this, bounds);
    for (RingMenu* menu : AllMenus())
        d->LayoutMenuLevel(menu->Level(), levels, menu, this, bounds);
}

// Stores the outer edge of a level, replacing an earlier value. Nothing moves until the next
// layout, and the ratios count only on the base menu and once their number equals the number of
// levels.
void RingMenu::SetMenuLevelRatio(int level, double ratio)
{
    d_func()->levelRatios.insert(level, ratio);
}
void RingMenu::ClearMenuLevelRatios()
{
    d_func()->levelRatios.clear();
}

// Applies to this menu's own items; a second call for the same level replaces the first.
void RingMenu::SetMultiLayerInfo(int level, double innerRadiusRatio, double outerRadiusRatio)
{
    d_func()->layerInfo.insert(level, {innerRadiusRatio, outerRadiusRatio});
}

// A live reference: clearing it makes the next layout regenerate the info of all menus in the
// tree.
QMap<int, RingMenuLayerParams>& RingMenu::MultiLayerInfo()
{
    return d_func()->layerInfo;
}

// Fills this menu's info from its own radius range, without regard to other menus. Two ring layers
// between 0.4 and 1.0 become 0.4 to 0.7 and 0.7 to 1.0.
void RingMenu::AutoCreateLayerInfo(bool withCentreLayer, int ringLayerCount)
{
    RingMenuPrivate* d = d_func();
    d->layerInfo.clear();
    const double low = d->itemInnerRadiusRatio;
    const double high = d->itemOuterRadiusRatio;
    if (withCentreLayer && HasPieItem(this))
        d->layerInfo.insert(0, {low, low});
    // A count of zero skips the loop and with it the division. If no centre layer was added
    // either, the info stays empty and the next layout generates it.
    for (int i = 1; i <= ringLayerCount; ++i) {
        const double band = (high - low) / ringLayerCount;
        d->layerInfo.insert(i, {low + (i - 1) * band, low + i * band});
    }
}

} // namespace Kvl::UiToolkit
