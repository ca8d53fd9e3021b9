#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

// The removal of faces from a mesh, with the vertices only they used, kept as
// what went: one bit per face and vertex of the original mesh and the arrays
// of the removed elements. Kept faces and vertices keep their order, so
// reverting gives back the original arrays exactly.
class MVX_YGS_EXPORT FaceRemoval final : public UndoChange {
public:
    // The removal of the listed faces (indices into `original`; out-of-range
    // ones are ignored) from `original`; `edited` receives the mesh without
    // them. Null when nothing would be removed.
    static std::shared_ptr<FaceRemoval> remove(const IO::ModelData& original, const std::vector<uint32_t>& faces,
                                               std::shared_ptr<IO::ModelData>& edited);

    uint64_t bytes() const override;
    std::shared_ptr<IO::ModelData> revert(const IO::ModelData& edited) const override;
    std::shared_ptr<IO::ModelData> reapply(const IO::ModelData& original) const override;

    size_t removedFaceCount() const { return m_removed.faceCount(); }
    size_t removedVertexCount() const { return m_removed.vertexCount(); }

private:
    FaceRemoval() = default;
    bool fits(const IO::ModelData& original) const;
    // The original's twins (IO::CornerTwinsOf) for its corners `all`, from the edited mesh's halfedges;
    // empty when the hints do not fit the removed faces.
    std::vector<uint32_t> restoredTwins(const std::vector<uint32_t>& all, const IO::QvmTriMesh& edited,
                                        const std::vector<size_t>& facesBefore) const;

    std::vector<bool> m_faceRemoved;   // per face of the original
    std::vector<bool> m_vertexRemoved; // per vertex of the original
    IO::FaceArrays m_removed;          // corners in the original's vertex indices
    std::vector<int8_t> m_twinHints;   // per side of the removed faces, where its twin is (see twinHints)
};

// The geometry's non-mesh members (flags, textures, placement) with an empty mesh.
std::shared_ptr<IO::ModelData> WithoutMesh(const IO::ModelData& data);

} // namespace Mavix::Graphics
