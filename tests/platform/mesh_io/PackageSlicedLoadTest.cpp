#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <functional>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

// Large enough that the texture coordinates are read in several slices on
// threads of their own: a fault in any slice must still refuse the load.
constexpr int kCells = 440;

const ModelData& Original()
{
    static const ModelData model = MakeGridModel(kCells, eUVs | eTextures);
    return model;
}

const QByteArray& SoundPackage()
{
    static const QByteArray bytes = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sound.qvm"));
        return GetMeshIOService()->writePackage(Original(), W(path), {}) == eMeshSaved ? ReadFile(path) : QByteArray();
    }();
    return bytes;
}

TEST(PackageSlicedLoad, ReadsALargePackageBitForBit)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.qvm"));
    ASSERT_TRUE(WriteFile(path, SoundPackage()));
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(Original(), loaded), "");
}

struct DamageCase {
    const char* name;
    const char* entry;
    double at;      // where in the entry, 0..1
    bool fixCrc;    // the manifest's CRC is brought in line, so only the value itself is wrong
    uint32_t value; // written at that place (as many bytes as an element has)
    size_t bytes;
};

class PackageSlicedDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PackageSlicedDamage, IsRefused)
{
    const DamageCase& damage = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.qvm"));
    ASSERT_TRUE(WriteFile(path, SoundPackage()));
    const auto change = [&](ZipContent& content) {
        QByteArray& data = content.data[damage.entry];
        const int at = int(double(data.size() / int(damage.bytes)) * damage.at) * int(damage.bytes);
        std::memcpy(data.data() + at, &damage.value, damage.bytes);
    };
    if (damage.fixCrc) {
        ASSERT_TRUE(RewritePackage(path, change));
    } else {
        ZipContent content;
        ASSERT_TRUE(ReadZip(path, content));
        const QByteArray manifest = content.data.at("manifest.json");
        change(content);
        content.data["manifest.json"] = manifest; // the CRCs of the sound arrays
        ASSERT_TRUE(WriteZip(path, content));
    }
    ModelData loaded;
    EXPECT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoadFailed);
    EXPECT_EQ(loaded.mesh.n_faces(), 0u);
}

const DamageCase kDamageCases[] = {
    {"UVsFirstSlice", "mesh/uvs.f32", 0.1, false, 0x12345678u, 4},
    {"UVsLastSlice", "mesh/uvs.f32", 0.95, false, 0x12345678u, 4},
    {"UVsLastByte", "mesh/uvs.f32", 1.0 - 1e-9, false, 0x7fu, 1},
    {"FaceTextureOutOfRange", "mesh/facetex.i16", 0.9, true, 7u, 2},
    {"FaceTextureBelowNone", "mesh/facetex.i16", 0.3, true, 0xfffeu, 2},
    {"PositionsLastSlice", "mesh/positions.f32", 0.97, false, 0x40490fdbu, 4},
    {"FacesLastSlice", "mesh/faces.u32", 0.97, false, 0u, 4},
};

INSTANTIATE_TEST_SUITE_P(Slices, PackageSlicedDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
