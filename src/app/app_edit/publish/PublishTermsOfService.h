#pragma once

#include <kvl_app_edit_export.h>

#include <QDialog>

#include <memory>

namespace Ui {
class PublishTermsOfService;
}

namespace Kvl::AppEdit {

// The one-time consent that published models are shared under the gallery's
// licence: Submit only once the box is ticked. The dialog stores nothing; the
// caller keeps the answer.
class KVL_APP_EDIT_EXPORT PublishTermsOfService : public QDialog {
    Q_OBJECT

public:
    explicit PublishTermsOfService(QWidget* parent);
    ~PublishTermsOfService() override;

private slots:
    void on_button_cancel_clicked();
    void on_close_toolButton_clicked();
    void on_button_submit_clicked();
    void on_chkbox_tac_stateChanged(int state);

private:
    std::unique_ptr<Ui::PublishTermsOfService> m_ui;
};

} // namespace Kvl::AppEdit
