#include "BridgeToolFlyout.h"

#include "ui_BridgeToolFlyout.h"

#include <common_res/String.h>

#include <QGraphicsDropShadowEffect>

namespace Kvl::AppEdit {

namespace {

constexpr qreal kShadowBlurRadius = 7.0;

void addShadow(QWidget* button)
{
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(kShadowBlurRadius);
    shadow->setOffset(0);
    button->setGraphicsEffect(shadow);
}

} // namespace

BridgeToolFlyout::BridgeToolFlyout(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Ui::BridgeToolFlyout>())
{
    m_form->setupUi(this);
    // The fill buttons read as the shared texts of the fill options.
    m_form->flat_button->setText(QString(Kvl::Resource::String::MESH_FILL_OPTION_FLAT_BUTTON_TEXT));
    m_form->smooth_button->setText(QString(Kvl::Resource::String::MESH_FILL_OPTION_SMOOTH_BUTTON_TEXT));
    addShadow(m_form->flat_button);
    addShadow(m_form->smooth_button);
}

BridgeToolFlyout::~BridgeToolFlyout() = default;

void BridgeToolFlyout::setFillEnabled(bool enabled)
{
    m_form->flat_button->setEnabled(enabled);
    m_form->smooth_button->setEnabled(enabled);
}

bool BridgeToolFlyout::fillEnabled() const
{
    return m_form->flat_button->isEnabled() && m_form->smooth_button->isEnabled();
}

void BridgeToolFlyout::on_flat_button_clicked()
{
    emit FlatFill();
}

void BridgeToolFlyout::on_smooth_button_clicked()
{
    emit SmoothFill();
}

} // namespace Kvl::AppEdit
