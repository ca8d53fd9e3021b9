#pragma once

#include "kvl_ui_toolkit_export.h"
#include "ui_toolkit/progress/CircularItem.h"

#include <QColor>
#include <QVector>

namespace Kvl::UiToolkit {

class ProgressIndicatorPrivate;

// A circular progress display: a ring that fills clockwise with a colour
// gradient from 0 to 100 with ticks on the unfilled part, a highlight running
// along the filled part, and the percentage in the middle; at 100 a forward
// button takes the percentage's place. Progress changes are animated.
class KVL_UI_TOOLKIT_EXPORT ProgressIndicator : public CircularItem {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor1 READ BackColor1 WRITE SetBackColor1)
    Q_PROPERTY(QColor BackColor2 READ BackColor2 WRITE SetBackColor2)
    Q_PROPERTY(QColor InnerBackColor READ InnerBackColor WRITE SetInnerBackColor)
    Q_PROPERTY(QColor ButtonColor READ ButtonColor WRITE SetButtonColor)
    Q_PROPERTY(QColor ButtonBorderColor READ ButtonBorderColor WRITE SetButtonBorderColor)
    Q_PROPERTY(QVector<QColor> RingBackColors READ RingBackColors WRITE SetRingBackColors)
    Q_PROPERTY(QVector<QVector<QColor>> RingColors READ RingColors WRITE SetRingColors)
    Q_PROPERTY(QVector<double> RingColorStops READ RingColorStops WRITE SetRingColorStops)
    Q_PROPERTY(QVector<double> RingColorVerticalStops READ RingColorVerticalStops WRITE SetRingColorVerticalStops)
    Q_PROPERTY(int CurrentProgress READ CurrentProgress WRITE SetCurrentProgress)
    Q_PROPERTY(int LoopingProgress READ LoopingProgress WRITE SetLoopingProgress)
    Q_PROPERTY(bool ShowButtonWhenComplete READ ShowButtonWhenComplete WRITE SetShowButtonWhenComplete)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)

public:
    explicit ProgressIndicator(QWidget* parent = nullptr);
    ~ProgressIndicator() override;

    QColor BackColor1() const;
    void SetBackColor1(const QColor& color);
    QColor BackColor2() const;
    void SetBackColor2(const QColor& color);
    QColor InnerBackColor() const;
    void SetInnerBackColor(const QColor& color);
    QColor ButtonColor() const;
    void SetButtonColor(const QColor& color);
    QColor ButtonBorderColor() const;
    void SetButtonBorderColor(const QColor& color);
    // One colour per vertical stop, for the part not yet filled.
    QVector<QColor> RingBackColors() const;
    void SetRingBackColors(const QVector<QColor>& colors);
    // One vector per colour stop, each with one colour per vertical stop.
    QVector<QVector<QColor>> RingColors() const;
    void SetRingColors(const QVector<QVector<QColor>>& colors);
    // Fractions of a turn; a single stop paints the filled part in one colour vector.
    QVector<double> RingColorStops() const;
    void SetRingColorStops(const QVector<double>& stops);
    // Across the ring, 0 at the outer edge and 1 at the inner edge.
    QVector<double> RingColorVerticalStops() const;
    void SetRingColorVerticalStops(const QVector<double>& stops);
    int CurrentProgress() const;
    void SetCurrentProgress(int progress);
    int LoopingProgress() const;
    void SetLoopingProgress(int progress);
    bool ShowButtonWhenComplete() const;
    void SetShowButtonWhenComplete(bool show);
    bool ShowText() const;
    void SetShowText(bool show);

signals:
    void Completed();
    void ProgressCompleteForward();

public slots:
    // 0 to 100; 0 returns the display to 0 at once.
    void OnProgress(int value);
    void OnLoopAnimFinished();

protected slots:
    void OnCompleted();
    void OnTimerTimeOut();

protected:
    ProgressIndicator(ProgressIndicatorPrivate& dd, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    ProgressIndicatorPrivate* const d_indicator;

private:
    void Construct();
    bool ButtonShown() const;
};

} // namespace Kvl::UiToolkit
