/*
 * Keeps a light and a dark button exclusive and reports the user's choice as an index. The button
 * group's ids are the theme indexes themselves, so showing, reading and emitting a theme need no
 * translation. Clicks emit SetThemeIndex; a change made through onSetThemeIndex does not.
 */
#include "ui_SetThemeFlyout.h"

#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetThemeFlyout.h>

#include <QButtonGroup>

namespace Kvl::UiToolkit {

SetThemeFlyout::SetThemeFlyout() : m_form(std::make_unique<Ui::SetThemeFlyout>())
{
    m_form->setupUi(this);
    Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->lighttheme_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_lighttheme")));
    m_form->darktheme_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_darktheme")));
    m_buttons = new QButtonGroup(this);
    m_buttons->addButton(m_form->lighttheme_button, kLightTheme);
    m_buttons->addButton(m_form->darktheme_button, kDarkTheme);
    m_buttons->setExclusive(true);
    // Light is the starting choice; setChecked raises no clicked signal, so no theme is applied
    // here.
    m_form->lighttheme_button->setChecked(true);
}

SetThemeFlyout::~SetThemeFlyout() = default;

int SetThemeFlyout::checkedThemeIndex() const
{
    return m_buttons->checkedId();
}

void SetThemeFlyout::onSetThemeIndex(int index)
{
    // The group returns null for an id it does not hold, such as 2.
    if (QAbstractButton* button = m_buttons->button(index))
        button->setChecked(true);
}

void SetThemeFlyout::on_lighttheme_button_clicked()
{
    m_form->lighttheme_button->setChecked(true);
    emit SetThemeIndex(kLightTheme);
}

void SetThemeFlyout::on_darktheme_button_clicked()
{
    // Checked before the signal, so a receiver that calls checkedThemeIndex() reads the new theme.
    m_form->darktheme_button->setChecked(true);
    emit SetThemeIndex(kDarkTheme);
}

void SetThemeFlyout::hideEvent(QHideEvent* event)
{
    emit CloseFlyout();
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiToolkit
