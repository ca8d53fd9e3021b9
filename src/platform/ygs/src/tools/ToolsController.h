/*
 * Hands out tools through a single shared controller and keeps the books on them. Tools enter and
 * leave m_tools through registerTool and unregisterTool, while noteRunStarted and noteRunEnded
 * report the runs that m_running counts. State changes reach the reactors through notifyReactors.
 * The tables hold plain pointers, so an entry by itself does not keep a tool or a reactor alive.
 */
#pragma once

#include <Mavix/Graphics/IToolsController.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Mavix::Graphics {

// The one tools controller: makes the tools, keeps the reactors and the list
// of live and running tools (Shutdown waits for the running ones).
class ToolsController final : public IToolsController {
public:
    // The constructor is private, so code outside the class gets the controller from here.
    static ToolsController& instance();

    IWindowSelectionTool* acquireWindowSelectionTool(Viewport* viewport, int flags) override;
    IPolygonSelectionTool* acquirePolygonSelectionTool(Viewport* viewport, int flags) override;
    IWrapAroundFaceSelectionTool* acquireWrapAroundFaceSelectionTool(Viewport* viewport) override;
    ISmartSelectionTool* acquireSmartSelectionTool(Viewport* viewport) override;
    IPointSelectionTool* acquirePickTool(Viewport* viewport, int sceneItemType) override;
    void releaseTool(ITool* tool) override;
    void addReactor(ToolsControllerReactor* reactor) override;
    void removeReactor(ToolsControllerReactor* reactor) override;

    ITool* createTool(EQvmToolKind kind, Viewport* viewport) override;
    ICompositeTool* createCompositeTool(QvmScene* scene, int flags) override;
    IExportTool* createMeshExportTool(QvmScene* scene) override;
    IDecimationTool* createDecimationTool(QvmScene* scene) override;
    IQuadMeshTool* createQuadMeshTool(QvmScene* scene) override;
    IMeshTool* createPointCloudTool(QvmScene* scene) override;
    IVideoTool* createVideoTool(Viewport* viewport) override;
    IDefectTool* createDefectTool(Viewport* viewport) override;
    IDefectSelectionTool* createDefectSelectionTool(Viewport* viewport) override;
    IFixTool* createFixTool(Viewport* viewport) override;
    IDiffAnalysisTool* createDiffAnalysisTool(Viewport* viewport) override;
    IVolumeTool* createVolumeTool(Viewport* viewport) override;
    IPrintTool* createPrintTool(Viewport* viewport) override;
    QvmBorderInfoTool* createBorderInfoTool(QvmScene* scene) override;

    // Called by every tool (ToolRunner).
    void registerTool(ITool* tool);
    void unregisterTool(ITool* tool);
    void noteRunStarted();
    void noteRunEnded();
    void notifyReactors(ITool* tool, QvmOperationState state);

    size_t liveTools() const;
    size_t runningTools() const;
    bool waitForRunningTools(int timeoutMs);

private:
    ToolsController() = default;

    // Pairs a reactor with the thread that is calling it, so that a request made from inside that
    // call can be told from one made on another thread.
    struct CallInFlight {
        std::thread::id thread;
        ToolsControllerReactor* reactor;
    };

    // Mutable so that const queries such as liveTools and runningTools can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // A set, so registering the same tool twice still leaves one entry.
    std::set<ITool*> m_tools;
    // Kept apart from m_tools because a registered tool need not be running.
    size_t m_running = 0;
    std::vector<ToolsControllerReactor*> m_reactors;
    std::vector<CallInFlight> m_callsInFlight;
};

} // namespace Mavix::Graphics
