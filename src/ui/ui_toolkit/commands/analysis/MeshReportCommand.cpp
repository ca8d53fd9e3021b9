/*
 * Puts a MeshInfoPanel into a flyout and ties that to a command. The panel is built first because
 * both the flyout and m_panel need it, and from then on it refreshes itself when shown, so the
 * begin, finalize and execute hooks have nothing to do.
 */
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/analysis/MeshInfoPanel.h>
#include <ui_toolkit/commands/analysis/MeshReportCommand.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::UiToolkit {

namespace {

MeshView* ViewOf(MeshViewController* controller)
{
    return controller != nullptr ? controller->getView() : nullptr;
}

} // namespace

// A null controller gives a panel without a view, which finds no model and writes no figures.
MeshReportCommand::MeshReportCommand(MeshViewController* controller)
    : MeshReportCommand(new MeshInfoPanel(ViewOf(controller), nullptr), controller)
{}

MeshReportCommand::MeshReportCommand(MeshInfoPanel* panel, MeshViewController* controller)
    : MeshFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(
                            Kvl::Resource::String::MESH_REPORT_WIDGET_TITLE, panel, nullptr, true, false, false, false),
                        controller),
      m_panel(panel)
{
    // The flyout is given a title of its own, so the panel's would appear twice.
    panel->ShowPanelTitle(false);
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_meshreport")));
    setText(Kvl::Resource::String::MESH_REPORT_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_REPORT_TOOLTIP);
    setCheckable(false);
}

MeshReportCommand::~MeshReportCommand()
{
    QWidget* frame = simpleFlyout();
    // A frame with a parent is deleted by that parent; only one without is deleted here.
    if (frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

MeshInfoPanel* MeshReportCommand::panel() const
{
    return m_panel;
}

bool MeshReportCommand::onExecuteAsync(bool)
{
    return true;
}

void MeshReportCommand::onSafeBegin() {}

void MeshReportCommand::onSafeFinalize() {}

} // namespace Kvl::UiToolkit
