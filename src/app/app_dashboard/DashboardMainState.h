#pragma once

#include "ADashboardState.h"
#include <kvl_app_dashboard_export.h>

#include <app_service/service/MRUProtocol.h>
#include <app_service/service/cloud/CloudPlatformSession.h>

#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>

class QListView;

namespace Kvl::AppDashboard {

class DashboardListModel;
class DashboardListModelBase;
class DashboardLocalThumbnailLoader;
class DashboardNubeoListModel;
class DashboardSignInWidget;
class VersionUpdateNotification;
class DashboardWidget;

// The dashboard's one state. It puts the project page into the view's page
// stack, shows the sample files and then the recent files as thumbnails (read
// off the GUI thread, a missing or damaged file showing its state), opens the
// file the user clicks,
// offers the files' actions in a context menu and, as the configuration
// manager's recent-file delegate, follows the list: at once while the page is
// shown, and on the next show otherwise. Entries the user takes off the list
// or renames leave the recent-file list or follow there. The cloud projects
// of the signed-in user are fed by the dashboard's cloud task manager: the
// jobs the last run left unfinished are restored at the first sign-in (or at
// once when already signed in), every later sign-in syncs the list, and a
// sign-out empties it. While nobody is signed in a cover over the cloud list
// offers the sign-in; signed in, the page's header names the user and offers
// the sign-out. The account figures (trash, storage) and the installer list
// are asked without waiting: the page shows them when they come, and an
// answer meant for a user who has signed out since is dropped.
class KVL_APP_DASHBOARD_EXPORT DashboardMainState : public ADashboardState, public Kvl::Services::MRUProtocol {
    Q_OBJECT

public:
    explicit DashboardMainState(DashboardView* view);
    ~DashboardMainState() override;

    DashboardMainState(const DashboardMainState&) = delete;
    DashboardMainState& operator=(const DashboardMainState&) = delete;

    DashboardWidget* GetProjectPage() const;

    // Applies the recent-file changes that arrived while the page was hidden.
    void FlushPendingRecentFiles();
    bool HasPendingRecentFiles() const;

    void fileLoaded(const QString& path) override;
    void fileClosed(const QString& path) override;
    void fileSaved(const QString& path) override;

    DashboardListModel* GetLocalListModel() const;
    DashboardLocalThumbnailLoader* GetLocalThumbnailLoader() const;
    DashboardNubeoListModel* GetRemoteListModel() const;
    DashboardSignInWidget* GetSignInWidget() const;
    // Whether the sign-in cover is to be seen whenever the page is shown.
    bool IsSignInShown() const;
    // The update check the dialog asks; by default one made with the
    // controller as its parent at the first use.
    void SetVersionNotification(VersionUpdateNotification* notification);

public slots:
    // The update-check dialog, once the installer list answered: both versions
    // and the outcome; when a newer build is offered, its button opens the
    // download. Asked again while the list is read, one dialog follows.
    void showVersionDialog();
    // Asks the installer list once per run and, when it offers a newer build,
    // shows the clickable notification over the page. Run after the first entry.
    void CheckForNewerBuild();
    // Whether an answer of the cloud (account figures, installer list, the
    // trash emptied) is still awaited.
    bool IsAwaitingAnswers() const;

    void OnSyncStatesChanged() override;
    // Asks "Cancel mesh creation?" only while a cloud job's photos are still
    // being sent; only Yes lets the program close then.
    bool CanCloseApp() override;

protected:
    void onEntry(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnOpenLocalFile(const QString& path);
    void OnLocalFileRemoved(const QString& path);
    void OnLocalFileRenamed(const QString& oldPath, const QString& newPath);
    void OnLocalContextMenu(const QPoint& position);
    void OnRecentFileClicked(const QModelIndex& index);
    void OnRecentFileActivated(const QModelIndex& index);
    void OnSignIn();
    void OnSignOut();
    void OnSignedIn();
    void OnSignedOut();
    void OnSignInFailed();
    void OnSignInEnded(Kvl::Services::CloudPlatformSession::ESignInEnd end);
    void OnRefreshRemoteProjects(bool forced);
    void OnRemoteSyncing(bool syncing);
    void OnEmptyTrash();
    void UpdateRemoteStorageUsage();
    void UpdateEmptyTrashButton();
    void OnLatestVersionFetched();

private:
    void SetUpLocalList();
    void SetUpRemoteList();
    void SetUpSignIn();
    // Shows the cover and the user's name as the session's state is; the state.
    bool UpdateSignInState();
    void ShowSignIn(bool show);
    void FitSignInToList();
    // The row under the pointer hovered, or none; the cursor tells what a click does.
    void UpdateListHover(QListView* list, const QPoint& position);
    void ClearListHover(QListView* list);
    // Whether the point of the recent-file list lies on a control of the tile there.
    bool IsOnLocalControl(const QPoint& position) const;
    // The one made with the controller as its parent at the first use, unless one was given.
    VersionUpdateNotification* VersionNotification();
    void WatchVersionNotification();
    void OpenVersionDialog();
    void OnTrashEmptied(bool ok);
    // Drops the answers still awaited for the user who signed out.
    void ForgetAccountAnswers();
    // The cloud list confirmed or pruned by a new sync of the user's projects.
    void SyncRemoteProjects();
    void RecentFilesChanged();
    void ReloadRecentFiles();

    QPointer<DashboardWidget> m_page;
    // A click on a recent file opens it once: not when the press was on the
    // tile's remove control, not again for the second click of a double
    // click, and not again for the activation a single-click style adds.
    struct SLocalClick {
        bool armed = false;
        bool opened = false;
    };
    SLocalClick m_localClick;
    DashboardListModel* m_localModel = nullptr;
    DashboardLocalThumbnailLoader* m_localLoader = nullptr;
    DashboardNubeoListModel* m_remoteModel = nullptr;
    QPointer<VersionUpdateNotification> m_versionNotification;
    // A child of the cloud list, which frees it.
    QPointer<DashboardSignInWidget> m_signIn;
    bool m_showSignIn = true;
    bool m_newerBuildChecked = false;
    bool m_notifyNewerBuild = false;
    bool m_versionDialogWanted = false;
    // One question of each kind at a time; asked while one runs, it is asked
    // again once that one ends, so the page shows the last state.
    struct SAccountQuestion {
        bool asked = false;
        bool again = false;
    };
    SAccountQuestion m_trashQuestion;
    SAccountQuestion m_storageQuestion;
    bool m_emptyingTrash = false;
    // Counts the sign-outs: an answer asked before the last one is dropped.
    quint64 m_accountGeneration = 0;
    // What each list was last told is hovered: a move within the same tile
    // tells it nothing new (each change lays the list out again).
    struct SHoverState {
        const void* thumbnail = nullptr;
        bool hit = false;
    };
    SHoverState m_localHover;
    SHoverState m_remoteHover;
    // The scene cache's unfinished jobs are restored once per run.
    bool m_restored = false;
    bool m_pending = false;
    // The list's own edits of the recent files need no reload of the list.
    bool m_editingRecentFiles = false;
};

} // namespace Kvl::AppDashboard
