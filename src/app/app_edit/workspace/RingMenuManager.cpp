/*
 * Builds a context ring over a mesh view and connects its items to commands looked up by id. The
 * first call that needs the ring runs a builder, which makes the root first and then hangs the
 * selection, display and action rings on it, some of their items carrying a further small ring.
 * Builder and manager share their state through the private part, whose guarded pointers turn null
 * when Qt deletes a widget. While building, a missing command gives a null item, which later steps
 * skip. An action reported by the root closes the rings, while option radio buttons trigger their
 * command through the manager.
 */
#include "RingMenuManager.h"

#include "RingMenuManagerPrivate.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolkit/DefaultIconProvider.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/commands/selection/SelectionOperationCommands.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/ringmenu/BorderedIconRingMenuItem.h>
#include <ui_toolkit/ringmenu/IconRingMenuItem.h>
#include <ui_toolkit/ringmenu/MinimizableRingMenu.h>
#include <ui_toolkit/ringmenu/RingMenu.h>

#include <QButtonGroup>
#include <QEasingCurve>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QRegion>
#include <QVBoxLayout>

namespace Kvl::AppEdit {

namespace {

using Kvl::UiToolkit::BorderedIconRingMenuItem;
using Kvl::UiToolkit::IconRingMenuItem;
using Kvl::UiToolkit::MeshView;
using Kvl::UiToolkit::MeshViewController;
using Kvl::UiToolkit::RingMenu;
using Kvl::UiToolkit::RingMenuItem;
using Callback = RingMenuManagerPrivate::Callback;
namespace Str = Kvl::Resource::String;

// Key of the dynamic property that links an option radio button to its command: makeOptionPanel
// writes it and onCommandTriggered reads it back.
const char* const kCommandIdProperty = "CommandId";

// Commands of panels built elsewhere, reached by id only.
const QString kSmoothCommandId = QStringLiteral("Kvl::AppEdit::SmoothCommand");
const QString kSubdivideCommandId = QStringLiteral("Kvl::AppEdit::SubdivideCommand");
const QString kFlatHoleFillCommandId = QStringLiteral("Kvl::AppEdit::FlatHoleFillCommand");
const QString kSmoothHoleFillCommandId = QStringLiteral("Kvl::AppEdit::SmoothHoleFillCommand");
const QString kDeleteCommandId = QStringLiteral("Kvl::AppEdit::DeleteCommand");
const QString kDeleteOutsideCommandId = QStringLiteral("Kvl::AppEdit::DeleteOutsideCommand");

// Angles are in degrees: the three root groups take 90, 90 and 180 of them, a full circle.
constexpr double kItemSpanAngle = 25.0;
constexpr double kGapBeforeIsolate = 30.0;
// Used as both width and height, for the root as well as for the rings set up by configureSubMenu.
constexpr int kRingSize = 280;
constexpr int kOptionPanelWidth = 115;
constexpr int kOptionPanelMargin = 11;

// Set on the panel, so it reaches the label and radio buttons inside. The hover rule stands after
// the checked rule and is equally specific, so a checked button under the pointer takes the hover
// colours.
const char* const kOptionPanelStyle =
    "QWidget { font-family: Arial; font-size: 12px; }"
    "QRadioButton { margin-right: 3px; border-width: 3px; border-style: solid;"
    " border-color: rgba(181, 179, 175, 100%); background: rgba(211, 207, 203, 100%); }"
    "QRadioButton::indicator { width: 13px; height: 20px; image: none; }"
    "QRadioButton::indicator:checked { image: url(:/resources/images/sys_radiobutton_checked.png); }"
    "QRadioButton:checked { color: rgba(255, 255, 255, 75%); border-color: rgba(0, 113, 208, 100%);"
    " background: rgba(0, 113, 188, 100%); }"
    "QRadioButton:hover { color: rgba(255, 255, 255, 75%); border-color: rgba(149, 196, 238, 100%);"
    " background: rgba(149, 196, 228, 100%); }";

// What one command item is made of.
struct ItemSpec {
    // The specs are written as brace lists filled by position, so a change of field order has to
    // be carried into each makeCommandItem call. The icon is a path already resolved by ringIcon,
    // not a bare icon name.
    QString commandId;
    QString icon;
    const char* objectName;
    QString tooltip;
    Kvl::UiBase::EArrowPosition arrow;
};

// The ring's images are the application's icons: a bitmap where one is
// bundled, else the scalable drawing of the same name.
QString ringIcon(const QString& name)
{
    // For example, "tp_solid" is first looked for as the resource prefix followed by
    // "tp_solid_normal.png".
    const QString bitmap = Kvl::UiBase::DefaultIconProvider::ResourcePrefix + name + QStringLiteral("_normal.png");
    if (QFileInfo::exists(bitmap))
        return bitmap;
    return Kvl::UiBase::DefaultIconProvider::ResolvePath(name, QIcon::Normal, Kvl::UiBase::eIconTypeSvg);
}

// A missing view, a missing controller and an unregistered id all give null, so callers need a
// single check.
Kvl::UiBase::CommandBase* findCommand(MeshView* view, const QString& id)
{
    MeshViewController* controller = view != nullptr ? view->getViewController() : nullptr;
    return controller != nullptr ? controller->findCommand(id) : nullptr;
}

Mavix::Graphics::QvmSelectionManager* selectionManagerOf(MeshView* view)
{
    return view != nullptr ? view->getSelectionManager() : nullptr;
}

// Sets what the sub-rings have in common and leaves four choices to the caller. The selection and
// display rings pass true for updateBaseIcon; the action ring and the third-level rings do not.
// Only the third-level rings, such as the one on the delete item, pass true for dismissOnTrigger.
void configureSubMenu(RingMenu* menu, bool centred, double offsetAngle, bool updateBaseIcon, bool dismissOnTrigger)
{
    menu->SetSubMenuBasePointCentered(centred);
    menu->SetSubMenuBasePointOffsetAngle(offsetAngle);
    menu->SetUpdateBaseIcon(updateBaseIcon);
    menu->SetDismissOnTrigger(dismissOnTrigger);
    menu->SetSubItemSpanAngle(kItemSpanAngle);
    menu->SetDisableFading(true);
    menu->SetAlwaysShowSubMenus(true);
    menu->SetVirtualSize(kRingSize, kRingSize);
}

// Null entries are skipped, so results of makeCommandItem can be passed on unchecked. If all are
// null the ring simply stays without items.
void addItems(RingMenu* menu, std::initializer_list<IconRingMenuItem*> items)
{
    for (IconRingMenuItem* item : items) {
        if (item != nullptr)
            menu->AddMenuItem(item, true);
    }
}

// The look and the input together: the toolkit draws by the item's flag but
// takes clicks by the widget's state, and a disabled command must not run.
void setItemEnabled(RingMenuItem* item, bool enabled)
{
    item->setEnabled(enabled);
    // The toolkit's flag is written only when it differs, so a repeated change signal with the
    // same state does not call its setter again.
    if (item->Enabled() != enabled)
        item->SetEnabled(enabled);
}

// A sub-ring is null when its group or base item could not be made, or once the overlay has been
// deleted.
void hideMenu(RingMenu* menu)
{
    if (menu != nullptr)
        menu->HideMe();
}

} // namespace

ShowRenderTexturedItemCallbackHandler::ShowRenderTexturedItemCallbackHandler(MeshView* view) : m_view(view) {}

// Refreshes the enabled state each time it is invoked, since the main model can change after the
// ring was built. makeCommandItem's follow-up of the command writes the same state, so the later
// of the two calls decides.
bool ShowRenderTexturedItemCallbackHandler::Invoke(RingMenuItem* item)
{
    Mavix::Graphics::QvmScene* scene = m_view ? m_view->getScene3D() : nullptr;
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (item != nullptr && model != nullptr)
        setItemEnabled(item, Kvl::UiToolkit::TexturedModeCommand::canShowTexture(model));
    return true;
}

ShowSelectionBasedItemCallbackHandler::ShowSelectionBasedItemCallbackHandler(MeshView* view) : m_view(view) {}

// Without a view or a selection manager the answer is false, as it is for an empty selection.
bool ShowSelectionBasedItemCallbackHandler::Invoke(RingMenuItem* /*item*/)
{
    const Mavix::Graphics::QvmSelectionManager* manager = selectionManagerOf(m_view);
    return manager != nullptr && manager->hasSelection();
}

ShowRestoreIsolationItemCallbackHandler::ShowRestoreIsolationItemCallbackHandler(MeshView* view) : m_view(view) {}

// Independent of the selection: the way out of isolation is offered even when nothing is selected.
bool ShowRestoreIsolationItemCallbackHandler::Invoke(RingMenuItem* /*item*/)
{
    const Mavix::Graphics::QvmSelectionManager* manager = selectionManagerOf(m_view);
    return manager != nullptr && manager->isIsolated();
}

namespace {

// The building steps, on the manager's private part.
class RingBuilder {
public:
    // Keeps only a reference, so the builder must not outlive the private part. ringMenu uses it
    // as a temporary for one buildRoot call, and whatever must last is written to d or owned by a
    // Qt parent.
    explicit RingBuilder(RingMenuManagerPrivate& d) : d(d) {}

    void buildRoot();

private:
    BorderedIconRingMenuItem* makeGroupItem(const QString& icon, const QString& text, double start, double span);
    IconRingMenuItem* makeCommandItem(const ItemSpec& spec, const Callback& callback);
    QWidget* makeOptionPanel(const QString& title, const QStringList& commandIds, RingMenu* notified);
    void attachOptionPanel(IconRingMenuItem* item, const QString& title, const QStringList& commandIds,
                           RingMenu* notified);
    RingMenu* makeSubMenu(const char* name);
    void createSelectionSubMenu();
    void createRenderSubMenu();
    void createEditSubMenu();
    // Dereferences the view unchecked; ringMenu makes sure of view, overlay and controller before
    // it starts the build.
    MeshViewController* controller() const { return d.view->getViewController(); }

    RingMenuManagerPrivate& d;
};

void RingBuilder::buildRoot()
{
    // The menus and items are made inside the overlay: made in the view they
    // would be native windows (the view holds a native viewport, and Qt makes
    // the siblings of a native child native), which stay native in the
    // overlay and show opaque without a compositing manager.
    auto* root = new Kvl::UiToolkit::MinimizableRingMenu(controller(), d.hud);
    // Stored before the sub-rings are created, because each of their builders returns at once
    // without d.root and makeGroupItem adds its item to it.
    d.root = root;
    root->SetStartAngle(270);
    // One ratio for each depth in use: the group segments, the rings behind them, and the rings
    // that hang on single items.
    root->SetMenuLevelRatio(0, 0.4);
    root->SetMenuLevelRatio(1, 0.7);
    root->SetMenuLevelRatio(2, 1.0);
    root->SetDelayActivateTimerEnabled(false);
    // The tooltip settings are read here once; changing them in the private part after the build
    // does not reach the ring by itself.
    root->SetTooltipParams(d.hideTooltips, d.allowCustomTooltipEvent, d.tooltipDelayMs, d.tooltipShowUpMs);
    d.hud->addWidget(root);
    QObject::connect(root, &RingMenu::MenuAction, d.owner, &RingMenuManager::onMenuItemValueSet);
    // The ring lives inside the overlay, so the manager has to drop both pointers when the overlay
    // goes.
    QObject::connect(d.hud, &QObject::destroyed, d.owner, &RingMenuManager::onHudWidgetDestroyed);
    d.hud->updateGeometry();
    // The groups bring their own angles from makeGroupItem: selection 0 to 90, display 90 to 180,
    // actions 180 to 360.
    root->SetMenuItemIndividualAnglesSpecified(true);
    root->SetDisableFading(true);
    createSelectionSubMenu();
    createRenderSubMenu();
    createEditSubMenu();
    root->SetExpandDuration(120);
    root->SetVirtualSize(kRingSize, kRingSize);
    // Shown and hidden again within the build, so that a mere call of ringMenu does not leave an
    // open ring on the view; showRingMenu opens it later.
    root->ShowMe(true);
    root->HideMe();
}

// Unlike makeCommandItem, this adds the new item to the root itself, so callers only have to
// attach a sub-ring to it. On null nothing was added, and the caller gives up its sub-ring.
BorderedIconRingMenuItem* RingBuilder::makeGroupItem(const QString& icon, const QString& text, double start,
                                                     double span)
{
    BorderedIconRingMenuItem* item = BorderedIconRingMenuItem::CreateIconRingMenuItem(
        controller(), icon, icon, text, d.hud, nullptr, nullptr, false, true, QKeySequence(), QString());
    if (item == nullptr)
        return nullptr;
    item->SetStartAngle(start);
    item->SetSpanAngle(span);
    item->SetDisplayText(true);
    item->SetIconDisplaySize(20);
    item->SetSizeMinToMaxAnimationCurve(QEasingCurve(QEasingCurve::Linear));
    item->SetShowTextOnlyWhenHighlighted(true);
    item->SetCenterOffsetGap(2);
    d.root->AddMenuItem(item, false);
    return item;
}

// None when the command is not registered. The item follows the command's
// enabled state; its checked look is read from the command itself.
IconRingMenuItem* RingBuilder::makeCommandItem(const ItemSpec& spec, const Callback& callback)
{
    Kvl::UiBase::CommandBase* command = findCommand(d.view, spec.commandId);
    if (command == nullptr)
        return nullptr;
    auto* item = new IconRingMenuItem(command, controller(), spec.icon, d.hud);
    item->setObjectName(QString::fromLatin1(spec.objectName));
    item->SetTooltip(RingMenuItem::CreateTooltipControl(spec.tooltip));
    item->SetPreferredTooltipArrowPosition(spec.arrow);
    item->SetCenterOffsetGap(2);
    // Copies the shared pointer, not the handler: both textured items use one handler, and four of
    // the action items share another. An empty callback stands for an item without a condition of
    // its own.
    Callback showMe = callback;
    item->SetShowMeCallback(showMe);
    item->SetIconVerticalOffset(0);
    // The signal connected below tells only of later changes, so the starting state has to be
    // taken over here.
    setItemEnabled(item, command->isEnabled());
    QPointer<IconRingMenuItem> guarded(item);
    // QAction emits this signal for changes of text, icon or check mark too, hence the state is
    // read afresh each time. With the item as context, Qt drops the connection when the item is
    // destroyed, and the command, being the sender, is still there whenever the lambda runs.
    QObject::connect(command, &QAction::changed, item, [guarded, command] {
        if (guarded)
            setItemEnabled(guarded, command->isEnabled());
    });
    return item;
}

// The new ring belongs to the overlay but hangs on nothing until a caller passes it to AddMenu
// with a base item.
RingMenu* RingBuilder::makeSubMenu(const char* name)
{
    auto* menu = new RingMenu(controller(), d.hud);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void RingBuilder::createSelectionSubMenu()
{
    // An existing sub-ring ends the call, so a repeated call cannot add a second group to the
    // root.
    if (d.selectionSubMenu || !d.root || !d.hud)
        return;
    RingMenu* menu = makeSubMenu("selection sub context menu");
    BorderedIconRingMenuItem* group = makeGroupItem(ringIcon(QStringLiteral("tp_selsurfacebrush")),
                                                    Str::MESH_CANVAS_CONTEXT_MENU_GROUP_SELECTIONS, 0, 90);
    // Without a group item the ring has no place to hang. It is deleted by hand, since it would
    // otherwise stay as a stray child of the overlay, and d.selectionSubMenu is still null at this
    // point.
    if (group == nullptr) {
        delete menu;
        return;
    }
    d.selectionSubMenu = menu;
    using namespace Kvl::UiToolkit;
    using Kvl::UiBase::EArrowPosition;
    // The toolkit commands' class names serve as their ids in the lookup. The three items are
    // independent: one that is not registered leaves the others in place.
    d.windowItem = makeCommandItem({WindowSelectionCommand::className(), ringIcon(QStringLiteral("tp_selwindow")),
                                    "ContextMenuSelectWindow", Str::SELECTION_WINDOW_TOOLTIP,
                                    EArrowPosition::EArrowPosition_AboveRight},
                                   Callback());
    d.lassoItem = makeCommandItem({LassoSelectionCommand::className(), ringIcon(QStringLiteral("tp_selboundary")),
                                   "ContextMenuSelectLasso", Str::SELECTION_LASSO_TOOLTIP,
                                   EArrowPosition::EArrowPosition_AboveRight},
                                  Callback());
    d.brushItem = makeCommandItem({BrushSelectionCommand::className(), ringIcon(QStringLiteral("tp_selsurfacebrush")),
                                   "ContextMenuSelectBrush", Str::SELECTION_BRUSH_TOOLTIP,
                                   EArrowPosition::EArrowPosition_BelowLeft},
                                  Callback());
    addItems(menu, {d.windowItem, d.lassoItem, d.brushItem});
    configureSubMenu(menu, true, -180, true, false);
    d.root->AddMenu(menu, group);
}

void RingBuilder::createRenderSubMenu()
{
    if (d.renderSubMenu || !d.root || !d.hud)
        return;
    RingMenu* menu = makeSubMenu("render sub context menu");
    d.renderGroupItem = makeGroupItem(ringIcon(QStringLiteral("tp_texture")),
                                      Str::MESH_CANVAS_CONTEXT_MENU_GROUP_VISUALIZATION, 90, 90);
    if (!d.renderGroupItem) {
        delete menu;
        return;
    }
    d.renderSubMenu = menu;
    // Made once and kept in the private part, so that the textured item and its wireframe form
    // further down use the same handler.
    if (!d.textureCallback)
        d.textureCallback = Callback(new ShowRenderTexturedItemCallbackHandler(d.view));
    using namespace Kvl::UiToolkit;
    using Kvl::UiBase::EArrowPosition;
    d.texturedItem = makeCommandItem({TexturedDisplayModeCommand::className(), ringIcon(QStringLiteral("tp_texture")),
                                      "ContextMenuDisplayTexture", Str::RENDER_TEXTURE_TOOLTIP,
                                      EArrowPosition::EArrowPosition_Right},
                                     d.textureCallback);
    d.solidItem =
        makeCommandItem({SolidDisplayModeCommand::className(), ringIcon(QStringLiteral("tp_solid")),
                         "ContextMenuDisplaySolid", Str::RENDER_SOLID_TOOLTIP, EArrowPosition::EArrowPosition_Left},
                        Callback());
    d.xrayItem =
        makeCommandItem({XrayDisplayModeCommand::className(), ringIcon(QStringLiteral("tp_xray")),
                         "ContextMenuDisplayXRay", Str::RENDER_XRAY_TOOLTIP, EArrowPosition::EArrowPosition_Left},
                        Callback());
    // The three together or none: the sub-rings below hang on the first two.
    if (!d.texturedItem || !d.solidItem || !d.xrayItem) {
        // Deleting a null pointer does nothing, so this removes whichever of the three were made,
        // and the guarded fields turn null by themselves.
        delete d.texturedItem;
        delete d.solidItem;
        delete d.xrayItem;
        return;
    }
    addItems(menu, {d.texturedItem, d.solidItem, d.xrayItem});
    configureSubMenu(menu, false, 0, true, false);
    d.root->AddMenu(menu, d.renderGroupItem);

    // The wireframe forms are optional, unlike the three above: when one is missing, its small
    // ring is still attached but has no item.
    d.texturedWireframeItem =
        makeCommandItem({TexturedWithWireframeDisplayModeCommand::className(),
                         ringIcon(QStringLiteral("tp_texturemesh")), "ContextMenuDisplayTextureWireframe",
                         Str::RENDER_TEXTUREWIREFRAME_TOOLTIP, EArrowPosition::EArrowPosition_Right},
                        d.textureCallback);
    d.solidWireframeItem = makeCommandItem(
        {SolidWithWireframeDisplayModeCommand::className(), ringIcon(QStringLiteral("tp_solidmesh")),
         "ContextMenuDisplaySolidWireframe", Str::RENDER_SOLIDWIREFRAME_TOOLTIP, EArrowPosition::EArrowPosition_Left},
        Callback());
    RingMenu* textured = makeSubMenu("textured sub context menu");
    addItems(textured, {d.texturedWireframeItem});
    configureSubMenu(textured, true, -180, false, true);
    // The base item must already be in the display ring, which is why the three main items were
    // added first.
    menu->AddMenu(textured, d.texturedItem);
    RingMenu* solid = makeSubMenu("solid sub context menu");
    addItems(solid, {d.solidWireframeItem});
    configureSubMenu(solid, true, -180, false, true);
    menu->AddMenu(solid, d.solidItem);

    // The display modes are spread over three rings, yet they form one checkable group, registered
    // at the root. Only the two wireframe items can be null here, as the others were checked
    // above.
    QList<RingMenuItem*> group;
    for (IconRingMenuItem* item : {d.solidItem.data(), d.texturedItem.data(), d.solidWireframeItem.data(),
                                   d.texturedWireframeItem.data(), d.xrayItem.data()}) {
        if (item != nullptr)
            group << item;
    }
    d.root->AddGroupedCheckedButtons(group);
}

// Builds a titled column of radio buttons, one for each id that is registered, and hands it to the
// caller without a Qt parent, so the caller must see to its deletion. If none of the ids is
// registered, the panel holds just its title.
QWidget* RingBuilder::makeOptionPanel(const QString& title, const QStringList& commandIds, RingMenu* notified)
{
    if (controller() == nullptr)
        return nullptr;
    auto* panel = new QWidget;
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    panel->setFixedWidth(kOptionPanelWidth);
    layout->setContentsMargins(kOptionPanelMargin, kOptionPanelMargin, kOptionPanelMargin, kOptionPanelMargin);
    layout->setAlignment(Qt::AlignTop);
    // A child of the panel, so it goes with it; it keeps the choice to one radio button at a time.
    auto* buttons = new QButtonGroup(panel);
    buttons->setExclusive(true);
    panel->setStyleSheet(QString::fromLatin1(kOptionPanelStyle));
    auto* label = new QLabel(title, panel);
    label->setAlignment(Qt::AlignRight);
    layout->addWidget(label);
    for (int position = 0; position < commandIds.size(); ++position) {
        Kvl::UiBase::CommandBase* command = controller()->findCommand(commandIds.at(position));
        if (command == nullptr)
            continue;
        auto* radio = new QRadioButton(command->text(), panel);
        radio->setProperty(kCommandIdProperty, command->commandId());
        buttons->addButton(radio);
        layout->addWidget(radio);
        // The first listed command starts out checked. It is the one the ring item itself stands
        // for: smoothing on the refine item, the flat fill on the fill item. Setting the check
        // mark in code emits neither released nor clicked, so no command runs during the build.
        radio->setChecked(position == 0);
        // Qt emits released before clicked, so the ring gives its MenuAction first and the command
        // is triggered after it.
        QObject::connect(radio, &QAbstractButton::released, notified, &RingMenu::MenuAction);
        // The slot finds the button through sender(), so the signal has to come straight from the
        // radio button, not through a lambda.
        QObject::connect(radio, &QAbstractButton::clicked, d.owner, &RingMenuManager::onCommandTriggered);
    }
    return panel;
}

// The panel is a window of its own, without a Qt parent: it goes with its item.
void RingBuilder::attachOptionPanel(IconRingMenuItem* item, const QString& title, const QStringList& commandIds,
                                    RingMenu* notified)
{
    if (item == nullptr)
        return;
    if (QWidget* panel = makeOptionPanel(title, commandIds, notified)) {
        // The panel is also the context of this connection: should it be deleted first, Qt removes
        // the connection and it is not deleted twice.
        QObject::connect(item, &QObject::destroyed, panel, [panel] { delete panel; });
        item->SetPopup(panel);
    }
    // Set even when no panel could be made.
    item->SetPreferredPopupArrowPosition(Kvl::UiBase::EArrowPosition::EArrowPosition_BelowLeft);
}

void RingBuilder::createEditSubMenu()
{
    if (d.actionSubMenu || !d.root || !d.hud || controller() == nullptr)
        return;
    // One handler serves refine, fill, delete and isolate, which therefore appear and disappear
    // together with the selection.
    if (!d.selectionCallback)
        d.selectionCallback = Callback(new ShowSelectionBasedItemCallbackHandler(d.view));
    if (!d.isolationCallback)
        d.isolationCallback = Callback(new ShowRestoreIsolationItemCallbackHandler(d.view));
    RingMenu* menu = makeSubMenu("action sub context menu");
    BorderedIconRingMenuItem* group =
        makeGroupItem(ringIcon(QStringLiteral("ap_meshtools")), Str::MESH_CANVAS_CONTEXT_MENU_GROUP_ACTIONS, 180, 180);
    if (group == nullptr) {
        delete menu;
        return;
    }
    d.actionSubMenu = menu;
    using namespace Kvl::UiToolkit;
    using Kvl::UiBase::EArrowPosition;
    // The item runs the smoothing command directly; subdividing is reached through the option
    // panel attached below.
    IconRingMenuItem* refine =
        makeCommandItem({kSmoothCommandId, ringIcon(QStringLiteral("ap_refine")), "ContextMenuActionRefine",
                         Str::MESH_REFINE_TOOLTIP, EArrowPosition::EArrowPosition_AboveLeft},
                        d.selectionCallback);
    IconRingMenuItem* fill =
        makeCommandItem({kFlatHoleFillCommandId, ringIcon(QStringLiteral("tp_holefill")), "ContextMenuActionFill",
                         Str::MESH_FILL_TOOLTIP, EArrowPosition::EArrowPosition_AboveLeft},
                        d.selectionCallback);
    IconRingMenuItem* erase =
        makeCommandItem({kDeleteCommandId, ringIcon(QStringLiteral("ap_delete")), "ContextMenuActionDelete",
                         Str::MESH_DELETE_TOOLTIP, EArrowPosition::EArrowPosition_BelowRight},
                        d.selectionCallback);
    IconRingMenuItem* isolate = makeCommandItem(
        {IsolateSelectionCommand::className(), ringIcon(QStringLiteral("tp_selisolate")), "ContextMenuActionIsolate",
         Str::SELECTION_ISOLATE_TOOLTIP, EArrowPosition::EArrowPosition_BelowRight},
        d.selectionCallback);
    // Tied to isolation instead of the selection, so it can be shown beside the isolate item; each
    // has its own place on the ring.
    IconRingMenuItem* endIsolation = makeCommandItem(
        {EndIsolateCommand::className(), ringIcon(QStringLiteral("tp_selisolateexit")), "ContextMenuActionEndIsolation",
         Str::SELECTION_END_ISOLATE_TOOLTIP, EArrowPosition::EArrowPosition_BelowRight},
        d.isolationCallback);

    attachOptionPanel(refine, Str::MESH_REFINE_OPTION_GROUP_TEXT, {kSmoothCommandId, kSubdivideCommandId}, menu);
    attachOptionPanel(fill, Str::MESH_FILL_OPTION_GROUP_TEXT, {kFlatHoleFillCommandId, kSmoothHoleFillCommandId}, menu);

    // Each item starts where the one before it ends; a missing item keeps its
    // place empty so that the others stay where the hand expects them.
    double start = 180;
    // With all five present the starts are 180, 205 and 230, then 255 plus the gap of 30 gives 285
    // for isolate and 310 for the last, which ends at 335, inside the group's 180 to 360.
    for (IconRingMenuItem* item : {refine, fill, erase, isolate, endIsolation}) {
        if (item == isolate)
            start += kGapBeforeIsolate;
        if (item != nullptr) {
            item->SetStartAngle(start);
            item->SetSpanAngle(kItemSpanAngle);
        }
        start += kItemSpanAngle;
    }
    addItems(menu, {refine, fill, erase, isolate, endIsolation});
    configureSubMenu(menu, false, -180, false, false);
    // Makes the ring use the start angles given in the loop above.
    menu->SetMenuItemIndividualAnglesSpecified(true);
    d.root->AddMenu(menu, group);

    // The delete item is the base of this ring, so without it the ring is not made and
    // d.deleteSubMenu stays null, which hideMenu accepts.
    if (erase != nullptr) {
        d.deleteSubMenu = makeSubMenu("delete sub context menu");
        // No callback of its own: the item hangs on the delete item, which already carries the
        // selection condition.
        addItems(d.deleteSubMenu, {makeCommandItem({kDeleteOutsideCommandId, ringIcon(QStringLiteral("ap_delete")),
                                                    "ContextMenuActionDeleteOutside", Str::MESH_DELETE_OUTSIDE_TOOLTIP,
                                                    EArrowPosition::EArrowPosition_BelowRight},
                                                   Callback())});
        configureSubMenu(d.deleteSubMenu, true, -180, false, true);
        menu->AddMenu(d.deleteSubMenu, erase);
    }
    // Same pattern as for delete: the ring exists only with its base item, which holds the
    // selection condition.
    if (isolate != nullptr) {
        d.isolateSubMenu = makeSubMenu("isolate sub context menu");
        addItems(d.isolateSubMenu,
                 {makeCommandItem({IsolateOutsideCommand::className(), ringIcon(QStringLiteral("tp_selisolateinverse")),
                                   "ContextMenuActionIsolateOutside", Str::SELECTION_ISOLATE_OUTSIDE_TOOLTIP,
                                   EArrowPosition::EArrowPosition_BelowRight},
                                  Callback())});
        configureSubMenu(d.isolateSubMenu, true, -180, false, true);
        menu->AddMenu(d.isolateSubMenu, isolate);
    }
}

} // namespace

RingMenuManager::RingMenuManager(QObject* parent) : QObject(parent), d_ptr(new RingMenuManagerPrivate)
{
    Q_D(RingMenuManager);
    d->owner = this;
    // A parent of another type leaves view and overlay null; the manager then stays inert and
    // ringMenu answers null.
    d->view = dynamic_cast<MeshView*>(parent);
    if (d->view)
        d->hud = new Kvl::UiBase::FloatingWidget(d->view);
}

// Defined here because the scoped pointer needs the complete private class to delete it, and the
// header only declares that class.
RingMenuManager::~RingMenuManager() = default;

// A missing controller is not final: nothing is recorded, so a later call tries the build again.
// Once built, the same root is returned for as long as it lives.
Kvl::UiToolkit::MinimizableRingMenu* RingMenuManager::ringMenu()
{
    Q_D(RingMenuManager);
    if (d->root)
        return d->root;
    if (!d->view || !d->hud || d->view->getViewController() == nullptr)
        return nullptr;
    RingBuilder(*d).buildRoot();
    return d->root;
}

void RingMenuManager::showRingMenu(const QPoint& position)
{
    Q_D(RingMenuManager);
    Kvl::UiToolkit::MinimizableRingMenu* root = ringMenu();
    if (root == nullptr)
        return;
    d->view->setCursor(Qt::ArrowCursor);
    // The overlay's own rectangle, starting at 0,0, is the area within which the ring is placed.
    const QRegion region(d->hud->rect());
    // The order matters: a ring that is already open is not moved, and a closed one opens only if
    // the position could be adjusted.
    if (!root->IsExpanded() && root->AdjustRingMenuPos(position, region, true))
        root->ShowMe();
}

// Acts on the overlay with everything in it. It neither builds the ring nor opens or closes it.
void RingMenuManager::setHudVisible(bool visible)
{
    Q_D(RingMenuManager);
    if (d->hud)
        d->hud->setVisible(visible);
}

void RingMenuManager::onMenuItemValueSet()
{
    Q_D(RingMenuManager);
    Kvl::UiToolkit::MinimizableRingMenu* root = ringMenu();
    // A second action arriving after the ring has closed ends here.
    if (root == nullptr || !root->IsExpanded())
        return;
    root->HideMe();
    // The third-level rings are closed before the action ring that carries them.
    hideMenu(d->deleteSubMenu);
    hideMenu(d->isolateSubMenu);
    hideMenu(d->actionSubMenu);
    hideMenu(d->renderSubMenu);
    hideMenu(d->selectionSubMenu);
}

// With the overlay null, ringMenu answers null from now on; the overlay is made only in the
// constructor, so the ring is not built anew.
void RingMenuManager::onHudWidgetDestroyed()
{
    Q_D(RingMenuManager);
    d->root = nullptr;
    d->hud = nullptr;
}

void RingMenuManager::onCommandTriggered()
{
    Q_D(RingMenuManager);
    // A direct call has no sender, and the cast then gives null as it does for a sender of another
    // type.
    const auto* radio = qobject_cast<const QRadioButton*>(sender());
    if (radio == nullptr)
        return;
    // Looked up again by id at the time of the click, so no command pointer is kept in the button
    // and a command no longer found is passed over.
    if (Kvl::UiBase::CommandBase* command = findCommand(d->view, radio->property(kCommandIdProperty).toString()))
        command->trigger();
}

} // namespace Kvl::AppEdit
