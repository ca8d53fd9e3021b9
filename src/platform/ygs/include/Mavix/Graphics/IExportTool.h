#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/IMeshTool.h>

#include <string>

namespace Mavix::Graphics {

// Writes the model to a mesh file; the format follows the target's suffix.
class MVX_YGS_EXPORT IExportTool : public IMeshTool {
public:
    ~IExportTool() override;
    virtual void setCoordSysType(int type) = 0; // CoordSysType
    virtual void setYUp(bool yUp) = 0;
    virtual void setNoMaps(bool noMaps) = 0;
    // packageCopy: also write the exported mesh as a package there (may be
    // empty); textureBaseName: base name of written textures (empty: the target's).
    virtual void setOutput(const std::wstring& target, const std::wstring& packageCopy,
                           const std::wstring& textureBaseName) = 0;
    virtual void setNoMapSource(bool noMapSource) = 0;
};

} // namespace Mavix::Graphics
