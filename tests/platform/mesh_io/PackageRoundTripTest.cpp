/*
 * Saves models as packages through the service from GetMeshIOService(), loads them back and
 * demands that nothing has changed. The usual path is to build a model, pass it to writePackage,
 * load the file into a new ModelData and hand both to CompareModels, whose empty string means
 * equality. Further tests turn to replaced files, deleted elements and the progress callback. Each
 * test works in a temporary folder of its own, so no order between them matters.
 */
#include "PackageTestSupport.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

struct RoundTripCase {
    const char* name;
    // Squares along one side: n gives (n + 1) * (n + 1) vertices and 2 * n * n faces, so 0 still
    // leaves one vertex and no face.
    int cells;
    // EModelPart bits or-ed together; 0 leaves positions and faces only.
    int parts;
};

class PackageRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PackageRoundTrip, ReadsBackBitForBit)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    const ModelData original = MakeGridModel(GetParam().cells, GetParam().parts);
    ASSERT_EQ(GetMeshIOService()->writePackage(original, W(path), {}), eMeshSaved);

    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(original, loaded), "");
    // CompareModels follows the halfedges inside faces only; this also checks the links along
    // borders and around vertices.
    EXPECT_EQ(CheckConnectivity(loaded.mesh), "");
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(path)));
    // The zip library reads every entry back and checks its CRC-32 too.
    ZipContent zip;
    EXPECT_TRUE(ReadZip(path, zip));
}

const RoundTripCase kRoundTripCases[] = {
    {"GeometryOnly", 6, 0},         {"NormalsAndColours", 5, eNormals | eColors},
    {"SeamedUVs", 7, eUVs},         {"TexturesAndSettings", 4, eUVs | eTextures | eSettings},
    {"Everything", 9, eEverything}, {"OneCell", 1, eEverything},
    {"NoFaces", 0, eSettings},      {"MoreFacesThanAWriteBlock", 760, eUVs | eTextures},
};

INSTANTIATE_TEST_SUITE_P(Models, PackageRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A save over an existing package gives the bytes a save into a new file does.
TEST(PackageRoundTripMesh, SavingOverAPackageGivesTheBytesOfANewOne)
{
    QTemporaryDir folder;
    const QString replaced = folder.filePath(QStringLiteral("replaced.qvm"));
    const QString fresh = folder.filePath(QStringLiteral("fresh.qvm"));
    // The first save is larger and carries every part, so bytes or entries left over from it would
    // show in the comparison.
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(30, eEverything), W(replaced), {}), eMeshSaved);
    const ModelData model = MakeGridModel(12, eUVs | eTextures);
    ASSERT_EQ(GetMeshIOService()->writePackage(model, W(replaced), {}), eMeshSaved);
    ASSERT_EQ(GetMeshIOService()->writePackage(model, W(fresh), {}), eMeshSaved);
    EXPECT_EQ(ReadFile(replaced), ReadFile(fresh));
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(replaced), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(model, loaded), "");
}

TEST(PackageRoundTripMesh, KeepsAVertexWithTwoFans)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bowtie.qvm"));
    const ModelData original = MakeBowtieModel();
    ASSERT_EQ(GetMeshIOService()->writePackage(original, W(path), {}), eMeshSaved);
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(original, loaded), "");
    EXPECT_EQ(CheckConnectivity(loaded.mesh), "");
    // OpenMesh decides this from the one outgoing halfedge stored at the vertex, which has to lie
    // on a border. A rebuild that stores an inner halfedge for vertex 0 fails here.
    EXPECT_TRUE(loaded.mesh.is_boundary(loaded.mesh.vertex_handle(0)));
}

TEST(PackageRoundTripMesh, ScannedBunny)
{
    ModelData original;
    OpenMesh::IO::Options options;
    ASSERT_TRUE(OpenMesh::IO::read_mesh(original.mesh, KVL_TEST_DATA_DIR "/meshes/bunny.ply", options));
    ASSERT_GT(original.mesh.n_faces(), 3000u);
    ComputeVertexNormals(original);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bunny.qvm"));
    ASSERT_EQ(GetMeshIOService()->writePackage(original, W(path), {}), eMeshSaved);
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(original, loaded), "");
    EXPECT_EQ(CheckConnectivity(loaded.mesh), "");
    // Vertex and face counts are compared already; equal edge counts show that neighbouring faces
    // still share their edges.
    EXPECT_EQ(loaded.mesh.n_edges(), original.mesh.n_edges());
}

TEST(PackageRoundTripMesh, DeletedElementsAreLeftOut)
{
    ModelData model = MakeGridModel(3, 0);
    model.mesh.delete_face(model.mesh.face_handle(0), true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_EQ(GetMeshIOService()->writePackage(model, W(path), {}), eMeshSaved);
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    // The original is compacted so that its indices can be matched with the loaded ones. OpenMesh
    // fills the gap with the last live face, here face 17 moving to index 0, so the package has to
    // hold the faces in that same order.
    model.mesh.garbage_collection();
    EXPECT_EQ(loaded.mesh.n_faces(), 17u);
    EXPECT_EQ(CompareModels(model, loaded), "");
}

// A live face flagged deleted, as a careless edit could leave it: compacting
// such a mesh would abort the process, so the write refuses it and says why.
TEST(PackageRoundTripMesh, InconsistentElementFlagsAreRefusedNotCompacted)
{
    ModelData model = MakeGridModel(3, 0);
    model.mesh.status(model.mesh.face_handle(4)).set_deleted(true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    EXPECT_EQ(GetMeshIOService()->writePackage(model, W(path), {}), eMeshWriteFailed);
    EXPECT_FALSE(QFile::exists(path));
    // Deleted the way the mesh deletes, the face is left out and the rest written.
    model.mesh.status(model.mesh.face_handle(4)).set_deleted(false);
    // The flag is cleared first because delete_face expects a live face, whose halfedges it then
    // detaches. Corner vertex 3 belongs to face 4 alone, so passing true deletes that vertex too
    // and 15 of the 16 remain.
    model.mesh.delete_face(model.mesh.face_handle(4), true);
    ASSERT_EQ(GetMeshIOService()->writePackage(model, W(path), {}), eMeshSaved);
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(loaded.mesh.n_faces(), 17u);
}

TEST(PackageProgress, ReportsBothWritePhasesAndTheLoad)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    std::vector<std::pair<MeshStatus, float>> calls;
    const ProgressFn record = [&calls](MeshStatus code, float fraction) {
        calls.emplace_back(code, fraction);
        return true;
    };
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(4, eEverything), W(path), record), eMeshSaved);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().first, eMeshProgress);
    EXPECT_EQ(calls.back(), std::make_pair(eMeshWriteProgress, 1.0f));
    for (size_t i = 1; i < calls.size(); ++i) {
        // Fractions may start anew with the second phase, so they are compared only within a
        // phase, and no call may fall back to the first phase.
        EXPECT_FALSE(calls[i - 1].first == eMeshWriteProgress && calls[i].first == eMeshProgress);
        if (calls[i - 1].first == calls[i].first) {
            EXPECT_LE(calls[i - 1].second, calls[i].second);
        }
    }
    calls.clear();
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, record), eMeshLoaded);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(eMeshProgress, 1.0f));
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, eMeshProgress);
        EXPECT_LE(calls[i - 1].second, calls[i].second);
    }
    // Returning false stops the load, which happens at the first fraction of 0.5 or more.
    const ProgressFn abort = [](MeshStatus, float fraction) { return fraction < 0.5f; };
    EXPECT_EQ(GetMeshIOService()->readPackage(W(path), loaded, abort), eMeshAborted);
    // The mesh still held the previous load, so an aborted one has to clear it rather than leave
    // old or partial data.
    EXPECT_EQ(loaded.mesh.n_vertices(), 0u);
}

} // namespace
