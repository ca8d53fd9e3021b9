#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/window/ArrowedWindow.h>
#include <ui_base/window/EDirection.h>
#include <ui_base/window/EWidgetsAlign.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QRect>

class QWidget;

namespace Kvl::UiBase {

class WidgetPosCalculatorPrivate;

// Computes where a popup goes beside its reference (a widget or a global
// point): the sides are tried in priority order, each candidate checked against
// the area popups may use. Arrowed popups get their arrow chosen and, when the
// window would leave that area, slid along its edge. Moves nothing itself.
//
// Positions are in the popup's parent's coordinates, or global ones for a
// popup without parent.
class KVL_UI_BASE_EXPORT WidgetPosCalculator : public QObject {
    Q_OBJECT

public:
    using ArrowPair = QPair<ArrowedWindow::SArrowParam, EDirection>;

    explicit WidgetPosCalculator(QObject* parent = nullptr);
    ~WidgetPosCalculator() override;

    WidgetPosCalculator(const WidgetPosCalculator&) = delete;
    WidgetPosCalculator& operator=(const WidgetPosCalculator&) = delete;

    void SetWidget(QWidget* widget);
    QWidget* Widget() const;
    void SetRefWidget(QWidget* widget);
    QWidget* RefWidget() const;
    void SetRefPoint(const QPoint& globalPoint);
    const QPoint& RefWiget() const;
    void SetBaseOffset(int offset);
    int BaseOffset() const;
    void SetAlignment(EWidgetsAlign alignment);
    EWidgetsAlign Alignment() const;
    void SetAdditionalOffset(const QPoint& offset);
    QPoint AdditionalOffset() const;
    void SetDirection(EDirection direction);
    void SetDirections(const QList<EDirection>& directions);
    const QList<EDirection>& Directions() const;
    EDirection Direction(int unused = 0) const;

    // The top-left position for the popup. widgetRect stands for the popup's
    // rectangle (its rect() when invalid). False, with position untouched,
    // without popup or reference, or when an arrowed placement is asked for a
    // popup that is no ArrowedWindow with an attached widget.
    virtual bool GetPosition(QPoint& position, const QRect& widgetRect = QRect(), bool withArrow = false,
                             const QPoint& arrowPoint = QPoint()) const;

protected:
    WidgetPosCalculator(WidgetPosCalculatorPrivate& d, QObject* parent);

    virtual void Initialize();
    // True when widgetRect at position lies in the free area; otherwise
    // correction says how far the arrow should slide to bring it back.
    virtual bool VerifyPosition(const QPoint& position, const QRect& widgetRect, QPoint& correction) const;

    void GetFullPriorityDirectionList();
    bool GetRefGeometry(QRect& out) const;
    bool GetMaxAvailableMovingArea(QRect& out) const;
    QPoint GetPosition(const QRect& ref, const QRect& widgetRect) const;
    void PrepareArrowParamPairs(const QList<ArrowedWindow::SArrowParam>& arrows, bool autoDecide) const;
    QPoint GetPosition(const ArrowPair& pair, const QRect& ref, const QRect& windowRect, const QPoint& tip) const;
    QPoint GetPosition(const QRect& ref, const QRect& widgetRect, const QPoint& arrowPoint) const;

    // The candidates of the last arrowed placement.
    const QList<ArrowPair>& ArrowPairs() const;

    WidgetPosCalculatorPrivate* const d_ptr;

private:
    bool CanPlaceWithArrow() const;
};

} // namespace Kvl::UiBase
