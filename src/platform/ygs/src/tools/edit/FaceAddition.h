#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

// Faces and vertices added after those of a mesh, kept as what was added:
// the new elements' arrays and the earlier and later attributes of the few
// vertices of the original that the addition changed (the normals about a
// filled opening). Reverting drops the added elements from the end, so undo
// gives back the original arrays exactly, and the step costs memory in
// proportion to the addition, not to the mesh.
class MVX_YGS_EXPORT FaceAddition final : public UndoChange {
public:
    // What `edited` adds to `original`: `edited` holds the original's
    // vertices and faces first, in their order, and the added ones after;
    // `changed` lists the vertices of the original whose position, normal or
    // colour may differ in `edited`. Null when `edited` does not start with
    // the original's faces.
    static std::shared_ptr<FaceAddition> between(const IO::ModelData& original, const IO::ModelData& edited,
                                                 std::vector<uint32_t> changed);

    uint64_t bytes() const override;
    std::shared_ptr<IO::ModelData> revert(const IO::ModelData& edited) const override;
    std::shared_ptr<IO::ModelData> reapply(const IO::ModelData& original) const override;

    size_t addedFaceCount() const { return m_added.faceCount(); }
    size_t addedVertexCount() const { return m_added.vertexCount(); }

private:
    FaceAddition() = default;

    // The vertices of the original that changed, with their values before and after.
    struct Changed {
        std::vector<uint32_t> vertices;
        IO::FaceArrays before; // positions, normals and colours only
        IO::FaceArrays after;
    };

    size_t m_faces = 0;    // of the original
    size_t m_vertices = 0; // of the original
    IO::FaceArrays m_added;
    Changed m_changed;
};

} // namespace Mavix::Graphics
