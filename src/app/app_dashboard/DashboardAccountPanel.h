#pragma once

#include <kvl_app_dashboard_export.h>

#include <QWidget>

namespace Ui {
class DashboardAccountPanel;
}

class QLabel;
class QToolButton;

namespace Kvl::AppDashboard {

// The signed-in user in the cloud list's header: the name and the sign-out
// button. Hidden while nobody is signed in.
class KVL_APP_DASHBOARD_EXPORT DashboardAccountPanel : public QWidget {
    Q_OBJECT

public:
    explicit DashboardAccountPanel(QWidget* parent = nullptr);
    ~DashboardAccountPanel() override;

    DashboardAccountPanel(const DashboardAccountPanel&) = delete;
    DashboardAccountPanel& operator=(const DashboardAccountPanel&) = delete;

    // Shows the name; an empty name hides the panel.
    void SetUserName(const QString& name);
    QString UserName() const;
    QToolButton* SignOutButton() const;

signals:
    void SignOut();

private slots:
    void on_signout_button_clicked();

private:
    Ui::DashboardAccountPanel* ui;
};

} // namespace Kvl::AppDashboard
