#pragma once

#include "ILayout.h"
#include <kvl_ui_toolkit_export.h>

#include <QEasingCurve>
#include <QPixmap>

#include <memory>

class QGraphicsItem;
class QWidget;

namespace Kvl::UiToolkit {

class GroupedPhotoItemBorder;
class PlanGridLayoutPrivate;

enum ERegion { ERegion_KeyImage = 0, ERegion_Top = 1, ERegion_Bottom = 2, ERegion_Left = 3, ERegion_Right = 4 };

// The counts of a plan grid: columns in all and per side, rows per group and
// the rows of the middle band, where the key image sits between the sides.
struct KVL_UI_TOOLKIT_EXPORT PlanGridCounts {
    int columns = 3;
    int leftColumns = 0;
    int rightColumns = 0;
    int topRows = 0;
    int bottomRows = 0;
    int leftRows = 0;
    int rightRows = 0;
    int bandRows = 0;
    int TotalRows() const { return topRows + bandRows + bottomRows; }
    static PlanGridCounts For(int top, int bottom, int left, int right);
};

// The plan grid: a key image in the middle, four groups of photos around it in
// slots of one size, flown into place by property animations; or, in
// key-image mode, the key image alone, enlarged, the others back on a pile.
class KVL_UI_TOOLKIT_EXPORT PlanGridLayout : public ILayout {
    Q_OBJECT

public:
    PlanGridLayout();
    ~PlanGridLayout() override;

    void SetBoundsRect(const QRectF& rect) override;
    QRectF GetBoundingRect() const;
    void SetPileRect(const QRectF& rect);
    QRectF PileRect() const;
    void SetHorizontalMargin(double margin);
    void SetVerticalMargin(double margin);
    void SetKeyImageScale(double scale);
    void SetAdditionalBottomMargin(double margin);
    void SetHorizontalSpacing(double spacing);
    void SetVerticalSpacing(double spacing);
    double HorizontalSpacing() const;
    double VerticalSpacing() const;

    void AppendItem(QGraphicsItem& item, ERegion region);
    void PrependItem(QGraphicsItem& item, ERegion region);
    void ClearItems();
    unsigned int GetCount(ERegion region) const;
    void AddBorder(ERegion region, GroupedPhotoItemBorder* border);

    void CreateImageCoverWidget(QWidget* parent);
    QWidget* ImageCoverWidget() const;
    void SetImageCoverImage(QPixmap& image);
    void SetImageCoverGeometry(const QRect& rect);

    bool KeyImageMode() const;
    void SetKeyImageMode(bool on);
    bool IsAnimating() const;
    // The counts and slot of the last grid pass.
    PlanGridCounts LastCounts() const;
    QSizeF LastSlotSize() const;

    void AddImage(GraphicsPhotoItem* item) override;
    void GenerateLayout(QPoint& pos) override;
    void Paint(QPainter* painter, const QRect& rect) override;
    GraphicsPhotoItem* MouseOn(QPoint pos, QPoint offset) override;
    bool GetImageCenter(GraphicsPhotoItem* item, QPoint offset, QPoint& centre) override;
    bool PointInLayout(QPoint pos) override;

signals:
    void InKeyImageMode(bool on);
    void RecalcImageFrameSizes();

public slots:
    void OnLayoutAnimationCompleted();

private:
    void AddItem(QGraphicsItem& item, ERegion region, bool front);
    void AnimateItem(QGraphicsItem* item, const QPointF& fromPos, const QPointF& toPos, double fromScale,
                     double toScale, const QEasingCurve& posCurve, const QEasingCurve& scaleCurve, int delayMs);
    void LayoutGrid();
    void LayoutKeyImage();
    QRectF PlaceRows(ERegion region, const QRectF& block, const QSizeF& slot, int perRow, bool upward);
    QRectF PlaceColumns(ERegion region, const QRectF& block, const QSizeF& slot, int perColumn, bool leftward);
    void PlaceInSlot(QGraphicsItem* item, const QRectF& slot, QRectF& occupied);
    void UpdateBorder(ERegion region, const QRectF& occupied);
    QSizeF CommonAspect() const;
    QGraphicsItem* KeyItem() const;
    void SetViewsEnabled(bool enabled);

    std::unique_ptr<PlanGridLayoutPrivate> d;
};

} // namespace Kvl::UiToolkit
