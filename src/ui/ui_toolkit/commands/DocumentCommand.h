#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/command/CommandContext.h>
#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// The base of the commands that act on the mesh view's document as a whole
// (open, close, save, save as): mesh commands that also carry the "document"
// tag and, while one runs on a worker, disable every edit and document command
// of their controller.
class KVL_UI_TOOLKIT_EXPORT DocumentCommand : public MeshCommand {
    Q_OBJECT

public:
    ~DocumentCommand() override;

    QStringList commandTags() const override;

    // Every command of this command's own controller tagged "edit" or
    // "document", enabled off and checked unchanged; read when asked, so it
    // names the commands that controller holds now.
    Kvl::UiBase::CommandContext getExecutionCommandContext() const override;

protected:
    explicit DocumentCommand(MeshViewController* controller);

    // Where the file dialogs of mesh documents start: the folder a model was
    // last opened from, else that of the most recent file, else the documents folder.
    static QString modelStartFolder();
};

} // namespace Kvl::UiToolkit
