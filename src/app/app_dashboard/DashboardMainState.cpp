#include "DashboardMainState.h"

#include "CheckForUpdatesDialog.h"
#include "DashboardAccountPanel.h"
#include "DashboardListModel.h"
#include "DashboardLocalThumbnailLoader.h"
#include "DashboardNubeoListModel.h"
#include "DashboardSignInWidget.h"
#include "DashboardThumbnailBase.h"
#include "DashboardThumbnailButtonManager.h"
#include "DashboardThumbnailDelegate.h"
#include "DashboardUtil.h"
#include "DashboardVC.h"
#include "DashboardView.h"
#include "DashboardWidget.h"
#include "VersionUpdateNotification.h"
#include "tasks/DashboardNubeoTaskManager.h"
#include "tasks/DashboardTaskDownloader.h"

#include <Mavix/Core/Kernel.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/IPhotoSceneService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/MeshJobBuilder.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace Kvl::AppDashboard {

namespace {

using ESignInEnd = Kvl::Services::CloudPlatformSession::ESignInEnd;

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

Kvl::Services::CloudPlatformSession& Session()
{
    return Kvl::Services::CloudService::GetInstance().CloudSession();
}

// The sample files first, each unless the recent files hold it too (it keeps
// its recent place then); the recent files after them, in their order.
QList<Kvl::Services::MRUFile> ListedLocalFiles(const Kvl::Services::IConfigManager& config)
{
    QList<Kvl::Services::MRUFile> samples = config.GetSampleFiles();
    const QList<Kvl::Services::MRUFile> recent = config.GetRecentFiles();
    for (const Kvl::Services::MRUFile& entry : recent) {
        const QFileInfo file(entry.path);
        const auto same = std::find_if(samples.begin(), samples.end(), [&file](const Kvl::Services::MRUFile& sample) {
            return QFileInfo(sample.path) == file;
        });
        if (same != samples.end())
            samples.erase(same);
    }
    return samples + recent;
}

// Shows the thumbnails of the model in the list, repainting a row its thumbnail changed.
void ShowThumbnails(QListView* list, QAbstractItemModel* model)
{
    list->setModel(model);
    auto* delegate = new DashboardThumbnailDelegate(list);
    list->setItemDelegate(delegate);
    QObject::connect(delegate, &DashboardThumbnailDelegate::RequestUpdate, list,
                     [list](const QModelIndex& index) { list->update(index); });
}

// Compared as the update check compares builds: by their first three parts.
bool IsNewer(const QString& latest, const QString& installed)
{
    std::array<quint16, 3> latestParts{};
    std::array<quint16, 3> installedParts{};
    return VersionUpdateNotification::parseVersionString(latestParts, latest)
           && VersionUpdateNotification::parseVersionString(installedParts, installed) && installedParts < latestParts;
}

// The name the page shows for the signed-in user: the person's name when the
// account has one, else the login name, else the e-mail address.
QString SignedInUserName(const Kvl::Services::CloudPlatformSession& session)
{
    const QString fullName =
        QStringLiteral("%1 %2").arg(session.GetUserFirstName(), session.GetUserLastName()).trimmed();
    if (!fullName.isEmpty())
        return fullName;
    const QString login = session.GetLoginUserName();
    return !login.isEmpty() ? login : session.GetUserEmail();
}

} // namespace

DashboardMainState::DashboardMainState(DashboardView* view) : ADashboardState(view)
{
    m_page = new DashboardWidget();
    if (QStackedWidget* pages = view != nullptr ? view->GetLayoutContainer() : nullptr)
        pages->addWidget(m_page);
    SetUpLocalList();
    SetUpRemoteList();
    SetUpSignIn();
    Config().setDelegate(static_cast<Kvl::Services::MRUProtocol*>(this));
    ReloadRecentFiles();
    if (UpdateSignInState())
        OnSignedIn();
}

DashboardMainState::~DashboardMainState()
{
    Kvl::Services::IConfigManager& config = Config();
    if (config.getDelegate() == static_cast<Kvl::Services::MRUProtocol*>(this))
        config.setDelegate(static_cast<Kvl::Services::MRUProtocol*>(nullptr));
    // The loader and the model go before the page whose list shows them.
    // The lists' viewports still report to this state until the page goes.
    for (QListView* list :
         {m_page ? m_page->RecentFilesListView() : nullptr, m_page ? m_page->RemoteFilesListView() : nullptr})
        if (list != nullptr)
            list->viewport()->removeEventFilter(this);
    delete m_localLoader;
    m_localLoader = nullptr;
    delete m_localModel;
    m_localModel = nullptr;
    delete m_remoteModel;
    m_remoteModel = nullptr;
    // Without a page stack the page has no other owner.
    if (m_page && m_page->parent() == nullptr)
        delete m_page.data();
}

void DashboardMainState::SetUpLocalList()
{
    QListView* list = m_page->RecentFilesListView();
    m_localModel = new DashboardListModel(list);
    ShowThumbnails(list, m_localModel);
    m_localLoader = new DashboardLocalThumbnailLoader(m_localModel);
    // A tile opens on a single click, as its pointing hand says; Enter opens the current one.
    connect(list, &QListView::clicked, this, &DashboardMainState::OnRecentFileClicked);
    connect(list, &QListView::activated, this, &DashboardMainState::OnRecentFileActivated);
    list->viewport()->installEventFilter(this);
    connect(list, &QWidget::customContextMenuRequested, this, &DashboardMainState::OnLocalContextMenu);
    connect(m_localModel, &DashboardListModel::OpenFile, this, &DashboardMainState::OnOpenLocalFile);
    connect(m_localModel, &DashboardListModelBase::ThumbnailRemoved, this, &DashboardMainState::OnLocalFileRemoved);
    connect(m_localModel, &DashboardListModel::ThumbnailRenamed, this, &DashboardMainState::OnLocalFileRenamed);
}

void DashboardMainState::SetUpRemoteList()
{
    QListView* list = m_page->RemoteFilesListView();
    m_remoteModel = new DashboardNubeoListModel(list, ETaskType_Dashboard);
    Kvl::Services::ApplicationService& application = Kvl::Services::ApplicationService::GetInstance();
    m_remoteModel->SetTaskManager(&application.GetTaskManager(), true);
    m_remoteModel->SetCloudSession(&Session());
    // A deleted project's job goes from the reconstruction service too.
    m_remoteModel->SetPhotoSceneService(DashboardNubeoTaskManager::GetInstance()->JobBuilder().NewPhotoSceneService());
    m_remoteModel->SetDownloadFactory([](QWidget* view, std::shared_ptr<Kvl::Data::ISceneData> scene) {
        return std::make_unique<DashboardTaskDownloader>(view, std::move(scene));
    });
    ShowThumbnails(list, m_remoteModel);
    list->viewport()->installEventFilter(this);

    DashboardNubeoTaskManager* tasks = DashboardNubeoTaskManager::GetInstance();
    tasks->ConnectList(m_remoteModel);
    connect(tasks, &DashboardNubeoTaskManager::SyncingTasks, this, [this] { OnRemoteSyncing(true); });
    connect(tasks, &DashboardNubeoTaskManager::SyncTasksCompleted, this, [this] { OnRemoteSyncing(false); });
    connect(tasks, &DashboardNubeoTaskManager::SyncTasksFailed, this, [this] { OnRemoteSyncing(false); });
    connect(m_page, &DashboardWidget::SetSortMethod, m_remoteModel, &DashboardNubeoListModel::SetSortMethod);
    connect(m_page, &DashboardWidget::RefreshRemoteProjects, this, &DashboardMainState::OnRefreshRemoteProjects);
    m_page->SetCloudDriveAddress(DashboardUtil::CloudDriveHome());
    if (DashboardView* view = GetView())
        connect(m_page, &DashboardWidget::NubeoHome, view, &DashboardView::OnNubeoHome);
    connect(&Session(), &Kvl::Services::CloudPlatformSession::LoggedIn, this, &DashboardMainState::OnSignedIn);
    connect(&Session(), &Kvl::Services::CloudPlatformSession::LoggedOut, this, &DashboardMainState::OnSignedOut);
    connect(&Session(), &Kvl::Services::CloudPlatformSession::SignInFailed, this, &DashboardMainState::OnSignInFailed);
}

void DashboardMainState::SetUpSignIn()
{
    QListView* list = m_page->RemoteFilesListView();
    m_signIn = new DashboardSignInWidget(list);
    m_signIn->hide();
    connect(m_signIn, &DashboardSignInWidget::SignIn, this, &DashboardMainState::OnSignIn);
    connect(m_page->AccountPanel(), &DashboardAccountPanel::SignOut, this, &DashboardMainState::OnSignOut);
    connect(m_page, &DashboardWidget::EmptyTrash, this, &DashboardMainState::OnEmptyTrash);
    connect(m_remoteModel, &DashboardNubeoListModel::ProjectDeleted, this, [this] {
        UpdateEmptyTrashButton();
        UpdateRemoteStorageUsage();
    });
    connect(m_remoteModel, &DashboardNubeoListModel::UploadComplete, this,
            &DashboardMainState::UpdateRemoteStorageUsage);
    // The cover follows the list's size; it is shown again with the page.
    list->installEventFilter(this);
    m_page->installEventFilter(this);
    FitSignInToList();
}

bool DashboardMainState::UpdateSignInState()
{
    const bool loggedIn = Session().IsLoggedIn();
    ShowSignIn(!loggedIn);
    if (m_page)
        m_page->AccountPanel()->SetUserName(loggedIn ? SignedInUserName(Session()) : QString());
    if (m_remoteModel != nullptr)
        m_remoteModel->EnableThumbnail(loggedIn, nullptr);
    return loggedIn;
}

void DashboardMainState::ShowSignIn(bool show)
{
    m_showSignIn = show;
    if (m_signIn && m_page && m_page->isVisible()) {
        FitSignInToList();
        m_signIn->setVisible(show);
        if (show)
            m_signIn->raise();
    }
}

void DashboardMainState::FitSignInToList()
{
    if (!m_signIn || !m_page)
        return;
    m_signIn->move(0, 0);
    m_signIn->setFixedSize(m_page->RemoteFilesListView()->size());
    m_signIn->updateGeometry();
}

bool DashboardMainState::eventFilter(QObject* watched, QEvent* event)
{
    if (m_page) {
        for (QListView* list : {m_page->RecentFilesListView(), m_page->RemoteFilesListView()}) {
            if (watched != list->viewport())
                continue;
            if (event->type() == QEvent::MouseMove)
                UpdateListHover(list, static_cast<QMouseEvent*>(event)->pos());
            else if (event->type() == QEvent::Leave)
                ClearListHover(list);
            if (list != m_page->RecentFilesListView())
                continue;
            if (event->type() == QEvent::MouseButtonPress) {
                const auto* press = static_cast<QMouseEvent*>(event);
                m_localClick = {press->button() == Qt::LeftButton && !IsOnLocalControl(press->pos()), false};
            } else if (event->type() == QEvent::MouseButtonDblClick) {
                // The first click opened the file already.
                m_localClick = {};
            }
        }
    }
    if (m_page && m_signIn) {
        if (watched == m_page && event->type() == QEvent::Show) {
            FitSignInToList();
            m_signIn->setVisible(m_showSignIn);
            // Above the list's viewport, which would otherwise paint the rows over it.
            if (m_showSignIn)
                m_signIn->raise();
        } else if (watched == m_page->RemoteFilesListView() && event->type() == QEvent::Resize) {
            FitSignInToList();
        }
    }
    return ADashboardState::eventFilter(watched, event);
}

// Over a tile, that tile is hovered; over the empty part of a list, none is
// (the first row is named with no hit). The cloud list's tiles act only
// through their controls, the recent files' tiles open on a click.
void DashboardMainState::UpdateListHover(QListView* list, const QPoint& position)
{
    const bool cloud = list == m_page->RemoteFilesListView();
    DashboardListModelBase* model = cloud ? static_cast<DashboardListModelBase*>(m_remoteModel)
                                          : static_cast<DashboardListModelBase*>(m_localModel);
    if (model == nullptr)
        return;
    SHoverState& last = cloud ? m_remoteHover : m_localHover;
    QSharedPointer<DashboardThumbnailBase> thumbnail;
    bool hit = false;
    if (model->rowCount() > 0) {
        QModelIndex index = list->indexAt(position);
        hit = index.isValid();
        thumbnail = model->ThumbnailAt(hit ? index.row() : 0);
    }
    if (!thumbnail)
        hit = false;
    const bool changed = last.thumbnail != thumbnail.data() || last.hit != hit;
    last = {thumbnail.data(), hit};
    const bool hovered = changed ? model->Hover(thumbnail.data(), hit) : (thumbnail && thumbnail->IsHovered());
    bool pointing = hovered && !cloud;
    if (cloud && hit) {
        EThumbnailAction action{};
        pointing = DashboardThumbnailButtonManager::Instance().HitTest(thumbnail.data(), position, action);
    }
    list->viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool DashboardMainState::IsOnLocalControl(const QPoint& position) const
{
    QListView* list = m_page ? m_page->RecentFilesListView() : nullptr;
    if (list == nullptr || m_localModel == nullptr)
        return false;
    const QModelIndex index = list->indexAt(position);
    const QSharedPointer<DashboardThumbnailBase> thumbnail =
        index.isValid() ? m_localModel->ThumbnailAt(index.row()) : nullptr;
    EThumbnailAction action{};
    return thumbnail && DashboardThumbnailButtonManager::Instance().HitTest(thumbnail.data(), position, action);
}

void DashboardMainState::OnRecentFileClicked(const QModelIndex& index)
{
    if (!m_localClick.armed || m_localModel == nullptr)
        return;
    m_localClick.armed = false;
    // A style that activates on a single click sends the activation of this click next.
    QListView* list = m_page->RecentFilesListView();
    m_localClick.opened = list->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, list) != 0;
    m_localModel->OpenThumbnail(index);
}

void DashboardMainState::OnRecentFileActivated(const QModelIndex& index)
{
    if (std::exchange(m_localClick.opened, false) || m_localModel == nullptr)
        return;
    m_localModel->OpenThumbnail(index);
}

void DashboardMainState::ClearListHover(QListView* list)
{
    const bool cloud = list == m_page->RemoteFilesListView();
    DashboardListModelBase* model = cloud ? static_cast<DashboardListModelBase*>(m_remoteModel)
                                          : static_cast<DashboardListModelBase*>(m_localModel);
    SHoverState& last = cloud ? m_remoteHover : m_localHover;
    if (model != nullptr && (last.thumbnail != nullptr || last.hit))
        (void)model->Hover(nullptr, false);
    last = {};
    list->viewport()->setCursor(Qt::ArrowCursor);
}

// The button stays disabled while the sign-in runs, so that one click starts
// one sign-in; the page goes on meanwhile and hears of the end by its answer.
void DashboardMainState::OnSignIn()
{
    if (!m_signIn)
        return;
    if (UpdateSignInState()) {
        m_signIn->SetSignInEnabled(true);
        m_signIn->ShowSignInButton();
        return;
    }
    m_signIn->SetSignInEnabled(false);
    m_signIn->ShowSigningIn();
    if (!Session().AskSignIn(true, this, [this](ESignInEnd end) { OnSignInEnded(end); }))
        OnSignInEnded(ESignInEnd::eNotSignedIn);
}

// A sign-in the user cancelled tells nothing; a failure tells its reason.
void DashboardMainState::OnSignInEnded(ESignInEnd end)
{
    (void)UpdateSignInState();
    if (!m_signIn)
        return;
    m_signIn->SetSignInEnabled(true);
    switch (end) {
    case ESignInEnd::eSignedIn:
    case ESignInEnd::eNotSignedIn: m_signIn->ShowSignInButton(); break;
    case ESignInEnd::eNoConnection: m_signIn->ShowSignInFailed(tr("there is no connection to the internet.")); break;
    case ESignInEnd::eRefused: m_signIn->ShowSignInFailed(tr("the cloud storage did not accept the sign-in.")); break;
    case ESignInEnd::eTimedOut: m_signIn->ShowSignInFailed(tr("the sign-in service did not answer in time.")); break;
    }
}

void DashboardMainState::OnSignOut()
{
    if (!Session().Logout())
        Mavix::Core::Kernel::Instance().Logger()->LogText(
            Mavix::Core::eLogWarning, L"[app_dashboard] The sign-out could not be done now: a sign-in is running.");
}

// The session says only that the sign-in could not start; why is read from
// what it needs.
void DashboardMainState::OnSignInFailed()
{
    OnRemoteSyncing(false);
    ShowSignIn(true);
    if (!m_signIn)
        return;
    m_signIn->SetSignInEnabled(true);
    m_signIn->ShowSignInFailed(Session().IsInternetConnectionAvailable()
                                   ? tr("the sign-in service cannot be reached.")
                                   : tr("there is no connection to the internet."));
}

// A sync period began or ended: a cover still shown may be out of date.
void DashboardMainState::OnSyncStatesChanged()
{
    if (m_signIn && m_signIn->isVisible())
        (void)UpdateSignInState();
    if (m_signIn)
        m_signIn->ShowChecking(false);
}

bool DashboardMainState::CanCloseApp()
{
    if (m_remoteModel == nullptr || m_remoteModel->IsSafeToCloseApp())
        return true;
    return ConfirmCancelMeshCreation();
}

DashboardSignInWidget* DashboardMainState::GetSignInWidget() const
{
    return m_signIn.data();
}

bool DashboardMainState::IsSignInShown() const
{
    return m_showSignIn;
}

// The cached projects are the last user's: read into the list only once
// someone is signed in (the cover is translucent), and again at every sign-in.
void DashboardMainState::OnSignedIn()
{
    (void)UpdateSignInState();
    if (m_remoteModel != nullptr)
        m_remoteModel->SetSceneCache(&Kvl::Services::ApplicationService::GetInstance().GetSceneCache());
    UpdateEmptyTrashButton();
    UpdateRemoteStorageUsage();
    DashboardNubeoTaskManager* tasks = DashboardNubeoTaskManager::GetInstance();
    if (!m_restored) {
        m_restored = true;
        // The cached rows are confirmed by this sync or leave the list.
        if (m_remoteModel != nullptr && !tasks->IsSyncing())
            m_remoteModel->ReloadAll();
        tasks->RestoreFromSceneCache();
        return;
    }
    SyncRemoteProjects();
}

// Rows the sync does not report leave the list once it has completed: a
// project deleted on the server goes, and none stays "Syncing". A sync
// already running is not cut short by a second one.
void DashboardMainState::SyncRemoteProjects()
{
    DashboardNubeoTaskManager* tasks = DashboardNubeoTaskManager::GetInstance();
    if (tasks->IsSyncing() || m_remoteModel == nullptr)
        return;
    m_remoteModel->ReloadAll();
    m_remoteModel->SyncAllNonProcessTasks();
    tasks->QuickSync();
}

// Another user's projects must not stay on the page.
void DashboardMainState::OnSignedOut()
{
    if (m_remoteModel != nullptr)
        m_remoteModel->RemoveAll();
    OnRemoteSyncing(false);
    ShowSignIn(true);
    // Nor another user's account figures, nor the answers still coming for them.
    ForgetAccountAnswers();
    if (m_page) {
        m_page->AccountPanel()->SetUserName(QString());
        m_page->SetEmptyTrashEnabled(false);
        m_page->UpdateStorageUsage(0, 0);
    }
}

void DashboardMainState::ForgetAccountAnswers()
{
    ++m_accountGeneration;
    m_trashQuestion = {};
    m_storageQuestion = {};
    m_emptyingTrash = false;
}

bool DashboardMainState::IsAwaitingAnswers() const
{
    return m_trashQuestion.asked || m_storageQuestion.asked || m_emptyingTrash
           || (m_versionNotification && m_versionNotification->IsFetching());
}

// The button is enabled once the trash is known to hold something, and never
// while it is being emptied.
void DashboardMainState::UpdateEmptyTrashButton()
{
    if (!m_page)
        return;
    if (!Session().IsLoggedIn()) {
        m_page->SetEmptyTrashEnabled(false);
        return;
    }
    if (m_trashQuestion.asked) {
        m_trashQuestion.again = true;
        return;
    }
    const quint64 generation = m_accountGeneration;
    m_trashQuestion.asked = Session().AskTrashContentCount(this, [this, generation](bool ok, qint64 count) {
        if (generation != m_accountGeneration)
            return;
        m_trashQuestion.asked = false;
        if (m_page)
            m_page->SetEmptyTrashEnabled(ok && count != 0 && !m_emptyingTrash);
        if (std::exchange(m_trashQuestion.again, false))
            UpdateEmptyTrashButton();
    });
    if (!m_trashQuestion.asked)
        m_page->SetEmptyTrashEnabled(false);
}

// A failed question shows "... / ..." (no quota known).
void DashboardMainState::UpdateRemoteStorageUsage()
{
    if (!m_page || !Session().IsLoggedIn())
        return;
    if (m_storageQuestion.asked) {
        m_storageQuestion.again = true;
        return;
    }
    const quint64 generation = m_accountGeneration;
    m_storageQuestion.asked = Session().AskStorageInfo(this, [this, generation](bool ok, qint64 quota, qint64 used) {
        if (generation != m_accountGeneration)
            return;
        m_storageQuestion.asked = false;
        if (m_page)
            m_page->UpdateStorageUsage(ok ? quota : 0, used);
        if (std::exchange(m_storageQuestion.again, false))
            UpdateRemoteStorageUsage();
    });
    if (!m_storageQuestion.asked)
        m_page->UpdateStorageUsage(0, 0);
}

// Only a Yes empties the trash; what is there is gone for good.
void DashboardMainState::OnEmptyTrash()
{
    if (!m_page || !Session().IsLoggedIn() || m_emptyingTrash)
        return;
    using namespace Kvl::UiToolkit;
    const int answer = Kvl::UiBase::TaskDialog::showWarningMessage(
        m_page, tr("You are going to empty trash on your Nubeo Drive. Continue?"),
        tr("All files in your trash bin will be permanently deleted."), EDialogButtons_NoYes);
    if (answer != EDialogResult_Yes || !m_page)
        return;
    const quint64 generation = m_accountGeneration;
    m_emptyingTrash = Session().AskEmptyTrash(this, [this, generation](bool ok) {
        if (generation != m_accountGeneration)
            return;
        m_emptyingTrash = false;
        // The message waits until the answer's handler has returned.
        QTimer::singleShot(0, this, [this, ok] { OnTrashEmptied(ok); });
    });
    if (!m_emptyingTrash) {
        OnTrashEmptied(false);
        return;
    }
    m_page->SetEmptyTrashEnabled(false);
}

// After a failure as after a success the button and the figures follow the session.
void DashboardMainState::OnTrashEmptied(bool ok)
{
    if (!ok && m_page)
        (void)Kvl::UiBase::TaskDialog::showErrorMessage(
            m_page, tr("Failed to empty trash."), tr("Please try again later"), Kvl::UiToolkit::EDialogButtons_Ok);
    UpdateEmptyTrashButton();
    UpdateRemoteStorageUsage();
}

// A forced refresh (Shift held) reads the whole list again, but keeps the
// scene cache: its records are what unfinished uploads resume from.
void DashboardMainState::OnRefreshRemoteProjects(bool forced)
{
    DashboardNubeoTaskManager* tasks = DashboardNubeoTaskManager::GetInstance();
    if (!UpdateSignInState() || tasks->IsSyncing())
        return;
    if (forced) {
        if (m_remoteModel->IsDownloading())
            return;
        m_remoteModel->RemoveAll();
    }
    UpdateEmptyTrashButton();
    UpdateRemoteStorageUsage();
    SyncRemoteProjects();
}

void DashboardMainState::OnRemoteSyncing(bool syncing)
{
    if (m_page)
        m_page->RemoteSpinner()->setVisible(syncing);
}

void DashboardMainState::SetVersionNotification(VersionUpdateNotification* notification)
{
    m_versionNotification = notification;
}

VersionUpdateNotification* DashboardMainState::VersionNotification()
{
    if (!m_versionNotification) {
        DashboardView* view = GetView();
        m_versionNotification = new VersionUpdateNotification(view != nullptr ? view->getViewController() : nullptr);
    }
    WatchVersionNotification();
    return m_versionNotification.data();
}

void DashboardMainState::WatchVersionNotification()
{
    connect(m_versionNotification.data(), &VersionUpdateNotification::LatestVersionFetched, this,
            &DashboardMainState::OnLatestVersionFetched, Qt::UniqueConnection);
}

void DashboardMainState::CheckForNewerBuild()
{
    if (m_newerBuildChecked)
        return;
    m_newerBuildChecked = true;
    m_notifyNewerBuild = true;
    VersionNotification()->FetchLatestVersion();
}

void DashboardMainState::OnLatestVersionFetched()
{
    if (!m_versionNotification)
        return;
    if (std::exchange(m_notifyNewerBuild, false) && m_versionNotification->isUpdateRequired())
        m_versionNotification->displayVersionUpdateNotification();
    // The dialog's own loop waits until the answer's handler has returned.
    if (std::exchange(m_versionDialogWanted, false))
        QTimer::singleShot(0, this, &DashboardMainState::OpenVersionDialog);
}

void DashboardMainState::showVersionDialog()
{
    if (m_versionDialogWanted)
        return;
    m_versionDialogWanted = true;
    VersionNotification()->FetchLatestVersion();
}

void DashboardMainState::OpenVersionDialog()
{
    if (!m_versionNotification)
        return;
    const QString latest = m_versionNotification->LatestVersion();
    const QString installed = m_versionNotification->getInstalledVersion();
    // A newer build is offered, not only told: the button leads to its download.
    const bool offered = IsNewer(latest, installed) && !m_versionNotification->LinkToOpen().isEmpty();
    CheckForUpdatesDialog dialog(m_page);
    dialog.SetVersions(installed, latest, offered);
    if (m_versionNotification->ListRefused())
        dialog.ShowRefusedList();
    connect(&dialog, &CheckForUpdatesDialog::Update, m_versionNotification.data(),
            &VersionUpdateNotification::takeMeToUpdateLink);
    (void)dialog.exec();
}

DashboardNubeoListModel* DashboardMainState::GetRemoteListModel() const
{
    return m_remoteModel;
}

DashboardWidget* DashboardMainState::GetProjectPage() const
{
    return m_page.data();
}

DashboardListModel* DashboardMainState::GetLocalListModel() const
{
    return m_localModel;
}

DashboardLocalThumbnailLoader* DashboardMainState::GetLocalThumbnailLoader() const
{
    return m_localLoader;
}

void DashboardMainState::onEntry(QEvent* event)
{
    ADashboardState::onEntry(event);
    // After the page is up: the list is asked over the network.
    if (!m_newerBuildChecked)
        QTimer::singleShot(0, this, &DashboardMainState::CheckForNewerBuild);
    DashboardView* view = GetView();
    QStackedWidget* pages = view != nullptr ? view->GetLayoutContainer() : nullptr;
    if (pages != nullptr && m_page)
        pages->setCurrentWidget(m_page);
}

void DashboardMainState::OnOpenLocalFile(const QString& path)
{
    DashboardView* view = GetView();
    DashboardVC* controller = view != nullptr ? view->getViewController() : nullptr;
    if (controller != nullptr)
        (void)controller->openFile(path);
}

void DashboardMainState::OnLocalFileRemoved(const QString& path)
{
    if (path.isEmpty())
        return;
    m_editingRecentFiles = true;
    Config().RemoveRecentFile(path);
    m_editingRecentFiles = false;
}

// The renamed file keeps its place at the head of the list the user sees; the
// recent-file list forgets the old name and takes the new one.
void DashboardMainState::OnLocalFileRenamed(const QString& oldPath, const QString& newPath)
{
    Config().RemoveRecentFile(oldPath);
    Config().AddRecentFile(newPath, false);
}

void DashboardMainState::OnLocalContextMenu(const QPoint& position)
{
    if (!m_page)
        return;
    QListView* list = m_page->RecentFilesListView();
    const QModelIndex index = list->indexAt(position);
    if (!index.isValid())
        return;
    QMenu menu(list);
    menu.addActions(m_localModel->ContextActions(index, &menu));
    (void)menu.exec(list->viewport()->mapToGlobal(position));
}

void DashboardMainState::fileLoaded(const QString& /*path*/)
{
    RecentFilesChanged();
}

void DashboardMainState::fileClosed(const QString& /*path*/)
{
    RecentFilesChanged();
}

void DashboardMainState::fileSaved(const QString& /*path*/)
{
    RecentFilesChanged();
}

void DashboardMainState::RecentFilesChanged()
{
    if (m_editingRecentFiles)
        return;
    if (m_page && m_page->isVisible())
        ReloadRecentFiles();
    else
        m_pending = true;
}

void DashboardMainState::FlushPendingRecentFiles()
{
    if (!m_pending)
        return;
    ReloadRecentFiles();
}

bool DashboardMainState::HasPendingRecentFiles() const
{
    return m_pending;
}

// Every entry at once, still reading; pictures and states replace that as
// workers read them, and a reload drops the late results of the last one.
void DashboardMainState::ReloadRecentFiles()
{
    m_pending = false;
    if (m_localLoader != nullptr)
        m_localLoader->Reload(ListedLocalFiles(Config()));
}

} // namespace Kvl::AppDashboard
