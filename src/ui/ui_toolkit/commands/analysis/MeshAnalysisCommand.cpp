/*
 * Finds and repairs mesh defects and answers whether the mesh can be printed. Detection and repair
 * are both operations: beginOperation marks the command busy, gives the run a number and pushes a
 * command context, and endOperation undoes this once for that number. Work may run on other
 * threads, but its outcome is brought to the main thread before an operation is ended. The defect
 * tool belongs to one viewport and is made on demand. While the command is busy, new detections,
 * repairs and defect picking are refused.
 */
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/WorkThenMain.h>
#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IDefectSelectionTool.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/Graphics/IFixTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/Conversion.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisSettings.h>
#include <ui_toolkit/commands/selection/SelectionCommandGroup.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QMouseEvent>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

using Kvl::UiBase::CommandContext;
using Kvl::UiBase::CommandState;
using Kvl::UiBase::State;
namespace Obj = Mavix::Objects;

// Configuration keys of the analysis, with their defaults.
const QString kHighlightColorKey = QStringLiteral("meshcanvasdefecthilitecolor");
// Also the fallback when the configured text does not give a valid colour.
const QString kHighlightColorDefault = QStringLiteral("240,75,40,178");
const QString kSpikeAngleKey = QStringLiteral("spikeangle");
const QString kTunnelAngleKey = QStringLiteral("tunnelangle");
const QString kIslandSizeFactorKey = QStringLiteral("islandsizefactor");
const QString kToolButtonKey = QStringLiteral("meshcanvastoolbutton");
constexpr int kToolButtonDefault = Qt::LeftButton;
constexpr double kSpikeAngleDefault = 120.0;
constexpr double kTunnelAngleDefault = 90.0;
constexpr double kIslandSizeFactorDefault = 0.01;

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

// Both limits are allowed. A value outside them is replaced by the default rather than moved to
// the nearest limit: a spike angle of 400 becomes 120, not 360.
double CheckedReal(const QString& key, double fallback, double low, double high)
{
    const double value = Config().GetRealValue(key, fallback, Kvl::Services::IConfigManager::eMiscSettings);
    if (std::isfinite(value) && value >= low && value <= high)
        return value;
    qWarning("Diagnostics: the setting %s is out of range; its default is used", qPrintable(key));
    return fallback;
}

Mavix::Graphics::IToolsController* Tools()
{
    Mavix::Graphics::IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl();
    return graphics != nullptr ? graphics->toolsController() : nullptr;
}

// Runs on the main thread, from there at once.
void OnMain(const std::function<void()>& job)
{
    // Dispatching synchronously from the main thread to itself could wait forever. Callers capture
    // locals by reference and read them afterwards, so the job must have finished when this
    // function returns.
    if (Mavix::Core::isMainThread())
        job();
    else
        (void)Mavix::Core::dispatchSync(job, Mavix::Core::eQoSMain);
}

MeshView* ViewOf(MeshViewController* controller)
{
    return controller != nullptr ? controller->getView() : nullptr;
}

} // namespace

// Both forms are made before the delegated constructor runs, because the frame is built from them
// in the base class initialiser and the members must point to the same objects.
MeshAnalysisCommand::MeshAnalysisCommand(MeshViewController* controller)
    : MeshAnalysisCommand(new MeshAnalysisSettings(ViewOf(controller)), new MeshAnalysisFlyout(ViewOf(controller)),
                          controller)
{}

MeshAnalysisCommand::MeshAnalysisCommand(MeshAnalysisSettings* settings, MeshAnalysisFlyout* flyout,
                                         MeshViewController* controller)
    : MeshFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_DIAGNOSTICS_WIDGET_TITLE, flyout,
                                                          settings, true, false, false, false),
        controller),
      m_flyout(flyout), m_settings(settings)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_meshdiagnostics")));
    setText(Kvl::Resource::String::MESH_DIAGNOSTICS_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_DIAGNOSTICS_TOOLTIP);
    setCheckable(false);
    enableExecutionNotification(true);
}

MeshAnalysisCommand::~MeshAnalysisCommand()
{
    // Shut down explicitly, because a detection in refreshDefectList may still share ownership, so
    // the reset alone need not destroy the tool.
    if (m_tool)
        m_tool->shutDown();
    m_tool.reset();
    QWidget* frame = simpleFlyout();
    // A frame with a parent is left for that parent to delete.
    if (frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

MeshAnalysisFlyout* MeshAnalysisCommand::flyoutForm() const
{
    return m_flyout;
}

MeshAnalysisSettings* MeshAnalysisCommand::settingsForm() const
{
    return m_settings;
}

Mavix::Graphics::IDefectTool* MeshAnalysisCommand::defectTool() const
{
    return m_tool.get();
}

bool MeshAnalysisCommand::onExecuteAsync(bool)
{
    return true;
}

CommandContext MeshAnalysisCommand::getBeginCommandContext() const
{
    CommandContext context;
    // The keys are class names written as text, so the compiler does not notice when one of these
    // classes is renamed.
    context[QStringLiteral("Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand")] =
        CommandState(State(State::Unchanged), State(State::On));
    context[QStringLiteral("Kvl::UiToolkit::EnvironmentCommand")] =
        CommandState(State(State::Unchanged), State(State::On));
    return context;
}

// The context that beginOperation pushes and endOperation pops: the edit and document commands are
// disabled and the selection group is switched off. Empty without a controller.
CommandContext MeshAnalysisCommand::operationContext() const
{
    MeshViewController* controller = getViewController();
    CommandContext context;
    if (controller == nullptr)
        return context;
    context = controller->disabledContext(Kvl::Resource::String::TAG_EDIT);
    context |= controller->disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
    context[SelectionCommandGroup::className()] = CommandState(State(State::Off), State(State::Unchanged));
    return context;
}

Mavix::Graphics::DefectDetectionSettings MeshAnalysisCommand::ConfiguredSettings(bool debug)
{
    Mavix::Graphics::DefectDetectionSettings settings;
    settings.spikeAngle = CheckedReal(kSpikeAngleKey, kSpikeAngleDefault, 0.0, 360.0);
    settings.tunnelAngle = CheckedReal(kTunnelAngleKey, kTunnelAngleDefault, 0.0, 360.0);
    settings.islandSizeFactor = CheckedReal(kIslandSizeFactorKey, kIslandSizeFactorDefault, 0.0, 1.0);
    // A set bit leaves that defect type out of the search, so clearing the debug bit below lets
    // debug defects be looked for.
    settings.skipMask = 0x40 | Obj::eDefectSpike | Obj::eDefectTunnel;
    if (debug)
        settings.skipMask &= ~uint32_t(Obj::eDefectDebug);
    return settings;
}

// Reads the configuration anew on each call and overwrites the colour and the detection settings
// the tool had.
void MeshAnalysisCommand::initializeUserSettings()
{
    if (!m_tool)
        return;
    const QString text =
        Config().GetStringValue(kHighlightColorKey, kHighlightColorDefault, Kvl::Services::IConfigManager::eUISettings);
    QColor color = Kvl::Utilities::Conversion::ToQColor(text);
    if (!color.isValid())
        color = Kvl::Utilities::Conversion::ToQColor(kHighlightColorDefault);
    m_tool->setHighlightColor(Obj::eDefectAllTypes, Kvl::Utilities::Conversion::ToColor4(color));
    const Mavix::Graphics::DefectDetectionSettings settings = ConfiguredSettings(Config().IsDebugEnabled());
    (void)m_tool->setDetectionSettings(&settings);
}

bool MeshAnalysisCommand::ensureDefectTool()
{
    MeshView* view = getView();
    Mavix::Graphics::Viewport* viewport = view != nullptr ? view->getViewport() : nullptr;
    Mavix::Graphics::IToolsController* tools = Tools();
    if (viewport == nullptr || tools == nullptr)
        return false;
    // The tool is bound to the viewport it was created for. It is reused while the view still has
    // that viewport; otherwise the old tool is shut down and a new one is made and configured.
    if (m_tool && m_tool->viewport() == viewport)
        return true;
    if (m_tool)
        m_tool->shutDown();
    m_tool.reset(tools->createDefectTool(viewport));
    initializeUserSettings();
    return m_tool != nullptr;
}

void MeshAnalysisCommand::beginOperation(const QString& text)
{
    m_busy = true;
    // Callers read this number right after beginOperation and hand it back to endOperation, which
    // is how a late report of an earlier run is told apart.
    ++m_operation;
    setExecutionNotificationMessage(ExecutionBegin, text);
    broadcast(&Kvl::UiBase::CommandStateProtocol::commandBeganExecuting, static_cast<CommandBase*>(this), true);
    (void)Mavix::Core::dispatchAsync(
        [] { Kvl::Services::ApplicationService::GetInstance().EnableWorkspaceSwitching(false); },
        Mavix::Core::eQoSMain);
    // The returned context is kept so that endOperation can pop exactly this one.
    if (MeshViewController* controller = getViewController())
        m_context = controller->pushContext(operationContext());
    if (m_flyout)
        m_flyout->OnBusyModeEntered();
    if (m_settings)
        m_settings->OnBusyModeEntered();
}

// Ends the operation of that number once; a later end of the same one, or of
// an older one, does nothing.
void MeshAnalysisCommand::endOperation(uint64_t operation, const QString& text)
{
    // If run 5 was ended early and run 6 is now busy, an end carrying 5 does not match and leaves
    // run 6 alone.
    if (!m_busy || operation != m_operation.load())
        return;
    if (MeshViewController* controller = getViewController(); controller != nullptr && m_context)
        controller->popContext(*m_context);
    m_context.reset();
    (void)Mavix::Core::dispatchAsync(
        [] { Kvl::Services::ApplicationService::GetInstance().EnableWorkspaceSwitching(true); }, Mavix::Core::eQoSMain);
    setExecutionNotificationMessage(ExecutionEnd, text);
    broadcast(&Kvl::UiBase::CommandStateProtocol::commandEndedExecuting, static_cast<CommandBase*>(this), true);
    // Cleared before the forms are told, since refreshDefectList and fixDefects refuse to start
    // while this is set.
    m_busy = false;
    // Puts back the settings that refreshDefectList replaced for a search of every unprintable
    // type, whether the run succeeded, failed or was cancelled.
    if (m_setAside && m_tool)
        (void)m_tool->setDetectionSettings(m_setAside.get());
    m_setAside.reset();
    if (m_settings)
        m_settings->OnBusyModeExited();
    if (m_flyout)
        m_flyout->OnAllMeshOperationsCommitted(text);
}

// Sets up on the main thread, then keeps the present list, starts a detection that reports back,
// or detects on the calling thread. True means that an operation was started, not that it
// succeeded; false means the command was busy or had no tool.
bool MeshAnalysisCommand::refreshDefectList(bool force, bool asynchronous, bool everyUnprintableType)
{
    bool started = false;
    bool skip = false;
    uint64_t operation = 0;
    std::shared_ptr<Mavix::Graphics::IDefectTool> tool;
    OnMain([&] {
        if (m_busy || !ensureDefectTool())
            return;
        // This copy keeps the tool alive for the rest of the function, even if the flyout closes
        // and m_tool is reset meanwhile.
        tool = m_tool;
        tool->prepare();
        Mavix::Graphics::DefectDetectionSettings settings = tool->detectionSettings();
        // Only a mask that leaves out some unprintable type needs changing. The user's settings
        // are set aside first and the bits are then cleared for this run alone.
        if (everyUnprintableType && (settings.skipMask & Obj::eDefectUnprintable) != 0) {
            m_setAside = std::make_unique<Mavix::Graphics::DefectDetectionSettings>(settings);
            settings.skipMask &= ~uint32_t(Obj::eDefectUnprintable);
            (void)tool->setDetectionSettings(&settings);
        }
        Mavix::Graphics::QvmScene* scene = getScene3D();
        Mavix::Graphics::IDefectManager* defects = scene != nullptr ? scene->defectManager() : nullptr;
        // A valid list is reused only when it holds at least one defect; a valid but empty list is
        // searched again.
        skip = !force && defects != nullptr && defects->listState() == Mavix::Graphics::IDefectManager::eListValid
               && defects->count(Obj::eDefectAllTypes, Obj::eDefectAllStates) > 0;
        // Without force a list that did not look for every unprintable type
        // is not kept for such a detection.
        skip = skip && (!everyUnprintableType || (defects->skippedTypes() & Obj::eDefectUnprintable) == 0);
        // Begun even when the list is kept, so that listeners and forms get the same begin and end
        // as after a real detection.
        beginOperation(tr("Looking for defects..."));
        operation = m_operation.load();
        started = true;
    });
    if (!started)
        return false;
    if (skip) {
        OnMain([&] { onDetectionEnded(operation, Mavix::Core::eQvmTaskEnded, Mavix::Core::eQvmSuccess); });
        return true;
    }
    if (asynchronous) {
        // A detection that could not be started is ended here as failed; otherwise the command
        // would stay busy.
        if (!tool->detect(this, true))
            OnMain([&] { onDetectionEnded(operation, Mavix::Core::eQvmTaskEnded, Mavix::Core::eQvmFailure); });
        return true;
    }
    // Blocks the calling thread until the detection is done. The end is only posted to the main
    // thread by the call below, so the command may still be busy when this function returns.
    const bool ok = tool->detect(true);
    (*this)(Mavix::Core::eQvmTaskEnded, ok ? Mavix::Core::eQvmSuccess : Mavix::Core::eQvmFailure);
    return true;
}

// The tool's report, passed on to the main thread because ending an operation touches widgets. The
// guarded pointer is tested there, so a report that outlives the command is dropped. The number is
// taken now, so a report handled after its operation has ended does not end the next one.
void MeshAnalysisCommand::operator()(Mavix::Core::EQvmTaskState state, Mavix::Core::EQvmStatus status)
{
    const QPointer<MeshAnalysisCommand> self(this);
    const uint64_t operation = m_operation.load();
    (void)Mavix::Core::dispatchAsync(
        [self, operation, state, status] {
            if (self)
                self->onDetectionEnded(operation, state, status);
        },
        Mavix::Core::eQoSMain);
}

void MeshAnalysisCommand::onDetectionEnded(uint64_t operation, Mavix::Core::EQvmTaskState state,
                                           Mavix::Core::EQvmStatus status)
{
    if (state == Mavix::Core::eQvmTaskRunning)
        return; // the tool reports its end once more
    // Stays empty on success. Cancelling is tested first, so a cancelled run is not reported as a
    // failure whatever its status says.
    QString text;
    if (state == Mavix::Core::eQvmTaskCancelled || status == Mavix::Core::eQvmCancelled)
        text = tr("The analysis was cancelled");
    else if (status != Mavix::Core::eQvmSuccess)
        text = tr("Unable to analyze current model");
    endOperation(operation, text);
}

// Repairs the given defects on a background thread. Ids the defect manager does not know are
// skipped: with 3 known and 9 unknown only 3 is repaired, and with none known nothing starts. The
// result tells whether the repair was queued; its outcome reaches the forms through endOperation.
bool MeshAnalysisCommand::fixDefects(const Obj::DefectIdList& ids, Mavix::Graphics::EQvmFillType fill)
{
    MeshView* view = getView();
    Mavix::Graphics::Viewport* viewport = view != nullptr ? view->getViewport() : nullptr;
    Mavix::Graphics::IToolsController* tools = Tools();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (m_busy || viewport == nullptr || tools == nullptr || scene == nullptr)
        return false;
    Mavix::Graphics::IDefectManager* defects = scene->defectManager();
    Obj::DefectPtrList known;
    Obj::DefectIdList knownIds;
    for (uint32_t id : ids)
        if (Obj::DefectPtr defect = defects->defect(id)) {
            known.push_back(defect);
            knownIds.push_back(id);
        }
    if (known.empty())
        return false;
    Mavix::Graphics::IFixTool* fix = tools->createFixTool(viewport);
    if (fix == nullptr)
        return false;
    // The defects' faces become the selection, so that the user sees what is repaired.
    if (Mavix::Graphics::IDefectSelectionTool* select = tools->createDefectSelectionTool(viewport)) {
        // This tool only serves to fill the selection and is released straight afterwards. If it
        // cannot be made, the repair goes on without the highlighting.
        select->setDefects(known);
        viewport->selectionManager()->clearSelection();
        (void)viewport->selectionManager()->applyToolSelection(select);
        viewport->selectionManager()->finishSelectionChange();
        tools->releaseTool(select);
    }
    beginOperation(QString());
    const uint64_t operation = m_operation.load();
    fix->setDefects(knownIds);
    fix->setFillType(fill);
    const QPointer<MeshAnalysisCommand> self(this);
    struct Repair {
        int32_t status;
        QString why;
    };
    // The first function runs on the worker, the second checks that the command still exists, and
    // the third ends the operation on the main thread.
    const bool queued = Mavix::Core::workThenMain(
        Mavix::Core::eQoSBackground,
        [fix, tools] {
            // The failure text is copied before the tool is released, since it cannot be asked for
            // afterwards.
            Repair repair{fix->Execute(), QString::fromStdWString(fix->failureText())};
            tools->releaseTool(fix);
            return repair;
        },
        [self] { return !self.isNull(); },
        [self, operation](Repair repair) {
            // The view is fetched again because it may have gone while the repair was running.
            if (MeshView* shown = self->getView())
                if (Mavix::Graphics::Viewport* port = shown->getViewport())
                    port->selectionManager()->clearSelection();
            const QString text = repair.status == Mavix::Graphics::eOpSuccess
                                     ? QString()
                                     : MeshAnalysisCommand::tr("Repair incomplete: %1").arg(repair.why);
            self->endOperation(operation, text);
        });
    // The worker function did not run, so releasing the tool and ending the operation fall to this
    // branch.
    if (!queued) {
        tools->releaseTool(fix);
        endOperation(operation, tr("Repair incomplete: %1").arg(tr("no worker took the repair")));
    }
    return queued;
}

bool MeshAnalysisCommand::isDefectListValid() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    return scene != nullptr && scene->defectManager()->listState() == Mavix::Graphics::IDefectManager::eListValid;
}

bool MeshAnalysisCommand::isDefectListValidForPrinting() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    // The scene is used only after isDefectListValid has confirmed that there is one.
    return isDefectListValid() && (scene->defectManager()->skippedTypes() & Obj::eDefectUnprintable) == 0;
}

// A list that left a type out says nothing of it: with holes not looked for,
// a mesh full of holes would pass.
bool MeshAnalysisCommand::isMeshPrintable() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    // False therefore also means that printability is not known, not just that defects were found.
    if (scene == nullptr || !isDefectListValidForPrinting())
        return false;
    return scene->defectManager()->count(Obj::eDefectUnprintable, Obj::eDefectAllStates) == 0;
}

Obj::DefectPtr MeshAnalysisCommand::defectAt(const QPoint& position) const
{
    if (!m_tool || !m_tool->isReady())
        return nullptr;
    const Obj::DefectPtrList found = m_tool->defectsAt(float(position.x()), float(position.y()));
    // When several defects lie under the point, the first one the tool returns is taken.
    return found.empty() ? nullptr : found.front();
}

bool MeshAnalysisCommand::mouseMove(QMouseEvent* event)
{
    // Moves with a button held are left alone, so dragging does not change the cursor.
    if (event == nullptr || event->buttons() != Qt::NoButton || !defectAt(event->pos()))
        return false;
    if (MeshView* view = getView())
        view->setCursor(Qt::PointingHandCursor);
    return true;
}

bool MeshAnalysisCommand::mousePress(QMouseEvent* event)
{
    if (event == nullptr || m_busy)
        return false;
    const int button =
        Config().GetIntValue(kToolButtonKey, kToolButtonDefault, Kvl::Services::IConfigManager::eUISettings);
    // The setting is read at each press, so a change applies at once; 0 turns picking by mouse
    // off.
    if (button == 0)
        return false;
    const Obj::DefectPtr defect = defectAt(event->pos());
    return defect && m_flyout && m_flyout->showDefect(defect);
}

void MeshAnalysisCommand::onSafeBegin()
{
    (void)ensureDefectTool();
    // Repeated because the tool may already exist from a detection run before the flyout opened,
    // and the configuration may have changed since.
    initializeUserSettings();
    if (m_flyout)
        m_flyout->command = this;
    if (m_settings)
        m_settings->setCommand(this);
}

void MeshAnalysisCommand::onSafeFinalize()
{
    // An operation still running ends now, so that its context comes off
    // before the flyout's own; its late report is then ignored.
    if (m_busy)
        endOperation(m_operation.load(), QString());
    // Moves past the number of the last run, so nothing still under way can match the current one.
    ++m_operation;
    (void)Mavix::Core::dispatchAsync(
        [] { Kvl::Services::ApplicationService::GetInstance().EnableWorkspaceSwitching(true); }, Mavix::Core::eQoSMain);
    if (m_tool) {
        // The selection gets its own colour back while its viewport is there.
        if (getView() != nullptr && m_tool->viewport() == getView()->getViewport()) {
            m_tool->showDefects({});
            m_tool->setCurrentDefect(0xffffffffu);
        }
        // Done after the selection has been restored above, which still needs a working tool.
        m_tool->shutDown();
        m_tool.reset();
    }
    if (m_settings)
        m_settings->setCommand(nullptr);
}

bool MeshAnalysisCommand::event(QEvent* event)
{
    const bool handled = MeshFlyoutCommand::event(event);
    if (event != nullptr && event->type() == QEvent::ActionChanged && m_busy)
        if (Kvl::UiBase::FlyoutBase* panel = flyout())
            panel->setEnabled(true);
    return handled;
}

} // namespace Kvl::UiToolkit
