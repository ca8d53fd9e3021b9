/*
 * Arranges items in a grid around a key image three columns wide, or enlarges the key image alone
 * while photos fly back to a pile. The caller fills the regions, sets bounds, spacing and pile,
 * then calls GenerateLayout. That turns group sizes into row and column counts, derives one slot
 * size for the grid and adds a flight per moving item to one shared animation group. Views on the
 * key image's scene stay disabled until the group finishes, and a request made meanwhile is held
 * until then. Items are held by plain pointer and not deleted here, so they must outlive their
 * place in the lists.
 */
#include "PlanGridLayout.h"

#include "GraphicsPhotoItem.h"
#include "GroupedPhotoItemBorder.h"
#include "PlanGridLayoutPrivate.h"

#include <ui_toolkit/image/ImageCover.h>

#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

namespace {

// Items fly at 0.6 pixels per millisecond.
constexpr double ITEM_SPEED_PX_PER_MS = 0.6;
// On a switch to key image mode the enlargement starts this much later than the flights back to
// the pile.
constexpr int KEY_IMAGE_DELAY_MS = 400;
// Spacing is halved at most this often; below a pixel it cannot help.
constexpr int MAX_SPACING_HALVINGS = 16;

int CeilDiv(int a, int b)
{
    // A divisor of 0 gives 0, so a side group without columns gets no rows; 7 items in columns of
    // 3 give (7 + 2) / 3 = 3.
    return b > 0 ? (a + b - 1) / b : 0;
}

int CeilSqrt(int n)
{
    return int(std::ceil(std::sqrt(double(n))));
}

// The largest rectangle of the aspect inside the box, at the box's top-left;
// empty for sizes of 0 or less.
QSizeF FitInside(const QSizeF& aspect, const QSizeF& box)
{
    // Guards the divisions below, and lets callers detect an unusable size by testing the result
    // for emptiness.
    if (aspect.width() <= 0 || aspect.height() <= 0 || box.width() <= 0 || box.height() <= 0) {
        return QSizeF(0, 0);
    }
    const double ratio = aspect.width() / aspect.height();
    // A shape relatively wider than the box is limited by width, otherwise by height: 200 x 100 in
    // a 100 x 100 box gives 100 x 50.
    if (ratio > box.width() / box.height()) {
        return QSizeF(box.width(), box.width() / ratio);
    }
    return QSizeF(box.height() * ratio, box.height());
}

// Halves the spacing while the usable length is negative, within bounds; the
// usable length is never below 0.
double UsableLength(double length, double& spacing, int multiplier, double reserve)
{
    double usable = length - spacing * multiplier - 2 * reserve;
    // The spacing is a reference, so halving it changes the caller's value too. With length 100,
    // spacing 60, multiplier 3 and no reserve, usable is -80; one halving to 30 makes it 10. A
    // multiplier of 0 or less skips the loop, since smaller gaps could not free any length.
    for (int i = 0; usable < 0 && i < MAX_SPACING_HALVINGS && spacing >= 1.0 && multiplier > 0; ++i) {
        spacing /= 2;
        usable = length - spacing * multiplier - 2 * reserve;
    }
    return std::max(usable, 0.0);
}

} // namespace

// The larger side group is made roughly square and the smaller one adapts to its row count. With 5
// left and 2 right, the left takes 3 columns and 2 rows, the right 1 column, and with 3 for the
// key image the grid has 7 columns.
PlanGridCounts PlanGridCounts::For(int top, int bottom, int left, int right)
{
    PlanGridCounts counts;
    const int sideColumns = std::max(CeilSqrt(left), CeilSqrt(right));
    const int sideRows = sideColumns > 0 ? CeilDiv(std::max(left, right), sideColumns) : 0;
    const int otherColumns = sideRows > 0 ? CeilDiv(std::min(left, right), sideRows) : 0;
    counts.leftColumns = left >= right ? sideColumns : otherColumns;
    counts.rightColumns = left >= right ? otherColumns : sideColumns;
    counts.columns = sideColumns + otherColumns + 3;
    // More than three full rows above and below together widen a narrow grid to 8 columns, which
    // keeps those groups flatter. In the 7-column example this happens from 22 items on.
    if (counts.columns < 8 && top + bottom > 3 * counts.columns) {
        counts.columns = 8;
        if (counts.leftColumns < 2 && counts.rightColumns < 2) {
            counts.leftColumns = 2;
            counts.rightColumns = 2;
        } else if (counts.leftColumns < 2) {
            // Of 8 columns the key image takes 3, leaving 5 for the sides: with no left group the
            // right one gets all 5.
            counts.rightColumns = 5 - counts.leftColumns;
        } else if (counts.rightColumns < 2) {
            counts.leftColumns = 5 - counts.rightColumns;
        }
    }
    // Rows are counted only now because the widening above may have changed the columns. The band
    // beside the key image must be as tall as the taller side.
    counts.topRows = CeilDiv(top, counts.columns);
    counts.bottomRows = CeilDiv(bottom, counts.columns);
    counts.leftRows = CeilDiv(left, counts.leftColumns);
    counts.rightRows = CeilDiv(right, counts.rightColumns);
    counts.bandRows = std::max(counts.leftRows, counts.rightRows);
    return counts;
}

PlanGridLayout::PlanGridLayout() : d(std::make_unique<PlanGridLayoutPrivate>())
{
    d->group = new QParallelAnimationGroup(this);
}

// The group is a child of this object and is deleted by the base destructor, after the private
// data is gone, so it is stopped while that data still exists.
PlanGridLayout::~PlanGridLayout()
{
    d->group->stop();
    delete d->imageCover.data();
}

void PlanGridLayout::SetBoundsRect(const QRectF& rect)
{
    d->boundingRect = rect;
}

QRectF PlanGridLayout::GetBoundingRect() const
{
    return d->boundingRect;
}

void PlanGridLayout::SetPileRect(const QRectF& rect)
{
    // The stored pile is 3 units smaller on each side, so PileRect does not return what was passed
    // in: 100 x 80 comes back as 94 x 74. Its top-left and width set where flights from the pile
    // start and how small the items are there.
    d->pileRect = rect.adjusted(3, 3, -3, -3);
}

QRectF PlanGridLayout::PileRect() const
{
    return d->pileRect;
}

void PlanGridLayout::SetHorizontalMargin(double margin)
{
    d->horizontalMargin = margin;
}

void PlanGridLayout::SetVerticalMargin(double margin)
{
    d->verticalMargin = margin;
}

void PlanGridLayout::SetKeyImageScale(double scale)
{
    d->keyImageScale = scale;
}

// Kept free below the grid only; the enlarged key image is centred in the full bounds.
void PlanGridLayout::SetAdditionalBottomMargin(double margin)
{
    d->additionalBottomMargin = margin;
}

void PlanGridLayout::SetHorizontalSpacing(double spacing)
{
    d->horizontalSpacing = spacing;
}

void PlanGridLayout::SetVerticalSpacing(double spacing)
{
    d->verticalSpacing = spacing;
}

// Can be smaller than the value last set, because a grid layout that runs short of width halves
// the stored spacing and does not restore it.
double PlanGridLayout::HorizontalSpacing() const
{
    return d->horizontalSpacing;
}

double PlanGridLayout::VerticalSpacing() const
{
    return d->verticalSpacing;
}

void PlanGridLayout::AppendItem(QGraphicsItem& item, ERegion region)
{
    AddItem(item, region, false);
}

void PlanGridLayout::PrependItem(QGraphicsItem& item, ERegion region)
{
    AddItem(item, region, true);
}

// Both public insertions end here. The list stores the address of the item, and its position
// matters: the first slots filled are those nearest the key image.
void PlanGridLayout::AddItem(QGraphicsItem& item, ERegion region, bool front)
{
    QList<QGraphicsItem*>& list = d->items[region];
    if (front) {
        list.prepend(&item);
    } else {
        list.append(&item);
    }
    // The bounds only grow here, by a rectangle at the origin, so a bounds rectangle set earlier
    // may be enlarged by adding a large item.
    const QRectF bounds = item.boundingRect();
    d->boundingRect =
        d->boundingRect.united(QRectF(0, 0, bounds.width() * d->keyImageFactor, bounds.height() * d->keyImageFactor));
    // Appending a key image drops every receiver of the mode signal, so connections meant for the
    // new one must be made after this call.
    if (region == ERegion_KeyImage && !front) {
        disconnect(this, &PlanGridLayout::InKeyImageMode, nullptr, nullptr);
    }
}

// Forgets the items without deleting or hiding them. The bounds become empty too, and the grid
// layout does nothing until they are set again or an item with a size is added. Borders, spacing
// and mode are kept.
void PlanGridLayout::ClearItems()
{
    disconnect(this, &PlanGridLayout::InKeyImageMode, nullptr, nullptr);
    d->boundingRect = QRectF();
    d->items.clear();
}

unsigned int PlanGridLayout::GetCount(ERegion region) const
{
    const auto found = d->items.find(region);
    // Looks the region up without creating it. Null entries count as well, since they keep a slot
    // in the grid.
    return found == d->items.end() ? 0u : static_cast<unsigned int>(found->second.size());
}

void PlanGridLayout::AddBorder(ERegion region, GroupedPhotoItemBorder* border)
{
    d->borders[region] = border;
}

// Only the first call creates the cover; while it exists, later calls ignore their parent
// argument.
void PlanGridLayout::CreateImageCoverWidget(QWidget* parent)
{
    if (!d->imageCover) {
        d->imageCover = new ImageCover(parent);
    }
}

QWidget* PlanGridLayout::ImageCoverWidget() const
{
    return d->imageCover;
}

void PlanGridLayout::SetImageCoverImage(QPixmap& image)
{
    if (d->imageCover) {
        d->imageCover->SetImage(image);
    }
}

void PlanGridLayout::SetImageCoverGeometry(const QRect& rect)
{
    if (d->imageCover) {
        d->imageCover->setGeometry(rect);
    }
}

bool PlanGridLayout::KeyImageMode() const
{
    return d->keyImageMode;
}

// Moves nothing by itself; the next GenerateLayout applies the mode. The change flag stays set
// until a layout has used it, even when that layout is postponed by a running animation.
void PlanGridLayout::SetKeyImageMode(bool on)
{
    if (on != d->keyImageMode) {
        d->keyImageMode = on;
        d->modeChanged = true;
    }
}

bool PlanGridLayout::IsAnimating() const
{
    return d->group->state() != QAbstractAnimation::Stopped;
}

PlanGridCounts PlanGridLayout::LastCounts() const
{
    return d->lastCounts;
}

QSizeF PlanGridLayout::LastSlotSize() const
{
    return d->lastSlot;
}

void PlanGridLayout::AddImage(GraphicsPhotoItem*) {}

void PlanGridLayout::Paint(QPainter*, const QRect&) {}

GraphicsPhotoItem* PlanGridLayout::MouseOn(QPoint, QPoint)
{
    return nullptr;
}

bool PlanGridLayout::GetImageCenter(GraphicsPhotoItem*, QPoint, QPoint&)
{
    return false;
}

bool PlanGridLayout::PointInLayout(QPoint)
{
    return false;
}

// The first entry of the key region is the key image; null when the region is missing or empty, so
// callers must test it.
QGraphicsItem* PlanGridLayout::KeyItem() const
{
    const auto found = d->items.find(ERegion_KeyImage);
    return found == d->items.end() || found->second.isEmpty() ? nullptr : found->second.first();
}

// Disabling records the views, so enabling works even if the key image has left its scene or been
// removed by then. Without a key image in a scene nothing is disabled.
void PlanGridLayout::SetViewsEnabled(bool enabled)
{
    if (enabled) {
        for (const QPointer<QGraphicsView>& view : qAsConst(d->disabledViews)) {
            // A view may be destroyed while the items are flying; its guarded pointer is then
            // null.
            if (view) {
                view->setEnabled(true);
            }
        }
        d->disabledViews.clear();
        return;
    }
    QGraphicsItem* key = KeyItem();
    if (!key || !key->scene()) {
        return;
    }
    for (QGraphicsView* view : key->scene()->views()) {
        view->setEnabled(false);
        d->disabledViews.append(view);
    }
}

// The point is ignored. While items are flying the request is only noted, so several requests
// during one flight lead to a single new layout that uses the latest settings.
void PlanGridLayout::GenerateLayout(QPoint&)
{
    if (IsAnimating()) {
        d->layoutPending = true;
        return;
    }
    emit InKeyImageMode(d->keyImageMode);
    SetViewsEnabled(false);
    // Removes the Hide connections that an earlier key image layout made; otherwise photos placed
    // in the new grid would vanish when this flight ends.
    disconnect(d->group, &QAbstractAnimation::finished, nullptr, nullptr);
    connect(d->group, &QAbstractAnimation::finished, this, &PlanGridLayout::OnLayoutAnimationCompleted);
    if (d->keyImageMode) {
        LayoutKeyImage();
    } else {
        LayoutGrid();
    }
    // Cleared only after the layout has read it, so that repeating the key image layout in the
    // same mode places items directly instead of flying them.
    d->modeChanged = false;
    d->group->start();
    emit RecalcImageFrameSizes();
}

void PlanGridLayout::OnLayoutAnimationCompleted()
{
    // Deletes the finished animations; left in the group, they would play again with the next
    // layout.
    d->group->clear();
    SetViewsEnabled(true);
    if (d->layoutPending) {
        // Reset before the new layout starts, or its completion would trigger yet another one
        // without end.
        d->layoutPending = false;
        QPoint unused;
        GenerateLayout(unused);
    }
}

// Adds the move and the scaling of one item to the shared group, which takes ownership of the
// animations. Nothing moves until GenerateLayout starts the group.
void PlanGridLayout::AnimateItem(QGraphicsItem* item, const QPointF& fromPos, const QPointF& toPos, double fromScale,
                                 double toScale, const QEasingCurve& posCurve, const QEasingCurve& scaleCurve,
                                 int delayMs)
{
    if (std::abs(fromPos.x() - toPos.x()) < 1e-12 && std::abs(fromPos.y() - toPos.y()) < 1e-12
        && fromScale == toScale) {
        return;
    }
    // Property animations need a QObject, so a plain graphics item jumps straight to its end
    // state, without flight or delay.
    QGraphicsObject* object = item->toGraphicsObject();
    if (!object) {
        item->setPos(toPos);
        item->setScale(toScale);
        item->show();
        return;
    }
    // The time follows the horizontal plus vertical distance: 300 across and 60 down give 360 /
    // 0.6 = 600 ms. An item that only changes scale gets 0 ms and takes its final size at once.
    const int duration = int(std::ceil((toPos - fromPos).manhattanLength() / ITEM_SPEED_PX_PER_MS));
    QAnimationGroup* target = d->group;
    // A delayed flight is wrapped as a pause followed by its own parallel group, so the move and
    // the scaling still run together while other items start without waiting.
    if (delayMs > 0) {
        auto* sequence = new QSequentialAnimationGroup;
        sequence->addPause(delayMs);
        auto* parallel = new QParallelAnimationGroup;
        sequence->addAnimation(parallel);
        d->group->addAnimation(sequence);
        target = parallel;
    }
    auto* scale = new QPropertyAnimation(object, "scale");
    scale->setStartValue(fromScale);
    scale->setEndValue(toScale);
    scale->setEasingCurve(scaleCurve);
    scale->setDuration(duration);
    scale->setLoopCount(1);
    auto* pos = new QPropertyAnimation(object, "pos");
    pos->setStartValue(fromPos);
    pos->setEndValue(toPos);
    pos->setEasingCurve(posCurve);
    pos->setDuration(duration);
    pos->setLoopCount(1);
    target->addAnimation(scale);
    target->addAnimation(pos);
    item->show();
}

// Gives the shape of a slot; only its ratio matters to FitInside. When all items are the same size
// as the key image, slots take that shape and photos fill them. One differing item, or no key
// image, makes the slots square.
QSizeF PlanGridLayout::CommonAspect() const
{
    QGraphicsItem* key = KeyItem();
    if (!key) {
        return QSizeF(100, 100);
    }
    const QSizeF keySize = key->boundingRect().size();
    for (const auto& [region, list] : d->items) {
        for (QGraphicsItem* item : list) {
            if (!item) {
                continue;
            }
            const QSizeF size = item->boundingRect().size();
            if (std::abs(size.width() - keySize.width()) > 1e-5 || std::abs(size.height() - keySize.height()) > 1e-5) {
                return QSizeF(100, 100);
            }
        }
    }
    return keySize;
}

// Flies an item from the pile to its slot, wherever it was before, and extends the occupied area
// that later becomes the group's border.
void PlanGridLayout::PlaceInSlot(QGraphicsItem* item, const QRectF& slot, QRectF& occupied)
{
    const QSizeF bounds = item->boundingRect().size();
    const QSizeF fitted = FitInside(bounds, slot.size());
    item->setCursor(Qt::PointingHandCursor);
    if (bounds.width() <= 0 || fitted.width() <= 0) {
        return;
    }
    const double pileScale = d->pileRect.width() / bounds.width();
    // Both scales are relative to the item's own width: a 400 x 300 item in a 100 x 100 slot fits
    // as 100 x 75 and ends at scale 0.25, at the slot's top-left.
    AnimateItem(item, d->pileRect.topLeft(), slot.topLeft(), pileScale, fitted.width() / bounds.width(),
                QEasingCurve::OutQuad, QEasingCurve::InQuad, 0);
    occupied = occupied.united(QRectF(slot.topLeft(), fitted));
}

// Rows fill outward from the key image; a row with fewer items than slots is
// centred.
QRectF PlanGridLayout::PlaceRows(ERegion region, const QRectF& block, const QSizeF& slot, int perRow, bool upward)
{
    QRectF occupied;
    const QList<QGraphicsItem*>& list = d->items[region];
    const int rows = CeilDiv(list.size(), perRow);
    const double stepX = slot.width() + d->horizontalSpacing;
    const double stepY = slot.height() + d->verticalSpacing;
    for (int i = 0; i < list.size(); ++i) {
        const int row = i / perRow;
        const int remaining = list.size() - row * perRow;
        // Half of the free slots, rounded down, go before a short row: 7 items at 5 per row leave
        // 2 in the second, which start at column (5 - 2) / 2 = 1.
        const int column = i % perRow + (perRow - std::min(perRow, remaining)) / 2;
        // Above the key image the first row must be the lowest one, so the row order is flipped
        // there.
        const int rowFromTop = upward ? rows - 1 - row : row;
        if (QGraphicsItem* item = list.at(i)) {
            PlaceInSlot(item, QRectF(QPointF(block.x() + column * stepX, block.y() + rowFromTop * stepY), slot),
                        occupied);
        }
    }
    return occupied;
}

// Columns fill outward from the key image, each top-down; a column with fewer
// items than slots is centred.
QRectF PlanGridLayout::PlaceColumns(ERegion region, const QRectF& block, const QSizeF& slot, int perColumn,
                                    bool leftward)
{
    QRectF occupied;
    const QList<QGraphicsItem*>& list = d->items[region];
    const double stepX = slot.width() + d->horizontalSpacing;
    const double stepY = slot.height() + d->verticalSpacing;
    for (int i = 0; i < list.size(); ++i) {
        // The caller passes a region that has items, which makes perColumn at least 1 and this
        // division valid.
        const int column = i / perColumn;
        const int remaining = list.size() - column * perColumn;
        const int row = i % perColumn + (perColumn - std::min(perColumn, remaining)) / 2;
        // Leftward columns are measured from the block's right edge, next to the key image: with
        // width 320, slots of 100 and gaps of 10 they start at 220, 110 and 0 from the block's
        // left.
        const double x =
            leftward ? block.x() + block.width() - slot.width() - column * stepX : block.x() + column * stepX;
        if (QGraphicsItem* item = list.at(i)) {
            PlaceInSlot(item, QRectF(QPointF(x, block.y() + row * stepY), slot), occupied);
        }
    }
    return occupied;
}

// Regions without a border are skipped. The outline lies one spacing outside the photos, using the
// spacing left after any halving.
void PlanGridLayout::UpdateBorder(ERegion region, const QRectF& occupied)
{
    const auto found = d->borders.find(region);
    if (found == d->borders.end() || !found->second) {
        return;
    }
    found->second->setRect(
        occupied.adjusted(-d->horizontalSpacing, -d->verticalSpacing, d->horizontalSpacing, d->verticalSpacing));
}

// Works from the top down, as the position of the band depends on the height of the top group, and
// that of the bottom group on both.
void PlanGridLayout::LayoutGrid()
{
    if (d->boundingRect.width() <= 0 || d->boundingRect.height() <= 0) {
        return;
    }
    QRectF area = d->boundingRect;
    area.setHeight(std::max(0.0, area.height() - d->additionalBottomMargin));
    const int a = GetCount(ERegion_Top);
    const int b = GetCount(ERegion_Bottom);
    const int c = GetCount(ERegion_Left);
    const int e = GetCount(ERegion_Right);
    PlanGridCounts counts = PlanGridCounts::For(a, b, c, e);
    // Without side groups the key image keeps a band of one row of its own.
    counts.bandRows = std::max(counts.bandRows, 1);
    d->lastCounts = counts;
    const int columns = counts.columns;
    const int totalRows = counts.TotalRows();

    const double usableWidth = UsableLength(area.width(), d->horizontalSpacing, columns - 3, d->horizontalReserve);
    const double usableHeight = UsableLength(area.height(), d->verticalSpacing, totalRows - 3, d->verticalReserve);
    const QSizeF slot = FitInside(CommonAspect(), QSizeF(usableWidth / columns, usableHeight / totalRows));
    d->lastSlot = slot;
    // Read after UsableLength, which may have halved the members; taken earlier, these copies
    // would disagree with the steps used in PlaceRows and PlaceColumns.
    const double hs = d->horizontalSpacing;
    const double vs = d->verticalSpacing;

    const QSizeF grid((columns - 1) * hs + columns * slot.width(), (totalRows - 1) * vs + totalRows * slot.height());
    double x0 = 0;
    double y0 = 0;
    double width = 0;
    // Only the centred origin and the width come from this fit; the slots keep the size found
    // above.
    const QSizeF fitted = FitInside(grid, area.size());
    if (!fitted.isEmpty()) {
        x0 = area.x() + (area.width() - fitted.width()) / 2;
        y0 = area.y() + (area.height() - fitted.height()) / 2;
        width = fitted.width();
    }

    double topHeight = 0;
    if (a > 0) {
        topHeight = counts.topRows * slot.height() + (counts.topRows - 1) * vs;
        UpdateBorder(ERegion_Top, PlaceRows(ERegion_Top, QRectF(x0, y0, width, topHeight), slot, columns, true));
    }
    // Without a top group its height is 0 and the band moves up by itself.
    const double bandY = y0 + topHeight + d->verticalReserve;
    const double bandHeight = counts.bandRows * slot.height() + (counts.bandRows - 1) * vs;
    double keyX = x0;
    if (c > 0) {
        const double leftWidth = counts.leftColumns * slot.width() + (counts.leftColumns - 1) * hs;
        UpdateBorder(ERegion_Left,
                     PlaceColumns(ERegion_Left, QRectF(x0, bandY, leftWidth, bandHeight), slot, counts.leftRows, true));
        keyX = x0 + leftWidth + hs;
    }
    // The key image spans three slots and the two gaps between them: slots of 100 with gaps of 10
    // give a width of 320.
    const QRectF keyBlock(keyX, bandY, 3 * slot.width() + 2 * hs, bandHeight);
    if (QGraphicsItem* key = KeyItem()) {
        key->setCursor(Qt::PointingHandCursor);
        const QSizeF bounds = key->boundingRect().size();
        const QSizeF keySize = FitInside(bounds, keyBlock.size());
        if (!keySize.isEmpty()) {
            d->keyTargetScale = keySize.width() / bounds.width();
            d->keyTargetPos = QPointF(keyBlock.x() + (keyBlock.width() - keySize.width()) / 2,
                                      keyBlock.y() + (keyBlock.height() - keySize.height()) / 2);
            // Unlike the other items, the key image flies from where it is now, so leaving key
            // image mode shrinks it smoothly into the grid.
            AnimateItem(key, key->pos(), d->keyTargetPos, key->scale(), d->keyTargetScale, QEasingCurve::OutQuad,
                        QEasingCurve::InQuad, 0);
            UpdateBorder(ERegion_KeyImage, QRectF(d->keyTargetPos, keySize));
        }
    }
    if (e > 0) {
        const double rightWidth = counts.rightColumns * slot.width() + (counts.rightColumns - 1) * hs;
        UpdateBorder(ERegion_Right,
                     PlaceColumns(ERegion_Right, QRectF(keyBlock.right() + hs, bandY, rightWidth, bandHeight), slot,
                                  counts.rightRows, false));
    }
    if (b > 0) {
        const double bottomHeight = counts.bottomRows * slot.height() + (counts.bottomRows - 1) * vs;
        UpdateBorder(ERegion_Bottom,
                     PlaceRows(ERegion_Bottom, QRectF(x0, bandY + bandHeight + d->verticalReserve, width, bottomHeight),
                               slot, columns, false));
    }
}

// Enlarges the key image in the centre of the bounds and sends the others away, flying only if the
// mode has just changed.
void PlanGridLayout::LayoutKeyImage()
{
    const QRectF bounds = d->boundingRect;
    if (QGraphicsItem* key = KeyItem()) {
        key->unsetCursor();
        const QSizeF size = key->boundingRect().size();
        if (size.width() > 0 && size.height() > 0) {
            // The longer side decides the scale. With bounds of 1000 x 800 at the origin and a
            // factor of 0.5, a 400 x 200 image gets 500 / 400 = 1.25, becomes 500 x 250 and is
            // placed at (250, 275).
            const double scale = size.width() > size.height() ? bounds.width() * d->keyImageFactor / size.width()
                                                              : bounds.height() * d->keyImageFactor / size.height();
            const QPointF pos(bounds.center().x() - size.width() * scale / 2,
                              bounds.center().y() - size.height() * scale / 2);
            if (d->modeChanged) {
                AnimateItem(key, key->pos(), pos, key->scale(), scale, QEasingCurve::InQuart, QEasingCurve::InQuart,
                            KEY_IMAGE_DELAY_MS);
            } else {
                key->setPos(pos);
                key->setScale(scale);
            }
        }
    }
    for (const auto& [region, list] : d->items) {
        if (region == ERegion_KeyImage) {
            continue;
        }
        for (QGraphicsItem* item : list) {
            if (!item) {
                continue;
            }
            item->unsetCursor();
            auto* photo = dynamic_cast<GraphicsPhotoItem*>(item);
            const double width = item->boundingRect().width();
            // Other item types have no Hide slot to call when the flight ends, and an item without
            // width has no pile scale, so both disappear at once.
            if (!photo || width <= 0) {
                item->hide();
                continue;
            }
            const double scale = d->pileRect.width() / width;
            if (d->modeChanged) {
                AnimateItem(item, item->pos(), d->pileRect.topLeft(), item->scale(), scale, QEasingCurve::InQuart,
                            QEasingCurve::InQuart, 0);
                // Hiding now would make the flight invisible, so it waits for the whole group to
                // finish.
                connect(d->group, &QAbstractAnimation::finished, photo, &GraphicsPhotoItem::Hide);
            } else {
                item->setPos(d->pileRect.topLeft());
                item->setScale(scale);
                item->hide();
            }
        }
    }
}

} // namespace Kvl::UiToolkit
