/*
 * Labels the edge-connected pieces of a triangle mesh by flood fill and deletes the small ones.
 * Removal labels first, then judges each piece by its face count; a piece's id is also its
 * position in the list of counts, so labels and counts must come from the same run.
 */
#include "MeshComponents.h"

#include <algorithm>

namespace Kvl::Engine {

using Mesh = Mavix::IO::QvmTriMesh;

// `sizes` must come in empty: the ids are taken from its length, and the caller uses them as
// indices into it.
std::vector<int> FaceComponents(const Mesh& mesh, std::vector<size_t>& sizes)
{
    std::vector<int> component(mesh.n_faces(), -1);
    std::vector<Mesh::FaceHandle> stack;
    for (auto seed : mesh.faces()) {
        if (component[size_t(seed.idx())] >= 0)
            continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        component[size_t(seed.idx())] = id;
        stack.push_back(seed);
        while (!stack.empty()) {
            const auto face = stack.back();
            stack.pop_back();
            ++sizes.back();
            for (auto neighbour : mesh.ff_range(face)) {
                if (component[size_t(neighbour.idx())] < 0) {
                    // Labelled when pushed, not when popped, so a face reached from two neighbours
                    // is stacked and counted once.
                    component[size_t(neighbour.idx())] = id;
                    stack.push_back(neighbour);
                }
            }
        }
    }
    return component;
}

size_t RemoveStrayPieces(Mesh& mesh, double share)
{
    std::vector<size_t> sizes;
    const std::vector<int> component = FaceComponents(mesh, sizes);
    if (sizes.size() < 2)
        return 0;
    const size_t largest = size_t(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    // With a share of 0.01 and 50000 faces this is 500: a piece of 499 goes, one of 500 stays. The
    // largest stays whatever its size.
    const double fewest = share * double(mesh.n_faces());
    const auto stray = [&](size_t id) { return id != largest && double(sizes[id]) < fewest; };
    size_t removed = 0;
    for (size_t id = 0; id < sizes.size(); ++id)
        removed += stray(id) ? 1 : 0;
    if (removed == 0)
        return 0;
    for (auto face : mesh.faces())
        if (stray(size_t(component[size_t(face.idx())])))
            mesh.delete_face(face, true);
    // Only after the loop, since collecting renumbers the faces and `component` is indexed by the
    // old numbers.
    mesh.garbage_collection();
    return removed;
}

} // namespace Kvl::Engine
