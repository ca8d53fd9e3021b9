/*
 * Shows a text, a spinner and a percentage while work goes on, and turns a confirmed close into
 * CancelStitching. It stops nothing itself: the owner connects that signal to its own cancel. With
 * Follow the dialog tracks a task and deletes itself at the end; without it, the owner updates and
 * hides it.
 */
#include "ProgressDialog.h"

#include "ui_ProgressDialog.h"

#include <app_service/service/tasks/ITask.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QFutureWatcher>
#include <QIcon>
#include <QMovie>

namespace Kvl::AppCreate {

namespace Str = Kvl::Resource::String;

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), ui(std::make_unique<Ui::ProgressDialog>()),
      spinner(std::make_unique<QMovie>(QStringLiteral(":/resources/images/sys_loader-16x16.gif")))
{
    ui->setupUi(this);
    ui->lblText->setText(Str::CREATE_PROGRESS_DEFAULT_TEXT);
    ui->close_button->setIcon(QIcon(QStringLiteral(":/resources/images/cr_progress_close_normal.svg")));
    ui->close_button->setToolTip(Str::CREATE_PROGRESS_CANCEL_TOOLTIP);
    // The label does not own the movie, so the dialog keeps it in spinner.
    ui->spinner_label->setMovie(spinner.get());
    spinner->start();
    ui->close_button->hide();
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::ShowCloseButton()
{
    ui->close_button->show();
}

void ProgressDialog::SetText(const QString& text)
{
    ui->lblText->setText(text);
}

void ProgressDialog::Follow(Kvl::Services::ITask& task)
{
    connect(&task, &Kvl::Services::ITask::ProgressValueChanged, this, &ProgressDialog::UpdateProgress);
    auto* end = new QFutureWatcher<QVariant>(this);
    connect(end, &QFutureWatcher<QVariant>::finished, this, [this] {
        // Hiding bypasses reject, so no question is asked when the task ends by itself. The
        // deletion requires a dialog made with new.
        hide();
        deleteLater();
    });
    // Set after the connection, so a future that has already finished is still noticed.
    end->setFuture(task.GetFuture());
}

void ProgressDialog::UpdateProgress(int percent)
{
    ui->lbl_percentage->setText(QString::number(percent) + QLatin1Char('%'));
}

void ProgressDialog::on_close_button_clicked()
{
    reject();
}

// Escape arrives here as well as the close button, so both ask first.
void ProgressDialog::reject()
{
    const int answer = Kvl::UiBase::TaskDialog::showWarningMessage(this, Str::CREATE_PROGRESS_CANCEL_QUESTION,
                                                                   UiToolkit::EDialogButtons_NoYes);
    if (answer != UiToolkit::EDialogResult_Yes)
        return;
    QDialog::reject();
    emit CancelStitching();
}

} // namespace Kvl::AppCreate
