#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenuItemColors.h>

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QWidget>

#include <memory>

class QAction;
class QGraphicsDropShadowEffect;

namespace Kvl::UiBase {
class BaseViewController;
}

namespace Kvl::UiToolkit {

class RingMenuItemBasePrivate;

// One segment of a ring menu: a transparent child widget of the menu that
// paints a sector of an annulus (a ring item) or a wedge or disc drawn from the
// centre (a pie item), and offers that outline for hit testing. Angles are
// degrees counter-clockwise from 3 o'clock (y downward); radii are ratios of
// the item radius. The layout writes target values; the painted Current values
// follow them, at once (ApplyTargetValues) or animated by derived items.
class KVL_UI_TOOLKIT_EXPORT RingMenuItemBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool IsRing READ IsRing WRITE SetIsRing)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool TextClockwise READ TextClockwise WRITE SetTextClockwise)
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* Colors READ Colors WRITE SetColors)
    Q_PROPERTY(double SizeRatio READ SizeRatio WRITE SetSizeRatio)
    Q_PROPERTY(double StartAngle READ StartAngle WRITE SetStartAngle)
    Q_PROPERTY(double SpanAngle READ SpanAngle WRITE SetSpanAngle)
    Q_PROPERTY(double InnerRadiusRatio READ InnerRadiusRatio WRITE SetInnerRadiusRatio)
    Q_PROPERTY(double OuterRadiusRatio READ OuterRadiusRatio WRITE SetOuterRadiusRatio)
    Q_PROPERTY(double CenterOffsetGap READ CenterOffsetGap WRITE SetCenterOffsetGap)
    Q_PROPERTY(double InterLevelGap READ InterLevelGap WRITE SetInterLevelGap)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE SetShowBorder)
    Q_PROPERTY(double CurrentSizeRatio READ CurrentSizeRatio WRITE SetCurrentSizeRatio)
    Q_PROPERTY(double CurrentAngle READ CurrentAngle WRITE SetCurrentAngle)
    Q_PROPERTY(double CurrentSpanAngle READ CurrentSpanAngle WRITE SetCurrentSpanAngle)
    Q_PROPERTY(double CurrentInnerRadiusRatio READ CurrentInnerRadiusRatio WRITE SetCurrentInnerRadiusRatio)
    Q_PROPERTY(double CurrentOuterRadiusRatio READ CurrentOuterRadiusRatio WRITE SetCurrentOuterRadiusRatio)
    Q_PROPERTY(QColor CurrentBorderColor READ CurrentBorderColor WRITE SetCurrentBorderColor)
    Q_PROPERTY(QColor CurrentTextColor READ CurrentTextColor WRITE SetCurrentTextColor)
    Q_PROPERTY(QColor CurrentBackColor READ CurrentBackColor WRITE SetCurrentBackColor)
    Q_PROPERTY(QColor CurrentShadowColor READ CurrentShadowColor WRITE SetCurrentShadowColor)
    Q_PROPERTY(bool UseImageAsText READ UseImageAsText WRITE SetUseImageAsText)
    Q_PROPERTY(double ImageOpacity READ ImageOpacity WRITE SetImageOpacity)
    Q_PROPERTY(bool CenterImageOrigin READ CenterImageOrigin WRITE SetCenterImageOrigin)
    Q_PROPERTY(double ShadowColorAlpha READ ShadowColorAlpha WRITE SetShadowColorAlpha)
    Q_PROPERTY(double CurrentCenterOffsetGap READ CurrentCenterOffsetGap WRITE SetCurrentCenterOffsetGap)
    Q_PROPERTY(double CurrentInterLevelGap READ CurrentInterLevelGap WRITE SetCurrentInterLevelGap)
    Q_PROPERTY(QRect MaskRectangle READ MaskRectangle WRITE SetMaskRectangle)

public:
    RingMenuItemBase(QAction* action, UiBase::BaseViewController* controller, QWidget* parent = nullptr);
    ~RingMenuItemBase() override;

    virtual void OnGeometryChanged(const QRect& bounds);
    virtual bool IsExpanded() const;
    virtual void PaintOn(QPainter* painter);

    // Copies every target value to its Current value; no geometry rebuild, no repaint.
    void ApplyTargetValues();
    void SetCriticalParams(double sizeRatio, double startAngle, double spanAngle);

    const QAction* Action() const;
    QAction* GetAction() const;
    UiBase::BaseViewController* Controller() const;
    QString Text() const;
    void SetText(const QString& text);

    bool IsRing() const;
    void SetIsRing(bool ring);
    int Level() const;
    void SetLevel(int level);
    bool TextClockwise() const;
    void SetTextClockwise(bool clockwise);
    RingMenuItemColors* Colors() const;
    void SetColors(RingMenuItemColors* colors);
    QFont Font() const;
    void SetFont(QFont font);

    double SizeRatio() const;
    void SetSizeRatio(double ratio);
    double StartAngle() const;
    void SetStartAngle(double angle);
    double SpanAngle() const;
    void SetSpanAngle(double angle);
    double InnerRadiusRatio() const;
    void SetInnerRadiusRatio(double ratio);
    double OuterRadiusRatio() const;
    void SetOuterRadiusRatio(double ratio);
    double CenterOffsetGap() const;
    void SetCenterOffsetGap(double gap);
    double CurrentCenterOffsetGap() const;
    void SetCurrentCenterOffsetGap(double gap);
    double InterLevelGap() const;
    void SetInterLevelGap(double gap);
    double CurrentInterLevelGap() const;
    void SetCurrentInterLevelGap(double gap);

    double CurrentSizeRatio() const;
    void SetCurrentSizeRatio(double ratio);
    double CurrentAngle() const;
    void SetCurrentAngle(double angle);
    double CurrentSpanAngle() const;
    void SetCurrentSpanAngle(double angle);
    double CurrentInnerRadiusRatio() const;
    void SetCurrentInnerRadiusRatio(double ratio);
    double CurrentOuterRadiusRatio() const;
    void SetCurrentOuterRadiusRatio(double ratio);
    QColor CurrentBackColor() const;
    void SetCurrentBackColor(QColor color);
    QColor CurrentBorderColor() const;
    void SetCurrentBorderColor(QColor color);
    QColor CurrentTextColor() const;
    void SetCurrentTextColor(QColor color);
    // Invalid while no drop-shadow effect is attached.
    QColor CurrentShadowColor() const;
    void SetCurrentShadowColor(QColor color);

    bool ShowBorder() const;
    void SetShowBorder(bool show);
    bool UseImageAsText() const;
    void SetUseImageAsText(bool use);
    double ImageOpacity() const;
    void SetImageOpacity(double opacity);
    bool CenterImageOrigin() const;
    void SetCenterImageOrigin(bool center);
    double ShadowColorAlpha() const;
    void SetShadowColorAlpha(double alpha);
    void SetImage(const QString& fileName);
    bool GrowSpanAngleToFill() const;
    void SetGrowSpanAngleToFill(bool grow);
    void SetFullSizePie(bool full);

    QPoint GeomOffset() const;
    void SetGeomOffset(QPoint offset);
    QRect VirtualBounds() const;
    void SetVirtualBounds(QRect bounds);
    bool UseMaskRectangle() const;
    void SetUseMaskRectangle(bool use);
    QRect MaskRectangle() const;
    void SetMaskRectangle(QRect mask);
    bool ClipByApplicationFrame() const;
    void SetClipByApplicationFrame(bool clip);

    QString SecondaryText() const;
    void SetSecondaryText(const QString& text);
    const QFont& SecondaryTextFont() const;
    void SetSecondaryTextFont(const QFont& font);

    // The middle of the sector, in widget coordinates.
    QPointF GeomCenter() const;
    // The outline at the target angles in widget coordinates: exactly what is
    // painted once the Current values have reached the targets.
    const QPainterPath& ShapePath() const;
    // What the item paints now, in widget coordinates: the segment where its
    // animation has it, border included; empty while it paints nothing.
    virtual QPainterPath PaintedPath() const;
    QRectF OuterCircleRect() const;
    QRectF InnerCircleRect() const;
    QGraphicsDropShadowEffect* GetShadow() const;
    void SetShadow(bool enable, bool enableOnly, double blurRadius, QPointF offset, double alpha, QColor color);

signals:
    void ShowTooltip(QObject* sender, QPoint cursor, QPainterPath path);
    void HideTooltip();

protected:
    RingMenuItemBase(RingMenuItemBasePrivate& d, QAction* action, UiBase::BaseViewController* controller,
                     QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Tells the menu hosting the item that what it paints has changed shape.
    void NotifyPaintedShapeChanged();

    RingMenuItemBasePrivate* d_func() { return d_ptr.get(); }
    const RingMenuItemBasePrivate* d_func() const { return d_ptr.get(); }

private:
    void SetUpWidget(QAction* action, UiBase::BaseViewController* controller);

    const std::unique_ptr<RingMenuItemBasePrivate> d_ptr;
};

} // namespace Kvl::UiToolkit

Q_DECLARE_METATYPE(Kvl::UiToolkit::RingMenuItemColors*)
