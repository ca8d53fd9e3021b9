/*
 * Declares the settings of a mesh tool that removes a share of the model's faces.
 */
#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/IMeshTool.h>

namespace Mavix::Graphics {

class MVX_YGS_EXPORT IDecimationTool : public IMeshTool {
public:
    ~IDecimationTool() override;
    virtual void setPreserveBoundaries(bool preserve) = 0;
    // Counts what goes, not what stays: 0.25 on 1000 faces asks for about 750 left.
    virtual void setReduction(float fraction) = 0; // share of faces to remove, 0..1
    virtual void setKeepTextures(bool keep) = 0;
};

} // namespace Mavix::Graphics
