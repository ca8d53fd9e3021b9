// A package keeps each corner's neighbour across its edge, so that an open
// need not search for it. The mesh an open makes from them must be the one
// the faces alone make, and packages without them must open as before.
#include "PackageTestSupport.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

// The same string names the entry in the archive and its key under "entries" in the manifest. The
// manifest's "mesh" object has a separate key, "twins".
const char* const kTwinsEntry = "mesh/twins.u32";

// Empty when both meshes have the same halfedge structure, handle for handle.
std::string CompareStructure(const QvmTriMesh& a, const QvmTriMesh& b)
{
    // The counts must be compared first: the loops below turn the indices of `a` into handles of
    // `b`, and equal counts keep those handles in range.
    if (a.n_vertices() != b.n_vertices() || a.n_edges() != b.n_edges() || a.n_faces() != b.n_faces())
        return "element counts";
    for (const auto v : a.vertices())
        if (a.halfedge_handle(v) != b.halfedge_handle(OpenMesh::VertexHandle(v.idx())))
            return "outgoing halfedge of vertex " + std::to_string(v.idx());
    for (const auto f : a.faces())
        if (a.halfedge_handle(f) != b.halfedge_handle(OpenMesh::FaceHandle(f.idx())))
            return "halfedge of face " + std::to_string(f.idx());
    for (const auto h : a.halfedges()) {
        const OpenMesh::HalfedgeHandle o(h.idx());
        // Opposite halfedges need no comparison, since OpenMesh stores the two halves of an edge
        // side by side and derives one index from the other.
        if (a.to_vertex_handle(h) != b.to_vertex_handle(o) || a.next_halfedge_handle(h) != b.next_halfedge_handle(o)
            || a.prev_halfedge_handle(h) != b.prev_halfedge_handle(o) || a.face_handle(h) != b.face_handle(o))
            return "halfedge " + std::to_string(h.idx());
    }
    return {};
}

// The package at `path` as a package written before it kept neighbours.
bool DropTwins(const QString& path)
{
    // The entry is dropped from the list of names, from the data and from both manifest objects,
    // so that nothing left in the package still refers to it.
    return RewritePackage(path, [](ZipContent& zip) {
        zip.names.erase(std::remove(zip.names.begin(), zip.names.end(), kTwinsEntry), zip.names.end());
        zip.data.erase(kTwinsEntry);
        QJsonObject manifest = QJsonDocument::fromJson(zip.data["manifest.json"]).object();
        // `toObject` returns a copy, so each edited object has to be inserted into the manifest
        // again or the removal would be lost.
        QJsonObject entries = manifest.value(QStringLiteral("entries")).toObject();
        entries.remove(QString::fromLatin1(kTwinsEntry));
        manifest.insert(QStringLiteral("entries"), entries);
        QJsonObject mesh = manifest.value(QStringLiteral("mesh")).toObject();
        mesh.remove(QStringLiteral("twins"));
        manifest.insert(QStringLiteral("mesh"), mesh);
        zip.data["manifest.json"] = QJsonDocument(manifest).toJson();
    });
}

bool ChangeTwins(const QString& path, const std::function<void(uint32_t* twins, size_t count)>& change)
{
    // Lets `change` edit the neighbours in place, as 32-bit values in the order of the corners;
    // `count` is the number of corners, not of faces.
    return RewritePackage(path, [&](ZipContent& zip) {
        QByteArray& bytes = zip.data[kTwinsEntry];
        change(reinterpret_cast<uint32_t*>(bytes.data()), size_t(bytes.size()) / 4);
    });
}

// `make` is a function so that a mesh is built when its test runs and not while the static table
// is initialised.
struct Model {
    const char* name;
    std::function<ModelData()> make;
};

ModelData Bunny()
{
    ModelData model;
    OpenMesh::IO::Options options;
    OpenMesh::IO::read_mesh(model.mesh, KVL_TEST_DATA_DIR "/meshes/bunny.ply", options);
    return model;
}

const Model kModels[] = {
    {"GridWithEverything", [] { return MakeGridModel(9, eEverything); }},
    {"VertexWithTwoFans", [] { return MakeBowtieModel(); }},
    {"ScannedBunny", Bunny},
    {"NoFaces", [] { return MakeGridModel(0, eSettings); }},
    // Written in several blocks and read in several slices.
    {"MoreFacesThanAWriteBlock", [] { return MakeGridModel(760, eUVs); }},
};

class PackageTwins : public ::testing::TestWithParam<Model> {};

// One written package is opened twice, as it is and with its neighbours dropped. Both opens must
// give the original model, and the two results must also agree handle for handle.
TEST_P(PackageTwins, OpenAsTheMeshTheFacesAloneMake)
{
    QTemporaryDir folder;
    const QString stored = folder.filePath(QStringLiteral("stored.qvm"));
    const QString without = folder.filePath(QStringLiteral("without.qvm"));
    const ModelData original = GetParam().make();
    ASSERT_EQ(GetMeshIOService()->writePackage(original, W(stored), {}), eMeshSaved);
    ZipContent zip;
    ASSERT_TRUE(ReadZip(stored, zip));
    ASSERT_EQ(zip.data.count(kTwinsEntry), 1u);
    // Three corners a face with four bytes each: 128 faces would give 384 values and 1536 bytes. A
    // mesh without faces must still have the entry, with no bytes in it.
    ASSERT_EQ(size_t(zip.data.at(kTwinsEntry).size()), 12 * original.mesh.n_faces());
    ASSERT_TRUE(WriteFile(without, ReadFile(stored)) && DropTwins(without));
    ASSERT_TRUE(ReadZip(without, zip));
    ASSERT_EQ(zip.data.count(kTwinsEntry), 0u);

    ModelData fromTwins, fromFaces;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(stored), fromTwins, {}), eMeshLoaded);
    ASSERT_EQ(GetMeshIOService()->readPackage(W(without), fromFaces, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(original, fromTwins), "");
    EXPECT_EQ(CompareModels(original, fromFaces), "");
    // The mesh built from the faces is the reference here. Equal shape is not enough: a different
    // numbering of the halfedges fails too.
    EXPECT_EQ(CompareStructure(fromFaces.mesh, fromTwins.mesh), "");
    EXPECT_EQ(CheckConnectivity(fromTwins.mesh), "");
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(stored)));
    // A package without the entry counts as an older one, not as a damaged one.
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(without)));
}

// The names become part of the test names, so they must be unique within the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Models, PackageTwins, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

// Packages written before the neighbours were kept, from the test data.
TEST(PackageTwinsOlder, PackagesWithoutThemOpen)
{
    for (const char* name : {"grid1-everything.qvm", "grid2-geometry.qvm", "bowtie.qvm"}) {
        const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/qvm-seeds/") + QString::fromLatin1(name);
        ZipContent zip;
        ASSERT_TRUE(ReadZip(path, zip)) << name;
        // If a seed file were written again with neighbours, the test would still open it but no
        // longer cover the older layout; this line catches that.
        ASSERT_EQ(zip.data.count(kTwinsEntry), 0u) << name;
        ModelData loaded;
        ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded) << name;
        EXPECT_GT(loaded.mesh.n_faces(), 0u) << name;
        EXPECT_EQ(CheckConnectivity(loaded.mesh), "") << name;
    }
}

// `change` damages the values of a valid package in place. Corner i belongs to face i / 3, so with
// 384 corners the first three cases all write to corner 192 of face 64. They store 384, the first
// index past the end; the value of corner 193, so that two corners name the same neighbour; and
// 192 / 3 * 3 + 1 = 193, a corner of the same face.
struct TwinFault {
    const char* name;
    std::function<void(uint32_t* twins, size_t count)> change;
};

// Neighbours whose CRC is right but which do not pair up with the faces: the
// open builds from the faces alone; the check calls the package damaged.
const TwinFault kTwinFaults[] = {
    {"BeyondTheCorners", [](uint32_t* t, size_t count) { t[count / 2] = uint32_t(count); }},
    {"NotNamedBack", [](uint32_t* t, size_t count) { t[count / 2] = t[count / 2 + 1]; }},
    {"OwnFace", [](uint32_t* t, size_t count) { t[count / 2] = uint32_t(count / 2 / 3 * 3 + 1); }},
    {"BoundaryOnOneSide",
     [](uint32_t* t, size_t count) {
         // The first corner that names a neighbour loses it, while that neighbour still names the
         // corner, so the two sides of the edge disagree.
         for (size_t i = 0; i < count; ++i)
             if (t[i] != 0xffffffffu) {
                 t[i] = 0xffffffffu;
                 return;
             }
     }},
    {"Swapped",
     [](uint32_t* t, size_t count) {
         // Writing the bound as `i + 1 < count` keeps t[i + 1] inside the array and does not wrap
         // round when `count` is zero.
         for (size_t i = 0; i + 1 < count; ++i)
             if (t[i] != 0xffffffffu && t[i + 1] != 0xffffffffu) {
                 // Each value stays in range and occurs as often as before. Just the pairing is
                 // wrong: the corner that t[i] named still names i, but i now names another one.
                 std::swap(t[i], t[i + 1]);
                 return;
             }
     }},
};

class PackageTwinFaults : public ::testing::TestWithParam<TwinFault> {};

TEST_P(PackageTwinFaults, AreLeftForTheFaces)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    const ModelData original = MakeGridModel(8, eUVs | eTextures);
    ASSERT_EQ(GetMeshIOService()->writePackage(original, W(path), {}), eMeshSaved);
    // The undamaged package must be read before `ChangeTwins` rewrites the same path, as this mesh
    // is what the later result is compared with.
    ModelData sound;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), sound, {}), eMeshLoaded);
    ASSERT_TRUE(ChangeTwins(path, GetParam().change));

    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(original, loaded), "");
    EXPECT_EQ(CompareStructure(sound.mesh, loaded.mesh), "");
    // The two answers differ on purpose: the open succeeds with the right mesh, and the check
    // still reports the package.
    EXPECT_TRUE(GetMeshIOService()->isQvmCorrupted(W(path)));
}

INSTANTIATE_TEST_SUITE_P(Faults, PackageTwinFaults, ::testing::ValuesIn(kTwinFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry's size is checked against the manifest's counts before anything
// is allocated, and its CRC as it is read.
TEST(PackageTwinsEntry, OfTheWrongSizeOrDamagedIsRefused)
{
    QTemporaryDir folder;
    const QString shorter = folder.filePath(QStringLiteral("shorter.qvm"));
    const QString flipped = folder.filePath(QStringLiteral("flipped.qvm"));
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(6, 0), W(shorter), {}), eMeshSaved);
    // The copy is taken before the entry is shortened, so each of the two packages has exactly one
    // kind of damage.
    ASSERT_TRUE(WriteFile(flipped, ReadFile(shorter)));
    // Twelve bytes are the three corners of one face. The entry remains a whole number of values
    // and of faces, so its length looks wrong only beside the face count.
    ASSERT_TRUE(RewritePackage(shorter, [](ZipContent& zip) { zip.data[kTwinsEntry].chop(12); }));
    ZipContent zip;
    ASSERT_TRUE(ReadZip(flipped, zip));
    QByteArray bytes = ReadFile(flipped);
    // `dataOffset` gives the place of the entry's bytes in the file. Changing one there, without
    // rewriting the archive, leaves the stored CRC as it was, so it no longer matches.
    const uint64_t at = zip.dataOffset.at(kTwinsEntry) + 5;
    bytes[int(at)] = char(bytes[int(at)] ^ 0x21);
    ASSERT_TRUE(WriteFile(flipped, bytes));

    // Unlike wrong neighbours under a right CRC, which fall back to the faces, these make the
    // whole open fail, and the model must be left without faces.
    for (const QString& path : {shorter, flipped}) {
        ModelData loaded;
        EXPECT_NE(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded) << path.toStdString();
        EXPECT_EQ(loaded.mesh.n_faces(), 0u);
        EXPECT_TRUE(GetMeshIOService()->isQvmCorrupted(W(path))) << path.toStdString();
    }
}

} // namespace
