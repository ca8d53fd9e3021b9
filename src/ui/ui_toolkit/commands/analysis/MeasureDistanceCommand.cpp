/*
 * Puts a measurement tool on the view's left button for as long as the command's flyout is open
 * and passes the measured distance to the panel. Beginning creates and pushes the tool; finalizing
 * clears the selection, takes the tool out of the controller's stack and drops it. The command
 * holds the tool in a shared pointer, which is also how it recognises its own tool among others.
 */
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/analysis/MeasureDistanceCommand.h>
#include <ui_toolkit/commands/analysis/MeasureFlyout.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/MeasurementTool.h>

#include <vector>

namespace Kvl::UiToolkit {

namespace {

constexpr Kvl::UiBase::EToolActivationButton kButton = Kvl::UiBase::EToolActivationButton_Left;

} // namespace

// The panel is made before the delegated constructor runs, because the base class needs it for the
// frame and m_panel must point to the same object.
MeasureDistanceCommand::MeasureDistanceCommand(MeshViewController* controller)
    : MeasureDistanceCommand(new MeasureFlyout(nullptr, controller != nullptr ? controller->getView() : nullptr),
                             controller)
{}

MeasureDistanceCommand::MeasureDistanceCommand(MeasureFlyout* panel, MeshViewController* controller)
    : MeshFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_MEASURE_DISTANCE_WIDGET_TITLE,
                                                          panel, nullptr, true, false, false, false),
        controller),
      m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_distance")));
    setText(Kvl::Resource::String::MESH_MEASURE_DISTANCE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_MEASURE_DISTANCE_TOOLTIP);
    setCheckable(false);
}

MeasureDistanceCommand::~MeasureDistanceCommand()
{
    m_tool.reset();
    // A frame with a parent is deleted by that parent; only one without is deleted here.
    QWidget* frame = simpleFlyout();
    if (frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

MeasureFlyout* MeasureDistanceCommand::panel() const
{
    return m_panel;
}

bool MeasureDistanceCommand::onExecuteAsync(bool)
{
    return true;
}

void MeasureDistanceCommand::onSafeBegin()
{
    MeshViewController* controller = getViewController();
    MeshView* view = getView();
    // Without a controller or a view no tool is made, and removeOwnTool then has nothing to do.
    if (controller == nullptr || view == nullptr)
        return;
    m_tool = std::make_shared<MeasurementTool>(view);
    controller->pushTool(kButton, m_tool);
    (void)safeConnect(m_tool.get(), SIGNAL(markersAndDistance(int, qreal)), m_panel,
                      SLOT(onReadyWithDistance(int, qreal)));
}

// Takes the tools above the own one off, then the own one, and puts the
// others back in their order.
void MeasureDistanceCommand::removeOwnTool()
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr || !m_tool)
        return;
    std::vector<std::shared_ptr<Kvl::UiBase::InteractiveTool>> above;
    bool found = false;
    while (true) {
        std::shared_ptr<Kvl::UiBase::InteractiveTool> top = controller->popTool(kButton);
        if (!top)
            break;
        if (top == m_tool) {
            found = true;
            break;
        }
        above.push_back(std::move(top));
    }
    // The last tool popped goes back first. With own, X, Y on the stack and Y on top, Y and X are
    // popped into the list, then X and Y are pushed, so Y is on top again. If the own tool is not
    // found, the whole stack has been emptied and is restored here.
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        controller->pushTool(kButton, *it);
    if (!found)
        qWarning("Measure distance: the measurement tool was no longer on the left button");
}

void MeasureDistanceCommand::onSafeFinalize()
{
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->clearSelection();
    // This must come before the reset, since removeOwnTool compares against m_tool and returns at
    // once when it is empty.
    removeOwnTool();
    m_tool.reset();
}

} // namespace Kvl::UiToolkit
