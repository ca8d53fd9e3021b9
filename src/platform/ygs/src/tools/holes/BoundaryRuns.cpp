/*
 * Turns a face selection into runs of boundary vertices by walking the mesh's openings.
 * OpeningLoops gives each opening as a ring; a ring edge is marked when the face beside it is
 * selected, and neighbouring marked edges are joined into one run. A run keeps the ring's
 * direction and index, so callers can tell two runs on one opening from runs on two.
 */
#include "tools/holes/BoundaryRuns.h"

#include "tools/holes/HoleFilling.h"

namespace Mavix::Graphics {

namespace {

// The boundary halfedge from `from` to `to`; invalid when there is none.
IO::QvmTriMesh::HalfedgeHandle BoundaryStep(const IO::QvmTriMesh& mesh, VertexHandle from, VertexHandle to)
{
    const IO::QvmTriMesh::HalfedgeHandle h = mesh.find_halfedge(from, to);
    return h.is_valid() && mesh.is_boundary(h) ? h : IO::QvmTriMesh::HalfedgeHandle();
}

} // namespace

std::vector<BoundaryRun> PickedBoundaryRuns(const IO::QvmTriMesh& mesh, const std::vector<uint32_t>& faces)
{
    std::vector<bool> selected(mesh.n_faces(), false);
    for (uint32_t f : faces)
        if (f < mesh.n_faces())
            selected[f] = true;
    const auto picked = [&](VertexHandle from, VertexHandle to) {
        const auto h = BoundaryStep(mesh, from, to);
        if (!h.is_valid())
            return false;
        // A boundary halfedge has no face of its own; the face that owns the edge lies on the
        // opposite halfedge.
        const auto face = mesh.face_handle(mesh.opposite_halfedge_handle(h));
        return face.is_valid() && selected[size_t(face.idx())];
    };
    std::vector<BoundaryRun> runs;
    const std::vector<std::vector<VertexHandle>> loops = OpeningLoops(mesh);
    for (size_t l = 0; l < loops.size(); ++l) {
        const std::vector<VertexHandle>& loop = loops[l];
        const size_t n = loop.size();
        std::vector<bool> edge(n, false); // edge i runs from loop[i] to loop[i + 1]
        size_t count = 0;
        for (size_t i = 0; i < n; ++i) {
            edge[i] = picked(loop[i], loop[(i + 1) % n]);
            count += edge[i] ? 1 : 0;
        }
        if (count == 0)
            continue;
        if (count == n) {
            runs.push_back({loop, true, l});
            continue;
        }
        // Start after an unpicked edge so that no run wraps around.
        size_t start = 0;
        // Ends because at least one edge is unpicked here. With five edges of which 0, 1 and 4 are
        // picked, start moves to 3, and the walk gives the single run 4, 0, 1, 2 instead of two
        // pieces.
        while (edge[(start + n - 1) % n])
            start = (start + 1) % n;
        for (size_t k = 0; k < n;) {
            const size_t i = (start + k) % n;
            if (!edge[i]) {
                ++k;
                continue;
            }
            BoundaryRun run{{loop[i]}, false, l};
            while (k < n && edge[(start + k) % n]) {
                run.vertices.push_back(loop[(start + k + 1) % n]);
                ++k;
            }
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

} // namespace Mavix::Graphics
