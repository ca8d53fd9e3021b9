/*
 * Runs a frameless consent dialog whose result is its only output: Submit accepts it, Cancel and
 * the close button reject it.
 */
#include "PublishTermsOfService.h"

#include "ui_PublishTermsOfService.h"

#include <common_res/String.h>

namespace Kvl::AppEdit {

PublishTermsOfService::PublishTermsOfService(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::PublishTermsOfService>())
{
    // setupUi also connects the on_... slots by name, so renaming a widget or a slot breaks its
    // connection.
    m_ui->setupUi(this);
    m_ui->button_cancel->setText(Kvl::Resource::String::CANCEL_BUTTON_TEXT);
}

PublishTermsOfService::~PublishTermsOfService() = default;

void PublishTermsOfService::on_button_cancel_clicked()
{
    reject();
}

void PublishTermsOfService::on_close_toolButton_clicked()
{
    reject();
}

void PublishTermsOfService::on_button_submit_clicked()
{
    accept();
}

void PublishTermsOfService::on_chkbox_tac_stateChanged(int state)
{
    m_ui->button_submit->setEnabled(state == Qt::Checked);
}

} // namespace Kvl::AppEdit
