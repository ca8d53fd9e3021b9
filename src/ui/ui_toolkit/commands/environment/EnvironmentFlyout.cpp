/*
 * Carries button states between the generated form and the signals and slots outside, keeping no
 * copy of them. A button's toggled signal reaches its on_..._toggled slot, which emits the
 * matching Toggle signal; the set slots write to the buttons in the other direction. Qt emits
 * toggled only when the checked state really changes, so setting a state the button already has
 * sends nothing back, and the exchange with the commands comes to rest.
 */
#include "EnvironmentFlyout.h"

#include "ui_EnvironmentFlyout.h"

#include <common_res/String.h>

#include <QHideEvent>
#include <QToolButton>

namespace Kvl::UiToolkit {

EnvironmentFlyout::EnvironmentFlyout() : QWidget(nullptr), m_form(std::make_unique<Ui::EnvironmentFlyout>())
{
    // Has to come first: it creates the buttons used below and connects the on_..._toggled slots
    // to them by name.
    m_form->setupUi(this);
    // The texts the commands share, from the one place they are kept.
    m_form->coordinategrid_button->setToolTip(Kvl::Resource::String::COORDINATE_GRID_BUTTON_TEXT);
    m_form->nothingness_button->setToolTip(Kvl::Resource::String::NOTHINGNESS_BUTTON_TEXT);
    // The buttons show icons only: a screen reader names them by their tooltips.
    for (QToolButton* button : {m_form->boundingbox_button, m_form->groundshadow_button, m_form->coordinategrid_button,
                                m_form->nothingness_button})
        button->setAccessibleName(button->toolTip());
}

// Defined here, where the generated form class is complete, because unique_ptr needs the full type
// to delete it.
EnvironmentFlyout::~EnvironmentFlyout() = default;

void EnvironmentFlyout::setBoundingBoxChecked(bool checked)
{
    m_form->boundingbox_button->setChecked(checked);
}

void EnvironmentFlyout::setGroundShadowChecked(bool checked)
{
    m_form->groundshadow_button->setChecked(checked);
}

void EnvironmentFlyout::setCoordinateGridChecked(bool checked)
{
    m_form->coordinategrid_button->setChecked(checked);
}

void EnvironmentFlyout::setNothingnessChecked(bool checked)
{
    m_form->nothingness_button->setChecked(checked);
}

void EnvironmentFlyout::setBoundingBoxEnabled(bool enabled)
{
    // Enabling or disabling leaves the checked state as it is, so no Toggle signal results.
    m_form->boundingbox_button->setEnabled(enabled);
}

void EnvironmentFlyout::setGroundShadowEnabled(bool enabled)
{
    m_form->groundshadow_button->setEnabled(enabled);
}

void EnvironmentFlyout::setCoordinateGridEnabled(bool enabled)
{
    m_form->coordinategrid_button->setEnabled(enabled);
}

void EnvironmentFlyout::setNothingnessEnabled(bool enabled)
{
    m_form->nothingness_button->setEnabled(enabled);
}

// The name must stay on_, the button's object name, then _toggled; a mismatch still compiles but
// leaves the button unconnected.
void EnvironmentFlyout::on_boundingbox_button_toggled(bool checked)
{
    emit ToggleBoundingBox(checked);
}

void EnvironmentFlyout::on_groundshadow_button_toggled(bool checked)
{
    emit ToggleGroundShadow(checked);
}

void EnvironmentFlyout::on_coordinategrid_button_toggled(bool checked)
{
    emit ToggleCoordinateGrid(checked);
}

void EnvironmentFlyout::on_nothingness_button_toggled(bool checked)
{
    emit ToggleNothingness(checked);
}

void EnvironmentFlyout::hideEvent(QHideEvent* event)
{
    emit CloseFlyout();
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiToolkit
