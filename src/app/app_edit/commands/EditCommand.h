#pragma once

#include <kvl_app_edit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

#include <memory>

namespace Kvl::AppEdit {

class EditableMeshVC;
class EditGate;

// The base of the one-click edit commands: tagged "edit", it disables every
// edit and document command while it executes, and it runs only while no
// other edit of its workspace runs (see EditGate): a second edit is refused
// with a notice, even when a notification has enabled its action meanwhile.
class KVL_APP_EDIT_EXPORT EditCommand : public Kvl::UiToolkit::MeshCommand {
public:
    explicit EditCommand(EditableMeshVC* controller);
    ~EditCommand() override;

    QStringList commandTags() const override;

    EditableMeshVC* editViewController() const;

    using MeshCommand::onExecute;
    // Refused (false) while another edit runs; else what the base gives.
    bool onExecute(bool checked) override;

protected:
    // The edit and document commands of this command's own manager, all
    // disabled, computed for every execution so that commands registered
    // later are in it too.
    Kvl::UiBase::CommandContext getExecutionCommandContext() const override;

    // Runs on the main thread once the gate is held, before the execution
    // is dispatched: where a command takes what its worker needs.
    virtual void prepareExecution();

    // A notification's enabled state: the saved contexts take it, and the
    // action itself only while no edit runs (the running edit's context
    // brings it when it is popped).
    void followEnabled(bool enabled);

    // The end notice of this execution; set on every path, so that a failure
    // never shows an earlier success.
    void setEndMessage(const QString& text);

private:
    class EndWatcher;
    EditGate* gate() const;
    void leaveGate();

    std::shared_ptr<EndWatcher> m_watcher;
    bool m_holdsGate = false;
    bool m_began = false;
};

} // namespace Kvl::AppEdit
