/*
 * Migrates packages of the 1.x layout and checks the result against the model they were written
 * from. The main test runs once to a new file and once onto the source, then reads the outcome
 * back through the normal loader. The failure tests check that an unreadable source keeps its
 * bytes, that a mesh without usable faces yields no target and no stray console output, and that
 * the PLY reader's reason reaches the caller. Console output is captured by redirecting the
 * process's own descriptors.
 */
#include "LegacyPackageWriter.h"
#include "PackageTestSupport.h"
#include "package/LegacyPackage.h"

#include <Mavix/IO/ZipReader.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

// The ASSERTs on the counts come first because the loops index the legacy arrays by vertex and
// face handle; a failed one returns from this helper only. The loops also require that migration
// keeps the order of vertices and faces.
void ExpectMigrated(const LegacyModel& legacy, const ModelData& model)
{
    const QvmTriMesh& mesh = model.mesh;
    ASSERT_EQ(mesh.n_vertices(), legacy.positions.size());
    ASSERT_EQ(mesh.n_faces(), legacy.faces.size());
    EXPECT_TRUE(model.hasColors);
    EXPECT_TRUE(model.hasUVs);
    for (const auto vh : mesh.vertices()) {
        EXPECT_EQ(mesh.point(vh), legacy.positions[size_t(vh.idx())]);
        const OpenMesh::Vec3uc& c = legacy.colors[size_t(vh.idx())];
        // Legacy colours have three channels; the migrated ones are expected to be opaque.
        EXPECT_EQ(mesh.color(vh), QvmTriMesh::Color(c[0], c[1], c[2], 255));
    }
    for (const auto fh : mesh.faces()) {
        int k = 0;
        for (const auto h : mesh.fh_range(fh)) {
            // k advances with the halfedges, so the face must start at the same corner as before,
            // not just hold the same three vertices.
            const int vertex = legacy.faces[size_t(fh.idx())][size_t(k++)];
            EXPECT_EQ(mesh.to_vertex_handle(h).idx(), vertex);
            // The old layout has one texture coordinate per vertex, the mesh one per corner: each
            // corner must carry that of its vertex.
            EXPECT_EQ(mesh.texcoord2D(h), legacy.uvs[size_t(vertex)]);
        }
        EXPECT_EQ(mesh.texture_index(fh), 0);
    }
    ASSERT_EQ(model.textures.size(), 1u);
    EXPECT_EQ(model.textures[0].encoded, legacy.texturePng);
    EXPECT_EQ(model.textures[0].width, 8);
    EXPECT_EQ(model.unit, Ostrel::Veridane::Common::UnitType(legacy.unit));
    EXPECT_EQ(model.ucsUp, Mavix::Objects::Vector3<float>(legacy.up[0], legacy.up[1], legacy.up[2]));
    EXPECT_EQ(model.ucsFront, Mavix::Objects::Vector3<float>(legacy.front[0], legacy.front[1], legacy.front[2]));
}

struct MigrationCase {
    const char* name;
    bool inPlace;
};

class PackageMigration : public ::testing::TestWithParam<MigrationCase> {};

TEST_P(PackageMigration, TurnsTheOldLayoutIntoTheCurrentOne)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("old.qvm"));
    const QString target = GetParam().inPlace ? source : folder.filePath(QStringLiteral("new.qvm"));
    const LegacyModel legacy = MakeLegacyGrid(4);
    ASSERT_TRUE(WriteLegacyPackage(source, legacy));
    // Kept to show that migrating to another file leaves the source unchanged, byte for byte.
    const QByteArray original = ReadFile(source);
    ASSERT_TRUE(GetMeshIOService()->GetQvmFileVersion(W(source)).isMigrationRequired());

    ASSERT_EQ(GetMeshIOService()->migratePackage(W(source), W(target)), eMeshSaved);
    const Mavix::Objects::QvmFileVersion version = GetMeshIOService()->GetQvmFileVersion(W(target));
    EXPECT_TRUE(version.isSupported());
    EXPECT_EQ(version.toString(), L"2.0");
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(target)));
    ModelData model;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(target), model, {}), eMeshLoaded);
    ExpectMigrated(legacy, model);
    if (!GetParam().inPlace) {
        EXPECT_EQ(ReadFile(source), original);
    }
    // Source and target are the only files allowed, or one file when they are the same, so neither
    // a backup nor a temporary file may be left.
    EXPECT_EQ(FolderEntries(folder.path()).size(), GetParam().inPlace ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Targets, PackageMigration,
                         ::testing::Values(MigrationCase{"ToANewFile", false}, MigrationCase{"InPlace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackageMigrationFailure, LeavesAnUnreadableSourceAlone)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("old.qvm"));
    ASSERT_TRUE(WriteFile(source, QByteArray(3000, '\x42')));
    // Source and target are the same path, so a migration that wrote before it had read
    // successfully would show up as changed bytes.
    EXPECT_EQ(GetMeshIOService()->migratePackage(W(source), W(source)), eMeshLoadFailed);
    EXPECT_EQ(ReadFile(source), QByteArray(3000, '\x42'));
    EXPECT_EQ(FolderEntries(folder.path()).size(), 1u);
}

// A 1.x package whose mesh.ply holds only faces the reader refuses (every
// one repeats a corner).
bool WriteLegacyPackageWithoutValidFaces(const QString& path)
{
    ZipContent content;
    content.names = {"manifest.xml", "mesh.ply"};
    content.data["manifest.xml"] = "<?xml version=\"1.0\"?>\n<qvm version=\"1.0\">\n  <unit>6</unit>\n</qvm>\n";
    // The header and the three vertices are well formed. The faces are 0 0 1 and 1 2 2, each with
    // a repeated corner, so the mesh ends up with vertices but no face.
    content.data["mesh.ply"] = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n"
                               "0 0 0\n1 0 0\n0 1 0\n3 0 0 1\n3 1 2 2\n";
    return WriteZip(path, content);
}

// The lines written to the process's standard output and error while `work` runs.
std::vector<std::string> ConsoleLinesOf(const std::function<void()>& work)
{
    // Text still buffered from earlier must go out before the switch, or it would be captured as
    // output of the work.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    QTemporaryFile capture;
    // The work is not run in this case. The returned line lacks the log's mark, so the calling
    // test fails instead of passing on an empty capture.
    if (!capture.open())
        return {"cannot capture"};
    // Works on descriptors rather than on stream buffers, so output through cout, printf or a
    // direct write is caught alike. The duplicates remember where the two pointed.
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    dup2(capture.handle(), STDOUT_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    work();
    // Flush again before the descriptors are restored, or buffered text of the work would reach
    // the real console and be missing here.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    // The redirected descriptors share the file's offset, which stands at the end after the
    // writes.
    capture.seek(0);
    std::vector<std::string> lines;
    for (const QByteArray& line : capture.readAll().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return lines;
}

TEST(PackageMigrationFailure, RefusesAMeshWithoutValidFacesQuietly)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("old.qvm"));
    const QString target = folder.filePath(QStringLiteral("new.qvm"));
    ASSERT_TRUE(WriteLegacyPackageWithoutValidFaces(source));
    ASSERT_TRUE(GetMeshIOService()->GetQvmFileVersion(W(source)).isMigrationRequired());
    // A value the migration is not expected to return, so the check below also fails if the work
    // never ran.
    MeshStatus status = eMeshNone;
    const std::vector<std::string> printed =
        ConsoleLinesOf([&] { status = GetMeshIOService()->migratePackage(W(source), W(target)); });
    EXPECT_EQ(status, eMeshLoadFailed);
    EXPECT_FALSE(QFileInfo::exists(target));
    // What the reader has to say arrives as records of our log (which may echo to the console).
    for (const std::string& line : printed)
        EXPECT_NE(line.find("[mesh_io]"), std::string::npos) << line;
}

// The 1.x mesh is read by the project's own PLY reader: a malformed one is
// refused with that reader's reason, naming the entry and its line.
TEST(PackageMigrationFailure, AMalformedMeshIsRefusedWithTheReadersReason)
{
    const struct {
        const char* name;
        QByteArray ply;
        const char* reason;
    } cases[] = {
        {"NonFinite",
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n",
         "mesh.ply: line 11: vertex 1 has a coordinate that is not a finite float"},
        {"CountBeyondTheFile",
         "ply\nformat binary_little_endian 1.0\nelement vertex 100000000\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n",
         "mesh.ply: element \"vertex\" claims 100000000 items"},
    };
    for (const auto& entry : cases) {
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("old.qvm"));
        ZipContent content;
        content.names = {"manifest.xml", "mesh.ply"};
        content.data["manifest.xml"] = "<?xml version=\"1.0\"?>\n<qvm version=\"1.0\">\n  <unit>6</unit>\n</qvm>\n";
        content.data["mesh.ply"] = entry.ply;
        ASSERT_TRUE(WriteZip(source, content)) << entry.name;
        ZipReader zip;
        ASSERT_TRUE(zip.open(W(source))) << entry.name;
        ModelData model;
        std::string error;
        // Calls the legacy reader directly, because migratePackage returns a status without the
        // text of the reason.
        EXPECT_EQ(Package::LegacyPackage::read(zip, model, error), eMeshLoadFailed) << entry.name;
        // rfind with position 0 tests for a prefix: the message must begin with the entry's name,
        // while the reason may stand anywhere after it.
        EXPECT_EQ(error.rfind("unreadable mesh.ply: ", 0), 0u) << entry.name << ": " << error;
        EXPECT_NE(error.find(entry.reason), std::string::npos) << entry.name << ": " << error;
    }
}

} // namespace
