#pragma once

#include <kvl_app_create_export.h>

#include <QDialog>

namespace Ui {
class CloudReconstructionTermsOfUse;
}

namespace Kvl::AppCreate {

// Asks once that the cloud's terms of service be accepted: Submit only while
// the acknowledgement is ticked.
class KVL_APP_CREATE_EXPORT CloudReconstructionTermsOfUse : public QDialog {
    Q_OBJECT

public:
    explicit CloudReconstructionTermsOfUse(QWidget* parent);
    ~CloudReconstructionTermsOfUse() override;

    CloudReconstructionTermsOfUse(const CloudReconstructionTermsOfUse&) = delete;
    CloudReconstructionTermsOfUse& operator=(const CloudReconstructionTermsOfUse&) = delete;

public slots:
    void on_chkbox_tac_stateChanged(int state);
    void on_button_submit_clicked();
    void on_button_cancel_clicked();

private:
    Ui::CloudReconstructionTermsOfUse* m_ui;
};

} // namespace Kvl::AppCreate
