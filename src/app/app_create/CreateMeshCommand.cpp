/*
 * Hands the stored parameters to the MainState of the controller's page when executed.
 */
#include "CreateMeshCommand.h"

#include "CreateViewController.h"
#include "MainState.h"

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
}

bool CreateMeshCommand::onExecuteAsync(bool)
{
    auto* state = qobject_cast<MainState*>(m_controller != nullptr ? m_controller->GetCurrentState() : nullptr);
    if (state == nullptr)
        return false;
    // True means the order was passed on, not that a model was made; the create panel reads the
    // state's LastError() after executing the command.
    state->OnCreateMesh(m_parameters);
    return true;
}

} // namespace Kvl::AppCreate
