/*
 * Runs the export, decimation, quad mesh and point cloud tools against small generated or loaded
 * meshes and judges them by the files they leave on disk. A fixture starts the graphics system,
 * holds the tools controller and gives a test its own temporary folder. A typical test builds a
 * scene from mesh data, asks the controller for a tool, sets its options, runs Execute and reads
 * the written file back to compare sizes, positions, units, colours or face counts. Parameterised
 * suites derive from the fixture and take one case struct per run. Settings must be made before
 * Execute, and tools in a composite run in the order they were added.
 */
#include "TestMeshes.h"

#include <Mavix/Graphics/ICompositeTool.h>
#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IQuadMeshTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/ITransferMapTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmPointCloudTool.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/SurfaceColor.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

using namespace Mavix::Graphics;
using Mavix::IO::ModelData;

namespace {

class ExportTools : public ::testing::Test {
protected:
    // Initialize comes before toolsController is asked for. A fatal failure here makes GoogleTest
    // skip the test body, so the tests can use the folder without checking it again.
    void SetUp() override
    {
        GetYgsCtrl()->Initialize();
        m_tools = GetYgsCtrl()->toolsController();
        ASSERT_TRUE(m_dir.isValid());
    }

    // A scene whose main model is `data`, moved by `offset`.
    Hwx::Objects::AutoPtr<QvmScene> sceneWith(ModelData data, const OpenMesh::Vec3d& offset = {0, 0, 0})
    {
        // Replaces whatever transform the data carried. The vertices keep their own numbers, so
        // the offset shows up only where the transform is applied, as in an export in world
        // coordinates.
        data.transform = Mavix::Objects::Matrix4<double>::Translation({offset[0], offset[1], offset[2]});
        Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene());
        // The parameter was taken by value, so moving it here leaves a caller's named mesh whole:
        // the bake tests pass their quad and still compare against it afterwards.
        auto model = QvmModel::create(std::make_shared<ModelData>(std::move(data)));
        // EXPECT rather than ASSERT, because an ASSERT returns nothing and this function must
        // return a scene. A failure is recorded and the test goes on.
        EXPECT_TRUE(scene->addSceneItem(model.get(), eSceneItemModel));
        return scene;
    }

    // Fingerprint of the main model's geometry, for telling whether a run changed the scene. It is
    // 0 when there is no main model or it is not a QvmModel.
    static uint64_t sceneHash(QvmScene* scene)
    {
        auto* model = dynamic_cast<QvmModel*>(scene->getMainModel());
        return model ? TestMeshes::geometryHash(*model->snapshot()) : 0;
    }

    // The scene must have a main model, as the pointer is used unchecked.
    static size_t sceneFaces(QvmScene* scene) { return size_t(scene->getMainModel()->getFaceCount()); }

    // Full path of a file in this test's folder. Two tests may use the same name, since each
    // fixture object has its own folder and removes it when destroyed.
    std::wstring path(const char* name) const { return m_dir.filePath(name).toStdWString(); }

    // Reads a written mesh with the default options. A failed read is recorded with the reader's
    // message, and the caller still gets the data object, perhaps empty, so the later checks run
    // too.
    static ModelData readBack(const std::wstring& file)
    {
        ModelData data;
        std::string error;
        EXPECT_TRUE(Mavix::IO::Formats::readMesh(file, data, {}, error)) << error;
        return data;
    }

    // Middle of the bounding box, not the mean of the vertices, so uneven vertex density does not
    // shift it.
    static OpenMesh::Vec3f centre(const ModelData& data)
    {
        // The limits start inside out so that the first vertex replaces both. With no vertices
        // they cancel out and the centre comes out as 0, 0, 0.
        OpenMesh::Vec3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        for (auto v : data.mesh.vertices()) {
            lo.minimize(data.mesh.point(v));
            hi.maximize(data.mesh.point(v));
        }
        return (lo + hi) * 0.5f;
    }

    // Non-empty lines of a text file. A final line break adds no entry, which the tests that
    // compare exact line counts depend on. The file is opened without text translation, so a
    // carriage return would stay at the end of its line.
    static QStringList lines(const std::wstring& file)
    {
        QFile f(QString::fromStdWString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Fetched again in SetUp for each test and not deleted by the fixture. The tools it creates
    // are what the tests own.
    IToolsController* m_tools = nullptr;
    QTemporaryDir m_dir;
};

// One choice of coordinate system and up axis, with the place where the box's centre must land in
// the file. The name becomes the test's suffix, so it has to be unique in the suite and made of
// letters, digits or underscores.
struct FrameCase {
    const char* name;
    int coordSysType;
    bool yUp;
    OpenMesh::Vec3f expectedCentre;
};

class ExportFrames : public ExportTools, public ::testing::WithParamInterface<FrameCase> {};

// A box (2 x 4 x 6, so that the axes tell apart) at (100, 20, 5); the UCS is
// turned so that world +x is up and world -y the front.
TEST_P(ExportFrames, GeometryIsWrittenInTheAskedFrame)
{
    ModelData box = TestMeshes::cube(1.0f);
    // Stretches the unit cube about its own origin, so the centre stays at 0 and the offset given
    // to sceneWith alone decides where the box lies in the world.
    for (auto v : box.mesh.vertices()) {
        auto p = box.mesh.point(v);
        box.mesh.set_point(v, {p[0] * 2, p[1] * 4, p[2] * 6});
    }
    auto scene = sceneWith(std::move(box), {100, 20, 5});
    scene->setUCS({1, 0, 0}, {0, -1, 0});
    // The test owns a tool that it runs by itself, hence the unique_ptr.
    std::unique_ptr<IExportTool> tool(m_tools->createMeshExportTool(scene.get()));
    ASSERT_TRUE(tool);
    tool->setCoordSysType(GetParam().coordSysType);
    tool->setYUp(GetParam().yUp);
    tool->setNoMaps(false);
    // The suffix of the first path picks the format. The second path would receive a package copy,
    // and left empty it asks for none.
    tool->setOutput(path("frame.obj"), L"", L"");
    ASSERT_EQ(tool->Execute(), eOpSuccess);
    const ModelData written = readBack(path("frame.obj"));
    const auto c = centre(written);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(c[k], GetParam().expectedCentre[k], 1e-3f) << k;
    // Both UCS cases expect the centre at the origin, where it would stay however the axes were
    // turned. The three different edge lengths are what show which world axis went where.
    OpenMesh::Vec3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (auto v : written.mesh.vertices()) {
        lo.minimize(written.mesh.point(v));
        hi.maximize(written.mesh.point(v));
    }
    // In the UCS, up (world x, extent 2) is z and -front (world y, extent 4) is y.
    const OpenMesh::Vec3f extent = hi - lo;
    // World z, with extent 6, is the axis left over and must come out as x.
    if (GetParam().coordSysType == eCoordSysUCS && !GetParam().yUp) {
        EXPECT_NEAR(extent[2], 2.0f, 1e-3f);
        EXPECT_NEAR(extent[1], 4.0f, 1e-3f);
        EXPECT_NEAR(extent[0], 6.0f, 1e-3f);
    }
    if (GetParam().coordSysType == eCoordSysWorld && GetParam().yUp) {
        EXPECT_NEAR(extent[1], 6.0f, 1e-3f); // world z became y
    }
}

// With y up a world point (x, y, z) is written as (x, z, -y), so (100, 20, 5) becomes (100, 5,
// -20). In the UCS the box's centre is the origin, with or without the swap.
INSTANTIATE_TEST_SUITE_P(Frames, ExportFrames,
                         ::testing::Values(FrameCase{"World", eCoordSysWorld, false, {100, 20, 5}},
                                           FrameCase{"WorldYUp", eCoordSysWorld, true, {100, 5, -20}},
                                           FrameCase{"UCS", eCoordSysUCS, false, {0, 0, 0}},
                                           FrameCase{"UCSYUp", eCoordSysUCS, true, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Exports the same model twice in one run, as a mesh without maps and as a package. The mesh must
// come back without texture coordinates, the package with as many faces as the scene's model.
TEST_F(ExportTools, WritesThePackageCopyAndHonoursNoMaps)
{
    auto scene = sceneWith(TestMeshes::uvSphere(10.0f, 16, 8));
    std::unique_ptr<IExportTool> tool(m_tools->createMeshExportTool(scene.get()));
    tool->setNoMaps(true);
    tool->setOutput(path("plain.ply"), path("copy.qvm"), L"");
    ASSERT_EQ(tool->Execute(), eOpSuccess);
    EXPECT_FALSE(readBack(path("plain.ply")).hasUVs);
    ModelData copy;
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(path("copy.qvm"), copy, {}), Mavix::IO::eMeshLoaded);
    EXPECT_EQ(copy.mesh.n_faces(), sceneFaces(scene.get()));
}

struct UnitCase {
    const char* name;
    const char* file;
    Ostrel::Veridane::Common::UnitType unit;
    // When false, the file is expected to hold no unit and the test reads its numbers as
    // millimetres, so stated must then be UT_Millimeter.
    bool states;                               // the file says what its numbers are in
    Ostrel::Veridane::Common::UnitType stated; // what it says
};

class ExportUnits : public ExportTools, public ::testing::WithParamInterface<UnitCase> {};

// A box of 2 x 4 x 6 mm on a model set to a unit: the numbers of the file
// are in that unit and the file states it, so that the file's numbers taken
// in the stated unit are the model's size again; a model in millimetres
// states nothing (FBX states even millimetres, in its unit scale). The
// package copy keeps millimetres and the unit.
TEST_P(ExportUnits, TheFileReadsBackInTheModelsSize)
{
    const UnitCase& c = GetParam();
    ModelData box = TestMeshes::cube(1.0f);
    for (auto v : box.mesh.vertices()) {
        auto p = box.mesh.point(v);
        box.mesh.set_point(v, {p[0] * 2, p[1] * 4, p[2] * 6});
    }
    // Only labels the model: the vertices remain in millimetres. In an inch case the 2 mm edge has
    // to be written as 2 / 25.4 = 0.0787.
    box.unit = c.unit;
    auto scene = sceneWith(std::move(box), {100, 20, 5});
    std::unique_ptr<IExportTool> tool(m_tools->createMeshExportTool(scene.get()));
    ASSERT_TRUE(tool);
    tool->setCoordSysType(eCoordSysWorld);
    tool->setNoMaps(true);
    tool->setOutput(path(c.file), path("copy.qvm"), L"");
    ASSERT_EQ(tool->Execute(), eOpSuccess);

    const ModelData written = readBack(path(c.file));
    // Stays UT_Unknown unless the file names a unit. Having none is not an error, so problem must
    // be empty in both outcomes.
    Ostrel::Veridane::Common::UnitType stated = Ostrel::Veridane::Common::UT_Unknown;
    std::string problem;
    EXPECT_EQ(Mavix::IO::Formats::readFileUnit(path(c.file), stated, problem), c.states) << problem;
    EXPECT_TRUE(problem.empty()) << problem;
    const Ostrel::Veridane::Common::UnitType fileUnit = c.states ? stated : Ostrel::Veridane::Common::UT_Millimeter;
    EXPECT_EQ(fileUnit, c.stated);
    // Millimetres in one unit of the file: 25.4 for inches, 1000 for metres, 0.001 for
    // micrometres. For inches 0.0787 * 25.4 gives back the 2 mm of the model.
    const double perUnit = Ostrel::Veridane::Common::QVUnitService::convertUnits(
        1.0, fileUnit, Ostrel::Veridane::Common::UT_Millimeter, 1);
    OpenMesh::Vec3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (auto v : written.mesh.vertices()) {
        lo.minimize(written.mesh.point(v));
        hi.maximize(written.mesh.point(v));
    }
    const double expected[3] = {2, 4, 6};
    const double centre[3] = {100, 20, 5};
    for (int k = 0; k < 3; ++k) {
        // The tolerance is relative, one part in ten thousand, so the 6 mm edge may be off by
        // 0.0006 mm. A fixed tolerance in file units would mean something different for metres
        // than for micrometres.
        EXPECT_NEAR(double(hi[k] - lo[k]) * perUnit, expected[k], 1e-4 * expected[k]) << k;
        EXPECT_NEAR(double(hi[k] + lo[k]) * 0.5 * perUnit, centre[k], 1e-4 * centre[k]) << k;
    }

    ModelData copy;
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(path("copy.qvm"), copy, {}), Mavix::IO::eMeshLoaded);
    EXPECT_EQ(copy.unit, c.unit);
    // No conversion here: the package's numbers are compared as millimetres directly, even when
    // its unit says inches. Sizes are checked, not the position.
    OpenMesh::Vec3f clo(1e30f, 1e30f, 1e30f), chi(-1e30f, -1e30f, -1e30f);
    for (auto v : copy.mesh.vertices()) {
        clo.minimize(copy.mesh.point(v));
        chi.maximize(copy.mesh.point(v));
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(double(chi[k] - clo[k]), expected[k], 1e-4 * expected[k]) << k;
}

// Several cases share a file name, which is harmless because each runs in its own folder. The OBJ
// in millimetres is the one case that expects no stated unit.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportUnits,
    ::testing::Values(
        UnitCase{"ObjInches", "unit.obj", Ostrel::Veridane::Common::UT_Inch, true, Ostrel::Veridane::Common::UT_Inch},
        UnitCase{"PlyInches", "unit.ply", Ostrel::Veridane::Common::UT_Inch, true, Ostrel::Veridane::Common::UT_Inch},
        UnitCase{"StlInches", "unit.stl", Ostrel::Veridane::Common::UT_Inch, true, Ostrel::Veridane::Common::UT_Inch},
        UnitCase{"OffInches", "unit.off", Ostrel::Veridane::Common::UT_Inch, true, Ostrel::Veridane::Common::UT_Inch},
        UnitCase{"ObjMetres", "unit.obj", Ostrel::Veridane::Common::UT_Meter, true, Ostrel::Veridane::Common::UT_Meter},
        UnitCase{"PlyMicrometres", "unit.ply", Ostrel::Veridane::Common::UT_Micrometer, true,
                 Ostrel::Veridane::Common::UT_Micrometer},
        UnitCase{"StlCentimetres", "unit.stl", Ostrel::Veridane::Common::UT_Centimeter, true,
                 Ostrel::Veridane::Common::UT_Centimeter},
        UnitCase{"ObjMillimetres", "unit.obj", Ostrel::Veridane::Common::UT_Millimeter, false,
                 Ostrel::Veridane::Common::UT_Millimeter},
        UnitCase{"FbxInches", "unit.fbx", Ostrel::Veridane::Common::UT_Inch, true, Ostrel::Veridane::Common::UT_Inch},
        UnitCase{"FbxMetres", "unit.fbx", Ostrel::Veridane::Common::UT_Meter, true, Ostrel::Veridane::Common::UT_Meter},
        UnitCase{"FbxMillimetres", "unit.fbx", Ostrel::Veridane::Common::UT_Millimeter, true,
                 Ostrel::Veridane::Common::UT_Millimeter}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case has a single thing wrong, so the returned code can be traced to one cause. The target
// is relative to the test's folder.
struct FailureCase {
    const char* name;
    const char* target;
    bool withModel;
    bool normalMap;
    int32_t expected;
};

class ExportFailures : public ExportTools, public ::testing::WithParamInterface<FailureCase> {};

// Execute must return the code for the particular cause, not just some failure, and must leave no
// file at the target.
TEST_P(ExportFailures, ReportTheReason)
{
    const FailureCase& c = GetParam();
    Hwx::Objects::AutoPtr<QvmScene> scene =
        c.withModel ? sceneWith(TestMeshes::cube(10.0f)) : Hwx::Objects::AutoPtr<QvmScene>(new QvmScene());
    // Opening and closing creates an empty regular file named "plain". The target "plain/mesh.stl"
    // then runs through something that is not a folder, so it cannot be created.
    QFile blocker(m_dir.filePath("plain")); // a file where a folder would be: unwritable even for root
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<IExportTool> tool(m_tools->createMeshExportTool(scene.get()));
    // The same object also offers the map settings through a second interface. This pointer owns
    // nothing; tool still frees the object.
    auto* maps = dynamic_cast<ITransferMapTool*>(tool.get());
    ASSERT_NE(maps, nullptr);
    // The flags are, in order, the diffuse, the normal and the displacement map.
    maps->setMaps(false, c.normalMap, false);
    tool->setOutput(path(c.target), L"", L"");
    EXPECT_EQ(tool->Execute(), c.expected);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(c.target)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportFailures,
                         ::testing::Values(FailureCase{"UnknownSuffix", "mesh.abc", true, false, eOpNotSupported},
                                           FailureCase{"NormalMapOutsideObj", "mesh.ply", true, true, eOpNotSupported},
                                           FailureCase{"NoModel", "mesh.obj", false, false, eOpInvalidInput},
                                           FailureCase{"Unwritable", "plain/mesh.stl", true, false, eOpIOError}),
                         [](const auto& info) { return std::string(info.param.name); });

// The diffuse map baked into a new atlas shows the original surface's colours:
// the checker of a textured quad, read back from the written OBJ at the same
// surface points, once as it is and once decimated.
struct BakeCase {
    const char* name;
    float reduction; // 0: no decimation step
    // Used as both width and height of the atlas, in pixels.
    int mapSize;
};

class DiffuseBake : public ExportTools, public ::testing::WithParamInterface<BakeCase> {};

// Bakes the quad's texture, then samples both meshes at the same points in space and compares the
// colours. No offset is given to the scene, so points of the written file can be looked up in the
// original mesh without a transform.
TEST_P(DiffuseBake, ShowsTheOriginalColoursInANewAtlas)
{
    ModelData quad;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(
        QStringLiteral(KVL_TEST_DATA_DIR "/meshes/textured_quad.obj").toStdWString(), quad, {}, error))
        << error;
    ASSERT_FALSE(quad.textures.empty());
    auto scene = sceneWith(quad);
    // Tools passed to addTool are not deleted by the test, unlike a tool run alone, which is held
    // in a unique_ptr. Wrapping them here as well would free them twice.
    std::unique_ptr<ICompositeTool> composite(m_tools->createCompositeTool(scene.get(), 0));
    if (GetParam().reduction > 0) {
        IDecimationTool* decimation = m_tools->createDecimationTool(scene.get());
        decimation->setReduction(GetParam().reduction);
        // The old texture layout need not survive the decimation, because the export bakes the
        // colours into a new atlas.
        decimation->setKeepTextures(false);
        composite->addTool(decimation);
    }
    // Added after the decimation, if there is one, so that it exports the reduced mesh. The other
    // order would write the mesh before it is reduced.
    IExportTool* exportTool = m_tools->createMeshExportTool(scene.get());
    auto* maps = dynamic_cast<ITransferMapTool*>(exportTool);
    ASSERT_NE(maps, nullptr);
    maps->setMaps(true, false, false);
    maps->setMapSize(GetParam().mapSize, GetParam().mapSize);
    exportTool->setOutput(path("baked.obj"), L"", L"");
    composite->addTool(exportTool);
    ASSERT_EQ(composite->Execute(nullptr), eOpSuccess);

    const ModelData baked = readBack(path("baked.obj"));
    ASSERT_TRUE(baked.hasUVs);
    ASSERT_EQ(baked.textures.size(), 1u);
    EXPECT_EQ(baked.textures[0].width, GetParam().mapSize);
    const Mavix::IO::SurfaceColor bakedColour(baked);
    const Mavix::IO::SurfaceColor originalColour(quad);
    // The quad is flat: a point's colour on the original comes from the
    // original face holding it, found by its barycentric weights.
    double difference = 0;
    int samples = 0;
    for (auto face : baked.mesh.faces()) {
        std::array<OpenMesh::Vec3f, 3> corners;
        int n = 0;
        for (auto v : baked.mesh.fv_range(face))
            corners[size_t(n++)] = baked.mesh.point(v);
        // Walks barycentric weights in steps of 0.2 and stops while a + b is at most 0.8, which
        // gives ten points per face, all strictly inside it. The sums go 0.2, 0.4, 0.6, 0.8, 1.0,
        // so float rounding cannot tip one over the 0.9 limit.
        for (float a = 0.1f; a < 0.9f; a += 0.2f) {
            for (float b = 0.1f; a + b < 0.9f; b += 0.2f) {
                const OpenMesh::Vec3f p = corners[0] * (1 - a - b) + corners[1] * a + corners[2] * b;
                for (auto original : quad.mesh.faces()) {
                    std::array<OpenMesh::Vec3f, 3> q;
                    int m = 0;
                    for (auto v : quad.mesh.fv_range(original))
                        q[size_t(m++)] = quad.mesh.point(v);
                    // Weights of p in the original face (in its plane).
                    const OpenMesh::Vec3f e1 = q[1] - q[0], e2 = q[2] - q[0], d = p - q[0];
                    // In OpenMesh | is the dot product. These are the terms of the two equations
                    // that express d as wb * e1 + wc * e2.
                    const float d11 = e1 | e1, d12 = e1 | e2, d22 = e2 | e2, dp1 = d | e1, dp2 = d | e2;
                    const float den = d11 * d22 - d12 * d12;
                    // Solved by Cramer's rule. For a right triangle with legs of length 1 and d =
                    // (0.25, 0.5), d11 = d22 = 1 and d12 = 0, so wb = 0.25, wc = 0.5 and the first
                    // corner gets the remaining 0.25.
                    const float wb = (d22 * dp1 - d12 * dp2) / den, wc = (d11 * dp2 - d12 * dp1) / den;
                    // The small slack keeps a point on the edge shared by two faces from being
                    // lost to rounding. It may then fit both, and the break below makes sure it is
                    // counted once.
                    if (wb < -1e-4f || wc < -1e-4f || wb + wc > 1 + 1e-4f)
                        continue;
                    // The weights have to follow the order in which fv_range gave the corners: the
                    // first corner takes what the other two leave.
                    const auto want = originalColour.atFacePoint(original, {1 - wb - wc, wb, wc});
                    const auto got = bakedColour.atFacePoint(face, {1 - a - b, a, b});
                    for (int k = 0; k < 3; ++k)
                        difference += std::abs(int(want[size_t(k)]) - int(got[size_t(k)]));
                    // Counts channels, not points, so that the quotient below is a mean per
                    // channel.
                    samples += 3;
                    break;
                }
            }
        }
    }
    // Guards the division, and fails the test if no sampled point was found on the original, where
    // a mean would say nothing.
    ASSERT_GT(samples, 0);
    EXPECT_LT(difference / samples, 24.0) << "mean difference per channel";
}

// A reduction of 0 leaves the decimation out of the composite, so the first case tests the bake
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, DiffuseBake,
                         ::testing::Values(BakeCase{"AsItIs", 0.0f, 512}, BakeCase{"Decimated", 0.5f, 256}),
                         [](const auto& info) { return std::string(info.param.name); });

// Normal and displacement maps beside an OBJ, entered in its materials: a flat
// quad's map shows its one normal, and nothing lies off its surface.
TEST_F(ExportTools, NormalAndDisplacementMapsGoBesideTheObj)
{
    ModelData quad;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(
        QStringLiteral(KVL_TEST_DATA_DIR "/meshes/textured_quad.obj").toStdWString(), quad, {}, error))
        << error;
    auto scene = sceneWith(quad);
    std::unique_ptr<IExportTool> tool(m_tools->createMeshExportTool(scene.get()));
    auto* maps = dynamic_cast<ITransferMapTool*>(tool.get());
    maps->setMaps(true, true, true);
    maps->setMapSize(128, 128);
    tool->setOutput(path("maps.obj"), L"", L"");
    ASSERT_EQ(tool->Execute(), eOpSuccess);

    // The material library and the maps take their names from the OBJ: maps.obj gives maps.mtl,
    // maps_normal.png and maps_displacement.png.
    const QStringList library = lines(path("maps.mtl"));
    // Compares whole lines, so a path in front of the file name or other options on the line would
    // fail it.
    EXPECT_TRUE(library.contains("norm maps_normal.png")) << library.join('|').toStdString();
    EXPECT_TRUE(library.contains("disp maps_displacement.png")) << library.join('|').toStdString();
    const QImage normal(m_dir.filePath("maps_normal.png"));
    const QImage displacement(m_dir.filePath("maps_displacement.png"));
    ASSERT_EQ(normal.size(), QSize(128, 128));
    ASSERT_EQ(displacement.size(), QSize(128, 128));

    // The quad's own normal, as the map encodes it, at a texel inside a face.
    const ModelData baked = readBack(path("maps.obj"));
    auto face = *baked.mesh.faces().begin();
    OpenMesh::Vec2f uv(0, 0);
    // A third of each corner's coordinate adds up to the centroid, which lies inside the face and
    // away from the seams of the atlas.
    for (auto h : baked.mesh.fh_range(face))
        uv += baked.mesh.texcoord2D(h) / 3.0f;
    // Image rows count downwards while v counts upwards, hence 1 - v. A uv of (0.25, 0.75) reads
    // pixel (32, 32).
    const QColor texel = normal.pixelColor(int(uv[0] * 128), int((1 - uv[1]) * 128));
    auto v = baked.mesh.fv_range(face).begin();
    // The three declarations are evaluated from left to right, so the iterator yields the corners
    // in winding order. That order decides which way the normal points.
    const OpenMesh::Vec3f a = baked.mesh.point(*v++), b = baked.mesh.point(*v++), c = baked.mesh.point(*v);
    OpenMesh::Vec3f n = ((b - a) % (c - a)).normalized();
    // Maps a component from -1..1 to 0..255: -1 gives 0, 0 gives 128 and 1 gives 255. A normal of
    // (0, 0, 1) is therefore stored as (128, 128, 255).
    const auto channel = [](float x) { return int(std::lround((x * 0.5f + 0.5f) * 255.0f)); };
    EXPECT_NEAR(texel.red(), channel(n[0]), 3);
    EXPECT_NEAR(texel.green(), channel(n[1]), 3);
    EXPECT_NEAR(texel.blue(), channel(n[2]), 3);
    // Mid grey stands for no displacement, and unlike the normal it is checked without tolerance.
    EXPECT_EQ(qGray(displacement.pixel(int(uv[0] * 128), int((1 - uv[1]) * 128))), 128);
}

// A map too small for its faces is refused, and nothing is written.
TEST_F(ExportTools, ABakeTooSmallForItsFacesIsRefused)
{
    auto scene = sceneWith(TestMeshes::uvSphere(10.0f, 48, 24));
    std::unique_ptr<IExportTool> tool(m_tools->createMeshExportTool(scene.get()));
    auto* maps = dynamic_cast<ITransferMapTool*>(tool.get());
    maps->setMaps(true, false, false);
    // Gives 4096 texels for the whole sphere.
    maps->setMapSize(64, 64);
    tool->setOutput(path("small.obj"), L"", L"");
    // Any failure code will do here; what matters is that no OBJ is left behind.
    EXPECT_NE(tool->Execute(), eOpSuccess);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("small.obj")));
}

// The exporter's composite: a decimation, then the export of its result; the
// scene keeps its geometry.
TEST_F(ExportTools, CompositeExportsTheDecimatedCopyAndLeavesTheSceneAlone)
{
    auto scene = sceneWith(TestMeshes::uvSphere(10.0f, 48, 24));
    // Clears any mark left by building the scene, so that a dirty flag at the end could only come
    // from the run.
    scene->setDirty(false);
    const uint64_t before = sceneHash(scene.get());
    const size_t faces = sceneFaces(scene.get());
    std::unique_ptr<ICompositeTool> composite(m_tools->createCompositeTool(scene.get(), 0));
    IDecimationTool* decimation = m_tools->createDecimationTool(scene.get());
    decimation->setReduction(0.5f);
    decimation->setKeepTextures(true);
    composite->addTool(decimation);
    IExportTool* exporter = m_tools->createMeshExportTool(scene.get());
    exporter->setOutput(path("decimated.obj"), L"", L"");
    composite->addTool(exporter);
    ASSERT_EQ(composite->Execute(), eOpSuccess);
    EXPECT_EQ(sceneHash(scene.get()), before);
    EXPECT_FALSE(scene->isDirty());
    // Half the faces, within one percent of that half: 2000 faces would allow 990 to 1010.
    EXPECT_NEAR(double(readBack(path("decimated.obj")).mesh.n_faces()), faces / 2.0, 0.01 * faces / 2.0);
}

struct InPlaceCase {
    const char* name;
    // The suffix alone; the test puts "model." in front of it.
    const char* file;
    bool inComposite;
    bool yUp;
};

class ExportInPlace : public ExportTools, public ::testing::WithParamInterface<InPlaceCase> {
protected:
    // The whole content unaltered, so a difference in line endings or in a binary header counts as
    // a difference too.
    static QByteArray bytesOf(const std::wstring& file)
    {
        QFile f(QString::fromStdWString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

// A model exported as it stands is read in place rather than copied; the file
// must be the one a copy of it would give: the scene's UCS stated (not the
// one the model's data holds), its texture coordinates and unit kept.
TEST_P(ExportInPlace, WritesWhatACopyOfTheModelWould)
{
    ModelData sphere = TestMeshes::uvSphere(10.0f, 16, 8);
    sphere.unit = Ostrel::Veridane::Common::UT_Inch;
    auto scene = sceneWith(std::move(sphere));
    scene->setUCS({1, 0, 0}, {0, 0, 1});
    auto* model = dynamic_cast<QvmModel*>(scene->getMainModel());
    ASSERT_NE(model, nullptr);
    std::shared_ptr<ModelData> copy = model->snapshot();
    // The exporter is to state the scene's UCS, while the writer called directly here gets it from
    // the data. Without these two lines the reference file would state the UCS stored in the
    // model.
    copy->ucsUp = scene->getUCSUp();
    copy->ucsFront = scene->getUCSFront();
    // These options have to match what the exporter is told and what it takes from the model. A
    // setting added on one side alone would make the files differ.
    Mavix::IO::Formats::WriteOptions options;
    options.yUp = GetParam().yUp;
    options.unit = copy->unit;
    // The same name in two folders: an OBJ names its material library after itself.
    const std::string name = std::string("model.") + GetParam().file;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("copy")));
    const std::wstring expected = path(("copy/" + name).c_str());
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::writeMesh(*copy, expected, options, error)) << error;

    const std::wstring target = path(name.c_str());
    IExportTool* exporter = m_tools->createMeshExportTool(scene.get());
    exporter->setYUp(GetParam().yUp);
    exporter->setOutput(target, L"", L"");
    // Just one of these two ends up freeing the exporter: run when it is executed alone, the
    // composite when it was added there. Giving it to both would free it twice.
    std::unique_ptr<ITool> run;
    std::unique_ptr<ICompositeTool> composite;
    if (GetParam().inComposite) {
        composite.reset(m_tools->createCompositeTool(scene.get(), 0));
        composite->addTool(exporter);
        ASSERT_EQ(composite->Execute(), eOpSuccess);
    } else {
        run.reset(exporter);
        ASSERT_EQ(exporter->Execute(), eOpSuccess);
    }
    EXPECT_EQ(bytesOf(target), bytesOf(expected));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportInPlace,
                         ::testing::Values(InPlaceCase{"Ply", "ply", false, false},
                                           InPlaceCase{"PlyInComposite", "ply", true, false},
                                           InPlaceCase{"ObjYUp", "obj", false, true},
                                           InPlaceCase{"ObjInComposite", "obj", true, false},
                                           InPlaceCase{"Stl", "stl", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Run by itself the decimation changes the scene's own model and marks the scene dirty, the
// opposite of its effect inside a composite. The grid has 20 * 20 * 2 = 800 triangles, so half is
// 400, give or take one percent.
TEST_F(ExportTools, DecimationOutsideACompositeEditsTheScene)
{
    auto scene = sceneWith(TestMeshes::gridPlane(20, 50.0f));
    scene->setDirty(false);
    std::unique_ptr<IDecimationTool> tool(m_tools->createDecimationTool(scene.get()));
    tool->setReduction(0.5f);
    ASSERT_EQ(tool->Execute(), eOpSuccess);
    EXPECT_NEAR(double(sceneFaces(scene.get())), 400.0, 4.0);
    EXPECT_TRUE(scene->isDirty());
    // NaN makes both "too small" and "too large" comparisons false, so a plain range check would
    // let it through. It must be refused as invalid input.
    tool->setReduction(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(tool->Execute(), eOpInvalidInput);
}

TEST_F(ExportTools, QuadMeshWritesQuadFaces)
{
    auto scene = sceneWith(TestMeshes::gridPlane(20, 50.0f)); // 800 triangles
    std::unique_ptr<ICompositeTool> composite(m_tools->createCompositeTool(scene.get(), 0));
    IQuadMeshTool* quads = m_tools->createQuadMeshTool(scene.get());
    quads->setQuadEngine(1); // falls back to engine 0
    quads->setTarget(path("quads.obj"));
    quads->setTargetFaceCount(0); // a quarter of the faces: 200 quads
    quads->setCoordSysType(eCoordSysWorld);
    quads->setYUp(true);
    composite->addTool(quads);
    ASSERT_EQ(composite->Execute(), eOpSuccess);
    int quadLines = 0, triangleLines = 0;
    for (const QString& line : lines(path("quads.obj"))) {
        if (!line.startsWith("f "))
            continue;
        // The leading "f" is not a corner: "f 1 2 3 4" splits into five parts and counts as a
        // quad. Faces with another number of corners go to the triangle count.
        const int corners = line.split(' ', Qt::SkipEmptyParts).size() - 1;
        (corners == 4 ? quadLines : triangleLines) += 1;
    }
    // The remesher may leave some triangles, so the count is a lower bound below the 200 asked
    // for.
    EXPECT_GT(quadLines, 150);
    // A quad is worth two triangles: 200 quads make 400, and so do 190 quads with 20 triangles.
    // The sum holds whatever the mix.
    EXPECT_NEAR(double(2 * quadLines + triangleLines), 400.0, 4.0);
    // Run without a composite, since the wrong suffix has to be refused whichever way the tool is
    // started.
    std::unique_ptr<IQuadMeshTool> wrongSuffix(m_tools->createQuadMeshTool(scene.get()));
    wrongSuffix->setTarget(path("quads.stl"));
    EXPECT_EQ(wrongSuffix->Execute(), eOpNotSupported);
}

// A target above half the faces is met too: the faces are split first, the
// surface staying where it was.
TEST_F(ExportTools, AQuadTargetAboveHalfTheFacesIsMet)
{
    auto scene = sceneWith(TestMeshes::gridPlane(20, 50.0f)); // 800 triangles
    std::unique_ptr<ICompositeTool> composite(m_tools->createCompositeTool(scene.get(), 0));
    IQuadMeshTool* quads = m_tools->createQuadMeshTool(scene.get());
    quads->setTarget(path("more.obj"));
    // Pairing 800 triangles yields 400 quads at best, so 1500 is out of reach without more faces.
    // 1500 quads are worth the 3000 triangles checked below.
    quads->setTargetFaceCount(1500);
    quads->setCoordSysType(eCoordSysWorld);
    composite->addTool(quads);
    ASSERT_EQ(composite->Execute(), eOpSuccess);
    int quadLines = 0, triangleLines = 0;
    for (const QString& line : lines(path("more.obj"))) {
        if (!line.startsWith("f "))
            continue;
        const int corners = line.split(' ', Qt::SkipEmptyParts).size() - 1;
        (corners == 4 ? quadLines : triangleLines) += 1;
    }
    EXPECT_GT(quadLines, 1100);
    EXPECT_NEAR(double(2 * quadLines + triangleLines), 3000.0, 30.0);
    const ModelData written = readBack(path("more.obj"));
    OpenMesh::Vec3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (auto v : written.mesh.vertices()) {
        lo.minimize(written.mesh.point(v));
        hi.maximize(written.mesh.point(v));
    }
    // The sides must still measure 50 and the height 0, which shows that the added vertices lie
    // within the original plane.
    EXPECT_NEAR(hi[0] - lo[0], 50.0f, 1e-3f);
    EXPECT_NEAR(hi[2] - lo[2], 0.0f, 1e-3f) << "still flat";
}

// Point clouds cannot say their unit: the numbers are the model's, in inches here.
TEST_F(ExportTools, APointCloudOfAModelInInchesHoldsInches)
{
    ModelData cube = TestMeshes::cube(25.4f);
    cube.unit = Ostrel::Veridane::Common::UT_Inch;
    // 25.4 mm is one inch and 254 mm are ten, so the file should hold x and y within half an inch
    // of 0 and z between 9.5 and 10.5.
    auto scene = sceneWith(std::move(cube), {0, 0, 254.0});
    std::unique_ptr<IMeshTool> tool(m_tools->createPointCloudTool(scene.get()));
    auto* cloud = dynamic_cast<QvmPointCloudTool*>(tool.get());
    ASSERT_NE(cloud, nullptr);
    cloud->setTarget(path("inches.xyz"));
    cloud->setSampling(200);
    cloud->setWriter(QvmPointCloudTool::XYZ);
    // The file is read as soon as Execute returns, so the work has to be finished by then and not
    // still running in the background.
    tool->Asyn(false);
    ASSERT_EQ(tool->Execute(), eOpSuccess);
    const QStringList text = lines(path("inches.xyz"));
    // One line per point and no header in this format.
    ASSERT_EQ(text.size(), 200);
    for (const QString& line : text) {
        const QStringList fields = line.split(' ');
        ASSERT_GE(fields.size(), 3);
        for (int k = 0; k < 2; ++k)
            EXPECT_LE(std::abs(fields[k].toDouble()), 0.5001) << line.toStdString();
        EXPECT_NEAR(fields[2].toDouble(), 10.0, 0.5001) << line.toStdString();
    }
}

// A density counts the real surface: an inch cube (6 square inches, 0.00387
// square metres) at 100,000 points a square metre gives 387 points, in inches.
TEST_F(ExportTools, APointDensityCountsTheRealSurfaceOfAModelInInches)
{
    ModelData cube = TestMeshes::cube(25.4f);
    cube.unit = Ostrel::Veridane::Common::UT_Inch;
    auto scene = sceneWith(std::move(cube));
    std::unique_ptr<IMeshTool> tool(m_tools->createPointCloudTool(scene.get()));
    auto* cloud = dynamic_cast<QvmPointCloudTool*>(tool.get());
    ASSERT_NE(cloud, nullptr);
    cloud->setTarget(path("density.xyz"));
    // The cube's surface is 6 * 0.0254 * 0.0254 = 0.003871 square metres, and times 100,000 that
    // is 387.1, hence 387 points. Taking the stored numbers for inches would give a far larger
    // count.
    cloud->setDensity(100000.0);
    cloud->setWriter(QvmPointCloudTool::XYZ);
    tool->Asyn(false);
    ASSERT_EQ(tool->Execute(), eOpSuccess);
    EXPECT_EQ(lines(path("density.xyz")).size(), 387);
    // The same tool is run again with one setting changed; a negative density is invalid input.
    cloud->setDensity(-1.0);
    EXPECT_EQ(tool->Execute(), eOpInvalidInput);
}

// The quad OBJ of a model in inches holds inches and says so.
TEST_F(ExportTools, AQuadMeshOfAModelInInchesHoldsInches)
{
    // 50.8 mm are two inches, the side length expected in the file.
    ModelData plane = TestMeshes::gridPlane(20, 50.8f);
    plane.unit = Ostrel::Veridane::Common::UT_Inch;
    auto scene = sceneWith(std::move(plane));
    std::unique_ptr<ICompositeTool> composite(m_tools->createCompositeTool(scene.get(), 0));
    IQuadMeshTool* quads = m_tools->createQuadMeshTool(scene.get());
    quads->setTarget(path("quads.obj"));
    quads->setTargetFaceCount(0);
    // World axes keep the plane in x and y, where its sides are measured below.
    quads->setCoordSysType(eCoordSysWorld);
    composite->addTool(quads);
    ASSERT_EQ(composite->Execute(), eOpSuccess);
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Unknown;
    std::string problem;
    ASSERT_TRUE(Mavix::IO::Formats::readFileUnit(path("quads.obj"), unit, problem)) << problem;
    EXPECT_EQ(unit, Ostrel::Veridane::Common::UT_Inch);
    const ModelData written = readBack(path("quads.obj"));
    OpenMesh::Vec3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (auto v : written.mesh.vertices()) {
        lo.minimize(written.mesh.point(v));
        hi.maximize(written.mesh.point(v));
    }
    EXPECT_NEAR(hi[0] - lo[0], 2.0f, 1e-4f);
    EXPECT_NEAR(hi[1] - lo[1], 2.0f, 1e-4f);
}

// What a writer must produce: the lines before the first point and the number of fields on a
// point's line. The sampling is the number of points, passed as a double.
struct CloudCase {
    QvmPointCloudTool::Writer writer;
    double sampling;
    int headerLines;
    int fields;
};

class PointCloudExport : public ExportTools, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(PointCloudExport, WritesTheAskedNumberOfPoints)
{
    auto scene = sceneWith(TestMeshes::cube(10.0f), {0, 0, 50});
    std::unique_ptr<IMeshTool> tool(m_tools->createPointCloudTool(scene.get()));
    auto* cloud = dynamic_cast<QvmPointCloudTool*>(tool.get());
    ASSERT_NE(cloud, nullptr);
    cloud->setTarget(path("cloud.txt"));
    cloud->setSampling(GetParam().sampling);
    cloud->setWriter(GetParam().writer);
    tool->Asyn(false);
    ASSERT_EQ(tool->Execute(), eOpSuccess);
    const QStringList text = lines(path("cloud.txt"));
    // Header and points together: 300 points with one header line make 301 lines.
    ASSERT_EQ(text.size(), GetParam().headerLines + int(GetParam().sampling));
    for (int i = GetParam().headerLines; i < text.size(); ++i) {
        // Empty parts are kept, so a doubled or trailing space would raise the field count and
        // fail the check.
        const QStringList fields = text[i].split(' ');
        ASSERT_EQ(fields.size(), GetParam().fields) << text[i].toStdString();
        // The third field is z for both writers. The cube reaches 5 to either side of its centre,
        // so z runs from 45 to 55, with a little room for rounding in the text.
        EXPECT_NEAR(fields[2].toDouble(), 50.0, 5.0001); // world: moved up by 50
    }
}

// No name generator is given, so GoogleTest numbers these cases 0 to 2 and reordering them changes
// the test names.
INSTANTIATE_TEST_SUITE_P(Writers, PointCloudExport,
                         ::testing::Values(CloudCase{QvmPointCloudTool::XYZ, 5, 0, 6},
                                           CloudCase{QvmPointCloudTool::XYZ, 300, 0, 6},
                                           CloudCase{QvmPointCloudTool::PTS, 300, 1, 7}));

} // namespace
