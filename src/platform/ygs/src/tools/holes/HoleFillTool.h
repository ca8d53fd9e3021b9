#pragma once

#include "tools/edit/MeshEditTools.h"
#include "tools/holes/MeshEditor.h"

#include <Mavix/Graphics/IFillTool.h>

#include <atomic>
#include <string>
#include <vector>

namespace Mavix::Graphics {

// Sets each vertex's normal to the mean of the unit normals of its faces.
MVX_YGS_EXPORT void RefreshVertexNormals(IO::QvmTriMesh& mesh, const std::vector<VertexHandle>& vertices);

// Closes the openings of the main model that the selected faces touch: flat
// (a fan about the opening's centre, or the least-area triangulation where a
// fan would fold) or smooth (refined and faired into the surface). Refuses
// without a selection, without a fill mode, or when no opening borders the
// selection; a run that cannot close every opening changes nothing.
class MVX_YGS_EXPORT HoleFillTool final : public MeshEditTool, public IFillTool {
public:
    HoleFillTool(QvmScene* scene, QvmSelectionManager* selection);
    ~HoleFillTool() override;

    void setFillMode(EQvmFillType fill) override;
    EQvmFillType fillMode() const override;

    // The openings with a vertex on one of the faces, as FillHole* takes them.
    static std::vector<std::vector<VertexHandle>> HolesAt(const IO::QvmTriMesh& mesh,
                                                          const std::vector<uint32_t>& faces);
    // Closes every loop; false with `why` when one stays open (the mesh is
    // then partly filled: callers work on a copy).
    static bool FillHoles(IO::QvmTriMesh& mesh, const std::vector<std::vector<VertexHandle>>& loops, EQvmFillType fill,
                          std::wstring& why);

protected:
    int32_t edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                 std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change) override;

private:
    std::atomic<EQvmFillType> m_fill{eFillNone};
};

} // namespace Mavix::Graphics
