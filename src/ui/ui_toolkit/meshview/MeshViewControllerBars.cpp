// The command bars of the mesh view: what each bar is (icon, tool tip, id,
// layout flags) and where it goes. A bar takes its place in its panel only
// once it holds a command; an empty bar would show as a button that does
// nothing. The Tab, Space and backslash keys cycle through bars that hold
// commands.

#include "MeshViewController.h"
#include "MeshViewControllerPrivate.h"

#include <common_res/String.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CycleCheckableCommand.h>

#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandGroup;

namespace {

// Bar ids (object names and base group names) and tool tips.
const QString kOptionsBarId = QStringLiteral("options");
const QString kVisualizationBarId = QStringLiteral("visualization");
const QString kNavigationBarId = QStringLiteral("navigation");
const QString kSelectionBarId = QStringLiteral("selection");
const QString kAttachedSelectionBarId = QStringLiteral("attached_selection");
const QString kAttachedBrushSizeBarId = QStringLiteral("attached_brushsize_wraparound");
const QString kAttachedIsolationBarId = QStringLiteral("attached_isolation");
const QString kAttachedEndIsolationBarId = QStringLiteral("attached_endisolation");
const QString kAnalysisBarId = QStringLiteral("analyze");

QString optionsToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Options");
}

QString visualizationToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Visualization");
}

QString navigationToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Navigation tools<br>Shortcut: Home");
}

QString selectionToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Selection");
}

QString analysisToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Analyze");
}

// Ranks of the bars in their panels.
constexpr int kOptionsRank = 3;
constexpr int kVisualizationRank = 4;
constexpr int kNavigationRank = 5;
constexpr int kSelectionRank = 6;
constexpr int kAttachedRank = 0;
constexpr int kAnalysisRank = 4;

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

// Camera display, orthographic view, orientation, theme, navigation gimbal
// and environment, in this order, come with the display commands.
void MeshViewController::initializeOptionPanel()
{
    CommandGroup* bar = makeToolPanelBar(QStringLiteral("tp_options"), optionsToolTip(), kOptionsBarId);
    if (QActionGroup* actions = bar->groupActionGroup())
        actions->setExclusive(false);
    bar->setCheckable(false);
    placeBar(ToolPanelGroup(), bar, kOptionsRank);
}

// The five display modes come with the display commands; Textured is checked
// once they are in.
void MeshViewController::initializeVisualizationBar()
{
    CommandGroup* bar = makeToolPanelBar(QStringLiteral("tp_texture"), visualizationToolTip(), kVisualizationBarId);
    bar->setGrid(false);
    if (holdsCommands(bar))
        addCycleCommand(QKeySequence(Qt::Key_Backslash), bar);
    placeBar(ToolPanelGroup(), bar, kVisualizationRank);
}

// Fit to view, Zoom, Pan, Orbit and First person (the default action) and the
// brush, lasso and window selections come with the navigation and selection
// commands, whose own group classes then replace these plain groups.
void MeshViewController::initializeNavigationBarAndSelectionBars()
{
    CommandGroup* navigation =
        makeToolPanelBar(QStringLiteral("tp_firstperson"), navigationToolTip(), kNavigationBarId);
    navigation->setGrid(false);
    CommandGroup* selection = makeToolPanelBar(QStringLiteral("tp_selwindow"), selectionToolTip(), kSelectionBarId);
    selection->setGrid(false);

    if (holdsCommands(selection))
        addCycleCommand(QKeySequence(Qt::Key_Tab), selection);

    // Switching on a command of one bar switches off the other bar.
    selection->listenToTrigger(navigation, SLOT(uncheckChildren(bool)));
    navigation->listenToTrigger(selection, SLOT(uncheckChildren(bool)));

    // Space cycles through selection and navigation together, through a group
    // shown nowhere, which the controller keeps.
    const bool cycleBoth = holdsCommands(selection) || holdsCommands(navigation);
    if (cycleBoth) {
        d->spaceCycleGroup = std::make_shared<CommandGroup>(QString(), QString(), QString());
        d->spaceCycleGroup->addCommand(selection, 1);
        d->spaceCycleGroup->addCommand(navigation, 2);
    }
    placeBar(ToolPanelGroup(), navigation, kNavigationRank);
    placeBar(ToolPanelGroup(), selection, kSelectionRank);
    if (cycleBoth)
        addCycleCommand(QKeySequence(Qt::Key_Space), d->spaceCycleGroup.get());
}

// Add and Remove selection, the brush size, Invert and Isolate selection, and
// End isolation come with the navigation, selection and display commands.
void MeshViewController::initializeDynamicToolBars()
{
    for (const QString& id :
         {kAttachedSelectionBarId, kAttachedBrushSizeBarId, kAttachedIsolationBarId, kAttachedEndIsolationBarId})
        placeBar(DynamicToolPanelGroup(), makeAttachedBar(id), kAttachedRank);
}

// For the editor: mesh analysis, distance measurement, the mesh report and
// difference analysis come with the analysis commands.
void MeshViewController::initializeMeshAnalysisBar()
{
    auto* bar = new CommandGroup(QStringLiteral("ap_meshanalyze"), analysisToolTip(), kAnalysisBarId);
    placeBar(ActionPanelGroup(), bar, kAnalysisRank);
}

void MeshViewController::addCycleCommand(const QKeySequence& key, CommandGroup* group)
{
    registerCommand(new Kvl::UiBase::CycleCheckableCommand(this, key, group));
}

} // namespace Kvl::UiToolkit
