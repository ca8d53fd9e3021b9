/*
 * Runs the bridge tool from a panel whose buttons follow the selection. Beginning the command
 * switches to adding selection and pushes a face brush, and finalizing removes that brush; the
 * fill itself is run by the base class.
 */
#include "BridgeCommand.h"

#include "BridgeToolFlyout.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::AppEdit {

BridgeCommand::BridgeCommand(EditableMeshVC* controller) : BridgeCommand(new BridgeToolFlyout(), controller) {}

// The base constructor needs the panel before any member exists, so the public constructor creates
// it and passes it on here.
BridgeCommand::BridgeCommand(BridgeToolFlyout* panel, EditableMeshVC* controller)
    : FillFlyoutCommand(panel, Kvl::Resource::String::MESH_BRIDGE_WIDGET_TITLE, Mavix::Graphics::EQvmToolKind::Bridge,
                        Kvl::Resource::String::MESH_BRIDGE_OPERATION_FAIL_INDICATOR, Mavix::Graphics::eFillFlat,
                        controller),
      m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_bridge")));
    setText(Kvl::Resource::String::MESH_BRIDGE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_BRIDGE_TOOLTIP);
}

BridgeCommand::~BridgeCommand() = default;

BridgeToolFlyout* BridgeCommand::panel() const
{
    return m_panel;
}

// Brush strokes add to the selection, so that the two edges can be picked
// one after the other.
void BridgeCommand::onSafeBegin()
{
    FillFlyoutCommand::onSafeBegin();
    // Sets the buttons for a selection made before the panel opened; later changes come through
    // selectionModified(). The QPointer is null once the panel is destroyed, hence the check.
    if (m_panel)
        m_panel->setFillEnabled(hasSelection());
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        if (Kvl::UiBase::CommandBase* add = controller->findCommand(Kvl::UiToolkit::AddSelectionCommand::className()))
            if (add->isCheckable() && !add->isChecked())
                add->trigger();
    pushBrush(Mavix::Graphics::eBrushFaces, 0.0);
}

void BridgeCommand::onSafeFinalize()
{
    removeBrush();
}

void BridgeCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    if (m_panel)
        m_panel->setFillEnabled(hasSelection);
}

} // namespace Kvl::AppEdit
