#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Kvl::UiToolkit {

class FlatSliderPrivate;

// A compact horizontal slider of 1001 steps (0 to 1000) on a light strip,
// with an optional icon on either side; 200 x 60 pixels unless widened.
class KVL_UI_TOOLKIT_EXPORT FlatSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr int DEFAULT_WIDTH = 200;
    static constexpr int HEIGHT = 60;

    // An empty path means no icon on that side.
    FlatSlider(const QString& leftIconPath, const QString& rightIconPath, QWidget* parent = nullptr);
    ~FlatSlider() override;

    // The width last set; DEFAULT_WIDTH until SetWidth is called.
    int Width() const;
    void SetWidth(int width);

    int SliderMinValue() const;
    int SliderMaxValue() const;
    int SliderValue() const;

signals:
    void AboutToShow();
    // Every change of the value, by the user or by code.
    void ValueStepChanged(int value);
    // The fraction of the range, while the user drags the handle.
    void ValueChanged(qreal fraction);
    void SliderPressed();
    void SliderReleased(int value);

public slots:
    // Moves the handle to the fraction of the range, clamped to it; emits
    // ValueStepChanged but not ValueChanged. A non-finite fraction does nothing.
    void OnSliderPercentageValueMoveSliderHandle(double fraction);
    void OnSliderPercentageValueMovePercentageLabel(double fraction);

protected:
    FlatSlider(FlatSliderPrivate& dd, const QString& leftIconPath, const QString& rightIconPath, QWidget* parent);

    virtual void InitParams(const QString& leftIconPath, const QString& rightIconPath);

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

protected slots:
    void OnSliderHandleReleased();
    void OnSliderHandleMoved(int value);

private:
    const std::unique_ptr<FlatSliderPrivate> d;
};

} // namespace Kvl::UiToolkit
