/*
 * Collects the open borders of the scene's main model and stores them in the model's border
 * record. The work step finds the model, walks the mesh for loops under a shared lock, then stores
 * the result under an exclusive one. A scene or main model that is missing ends the run with an
 * invalid-input status.
 */
#include "BorderInfoTool.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <mutex>
#include <shared_mutex>

namespace Mavix::Graphics {

BorderInfoTool::BorderInfoTool(QvmScene* scene) : ToolBase(EQvmToolKind::BorderInfo, scene) {}

BorderInfoTool::~BorderInfoTool()
{
    // doWork is virtual, so a run still in progress has to end before this part of the object is
    // destroyed.
    waitForIdle();
}

std::vector<std::vector<uint32_t>> BorderInfoTool::BoundaryLoops(const IO::QvmTriMesh& mesh)
{
    std::vector<std::vector<uint32_t>> loops;
    std::vector<bool> visited(mesh.n_halfedges(), false);
    for (const auto start : mesh.halfedges()) {
        if (visited[size_t(start.idx())] || !mesh.is_boundary(start) || mesh.status(start.edge()).deleted())
            continue;
        std::vector<uint32_t> loop;
        auto h = start;
        // A loop has at most as many halfedges as the mesh; the bound guards
        // against a broken connectivity that never closes.
        for (size_t steps = 0; steps < mesh.n_halfedges(); ++steps) {
            visited[size_t(h.idx())] = true;
            // Stores the vertex each halfedge points to, so the start's own origin comes last:
            // 0->1, 1->2, 2->0 gives 1, 2, 0.
            loop.push_back(uint32_t(mesh.to_vertex_handle(h).idx()));
            h = mesh.next_halfedge_handle(h);
            if (h == start || !h.is_valid() || visited[size_t(h.idx())])
                break;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

int32_t BorderInfoTool::doWork()
{
    QvmScene* target = scene();
    if (target == nullptr)
        return eOpInvalidInput;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = target->getMainModelInternal();
    auto* model = dynamic_cast<QvmModel*>(node.get());
    if (model == nullptr) {
        YgsLog(Core::eLogError, L"border information: the scene has no main model");
        return eOpInvalidInput;
    }
    std::shared_ptr<ModelHolder> holder = model->holder();
    std::vector<std::vector<uint32_t>> loops;
    {
        // The inner scope must release this lock before the exclusive one is taken, as a
        // shared_mutex cannot be upgraded and the thread would block itself.
        std::shared_lock<std::shared_mutex> lock(holder->mutex);
        loops = BoundaryLoops(holder->data->mesh);
    }
    // The write lock orders the fill with a geometry swap, which resets the record.
    std::unique_lock<std::shared_mutex> lock(holder->mutex);
    model->borderInfo()->setLoops(std::move(loops));
    return eOpSuccess;
}

} // namespace Mavix::Graphics
