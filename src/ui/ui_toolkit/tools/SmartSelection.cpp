/*
 * Selects a patch of faces through the graphics system's smart selection tool. Press and drag
 * points go to it as positive or negative hits, and releasing a positive drag queues the patch run
 * on a background queue. The queued job reaches the graphics tool only through the shared
 * SmartSelectionWork, under its mutex, and then returns to the main thread, where finishOnMain()
 * commits the faces and emits the signals. activate() puts the graphics tool into that shared
 * object and deactivate() takes it out, so a job that starts late finds null and does nothing.
 */
#include "SmartSelection.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/ISmartSelectionTool.h>
#include <Mavix/Graphics/ISuspendResumeTool.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Objects/IQVMNode.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QKeyEvent>
#include <QMetaType>
#include <QMouseEvent>
#include <QPointer>

#include <atomic>
#include <mutex>

namespace Kvl::UiToolkit {

// What queued jobs share with the tool: the graphics tool while it may be
// used (null once the tool gave it back) and the count of jobs in flight. A
// worker holds the mutex while it uses the graphics tool, so giving it back
// waits for the worker, and the main thread's calls never overlap its work.
class SmartSelectionWork {
public:
    std::mutex mutex;
    Mavix::Graphics::ISmartSelectionTool* tool = nullptr;
    // Goes up before a job is queued and down in its main-thread part, so isWorking() also covers
    // the wait between worker and main thread.
    std::atomic<int> inFlight{0};
};

namespace {

Mavix::Graphics::QvmOperationState State(Mavix::Graphics::EQvmOperationPhase phase, int progress)
{
    Mavix::Graphics::QvmOperationState state;
    state.status = phase;
    state.progress = progress;
    return state;
}

} // namespace

SmartSelection::SmartSelection(MeshView* view) : SelectionTool(view), m_work(std::make_shared<SmartSelectionWork>())
{
    // Queued connections copy signal arguments through Qt's meta-type system, so both types are
    // registered under the names used in the signal's signature.
    qRegisterMetaType<Mavix::Graphics::QvmOperationState>("Mavix::Graphics::QvmOperationState");
    qRegisterMetaType<Mavix::Graphics::ITool*>("Mavix::Graphics::ITool*");
    for (QCursor& cursor : m_cursors)
        cursor = loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwSelSmart.png"), QPoint(15, 15));
    setOperatingCursor(m_cursors[0]);
}

SmartSelection::~SmartSelection()
{
    // The base destructor can no longer reach this override, so it is called here, while the
    // members it uses still exist.
    deactivate();
}

Mavix::Graphics::ISmartSelectionTool* SmartSelection::GetTool() const
{
    return dynamic_cast<Mavix::Graphics::ISmartSelectionTool*>(m_selectionTool);
}

Mavix::Graphics::ESmartSelectMode SmartSelection::GetMode() const
{
    const auto* tool = GetTool();
    return tool != nullptr ? tool->selectMode() : Mavix::Graphics::eSmartColor;
}

void SmartSelection::setMode(Mavix::Graphics::ESmartSelectMode mode)
{
    // Without a graphics tool the mode is dropped, not kept for the next activate(); the threshold
    // and use setters below behave the same.
    if (auto* tool = GetTool())
        tool->setSelectMode(mode);
}

void SmartSelection::setColorThreshold(int threshold)
{
    if (auto* tool = GetTool())
        tool->setColorThreshold(threshold);
}

void SmartSelection::setGeomNormalThreshold(float threshold)
{
    if (auto* tool = GetTool())
        tool->setNormalThreshold(threshold);
}

void SmartSelection::setGeomEdgeThreshold(float threshold)
{
    if (auto* tool = GetTool())
        tool->setEdgeThreshold(threshold);
}

bool SmartSelection::isPatchSelectionPossible() const
{
    const auto* tool = GetTool();
    return tool != nullptr && tool->isPatchSelectionPossible();
}

void SmartSelection::useColor(bool use)
{
    if (auto* tool = GetTool())
        tool->useColor(use);
}

void SmartSelection::useGeom(bool use)
{
    if (auto* tool = GetTool())
        tool->useGeometry(use);
}

bool SmartSelection::isModelTextured() const
{
    const Mavix::Graphics::QvmScene* scene = getScene3D();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model != nullptr && model->hasTexture();
}

void SmartSelection::SetBrushSize(float size)
{
    m_brushSize = size;
}

float SmartSelection::GetBrushSize() const
{
    return m_brushSize;
}

void SmartSelection::UpdateBrushSize() {}

bool SmartSelection::isWorking() const
{
    return m_work->inFlight.load() > 0;
}

void SmartSelection::activate()
{
    if (m_selectionTool == nullptr && getView() != nullptr) {
        Mavix::Graphics::ISmartSelectionTool* tool =
            GetToolsController().acquireSmartSelectionTool(getView()->getViewport());
        m_selectionTool = tool;
        std::lock_guard<std::mutex> lock(m_work->mutex);
        m_work->tool = tool;
        if (tool != nullptr)
            GetToolsController().addReactor(this);
    }
    UpdateBrushSize();
    Kvl::UiBase::InteractiveTool::activate();
}

void SmartSelection::deactivate()
{
    // The order matters. Reports stop first; then the cancel is sent without the mutex, because a
    // worker holds that for its whole run and locking first would wait until nothing was left to
    // cancel. The shared pointer is null before releaseSelectionTool() gives the graphics tool
    // back.
    if (m_selectionTool != nullptr) {
        GetToolsController().removeReactor(this);
        if (auto* tool = GetTool())
            tool->cancelOperation();
        // Waits for a worker still using the graphics tool; later jobs find none.
        std::lock_guard<std::mutex> lock(m_work->mutex);
        m_work->tool = nullptr;
    }
    cancelOperation();
    releaseSelectionTool();
    Kvl::UiBase::InteractiveTool::deactivate();
}

void SmartSelection::suspend()
{
    if (auto* pausable = dynamic_cast<Mavix::Graphics::ISuspendResumeTool*>(m_selectionTool))
        pausable->suspend();
    Kvl::UiBase::InteractiveTool::suspend();
}

void SmartSelection::resume()
{
    if (auto* pausable = dynamic_cast<Mavix::Graphics::ISuspendResumeTool*>(m_selectionTool))
        pausable->resume();
    Kvl::UiBase::InteractiveTool::resume();
}

bool SmartSelection::HitTest(const QPoint& at)
{
    auto* tool = GetTool();
    if (tool == nullptr)
        return false;
    if (m_positive)
        tool->hitTestPositive(float(at.x()), float(at.y()));
    else
        tool->hitTestNegative(float(at.x()), float(at.y()));
    return true;
}

bool SmartSelection::mousePress(QMouseEvent* event)
{
    if (!SelectionTool::mousePress(event))
        return false;
    // An Alt press clears the old selection too. UpdateSelection() merges faces in, so without
    // this the new patch would join the old one.
    if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
        manager->clearSelection();
    // An exact comparison: Alt alone makes the drag negative, Alt with Shift or Ctrl makes it
    // positive. mouseMove() does not look again, so the choice holds for the whole drag.
    m_positive = event->modifiers() != Qt::AltModifier;
    HitTest(event->pos());
    return true;
}

bool SmartSelection::mouseMove(QMouseEvent* event)
{
    if (!SelectionTool::mouseMove(event))
        return false;
    HitTest(event->pos());
    return true;
}

bool SmartSelection::mouseRelease(QMouseEvent* event)
{
    if (!SelectionTool::mouseRelease(event))
        return false;
    followModeModifiers(event->modifiers());
    if (!m_positive)
        return true;
    auto* tool = GetTool();
    // beginPatchSelection() is tested last, so a busy tool is not asked to begin. The running
    // state goes out only once it has accepted.
    if (tool == nullptr || tool->isBusy()
        || !tool->beginPatchSelection(float(event->localPos().x()), float(event->localPos().y())))
        return false;
    emit SmartSelectOperationStateChanged(tool, State(Mavix::Graphics::eOpPhaseRunning, 0));
    runInBackground(false);
    return true;
}

// Queues selectPatch(), or DoOperation() when refining. The lambdas own the work object through
// the shared_ptr, so its mutex and counter can outlive this tool; the tool itself is held only by
// a QPointer, tested in the main-thread part just before use.
void SmartSelection::runInBackground(bool refine)
{
    const std::shared_ptr<SmartSelectionWork> work = m_work;
    const QPointer<SmartSelection> self(this);
    ++work->inFlight;
    const bool queued = Mavix::Core::dispatchAsync(
        [work, self, refine] {
            {
                std::lock_guard<std::mutex> lock(work->mutex);
                if (work->tool != nullptr) {
                    if (refine)
                        work->tool->DoOperation();
                    else
                        work->tool->selectPatch();
                }
            }
            Mavix::Core::dispatchAsync(
                [work, self, refine] {
                    // Lowered even when the tool is gone, and before finishOnMain(), so that slots
                    // called directly from its signals no longer count this job.
                    --work->inFlight;
                    if (self)
                        self->finishOnMain(!refine);
                },
                Mavix::Core::eQoSMain);
        },
        Mavix::Core::eQoSBackground);
    // No job will come back to lower the count; left up, it would make DoOp() and growSelection()
    // refuse from then on.
    if (!queued)
        --work->inFlight;
}

void SmartSelection::finishOnMain(bool patchChanged)
{
    if (m_selectionTool == nullptr)
        return; // given back meanwhile: nothing to commit
    // Committed before the signals, so a directly connected slot sees the new selection.
    UpdateSelection();
    emit SmartSelectOperationStateChanged(m_selectionTool, State(Mavix::Graphics::eOpPhaseFinished, 100));
    if (patchChanged)
        emit PatchSelectionChanged();
}

void SmartSelection::StartOp()
{
    const std::shared_ptr<SmartSelectionWork> work = m_work;
    Mavix::Core::dispatchSync(
        [work] {
            std::lock_guard<std::mutex> lock(work->mutex);
            if (work->tool != nullptr)
                work->tool->StartOperation();
        },
        Mavix::Core::eQoSBackground);
}

void SmartSelection::DoOp()
{
    // isBusy() covers the graphics tool's own work, isWorking() a job still queued or waiting for
    // the main thread.
    auto* tool = GetTool();
    if (tool == nullptr || tool->isBusy() || isWorking())
        return;
    emit SmartSelectOperationStateChanged(tool, State(Mavix::Graphics::eOpPhaseRunning, 0));
    runInBackground(true);
}

void SmartSelection::EndOp()
{
    if (m_selectionTool != nullptr)
        m_selectionTool->EndOperation();
}

void SmartSelection::CancelOp()
{
    if (auto* tool = GetTool())
        tool->cancelOperation();
}

void SmartSelection::growSelection(bool grow)
{
    auto* tool = GetTool();
    if (tool == nullptr || isWorking())
        return; // the patch is being grown on a worker
    // Shrinking must clear first because UpdateSelection() merges: with 10 faces selected and a
    // patch shrunk to 6, merging alone would still leave 10.
    if (!grow) {
        if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
            manager->clearSelection();
    }
    tool->grow(grow);
    UpdateSelection();
}

bool SmartSelection::keyPress(QKeyEvent* event)
{
    if (event == nullptr)
        return false;
    SelectionTool::keyPress(event);
    switch (event->key()) {
    case Qt::Key_Escape:
        if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
            manager->clearSelection();
        CancelOp();
        return true;
    case Qt::Key_P: setMode(Mavix::Graphics::eSmartColor); return true;
    case Qt::Key_S: setMode(Mavix::Graphics::eSmartGeometry); return true;
    case Qt::Key_BracketLeft:
        // The steps are factors: from 5.0 this gives 4.5, and the right bracket then gives 4.95,
        // not 5.0.
        SetBrushSize(GetBrushSize() * 0.9f);
        UpdateBrushSize();
        return true;
    case Qt::Key_BracketRight:
        SetBrushSize(GetBrushSize() * 1.1f);
        UpdateBrushSize();
        return true;
    case Qt::Key_Tab: return true;
    case Qt::Key_Up: growSelection(true); return true;
    case Qt::Key_Down: growSelection(false); return true;
    default: return false;
    }
}

void SmartSelection::OperationStateChanged(Mavix::Graphics::ITool* tool, Mavix::Graphics::QvmOperationState state)
{
    // Emitted on the calling thread, while the lambda below runs on this object's thread with its
    // own copy of the state and is dropped if the object is destroyed first.
    emit SmartSelectOperationStateChanged(tool, state);
    // Only the graphics system's own reports reach the slot, so a finished
    // run of this tool commits once.
    QMetaObject::invokeMethod(
        this, [this, tool, state] { OnSmartSelectOperationStateChanged(tool, state); }, Qt::QueuedConnection);
}

void SmartSelection::OnSmartSelectOperationStateChanged(Mavix::Graphics::ITool* tool,
                                                        Mavix::Graphics::QvmOperationState state)
{
    // A report queued before deactivate() can arrive after it; m_selectionTool no longer matches
    // then, and the report is dropped.
    if (tool == nullptr || tool != m_selectionTool)
        return;
    if (state.status == Mavix::Graphics::eOpPhaseFinished) {
        UpdateSelection();
        emit PatchSelectionChanged();
    } else if (state.status == Mavix::Graphics::eOpPhasePatchChanged) {
        emit PatchSelectionChanged();
    }
}

} // namespace Kvl::UiToolkit
