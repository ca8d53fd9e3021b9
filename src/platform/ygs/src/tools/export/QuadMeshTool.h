#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/IQuadMeshTool.h>

#include <string>

namespace Mavix::Graphics {

// Writes a quad-dominant OBJ: the model decimated to twice the wanted quad
// count, then adjacent triangles paired into quads. The model is not changed.
class QuadMeshTool final : public ToolBase<IQuadMeshTool> {
public:
    explicit QuadMeshTool(QvmScene* scene);
    ~QuadMeshTool() override;

    void setQuadEngine(int engine) override { m_engine = engine; }
    void setTarget(const std::wstring& path) override { m_target = path; }
    void setTargetFaceCount(int quads) override { m_targetQuads = quads; }
    void setCoordSysType(int type) override { m_coordSysType = type; }
    void setYUp(bool yUp) override { m_yUp = yUp; }

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    int m_engine = 0;
    std::wstring m_target;
    int m_targetQuads = 0;
    int m_coordSysType = eCoordSysWorld;
    bool m_yUp = false;
};

} // namespace Mavix::Graphics
