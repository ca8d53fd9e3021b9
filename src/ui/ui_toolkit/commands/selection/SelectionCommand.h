#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Core/Delegator.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <ui_base/command/DynamicCommandGroupStateProtocol.h>
#include <ui_toolkit/commands/MeshCommand.h>

#include <memory>

namespace Kvl::UiBase {
class CommandGroup;
}

namespace Kvl::UiToolkit {

class SelectionTool;
class BrushSelection;

// The base of the commands that put a selection tool on the mesh view's left
// button while checked. It keeps the dynamic bars of the view in step: the
// selection-mode bar while any of them is checked, the isolation bar while the
// mesh has a selection, the end-isolation bar while an isolation is active.
// Its delegate (the tool bar manager) shows and hides them.
class KVL_UI_TOOLKIT_EXPORT SelectionCommand
    : public MeshCommand,
      public Mavix::Graphics::SelectionIsolationProtocol,
      public Mavix::Core::Delegator<Kvl::UiBase::DynamicCommandGroupStateProtocol> {
    Q_OBJECT
    COMMAND_ID

public:
    ~SelectionCommand() override;

    QStringList commandTags() const override;

    // Empty before the first check; the same tool afterwards.
    std::shared_ptr<SelectionTool> getSelectionTool() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;
    void isolationModified(Mavix::Graphics::QvmSelectionManager* manager, bool isolated) override;

protected:
    explicit SelectionCommand(MeshViewController* controller);

    // Sets the icon, text and tool tip, and names the command by its id.
    void describe(const QString& icon, const QString& text, const QString& toolTip);

    // Unchecked, pops this command's tool while it is the left button's top;
    // then shows the selection-mode bar while a selection command is checked.
    // False without a mesh view controller or without that bar.
    bool onExecuteAsync(bool checked) override;

    // Puts the held tool on the left button unless it is there already: a
    // context that unchecked and re-checked the command while a key tool was
    // on top would otherwise push the same tool twice and leave it suspended.
    void pushSelectionTool();

    void setSelectionTool(std::shared_ptr<SelectionTool> tool);

    // The dynamic bar with this object name, if the controller holds it.
    Kvl::UiBase::CommandGroup* findAttachedGroup(const QString& objectName) const;
    void showGroup(Kvl::UiBase::CommandGroup* group, bool shown);

    // Triggers the mode command with the id when its checked state is not `checked`.
    void triggerModeCommandUnless(const QString& id, bool checked) const;

private:
    std::shared_ptr<SelectionTool> m_tool;
};

// Marquee selection.
class KVL_UI_TOOLKIT_EXPORT WindowSelectionCommand : public SelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit WindowSelectionCommand(MeshViewController* controller);
    ~WindowSelectionCommand() override;

    // Enabled and checked: window selection is the tool after an open.
    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // Checked, pushes the window tool and switches both selection modes off. True.
    bool onExecuteAsync(bool checked) override;
};

// Lasso or fence selection.
class KVL_UI_TOOLKIT_EXPORT LassoSelectionCommand : public SelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit LassoSelectionCommand(MeshViewController* controller);
    ~LassoSelectionCommand() override;

public slots:
    // Checked, pushes the polygon tool and switches both selection modes off. True.
    bool onExecuteAsync(bool checked) override;
};

// Painting the selection with a brush.
class KVL_UI_TOOLKIT_EXPORT BrushSelectionCommand : public SelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit BrushSelectionCommand(MeshViewController* controller);
    ~BrushSelectionCommand() override;

    std::shared_ptr<BrushSelection> getSelectionTool() const;

public slots:
    // Checked, pushes the brush tool, switches the additive mode on and shows
    // the brush-size bar where the view has one; unchecked, hides that bar.
    // Without a mesh view controller it unchecks itself again and is false, so
    // that the button never shows a brush that is not there.
    bool onExecuteAsync(bool checked) override;

private:
    void handOverToBrushSize(MeshViewController& controller) const;
};

} // namespace Kvl::UiToolkit
