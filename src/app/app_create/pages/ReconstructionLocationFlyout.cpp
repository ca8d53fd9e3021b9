/*
 * Asks a two-way question and keeps the answer in one flag: the local and cloud buttons set it
 * before accepting the dialog, and GetResult wraps it in a QVariant.
 */
#include "ReconstructionLocationFlyout.h"

#include "ui_ReconstructionLocationFlyout.h"

namespace Kvl::AppDashboard {

ReconstructionLocationFlyout::ReconstructionLocationFlyout(QWidget* owningView, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::ReconstructionLocationFlyout), m_owningView(owningView)
{
    // The generated setupUi also connects the on_<object>_clicked slots by name, so a connect() by
    // hand would run them twice.
    m_ui->setupUi(this);
}

ReconstructionLocationFlyout::~ReconstructionLocationFlyout()
{
    delete m_ui;
}

QVariant ReconstructionLocationFlyout::GetResult() const
{
    return QVariant(m_online);
}

void ReconstructionLocationFlyout::on_close_button_clicked()
{
    hide();
    reject();
}

void ReconstructionLocationFlyout::on_local_toolButton_clicked()
{
    m_online = false;
    accept();
}

void ReconstructionLocationFlyout::on_cloud_toolButton_clicked()
{
    m_online = true;
    accept();
}

} // namespace Kvl::AppDashboard
