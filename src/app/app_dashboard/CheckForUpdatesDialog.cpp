/*
 * Turns the outcome of an update check into the text and enabled state of a single button.
 * SetVersions and ShowRefusedList both write that button, so the later call decides what it shows.
 * The dialog does no updating itself: a click on the enabled button is passed on as the Update
 * signal.
 */
#include "CheckForUpdatesDialog.h"

#include "ui_CheckForUpdatesDialog.h"

#include <common_res/String.h>

#include <QIcon>
#include <QPushButton>

namespace Kvl::AppDashboard {

CheckForUpdatesDialog::CheckForUpdatesDialog(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), ui(new Ui::CheckForUpdatesDialog)
{
    ui->setupUi(this);
    setWindowTitle(Resource::String::UPDATE_CHECK_TITLE_TEXT);
    ui->title_label->setText(Resource::String::UPDATE_CHECK_TITLE_TEXT);
    ui->label->setText(Resource::String::UPDATE_CHECK_INSTALLED_TEXT);
    ui->label_3->setText(Resource::String::UPDATE_CHECK_LATEST_TEXT);
    ui->close_button->setIcon(QIcon(QStringLiteral(":/resources/images/sys_close_18.png")));
}

CheckForUpdatesDialog::~CheckForUpdatesDialog()
{
    delete ui;
}

void CheckForUpdatesDialog::SetVersions(const QString& installed, const QString& latest, bool updateAvailable)
{
    // Tested first, so a missing version disables the button even when updateAvailable is true.
    if (installed.isEmpty() || latest.isEmpty()) {
        ui->update_button->setText(Resource::String::UPDATE_CHECK_FAILED_TEXT);
        ui->update_button->setEnabled(false);
    } else if (!updateAvailable) {
        ui->update_button->setText(Resource::String::UPDATE_CHECK_UP_TO_DATE_TEXT);
        ui->update_button->setEnabled(false);
    } else {
        ui->update_button->setText(Resource::String::UPDATE_CHECK_UPDATE_TEXT);
        ui->update_button->setEnabled(true);
    }
    ui->label_installed->setText(installed);
    ui->label_latest->setText(latest);
}

void CheckForUpdatesDialog::ShowRefusedList()
{
    // The version labels keep what they showed before.
    ui->update_button->setText(Resource::String::UPDATE_CHECK_REFUSED_TEXT);
    ui->update_button->setEnabled(false);
}

void CheckForUpdatesDialog::on_close_button_clicked()
{
    reject();
}

void CheckForUpdatesDialog::on_update_button_clicked()
{
    // Both buttons end in reject(), so the dialog's result cannot tell an accepted update from a
    // dismissal; only this signal does.
    emit Update();
    reject();
}

} // namespace Kvl::AppDashboard
