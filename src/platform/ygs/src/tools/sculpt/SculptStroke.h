#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Mavix::Graphics {

enum class EBrushKind : int32_t { Smooth = 1, Sculpt = 2 };

// One application of the brush, in model coordinates.
struct BrushDab {
    OpenMesh::Vec3f centre{0, 0, 0};
    OpenMesh::Vec3f normal{0, 0, 1}; // the surface's at the centre; pulled along it, pushed against it
    float radius = 1.0f;
    float strength = 1.0f; // a share of the radius moved per dab at the centre (sculpt) or of the way to the
                           // neighbours' mean (smooth, at most 1)
    bool push = false;
    EBrushKind kind = EBrushKind::Sculpt;
    int tip = 5;        // 0 flat: full strength over most of the radius; 5 rounded: fading from the centre
    int iterations = 1; // smoothing rounds per dab
};

// The vertices one edit moved: their indices and their positions before and
// after, nothing else; reverting and reapplying change only those.
class MVX_YGS_EXPORT VertexMoves final : public UndoChange {
public:
    VertexMoves(std::vector<uint32_t> vertices, std::vector<OpenMesh::Vec3f> before, std::vector<OpenMesh::Vec3f> after,
                size_t vertexCount, size_t faceCount);

    uint64_t bytes() const override;
    std::shared_ptr<IO::ModelData> revert(const IO::ModelData& edited) const override;
    std::shared_ptr<IO::ModelData> reapply(const IO::ModelData& original) const override;
    size_t movedCount() const { return m_vertices.size(); }

private:
    std::shared_ptr<IO::ModelData> moved(const IO::ModelData& from, const std::vector<OpenMesh::Vec3f>& to) const;

    std::vector<uint32_t> m_vertices;
    std::vector<OpenMesh::Vec3f> m_before;
    std::vector<OpenMesh::Vec3f> m_after;
    size_t m_vertexCount;
    size_t m_faceCount;
};

// The given vertices (sorted) with their neighbours, sorted: what a move of
// them changes the normals of.
MVX_YGS_EXPORT std::vector<uint32_t> VerticesAround(const IO::QvmTriMesh& mesh, const std::vector<uint32_t>& vertices);

// Strokes of the sculpt brush on a copy of a mesh: each dab moves the
// vertices within its radius only, and reports the vertex ranges it changed,
// so that a view can refresh those alone. Vertices are found through a grid
// of cells about the radius of the first dab. The mesh given is never
// changed; finish() gives the edited copy and what undo needs. A mesh that
// carries normals gets those of the vertices around each dab refreshed, so
// that it is not shaded as before the dab.
class MVX_YGS_EXPORT SculptStroke {
public:
    explicit SculptStroke(const IO::ModelData& original);

    const IO::ModelData& current() const { return *m_data; }
    // Applies one dab; the indices of the vertices it moved (sorted).
    std::vector<uint32_t> apply(const BrushDab& dab);
    size_t movedCount() const { return m_firstPosition.size(); }
    // The edited mesh and the change, or nulls when nothing moved.
    std::shared_ptr<IO::ModelData> finish(std::shared_ptr<const UndoChange>& change);

private:
    void buildGrid(float cell);
    void within(const OpenMesh::Vec3f& centre, float radius, std::vector<uint32_t>& found) const;
    void rebucket(uint32_t v, const OpenMesh::Vec3f& from);
    uint64_t key(const OpenMesh::Vec3f& p) const;

    std::shared_ptr<IO::ModelData> m_data;
    std::unordered_map<uint32_t, OpenMesh::Vec3f> m_firstPosition; // per moved vertex, where it started
    float m_cell = 0.0f;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_grid;
};

} // namespace Mavix::Graphics
