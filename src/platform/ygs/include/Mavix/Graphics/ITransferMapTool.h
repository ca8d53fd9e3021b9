#pragma once

#include <mvx_ygs_export.h>

#include <string>

namespace Mavix::Graphics {

// Map transfer (baking) of an export tool; reached by a cast from it.
class MVX_YGS_EXPORT ITransferMapTool {
public:
    virtual ~ITransferMapTool();
    virtual void setMaps(bool diffuse, bool normal, bool displacement) = 0;
    virtual void setMapOptions(bool ambientOcclusionMap, bool ambientOcclusionInDiffuse) = 0;
    virtual void setMapOptionC(bool luminanceNormalized) = 0;
    virtual void setMapSize(int width, int height) = 0;
    virtual void setMultipleImages(bool multiple) = 0;
    virtual void setMapSource(const std::wstring& packagePath) = 0;
    virtual bool isRunning() const = 0; // any thread
    virtual float progress() const = 0; // any thread
};

} // namespace Mavix::Graphics
