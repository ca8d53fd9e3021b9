// Scan projects that hold only points are meshed by surface reconstruction,
// which must end on any cloud and can be stopped.

#include "KernelTestLog.h"

#include <Mavix/Converter/ScanProject.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <atomic>
#include <chrono>
#include <cmath>

namespace {

using namespace Mavix::Converter;
namespace Common = Ostrel::Veridane::Common;
using Vec = Mavix::Objects::Vector3<float>;

// Points on a sphere of radius 10 with outward normals (or, with `spread` 0,
// every point at its centre).
ScanPointCloud SphereScan(int count, float spread, bool withNormals)
{
    ScanPointCloud scan;
    scan.name = "scan";
    // Turning by the golden angle from one point to the next spreads them evenly, without lining
    // them up in columns.
    const float golden = 2.39996323f;
    for (int i = 0; i < count; ++i) {
        // Heights are the middles of `count` equal bands, which cover equal areas on a sphere. For
        // 2000 points they run from 0.9995 down to -0.9995, so no point sits on a pole and the
        // root below stays above zero.
        const float z = 1.0f - 2.0f * (float(i) + 0.5f) / float(count);
        const float r = std::sqrt(1.0f - z * z);
        const Vec direction(r * std::cos(golden * float(i)), r * std::sin(golden * float(i)), z);
        // The centre is away from the origin. With `spread` 0 the positions coincide there, while
        // the normals still point in different directions.
        scan.positions.push_back(Vec(1, 2, 3) + direction * (10.0f * spread));
        if (withNormals)
            scan.normals.push_back(direction);
    }
    return scan;
}

// An empty path stands for a failed write, so a caller can check it before converting.
QString WriteProject(const QTemporaryDir& folder, const ScanPointCloud& scan)
{
    ScanProjectData project;
    project.scans.push_back(scan);
    const QString path = folder.filePath("points.qvp");
    std::string error;
    return ScanProject::write(project, path.toStdWString(), error) ? path : QString();
}

// The path the converter writes back is dropped; the tests look for the file under the name they
// asked for.
bool Convert(const QString& source, const QString& target)
{
    std::wstring written = target.toStdWString();
    return QvmConverterUtil::createQVM(source.toStdWString(), L"", written, Common::UT_Millimeter, 1.0f, {0, 0, 1},
                                       false);
}

// Restores the default limits when a test ends.
class ScanReconstruction : public testing::Test {
protected:
    // The limits outlast a test, and the cancel flag is a local of the test body that is gone by
    // now. Resetting to null keeps a later conversion from following that pointer.
    void TearDown() override { QvmConverterUtil::setReconstructionLimits(nullptr, std::chrono::milliseconds(0)); }
};

struct CoincidentCase {
    const char* name;
    bool withNormals;
};

// The parameter comes through WithParamInterface because TestWithParam brings its own
// testing::Test base, which would clash with the fixture's.
class CoincidentPoints : public ScanReconstruction, public testing::WithParamInterface<CoincidentCase> {};

TEST_P(CoincidentPoints, EndWithAClearFailure)
{
    QTemporaryDir folder;
    // Spread 0 puts 5000 points on one spot. Their number is ample, so it is the lack of distinct
    // ones that must be noticed.
    const QString source = WriteProject(folder, SphereScan(5000, 0.0f, GetParam().withNormals));
    ASSERT_FALSE(source.isEmpty());
    const QString target = folder.filePath("out.qvm");
    EXPECT_FALSE(Convert(source, target));
    EXPECT_NE(QvmConverterUtil::lastError().find("distinct points"), std::string::npos)
        << QvmConverterUtil::lastError();
    // A refused project must not leave a partial package behind.
    EXPECT_FALSE(QFileInfo::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Clouds, CoincidentPoints,
                         testing::Values(CoincidentCase{"WithNormals", true}, CoincidentCase{"WithoutNormals", false}),
                         [](const testing::TestParamInfo<CoincidentCase>& info) { return info.param.name; });

TEST_F(ScanReconstruction, MeshesASphereWithinItsLimits)
{
    QTemporaryDir folder;
    const QString source = WriteProject(folder, SphereScan(2000, 1.0f, true));
    const std::atomic<bool> cancel{false};
    // Both limits are in force but neither should strike: the flag stays false and five minutes
    // are generous for 2000 points.
    QvmConverterUtil::setReconstructionLimits(&cancel, std::chrono::minutes(5));
    ASSERT_TRUE(Convert(source, folder.filePath("out.qvm"))) << QvmConverterUtil::lastError();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("out.qvm")));
}

TEST_F(ScanReconstruction, StopsWhenCancelled)
{
    QTemporaryDir folder;
    const QString source = WriteProject(folder, SphereScan(3000, 1.0f, true));
    // The flag is raised before the conversion starts, so the outcome does not depend on timing.
    const std::atomic<bool> cancel{true};
    QvmConverterUtil::setReconstructionLimits(&cancel, std::chrono::milliseconds(0));
    EXPECT_FALSE(Convert(source, folder.filePath("out.qvm")));
    EXPECT_NE(QvmConverterUtil::lastError().find("cancelled"), std::string::npos) << QvmConverterUtil::lastError();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("out.qvm")));
}

TEST_F(ScanReconstruction, StopsAtItsTimeBound)
{
    QTemporaryDir folder;
    const QString source = WriteProject(folder, SphereScan(3000, 1.0f, false));
    // Without a cancel flag, the one-millisecond bound is what has to end the work, and the error
    // text must say so.
    QvmConverterUtil::setReconstructionLimits(nullptr, std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Convert(source, folder.filePath("out.qvm")));
    EXPECT_NE(QvmConverterUtil::lastError().find("time bound"), std::string::npos) << QvmConverterUtil::lastError();
    // The work may overrun its bound until it next looks at the clock. Twenty seconds leave room
    // for slow machines yet still catch a run that ignores the bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
