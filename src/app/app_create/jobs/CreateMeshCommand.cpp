/*
 * Turns one execution of the command into at most one mesh order, from parameters set beforehand
 * or from the answers in the page's flyout. An asked order goes to the controller when that is the
 * cloud one, otherwise to the current MainState. False means that no MainState was current; a
 * cancelled flyout or question still returns true.
 */
#include "CreateMeshCommand.h"

#include "CreateModelFlyout.h"

#include <app_create/local/LocalCreateModelFlyout.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateMessages.h>
#include <app_create/pages/CreateViewController.h>
#include <app_create/pages/MainState.h>

namespace Kvl::AppCreate {

CreateMeshCommand::CreateMeshCommand(CreateViewController* controller) : CommandBase(nullptr), m_controller(controller)
{
    setObjectName(commandId());
    setExecutionQoS(Mavix::Core::eQoSMain);
}

CreateMeshCommand::~CreateMeshCommand() = default;

void CreateMeshCommand::SetParameters(const Kvl::Services::MeshCreationTask::CreationParameters& parameters)
{
    m_parameters = parameters;
    m_parametersGiven = true;
}

bool CreateMeshCommand::onExecuteAsync(bool)
{
    // qobject_cast gives null for a null pointer too, so a missing controller and a state of
    // another type end the same way.
    auto* state = qobject_cast<MainState*>(m_controller != nullptr ? m_controller->GetCurrentState() : nullptr);
    if (state == nullptr)
        return false;
    if (m_parametersGiven) {
        // Cleared before ordering, so the next execution asks again, even one started from within
        // OnCreateMesh.
        m_parametersGiven = false;
        state->OnCreateMesh(m_parameters);
        return true;
    }
    CreateModelFlyout* flyout = m_controller->GetModelFlyout();
    if (flyout == nullptr || flyout->exec() != QDialog::Accepted)
        return true;
    flyout->GetCreationParameters(m_parameters);
    // The cloud orders for a signed-in account under a folder name the drive has free.
    if (auto* cloud = qobject_cast<CloudCreateViewController*>(m_controller)) {
        cloud->OrderModel(m_parameters);
        return true;
    }
    // The flyout's type decides whether to ask; orders given through SetParameters have returned
    // earlier and are never questioned.
    if (qobject_cast<LocalCreateModelFlyout*>(flyout) != nullptr) {
        // Only a clear Yes starts hours of work; closing the question does not.
        CreateMessage question;
        question.kind = EMessageKind::eWarning;
        question.title = tr("This may take a while to process.\nDo you really want to continue?");
        question.buttons = Kvl::UiToolkit::EDialogButtons_NoYes;
        if (ShowCreateMessage(flyout, question) != Kvl::UiToolkit::EDialogResult_Yes)
            return true;
    }
    state->OnCreateMesh(m_parameters);
    return true;
}

} // namespace Kvl::AppCreate
