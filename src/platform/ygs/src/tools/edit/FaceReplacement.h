#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

// Some faces of a mesh replaced by new ones (a cut: the faces that went or
// were cut, and the pieces and caps that came), kept as what changed: one bit
// per face and vertex of the original for what went, the arrays of what went
// and of what was added after the kept elements, and the earlier and later
// values of the kept vertices whose position, normal or colour differ.
// Kept faces and vertices keep their order, so reverting and reapplying give
// back identical arrays, and the step costs memory in proportion to the
// change, not to the mesh.
class MVX_YGS_EXPORT FaceReplacement final : public UndoChange {
public:
    // What turns `before` into `after`, where `after` holds the vertices and
    // faces of `before` not marked removed first, in their order and
    // renumbered, and the added ones after them. Null when it does not.
    static std::shared_ptr<FaceReplacement> between(const IO::FaceArrays& before, const IO::FaceArrays& after,
                                                    std::vector<bool> faceRemoved, std::vector<bool> vertexRemoved);

    uint64_t bytes() const override;
    std::shared_ptr<IO::ModelData> revert(const IO::ModelData& edited) const override;
    std::shared_ptr<IO::ModelData> reapply(const IO::ModelData& original) const override;

    size_t removedFaceCount() const { return m_removed.faceCount(); }
    size_t removedVertexCount() const { return m_removed.vertexCount(); }
    size_t addedFaceCount() const { return m_added.faceCount(); }
    size_t addedVertexCount() const { return m_added.vertexCount(); }
    size_t changedVertexCount() const { return m_changed.size(); }

private:
    FaceReplacement() = default;
    size_t keptFaces() const { return m_faceRemoved.size() - m_removed.faceCount(); }
    size_t keptVertices() const { return m_vertexRemoved.size() - m_removed.vertexCount(); }

    std::vector<bool> m_faceRemoved;   // per face of the original
    std::vector<bool> m_vertexRemoved; // per vertex of the original
    IO::FaceArrays m_removed;          // corners in the original's vertex indices
    IO::FaceArrays m_added;            // corners in the edited mesh's vertex indices
    std::vector<uint32_t> m_changed;   // kept vertices (in the kept numbering) whose values differ
    IO::FaceArrays m_changedBefore;    // their positions, normals and colours
    IO::FaceArrays m_changedAfter;
};

} // namespace Mavix::Graphics
