#pragma once

#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <QWidget>

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QUrl;
class QToolButton;

namespace Kvl::AppDashboard {

class DashboardAccountPanel;

// The dashboard's project page: the create panel with one large button per
// creation command; below it, split, "My Computer" (a browse button and the
// recently used model files) and "My Cloud Drive" (refresh, the busy sign,
// the sort controls, the signed-in user, the button to the cloud drive's site
// and the cloud projects). The browse button runs the
// application's open-file action. The page owns no data: the main state gives
// the lists their models and delegates and answers the page's signals.
class KVL_APP_DASHBOARD_EXPORT DashboardWidget : public QWidget {
    Q_OBJECT

public:
    explicit DashboardWidget(QWidget* parent = nullptr);
    ~DashboardWidget() override;

    DashboardWidget(const DashboardWidget&) = delete;
    DashboardWidget& operator=(const DashboardWidget&) = delete;

    // A large button that triggers the action; null actions are ignored.
    void AddCreateButton(QAction* action);
    int CreateButtonCount() const;

    QListView* RecentFilesListView() const;
    QToolButton* BrowseButton() const;
    QListView* RemoteFilesListView() const;
    QToolButton* RefreshButton() const;
    // Beside the cloud projects: opens the cloud drive's site (NubeoHome).
    QPushButton* CloudDriveButton() const;
    QLabel* CloudDriveLabel() const;
    // The site the button names ("Browse" and its host); without an https
    // address with a host there is nowhere to go and the button is hidden.
    void SetCloudDriveAddress(const QUrl& address);
    // Shown by the owner while the cloud projects are synchronised.
    QLabel* RemoteSpinner() const;
    QComboBox* SortTypeBox() const;
    QComboBox* SortDirectionBox() const;
    // The signed-in user's name and the sign-out button.
    DashboardAccountPanel* AccountPanel() const;
    QToolButton* EmptyTrashButton() const;
    void SetEmptyTrashEnabled(bool enabled);
    QLabel* StorageLabel() const;
    // "free / quota" as byte texts; "... / ..." while the quota is unknown (0).
    void UpdateStorageUsage(qint64 quota, qint64 used);

signals:
    void SetSortMethod(Kvl::AppDashboard::ESortModel key, bool ascending);
    // forced: Shift was held, the whole list is read again.
    void RefreshRemoteProjects(bool forced);
    void EmptyTrash();
    void NubeoHome();

private slots:
    void OnSortChanged();
    void OnRefreshClicked();

private:
    QBoxLayout* m_createButtons = nullptr;
    QListView* m_localList = nullptr;
    QToolButton* m_browseButton = nullptr;
    QListView* m_remoteList = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QPushButton* m_cloudDriveButton = nullptr;
    QLabel* m_cloudDriveLabel = nullptr;
    QLabel* m_remoteSpinner = nullptr;
    QComboBox* m_sortType = nullptr;
    QComboBox* m_sortDirection = nullptr;
    DashboardAccountPanel* m_accountPanel = nullptr;
    QToolButton* m_emptyTrashButton = nullptr;
    QLabel* m_storageLabel = nullptr;
};

} // namespace Kvl::AppDashboard
