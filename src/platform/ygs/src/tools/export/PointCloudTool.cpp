#include "PointCloudTool.h"

#include "ExportOutput.h"
#include "PointCloud.h"

#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <QString>

#include <cmath>

namespace Mavix::Graphics {

namespace {

// A sampling beyond this is a mistake, not a wish: the file would not fit on a disk.
constexpr double kMaxPoints = 2.0e9;

} // namespace

PointCloudTool::PointCloudTool(QvmScene* scene) : ToolBase(EQvmToolKind::PointCloud, scene) {}

PointCloudTool::~PointCloudTool()
{
    waitForIdle();
}

int32_t PointCloudTool::onStart()
{
    if (m_target.empty() || !(m_sampling >= 1.0 && m_sampling <= kMaxPoints))
        return eOpInvalidInput;
    return eOpSuccess;
}

int32_t PointCloudTool::doWork()
{
    const auto data = workingData();
    if (!data || data->mesh.n_vertices() == 0)
        return eOpInvalidInput;
    IO::ModelData copy = *data;
    ExportOutput::toTargetFrame(copy, eCoordSysWorld, Objects::Matrix4<double>());
    auto points = IO::sampleSurface(copy, size_t(std::llround(m_sampling)));
    // The formats have no word for a unit: the numbers are in the model's.
    const double perMillimetre = Ostrel::Veridane::Common::QVUnitService::convertUnits(
        1.0, Ostrel::Veridane::Common::UT_Millimeter, copy.unit, 1);
    if (perMillimetre != 1.0)
        for (CloudPoint& point : points)
            point.position *= float(perMillimetre);
    const auto format = m_writer == PTS ? EPointCloudFormat::PTS : EPointCloudFormat::XYZ;
    std::string error;
    if (writePointCloud(points, m_target, format, error))
        return eOpSuccess;
    ExportOutput::logWarning(L"point cloud " + m_target + L" not written: "
                             + QString::fromStdString(error).toStdWString());
    return eOpIOError;
}

} // namespace Mavix::Graphics
