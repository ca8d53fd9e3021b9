#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/publish/PublishToGalleryCommand.h>

namespace Kvl::AppEdit {

// The one-click variant: a plain button that, after the same consent and
// question, sends the open model to the 3D viewer service. It never opens
// its flyout; the panel publishes in the viewer service's form.
class KVL_APP_EDIT_EXPORT PublishToVyzoCommand : public PublishToGalleryCommand {
    Q_OBJECT
    COMMAND_ID

public:
    PublishToVyzoCommand(EditableMeshVC* controller, const QString& baseGroupName);

public slots:
    // The button's click, on the main thread: false when a question was refused.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::AppEdit
