#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/dialog/SDialog.h>

#include <QColor>

#include <memory>

namespace Kvl::UiToolkit {

class ProgressBarGraph;
class ProgressBarNode;
class ProgressBarPrivate;

// A tab-shaped frameless strip that draws the stages of a job as a row of
// nodes joined by edges, with a circular indicator over the active stage.
// Pending stages are dashed and pale, completed and active ones solid.
class KVL_UI_TOOLKIT_EXPORT ProgressBar : public SDialog {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor SolidInnerBorderColor READ SolidInnerBorderColor WRITE SetSolidInnerBorderColor)
    Q_PROPERTY(QColor SolidInnerGradientColor1 READ SolidInnerGradientColor1 WRITE SetSolidInnerGradientColor1)
    Q_PROPERTY(QColor SolidInnerGradientColor2 READ SolidInnerGradientColor2 WRITE SetSolidInnerGradientColor2)
    Q_PROPERTY(QColor DashedInnerBorderColor READ DashedInnerBorderColor WRITE SetDashedInnerBorderColor)
    Q_PROPERTY(QColor DashedInnerBackColor READ DashedInnerBackColor WRITE SetDashedInnerBackColor)

public:
    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;

    // Takes the graph over and deletes the one held before; null is ignored.
    void SetGraph(ProgressBarGraph* graph);
    ProgressBarGraph* Graph() const;
    // The percentage of the active stage: shown by the indicator.
    void UpdateBar(int percent);

    // Colours take effect at the next repaint (frame) or geometry update (stages).
    QColor BorderColor() const;
    void SetBorderColor(const QColor& color);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor SolidInnerBorderColor() const;
    void SetSolidInnerBorderColor(const QColor& color);
    QColor SolidInnerGradientColor1() const;
    void SetSolidInnerGradientColor1(const QColor& color);
    QColor SolidInnerGradientColor2() const;
    void SetSolidInnerGradientColor2(const QColor& color);
    QColor DashedInnerBorderColor() const;
    void SetDashedInnerBorderColor(const QColor& color);
    QColor DashedInnerBackColor() const;
    void SetDashedInnerBackColor(const QColor& color);

signals:
    void Progressed(int percent);
    void ProgressCompleteForward();
    void DoubleClicked(Kvl::UiToolkit::ProgressBarNode* node);

protected:
    ProgressBar(ProgressBarPrivate& dd, QWidget* parent);

    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Lays the graph out again; the base's outline step does not run.
    void resizeEvent(QResizeEvent* event) override;

    std::unique_ptr<ProgressBarPrivate> d;

private:
    void Construct();
    void UpdateGeometry(const QRect& rect);
    void UpdatePensAndBrushes(const QRect& graphRect);
    void PlaceIndicatorOverActiveNode();
};

} // namespace Kvl::UiToolkit
