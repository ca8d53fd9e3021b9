/*
 * Shows the terms dialog, whose result is accepted only through Submit and rejected through Cancel
 * or the close button.
 */
#include "CloudReconstructionTermsOfUse.h"

#include "ui_CloudReconstructionTermsOfUse.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>

namespace Kvl::AppCreate {

CloudReconstructionTermsOfUse::CloudReconstructionTermsOfUse(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::CloudReconstructionTermsOfUse)
{
    // setupUi also connects the on_<object>_<signal> slots by name, so renaming a widget in the
    // form silently cuts its slot off.
    m_ui->setupUi(this);
    m_ui->button_cancel->setText(Kvl::Resource::String::CANCEL_BUTTON_TEXT);
    m_ui->button_submit->setEnabled(false);
    m_ui->close_toolButton->setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("sys_close")));
    // The close button has no slot named after it and needs this explicit connection.
    connect(m_ui->close_toolButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

CloudReconstructionTermsOfUse::~CloudReconstructionTermsOfUse()
{
    delete m_ui;
}

void CloudReconstructionTermsOfUse::on_chkbox_tac_stateChanged(int state)
{
    // A partially checked box does not enable Submit.
    m_ui->button_submit->setEnabled(state == Qt::Checked);
}

void CloudReconstructionTermsOfUse::on_button_submit_clicked()
{
    accept();
}

void CloudReconstructionTermsOfUse::on_button_cancel_clicked()
{
    reject();
}

} // namespace Kvl::AppCreate
