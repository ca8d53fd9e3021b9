#pragma once

#include "kvl_app_create_export.h"

#include <QDialog>

#include <memory>

class QMovie;

namespace Ui {
class ProgressDialog;
}
namespace Kvl::Services {
class ITask;
}

namespace Kvl::AppCreate {

// The small frameless dialog shown while a local run works (validation by
// stitching, model generation, texture reprojection): a text, the
// percentage, a spinner, and a close button that cancels after a question.
// Connect LocalReconstruct::ProgressUpdated to UpdateProgress, or follow a
// task, and CancelStitching to the handler that stops the run.
class KVL_APP_CREATE_EXPORT ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void ShowCloseButton();
    void SetText(const QString& text);
    // Shows the task's progress and, once its future has finished, hides and
    // deletes itself (hidden, not closed: closing is the cancel, which would
    // ask about a run that has ended). Called before the task runs, so the
    // dialog is gone before the task manager announces the task's end.
    void Follow(Kvl::Services::ITask& task);

    // The close button and Escape: asks whether to cancel; on Yes the dialog
    // closes and CancelStitching is emitted, otherwise it stays.
    void reject() override;

public slots:
    void UpdateProgress(int percent);

signals:
    void CancelStitching();

private slots:
    void on_close_button_clicked();

private:
    std::unique_ptr<Ui::ProgressDialog> ui;
    std::unique_ptr<QMovie> spinner;
};

} // namespace Kvl::AppCreate
