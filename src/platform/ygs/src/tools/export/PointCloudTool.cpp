#include "PointCloudTool.h"

#include "ExportOutput.h"
#include "PointCloud.h"

#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

namespace {

// A sampling beyond this is a mistake, not a wish: the file would not fit on a disk.
constexpr double kMaxPoints = 2.0e9;

// Square millimetres in a square metre.
constexpr double kMm2PerM2 = 1.0e6;

// The surface area of the mesh in the square of its coordinates' unit.
double SurfaceArea(const IO::QvmTriMesh& mesh)
{
    double area = 0.0;
    for (const auto face : mesh.faces()) {
        auto corner = mesh.cfv_iter(face);
        const OpenMesh::Vec3d a = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(*corner));
        const OpenMesh::Vec3d b = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(*++corner));
        const OpenMesh::Vec3d c = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(*++corner));
        area += 0.5 * OpenMesh::cross(b - a, c - a).norm();
    }
    return area;
}

} // namespace

PointCloudTool::PointCloudTool(QvmScene* scene) : ToolBase(EQvmToolKind::PointCloud, scene) {}

PointCloudTool::~PointCloudTool()
{
    waitForIdle();
}

int32_t PointCloudTool::onStart()
{
    if (m_target.empty())
        return eOpInvalidInput;
    if (m_density != 0.0)
        return m_density > 0.0 && std::isfinite(m_density) ? eOpSuccess : eOpInvalidInput;
    if (!(m_sampling >= 1.0 && m_sampling <= kMaxPoints))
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
    double count = m_sampling;
    if (m_density > 0.0) {
        // The mesh holds millimetres whatever unit the model is shown in.
        count = std::max(1.0, std::round(SurfaceArea(copy.mesh) / kMm2PerM2 * m_density));
        if (!(count <= kMaxPoints)) {
            ExportOutput::logWarning(L"point cloud " + m_target + L" not written: " + std::to_wstring(count)
                                     + L" points are too many");
            return eOpInvalidInput;
        }
    }
    auto points = IO::sampleSurface(copy, size_t(std::llround(count)));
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
