#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/command/CommandBase.h>

namespace Kvl::AppCreate {

class CreateViewController;

// "Validate photos" of the local page's action panel: has the page run the
// stitching on the chosen photos, after its question.
class KVL_APP_CREATE_EXPORT ValidatePhotosCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    explicit ValidatePhotosCommand(CreateViewController* controller);
    ~ValidatePhotosCommand() override;

public slots:
    // False while the page has no photo page; true otherwise, also when the
    // validation was refused or not wanted.
    bool onExecuteAsync(bool checked = false) override;

private:
    CreateViewController* m_controller;
};

} // namespace Kvl::AppCreate
