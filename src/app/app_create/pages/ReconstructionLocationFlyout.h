#pragma once

#include <kvl_app_create_export.h>

#include <QDialog>
#include <QVariant>

namespace Ui {
class ReconstructionLocationFlyout;
}

namespace Kvl::AppDashboard {

// Asks where a new model is reconstructed: on this workstation (Offline) or
// in the cloud (Online). Frameless and modal; the answer is read only after
// the dialog was accepted. Closing or Escape rejects it.
class KVL_APP_CREATE_EXPORT ReconstructionLocationFlyout : public QDialog {
    Q_OBJECT

public:
    ReconstructionLocationFlyout(QWidget* owningView, QWidget* parent);
    ~ReconstructionLocationFlyout() override;

    ReconstructionLocationFlyout(const ReconstructionLocationFlyout&) = delete;
    ReconstructionLocationFlyout& operator=(const ReconstructionLocationFlyout&) = delete;

    // A bool: true for the cloud, false for this workstation.
    QVariant GetResult() const;

public slots:
    void on_close_button_clicked();
    void on_local_toolButton_clicked();
    void on_cloud_toolButton_clicked();

private:
    Ui::ReconstructionLocationFlyout* m_ui;
    QWidget* m_owningView;
    bool m_online = false;
};

} // namespace Kvl::AppDashboard
