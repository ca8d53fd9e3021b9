#pragma once

#include "tools/edit/MeshEditTools.h"

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// Evens out the boundary edges the selection picks: their vertices move
// along the boundary curve towards their neighbours (a shrink-free pair of
// steps per pass), the ends of a picked stretch stay put. A move that would
// fold a face over is taken back. Refuses unless the selection picks a
// boundary edge.
class MVX_YGS_EXPORT SmoothBoundaryTool final : public MeshEditTool {
public:
    static constexpr int kPasses = 10;

    SmoothBoundaryTool(QvmScene* scene, QvmSelectionManager* selection);
    ~SmoothBoundaryTool() override;

    // Smooths the picked boundary of the mesh in place; the vertices moved.
    static size_t SmoothPickedBoundary(IO::QvmTriMesh& mesh, const std::vector<uint32_t>& faces);

protected:
    int32_t edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                 std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change) override;
};

} // namespace Mavix::Graphics
