#pragma once

#include "DashboardListModelBase.h"
#include <kvl_app_dashboard_export.h>

#include <QList>

#include <functional>

class QAction;
class QUrl;

namespace Kvl::AppDashboard {

class DashboardThumbnail;

// The model of the dashboard's local recent files: one DashboardThumbnail per
// entry. A click on an entry's close control asks, then takes the entry off
// the list (ThumbnailRemoved tells the owner to drop it from the recent-file
// list); the file itself is never touched.
class KVL_APP_DASHBOARD_EXPORT DashboardListModel : public DashboardListModelBase {
    Q_OBJECT

public:
    explicit DashboardListModel(QWidget* view);
    ~DashboardListModel() override;

    bool AddThumbnail(DashboardThumbnailBase* thumbnail, QSharedPointer<DashboardThumbnailBase>& out) override;
    bool PrependThumbnail(DashboardThumbnailBase* thumbnail, QSharedPointer<DashboardThumbnailBase>& out);
    bool FindThumbnail(const QString& filePath, QSharedPointer<DashboardThumbnailBase>& out) const;
    // A listed path that became the most recent again goes to row 0.
    bool MoveThumbnailToFront(const QString& filePath);
    void RemoveThumbnail(DashboardThumbnailBase* thumbnail) override;
    void RemoveAll() override;

    // Opens the recent file; a missing one offers to leave the list instead.
    void OpenThumbnail(const QModelIndex& index);
    // Shows the file's folder in the file manager; false with a message when it is gone.
    bool ShowInFolder(const QModelIndex& index);
    // Renames the file on disk within its folder, keeping its extension; an
    // existing file is never replaced. False with the reason shown.
    bool RenameFile(const QModelIndex& index, const QString& newBaseName);
    // Asks for the new name, then renames.
    void AskAndRenameFile(const QModelIndex& index);
    // The actions of a row's context menu: Open, Show in Folder, Rename..., Remove from List.
    QList<QAction*> ContextActions(const QModelIndex& index, QObject* parent);

    // How folders are shown; the desktop's file manager by default.
    using FolderOpener = std::function<bool(const QUrl&)>;
    static FolderOpener SetFolderOpener(FolderOpener opener);

signals:
    void OpenFile(const QString& path);
    // The recent-file list follows a renamed file.
    void ThumbnailRenamed(const QString& oldPath, const QString& newPath);

public slots:
    void OnThumbnailTaskAction(const QModelIndex& index, Kvl::AppDashboard::ELocalTaskAction action);

private:
    void Connect(DashboardThumbnailBase* thumbnail, bool connect);
    bool ConfirmRemoval();
    void ShowError(const QString& text);
    DashboardThumbnail* LocalAt(const QModelIndex& index) const;
};

} // namespace Kvl::AppDashboard
