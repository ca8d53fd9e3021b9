// The chain's steps built so far, run one after another in one working folder
// with the argument lists the reconstruction chain passes.

#include "EngineChainSteps.h"
#include "EngineTestSupport.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// Points on a unit sphere seen by a ring of eight cameras at distance 5;
// each point is seen by the cameras on its side.
StitchScene RingScene()
{
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
    std::vector<std::array<double, 3>> centres;
    for (int id = 0; id < 8; ++id) {
        const double angle = id * M_PI / 4;
        const std::array<double, 3> centre{5 * std::cos(angle), 5 * std::sin(angle), id % 2 ? 2.0 : -2.0};
        StitchImage image;
        image.id = id + 1;
        image.camera = 1;
        image.translation = {-centre[0], -centre[1], -centre[2]};
        image.registered = true;
        image.path = QString("photo%1.jpg").arg(id + 1);
        scene.images.push_back(image);
        centres.push_back(centre);
    }
    const int count = 2000;
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        const double z = 1.0 - 2.0 * (i + 0.5) / count;
        const double r = std::sqrt(1.0 - z * z);
        StitchPoint point;
        point.position = {r * std::cos(golden * i), r * std::sin(golden * i), z};
        for (size_t c = 0; c < centres.size(); ++c) {
            double facing = 0;
            for (size_t axis = 0; axis < 3; ++axis)
                facing += point.position[axis] * (centres[c][axis] - point.position[axis]);
            if (facing > 0)
                point.images.push_back(int(c) + 1);
        }
        point.error = 0.5;
        if (!point.images.empty())
            scene.points.push_back(point);
    }
    return scene;
}

TEST(EngineChainTest, StepsFromThePoseToTheRemeshedSurface)
{
    QTemporaryDir project, work;
    QString error;
    ASSERT_TRUE(WriteStitchFile(project.filePath("pose"), RingScene(), error)) << qPrintable(error);
    // The chain's steps but the bundle adjustment, which needs colmap (the
    // pose's cameras stand as they are), and the package, which needs photos.
    for (const EngineStep& step : ChainSteps()) {
        const QString program(step.program);
        if (program == "Z10A3.exe" || program == "Z10B1.exe")
            continue;
        const ProgramRun run =
            RunProgram(EngineProgram(program), ChainStepArguments(step.pattern, project.path()), work.path());
        ASSERT_EQ(run.exitCode, 0) << step.program << ": " << run.output.constData();
    }
    // 250 sparse points give a draft surface: close to the sphere on the whole,
    // bulging a little where the cameras saw few points.
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(work.filePath("remeshed.ply"), result));
    EXPECT_GE(result.mesh.n_faces(), 100u);
    double errorSum = 0;
    for (auto vertex : result.mesh.vertices()) {
        const double error = std::abs(double(result.mesh.point(vertex).norm()) - 1.0);
        errorSum += error;
        EXPECT_LT(error, 0.3);
    }
    EXPECT_LT(errorSum / double(result.mesh.n_vertices()), 0.05);
}

} // namespace
