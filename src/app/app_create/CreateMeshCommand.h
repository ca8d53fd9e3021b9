/*
 * Declares a command that keeps creation parameters until it is executed for a page.
 */
#pragma once

#include <kvl_app_create_export.h>

#include <app_service/service/MeshCreationTask.h>
#include <ui_base/command/CommandBase.h>

namespace Kvl::AppCreate {

class CreateViewController;

// Orders the model of the page's project with parameters given beforehand.
class KVL_APP_CREATE_EXPORT CreateMeshCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    explicit CreateMeshCommand(CreateViewController* controller);
    ~CreateMeshCommand() override;

    // Call before executing; the copy serves later executions too until it is replaced.
    void SetParameters(const Kvl::Services::MeshCreationTask::CreationParameters& parameters);

public slots:
    bool onExecuteAsync(bool checked = false) override;

private:
    // Not owned; null makes execution return false, so otherwise it must outlive the command.
    CreateViewController* m_controller;
    Kvl::Services::MeshCreationTask::CreationParameters m_parameters;
};

} // namespace Kvl::AppCreate
