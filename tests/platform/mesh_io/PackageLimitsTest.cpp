/*
 * Feeds the reader packages that are small on disk but claim or unpack to far more, and checks
 * that they are refused within bounds. The first group rewrites entries and manifest counts, then
 * watches the largest allocation during load, check and repair. The second lowers the process-wide
 * decoded budget, which its fixture puts back after each test. The last checks the writer: too
 * many textures are refused with the existing file left as it was.
 */
#include "AllocationProbe.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

// A double because JSON numbers are doubles in Qt; 8388608 is held exactly, and times 12 it still
// fits the int that sizes the byte arrays.
constexpr double kClaimedCount = 8 << 20; // 96 MB of positions or faces
// A third of the claimed 96 MB: one buffer sized from the claim would exceed it, while ordinary
// work on a 4-cell grid should not.
constexpr size_t kLargeAllocation = size_t(32) << 20;

// Qt's JSON objects are values, so value() yields a copy: the changed mesh object has to be
// inserted back into the manifest, and the manifest serialised again, for the new count to arrive.
void SetMeshCount(ZipContent& content, const char* key, double count)
{
    QJsonObject manifest = QJsonDocument::fromJson(content.data["manifest.json"]).object();
    QJsonObject mesh = manifest.value(QStringLiteral("mesh")).toObject();
    mesh.insert(QLatin1String(key), count);
    manifest.insert(QStringLiteral("mesh"), mesh);
    content.data["manifest.json"] = QJsonDocument(manifest).toJson();
}

struct HostileArrayCase {
    const char* name;
    std::function<void(ZipContent&)> change;
};

// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const HostileArrayCase& c, std::ostream* os)
{
    *os << c.name;
}

// Zeros deflate about 1000:1, so each package stays near 100 KB while its
// arrays and its manifest agree on a size of 96 MB.
const HostileArrayCase kHostileArrays[] = {
    {"DeflatedPositions",
     [](ZipContent& content) {
         content.data["mesh/positions.f32"] = QByteArray(int(kClaimedCount * 12), '\0');
         content.deflated.insert("mesh/positions.f32");
         SetMeshCount(content, "vertices", kClaimedCount);
     }},
    {"DeflatedFaces",
     [](ZipContent& content) {
         content.data["mesh/faces.u32"] = QByteArray(int(kClaimedCount * 12), '\0');
         content.deflated.insert("mesh/faces.u32");
         SetMeshCount(content, "faces", kClaimedCount);
     }},
    {"ManifestClaimsMoreVerticesThanStored",
     [](ZipContent& content) { SetMeshCount(content, "vertices", kClaimedCount); }},
};

// Two cases store as much as they claim; the third changes the manifest alone, so it claims
// 8388608 vertices where the 4-cell grid stored 25.
class PackageHostileArrays : public ::testing::TestWithParam<HostileArrayCase> {};

TEST_P(PackageHostileArrays, AreRefusedBeforeAnythingLargeIsAllocated)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hostile.qvm"));
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(4, 0), W(path), {}), eMeshSaved);
    ASSERT_TRUE(RewritePackage(path, GetParam().change));
    // Keeps the premise honest: reading the whole file could not by itself reach the 32 MB limit.
    ASSERT_LT(ReadFile(path).size(), 1 << 20);

    // Created after the package is built, because the change itself allocates the 96 MB array of
    // zeros.
    AllocationProbe probe;
    ModelData model;
    EXPECT_EQ(GetMeshIOService()->readPackage(W(path), model, {}), eMeshLoadFailed);
    EXPECT_EQ(model.mesh.n_vertices(), 0u);
    EXPECT_TRUE(GetMeshIOService()->isQvmCorrupted(W(path)));
    // The result is ignored on purpose of the limit below: whether or not the repair succeeds, it
    // must stay under it.
    GetMeshIOService()->repairQvm(W(path));
    EXPECT_LT(probe.largest(), kLargeAllocation);
}

INSTANTIATE_TEST_SUITE_P(Packages, PackageHostileArrays, ::testing::ValuesIn(kHostileArrays),
                         [](const auto& info) { return std::string(info.param.name); });

// Textures, cameras and thumbnail draw on one budget per package.
class PackageDecodedBudget : public ::testing::Test {
protected:
    void SetUp() override { m_default = MeshIOService::decodedBudget(); }
    // The budget is static and would leak into later tests; TearDown runs even when an ASSERT ends
    // a test early.
    void TearDown() override { MeshIOService::setDecodedBudget(m_default); }

private:
    uint64_t m_default = 0;
};

// Counts the encoded bytes of the textures, not their pixels, as the test expects the reader to
// charge them.
uint64_t DecodedBytes(const ModelData& model)
{
    uint64_t bytes = uint64_t(model.camerasPxi.size()) + uint64_t(model.thumbnailPng.size());
    for (const Texture& texture : model.textures)
        bytes += uint64_t(texture.encoded.size());
    return bytes;
}

TEST_F(PackageDecodedBudget, CoversTexturesCamerasAndThumbnailTogether)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    const ModelData original = MakeGridModel(4, eEverything);
    ASSERT_EQ(GetMeshIOService()->writePackage(original, W(path), {}), eMeshSaved);
    const uint64_t needed = DecodedBytes(original);
    ASSERT_GT(original.textures.size(), 1u);
    // The first texture alone fits the reduced budget, so the refusal must come from the sum and
    // not from that one entry.
    ASSERT_LT(uint64_t(original.textures[0].encoded.size()), needed - 1);

    MeshIOService::setDecodedBudget(needed - 1);
    ModelData model;
    EXPECT_EQ(GetMeshIOService()->readPackage(W(path), model, {}), eMeshOutOfMemory);
    EXPECT_EQ(model.mesh.n_vertices(), 0u);
    // A package too large to check is not thereby damaged.
    EXPECT_FALSE(GetMeshIOService()->isQvmCorrupted(W(path)));

    // One byte more and the same package loads, which pins the limit as inclusive.
    MeshIOService::setDecodedBudget(needed);
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), model, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(original, model), "");
}

TEST_F(PackageDecodedBudget, RefusesDeflatedZerosBeforeInflatingThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(4, eSettings), W(path), {}), eMeshSaved);
    ASSERT_TRUE(RewritePackage(path, [](ZipContent& content) {
        // 64 MB of zeros against a budget of 16 MB.
        content.data["cameras.pxi"] = QByteArray(64 << 20, '\0');
        content.deflated.insert("cameras.pxi");
    }));
    MeshIOService::setDecodedBudget(uint64_t(16) << 20);
    ModelData model;
    EXPECT_EQ(GetMeshIOService()->readPackage(W(path), model, {}), eMeshOutOfMemory);
}

TEST(PackageTextureLimit, RefusesMoreTexturesThanIndicesCanNameBeforeWriting)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_TRUE(WriteFile(path, "older"));
    ModelData model = MakeGridModel(2, eUVs);
    Texture texture;
    texture.encoded = MakeImage("PNG", 2, 2, 5);
    texture.format = "png";
    texture.width = texture.height = 2;
    // The bound is inclusive: 32768 textures are added, each with its own file name. The faces
    // then use index 32767, which is within the list, so the refusal is about the count and not
    // about a dangling index.
    for (int i = 0; i <= 32767; ++i) {
        texture.file = "t" + std::to_string(i) + ".png";
        model.textures.push_back(texture);
    }
    for (const auto fh : model.mesh.faces())
        model.mesh.set_texture_index(fh, 32767);
    EXPECT_EQ(GetMeshIOService()->writePackage(model, W(path), {}), eMeshWriteFailed);
    EXPECT_EQ(ReadFile(path), "older");
    // No temporary file may remain beside the untouched target.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"model.qvm"});
}

} // namespace
