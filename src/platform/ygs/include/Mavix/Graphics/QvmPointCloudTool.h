#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/IMeshTool.h>

#include <string>

namespace Mavix::Graphics {

// Samples the model's surface into a point-cloud text file.
class MVX_YGS_EXPORT QvmPointCloudTool : public IMeshTool {
public:
    enum Writer { XYZ, PTS };
    ~QvmPointCloudTool() override;
    virtual void setTarget(const std::wstring& path) = 0;
    // The number of points to write.
    virtual void setSampling(double sampling) = 0;
    // Points per square metre of the model's real surface instead (the
    // model's area in its unit, as square metres, times the density; at
    // least one point). A density of 0 goes back to setSampling's count.
    virtual void setDensity(double pointsPerSquareMetre) = 0;
    virtual void setWriter(Writer writer) = 0;
};

} // namespace Mavix::Graphics
