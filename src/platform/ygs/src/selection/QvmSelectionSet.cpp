/*
 * Holds a fixed choice of faces per model and answers questions about the geometry under them. The
 * constructor normalizes the lists and takes a reference on each model kept, which the destructor
 * gives back. Vertex positions, boundary vertices and hole sizes are read from the live mesh under
 * the shared lock of the model's holder; only the positions are cached, until finish(true) drops
 * them. The face lists never change after construction, so they are read without a lock.
 */
#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "selection/FaceSets.h"
#include "tools/holes/HoleFillTool.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmSelectionSet.h>

#include <mutex>
#include <optional>
#include <shared_mutex>

namespace Mavix::Graphics {

using Hwx::Graphics::ARenderNode;
using PointMap = std::map<const ARenderNode*, std::vector<Objects::Vector3<float>>>;

namespace {

// The distinct vertices of the listed faces that exist in the mesh, in index order.
std::vector<IO::QvmTriMesh::VertexHandle> VerticesOfFaces(const IO::QvmTriMesh& mesh, const FaceSets::FaceList& faces)
{
    // One mark per vertex removes the repeats from faces that share corners, and scanning the
    // marks yields index order without a sort.
    std::vector<bool> seen(mesh.n_vertices(), false);
    // The set may be older than the mesh, so indices the mesh no longer has are cut off before a
    // handle is made from them.
    for (uint32_t face : FaceSets::Below(faces, uint32_t(mesh.n_faces()))) {
        const IO::QvmTriMesh::FaceHandle handle{int(face)};
        if (mesh.status(handle).deleted())
            continue;
        for (auto vertex : mesh.fv_range(handle))
            seen[size_t(vertex.idx())] = true;
    }
    std::vector<IO::QvmTriMesh::VertexHandle> vertices;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i])
            vertices.emplace_back(int(i));
    return vertices;
}

// Gives null for a null node or one that is not a QvmModel; callers treat both as a model without
// a mesh.
std::shared_ptr<ModelHolder> HolderOf(const ARenderNode* node)
{
    auto* model = dynamic_cast<const QvmModel*>(node);
    return model != nullptr ? model->holder() : nullptr;
}

} // namespace

class QvmSelectionSetPrivate {
public:
    // Holds no null key and no empty list; every key stands for one reference taken by this set.
    FaceSets::FaceMap faces;
    size_t faceCount = 0;
    // Guards only the cached points.
    mutable std::mutex cacheMutex;
    mutable std::optional<PointMap> points; // built on first use
};

QvmSelectionSet::QvmSelectionSet(FaceSets::FaceMap facesByModel) : d(std::make_unique<QvmSelectionSetPrivate>())
{
    for (auto& [model, faces] : facesByModel) {
        if (model == nullptr)
            continue;
        faces = FaceSets::Normalized(std::move(faces));
        if (faces.empty())
            continue;
        // Counted after normalizing, so repeated indices do not inflate the total: {2, 2, 5} adds
        // 2.
        d->faceCount += faces.size();
        model->AddRef(); // the set keeps its models alive while it is held
        d->faces.emplace(model, std::move(faces));
    }
}

QvmSelectionSet::~QvmSelectionSet()
{
    // Releases exactly one reference per entry, matching the constructor, which skips null models
    // and empty lists before it takes one.
    for (const auto& entry : d->faces)
        entry.first->ReleaseRef();
}

size_t QvmSelectionSet::getFaceCount() const
{
    return d->faceCount;
}

bool QvmSelectionSet::isEmpty() const
{
    return d->faceCount == 0;
}

std::vector<const ARenderNode*> QvmSelectionSet::models() const
{
    std::vector<const ARenderNode*> out;
    out.reserve(d->faces.size());
    for (const auto& entry : d->faces)
        out.push_back(entry.first);
    return out;
}

bool QvmSelectionSet::contains(const ARenderNode* model) const
{
    return d->faces.count(model) != 0;
}

// Returns a reference into the set, valid while the set lives; an unknown model gets a shared
// empty list instead of an error.
const std::vector<uint32_t>& QvmSelectionSet::faces(const ARenderNode* model) const
{
    static const std::vector<uint32_t> kNone;
    auto it = d->faces.find(model);
    return it != d->faces.end() ? it->second : kNone;
}

PointMap QvmSelectionSet::getPointList() const
{
    // Held through the whole build, so that callers arriving together wait for one result. The
    // holder's lock is taken inside this one.
    std::lock_guard<std::mutex> cacheLock(d->cacheMutex);
    if (d->points)
        return *d->points;
    PointMap points;
    for (const auto& [model, faces] : d->faces) {
        std::shared_ptr<ModelHolder> holder = HolderOf(model);
        if (!holder)
            continue;
        std::shared_lock<std::shared_mutex> lock(holder->mutex);
        const IO::QvmTriMesh& mesh = holder->data->mesh;
        // Creates the entry before any vertex is found, so a model whose faces are all gone still
        // appears, with an empty list.
        std::vector<Objects::Vector3<float>>& list = points[model];
        for (auto vertex : VerticesOfFaces(mesh, faces)) {
            const auto& p = mesh.point(vertex);
            list.emplace_back(p[0], p[1], p[2]);
        }
    }
    d->points = points;
    return points;
}

// Computed afresh on each call, with vertex indices in ascending order. An unknown model, or one
// without a holder, gives an empty result.
std::vector<uint32_t> QvmSelectionSet::boundaryVertices(const ARenderNode* model) const
{
    std::vector<uint32_t> out;
    auto it = d->faces.find(model);
    std::shared_ptr<ModelHolder> holder = HolderOf(model);
    if (it == d->faces.end() || !holder)
        return out;
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    const IO::QvmTriMesh& mesh = holder->data->mesh;
    for (auto vertex : VerticesOfFaces(mesh, it->second))
        if (mesh.is_boundary(vertex))
            out.push_back(uint32_t(vertex.idx()));
    return out;
}

std::vector<size_t> QvmSelectionSet::holeSizes(const ARenderNode* model) const
{
    std::vector<size_t> sizes;
    auto it = d->faces.find(model);
    std::shared_ptr<ModelHolder> holder = HolderOf(model);
    if (it == d->faces.end() || !holder)
        return sizes;
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    // Each number is the length of one loop that HolesAt returns for the selected faces.
    for (const auto& loop : HoleFillTool::HolesAt(holder->data->mesh, it->second))
        sizes.push_back(loop.size());
    return sizes;
}

// Passing false does nothing. Passing true makes the next getPointList read the mesh again, while
// the face lists stay.
void QvmSelectionSet::finish(bool done)
{
    if (!done)
        return;
    std::lock_guard<std::mutex> cacheLock(d->cacheMutex);
    d->points.reset();
}

} // namespace Mavix::Graphics
