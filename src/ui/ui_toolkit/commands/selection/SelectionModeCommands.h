#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// Shows and flips one selection mode of the view's selection manager. The mode
// lives in the manager; the checked state only shows it. Only a trigger runs
// the command: a checked state set from outside (a context, the exclusive
// grouping of the mode bar) changes the button alone.
class KVL_UI_TOOLKIT_EXPORT SelectionModeCommand : public MeshCommand {
    Q_OBJECT

public:
    ~SelectionModeCommand() override;

public slots:
    // Flips the manager's mode and shows the new one, whatever the button showed.
    void onToggled(bool unused) override;
    // Sets the manager's mode. True.
    bool onExecuteAsync(bool on) override;

protected:
    SelectionModeCommand(MeshViewController* controller, const QString& objectName, const QString& iconName,
                         const QString& text, const QString& toolTip, Qt::Key shortcut);

    // False without a selection manager.
    virtual bool isModeOn() const = 0;
    virtual void setModeOn(bool on) = 0;
};

class KVL_UI_TOOLKIT_EXPORT AddSelectionCommand : public SelectionModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit AddSelectionCommand(MeshViewController* controller);
    ~AddSelectionCommand() override;

protected:
    bool isModeOn() const override;
    void setModeOn(bool on) override;
};

class KVL_UI_TOOLKIT_EXPORT RemoveSelectionCommand : public SelectionModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit RemoveSelectionCommand(MeshViewController* controller);
    ~RemoveSelectionCommand() override;

protected:
    bool isModeOn() const override;
    void setModeOn(bool on) override;
};

} // namespace Kvl::UiToolkit
