// The chain's steps built so far, run one after another in one working folder
// with the argument lists the reconstruction chain passes.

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

QStringList Arguments(const QString& pattern, const QString& project)
{
    return QString(pattern).arg(project).split('*', Qt::SkipEmptyParts);
}

TEST(EngineChainTest, StepsFromThePoseToTheRemeshedSurface)
{
    QTemporaryDir project, work;
    QString error;
    ASSERT_TRUE(WriteStitchFile(project.filePath("pose"), RingScene(), error)) << qPrintable(error);
    // The chain writes "%1\pose" with a literal backslash.
    const struct {
        const char* program;
        const char* pattern;
    } steps[] = {
        {"Z10B2.exe", "%1\\pose*--decimate*250*"},
        {"Z10A4.exe", "--input*pkfile.ply*--bbox*bbox.txt*--coverage*0.800000*"},
        {"Z10B3.exe", "--in*dump.bnpts*--out*coarse.ply*--depth*10*--density*--verbose*"},
        {"Z10B4.exe", "--in*coarse.ply*--out*coarse_tmp.ply*--trim*9*"},
        {"Z10B5.exe", "--in*coarse_tmp.ply*--out*coarse_clean.ply*-c*20000*"},
        {"Z10A8.exe",
         "--tolerance*0.1*--input*coarse_clean.ply*--output*simplified.ply*--valenceMax*15*--constraint*1*"},
        {"Z10A9.exe", "-i*simplified.ply*-o*remeshed.ply*--flipInversedTriangles*140*--flipObtuseTriangles*160*"
                      "--mergeFlatTriangles*15*--flip3dObtuseTriangles*165*--fixDegeneracies*--fixSharpEdges*110*"
                      "--moderateValence*15*"},
    };
    for (const auto& step : steps) {
        const ProgramRun run =
            RunProgram(EngineProgram(step.program), Arguments(step.pattern, project.path()), work.path());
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
