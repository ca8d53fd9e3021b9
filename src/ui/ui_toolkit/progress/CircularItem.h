/*
 * Keeps the item's state in a separate CircularItemPrivate object, which accessors, geometry and
 * painting share through d_ptr. Qt's resize and paint events are passed on to the virtual OnResize
 * and PaintOn, so a derived item can change either. The properties reach the protected current
 * values by name, which lets a property animation drive them from outside the class. A new target
 * shows only once it has been copied to its current twin, as SetCriticalParams does.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QWidget>

class QGraphicsDropShadowEffect;

namespace Kvl::UiToolkit {

// Declared only, which keeps the layout of the state out of this header; a derived item can pass
// its own extension through the protected constructor.
class CircularItemPrivate;

// One sector of a circle: a ring band or a pie slice, with a border, a caption
// written along its arc (or an image instead) and a drop shadow. Geometry is
// relative to the widget's width and placement is by angles, so items of one
// size can share a centre. Each target value has a current twin that painting
// uses, so that callers and derived items can animate the current ones.
class KVL_UI_TOOLKIT_EXPORT CircularItem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool IsRing READ IsRing WRITE SetIsRing)
    Q_PROPERTY(bool IsAction READ IsAction WRITE SetIsAction)
    Q_PROPERTY(bool IsDummy READ IsDummy WRITE SetIsDummy)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool TextClockwise READ TextClockwise WRITE SetTextClockwise)
    Q_PROPERTY(QColor HoveredBackColor READ HoveredBackColor WRITE SetHoveredBackColor)
    Q_PROPERTY(double SizeRatio READ SizeRatio WRITE SetSizeRatio)
    Q_PROPERTY(double StartAngle READ StartAngle WRITE SetStartAngle)
    Q_PROPERTY(double SpanAngle READ SpanAngle WRITE SetSpanAngle)
    Q_PROPERTY(double InnerRadiusRatio READ InnerRadiusRatio WRITE SetInnerRadiusRatio)
    Q_PROPERTY(double OuterRadiusRatio READ OuterRadiusRatio WRITE SetOuterRadiusRatio)
    Q_PROPERTY(int MinimizedColorAlpha READ MinimizedColorAlpha WRITE SetMinimizedColorAlpha)
    Q_PROPERTY(double MinimizedInnerGapRatio READ MinimizedInnerGapRatio WRITE SetMinimizedInnerGapRatio)
    Q_PROPERTY(double InnerGapRatio READ InnerGapRatio WRITE SetInnerGapRatio)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(QColor HoveredTextColor READ HoveredTextColor WRITE SetHoveredTextColor)
    Q_PROPERTY(int FadedColorAlpha READ FadedColorAlpha WRITE SetFadedColorAlpha)
    Q_PROPERTY(int CurrentColorAlpha READ CurrentColorAlpha WRITE SetCurrentColorAlpha)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE SetShowBorder)
    Q_PROPERTY(double CurrentSizeRatio READ CurrentSizeRatio WRITE SetCurrentSizeRatio)
    Q_PROPERTY(double CurrentAngle READ CurrentAngle WRITE SetCurrentAngle)
    Q_PROPERTY(double CurrentSpanAngle READ CurrentSpanAngle WRITE SetCurrentSpanAngle)
    Q_PROPERTY(double CurrentInnerRadiusRatio READ CurrentInnerRadiusRatio WRITE SetCurrentInnerRadiusRatio)
    Q_PROPERTY(double CurrentOuterRadiusRatio READ CurrentOuterRadiusRatio WRITE SetCurrentOuterRadiusRatio)
    Q_PROPERTY(QColor CurrentBorderColor READ CurrentBorderColor WRITE SetCurrentBorderColor)
    Q_PROPERTY(QColor CurrentTextColor READ CurrentTextColor WRITE SetCurrentTextColor)
    Q_PROPERTY(QColor CurrentBackColor READ CurrentBackColor WRITE SetCurrentBackColor)
    Q_PROPERTY(QColor PressedBackColor READ PressedBackColor WRITE SetPressedBackColor)
    Q_PROPERTY(bool UseImageAsText READ UseImageAsText WRITE SetUseImageAsText)
    Q_PROPERTY(double ImageOpacity READ ImageOpacity WRITE SetImageOpacity)
    Q_PROPERTY(bool CenterImageOrigin READ CenterImageOrigin WRITE SetCenterImageOrigin)
    Q_PROPERTY(bool InvertImageColorWhenHovered READ InvertImageColorWhenHovered WRITE SetInvertImageColorWhenHovered)
    Q_PROPERTY(QColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(QColor ShadowFadeColor READ ShadowFadeColor WRITE SetShadowFadeColor)
    Q_PROPERTY(double ShadowColorAlpha READ ShadowColorAlpha WRITE SetShadowColorAlpha)
    Q_PROPERTY(double ShadowFadeColorAlpha READ ShadowFadeColorAlpha WRITE SetShadowFadeColorAlpha)
    Q_PROPERTY(double CurrentInnerGapRatio READ CurrentInnerGapRatio WRITE SetCurrentInnerGapRatio)

public:
    // The shape is not built here but at the first resize, when the width is known.
    explicit CircularItem(bool isRing = true, const QString& text = QString(), QWidget* parent = nullptr);
    ~CircularItem() override;

    // The item creates the effect during construction and deletes it in its destructor, so callers
    // must not delete it.
    QGraphicsDropShadowEffect* GetShadow() const;
    // The colour argument is not applied: the effect keeps its colour and only
    // its alpha changes.
    void SetShadow(bool enabled, double blurRadius, QPointF offset, double alpha, const QColor& color);
    // Loads the image and an inverted copy; the image is shown first.
    void SetImage(const QString& fileName);
    // Sets the three targets and copies every target into its current value.
    void SetCriticalParams(double sizeRatio, double startAngle, double spanAngle);

    bool IsRing() const;
    // Rebuilds the outline and the text arc at once, unlike the plain setters, which only store a
    // value.
    void SetIsRing(bool isRing);
    bool IsAction() const;
    void SetIsAction(bool isAction);
    bool IsDummy() const;
    void SetIsDummy(bool isDummy);
    QString Text() const;
    void SetText(const QString& text);
    QFont Font() const;
    // The caption's own font, separate from QWidget::font(). Setting it measures the characters
    // again.
    void SetFont(QFont font);
    bool TextClockwise() const;
    void SetTextClockwise(bool clockwise);
    QColor HoveredBackColor() const;
    void SetHoveredBackColor(const QColor& color);
    double SizeRatio() const;
    // Fraction of the widget's width that the full circle takes, such as 90 pixels of 100 at 0.9.
    void SetSizeRatio(double ratio);
    double StartAngle() const;
    // In degrees, counterclockwise from three o'clock; the sector reaches from here to start plus
    // span.
    void SetStartAngle(double angle);
    double SpanAngle() const;
    // A span of 360 gives a closed circle, with no radial edges and no outward shift.
    void SetSpanAngle(double angle);
    double InnerRadiusRatio() const;
    // Fraction of the circle's radius: the inner edge of a ring's band, but the outer edge of a
    // pie slice.
    void SetInnerRadiusRatio(double ratio);
    double OuterRadiusRatio() const;
    void SetOuterRadiusRatio(double ratio);
    int MinimizedColorAlpha() const;
    void SetMinimizedColorAlpha(int alpha);
    double MinimizedInnerGapRatio() const;
    void SetMinimizedInnerGapRatio(double ratio);
    double InnerGapRatio() const;
    // Trims both edges of a ring's band, or the arc of a pie slice, by this fraction of the
    // radius: 0.02 of 45 is 0.9 pixels.
    void SetInnerGapRatio(double ratio);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor BorderColor() const;
    void SetBorderColor(const QColor& color);
    QColor TextColor() const;
    void SetTextColor(const QColor& color);
    QColor HoveredTextColor() const;
    void SetHoveredTextColor(const QColor& color);
    int FadedColorAlpha() const;
    void SetFadedColorAlpha(int alpha);
    int CurrentColorAlpha() const;
    void SetCurrentColorAlpha(int alpha);
    bool ShowBorder() const;
    void SetShowBorder(bool show);
    QColor PressedBackColor() const;
    void SetPressedBackColor(const QColor& color);
    bool UseImageAsText() const;
    // The image then replaces the caption and is drawn upright, whatever the item's angle.
    void SetUseImageAsText(bool use);
    bool CenterImageOrigin() const;
    void SetCenterImageOrigin(bool centre);
    bool InvertImageColorWhenHovered() const;
    void SetInvertImageColorWhenHovered(bool invert);
    QColor ShadowColor() const;
    void SetShadowColor(const QColor& color);
    QColor ShadowFadeColor() const;
    void SetShadowFadeColor(const QColor& color);
    double ShadowColorAlpha() const;
    void SetShadowColorAlpha(double alpha);
    double ShadowFadeColorAlpha() const;
    void SetShadowFadeColorAlpha(double alpha);

protected:
    // The item owns dd from here on, so no one else may delete it.
    CircularItem(CircularItemPrivate& dd, QWidget* parent);

    double CurrentSizeRatio() const;
    // Rebuilds the geometry and requests a repaint, so each step of an animation shows. At zero
    // nothing is painted.
    void SetCurrentSizeRatio(double ratio);
    double CurrentAngle() const;
    void SetCurrentAngle(double angle);
    double CurrentSpanAngle() const;
    void SetCurrentSpanAngle(double angle);
    double CurrentInnerRadiusRatio() const;
    void SetCurrentInnerRadiusRatio(double ratio);
    double CurrentOuterRadiusRatio() const;
    void SetCurrentOuterRadiusRatio(double ratio);
    QColor CurrentBorderColor() const;
    void SetCurrentBorderColor(const QColor& color);
    QColor CurrentTextColor() const;
    void SetCurrentTextColor(const QColor& color);
    QColor CurrentBackColor() const;
    void SetCurrentBackColor(const QColor& color);
    double CurrentInnerGapRatio() const;
    void SetCurrentInnerGapRatio(double ratio);
    double ImageOpacity() const;
    // From 0, the initial value, at which the image is invisible, to 1 for the image as loaded.
    void SetImageOpacity(double opacity);

    // An override should call this version, which builds the paths that PaintOn draws.
    virtual void OnResize(const QRect& rect);
    // Draws with the painter it is given; an override must not open a second one on the widget
    // while paintEvent's is active.
    virtual void PaintOn(QPainter* painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The pointer is fixed but the object is not, which lets const getters read it and painting
    // swap colours in it. The destructor deletes it.
    CircularItemPrivate* const d_ptr;

private:
    // Shared by both constructors. It runs before the body of a derived constructor, so values set
    // there replace the initial ones.
    void Construct();
};

} // namespace Kvl::UiToolkit
