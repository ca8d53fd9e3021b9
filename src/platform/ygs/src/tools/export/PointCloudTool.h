#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/QvmPointCloudTool.h>

#include <string>

namespace Mavix::Graphics {

// Writes points sampled from the model's surface, in world millimetres, as
// XYZ or PTS text.
class PointCloudTool final : public ToolBase<QvmPointCloudTool> {
public:
    explicit PointCloudTool(QvmScene* scene);
    ~PointCloudTool() override;

    void setTarget(const std::wstring& path) override { m_target = path; }
    void setSampling(double sampling) override { m_sampling = sampling; }
    void setDensity(double pointsPerSquareMetre) override { m_density = pointsPerSquareMetre; }
    void setWriter(Writer writer) override { m_writer = writer; }

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    std::wstring m_target;
    double m_sampling = 10000.0;
    double m_density = 0.0; // points per square metre; 0: m_sampling points
    Writer m_writer = XYZ;
};

} // namespace Mavix::Graphics
