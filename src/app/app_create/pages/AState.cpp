/*
 * Keeps what the workflow states share: the active, completed and error flags, the popup over the
 * view and the messages to the user. Entry marks the state active and registers it with the
 * controller; exit undoes both and hides the popup. An error goes from PromptError through the
 * event loop to OnErrorPrompted, which sets the error flag, shows the message and then aborts. The
 * error flag is the one behind the lock.
 */
#include "AState.h"

#include "CreateMessages.h"
#include "CreateViewController.h"

#include <app_create/cloud/CloudCreateModelFlyout.h>
#include <app_create/cloud/CloudFolderStore.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/popup/PopUpWidget.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QSettings>

namespace Kvl::AppCreate {

namespace {

const QString kRecentNewProjectFolder = QStringLiteral("RecentNewProjectFolder");

} // namespace

AState::AState(CreateViewController* controller)
    : m_controller(controller), m_view(controller != nullptr ? controller->getView() : nullptr)
{
    if (m_view != nullptr) {
        m_popup = new Kvl::UiToolkit::PopUpWidget(m_view);
        m_popup->SetForceWithinAppFrame(true);
    }
    // Queued, so the slot runs from the event loop of the state's own thread. A worker that emits
    // does not wait for the dialog, and an emitter on the GUI thread has returned before Abort
    // closes the workflow.
    connect(this, &AState::PromptError, this, &AState::OnErrorPrompted, Qt::QueuedConnection);
}

AState::~AState() = default;

CreateViewController* AState::GetController() const
{
    return m_controller;
}

QWidget* AState::GetView() const
{
    return m_view;
}

bool AState::IsActive() const
{
    return m_active;
}

bool AState::IsCompleted() const
{
    return m_completed;
}

bool AState::IsErrorPrompted() const
{
    QReadLocker locker(&m_lock);
    return m_errorPrompted;
}

bool AState::CanLeave()
{
    // Completed work short-circuits the test, so no question appears once the work was handed
    // over.
    return m_completed || ConfirmCancel();
}

bool AState::HasPendingWork()
{
    return m_completed;
}

void AState::Start(const QVariant&) {}

void AState::Reset() {}

bool AState::ConfirmCancel()
{
    return AskYesNo(tr("Cancel this project?"));
}

void AState::Abort()
{
    if (m_controller != nullptr)
        m_controller->Close();
}

void AState::CancelProject()
{
    if (m_controller != nullptr)
        m_controller->CancelProject();
}

void AState::ListCloudFolders(QList<Kvl::Services::SCloudFile>& out)
{
    // Cleared first, so a caller's old entries do not survive when there is no store.
    out.clear();
    // No drive is set up before the first sign-in.
    if (const std::shared_ptr<ICloudFolderStore> store = GetCloudFolderStore())
        out = Kvl::AppCreate::ListCloudFolders(*store).entries;
}

void AState::OnKeyPressed(int) {}

Kvl::UiToolkit::PopUpWidget* AState::Popup() const
{
    return m_popup;
}

void AState::HidePopup()
{
    if (m_popup)
        m_popup->Hide();
}

void AState::HidePopupIfInactive()
{
    const QWidget* content = m_popup ? m_popup->ContentWidget() : nullptr;
    // The search is recursive, but the content widget itself does not count: a bare container
    // without child widgets is treated as empty.
    const bool hasContent = content != nullptr && !content->findChildren<QWidget*>().isEmpty();
    if (!m_active || !hasContent)
        HidePopup();
}

bool AState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        OnKeyPressed(static_cast<QKeyEvent*>(event)->key());
    // The key is only observed; whether the event goes on is left to the base class.
    return QState::eventFilter(watched, event);
}

void AState::OnReturnButtonClicked()
{
    HidePopup();
    emit ReturnButtonClicked();
}

void AState::OnSignIn()
{
    (void)SessionCloudCredits()->SignIn(this);
}

// An empty title still ends the workflow; the user is told that it ended.
void AState::OnErrorPrompted(const QString& title, const QString& message)
{
    {
        // The inner scope frees the lock before the message is shown. The dialog is modal, so
        // holding the lock would block IsErrorPrompted until the user answers.
        QWriteLocker locker(&m_lock);
        m_errorPrompted = true;
    }
    CreateMessage prompt;
    prompt.kind = EMessageKind::eError;
    prompt.title = title.isEmpty() ? tr("The project was closed.") : title;
    prompt.text = message;
    prompt.buttons = Kvl::UiToolkit::EDialogButtons_Close;
    ShowCreateMessage(m_view, prompt);
    Abort();
}

void AState::onEntry(QEvent* event)
{
    if (m_view != nullptr) {
        m_view->resize(m_view->size());
        m_view->show();
    }
    {
        QWriteLocker locker(&m_lock);
        // A state entered again starts without the error of its earlier visit.
        m_errorPrompted = false;
    }
    m_active = true;
    QState::onEntry(event);
    if (m_controller != nullptr)
        m_controller->SetCurrentState(this);
}

void AState::onExit(QEvent* event)
{
    // Clears the controller's entry only while it still names this state, so another state
    // registered in the meantime stays current.
    if (m_controller != nullptr && m_controller->GetCurrentState() == this)
        m_controller->SetCurrentState(nullptr);
    m_active = false;
    HidePopup();
    QState::onExit(event);
}

void AState::SetCompleted()
{
    m_completed = true;
}

void AState::ClearCompleted()
{
    m_completed = false;
}

bool AState::AskYesNo(const QString& title)
{
    CreateMessage question;
    question.kind = EMessageKind::eQuestion;
    question.title = title;
    question.buttons = Kvl::UiToolkit::EDialogButtons_NoYes;
    return ShowCreateMessage(m_view, question) == Kvl::UiToolkit::EDialogResult_Yes;
}

void StoreMruFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    // Drops the last path component: "/work/box" stores "/work", while "/work/box/" with its
    // trailing slash stores "/work/box".
    settings.setValue(kRecentNewProjectFolder, QFileInfo(path).absolutePath());
}

QString RetrieveMruFolder()
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    // Gives an empty string when no folder was stored yet.
    return settings.value(kRecentNewProjectFolder).toString();
}

} // namespace Kvl::AppCreate
