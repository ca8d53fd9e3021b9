/*
 * Holds what the selection tools share: the acquired selection tool, a colour for each mode, the
 * passing of a result to the selection manager, and the temporary add and remove modes. Shift or
 * Alt pressed outside an operation records the manager's modes and triggers the mode commands;
 * letting go brings the recorded modes back, though not while an operation runs. Since a key
 * release can go to another window, mouse events also compare their modifiers with the held key. A
 * derived tool acquires m_selectionTool itself, and releaseSelectionTool gives it back.
 */
#include "SelectionTool.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/Styles.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/view/CmdsViewController.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace Kvl::UiToolkit {

namespace {

Mavix::Objects::Color4 StyleColor(const QString& text)
{
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(text));
}

bool IsModeKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Alt;
}

} // namespace

// findCommand looks the mode commands up by these strings, so they must match the ids the view's
// controller knows; a command that comes back null is skipped.
const QString SelectionTool::ADD_MODE_COMMAND_ID = QStringLiteral("Kvl::UiToolkit::AddSelectionCommand");
const QString SelectionTool::REMOVE_MODE_COMMAND_ID = QStringLiteral("Kvl::UiToolkit::RemoveSelectionCommand");

SelectionTool::SelectionTool(MeshView* view)
    : QObject(nullptr), MeshTool(view), m_positiveColor(StyleColor(QStringLiteral("rgba(37, 142, 37,30%)"))),
      m_negativeColor(StyleColor(QStringLiteral("rgba(255,51,51,30%)"))),
      m_neutralColor(StyleColor(QStringLiteral("rgba(0, 163, 254,30%)")))
{}

SelectionTool::~SelectionTool() = default;

void SelectionTool::ResetWidget() {}

// A mode set while no tool is held is dropped, not kept for the next tool.
void SelectionTool::SetSelectionMode(Mavix::Graphics::ESelectionMode mode)
{
    if (m_selectionTool != nullptr)
        m_selectionTool->setSelectionMode(mode);
}

// Returns a reference to the member itself, so a caller that keeps it sees later acquisitions and
// releases; it reads null while no tool is held.
Mavix::Graphics::ISelectionTool* const& SelectionTool::GetSelectionTool() const
{
    return m_selectionTool;
}

void SelectionTool::setPositiveSelectionColor(const Mavix::Objects::Color4& color)
{
    m_positiveColor = color;
}

void SelectionTool::setNegativeSelectionColor(const Mavix::Objects::Color4& color)
{
    m_negativeColor = color;
}

void SelectionTool::setNeutralSelectionColor(const Mavix::Objects::Color4& color)
{
    m_neutralColor = color;
}

Mavix::Objects::Color4 SelectionTool::getPositiveSelectionColor() const
{
    return m_positiveColor;
}

Mavix::Objects::Color4 SelectionTool::getNegativeSelectionColor() const
{
    return m_negativeColor;
}

Mavix::Objects::Color4 SelectionTool::getNeutralSelectionColor() const
{
    return m_neutralColor;
}

// Derived tools call this after their selection tool has computed its result. The manager takes
// that result first, and then the change is finished.
void SelectionTool::UpdateSelection()
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    if (manager == nullptr || m_selectionTool == nullptr)
        return;
    manager->applyToolSelection(m_selectionTool);
    manager->finishSelectionChange();
}

// Additive is asked first and wins if both modes are on; with no manager the colour is neutral.
Mavix::Objects::Color4 SelectionTool::modeColor() const
{
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    if (manager != nullptr && manager->isAdditiveMode())
        return m_positiveColor;
    if (manager != nullptr && manager->isSubtractiveMode())
        return m_negativeColor;
    return m_neutralColor;
}

void SelectionTool::OnUpdate()
{
    if (MeshView* view = getView())
        view->update();
}

// Needs a running graphics system with a tools controller: a reference cannot report that there is
// none.
Mavix::Graphics::IToolsController& SelectionTool::GetToolsController() const
{
    return *Mavix::Graphics::GetYgsCtrl()->toolsController();
}

// Null without a view or a view controller, so callers test the result before triggering.
Kvl::UiBase::CommandBase* SelectionTool::findCommand(const QString& id) const
{
    MeshView* view = getView();
    auto* controller =
        view != nullptr ? static_cast<Kvl::UiBase::CmdsViewController*>(view->getViewController()) : nullptr;
    return controller != nullptr ? controller->findCommand(id) : nullptr;
}

// The tool's own operation ends before the tool goes back to the controller. The pointer is then
// cleared, so a second call does nothing and a later activation acquires a fresh tool.
void SelectionTool::releaseSelectionTool()
{
    if (m_selectionTool == nullptr)
        return;
    m_selectionTool->EndOperation();
    GetToolsController().releaseTool(m_selectionTool);
    m_selectionTool = nullptr;
}

// The stored value is a number, and anything but 0 counts as true.
bool SelectionTool::visibleOnlySetting()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetIntValue(
               Kvl::Utilities::CFG_ELEM_MESH_CANVAS_SELECTION_TYPE,
               Kvl::Utilities::CFG_ELEM_MESH_CANVAS_SELECTION_TYPE_DEFAULT_VALUE,
               Kvl::Services::IConfigManager::eUISettings)
           != 0;
}

Mavix::Objects::Color4 SelectionTool::borderColorSetting()
{
    const QString text = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetStringValue(
        Kvl::Utilities::CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_BORDER_COLOR,
        Kvl::Utilities::CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_BORDER_COLOR_DEFAULT_VALUE,
        Kvl::Services::IConfigManager::eUISettings);
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Utilities::Conversion::ToQColor(text));
}

// Expects Shift or Alt: a key other than Shift is treated as Alt, which asks for the remove mode.
void SelectionTool::applyTemporaryMode(int key)
{
    Kvl::UiBase::CommandBase* add = findCommand(ADD_MODE_COMMAND_ID);
    Kvl::UiBase::CommandBase* remove = findCommand(REMOVE_MODE_COMMAND_ID);
    const bool adding = key == Qt::Key_Shift;
    Kvl::UiBase::CommandBase* other = adding ? remove : add;
    Kvl::UiBase::CommandBase* wanted = adding ? add : remove;
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    if (manager == nullptr)
        return;
    // Both states are read before either trigger, so the first command cannot sway the decision
    // about the second. A trigger flips its mode, hence the tests: Shift with remove on and add
    // off triggers remove, then add, while Shift with add already on triggers nothing.
    const bool otherOn = adding ? manager->isSubtractiveMode() : manager->isAdditiveMode();
    const bool wantedOn = adding ? manager->isAdditiveMode() : manager->isSubtractiveMode();
    if (otherOn && other != nullptr)
        other->trigger();
    if (!wantedOn && wanted != nullptr)
        wanted->trigger();
}

bool SelectionTool::keyPress(QKeyEvent* event)
{
    // During an operation the mode keys are refused, so the mode does not change in the middle of
    // a drag.
    if (event == nullptr || isOperating() || !IsModeKey(event->key()))
        return false;
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    // Only the press that starts a temporary mode records the modes to go
    // back to; auto-repeats and the other modifier while one is held must not,
    // or the release would restore the temporary mode itself.
    if (m_heldModeKey == 0 && !event->isAutoRepeat() && manager != nullptr) {
        m_recordedAdditive = manager->isAdditiveMode();
        m_recordedSubtractive = manager->isSubtractiveMode();
        m_heldModeKey = event->key();
    }
    // Runs for repeats and for the other key as well. With Shift held, pressing Alt switches to
    // remove, while the recorded modes and the held key stay those of the Shift press.
    applyTemporaryMode(event->key());
    return true;
}

bool SelectionTool::keyRelease(QKeyEvent* event)
{
    if (event == nullptr || !IsModeKey(event->key()))
        return false;
    if (isOperating()) {
        // The drag keeps its mode; the release ends the temporary one after it.
        if (m_heldModeKey != 0 && !event->isAutoRepeat())
            m_modeKeyLetGo = true;
        return false;
    }
    // A held key can send repeated releases; they are consumed without ending the mode, because
    // the key is still down.
    if (event->isAutoRepeat())
        return true;
    endTemporaryMode();
    return true;
}

void SelectionTool::endTemporaryMode()
{
    // Cleared before the manager is tested, so the tool stops counting the key as held even when
    // no modes can be restored.
    m_heldModeKey = 0;
    m_modeKeyLetGo = false;
    // The manager's modes, not the buttons: the mode bar checks its buttons
    // exclusively, so a button can show off while its mode is still on.
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    if (manager == nullptr)
        return;
    Kvl::UiBase::CommandBase* add = findCommand(ADD_MODE_COMMAND_ID);
    // Triggers only where the present mode differs from the recorded one. If neither was on before
    // Shift, add is now on against a recorded off and is triggered; remove is off in both and left
    // alone.
    if (add != nullptr && manager->isAdditiveMode() != m_recordedAdditive)
        add->trigger();
    Kvl::UiBase::CommandBase* remove = findCommand(REMOVE_MODE_COMMAND_ID);
    // Asked after the add command has run, so a change that command made to this mode is taken
    // into account.
    if (remove != nullptr && manager->isSubtractiveMode() != m_recordedSubtractive)
        remove->trigger();
}

// Stands in for a key release that did not reach the tool. With Shift held, an event without the
// Shift modifier ends the temporary mode at once outside an operation; during one it only sets the
// flag, and a later call after the operation ends the mode.
void SelectionTool::followModeModifiers(Qt::KeyboardModifiers modifiers)
{
    if (m_heldModeKey == 0)
        return;
    const Qt::KeyboardModifier held = m_heldModeKey == Qt::Key_Shift ? Qt::ShiftModifier : Qt::AltModifier;
    m_modeKeyLetGo = !modifiers.testFlag(held); // the event's own state: held again counts too
    if (m_modeKeyLetGo && !isOperating())
        endTemporaryMode();
}

bool SelectionTool::mousePress(QMouseEvent* event)
{
    // Before the base call, which may start an operation: from then on a stale temporary mode
    // could no longer end and would govern the drag.
    if (event != nullptr)
        followModeModifiers(event->modifiers());
    return Kvl::UiBase::InteractiveTool::mousePress(event);
}

bool SelectionTool::mouseMove(QMouseEvent* event)
{
    if (event != nullptr)
        followModeModifiers(event->modifiers());
    return Kvl::UiBase::InteractiveTool::mouseMove(event);
}

bool SelectionTool::mouseRelease(QMouseEvent* event)
{
    // If the operation still runs here, a key already let go is only noted, so the drag finishes
    // in the mode it had.
    if (event != nullptr)
        followModeModifiers(event->modifiers());
    return Kvl::UiBase::InteractiveTool::mouseRelease(event);
}

void SelectionTool::deactivate()
{
    // A drag still running ends first: an operating tool cannot be deactivated.
    cancelOperation();
    // After the cancellation, so that an endOperation it leads to still finds the selection tool.
    releaseSelectionTool();
    Kvl::UiBase::InteractiveTool::deactivate();
}

} // namespace Kvl::UiToolkit
