// The writers fill their files in parallel slices; the bytes must stay those
// the earlier one-value-at-a-time writers made, in every format and variant.
#include "FormatsTestSupport.h"
#include "ReferenceWriters.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <functional>
#include <iterator>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// KVL_TEST_DATA_DIR comes from the build and has to be a string literal.
std::wstring fixture(const char* name)
{
    return (QString(KVL_TEST_DATA_DIR) + "/meshes/" + name).toStdWString();
}

ModelData readFixture(const char* name)
{
    ModelData model;
    std::string error;
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a model. After a failed read the test goes on with whatever the model holds.
    EXPECT_TRUE(Formats::readMesh(fixture(name), model, {}, error)) << error;
    return model;
}

// A UCS that is a frame of its own, so that the files state it.
ModelData withTiltedFrame(ModelData model)
{
    // Both vectors have length 1 (0.36 + 0.64) and are perpendicular (-0.48 + 0.48 = 0), so they
    // form a proper frame.
    model.ucsUp = Mavix::Objects::Vector3<float>(0.0f, 0.6f, 0.8f);
    model.ucsFront = Mavix::Objects::Vector3<float>(0.0f, -0.8f, 0.6f);
    return model;
}

// One face of the grid marked deleted: the writers leave it out.
ModelData withDeletedFace(ModelData model)
{
    // OpenMesh keeps the deleted mark in the status properties, so these must be requested before
    // delete_face.
    model.mesh.request_face_status();
    model.mesh.request_edge_status();
    model.mesh.request_vertex_status();
    model.mesh.request_halfedge_status();
    // The false keeps vertices that lose their last face. Without a garbage collection the face
    // stays in storage: n_faces() still counts it, while a loop over faces() passes it by.
    model.mesh.delete_face(OpenMesh::FaceHandle(3), false);
    return model;
}

// Holds a function and not a model, so the fixtures are read and the large grids built only when a
// test asks for them, and a failed read is reported inside that test.
struct ModelCase {
    const char* name;
    std::function<ModelData()> make;
};

// The grid of 500 cells has 500000 triangles: several slices and blocks, with
// material changes across their borders.
const ModelCase kModels[] = {
    {"BunnyPly", [] { return readFixture("bunny.ply"); }},
    {"BunnyObj", [] { return withTiltedFrame(readFixture("bunny.obj")); }},
    {"GridNormalsColors", [] { return makeGridModel(eWithNormals | eWithColors); }},
    {"GridEverything", [] { return withTiltedFrame(makeGridModel(eWithAll)); }},
    {"LargeGridEverything", [] { return makeGridModel(eWithAll, 500); }},
    {"LargeGridPlain", [] { return makeGridModel(0, 500); }},
    {"GridDeletedFace", [] { return withDeletedFace(makeGridModel(eWithNormals | eWithUVs)); }},
};

class WriterBytesTest : public ::testing::TestWithParam<ModelCase> {
protected:
    // Writes the model and returns the bytes of the main file. Repeated calls with one name reuse
    // the same path, so the bytes must be taken before the next write, as is done here.
    std::string written(const ModelData& model, const char* file, const Formats::WriteOptions& options)
    {
        const std::wstring path = tempPath(m_dir, file);
        std::string error;
        EXPECT_TRUE(Formats::writeMesh(model, path, options, error)) << error;
        return readBytes(path);
    }

    QTemporaryDir m_dir;
};

// Makes four PLY comparisons, one for each mix of binary and yUp. OBJ is compared with and without
// textures for each yUp, also four.
TEST_P(WriterBytesTest, PlyAndObjMatchTheEarlierWritersInEveryVariant)
{
    const ModelData model = GetParam().make();
    for (const bool binary : {true, false})
        for (const bool yUp : {false, true}) {
            Formats::WriteOptions options;
            options.binary = binary;
            options.yUp = yUp;
            // Compared inside EXPECT_TRUE so that a mismatch prints the variant and not two files
            // of many megabytes.
            EXPECT_TRUE(written(model, "model.ply", options) == referencePly(model, options))
                << "PLY binary " << binary << " yUp " << yUp;
            // OBJ is text either way, so one pass of the outer loop is enough for it.
            if (binary) {
                const bool materials = !model.textures.empty();
                EXPECT_TRUE(written(model, "model.obj", options)
                            == referenceObj(model, options, materials ? "model.mtl" : ""))
                    << "OBJ yUp " << yUp;
                // Set only after the comparisons that need textures; options is built anew in each
                // round, so the flag does not carry over.
                options.noTextures = true;
                EXPECT_TRUE(written(model, "bare.obj", options) == referenceObj(model, options, ""))
                    << "OBJ without textures, yUp " << yUp;
            }
        }
}

TEST_P(WriterBytesTest, StlMatchesTheEarlierWriterWhereNoFaceIsDeleted)
{
    const ModelData model = GetParam().make();
    // n_faces() includes faces marked deleted and the range skips them, so the two numbers differ
    // exactly when the mesh holds such a face.
    if (model.mesh.n_faces() != size_t(std::distance(model.mesh.faces().begin(), model.mesh.faces().end())))
        GTEST_SKIP() << "the earlier writer counted deleted faces in the binary header";
    for (const bool binary : {true, false})
        for (const bool yUp : {false, true}) {
            Formats::WriteOptions options;
            options.binary = binary;
            options.yUp = yUp;
            EXPECT_TRUE(written(model, "model.stl", options) == referenceStl(model, options))
                << "STL binary " << binary << " yUp " << yUp;
        }
}

INSTANTIATE_TEST_SUITE_P(Models, WriterBytesTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// The binary header's count is the number of triangles that follow, so the
// file reads back whole when the mesh keeps a deleted face.
TEST(WriterBytesTest, BinaryStlCountsOnlyTheTrianglesItHolds)
{
    const ModelData model = withDeletedFace(makeGridModel(0));
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, "model.stl");
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, {}, error)) << error;
    const std::string bytes = readBytes(path);
    // The deleted face is still in n_faces(), hence the 1 taken off.
    const size_t live = model.mesh.n_faces() - 1;
    // Binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle, so 7 triangles
    // would make 84 + 350 = 434 bytes.
    ASSERT_EQ(bytes.size(), 84 + 50 * live);
    uint32_t count = 0;
    // The count sits right after the 80 header bytes in little-endian order; memcpy reads it in
    // the order of the host, so the check expects a little-endian machine.
    std::memcpy(&count, bytes.data() + 80, 4);
    EXPECT_EQ(count, live);
    ModelData back;
    ASSERT_TRUE(Formats::readMesh(path, back, {}, error)) << error;
    EXPECT_EQ(back.mesh.n_faces(), live);
}

} // namespace
