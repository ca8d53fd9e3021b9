// The command bars of the mesh view: what each bar is (icon, tool tip, id,
// layout flags) and where it goes. A bar takes its place in its panel only
// once it holds a command; an empty bar would show as a button that does
// nothing. The Tab, Space and backslash keys cycle through bars that hold
// commands.

#include "MeshViewController.h"
#include "MeshViewControllerPrivate.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CycleCheckableCommand.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeasureDistanceCommand.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeshReportCommand.h>
#include <ui_toolkit/commands/display/DisplayCamerasCommand.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/commands/display/SetBrushSizeCommand.h>
#include <ui_toolkit/commands/display/SetOrientationCommand.h>
#include <ui_toolkit/commands/display/SetThemeCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentFlyoutCommand.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/commands/navigation/FitToViewCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>
#include <ui_toolkit/commands/navigation/NavGimbalCommand.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/commands/navigation/PanCommand.h>
#include <ui_toolkit/commands/navigation/ZoomCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommandGroup.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/commands/selection/SelectionOperationCommands.h>

#include <QActionGroup>
#include <QKeySequence>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandBase;
using Kvl::UiBase::CommandGroup;

namespace {

using Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_ANALYZE;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_WRAPAROUNDBRUSHSIZE;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_NAVIGATION;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_OPTIONS;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_SELECTION;
using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_VISUALIZATION;

// Ranks of the bars in their panels.
constexpr int kOptionsRank = 3;
constexpr int kVisualizationRank = 4;
constexpr int kNavigationRank = 5;
constexpr int kSelectionRank = 6;
constexpr int kAttachedRank = 0;
constexpr int kAnalysisRank = 4;
// Of the commands in the options bar.
constexpr int kCameraDisplayRank = 1;
constexpr int kOrthoRank = 2;
constexpr int kOrientationRank = 3;
constexpr int kThemeRank = 4;
constexpr int kNavigationGimbalRank = 5;
constexpr int kEnvironmentRank = 6;

// A tool-panel bar: its base group name is its id.
CommandGroup* makeToolPanelBar(const QString& icon, const QString& toolTip, const QString& id)
{
    auto* bar = new CommandGroup(icon, toolTip, id);
    bar->setBaseGroupName(id);
    return bar;
}

// Attached bars have neither icon nor tool tip and no button of their own.
CommandGroup* makeAttachedBar(const QString& id)
{
    auto* bar = new CommandGroup(QString(), QString(), id);
    bar->setAttached(true);
    bar->setVirtualGroup(true);
    return bar;
}

bool holdsCommands(const CommandGroup* bar)
{
    return bar != nullptr && !bar->commandBag().empty();
}

// The panel takes over a bar that holds commands; an empty one goes.
void placeBar(CommandGroup* panel, CommandGroup* bar, int rank)
{
    if (panel != nullptr && holdsCommands(bar) && panel->addCommand(bar, rank) != nullptr)
        return;
    if (bar != nullptr && bar->weak_from_this().expired())
        delete bar;
}

// A refused command (its id taken) is deleted unless someone owns it.
CommandBase* addToBar(CommandGroup* bar, CommandBase* command, int rank)
{
    CommandBase* added = bar->addCommand(command, rank);
    if (added == nullptr && command->weak_from_this().expired())
        delete command;
    return added;
}

// Fit to view is a push button: it leaves the checked camera tool as it is.
CommandGroup* makeNavigationBar(MeshViewController* controller)
{
    auto* bar =
        new NavCommandGroup(QStringLiteral("tp_firstperson"), Kvl::Resource::String::NAVIGATION_TOOLS_GROUP_TOOLTIP,
                            COMMAND_TOOLPANEL_GROUP_NAVIGATION);
    bar->setBaseGroupName(COMMAND_TOOLPANEL_GROUP_NAVIGATION);
    bar->setGrid(false);
    if (CommandBase* fit = addToBar(bar, new FitToViewCommand(controller, COMMAND_TOOLPANEL_GROUP_NAVIGATION), 1))
        fit->setCheckable(false);
    (void)addToBar(bar, new ZoomCommand(controller), 2);
    (void)addToBar(bar, new PanCommand(controller), 3);
    (void)addToBar(bar, new OrbitCommand(controller), 4);
    // The bar keeps only a weak pointer to its default action, so it is
    // handed over by shared pointer; Orbit and it share the rank.
    auto firstPerson = std::make_shared<FirstPersonNavigationCommand>(controller);
    if (bar->addCommand(firstPerson, 4) != nullptr)
        bar->setDefaultAction(firstPerson);
    return bar;
}

// Exclusive: one selection tool on the left button at a time.
CommandGroup* makeSelectionBar(MeshViewController* controller)
{
    auto* bar =
        new SelectionCommandGroup(QStringLiteral("tp_selwindow"), Kvl::Resource::String::SELECTION_TOOL_GROUP_TOOLTIP,
                                  COMMAND_TOOLPANEL_GROUP_SELECTION);
    bar->setBaseGroupName(COMMAND_TOOLPANEL_GROUP_SELECTION);
    bar->setGrid(false);
    (void)addToBar(bar, new BrushSelectionCommand(controller), 1);
    (void)addToBar(bar, new LassoSelectionCommand(controller), 2);
    (void)addToBar(bar, new WindowSelectionCommand(controller), 3);
    return bar;
}

// The buttons show the selection manager's modes as they are now. Checked
// through the exclusive grouping, so with both modes on only Remove shows.
CommandGroup* makeSelectionModeBar(MeshViewController* controller)
{
    CommandGroup* bar = makeAttachedBar(COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION);
    CommandBase* add = addToBar(bar, new AddSelectionCommand(controller), 1);
    CommandBase* remove = addToBar(bar, new RemoveSelectionCommand(controller), 2);
    if (const Mavix::Graphics::QvmSelectionManager* manager = controller->getSelectionManager()) {
        if (add != nullptr)
            add->setChecked(manager->isAdditiveMode());
        if (remove != nullptr)
            remove->setChecked(manager->isSubtractiveMode());
    }
    return bar;
}

CommandGroup* makeBrushSizeBar(MeshViewController* controller)
{
    CommandGroup* bar = makeAttachedBar(COMMAND_TOOLPANEL_GROUP_ATTACHED_WRAPAROUNDBRUSHSIZE);
    (void)addToBar(bar, new SetBrushSizeCommand(controller), 1);
    return bar;
}

CommandGroup* makeIsolationBar(MeshViewController* controller)
{
    CommandGroup* bar = makeAttachedBar(COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION);
    (void)addToBar(bar, new InvertSelectionCommand(controller), 1);
    (void)addToBar(bar, new IsolateSelectionCommand(controller), 2);
    return bar;
}

CommandGroup* makeEndIsolationBar(MeshViewController* controller)
{
    CommandGroup* bar = makeAttachedBar(COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION);
    (void)addToBar(bar, new EndIsolateCommand(controller), 1);
    return bar;
}

} // namespace

void MeshViewController::initializeUiPanels()
{
    initializeOptionPanel();
    initializeVisualizationBar();
    initializeNavigationBarAndSelectionBars();
    initializeDynamicToolBars();
    for (CommandGroup* panel : {ActionPanelGroup(), ToolPanelGroup(), DynamicToolPanelGroup()}) {
        if (panel != nullptr)
            (void)addCommand(panel);
    }
}

// Camera display, orthographic view, orientation, theme and environment
// come with the display commands; the navigation gimbal goes between theme
// and environment.
void MeshViewController::initializeOptionPanel()
{
    CommandGroup* bar = makeToolPanelBar(QStringLiteral("tp_options"), Kvl::Resource::String::OPTIONS_GROUP_TOOLTIP,
                                         COMMAND_TOOLPANEL_GROUP_OPTIONS);
    if (QActionGroup* actions = bar->groupActionGroup())
        actions->setExclusive(false);
    bar->setCheckable(false);
    (void)addToBar(bar, new DisplayCamerasCommand(this), kCameraDisplayRank);
    (void)addToBar(bar, new OrthoCommand(this), kOrthoRank);
    (void)addToBar(bar, new SetOrientationCommand(this), kOrientationRank);
    (void)addToBar(bar, new SetThemeCommand(this), kThemeRank);
    (void)addToBar(bar, new NavGimbalCommand(this), kNavigationGimbalRank);
    (void)addToBar(bar, new EnvironmentFlyoutCommand(this), kEnvironmentRank);
    placeBar(ToolPanelGroup(), bar, kOptionsRank);
}

// The five display modes, in the order the backslash key steps through them;
// Textured is checked once they are in.
void MeshViewController::initializeVisualizationBar()
{
    CommandGroup* bar = makeToolPanelBar(QStringLiteral("tp_texture"), Kvl::Resource::String::RENDER_MODE_GROUP_TOOLTIP,
                                         COMMAND_TOOLPANEL_GROUP_VISUALIZATION);
    bar->setGrid(false);
    (void)addToBar(bar, new SolidDisplayModeCommand(this), 1);
    (void)addToBar(bar, new SolidWithWireframeDisplayModeCommand(this), 2);
    CommandBase* textured = addToBar(bar, new TexturedDisplayModeCommand(this), 3);
    (void)addToBar(bar, new TexturedWithWireframeDisplayModeCommand(this), 4);
    (void)addToBar(bar, new XrayDisplayModeCommand(this), 5);
    if (holdsCommands(bar))
        addCycleCommand(QKeySequence(Qt::Key_Backslash), bar);
    if (textured != nullptr)
        textured->setChecked(true);
    placeBar(ToolPanelGroup(), bar, kVisualizationRank);
}

void MeshViewController::initializeNavigationBarAndSelectionBars()
{
    CommandGroup* navigation = makeNavigationBar(this);
    CommandGroup* selection = makeSelectionBar(this);

    if (holdsCommands(selection))
        addCycleCommand(QKeySequence(Qt::Key_Tab), selection);

    // Switching on a command of one bar switches off the other bar.
    selection->listenToTrigger(navigation, SLOT(uncheckChildren(bool)));
    navigation->listenToTrigger(selection, SLOT(uncheckChildren(bool)));

    // Space cycles through selection and navigation together, through a group
    // shown nowhere, which the controller keeps. Only bars that hold commands
    // take part: an empty one would be a stop where Space switches all off.
    const bool cycleBoth = holdsCommands(selection) || holdsCommands(navigation);
    if (cycleBoth) {
        d->spaceCycleGroup = std::make_shared<CommandGroup>(QString(), QString(), QString());
        if (holdsCommands(selection))
            d->spaceCycleGroup->addCommand(selection, 1);
        if (holdsCommands(navigation))
            d->spaceCycleGroup->addCommand(navigation, 2);
    }
    placeBar(ToolPanelGroup(), navigation, kNavigationRank);
    placeBar(ToolPanelGroup(), selection, kSelectionRank);
    if (cycleBoth)
        addCycleCommand(QKeySequence(Qt::Key_Space), d->spaceCycleGroup.get());
}

void MeshViewController::initializeDynamicToolBars()
{
    placeBar(DynamicToolPanelGroup(), makeSelectionModeBar(this), kAttachedRank);
    placeBar(DynamicToolPanelGroup(), makeBrushSizeBar(this), kAttachedRank);
    placeBar(DynamicToolPanelGroup(), makeIsolationBar(this), kAttachedRank);
    placeBar(DynamicToolPanelGroup(), makeEndIsolationBar(this), kAttachedRank);
}

// For the editor: mesh analysis, distance measurement, the mesh report and
// difference analysis come with the analysis commands.
void MeshViewController::initializeMeshAnalysisBar()
{
    auto* bar = new CommandGroup(QStringLiteral("ap_meshanalyze"), Kvl::Resource::String::ENQUIRE_GROUP_TOOLTIP,
                                 COMMAND_ACTIONPANEL_GROUP_ANALYZE);
    (void)addToBar(bar, new MeshAnalysisCommand(this), 1);
    (void)addToBar(bar, new MeasureDistanceCommand(this), 2);
    (void)addToBar(bar, new MeshReportCommand(this), 3);
    (void)addToBar(bar, new DiffAnalysisCommand(this), 4);
    placeBar(ActionPanelGroup(), bar, kAnalysisRank);
}

void MeshViewController::addCycleCommand(const QKeySequence& key, CommandGroup* group)
{
    registerCommand(new Kvl::UiBase::CycleCheckableCommand(this, key, group));
}

} // namespace Kvl::UiToolkit
