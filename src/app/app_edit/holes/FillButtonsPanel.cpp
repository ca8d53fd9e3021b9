/*
 * Turns two buttons of a derived panel's form into a pair with shared texts, shadows and enabled
 * state, and passes their clicks on as FlatFill and SmoothFill.
 */
#include "FillButtonsPanel.h"

#include <app_edit/commands/ButtonShadow.h>
#include <common_res/String.h>

#include <QAbstractButton>

namespace Kvl::AppEdit {

FillButtonsPanel::FillButtonsPanel(QWidget* parent) : QWidget(parent) {}

FillButtonsPanel::~FillButtonsPanel() = default;

void FillButtonsPanel::useFillButtons(QAbstractButton* flat, QAbstractButton* smooth)
{
    m_flat = flat;
    m_smooth = smooth;
    // The buttons read as the shared texts of the fill options.
    m_flat->setText(QString(Kvl::Resource::String::MESH_FILL_OPTION_FLAT_BUTTON_TEXT));
    m_smooth->setText(QString(Kvl::Resource::String::MESH_FILL_OPTION_SMOOTH_BUTTON_TEXT));
    AddButtonShadow(m_flat);
    AddButtonShadow(m_smooth);
    connect(m_flat, &QAbstractButton::clicked, this, &FillButtonsPanel::FlatFill);
    connect(m_smooth, &QAbstractButton::clicked, this, &FillButtonsPanel::SmoothFill);
}

// Needs useFillButtons() to have run, since both pointers are null until then; the same holds for
// fillEnabled().
void FillButtonsPanel::setFillEnabled(bool enabled)
{
    m_flat->setEnabled(enabled);
    m_smooth->setEnabled(enabled);
}

bool FillButtonsPanel::fillEnabled() const
{
    // Reads the buttons themselves, so it is also false while a disabled parent disables them.
    return m_flat->isEnabled() && m_smooth->isEnabled();
}

} // namespace Kvl::AppEdit
