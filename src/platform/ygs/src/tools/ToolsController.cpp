/*
 * Hands out the tools, keeps track of the live ones and the runs in progress, and passes run
 * states on to reactors. Factory methods check their viewport or scene and return null when it is
 * unusable; most of them log the reason. One mutex guards the tool set, the run count, the reactor
 * list and the list of calls in flight. One condition variable signals both a finished run and a
 * finished reactor call, for waitForRunningTools and removeReactor to wait on. Reactors are called
 * with the mutex released.
 */
#include "ToolsController.h"

#include "YgsLog.h"
#include "pick/PointSelectionTool.h"
#include "render/SceneRenderer.h"
#include "selection/ScreenSelectionTools.h"
#include "selection/SmartSelectionTool.h"
#include "tools/BorderInfoTool.h"
#include "tools/CompositeTool.h"
#include "tools/ShapeTools.h"
#include "tools/ToolFactories.h"
#include "tools/defect/DefectTools.h"
#include "tools/diff/DiffAnalysisTool.h"
#include "tools/edit/MeshEditTools.h"
#include "tools/video/VideoTool.h"

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Graphics/IVideoTool.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <chrono>

namespace Mavix::Graphics {
namespace {

// Tools of the parts of the graphics system that need viewports and the
// renderer; refused with a clear message until those parts exist.
std::nullptr_t RefuseViewportTool(const wchar_t* what)
{
    YgsLog(Core::eLogError, std::wstring(what) + L" needs a viewport and the renderer, which are not available");
    return nullptr;
}

// Returning std::nullptr_t lets one helper serve factories with different tool types, as it
// converts to any pointer.
std::nullptr_t RefuseNullScene(const wchar_t* what)
{
    YgsLog(Core::eLogError, std::wstring(what) + L": no scene given");
    return nullptr;
}

} // namespace

// C++ makes the initialisation of a local static thread-safe, so the first call may come from any
// thread. The object is never deleted, which lets a worker still report the end of its run after
// the tool itself is gone.
ToolsController& ToolsController::instance()
{
    static ToolsController* controller = new ToolsController(); // tools may outlive static destruction order
    return *controller;
}

// The int argument has no effect. A null viewport gives null without a log entry.
IWindowSelectionTool* ToolsController::acquireWindowSelectionTool(Viewport* viewport, int)
{
    return viewport != nullptr ? new WindowSelectionTool(viewport) : nullptr;
}

IPolygonSelectionTool* ToolsController::acquirePolygonSelectionTool(Viewport* viewport, int)
{
    return viewport != nullptr ? new PolygonSelectionTool(viewport) : nullptr;
}

IWrapAroundFaceSelectionTool* ToolsController::acquireWrapAroundFaceSelectionTool(Viewport* viewport)
{
    return viewport != nullptr ? new BrushSelectionTool(viewport) : nullptr;
}

ISmartSelectionTool* ToolsController::acquireSmartSelectionTool(Viewport* viewport)
{
    return viewport != nullptr ? new SmartSelectionTool(viewport) : nullptr;
}

IPointSelectionTool* ToolsController::acquirePickTool(Viewport* viewport, int sceneItemType)
{
    if (viewport == nullptr)
        return nullptr;
    return new PointSelectionTool(viewport, sceneItemType);
}

void ToolsController::releaseTool(ITool* tool)
{
    // For a tool built on ToolBase this blocks until an asynchronous run has ended. The mutex must
    // not be held here, because the destructor takes it in unregisterTool. Null is accepted, as
    // delete ignores it.
    delete tool;
}

void ToolsController::addReactor(ToolsControllerReactor* reactor)
{
    if (reactor == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Duplicates are kept: a reactor added twice hears each state twice, and a single
    // removeReactor call drops both entries.
    m_reactors.push_back(reactor);
}

// Once this returns, no other thread is inside a call to the reactor, so its owner may destroy it.
// If thread A is in the callback and thread B removes the reactor, B waits until A's entry is
// erased; if A removes it from within the callback, it returns at once.
void ToolsController::removeReactor(ToolsControllerReactor* reactor)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
    // A reactor may remove itself from inside its own call; only calls on other
    // threads are waited for.
    const std::thread::id self = std::this_thread::get_id();
    // Waiting releases the mutex, which the thread making the call needs in order to erase its
    // entry.
    m_changed.wait(lock, [&] {
        return std::none_of(m_callsInFlight.begin(), m_callsInFlight.end(),
                            [&](const CallInFlight& call) { return call.reactor == reactor && call.thread != self; });
    });
}

ITool* ToolsController::createTool(EQvmToolKind kind, Viewport* viewport)
{
    if (viewport == nullptr) {
        YgsLog(Core::eLogError, L"createTool: no viewport given");
        return nullptr;
    }
    // Each factory answers null for a kind it does not handle, which passes the request on to the
    // next. CreateShapeTool also answers null when the viewport's scene is not a QvmScene, so that
    // case ends in the same refusal.
    if (ITool* tool = CreateMeshEditTool(kind, viewport))
        return tool;
    if (ITool* tool = CreateShapeTool(kind, viewport))
        return tool;
    return RefuseViewportTool(L"createTool");
}

ICompositeTool* ToolsController::createCompositeTool(QvmScene* scene, int)
{
    if (scene == nullptr)
        return RefuseNullScene(L"createCompositeTool");
    return new CompositeTool(scene);
}

// The null check is made here although the factory also returns null for a null scene, so that the
// log names the call that failed.
IExportTool* ToolsController::createMeshExportTool(QvmScene* scene)
{
    if (scene == nullptr)
        return RefuseNullScene(L"createMeshExportTool");
    return CreateMeshExportTool(scene);
}

IDecimationTool* ToolsController::createDecimationTool(QvmScene* scene)
{
    if (scene == nullptr)
        return RefuseNullScene(L"createDecimationTool");
    return CreateDecimationTool(scene);
}

IQuadMeshTool* ToolsController::createQuadMeshTool(QvmScene* scene)
{
    if (scene == nullptr)
        return RefuseNullScene(L"createQuadMeshTool");
    return CreateQuadMeshTool(scene);
}

IMeshTool* ToolsController::createPointCloudTool(QvmScene* scene)
{
    if (scene == nullptr)
        return RefuseNullScene(L"createPointCloudTool");
    return CreatePointCloudTool(scene);
}

IVideoTool* ToolsController::createVideoTool(Viewport* viewport)
{
    if (viewport == nullptr) {
        YgsLog(Core::eLogError, L"createVideoTool: no viewport given");
        return nullptr;
    }
    // The cast also gives null for a viewport without a scene, so one test covers a missing scene,
    // a scene of another type and a scene without a model.
    const auto* scene = dynamic_cast<QvmScene*>(viewport->getScene());
    if (scene == nullptr || scene->getMainModel() == nullptr) {
        YgsLog(Core::eLogError, L"createVideoTool: the viewport's scene has no model to film");
        return nullptr;
    }
    // Tested before construction, so a caller on a machine without a usable context gets null and
    // a logged reason instead of a tool.
    if (!GlContext::RenderingAvailable()) {
        YgsLog(Core::eLogError, L"createVideoTool: no OpenGL 3.3 core context can be made here, so no frame can be "
                                L"drawn");
        return nullptr;
    }
    return new VideoTool(viewport);
}

IDefectTool* ToolsController::createDefectTool(Viewport* viewport)
{
    if (viewport == nullptr) {
        YgsLog(Core::eLogError, L"createDefectTool: no viewport given");
        return nullptr;
    }
    return new DefectTool(viewport);
}

IDefectSelectionTool* ToolsController::createDefectSelectionTool(Viewport* viewport)
{
    if (viewport == nullptr) {
        YgsLog(Core::eLogError, L"createDefectSelectionTool: no viewport given");
        return nullptr;
    }
    return new DefectSelectionTool(viewport);
}

IFixTool* ToolsController::createFixTool(Viewport* viewport)
{
    if (viewport == nullptr) {
        YgsLog(Core::eLogError, L"createFixTool: no viewport given");
        return nullptr;
    }
    return new FixTool(viewport);
}

IDiffAnalysisTool* ToolsController::createDiffAnalysisTool(Viewport* viewport)
{
    if (viewport == nullptr) {
        YgsLog(Core::eLogError, L"createDiffAnalysisTool: no viewport given");
        return nullptr;
    }
    return new DiffAnalysisTool(viewport);
}

IVolumeTool* ToolsController::createVolumeTool(Viewport*)
{
    return RefuseViewportTool(L"the volume tool");
}

IPrintTool* ToolsController::createPrintTool(Viewport*)
{
    return RefuseViewportTool(L"the print tool");
}

QvmBorderInfoTool* ToolsController::createBorderInfoTool(QvmScene* scene)
{
    if (scene == nullptr)
        return RefuseNullScene(L"createBorderInfoTool");
    return new BorderInfoTool(scene);
}

void ToolsController::registerTool(ITool* tool)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Called from the ToolRunner constructor, before the tool is complete, so the pointer is
    // stored and not dereferenced.
    m_tools.insert(tool);
}

void ToolsController::unregisterTool(ITool* tool)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tools.erase(tool);
}

// Counts synchronous and asynchronous runs alike. Each call needs one matching noteRunEnded; a job
// the pool refuses is balanced by ToolRunner itself.
void ToolsController::noteRunStarted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_running;
}

void ToolsController::noteRunEnded()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An unmatched end leaves the count at 0. Going past it would make waitForRunningTools,
        // which needs exactly 0, run into its timeout.
        if (m_running > 0)
            --m_running;
    }
    // Wakes all waiters because they wait for different conditions; a single wake-up could go to a
    // removeReactor call that this change does not concern.
    m_changed.notify_all();
}

void ToolsController::notifyReactors(ITool* tool, QvmOperationState state)
{
    std::vector<ToolsControllerReactor*> reactors;
    const std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The loop works on a copy so that callbacks may add or remove reactors. One added during
        // the loop first hears the next state.
        reactors = m_reactors;
    }
    for (ToolsControllerReactor* reactor : reactors) {
        {
            // Skip a reactor removed since the copy; mark the call as in flight.
            std::lock_guard<std::mutex> lock(m_mutex);
            // The check and the in-flight entry share one lock. A concurrent removeReactor
            // therefore either comes first, and the reactor is skipped, or finds the entry and
            // waits for the call.
            if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
                continue;
            m_callsInFlight.push_back({self, reactor});
        }
        // Runs without the mutex, so the reactor may call back into the controller.
        reactor->OperationStateChanged(tool, state);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Removes one entry only. If a callback triggers another notification to the same
            // reactor on this thread, two equal entries exist, and the outer one has to remain
            // until the outer call returns.
            auto it = std::find_if(m_callsInFlight.begin(), m_callsInFlight.end(), [&](const CallInFlight& call) {
                return call.reactor == reactor && call.thread == self;
            });
            if (it != m_callsInFlight.end())
                m_callsInFlight.erase(it);
        }
        m_changed.notify_all();
    }
}

size_t ToolsController::liveTools() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tools.size();
}

size_t ToolsController::runningTools() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

// Returns true as soon as the count is 0 and false if runs remain after timeoutMs; a timeout of 0
// just tests the count. A run is counted until after its finished report, so a reactor waiting
// here from that report holds up its own run and times out.
bool ToolsController::waitForRunningTools(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_running == 0; });
}

} // namespace Mavix::Graphics
