/*
 * Assembles the edit workspace and routes its input. viewDidLoad puts the command groups into the
 * panels, lets the base class register them, then adds the hidden commands, the menu and the
 * context ring, and sets the start context. The configuration chooses the export and publish
 * commands and the size of the undo history. Mouse and key events go through the base class as
 * well as the ring, in an order that differs by handler. The menu and the ring are held by
 * QPointer, so they are tested before use and read as null once Qt has destroyed them.
 */
#include "EditableMeshVC.h"

#include "EditMenu.h"
#include "RingMenuManager.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <app_edit/export/ExportCommand.h>
#include <app_edit/history/RedoCommand.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/holes/BridgeCommand.h>
#include <app_edit/holes/FlatHoleFillCommand.h>
#include <app_edit/holes/HoleFillFlyoutCommand.h>
#include <app_edit/holes/SmoothBoundaryCommand.h>
#include <app_edit/holes/SmoothHoleFillCommand.h>
#include <app_edit/publish/PublishToGalleryCommand.h>
#include <app_edit/publish/PublishToVyzoCommand.h>
#include <app_edit/selection/DeleteCommand.h>
#include <app_edit/selection/DeleteOutsideCommand.h>
#include <app_edit/setup/SetScaleUnitsCommand.h>
#include <app_edit/setup/SetSceneUpCommand.h>
#include <app_edit/setup/SurveyPointCommand.h>
#include <app_edit/shape/ExtrudeCommand.h>
#include <app_edit/shape/SculptCommand.h>
#include <app_edit/shape/SliceCommand.h>
#include <app_edit/topology/DecimateModelCommand.h>
#include <app_edit/topology/SmoothCommand.h>
#include <app_edit/topology/SubdivideCommand.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/ringmenu/MinimizableRingMenu.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <initializer_list>

namespace Kvl::AppEdit {

namespace {

// Commands of other apps and panels, looked up by id only.
const QString kPrintCommandId = QStringLiteral("Kvl::App3dp::PrintApp");
// Matched as text against the registered ids, so renaming the command's class or namespace means
// changing this string too.
const QString kModelExportCommandId = QStringLiteral("Kvl::AppEdit::ExportModelCommand");
constexpr int kExportGroupRank = 5;
constexpr int kPublishGroupRank = 7;

// Places in the panels.
constexpr int kUndoRedoRank = 1;
// Settings, edit and topo share the action panel with export at 5 and publish at 7, so these five
// ranks belong to one sequence. Undo and redo also has rank 1, but it sits in the tool panel.
constexpr int kSettingsRank = 1;
constexpr int kEditRank = 2;
constexpr int kTopoRank = 3;
// Of the members of the "edit" and "topo" groups.
constexpr int kSliceRank = 1;
// Ranks count within one group: the edit group uses 1 to 7 and the topo group 1 to 3 without
// clashing. A new member needs a number that is free in its own group.
constexpr int kSculptRank = 2;
constexpr int kExtrudeRank = 7;
constexpr int kDeleteRank = 3;
constexpr int kHoleFillRank = 4;
constexpr int kSmoothBoundaryRank = 5;
constexpr int kBridgeRank = 6;
constexpr int kSmoothRank = 1;
constexpr int kSubdivideRank = 2;
constexpr int kDecimateRank = 3;
// Of the model-setup group.
constexpr int kSetSceneUpRank = 1;
constexpr int kSetScaleUnitsRank = 2;
constexpr int kSurveyPointRank = 3;

} // namespace

EditableMeshVC::EditableMeshVC() = default;

EditableMeshVC::~EditableMeshVC() = default;

// Loaded once: the main program loads the workspace and so does the view on
// its first show; a second run would stack the camera tools again.
void EditableMeshVC::viewDidLoad()
{
    if (isLoaded())
        return;
    // Every bar goes into its panel before the base registers the panels:
    // the host builds a panel's buttons when the panel is registered, and a
    // registered group that is registered again is not announced, so a bar
    // added later would show no button; its commands would also miss the
    // scene's and the selection's notices.
    addUndoRedoBar();
    addEditBars();
    initializeMeshAnalysisBar();
    initializeExportGroup();
    initializePublishGroup();
    MeshViewController::viewDidLoad();
    registerHiddenCommands();
    // Must follow the registration above, because the menu looks up its File commands while it is
    // constructed. It stays hidden until viewWillAppear installs it, and NoFocus keeps a click on
    // the bar from taking the keyboard focus.
    m_editMenu = new EditMenu(this);
    m_editMenu->setFocusPolicy(Qt::NoFocus);
    m_editMenu->hide();
    if (getView() != nullptr)
        m_ringMenuManager = new RingMenuManager(getView());
    // Comes last, when the panels' commands and the hidden ones have been added, so that the start
    // states are set with all of them in place.
    applyStartContext();
}

void EditableMeshVC::viewWillAppear()
{
    if (m_editMenu) {
        Kvl::Services::ApplicationService& application = Kvl::Services::ApplicationService::GetInstance();
        application.SetMenuBar(m_editMenu);
        if (application.AreControlsVisible(Kvl::UiBase::EShowControls(-1)))
            m_editMenu->show();
    }
    MeshViewController::viewWillAppear();
    if (m_ringMenuManager)
        m_ringMenuManager->setHudVisible(true);
}

void EditableMeshVC::viewWillDisappear()
{
    if (m_ringMenuManager)
        m_ringMenuManager->setHudVisible(false);
    MeshViewController::viewWillDisappear();
}

RingMenuManager* EditableMeshVC::ringMenuManager() const
{
    return m_ringMenuManager;
}

EditMenu* EditableMeshVC::editMenu() const
{
    return m_editMenu;
}

void EditableMeshVC::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                                     Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene)
{
    // The budget is set before the base class receives the scene. The pointers are moved from in
    // the call below, so newScene must not be read after it. A null new scene has no history to
    // limit.
    if (newScene)
        newScene->undoManager()->setMemoryBudget(undoMemoryBudget());
    MeshViewController::sceneWillChange(std::move(oldScene), std::move(newScene));
}

uint64_t EditableMeshVC::undoMemoryBudget()
{
    using namespace Kvl::Utilities;
    const int configured = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetIntValue(
        CFG_ELEM_UNDO_MEMORY_MB, CFG_ELEM_UNDO_MEMORY_MB_DEFAULT_VALUE, Kvl::Services::IConfigManager::eUISettings);
    // The setting is clamped, so an out-of-range entry falls back to the nearest limit. Widening
    // to 64 bits comes before the shift: 4096 MiB becomes 4294967296 bytes, which no longer fits
    // into 32 bits.
    const int megabytes = std::clamp(configured, CFG_ELEM_UNDO_MEMORY_MB_MIN, CFG_ELEM_UNDO_MEMORY_MB_MAX);
    return uint64_t(megabytes) << 20;
}

EditGate& EditableMeshVC::editGate()
{
    return m_editGate;
}

void EditableMeshVC::addUndoRedoBar()
{
    using Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_UNDOREDO;
    // The group is created without icon or tooltip and marked virtual. Both commands receive the
    // same group name that the bar carries, so the three uses have to stay equal.
    auto* bar = new Kvl::UiBase::CommandGroup(QString(), QString(), COMMAND_TOOLPANEL_GROUP_UNDOREDO);
    bar->setBaseGroupName(COMMAND_TOOLPANEL_GROUP_UNDOREDO);
    bar->setVirtualGroup(true);
    bar->addCommand(new UndoCommand(this, COMMAND_TOOLPANEL_GROUP_UNDOREDO), 1);
    bar->addCommand(new RedoCommand(this, COMMAND_TOOLPANEL_GROUP_UNDOREDO), 2);
    attachBar(ToolPanelGroup(), bar, kUndoRedoRank);
}

void EditableMeshVC::addEditBars()
{
    using namespace Kvl::Resource::String;
    auto* edit = new Kvl::UiBase::CommandGroup(QStringLiteral("ap_meshtools"), MESH_TOOLS_GROUP_TOOLTIP,
                                               COMMAND_ACTIONPANEL_GROUP_EDIT);
    edit->addCommand(new SliceCommand(this), kSliceRank);
    edit->addCommand(new SculptCommand(this), kSculptRank);
    edit->addCommand(new DeleteCommand(this), kDeleteRank);
    edit->addCommand(new HoleFillFlyoutCommand(this), kHoleFillRank);
    edit->addCommand(new SmoothBoundaryCommand(this), kSmoothBoundaryRank);
    edit->addCommand(new BridgeCommand(this), kBridgeRank);
    edit->addCommand(new ExtrudeCommand(this), kExtrudeRank);
    attachBar(ActionPanelGroup(), edit, kEditRank);

    auto* topo = new Kvl::UiBase::CommandGroup(QStringLiteral("ap_topotools"), TOPO_TOOLS_GROUP_TOOLTIP,
                                               COMMAND_ACTIONPANEL_GROUP_TOPO);
    topo->addCommand(new SmoothCommand(this), kSmoothRank);
    topo->addCommand(new SubdivideCommand(this), kSubdivideRank);
    topo->addCommand(new DecimateModelCommand(this), kDecimateRank);
    attachBar(ActionPanelGroup(), topo, kTopoRank);

    auto* settings = new Kvl::UiBase::CommandGroup(QStringLiteral("ap_meshsettings"), SETTINGS_GROUP_TOOLTIP,
                                                   COMMAND_ACTIONPANEL_GROUP_SETTINGS);
    settings->addCommand(new SetSceneUpCommand(this), kSetSceneUpRank);
    settings->addCommand(new SetScaleUnitsCommand(this), kSetScaleUnitsRank);
    settings->addCommand(new SurveyPointCommand(this), kSurveyPointRank);
    attachBar(ActionPanelGroup(), settings, kSettingsRank);
}

// Without a button: delete outside is reached by its shortcut, the flat and
// smooth fills by the context ring.
void EditableMeshVC::registerHiddenCommands()
{
    // A command that was refused and has no shared owner would leak, so it is deleted here. An
    // expired weak_from_this means that no shared_ptr holds the object; if one did, deleting it by
    // hand would destroy it twice.
    for (Kvl::UiBase::CommandBase* command : std::initializer_list<Kvl::UiBase::CommandBase*>{
             new DeleteOutsideCommand(this), new FlatHoleFillCommand(this), new SmoothHoleFillCommand(this)})
        if (addCommand(command) == nullptr && command->weak_from_this().expired())
            delete command;
}

void EditableMeshVC::attachBar(Kvl::UiBase::CommandGroup* panel, Kvl::UiBase::CommandGroup* bar, int rank)
{
    // Takes over the bar whatever happens. Without a panel addCommand is skipped and the bar is
    // deleted as unowned; if the add fails, it is deleted only when no shared_ptr holds it. The
    // caller must therefore not use the bar after this call.
    if ((panel == nullptr || panel->addCommand(bar, rank) == nullptr) && bar->weak_from_this().expired())
        delete bar;
}

// Everything off and unchecked but Open; the base resets to the default
// states once a document has opened.
void EditableMeshVC::applyStartContext()
{
    using Kvl::UiBase::CommandState;
    using Kvl::UiBase::State;
    // The two contexts are merged first and Open is overwritten afterwards; in the reverse order
    // the merge could switch Open off again. Unchanged leaves the checked state of Open alone.
    Kvl::UiBase::CommandContext start = disabledContext() | inactiveContext();
    start.overwrite(Kvl::UiToolkit::OpenMeshCommand::className(),
                    CommandState(State(State::On), State(State::Unchanged)));
    setContext(start);
}

// The export group: a consolidated model export by default, else the
// quick and the full model export apart.
void EditableMeshVC::initializeExportGroup()
{
    using Kvl::Services::IConfigManager;
    auto* group = new Kvl::UiBase::CommandGroup(QStringLiteral("ap_export"), Kvl::Resource::String::MESH_EXPORT_TOOLTIP,
                                                Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_EXPORT);
    group->setBaseGroupName(Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_SECTION2);
    const bool consolidated = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetBoolValue(
        Kvl::Utilities::CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_NAME,
        Kvl::Utilities::CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_DEFAULT_VALUE, IConfigManager::eUISettings);
    // The list order gives the ranks, starting at 1. Consolidated: image 1, video 2, export
    // options 3. Otherwise: quick export 1, image 2, video 3, model 4.
    QList<Kvl::UiBase::CommandBase*> commands;
    if (!consolidated)
        commands << new ExportTemplateCommand(this);
    commands << new ExportImageCommand(this) << new ExportVideoCommand(this);
    // The two branches create different classes, and the cast gives the conditional expression the
    // common base pointer type it needs to compile.
    commands << (consolidated ? static_cast<Kvl::UiBase::CommandBase*>(new ExportOptionCommand(this))
                              : new ExportModelCommand(this));
    for (int rank = 0; rank < commands.size(); ++rank)
        group->addCommand(commands.at(rank), rank + 1);
    if (ActionPanelGroup() == nullptr || ActionPanelGroup()->addCommand(group, kExportGroupRank) == nullptr)
        delete group;
}

// The publish group after the export group: one command, wrapped alone, to
// the gallery or, by the configuration, to the viewer service.
void EditableMeshVC::initializePublishGroup()
{
    namespace S = Kvl::Resource::String;
    const bool toViewer = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetBoolValue(
        Kvl::Utilities::CFG_ELEM_PUBLISH_TO_VYZO, Kvl::Utilities::CFG_ELEM_PUBLISH_TO_VYZO_DEFAULT_VALUE,
        Kvl::Services::IConfigManager::eSystemSettings);
    // Compiles without a cast because the viewer command derives from the gallery command. This
    // choice is read from the system settings, whereas the export layout comes from the UI
    // settings.
    PublishToGalleryCommand* command = toViewer
                                           ? new PublishToVyzoCommand(this, S::COMMAND_ACTIONPANEL_GROUP_PUBLISH)
                                           : new PublishToGalleryCommand(this, S::COMMAND_ACTIONPANEL_GROUP_PUBLISH);
    Kvl::UiBase::CommandGroup* group = Kvl::UiBase::CommandGroup::WrapSingleCmdIntoVirtualCmdGroup(
        command, 1, S::PUBLISH_GROUP_TOOLTIP, S::COMMAND_ACTIONPANEL_GROUP_SECTION2);
    if (ActionPanelGroup() == nullptr || ActionPanelGroup()->addCommand(group, kPublishGroupRank) == nullptr)
        delete group;
}

bool EditableMeshVC::mouseRelease(QMouseEvent* event)
{
    // The base class goes first, and a release it has used never opens the ring. Otherwise only a
    // right-button release in selection mode is taken; anything else is reported as not handled.
    if (MeshViewController::mouseRelease(event))
        return true;
    if (event == nullptr || event->button() != Qt::RightButton || !isSelectionModeEnabled())
        return false;
    // The lookup returns null when first-person navigation is not registered. That counts as
    // switched off, so the ring may open.
    const Kvl::UiBase::CommandBase* firstPerson =
        findCommand(Kvl::UiToolkit::FirstPersonNavigationCommand::className());
    if (m_ringMenuManager && (firstPerson == nullptr || !firstPerson->isChecked()))
        m_ringMenuManager->showRingMenu(event->pos());
    return true;
}

bool EditableMeshVC::mousePress(QMouseEvent* event)
{
    // Closing the ring does not use up the press: the base class still receives it, so one click
    // both closes the ring and acts on the view.
    if (m_ringMenuManager && isSelectionModeEnabled())
        m_ringMenuManager->onMenuItemValueSet();
    return MeshViewController::mousePress(event);
}

bool EditableMeshVC::keyPress(QKeyEvent* event)
{
    // Escape closes the ring here only if the base class has left the key unhandled.
    if (MeshViewController::keyPress(event))
        return true;
    if (event == nullptr || event->key() != Qt::Key_Escape)
        return false;
    return closeRing();
}

bool EditableMeshVC::onEsc()
{
    // Both steps run on each call. closeRing stands to the left of the ||, so it is evaluated even
    // when the base class has handled the key; with the operands swapped, an open ring would stay
    // open in that case.
    const bool handled = MeshViewController::onEsc();
    return closeRing() || handled;
}

bool EditableMeshVC::closeRing()
{
    if (!m_ringMenuManager)
        return false;
    const Kvl::UiToolkit::MinimizableRingMenu* root = m_ringMenuManager->ringMenu();
    // A missing or collapsed ring gives false, which lets the callers report Escape as unhandled.
    // True is returned only if an expanded ring was told to close.
    if (root == nullptr || !root->IsExpanded())
        return false;
    m_ringMenuManager->onMenuItemValueSet();
    return true;
}

void EditableMeshVC::onMenuPrintFile()
{
    triggerRegistered(kPrintCommandId);
}

void EditableMeshVC::onMenuExportFile()
{
    triggerRegistered(kModelExportCommandId);
}

void EditableMeshVC::triggerRegistered(const QString& id)
{
    // An id that is not registered is ignored. Commands are QActions, so triggering a disabled one
    // has no effect either.
    if (Kvl::UiBase::CommandBase* command = findCommand(id))
        command->trigger();
}

bool EditableMeshVC::isSelectionModeEnabled() const
{
    // One command with the selection tag whose enabled state is On is enough. If none carries the
    // tag, the mode is off, and neither presses nor right-button releases reach the ring.
    for (const Kvl::UiBase::CommandBase* command : findCommands(Kvl::Resource::String::TAG_SELECTION)) {
        if (command->commandState().enabled == Kvl::UiBase::State::On)
            return true;
    }
    return false;
}

} // namespace Kvl::AppEdit
