/*
 * Reads, writes, converts and compares meshes on behalf of the converter tests. A test writes a
 * source with WriteText or WriteMesh, converts it, loads the result through ReadPackage and hands
 * the bounds of both meshes to CompareScaledBounds. The file helpers reduce the outcome to a bool,
 * while the comparison returns text that describes the first axis that is off.
 */
#include "ConverterTestSupport.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <QFile>

#include <QvmConverterUtil.h>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace ConverterTest {

Bounds BoundsOf(const Mavix::IO::QvmTriMesh& mesh)
{
    Bounds bounds;
    // The first point seeds the box. Starting from the zero box instead would pull in the origin:
    // points from 5 to 9 would give 0 to 9. A mesh without vertices keeps the zero box.
    bool first = true;
    for (auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        if (first) {
            bounds.min = bounds.max = p;
            first = false;
        }
        bounds.min.minimize(p);
        bounds.max.maximize(p);
    }
    return bounds;
}

std::string CompareScaledBounds(const Bounds& a, double factor, const Bounds& b, double tolerance)
{
    // The slack follows the scaled diagonal: a diagonal of 5 at factor 10 and tolerance 1e-4
    // allows 0.005 per side. The floor keeps it above zero for a box without extent.
    const double size = std::max(1e-9, double((a.max - a.min).norm()) * factor);
    for (int k = 0; k < 3; ++k) {
        const double expectedMin = double(a.min[k]) * factor, expectedMax = double(a.max[k]) * factor;
        if (std::abs(expectedMin - double(b.min[k])) > tolerance * size
            || std::abs(expectedMax - double(b.max[k])) > tolerance * size) {
            std::ostringstream text;
            text << "axis " << k << ": expected [" << expectedMin << ", " << expectedMax << "], got [" << b.min[k]
                 << ", " << b.max[k] << "]";
            return text.str();
        }
    }
    return {};
}

bool ReadPackage(const QString& path, Mavix::IO::ModelData& out)
{
    return Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), out, {}) == Mavix::IO::eMeshLoaded;
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool WriteMesh(const Mavix::IO::ModelData& model, const QString& path, bool binary)
{
    Mavix::IO::Formats::WriteOptions options;
    options.binary = binary;
    std::string error;
    return Mavix::IO::Formats::writeMesh(model, path.toStdWString(), options, error);
}

bool ConvertDefault(const QString& source, QString& target)
{
    std::wstring written = target.toStdWString();
    const bool converted =
        QvmConverterUtil::createQVM(source.toStdWString(), L"", written, Ostrel::Veridane::Common::UT_Millimeter, 1.0f,
                                    Mavix::Objects::Vector3<float>(0, 0, 1), false);
    // Handed back even after a failure, so the caller's target may have changed either way.
    target = QString::fromStdWString(written);
    return converted;
}

} // namespace ConverterTest
