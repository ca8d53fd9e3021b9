#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// One of the mesh view's environment choices, and on its own the choice
// "No environment", which draws nothing. Every registered command tagged
// "environment" belongs to one exclusive set: checking one unchecks the
// others, and unchecking the last checked one checks "No environment" again.
// Runs at once on the thread that changes its state, with or without a model.
//
// A subclass runs this rule first in its onExecuteAsync, then shows its item
// when checked (replacing whatever an earlier show made: one action can show
// twice) and removes it when unchecked.
class KVL_UI_TOOLKIT_EXPORT EnvironmentCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit EnvironmentCommand(MeshViewController* controller);
    ~EnvironmentCommand() override;

    // The mesh command's tags, then "environment".
    QStringList commandTags() const override;

public slots:
    // The exclusivity rule; always returns its argument. Asks the view for a
    // frame, drawn once this run and the subclass's have ended: hiding an
    // item tells the scene nothing, so nothing else would.
    bool onExecuteAsync(bool checked) override;

protected:
    // A frame of the view, later in the event loop.
    void redraw() const;

private:
    // Checked: every other checked choice is toggled off, in registration
    // order. Unchecked: "No environment" is checked when no other choice is.
    void keepOneChecked(bool checked);
};

} // namespace Kvl::UiToolkit
