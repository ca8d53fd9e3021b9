#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/IMeshTool.h>

#include <string>

namespace Mavix::Graphics {

// Writes a quad-dominant OBJ of the model.
class MVX_YGS_EXPORT IQuadMeshTool : public IMeshTool {
public:
    ~IQuadMeshTool() override;
    virtual void setQuadEngine(int engine) = 0; // 0 decimation + pairing, 1 remeshing + pairing; others count as 0
    virtual void setTarget(const std::wstring& path) = 0;
    virtual void setTargetFaceCount(int quads) = 0;
    virtual void setCoordSysType(int type) = 0;
    virtual void setYUp(bool yUp) = 0;
};

} // namespace Mavix::Graphics
