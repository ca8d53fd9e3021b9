/*
 * Wraps a Qt slider, built from a designer form, in a fixed-size strip with optional icons, and
 * passes its signals on in its own terms. The constructors take over the private data and then run
 * InitParams, which builds the form and makes the connections the rest relies on. A drag goes out
 * as a fraction of the range and a release as the final step, while a fraction coming in is turned
 * back into a step and set on the slider.
 */
#include "ui_toolkit/widgets/FlatSlider.h"

#include "ui_FlatSliderForm.h"

#include <common_res/Fonts.h>
#include <common_res/Styles.h>

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

class FlatSliderPrivate {
public:
    virtual ~FlatSliderPrivate() = default;

    int width = FlatSlider::DEFAULT_WIDTH;
    Ui::FlatSliderForm form;
};

namespace {

// Sub-page is the part before the handle and add-page the part after it, so the blue grows with
// the value. The negative handle margin lets it stand 4px proud of the groove above and below.
const QString kSliderStyle = QStringLiteral(
    "QSlider::add-page:horizontal { background: #6f6f6f; }"
    " QSlider::sub-page:horizontal { background: #00a8e1; }"
    " QSlider::groove:horizontal { border: 1px solid #ffffff; height: 8px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #B1B1B1, stop:1 #c4c4c4); margin: 2px 0; }"
    " QSlider::handle:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #b4b4b4,"
    " stop:1 #8f8f8f); border: 1px solid #5c5c5c; width: 8px; margin: -4px 0; border-radius: 2px; }");

QString StripStyle()
{
    const Resource::Fonts& fonts = Resource::Styles::Instance().Font();
    return QStringLiteral("QLabel { background-color: rgba(236, 236, 236, 236); font-family: 'Segoe UI';"
                          " font-size: %1; color: rgb(0, 0, 0); }")
        .arg(fonts.FontPixelSize12Text(true, QString()));
}

void ShowIcon(QLabel* label, const QString& path)
{
    if (path.isEmpty()) {
        // A hidden label takes no room in the layout, so the strip closes up around the slider.
        label->hide();
        return;
    }
    label->setPixmap(QPixmap(path));
}

} // namespace

FlatSlider::FlatSlider(const QString& leftIconPath, const QString& rightIconPath, QWidget* parent)
    : FlatSlider(*new FlatSliderPrivate, leftIconPath, rightIconPath, parent)
{}

// Takes ownership of dd, which must therefore come from new. The virtual destructor of
// FlatSliderPrivate allows an extended one to be passed.
FlatSlider::FlatSlider(FlatSliderPrivate& dd, const QString& leftIconPath, const QString& rightIconPath,
                       QWidget* parent)
    : QWidget(parent), d(&dd)
{
    InitParams(leftIconPath, rightIconPath);
}

// Defined here because unique_ptr needs the complete FlatSliderPrivate to delete it, and the
// header only forward-declares it.
FlatSlider::~FlatSlider() = default;

void FlatSlider::InitParams(const QString& leftIconPath, const QString& rightIconPath)
{
    Ui::FlatSliderForm& form = d->form;
    // Creates the child widgets, so it has to run before any use of the form.
    form.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form.mainLayout->setAlignment(Qt::AlignCenter);
    form.rowLayout->setAlignment(Qt::AlignCenter);
    form.strip->setStyleSheet(StripStyle());
    form.slider->setStyleSheet(kSliderStyle);
    ShowIcon(form.leftIcon, leftIconPath);
    ShowIcon(form.rightIcon, rightIconPath);

    connect(form.slider, &QSlider::valueChanged, this, &FlatSlider::ValueStepChanged);
    // Qt emits sliderMoved only for a drag but valueChanged for changes by code too, which is why
    // the fraction signal hangs on this one.
    connect(form.slider, &QSlider::sliderMoved, this, &FlatSlider::OnSliderHandleMoved);
    connect(form.slider, &QSlider::sliderPressed, this, &FlatSlider::SliderPressed);
    connect(form.slider, &QSlider::sliderReleased, this, &FlatSlider::OnSliderHandleReleased);

    form.strip->adjustSize();
    setFixedSize(DEFAULT_WIDTH, HEIGHT);
    adjustSize();
}

int FlatSlider::Width() const
{
    return d->width;
}

void FlatSlider::SetWidth(int width)
{
    d->width = width;
    setFixedWidth(width);
    if (layout())
        adjustSize();
}

int FlatSlider::SliderMinValue() const
{
    return d->form.slider ? d->form.slider->minimum() : 0;
}

int FlatSlider::SliderMaxValue() const
{
    return d->form.slider ? d->form.slider->maximum() : 0;
}

int FlatSlider::SliderValue() const
{
    return d->form.slider ? d->form.slider->value() : 0;
}

void FlatSlider::OnSliderHandleMoved(int value)
{
    const int minimum = SliderMinValue();
    const int maximum = SliderMaxValue();
    // Step 250 of 0 to 1000 gives 0.25; a range with no extent gives 0 instead of a division by
    // zero.
    const qreal fraction =
        minimum == maximum ? 0.0 : static_cast<qreal>(value - minimum) / static_cast<qreal>(maximum - minimum);
    emit ValueChanged(fraction);
}

void FlatSlider::OnSliderHandleReleased()
{
    emit SliderReleased(SliderValue());
}

void FlatSlider::OnSliderPercentageValueMoveSliderHandle(double fraction)
{
    // Without the finite check NaN would clamp to 0 and infinity to 1, and the handle would jump
    // to an end.
    if (!std::isfinite(fraction) || !d->form.slider)
        return;
    const int minimum = SliderMinValue();
    const int maximum = SliderMaxValue();
    // Clamp the fraction first: a huge one would overflow the int.
    const double clamped = std::min(1.0, std::max(0.0, fraction));
    // Adding 0.5 before the floor rounds to the nearest step: 0.3337 of 0 to 1000 gives
    // floor(334.2) = 334.
    const int value = minimum + static_cast<int>(std::floor((maximum - minimum) * clamped + 0.5));
    d->form.slider->setValue(std::min(maximum, std::max(minimum, value)));
}

void FlatSlider::OnSliderPercentageValueMovePercentageLabel(double /*fraction*/) {}

void FlatSlider::enterEvent(QEvent* /*event*/) {}

void FlatSlider::leaveEvent(QEvent* /*event*/) {}

void FlatSlider::showEvent(QShowEvent* event)
{
    // Goes out on each show event, not just the first, and before the base class handles it.
    emit AboutToShow();
    QWidget::showEvent(event);
}

} // namespace Kvl::UiToolkit
