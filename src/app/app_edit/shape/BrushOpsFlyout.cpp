/*
 * Translates slider, combo box and tab positions into settings on a brush tool that it borrows and
 * does not own. Changes go to the tool as they happen, and sendSettings sends the whole state when
 * the panel is shown or a tool arrives while it is visible, so either order of setTool and show
 * works. Hiding the panel drops the tool, and a new setTool is needed before the controls have an
 * effect again. The static functions hold the scale between slider values and brush values.
 */
#include "BrushOpsFlyout.h"

#include "ui_BrushOpsFlyout.h"

#include <Mavix/Graphics/IBrushOperationTool.h>
#include <app_edit/commands/ButtonShadow.h>
#include <common_res/String.h>

#include <algorithm>
#include <cmath>

namespace Kvl::AppEdit {

namespace {

// Full strength is 0.7 * 4 = 2.8 on the sculpt page and 4 on the smooth page.
constexpr float kSculptFactor = 0.7f;
constexpr float kStrengthScale = 4.0f;
// The tip values travel as item data of the combo box, so OnStampChanged does not depend on the
// order of the entries.
constexpr int kFlatTip = 0;
constexpr int kRoundedTip = 5;

} // namespace

BrushOpsFlyout::BrushOpsFlyout(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Ui::BrushOpsFlyout>())
{
    m_form->setupUi(this);
    m_form->tabWidget->setTabText(m_form->tabWidget->indexOf(m_form->smooth_tab),
                                  QString(Kvl::Resource::String::MESH_REFINE_OPTION_SMOOTH_BUTTON_TEXT));
    m_form->cbStamp->addItem(QString(Kvl::Resource::String::MESH_FILL_OPTION_FLAT_BUTTON_TEXT), kFlatTip);
    m_form->cbStamp->addItem(tr("Rounded"), kRoundedTip);
    // Chosen before the connect calls below, so OnStampChanged does not run for it; sendSettings
    // sends the tip later.
    m_form->cbStamp->setCurrentIndex(1);
    AddButtonShadow(m_form->cancel_button);
    AddButtonShadow(m_form->apply_button);
    connect(m_form->cbStamp, qOverload<int>(&QComboBox::currentIndexChanged), this, &BrushOpsFlyout::OnStampChanged);
    connect(m_form->direction_combobox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &BrushOpsFlyout::OnDirectionComboboxCurrentIndexChanged);
}

BrushOpsFlyout::~BrushOpsFlyout() = default;

// A tool handed over while the panel shows gets the panel's settings at once.
void BrushOpsFlyout::setTool(Mavix::Graphics::IBrushOperationTool* tool)
{
    m_tool = tool;
    if (m_tool != nullptr && isVisible())
        sendSettings();
}

void BrushOpsFlyout::enableStrokeButtons(bool enable)
{
    m_form->apply_button->setEnabled(enable);
    m_form->cancel_button->setEnabled(enable);
}

// The offset keeps the size above zero at the slider's lower end: 0 gives 0.05 and 19 gives 1.0.
float BrushOpsFlyout::BrushSizeOf(int value)
{
    return float(value) * 0.05f + 0.05f;
}

float BrushOpsFlyout::StrengthOf(int value, int maximum, bool sculptPage)
{
    if (maximum == 0)
        return 0.0f;
    // Slider value 0 counts as 1, so the brush keeps a small effect. With a maximum of 100 on the
    // sculpt page, 50 gives 0.5 * 0.7 * 4 = 1.4 and 0 gives 0.028.
    return float(value == 0 ? 1 : value) / float(maximum) * (sculptPage ? kSculptFactor : 1.0f) * kStrengthScale;
}

int BrushOpsFlyout::SliderValueOf(float strength, int maximum, bool sculptPage)
{
    const float full = (sculptPage ? kSculptFactor : 1.0f) * kStrengthScale;
    // NaN and infinity are stopped here because lround has no defined result for them.
    if (maximum <= 0 || !std::isfinite(strength) || strength <= 0.0f)
        return 0;
    // With a maximum of 100 on the sculpt page, 1.4 / 2.8 gives 50, while 5.0 is above full
    // strength and is capped at 100.
    return int(std::lround(std::min(strength / full, 1.0f) * float(maximum)));
}

void BrushOpsFlyout::sendStrength()
{
    if (m_tool == nullptr)
        return;
    const bool sculpt = m_form->tabWidget->currentIndex() == 0;
    QSlider* slider = sculpt ? m_form->strengthslider_sculpt : m_form->strengthslider_smooth;
    m_tool->setStrength(StrengthOf(slider->value(), slider->maximum(), sculpt));
}

void BrushOpsFlyout::on_cancel_button_clicked()
{
    enableStrokeButtons(false);
    if (m_tool != nullptr)
        m_tool->discardStrokes();
}

void BrushOpsFlyout::on_apply_button_clicked()
{
    enableStrokeButtons(false);
    if (m_tool != nullptr)
        m_tool->commitStrokes();
}

void BrushOpsFlyout::OnStampChanged(int index)
{
    if (auto* uv = dynamic_cast<Mavix::Graphics::IBrushOperationToolUV*>(m_tool))
        uv->setBrushTip(m_form->cbStamp->itemData(index).toInt());
}

void BrushOpsFlyout::on_tabWidget_currentChanged(int index)
{
    // The cast yields null both without a tool and for a tool that lacks this interface; in either
    // case nothing is sent.
    auto* uv = dynamic_cast<Mavix::Graphics::IBrushOperationToolUV*>(m_tool);
    QWidget* page = m_form->tabWidget->currentWidget();
    if (uv == nullptr || page == nullptr)
        return;
    // Brush type and iterations are dynamic properties of the page widget; a page without them
    // yields 0.
    uv->setBrushType(page->property("brush_type_prop").toInt());
    uv->setIterations(page->property("brush_iterations_prop").toInt());
    sendStrength();
    m_tool->setPush(m_form->direction_combobox->currentIndex() == 1);
    if (index == 0)
        m_tool->setBrushSize(BrushSizeOf(m_form->brushsize_slider_sculpt->value()));
    else if (index == 1)
        m_tool->setBrushSize(BrushSizeOf(m_form->brushsize_slider_smooth->value()));
}

void BrushOpsFlyout::on_strengthslider_smooth_valueChanged(int)
{
    sendStrength();
}

void BrushOpsFlyout::on_strengthslider_sculpt_valueChanged(int)
{
    sendStrength();
}

void BrushOpsFlyout::on_brushsize_slider_smooth_valueChanged(int value)
{
    if (m_tool != nullptr)
        m_tool->setBrushSize(BrushSizeOf(value));
}

void BrushOpsFlyout::on_brushsize_slider_sculpt_valueChanged(int value)
{
    if (m_tool != nullptr)
        m_tool->setBrushSize(BrushSizeOf(value));
}

void BrushOpsFlyout::OnDirectionComboboxCurrentIndexChanged(int index)
{
    if (m_tool != nullptr)
        m_tool->setPush(index == 1);
}

void BrushOpsFlyout::showEvent(QShowEvent* event)
{
    sendSettings();
    QWidget::showEvent(event);
}

void BrushOpsFlyout::sendSettings()
{
    if (m_tool == nullptr)
        return;
    // Called directly because the tab widget reports only changes, and the current page may be the
    // one already open.
    on_tabWidget_currentChanged(m_form->tabWidget->currentIndex());
    // The first time, the strength slider follows the tool's strength, on
    // the scale the slider sends (the tool's default 1.4 is the middle of
    // the sculpt page).
    if (!m_shown) {
        const bool sculpt = m_form->tabWidget->currentIndex() == 0;
        QSlider* slider = sculpt ? m_form->strengthslider_sculpt : m_form->strengthslider_smooth;
        const int value = SliderValueOf(m_tool->strength(), slider->maximum(), sculpt);
        slider->setValue(value > 0 ? value : slider->maximum() / 2);
        sendStrength();
        QSlider* size = sculpt ? m_form->brushsize_slider_sculpt : m_form->brushsize_slider_smooth;
        m_tool->setBrushSize(BrushSizeOf(size->value()));
        // Stays set when the panel is hidden, so later shows keep the slider where the user left
        // it.
        m_shown = true;
    }
    OnStampChanged(m_form->cbStamp->currentIndex());
}

void BrushOpsFlyout::hideEvent(QHideEvent* event)
{
    // From here on the null checks in the slots turn the controls into no-ops.
    m_tool = nullptr;
    QWidget::hideEvent(event);
}

} // namespace Kvl::AppEdit
