/*
 * Takes a model order from the flyout to the workflow state, with a signed-in account and a free
 * folder name as conditions. OrderModel stores the order and marks it pending, signing in first
 * when needed; OnSignedIn takes up the mark, checks the account, asks for the name and passes the
 * order to MainState. The steps need a MainState as the current state and do nothing without one.
 */
#include "CloudCreateViewController.h"

#include "CreateMessages.h"
#include "MainState.h"

#include <app_create/cloud/CloudCreateModelFlyout.h>
#include <app_create/jobs/CreateMeshCommand.h>
#include <ui_base/view/BaseView.h>

#include <QApplication>
#include <QPointer>

namespace Kvl::AppCreate {

CloudCreateViewController::CloudCreateViewController() = default;

CloudCreateViewController::~CloudCreateViewController() = default;

bool CloudCreateViewController::IsLocal() const
{
    return false;
}

void CloudCreateViewController::viewDidLoad()
{
    // Tested before the base class loads, so a repeated call does not build a second flyout.
    if (isLoaded())
        return;
    CreateViewController::viewDidLoad();
    auto* state = qobject_cast<MainState*>(GetCurrentState());
    if (state == nullptr)
        return;
    SetModelFlyout(NewModelFlyout(state, getView()));
    state->SetPhotoLimit(kCloudPhotoLimit);
}

CreateModelFlyout* CloudCreateViewController::NewModelFlyout(MainState* state, QWidget* parent)
{
    // Falls back to the session's account without storing it; CloudCredits is what fills
    // m_credits.
    return new CloudCreateModelFlyout(state, parent, m_credits ? m_credits : SessionCloudCredits());
}

void CloudCreateViewController::SetCloudCredits(std::shared_ptr<ICloudCredits> credits)
{
    // Stored even before the page is loaded; viewDidLoad then builds the first flyout with it.
    m_credits = std::move(credits);
    auto* state = qobject_cast<MainState*>(GetCurrentState());
    if (isLoaded() && state != nullptr)
        SetModelFlyout(NewModelFlyout(state, getView()));
}

ICloudCredits& CloudCreateViewController::CloudCredits()
{
    if (!m_credits)
        m_credits = SessionCloudCredits();
    return *m_credits;
}

bool CloudCreateViewController::HasPendingOrder() const
{
    return m_orderPending;
}

void CloudCreateViewController::OrderModel(const Kvl::Services::MeshCreationTask::CreationParameters& parameters)
{
    if (qobject_cast<MainState*>(GetCurrentState()) == nullptr)
        return;
    // Set before the sign-in check, because OnSignedIn reads the order and its mark from the
    // members on both paths. A newer order replaces one still waiting.
    m_order = parameters;
    m_orderPending = true;
    if (CloudCredits().IsSignedIn())
        OnSignedIn();
    else
        SignInAndOrder();
}

void CloudCreateViewController::SignInAndOrder()
{
    (void)CloudCredits().SignIn(GetCurrentState());
    // Called whatever the sign-in gave: OnSignedIn checks the account itself and tells the user
    // when nobody is signed in.
    OnSignedIn();
}

void CloudCreateViewController::OnSignedIn()
{
    auto* state = qobject_cast<MainState*>(GetCurrentState());
    if (!m_orderPending || state == nullptr)
        return;
    // Taken back before any dialog opens, so a second call finds nothing pending and one order is
    // not submitted twice. A refused order is not kept waiting either.
    m_orderPending = false;
    CreateMessage message;
    message.kind = EMessageKind::eError;
    if (!CloudCredits().IsSignedIn()) {
        message.title = tr("The model was not ordered");
        message.text = tr("Please sign in to the cloud to order the model.");
        ShowCreateMessage(getView(), message);
        return;
    }
    const Kvl::Services::SCloudFile folder = state->CurrentFolder();
    // Override cursors stack up, so this one is restored right after the name query and before a
    // message can appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString name = CloudCredits().AvailableName(m_order.name, folder.id);
    QApplication::restoreOverrideCursor();
    if (name.isEmpty()) {
        message.title = tr("Nubeo DriveError");
        message.text = tr("Failed to create folder '%1'.\nPlease select another name.").arg(m_order.name);
        ShowCreateMessage(getView(), message);
        // Another name is asked once this order's call has returned.
        QPointer<CloudCreateViewController> self(this);
        // The call is queued on this controller and dropped if it is destroyed first; the QPointer
        // guards the lambda's own access as well.
        QMetaObject::invokeMethod(
            this,
            [self]() {
                if (Kvl::UiBase::CommandBase* command =
                        self ? self->findCommand(CreateMeshCommand::className()) : nullptr)
                    (void)command->onExecute(false);
            },
            Qt::QueuedConnection);
        return;
    }
    // A new project's folder is made by its first upload, under this name.
    if (folder.id.isEmpty())
        state->SetProjectName(name);
    // A copy takes the free name, so m_order keeps the name the user asked for.
    Kvl::Services::MeshCreationTask::CreationParameters order = m_order;
    order.name = name;
    state->OnCreateMesh(order);
}

} // namespace Kvl::AppCreate
