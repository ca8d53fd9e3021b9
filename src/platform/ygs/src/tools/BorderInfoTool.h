#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/QvmBorderInfoTool.h>
#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// Fills the main model's border information with the mesh's boundary loops.
class BorderInfoTool final : public ToolBase<QvmBorderInfoTool> {
public:
    explicit BorderInfoTool(QvmScene* scene);
    ~BorderInfoTool() override;

    // The boundary loops of a mesh: each the vertex indices met walking one
    // loop of boundary halfedges.
    static std::vector<std::vector<uint32_t>> BoundaryLoops(const IO::QvmTriMesh& mesh);

protected:
    int32_t doWork() override;
};

} // namespace Mavix::Graphics
