/*
 * Lets the user pick the local drive or a cloud folder and keeps the choice in m_selected until
 * the caller reads it. The hdd button and the list's Open signal set the choice before accepting,
 * and the list is folded afterwards. The cloud button unfolds the list directly when the store
 * reports a login; otherwise it emits SignIn, and the session's LoggedIn signal unfolds the list
 * later. m_cloudListShown is the state that the list's visibility and the button's check mark
 * follow.
 */
#include "PhotoLocationFlyout.h"

#include "CloudFolderStore.h"
#include "NubeoFolderListFlyout.h"
#include "ui_PhotoLocationFlyout.h"

#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>

namespace Kvl::AppCreate {

PhotoLocationFlyout::PhotoLocationFlyout(CreateView* view, QWidget* parent, std::shared_ptr<ICloudFolderStore> store)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::PhotoLocationFlyout), m_view(view),
      m_store(store ? store : GetCloudFolderStore())
{
    m_ui->setupUi(this);
    NubeoFolderListFlyout* list = m_ui->nubeofolderlist;
    list->SetStore(m_store);
    list->hide();
    list->SetView(view);
    connect(list, &NubeoFolderListFlyout::Open, this, &PhotoLocationFlyout::OnOpenButtonClicked);
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    // This tests the argument, not m_store, which has already fallen back to the default. With a
    // store of the caller's own, SignIn is not connected to the session here.
    if (!store)
        connect(this, &PhotoLocationFlyout::SignIn, &session, &Kvl::Services::CloudPlatformSession::OnSignIn);
    // Queued, so the list unfolds from the event loop after the session's emit has returned.
    connect(&session, &Kvl::Services::CloudPlatformSession::LoggedIn, this, &PhotoLocationFlyout::OnSignedIn,
            Qt::QueuedConnection);
}

PhotoLocationFlyout::~PhotoLocationFlyout()
{
    delete m_ui;
}

QVariant PhotoLocationFlyout::SelectedCloudFolder() const
{
    return QVariant::fromValue(m_selected);
}

void PhotoLocationFlyout::WaitForFolderLoading()
{
    FolderList()->WaitForLoading();
}

bool PhotoLocationFlyout::IsCloudListShown() const
{
    return m_cloudListShown;
}

NubeoFolderListFlyout* PhotoLocationFlyout::FolderList() const
{
    return m_ui->nubeofolderlist;
}

void PhotoLocationFlyout::FoldCloudList()
{
    // Sets the state instead of toggling it, so folding a list that is already folded is harmless.
    m_cloudListShown = false;
    FolderList()->hide();
    m_ui->cloud_toolButton->setChecked(false);
    adjustSize();
}

void PhotoLocationFlyout::ToggleCloudList()
{
    m_cloudListShown = !m_cloudListShown;
    FolderList()->setVisible(m_cloudListShown);
    m_ui->cloud_toolButton->setChecked(m_cloudListShown);
    adjustSize();
}

void PhotoLocationFlyout::on_close_button_clicked()
{
    hide();
    reject();
    FoldCloudList();
}

void PhotoLocationFlyout::on_hdd_toolButton_clicked()
{
    // Also clears the folder of an earlier Open, which would otherwise be reported as the choice.
    m_selected = Kvl::Services::SCloudFile();
    accept();
    FoldCloudList();
}

void PhotoLocationFlyout::on_cloud_toolButton_clicked()
{
    if (!m_store->IsLoggedIn()) {
        // The button checks itself on a click: it shows the list only.
        m_ui->cloud_toolButton->setChecked(m_cloudListShown);
        emit SignIn();
        return;
    }
    if (isVisible())
        ToggleCloudList();
    else
        m_ui->cloud_toolButton->setChecked(m_cloudListShown);
}

void PhotoLocationFlyout::OnSignedIn()
{
    // The session outlives a single click: a login may arrive when the dialog is already closed,
    // and then the list stays folded.
    if (isVisible())
        ToggleCloudList();
}

void PhotoLocationFlyout::OnOpenButtonClicked()
{
    // Taken before accept, so code that runs on acceptance already reads the new folder.
    m_selected = FolderList()->SelectedFolder();
    accept();
    FoldCloudList();
}

} // namespace Kvl::AppCreate
