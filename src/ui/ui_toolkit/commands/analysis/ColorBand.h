#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/DeviationColors.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

namespace Kvl::UiToolkit {

class ColorBandPrivate;
class DiffAnalysisFlyout;

// The legend of the difference analysis: coloured cells for the signed
// deviations (negative half left or below zero, positive half right or
// above), the tolerance range as a green box with two arrow markers and their
// values, an out-of-range box at each end and tick values in the model's
// unit. Horizontal from the one-argument constructor; upright (as in the
// report) from the two-argument one with true. GUI thread only.
class KVL_UI_TOOLKIT_EXPORT ColorBand : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool IsHorizontal READ IsHorizontal WRITE SetHorizontal)
    Q_PROPERTY(double NegativeMaxROI READ NegativeMaxROI WRITE SetNegativeMaxROI)
    Q_PROPERTY(double PositiveMaxROI READ PositiveMaxROI WRITE SetPositiveMaxROI)
    Q_PROPERTY(double NegativeMaxTolerance READ NegativeMaxTolerance WRITE SetNegativeMaxTolerance)
    Q_PROPERTY(double PositiveMaxTolerance READ PositiveMaxTolerance WRITE SetPositiveMaxTolerance)
    Q_PROPERTY(int NegativeSectionCount READ NegativeSectionCount WRITE SetNegativeSectionCount)
    Q_PROPERTY(int PositiveSectionCount READ PositiveSectionCount WRITE SetPositiveSectionCount)
    Q_PROPERTY(QColor NegativeStartColor READ NegativeStartColor WRITE SetNegativeStartColor)
    Q_PROPERTY(QColor NegativeEndColor READ NegativeEndColor WRITE SetNegativeEndColor)
    Q_PROPERTY(QColor PositiveStartColor READ PositiveStartColor WRITE SetPositiveStartColor)
    Q_PROPERTY(QColor PositiveEndColor READ PositiveEndColor WRITE SetPositiveEndColor)

public:
    explicit ColorBand(QWidget* parent);
    ColorBand(QWidget* parent, bool upright);
    ~ColorBand() override;

    bool IsHorizontal() const;
    void SetHorizontal(bool horizontal); // takes effect at the next layout
    double NegativeMaxROI() const;
    void SetNegativeMaxROI(double value);
    double PositiveMaxROI() const;
    void SetPositiveMaxROI(double value);
    double NegativeMaxTolerance() const;
    void SetNegativeMaxTolerance(double value);
    double PositiveMaxTolerance() const;
    void SetPositiveMaxTolerance(double value);
    int NegativeSectionCount() const;
    void SetNegativeSectionCount(int count);
    int PositiveSectionCount() const;
    void SetPositiveSectionCount(int count);
    QColor NegativeStartColor() const;
    void SetNegativeStartColor(QColor color);
    QColor NegativeEndColor() const;
    void SetNegativeEndColor(QColor color);
    QColor PositiveStartColor() const;
    void SetPositiveStartColor(QColor color);
    QColor PositiveEndColor() const;
    void SetPositiveEndColor(QColor color);

    // The deviation one cell spans; setting it also sets the ends of the
    // range and pulls the tolerances inside it.
    double SectionUnit() const;
    void SetSectionUnit(double unit);
    // Half the span of all cells; a value within 1e-5 of zero changes nothing.
    double MaxDeviation() const;
    void SetMaxDeviation(double value);

    QColor NegativeOutOfRangeColor() const;
    void SetNegativeOutOfRangeColor(QColor color);
    QColor PositiveOutOfRangeColor() const;
    void SetPositiveOutOfRangeColor(QColor color);

    Ostrel::Veridane::Common::UnitType GetUnitType() const;
    void SetUnitType(Ostrel::Veridane::Common::UnitType unit);
    int GetLeftMargin() const;
    void SetLeftMargin(int margin);
    QSize GetTextSize(const QString& text) const;

    // The colours as the band shows them, for the analysis to colour the
    // model with; a deviation's colour is scale.colorOf(deviation).
    Mavix::Graphics::DeviationColorScale ColorScale() const;

    // Read-outs of the layout, for the report and for tests.
    QColor CellColor(bool positive, int index) const;
    QRectF CellRect(bool positive, int index) const;
    QRectF ToleranceBox() const;
    QStringList TickTexts(bool positive) const; // the intermediate labels, from zero outwards
    QStringList EndTexts() const;               // zero and the two outer ends
    QStringList ToleranceTexts() const;         // negative, then positive
    bool LabelsFit() const;
    QString FormatValue(double value) const;

    // Recomputes the layout and repaints.
    void Update();

    // What a disabled band paints in place of a colour.
    static QColor DisabledColor(const QColor& color);

signals:
    // Declared for listeners; a tolerance (true) or a range end, which side, the value.
    void SettingsChanged(bool isTolerance, bool isNegative, double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ColorBandPrivate* d;
};

} // namespace Kvl::UiToolkit
