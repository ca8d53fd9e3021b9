/*
 * Turns left-button input in the mesh view into brush strokes and settles at closing what becomes
 * of them. onSafeBegin makes the sculpt tool; a press or drag applies the brush and restarts a
 * timer that repeats it at the last point while the mouse rests; a release ends the stroke and
 * tells the panel, Undo and Redo whether strokes are pending. onSafeFinalize commits or discards
 * what is left before it releases the tool. The input handlers test m_tool, which is null while
 * the command is closed or no tool could be made.
 */
#include "SculptCommand.h"

#include "BrushOpsFlyout.h"

#include <Mavix/Graphics/IBrushOperationTool.h>
#include <Mavix/Graphics/IGraphicsSettings.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/IToolsController.h>
#include <app_edit/history/RedoCommand.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace Kvl::AppEdit {

namespace {

constexpr int kStrokeIntervalMs = 300;
constexpr int kMostRepeats = 5;
constexpr float kGrow = 1.1f;
constexpr float kShrink = 0.9f;
constexpr int kNotificationMs = 3000;
constexpr float kFootprintWidth = 2.0f;

} // namespace

SculptCommand::SculptCommand(EditableMeshVC* controller) : SculptCommand(new BrushOpsFlyout(), controller) {}

// The base constructor already needs the flyout that wraps the panel, and it runs before m_panel
// is set. The public constructor therefore makes the panel first and passes it in as a parameter.
SculptCommand::SculptCommand(BrushOpsFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_BRUSHOPS_WIDGET_TITLE, panel,
                                                          nullptr, true, false, false, false),
        controller),
      m_panel(panel), m_strokeTimer(new QTimer(this))
{
    using namespace Kvl::Resource::String;
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_sculpt")));
    setText(MESH_BRUSHOPS_BUTTON_TEXT);
    setToolTip(MESH_BRUSHOPS_TOOLTIP);
    m_strokeTimer->setInterval(kStrokeIntervalMs);
    m_strokeTimer->setSingleShot(false);
    // Discarding records nothing: Undo hears of it here.
    if (auto* discard = panel->findChild<QPushButton*>(QStringLiteral("cancel_button")))
        connect(discard, &QPushButton::clicked, this, [this] { followPendingStrokes(); });
    // The default question looks the flyout up when it is asked, not here, and opens over the
    // flyout's parent if there is one. Any answer other than Yes, such as closing the box, returns
    // false, and onSafeFinalize then discards the strokes.
    m_keepStrokes = [this] {
        QWidget* frame = flyout();
        return Kvl::UiBase::TaskDialog::showMessage(frame != nullptr ? frame->parentWidget() : nullptr,
                                                    MESH_BRUSHOPS_KEEP_STROKES_TITLE, MESH_BRUSHOPS_KEEP_STROKES_TEXT,
                                                    Kvl::UiToolkit::EDialogButtons_NoYes,
                                                    Kvl::UiToolkit::EDialogIcon_Warning)
               == Kvl::UiToolkit::EDialogResult_Yes;
    };
}

SculptCommand::~SculptCommand()
{
    releaseTool();
    // A frame with a parent is left to that parent, which deletes its children; one without a
    // parent has to be deleted here.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

BrushOpsFlyout* SculptCommand::panel() const
{
    return m_panel;
}

void SculptCommand::setKeepStrokesQuestion(std::function<bool()> question)
{
    m_keepStrokes = std::move(question);
}

bool SculptCommand::onExecuteAsync(bool)
{
    // The run changes no geometry itself. It leaves this flag for onSafeFinalize, which then
    // commits the pending strokes without asking. The flag is atomic because the run may be on
    // another thread than the finalizing.
    m_applied = true;
    return true;
}

Kvl::UiBase::CommandContext SculptCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context = EditFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

void SculptCommand::onSafeBegin()
{
    EditFlyoutCommand::onSafeBegin();
    // The brush footprint's colour and line width.
    if (Mavix::Graphics::IGraphicsSettings* settings = Mavix::Graphics::GetYgsCtrl()->settings()) {
        settings->setBrushCursorColor(
            Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::Instance().Color3DWidgetBlue()));
        settings->setBrushCursorWidth(kFootprintWidth);
    }
    m_applied = false;
    Kvl::UiToolkit::MeshView* view = getView();
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    if (m_tool == nullptr && view != nullptr && tools != nullptr) {
        Mavix::Graphics::ITool* tool = tools->createTool(Mavix::Graphics::EQvmToolKind::Sculpt, view->getViewport());
        m_tool = dynamic_cast<Mavix::Graphics::IBrushOperationTool*>(tool);
        // A tool of another type cannot be driven as a brush. It is handed back at once, since the
        // failed cast leaves no member that releaseTool could release it through.
        if (m_tool == nullptr && tool != nullptr)
            tools->releaseTool(tool);
    }
    if (m_tool != nullptr) {
        m_tool->activate();
    } else if (EditableMeshVC* controller = editViewController()) {
        controller->showNotification(Kvl::Resource::String::MESH_BRUSHOPS_UNAVAILABLE_TEXT,
                                     Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kNotificationMs, false);
    }
    if (m_panel) {
        m_panel->setTool(m_tool);
        m_panel->enableStrokeButtons(false);
    }
    (void)safeConnect(m_strokeTimer, SIGNAL(timeout()), this, SLOT(onStrokeTimerTimeout()));
}

void SculptCommand::brushStep(const QPoint& at)
{
    // Stopping first makes the 300 ms count from the end of this application, so a drag does not
    // mix timer repeats into its own steps. Resetting m_repeats gives each new point its full five
    // repeats. Callers have checked m_tool.
    m_strokeTimer->stop();
    m_tool->applyBrush(float(at.x()), float(at.y()));
    m_repeats = 0;
    m_strokeTimer->start();
}

void SculptCommand::onStrokeTimerTimeout()
{
    if (m_tool != nullptr)
        m_tool->applyBrush(float(m_lastPoint.x()), float(m_lastPoint.y()));
    // With the mouse held still after a press, the brush acts at once and again after about 300,
    // 600, 900, 1200 and 1500 ms; the fifth repeat brings m_repeats to 5 and stops the timer.
    if (++m_repeats >= kMostRepeats)
        m_strokeTimer->stop();
}

bool SculptCommand::mousePress(QMouseEvent* event)
{
    if (m_tool == nullptr || !(event->buttons() & Qt::LeftButton))
        return false;
    m_lastPoint = event->pos();
    m_tool->strokeBegin(float(m_lastPoint.x()), float(m_lastPoint.y()));
    brushStep(m_lastPoint);
    return true;
}

bool SculptCommand::mouseMove(QMouseEvent* event)
{
    if (m_tool == nullptr)
        return false;
    // The footprint follows the mouse with or without a button held; only a drag with the left
    // button goes on to apply the brush.
    m_tool->hover(float(event->pos().x()), float(event->pos().y()));
    Mavix::Graphics::IRenderSettingController* render = getRenderController();
    if (!(event->buttons() & Qt::LeftButton)) {
        if (render != nullptr)
            render->requestRedraw();
        return false;
    }
    m_lastPoint = event->pos();
    brushStep(m_lastPoint);
    if (render != nullptr)
        render->requestRedraw();
    return true;
}

bool SculptCommand::mouseRelease(QMouseEvent* event)
{
    // On a release buttons() no longer holds the released button, so button() is tested here,
    // unlike in mousePress and mouseMove.
    if (m_tool == nullptr || event->button() != Qt::LeftButton)
        return false;
    // The timer stops before the stroke ends, or a late repeat would apply the brush outside a
    // stroke.
    m_strokeTimer->stop();
    m_tool->strokeEnd(float(event->pos().x()), float(event->pos().y()));
    followPendingStrokes();
    return true;
}

bool SculptCommand::keyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_BracketLeft && event->key() != Qt::Key_BracketRight)
        return false;
    if (m_tool != nullptr) {
        // The steps multiply: size 10 grows to 11 with "]" and then shrinks to 9.9 with "[", so
        // the pair does not return exactly to the start.
        m_tool->setBrushSize(m_tool->brushSize() * (event->key() == Qt::Key_BracketRight ? kGrow : kShrink));
        if (Kvl::UiToolkit::MeshView* view = getView()) {
            // A key event is not a mouse event and gives no point in the view, so the cursor's
            // position is used to hover the footprint again at its new size.
            const QPoint at = view->mapFromGlobal(QCursor::pos());
            m_tool->hover(float(at.x()), float(at.y()));
        }
    }
    return true;
}

// Undo and redo commit pending strokes first (the graphics system does so):
// the buttons follow whether any are left.
void SculptCommand::undoStackChanged(uint64_t, uint64_t)
{
    followPendingStrokes();
}

// The panel's buttons, Undo and Redo follow whether strokes are pending.
void SculptCommand::followPendingStrokes()
{
    // Without a tool pending is false: Undo and Redo are still told, while the panel's buttons are
    // left as they are.
    const bool pending = m_tool != nullptr && m_tool->hasPendingStrokes();
    if (m_panel && m_tool != nullptr)
        m_panel->enableStrokeButtons(pending);
    EditableMeshVC* controller = editViewController();
    if (controller == nullptr)
        return;
    if (auto* undo = dynamic_cast<UndoCommand*>(controller->findCommand(UndoCommand::className())))
        undo->setPendingEdit(pending);
    if (auto* redo = dynamic_cast<RedoCommand*>(controller->findCommand(RedoCommand::className())))
        redo->setPendingEdit(pending);
}

bool SculptCommand::askToKeepStrokes()
{
    // Calling an empty std::function would throw; an emptied question counts as "do not keep".
    return m_keepStrokes ? m_keepStrokes() : false;
}

void SculptCommand::releaseTool()
{
    if (m_tool == nullptr)
        return;
    m_strokeTimer->stop();
    m_tool->deactivate();
    Mavix::Graphics::GetYgsCtrl()->toolsController()->releaseTool(m_tool);
    m_tool = nullptr;
}

// Pending strokes are not thrown away unasked: the answer keeps them as one
// undo step or puts the model back. After an execution they are kept.
void SculptCommand::onSafeFinalize()
{
    // The panel gives up its tool pointer first, because the tool is released below while the
    // panel lives on.
    if (m_panel)
        m_panel->setTool(nullptr);
    if (m_tool != nullptr && m_tool->hasPendingStrokes()) {
        if (m_applied || askToKeepStrokes())
            m_tool->commitStrokes();
        else
            m_tool->discardStrokes();
    }
    releaseTool();
    m_applied = false;
    // m_tool is null by now, so this call clears the pending state that Undo and Redo may still
    // hold from the last stroke.
    followPendingStrokes();
}

} // namespace Kvl::AppEdit
