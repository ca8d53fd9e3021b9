#pragma once

#include <kvl_app_dashboard_export.h>

#include <QDialog>

namespace Ui {
class CheckForUpdatesDialog;
}

namespace Kvl::AppDashboard {

// The small frameless dialog of the update check: the installed and the latest
// version and one status button, enabled only when an update is offered.
class KVL_APP_DASHBOARD_EXPORT CheckForUpdatesDialog : public QDialog {
    Q_OBJECT

public:
    explicit CheckForUpdatesDialog(QWidget* parent = nullptr);
    ~CheckForUpdatesDialog() override;

    CheckForUpdatesDialog(const CheckForUpdatesDialog&) = delete;
    CheckForUpdatesDialog& operator=(const CheckForUpdatesDialog&) = delete;

    // An empty version means the check failed.
    void SetVersions(const QString& installed, const QString& latest, bool updateAvailable);
    // The installer list came but did not pass its signature check: the
    // dialog says so, and offers nothing.
    void ShowRefusedList();

signals:
    void Update();

private slots:
    void on_close_button_clicked();
    void on_update_button_clicked();

private:
    Ui::CheckForUpdatesDialog* ui;
};

} // namespace Kvl::AppDashboard
