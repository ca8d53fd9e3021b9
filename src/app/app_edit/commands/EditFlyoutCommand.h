#pragma once

#include <kvl_app_edit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <memory>

namespace Kvl::AppEdit {

class EditableMeshVC;
class EditGate;

// The base of the edit commands that work through a panel: tagged "edit",
// its runs disable every edit and document command of its own manager and
// wait for the workspace's gate like the one-click edits (a run is refused
// while another edit runs); while its panel is open the interactive
// selection commands are off. Opening the panel ends any isolation and clears
// the selection unless a command starts otherwise.
class KVL_APP_EDIT_EXPORT EditFlyoutCommand : public Kvl::UiToolkit::MeshFlyoutCommand {
    Q_OBJECT

public:
    ~EditFlyoutCommand() override;

    EditableMeshVC* editViewController() const;

public slots:
    // Refused (false) while another edit runs; else what the base gives.
    bool onExecute(bool checked = false) override;

protected:
    EditFlyoutCommand(QWidget* flyoutWidget, EditableMeshVC* controller);

    QStringList commandTags() const override;
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    Kvl::UiBase::CommandContext getExecutionCommandContext() const override;
    void onSafeBegin() override;

    void setEndMessage(const QString& text);

    // Called when a run of this command has ended, after its context is gone
    // and the gate is open again.
    virtual void onRunEnded();

private:
    class EndWatcher;
    EditGate* gate() const;
    void leaveGate();

    std::shared_ptr<EndWatcher> m_watcher;
    bool m_holdsGate = false;
    bool m_began = false;
};

} // namespace Kvl::AppEdit
