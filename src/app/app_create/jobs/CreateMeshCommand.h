#pragma once

#include <kvl_app_create_export.h>

#include <app_service/service/jobs/MeshCreationTask.h>
#include <ui_base/command/CommandBase.h>

namespace Kvl::AppCreate {

class CreateViewController;

// Orders the model of the page's project. Its name, quality and options are
// asked in the page's model-creation flyout; the order waits for the flyout's
// Start, and a closed flyout orders nothing. Parameters given beforehand are
// ordered once without asking.
class KVL_APP_CREATE_EXPORT CreateMeshCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    explicit CreateMeshCommand(CreateViewController* controller);
    ~CreateMeshCommand() override;

    void SetParameters(const Kvl::Services::MeshCreationTask::CreationParameters& parameters);

public slots:
    bool onExecuteAsync(bool checked = false) override;

private:
    CreateViewController* m_controller;
    Kvl::Services::MeshCreationTask::CreationParameters m_parameters;
    bool m_parametersGiven = false;
};

} // namespace Kvl::AppCreate
