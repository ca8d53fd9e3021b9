/*
 * Keeps the state and painting steps behind ProgressIndicator, with separate steps for backdrop,
 * ring, text and button. The ring tables, both animations, the completion timer and the button's
 * path live here, so the painting steps and the widget work on the same data.
 */
#pragma once

#include "ui_toolkit/progress/CircularItemPrivate.h"

#include <QColor>
#include <QCursor>
#include <QPainterPath>
#include <QVector>

#include <memory>

class QPropertyAnimation;
class QTimer;

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT ProgressIndicatorPrivate : public CircularItemPrivate {
public:
    ProgressIndicatorPrivate();
    ~ProgressIndicatorPrivate() override;

    void Initialize() override;
    // The ring, filled up to the current progress.
    void PaintBackground(QPainter* painter) override;
    // The percentage, fitted to the centred square.
    void PaintText(QPainter* painter) override;

    void PaintBackdrop(QPainter* painter, const QRect& rect);
    void PaintButton(QPainter* painter);
    void CreateAnimations(QObject* target);
    // The tables agree in size: one vector per colour stop, one colour per vertical stop.
    bool RingTablesMatch() const;

    int CurrentProgress = 0;
    int LoopingProgress = 0;
    QColor BackColor1;
    QColor BackColor2;
    QColor InnerBackColor;
    QColor ButtonBorderColor;
    QColor ButtonColor;
    QVector<QColor> RingBackColors;
    // Indexed by colour stop, then by vertical stop: three stops with two vertical stops take
    // three vectors of two colours.
    QVector<QVector<QColor>> RingColors;
    QVector<double> RingColorStops;
    QVector<double> RingColorVerticalStops;
    QColor tickColor;
    QPropertyAnimation* progressAnimation = nullptr;
    int progressDuration = 800;
    QPropertyAnimation* loopAnimation = nullptr;
    QColor textShadowColor;
    bool loopSuppressed = false;
    QColor loopHighlightColor;
    int loopLength = 10;
    int loopStep = 50;
    // A shared_ptr fixes its deleter when it receives the timer, so the forward declaration of
    // QTimer is enough in this header.
    std::shared_ptr<QTimer> completionTimer;
    bool ShowButtonWhenComplete = true;
    bool pressed = false;
    QPainterPath buttonPath;
    QCursor handCursor;
    QCursor normalCursor;
    bool ShowText = true;

private:
    QColor FilledColor(int stop, int vertical, double turn) const;
};

} // namespace Kvl::UiToolkit
