#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class MeshInfoPanel;

// "Mesh report": a flyout with the model's counts, surface area, volume and
// size; the panel refreshes itself each time the flyout opens.
class KVL_UI_TOOLKIT_EXPORT MeshReportCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit MeshReportCommand(MeshViewController* controller);
    ~MeshReportCommand() override;

    MeshInfoPanel* panel() const;

public slots:
    // Nothing to apply; true.
    bool onExecuteAsync(bool checked) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    MeshReportCommand(MeshInfoPanel* panel, MeshViewController* controller);

    QPointer<MeshInfoPanel> m_panel;
};

} // namespace Kvl::UiToolkit
