/*
 * Closes the openings that a face selection touches and turns the result into an undoable edit.
 * The edit finds the loops on the original, fills them one after another in a copy, and accepts
 * the copy only if the boundary has shrunk by exactly the edges of those loops. It then renews the
 * normals around the fill and records the change. The outputs are written only on success, so a
 * failed run leaves the caller's values alone.
 */
#include "tools/holes/HoleFillTool.h"

#include "YgsLog.h"
#include "tools/edit/FaceAddition.h"
#include "tools/holes/HoleFilling.h"

#include <algorithm>

namespace Mavix::Graphics {

void RefreshVertexNormals(IO::QvmTriMesh& mesh, const std::vector<VertexHandle>& vertices)
{
    for (VertexHandle v : vertices) {
        OpenMesh::Vec3f sum(0, 0, 0);
        for (const auto f : mesh.vf_range(v)) {
            OpenMesh::Vec3f n = mesh.calc_face_normal(f);
            const float length = n.norm();
            // Faces without area have no direction and are left out. If nothing remains, or the
            // unit normals cancel out, the vertex keeps the normal it had.
            if (length > 0.0f)
                sum += n / length;
        }
        const float length = sum.norm();
        if (length > 0.0f)
            mesh.set_normal(v, sum / length);
    }
}

HoleFillTool::HoleFillTool(QvmScene* scene, QvmSelectionManager* selection)
    : MeshEditTool(EQvmToolKind::HoleFill, scene, selection)
{}

HoleFillTool::~HoleFillTool()
{
    // Must run before this class's part of the object is gone, as an edit reads m_fill.
    waitForIdle();
}

void HoleFillTool::setFillMode(EQvmFillType fill)
{
    m_fill = fill;
}

EQvmFillType HoleFillTool::fillMode() const
{
    return m_fill;
}

std::vector<std::vector<VertexHandle>> HoleFillTool::HolesAt(const IO::QvmTriMesh& mesh,
                                                             const std::vector<uint32_t>& faces)
{
    // Marks vertices, not edges: a face that meets an opening at one corner is enough to choose
    // it. Face indices beyond the mesh are skipped.
    std::vector<bool> touched(mesh.n_vertices(), false);
    for (uint32_t f : faces) {
        if (f >= mesh.n_faces())
            continue;
        for (const auto v : mesh.fv_range(FaceHandle(int(f))))
            touched[size_t(v.idx())] = true;
    }
    std::vector<std::vector<VertexHandle>> holes;
    for (std::vector<VertexHandle>& loop : OpeningLoops(mesh))
        if (std::any_of(loop.begin(), loop.end(), [&](VertexHandle v) { return touched[size_t(v.idx())]; }))
            holes.push_back(std::move(loop));
    return holes;
}

bool HoleFillTool::FillHoles(IO::QvmTriMesh& mesh, const std::vector<std::vector<VertexHandle>>& loops,
                             EQvmFillType fill, std::wstring& why)
{
    // The fan and the smooth fill give up before they touch the mesh, so the fallback starts from
    // the same opening and leaves no stray vertices behind. Loops filled before a failing one stay
    // filled.
    for (const std::vector<VertexHandle>& loop : loops) {
        // A fan folds over a bent opening and the fairing may find no
        // system to solve: each falls back on the least-area triangulation.
        const bool filled =
            (fill == eFillSmooth ? FillHoleSmooth(mesh, loop) : FillHoleFan(mesh, loop)) || FillHoleMinimal(mesh, loop);
        if (!filled) {
            why = L"an opening of " + std::to_wstring(loop.size()) + L" edges found no filling";
            return false;
        }
    }
    return true;
}

int32_t HoleFillTool::edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                           std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change)
{
    // Taken once so that the check and the filling use the same mode.
    const EQvmFillType fill = m_fill;
    if (fill != eFillFlat && fill != eFillSmooth) {
        YgsLog(Core::eLogError, L"hole fill: no fill mode was given");
        return eOpInvalidInput;
    }
    if (selected.empty()) {
        YgsLog(Core::eLogError, L"hole fill: nothing is selected");
        return eOpInvalidInput;
    }
    const std::vector<std::vector<VertexHandle>> holes = HolesAt(original->mesh, selected);
    if (holes.empty()) {
        YgsLog(Core::eLogError, L"hole fill: no opening borders the selection");
        return eOpInvalidInput;
    }
    auto filled = std::make_shared<IO::ModelData>(*original);
    const size_t boundaryBefore = BoundaryHalfedgeCount(filled->mesh);
    size_t closing = 0;
    // Each loop edge has one boundary halfedge, which a face must take over. With 30 boundary
    // halfedges and openings of 4 and 6 edges, exactly 20 must remain after the fill.
    for (const auto& loop : holes)
        closing += loop.size();
    std::wstring why;
    if (!FillHoles(filled->mesh, holes, fill, why)) {
        YgsLog(Core::eLogError, L"hole fill: " + why);
        return eOpFailed;
    }
    // A face that could only be added on copies of its corners leaves the
    // opening open beside it: the mesh would not be what was asked.
    if (BoundaryHalfedgeCount(filled->mesh) != boundaryBefore - closing) {
        YgsLog(Core::eLogError, L"hole fill: an opening could not be closed without splitting the surface");
        return eOpFailed;
    }
    // Only the normals about the fill change: the opening's vertices and the new ones.
    std::vector<uint32_t> rim;
    // Gathered from the loops of the original; the indices hold in the filled copy too, because
    // the fill only appends.
    for (const auto& loop : holes)
        for (VertexHandle v : loop)
            rim.push_back(uint32_t(v.idx()));
    if (filled->hasNormals && filled->mesh.has_vertex_normals()) {
        std::vector<VertexHandle> around;
        for (uint32_t v : rim)
            around.emplace_back(int(v));
        // The fill's own vertices start where the original's end. They carry normals borrowed from
        // a rim vertex until this refresh.
        for (size_t v = original->mesh.n_vertices(); v < filled->mesh.n_vertices(); ++v)
            around.emplace_back(int(v));
        RefreshVertexNormals(filled->mesh, around);
    }
    // The step keeps what was added; without that shape, the whole geometry.
    std::shared_ptr<const UndoChange> added = FaceAddition::between(*original, *filled, std::move(rim));
    // The whole-geometry fallback needs the filled model, so the change is made before filled is
    // moved into the output.
    change = added ? added : WholeGeometryChange(original, filled);
    edited = std::move(filled);
    return eOpSuccess;
}

} // namespace Mavix::Graphics
