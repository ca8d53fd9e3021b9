/*
 * Damages one sound package in many ways and checks that the damage is noticed, that a repair
 * brings back the expected geometry, and that the bytes from before the repair survive. The
 * package is built once and shared: the case lists are computed from its bytes and entry offsets
 * when gtest registers the parameters, and each case then writes its own damaged copy into a
 * temporary folder. The parameterised test checks, repairs, checks again and loads, in that order.
 * The single tests after it cover what a repair keeps, recomputes and reports, how it names
 * backups, and what it refuses.
 */
#include "LegacyPackageWriter.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

constexpr int kCells = 12;
// 12 cells a side give 13 * 13 = 169 vertices and, at two triangles a cell, 288 faces. The
// expected counts below are stated relative to these.
constexpr size_t kVertices = (kCells + 1) * (kCells + 1);
constexpr size_t kFaces = 2 * kCells * kCells;

// A sound package with every kind of entry, and where its entries lie.
struct BasePackage {
    QByteArray bytes;
    ZipContent content;
};

// Builds the package on the first call and returns the same object from then on, so the offsets in
// the case lists fit the bytes that the damage functions edit. If the write fails, bytes stays
// empty, which the parameterised test asserts against first.
const BasePackage& Base()
{
    static const BasePackage base = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("base.qvm"));
        BasePackage made;
        if (GetMeshIOService()->writePackage(MakeGridModel(kCells, eEverything), W(path), {}) == eMeshSaved) {
            made.bytes = ReadFile(path);
            ReadZip(path, made.content);
        }
        return made;
    }();
    return base;
}

struct CorruptionCase {
    std::string name;
    // Runs inside the test, long after the case was made, so the lambdas capture their locals by
    // value and reach the package through Base().
    std::function<bool(const QString& path)> damage;
    // False means the repair must fail and leave the file untouched; the face limits are not
    // looked at then.
    bool repairable;
    size_t minFaces; // faces the repaired package keeps at least
    size_t maxFaces;
};

std::vector<CorruptionCase> CutCases()
{
    std::vector<CorruptionCase> cases;
    const uint64_t facesAt = Base().content.dataOffset.at("mesh/faces.u32");
    for (int percent = 10; percent <= 90; percent += 10) {
        const int cut = Base().bytes.size() * percent / 100;
        // A face is three 32-bit indices, 12 bytes, so a cut file counts as repairable once one
        // whole face lies before the cut. A cut 100 bytes into the array leaves 100 / 12 = 8
        // faces; the 4 bytes of the ninth are lost.
        const bool facesLeft = uint64_t(cut) >= facesAt + 12;
        // The subtraction is unsigned and would wrap to a huge number for a cut before the array,
        // so facesLeft guards it. The minimum handles cuts behind the array, where the division
        // would count the bytes of later entries as faces.
        const size_t faces = facesLeft ? std::min<size_t>(kFaces, size_t((uint64_t(cut) - facesAt) / 12)) : 0;
        cases.push_back({"Cut" + std::to_string(percent),
                         [cut](const QString& path) { return WriteFile(path, Base().bytes.left(cut)); }, facesLeft,
                         faces, faces});
    }
    return cases;
}

std::vector<CorruptionCase> FlippedByteCases()
{
    std::vector<CorruptionCase> cases;
    for (const std::string& entry : Base().content.names) {
        // A flipped byte in one of these arrays may cost up to 12 of the 288 faces; a flip in
        // another entry must cost none.
        const bool geometry = entry == "mesh/positions.f32" || entry == "mesh/faces.u32";
        // The middle byte of the entry's data within the file, found from the recorded offset, so
        // the damage falls into the data and not into the zip's own headers.
        const uint64_t at = Base().content.dataOffset.at(entry) + uint64_t(Base().content.data.at(entry).size()) / 2;
        std::string name = "Flipped_" + entry;
        // gtest accepts only letters, digits and underscores in parameter names: mesh/faces.u32
        // becomes Flipped_mesh_faces_u32.
        for (char& c : name)
            if (!std::isalnum(uchar(c)))
                c = '_';
        cases.push_back({name,
                         [at](const QString& path) {
                             QByteArray bytes = Base().bytes;
                             // XOR with a nonzero value changes the byte whatever it was, so the
                             // damage cannot turn out to be a no-op.
                             bytes[int(at)] = char(bytes[int(at)] ^ 0x5a);
                             return WriteFile(path, bytes);
                         },
                         true, geometry ? kFaces - 12 : kFaces, kFaces});
    }
    return cases;
}

// Writes the sound package first and then changes its entries in place; the change is not
// attempted if the write fails.
bool WithBase(const QString& path, const std::function<void(ZipContent&)>& change)
{
    return WriteFile(path, Base().bytes) && RewritePackage(path, change);
}

std::vector<CorruptionCase> ContentCases()
{
    std::vector<CorruptionCase> cases;
    cases.push_back({"DeletedManifest",
                     [](const QString& path) {
                         ZipContent content = Base().content;
                         // Drops the first name, so the case depends on the manifest being the
                         // first entry of the package.
                         content.names.erase(content.names.begin());
                         return WriteZip(path, content);
                     },
                     true, kFaces, kFaces});
    cases.push_back({"IndexOutOfRange",
                     [](const QString& path) {
                         return WithBase(path, [](ZipContent& content) {
                             // Index 174 where 168 is the last valid one. Offset 4 is the second
                             // corner of face 0, so exactly that face is lost.
                             const uint32_t bad = uint32_t(kVertices + 5);
                             std::memcpy(content.data["mesh/faces.u32"].data() + 4, &bad, 4);
                         });
                     },
                     true, kFaces - 1, kFaces - 1});
    cases.push_back({"NaNPosition",
                     [](const QString& path) {
                         return WithBase(path, [](ZipContent& content) {
                             // Overwrites x of vertex 0, a vertex the expected count takes to be
                             // used by two faces: 288 - 2 = 286 remain.
                             const float nan = std::numeric_limits<float>::quiet_NaN();
                             std::memcpy(content.data["mesh/positions.f32"].data(), &nan, 4);
                         });
                     },
                     true, kFaces - 2, kFaces - 2});
    cases.push_back({"BrokenTexture",
                     [](const QString& path) {
                         return WithBase(path, [](ZipContent& content) {
                             // Starts with the 8-byte PNG signature but holds no image behind it.
                             // The length 16 takes in the literal's closing null. No face may be
                             // lost over a bad texture.
                             content.data["textures/diffuse_0.png"] = QByteArray("\x89PNG\r\n\x1a\n broken", 16);
                         });
                     },
                     true, kFaces, kFaces});
    cases.push_back({"CamerasNotXml",
                     [](const QString& path) {
                         return WithBase(path,
                                         [](ZipContent& content) { content.data["cameras.pxi"] = "<Cameras><Sh"; });
                     },
                     true, kFaces, kFaces});
    return cases;
}

std::vector<CorruptionCase> AllCases()
{
    std::vector<CorruptionCase> cases = CutCases();
    for (auto& more : {FlippedByteCases(), ContentCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

class PackageCorruption : public ::testing::TestWithParam<CorruptionCase> {};

TEST_P(PackageCorruption, IsDetectedAndRepaired)
{
    ASSERT_FALSE(Base().bytes.isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_TRUE(GetParam().damage(path));
    // Read before the repair, to be compared with the backup, or with the file itself if the
    // repair gives up.
    const QByteArray damaged = ReadFile(path);
    EXPECT_TRUE(GetMeshIOService()->isQvmCorrupted(W(path)));

    const bool repaired = GetMeshIOService()->repairQvm(W(path));
    ASSERT_EQ(repaired, GetParam().repairable);
    if (!repaired) {
        // Nothing could be salvaged: the file stays as it was.
        EXPECT_EQ(ReadFile(path), damaged);
        return;
    }
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), damaged);
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(path)));
    ModelData model;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), model, {}), eMeshLoaded);
    EXPECT_GE(model.mesh.n_faces(), GetParam().minFaces);
    EXPECT_LE(model.mesh.n_faces(), GetParam().maxFaces);
    // One vertex may go missing, which leaves room for the case whose position is not a number.
    EXPECT_GE(model.mesh.n_vertices(), kVertices - 1);
    EXPECT_EQ(CheckConnectivity(model.mesh), "");
}

INSTANTIATE_TEST_SUITE_P(Damage, PackageCorruption, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

TEST(PackageRepair, KeepsGeometryAttributesThatAreIntact)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_TRUE(WithBase(path, [](ZipContent& content) {
        // 169 is the first index past the end, so face 0 becomes invalid while the other arrays
        // stay untouched.
        const uint32_t bad = uint32_t(kVertices);
        std::memcpy(content.data["mesh/faces.u32"].data(), &bad, 4);
    }));
    ASSERT_TRUE(GetMeshIOService()->repairQvm(W(path)));
    ModelData repaired;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), repaired, {}), eMeshLoaded);
    const ModelData original = MakeGridModel(kCells, eEverything);
    EXPECT_TRUE(repaired.hasNormals && repaired.hasColors && repaired.hasUVs);
    EXPECT_EQ(repaired.textures.size(), 2u);
    EXPECT_EQ(repaired.thumbnailPng, original.thumbnailPng);
    EXPECT_EQ(repaired.surveyPoints, original.surveyPoints);
    // Compares by handle, so the repair must also keep the vertices in their order, not just their
    // number.
    for (const auto vh : original.mesh.vertices())
        EXPECT_EQ(repaired.mesh.point(vh), original.mesh.point(vh));
}

TEST(PackageRepair, RecomputesNormalsWhoseArrayIsDamaged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    // Byte 5 lies in the second float of the array, so the first normal is hit.
    const uint64_t at = Base().content.dataOffset.at("mesh/normals.f32") + 5;
    QByteArray bytes = Base().bytes;
    bytes[int(at)] = char(bytes[int(at)] ^ 0xff);
    ASSERT_TRUE(WriteFile(path, bytes));
    ASSERT_TRUE(GetMeshIOService()->repairQvm(W(path)));
    ModelData repaired;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), repaired, {}), eMeshLoaded);
    ASSERT_TRUE(repaired.hasNormals);
    // Checks the length alone: a recomputed normal need not equal the one that was stored.
    for (const auto vh : repaired.mesh.vertices())
        EXPECT_NEAR(repaired.mesh.normal(vh).norm(), 1.0f, 1e-4f);
}

// The salvage and both phases of the write are one fraction that only rises
// and reaches the end; the codes of the write's phases stay inside the repair.
TEST(PackageRepair, TellsOneRisingFractionUpToTheEnd)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_TRUE(WriteFile(path, Base().bytes.left(Base().bytes.size() * 95 / 100)));
    std::vector<float> told;
    std::vector<MeshStatus> codes;
    ASSERT_TRUE(GetMeshIOService()->repairQvm(W(path), [&](MeshStatus code, float fraction) {
        codes.push_back(code);
        told.push_back(fraction);
        return false; // not asked: a repair once begun is not stopped
    }));
    // Also keeps front() and back() below from being called on an empty vector.
    ASSERT_GE(told.size(), 3u);
    // Equal neighbours pass: the fraction may pause but never fall.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(told.front(), 0.0f);
    EXPECT_LT(told.front(), 0.5f);
    EXPECT_FLOAT_EQ(told.back(), 1.0f);
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), [](MeshStatus code) { return code == eMeshProgress; }));
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(path)));
}

TEST(PackageRepair, NumbersBackupsThatWouldCollide)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    // With .bak and .bak1 taken, the repair has to go on to .bak2 and must not overwrite an older
    // backup.
    ASSERT_TRUE(WriteFile(path + QStringLiteral(".bak"), "older"));
    ASSERT_TRUE(WriteFile(path + QStringLiteral(".bak1"), "old"));
    ASSERT_TRUE(WriteFile(path, Base().bytes.left(Base().bytes.size() * 95 / 100)));
    ASSERT_TRUE(GetMeshIOService()->repairQvm(W(path)));
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), "older");
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak2")), Base().bytes.left(Base().bytes.size() * 95 / 100));
}

TEST(PackageRepair, RefusesWhatIsNoPackage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_TRUE(WriteFile(path, QByteArray(4096, '\x11')));
    EXPECT_TRUE(GetMeshIOService()->isQvmCorrupted(W(path)));
    EXPECT_FALSE(GetMeshIOService()->repairQvm(W(path)));
    // A refused repair leaves no backup behind, since it replaced nothing.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    EXPECT_FALSE(GetMeshIOService()->repairQvm(W(folder.filePath(QStringLiteral("missing.qvm")))));
}

TEST(PackageCorruptionCheck, LeavesSoundAndLegacyPackagesAlone)
{
    QTemporaryDir folder;
    const QString legacy = folder.filePath(QStringLiteral("old.qvm"));
    ASSERT_TRUE(WriteLegacyPackage(legacy, MakeLegacyGrid(3)));
    // An old layout is a matter for migration, not for repair, so the check must not report it as
    // damage.
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(legacy)));
    const QString sound = folder.filePath(QStringLiteral("sound.qvm"));
    ASSERT_TRUE(WriteFile(sound, Base().bytes));
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(sound)));
}

} // namespace
