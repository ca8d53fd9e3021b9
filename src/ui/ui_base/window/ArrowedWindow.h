#pragma once

#include "kvl_ui_base_export.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QGraphicsDropShadowEffect;

namespace Kvl::UiBase {

class ArrowedWindowPrivate;

// Frameless frame of arrowed popups: holds one attached widget and paints
// around it a rounded body with an arrow pointing at the popup's reference.
// It sizes itself from the attached widget, the arrow and its margins.
class KVL_UI_BASE_EXPORT ArrowedWindow : public QWidget {
    Q_OBJECT

public:
    // Where the arrow stands on the attached widget's rectangle; the comment
    // gives the default direction (degrees as QTransform::rotate measures them).
    enum EArrowPosition {
        eArrowPositionNone = 0,        // ignored
        eArrowPositionTop = 1,         // top centre, 270
        eArrowPositionBottom = 2,      // bottom centre, 90
        eArrowPositionLeft = 3,        // left centre, 180
        eArrowPositionRight = 4,       // right centre, 0
        eArrowPositionTopLeft = 5,     // 225
        eArrowPositionTopRight = 6,    // 315
        eArrowPositionBottomRight = 7, // 45
        eArrowPositionBottomLeft = 8   // 135
    };

    struct KVL_UI_BASE_EXPORT SArrowParam {
        SArrowParam() = default;
        SArrowParam(EArrowPosition position, int length, bool customAngle, int angle, int apexAngle,
                    bool horizontalOffset, int offset);
        bool operator==(const SArrowParam& other) const;
        bool operator!=(const SArrowParam& other) const { return !(*this == other); }

        EArrowPosition position = eArrowPositionBottom;
        int length = 10;              // anchor to tip, pixels
        bool customAngle = false;     // false: preparing sets angle from position
        int angle = 90;               // anchor to tip direction, degrees
        int apexAngle = 90;           // opening angle at the tip, degrees
        bool horizontalOffset = true; // offset moves the anchor along x (else y)
        int offset = 0;               // shift of the anchor along its edge
        QPoint anchor;                // computed, attached widget's coordinates
    };

    explicit ArrowedWindow(QWidget* parent = nullptr);
    ~ArrowedWindow() override;

    ArrowedWindow(const ArrowedWindow&) = delete;
    ArrowedWindow& operator=(const ArrowedWindow&) = delete;

    void AttachWidget(QWidget* widget);
    QWidget* DetachWidget();
    QWidget* AttachedWidget() const;

    void SetArrow(const SArrowParam& arrow);
    void SetArrow(EArrowPosition position, int length, bool customAngle, int angle, int apexAngle,
                  bool horizontalOffset, int offset);
    void AddArrow(const SArrowParam& arrow);
    void AddArrow(EArrowPosition position, int length, bool customAngle, int angle, int apexAngle,
                  bool horizontalOffset, int offset);
    // The offered arrows; the current arrow is appended first when missing.
    const QList<SArrowParam>& GetArrowParams() const;
    bool GetCurrentArrowParam(SArrowParam& out) const;
    // Prepares arrow in place, draws it and reports the resulting window size
    // and arrow tip. False without an attached widget or for position none.
    bool GetArrowWindowSize(SArrowParam& arrow, QSize& size, QPoint& tip);

    QPoint GetArrowPoint() const;
    QRect GetBounds() const;
    QPainterPath GetOutline() const;
    // What the outline is filled with when painted.
    QColor GetOutlineFillColor() const;

    void GenerateLayout();

    void SetBorder(const QColor& colour, int width, Qt::PenStyle penStyle, Qt::PenJoinStyle joinStyle);
    void SetRoundCornerRadius(int radius);
    void SetContentMargin(int margin);
    void SetAutoDecideArrowPosition(bool autoDecide);
    bool AutoDecideArrowPosition() const;

    void EnableShadow(bool enable);
    bool IsShadowEnabled() const;
    QGraphicsDropShadowEffect& GetShadow() const;

    void SetPartialBackgroundColor(bool enable, const QRect& rect, const QColor& colour);
    QRect GetPartialBackgroundRect() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    ArrowedWindow(ArrowedWindowPrivate& d, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    virtual void Initialize();

    QWidget* InternalWidget() const;

    ArrowedWindowPrivate* const d_ptr;

private:
    QSize RebuildGeometry();
    void ShapeToOutline();
    void PrepareArrow(SArrowParam& arrow) const;
};

} // namespace Kvl::UiBase
