#pragma once

#include "kvl_app_create_export.h"

#include <QDialog>

#include <memory>

class QMovie;

namespace Ui {
class ProgressDialog;
}

namespace Kvl::AppCreate {

// The small frameless dialog shown while a local run works (validation by
// stitching, model generation, texture reprojection): a text, the
// percentage, a spinner, and a close button that cancels after a question.
// Connect LocalReconstruct::ProgressUpdated to UpdateProgress and
// CancelStitching to the handler that sets LocalReconstruct::sCancel.
class KVL_APP_CREATE_EXPORT ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void ShowCloseButton();
    void SetText(const QString& text);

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
