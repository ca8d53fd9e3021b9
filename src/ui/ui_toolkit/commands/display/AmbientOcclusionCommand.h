#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// Ambient-occlusion shading of the mesh view (A), in no bar. The check state
// is handed to the render settings as it is, never toggled there, so a context
// reset that unchecks the command always switches the shading off. The
// occlusion itself is computed by the graphics system on a worker.
class KVL_UI_TOOLKIT_EXPORT AmbientOcclusionCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit AmbientOcclusionCommand(MeshViewController* controller);
    ~AmbientOcclusionCommand() override;

public slots:
    // False without a view, viewport or render settings.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
