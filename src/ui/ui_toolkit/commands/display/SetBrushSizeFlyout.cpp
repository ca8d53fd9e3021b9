/*
 * Maps a slider's whole positions to brush sizes and back. A range from the command sets up the
 * slider; moving it, by drag or by button, ends in onSizeSliderValueChanged, which computes the
 * size and hands it to the command. A size reported from outside moves the slider without being
 * sent back.
 */
#include "ui_SetBrushSizeFlyout.h"

#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetBrushSizeCommand.h>
#include <ui_toolkit/commands/display/SetBrushSizeFlyout.h>

#include <QSignalBlocker>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

constexpr qreal kSameSize = 1e-5;

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(qreal value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

SetBrushSizeFlyout::SetBrushSizeFlyout(SetBrushSizeCommand* command)
    : m_form(std::make_unique<Ui::SetBrushSizeFlyout>()), m_command(command)
{
    m_form->setupUi(this);
    Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->reduce_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_minus")));
    m_form->increase_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_plus")));
    m_positions = m_form->size_slider->maximum() - m_form->size_slider->minimum() + 1;
    connect(m_form->size_slider, &QSlider::valueChanged, this, &SetBrushSizeFlyout::onSizeSliderValueChanged);
}

SetBrushSizeFlyout::~SetBrushSizeFlyout() = default;

void SetBrushSizeFlyout::setCommand(SetBrushSizeCommand* command)
{
    m_command = command;
}

int SetBrushSizeFlyout::sliderPosition() const
{
    return m_form->size_slider->value();
}

int SetBrushSizeFlyout::sliderMinimum() const
{
    return m_form->size_slider->minimum();
}

int SetBrushSizeFlyout::sliderMaximum() const
{
    return m_form->size_slider->maximum();
}

int SetBrushSizeFlyout::positionOf(qreal size) const
{
    const int span = sliderMaximum() - sliderMinimum();
    const qreal width = m_maximum - m_minimum;
    // An empty range would divide by zero, so it maps to the slider's minimum, as does a size that
    // is not finite.
    if (span <= 0 || std::fabs(width) < kSameSize || !std::isfinite(size))
        return sliderMinimum();
    return RoundHalfUp((size - m_minimum) * span / width) + sliderMinimum();
}

qreal SetBrushSizeFlyout::sizeAt(int position) const
{
    const int span = sliderMaximum() - sliderMinimum();
    if (span <= 0)
        return m_minimum;
    // Inverse of positionOf up to rounding: with sizes 0 to 10.4 on positions 0 to 10, position 5
    // is size 5.2, and 5.2 leads back to 5.
    return (m_maximum - m_minimum) * (position - sliderMinimum()) / span + m_minimum;
}

void SetBrushSizeFlyout::onSetBrushSize(qreal value, qreal minimum, qreal maximum)
{
    if (!std::isfinite(value) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    // Bounds are stored before the slider is touched, since setRange and setValue can emit
    // valueChanged, whose slot computes with them.
    m_maximum = maximum;
    m_size = value;
    m_minimum = minimum;
    // About one position per unit of size: 0 to 50 gives a span of 50 and 51 positions.
    const int span = std::max(0, RoundHalfUp(maximum - minimum));
    QSlider* slider = m_form->size_slider;
    slider->setRange(0, span);
    slider->setSingleStep(1);
    m_positions = span + 1;
    if (std::fabs(maximum - minimum) < kSameSize) {
        slider->setRange(0, 0);
        return;
    }
    slider->setValue(positionOf(value));
}

void SetBrushSizeFlyout::onBrushSizeChanged(qreal size)
{
    // Blocks valueChanged, so a size between two positions is not rounded to the slider and
    // written back to the tool.
    const QSignalBlocker quiet(m_form->size_slider);
    m_size = size;
    m_form->size_slider->setValue(positionOf(size));
}

void SetBrushSizeFlyout::onSizeSliderValueChanged(int /*unused*/)
{
    if (m_command == nullptr || m_command->brushSelection() == nullptr)
        return;
    m_size = sizeAt(sliderPosition());
    m_command->applyBrushSize(m_size);
}

void SetBrushSizeFlyout::on_reduce_button_clicked()
{
    const int p = sliderPosition();
    // Goes through the slider, so valueChanged applies the size just as a drag does.
    if (p > sliderMinimum())
        m_form->size_slider->setValue(p - 1);
}

void SetBrushSizeFlyout::on_increase_button_clicked()
{
    const int p = sliderPosition();
    if (p < sliderMaximum())
        m_form->size_slider->setValue(p + 1);
}

void SetBrushSizeFlyout::hideEvent(QHideEvent* event)
{
    emit CloseFlyout();
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiToolkit
