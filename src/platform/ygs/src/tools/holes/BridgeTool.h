#pragma once

#include "tools/edit/MeshEditTools.h"
#include "tools/holes/BoundaryRuns.h"

#include <Mavix/Graphics/IFillTool.h>

#include <atomic>
#include <string>

namespace Mavix::Graphics {

// Joins two openings of the main model by a strip of faces: the two whole
// boundaries the selection runs along (a tube between them), or the two
// stretches of boundary edges it picks (a band). Flat runs the strip straight
// across; smooth bends it to leave each side along its surface. Refuses
// without a fill mode, or unless the selection picks edges of exactly two
// different openings, both whole or both stretches; a strip that would not
// join the sides into one manifold surface changes nothing.
class MVX_YGS_EXPORT BridgeTool final : public MeshEditTool, public IFillTool {
public:
    BridgeTool(QvmScene* scene, QvmSelectionManager* selection);
    ~BridgeTool() override;

    void setFillMode(EQvmFillType fill) override;
    EQvmFillType fillMode() const override;

    // Adds the strip between the two runs, with `rows` rows of new vertices
    // across; false with `why` when it cannot be built (the mesh is then
    // partly changed: callers work on a copy).
    static bool Bridge(IO::QvmTriMesh& mesh, const BoundaryRun& first, const BoundaryRun& second, EQvmFillType fill,
                       int& rows, std::wstring& why);

protected:
    int32_t edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                 std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change) override;

private:
    std::atomic<EQvmFillType> m_fill{eFillNone};
};

} // namespace Mavix::Graphics
