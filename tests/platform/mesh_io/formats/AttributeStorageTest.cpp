/*
 * Checks that a mesh has storage for exactly the optional attributes its model's flags announce.
 * Table rows write a grid in one format, read it back and compare flags with storage, on the
 * result and on a copy of it. Further tests call the storage functions directly: matching storage
 * to changed flags, assigning models to each other, refusing to write a flag without storage, and
 * releasing temporary face normals. Storage is compared as text made from one small struct, so a
 * failure names the attribute that differs.
 */
#include "FormatsTestSupport.h"

#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// Filled by position in braces throughout the tests. All fields are bools, so a changed order
// would compile and silently mix up the attributes.
struct OptionalStorage {
    bool normals;
    bool colors;
    bool uvs;
    bool textures;
    bool faceNormals;
};

// Asks the mesh itself and ignores the model's flags, which makes the two independent enough to be
// compared.
OptionalStorage StorageOf(const ModelData& model)
{
    const QvmTriMesh& mesh = model.mesh;
    return {mesh.has_vertex_normals(), mesh.has_vertex_colors(), mesh.has_halfedge_texcoords2D(),
            mesh.has_face_texture_index(), mesh.has_face_normals()};
}

std::string Describe(const OptionalStorage& s)
{
    return std::string("normals ") + (s.normals ? "1" : "0") + ", colours " + (s.colors ? "1" : "0") + ", UVs "
           + (s.uvs ? "1" : "0") + ", texture indices " + (s.textures ? "1" : "0") + ", face normals "
           + (s.faceNormals ? "1" : "0");
}

// What a read mesh must carry: exactly what its flags say.
std::string ExpectedFromFlags(const ModelData& model)
{
    // Texture indices have no flag here; `WantsTextureIndices` derives the answer from the model.
    // Face normals are expected to be absent, whatever was read.
    return Describe({model.hasNormals, model.hasColors, model.hasUVs, WantsTextureIndices(model), false});
}

bool ReadBack(const std::wstring& path, bool package, ModelData& read, std::string& error)
{
    // The package path reports a status and leaves `error` untouched, so a failed package read
    // prints no text.
    if (package)
        return GetMeshIOService()->readPackage(path, read, {}) == eMeshLoaded;
    return Formats::readMesh(path, read, {}, error);
}

struct StorageCase {
    const char* name;
    const char* file;
    int written;  // attributes of the model written
    int expected; // attributes the format keeps of them
};

// gtest finds this function by its name and prints a row as its name instead of its raw bytes.
void PrintTo(const StorageCase& c, std::ostream* os)
{
    *os << c.name;
}

const StorageCase kStorageCases[] = {
    {"ObjPlain", "m.obj", 0, 0},
    {"ObjNormals", "m.obj", eWithNormals, eWithNormals},
    {"ObjColors", "m.obj", eWithColors, eWithColors},
    {"ObjUVs", "m.obj", eWithUVs, eWithUVs},
    {"ObjEverything", "m.obj", eWithAll, eWithAll},
    {"PlyPlain", "m.ply", 0, 0},
    {"PlyNormals", "m.ply", eWithNormals, eWithNormals},
    {"PlyColorsAndUVs", "m.ply", eWithColors | eWithUVs, eWithColors | eWithUVs},
    {"StlDropsEverything", "m.stl", eWithAll, 0},
    {"OffPlain", "m.off", 0, 0},
    {"OffNormalsAndUVs", "m.off", eWithNormals | eWithUVs, eWithNormals | eWithUVs},
    {"FbxPlain", "m.fbx", 0, 0},
    {"FbxColors", "m.fbx", eWithColors, eWithColors},
    {"FbxEverything", "m.fbx", eWithAll, eWithAll},
    {"PackagePlain", "m.qvm", 0, 0},
    {"PackageNormals", "m.qvm", eWithNormals, eWithNormals},
    {"PackageColors", "m.qvm", eWithColors, eWithColors},
    {"PackageUVs", "m.qvm", eWithUVs, eWithUVs},
    {"PackageTexturesWithoutUVs", "m.qvm", eWithTextures, eWithTextures},
    {"PackageEverything", "m.qvm", eWithAll, eWithAll},
};

class AttributeStorage : public ::testing::TestWithParam<StorageCase> {
protected:
    // gtest builds a new fixture for each test, so rows that share a file name such as "m.obj" do
    // not meet in one folder.
    QTemporaryDir m_dir;
};

TEST_P(AttributeStorage, ReadMeshCarriesOnlyTheAttributesItHas)
{
    const StorageCase& c = GetParam();
    const ModelData model = makeGridModel(c.written);
    // The model must be consistent before it is written, since the writer refuses a flag that has
    // no storage.
    ASSERT_TRUE(AttributeStorageMatches(model));
    const std::wstring path = tempPath(m_dir, c.file);
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, {}, error)) << error;

    ModelData read;
    ASSERT_TRUE(ReadBack(path, std::string(c.file) == "m.qvm", read, error)) << error;
    EXPECT_EQ(read.hasNormals, bool(c.expected & eWithNormals));
    EXPECT_EQ(read.hasColors, bool(c.expected & eWithColors));
    EXPECT_EQ(read.hasUVs, bool(c.expected & eWithUVs));
    // The three flags were compared with the row above; texture indices are checked just here,
    // against what the read model itself wants.
    EXPECT_EQ(Describe(StorageOf(read)), ExpectedFromFlags(read));

    // A copy carries the same properties and values.
    const ModelData copy = read;
    EXPECT_EQ(Describe(StorageOf(copy)), ExpectedFromFlags(read));
    // Compares the attributes that were read and no others, as the rest have no storage to read
    // values from.
    CompareOptions all;
    all.normals = read.hasNormals;
    all.colors = read.hasColors;
    all.uvs = read.hasUVs;
    all.textureIndices = WantsTextureIndices(read);
    EXPECT_EQ(compareTriangles(read, copy, all), "");
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, AttributeStorage, ::testing::ValuesIn(kStorageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeStorageApi, MatchingAddsNeutralValuesAndReleasesAbsentOnes)
{
    // Starts with normals and UVs. Clearing one flag and setting another must release the normals
    // and add colours in opaque white, so that vertices without a colour of their own look
    // unchanged.
    ModelData model = makeGridModel(eWithNormals | eWithUVs);
    model.hasNormals = false;
    model.hasColors = true;
    MatchAttributeStorage(model);
    EXPECT_EQ(Describe(StorageOf(model)), Describe({false, true, true, true, false}));
    for (const auto v : model.mesh.vertices())
        EXPECT_EQ(model.mesh.color(v), OpenMesh::Vec4uc(255, 255, 255, 255));
    model.hasUVs = false;
    MatchAttributeStorage(model);
    // Texture indices go together with the UVs, although no flag for them was touched.
    EXPECT_EQ(Describe(StorageOf(model)), Describe({false, true, false, false, false}));
}

// Assignment replaces the properties with the source's, in both directions.
TEST(AttributeStorageApi, AssignmentTakesTheSourcesProperties)
{
    const ModelData everything = makeGridModel(eWithAll);
    const ModelData plain = makeGridModel(0, 2);
    ModelData target = plain;
    // The target starts without attributes, so this must add storage; the assignment of `plain`
    // below must take it away again.
    target = everything;
    EXPECT_EQ(Describe(StorageOf(target)), Describe({true, true, true, true, false}));
    CompareOptions all;
    all.normals = all.colors = all.uvs = all.textureIndices = true;
    EXPECT_EQ(compareTriangles(everything, target, all), "");
    target = plain;
    EXPECT_EQ(Describe(StorageOf(target)), Describe({false, false, false, false, false}));
    EXPECT_EQ(target.mesh.n_faces(), plain.mesh.n_faces());
    // The assigned mesh's own requests still count: releasing what it got leaves none.
    target = everything;
    // OpenMesh counts the requests for an attribute and frees it when the count reaches zero. The
    // flags already match here, so this call must not add a request, or the single release after
    // `hasColors` is cleared would leave the colours in place.
    MatchAttributeStorage(target);
    target.hasColors = false;
    MatchAttributeStorage(target);
    EXPECT_FALSE(target.mesh.has_vertex_colors());
}

TEST(AttributeStorageApi, WriterRefusesAFlagWithoutStorage)
{
    QTemporaryDir dir;
    ModelData model = makeGridModel(0);
    model.hasColors = true; // set behind the storage's back
    EXPECT_FALSE(AttributesReadable(model));
    std::string error;
    for (const char* file : {"m.obj", "m.ply", "m.qvm"})
        EXPECT_FALSE(Formats::writeMesh(model, tempPath(dir, file), {}, error)) << file;
}

TEST(AttributeStorageApi, ComputedNormalsLeaveNoFaceNormalsBehind)
{
    ModelData model = makeGridModel(0);
    {
        // Two scopes are nested because the inner one must not take away the normals that the
        // outer one still needs; they may go when the outer scope ends.
        const ScopedFaceNormals outer(model.mesh);
        {
            const ScopedFaceNormals inner(model.mesh);
        }
        EXPECT_TRUE(model.mesh.has_face_normals());
    }
    EXPECT_FALSE(model.mesh.has_face_normals());
    // Must set the flag as well as the storage, and leave a normal of length one at each vertex.
    ComputeVertexNormals(model);
    EXPECT_TRUE(model.hasNormals);
    EXPECT_TRUE(AttributeStorageMatches(model));
    for (const auto v : model.mesh.vertices())
        EXPECT_NEAR(model.mesh.normal(v).norm(), 1.0f, 1e-5f);
}

} // namespace
