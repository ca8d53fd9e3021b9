// The renderer's parts that need no OpenGL context: vertex arrays from a
// mesh, display-mode flags, the see-through plane, and the probe under the
// offscreen platform.
#include "render/MeshArrays.h"
#include "render/RenderPasses.h"
#include "render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <cmath>
#include <limits>

using namespace Mavix::Graphics;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;

namespace {

// Two triangles over the unit square sharing the diagonal (vertices 0 and 2).
// With `seam`, the second triangle gives the shared vertices other UVs.
ModelData TwoTriangles(bool withUVs, bool seam, int textures)
{
    ModelData data;
    auto& mesh = data.mesh;
    // Corners run counter-clockwise seen from +z, and both faces below keep that winding, so their
    // computed normals point along +z. Vertices 0 and 2 end up in both faces.
    const QvmTriMesh::VertexHandle v[4] = {mesh.add_vertex({0, 0, 0}), mesh.add_vertex({1, 0, 0}),
                                           mesh.add_vertex({1, 1, 0}), mesh.add_vertex({0, 1, 0})};
    const auto f0 = mesh.add_face(v[0], v[1], v[2]);
    const auto f1 = mesh.add_face(v[0], v[2], v[3]);
    data.hasUVs = withUVs;
    data.textures.resize(size_t(textures));
    // Runs after hasUVs and the texture list are set, because the per-corner UVs and per-face
    // texture indices written below need storage that matches them.
    Mavix::IO::MatchAttributeStorage(data);
    if (withUVs) {
        for (auto face : {f0, f1})
            for (auto h : mesh.fh_range(face)) {
                const auto p = mesh.point(mesh.to_vertex_handle(h));
                // UVs belong to face corners, not vertices, so one vertex can carry two. With the
                // seam, vertex 0 gets (0, 0) in f0 but (0.5, 0) in f1, and vertex 2 gets (1, 1)
                // and (1.5, 1).
                const float shift = (seam && face == f1) ? 0.5f : 0.0f;
                mesh.set_texcoord2D(h, {p[0] + shift, p[1]});
            }
    }
    if (mesh.has_face_texture_index()) {
        // Texture order is the reverse of face order, so grouping by texture has to move faces.
        // With a single texture, index 1 points past the list.
        mesh.set_texture_index(f0, 1);
        mesh.set_texture_index(f1, 0);
    }
    return data;
}

} // namespace

// One mesh variant and the arrays expected from it; texture0 and texture1 are the entries for f0
// and f1, with -1 for a face drawn without a texture.
struct ArraysCase {
    const char* name;
    bool withUVs;
    bool seam;
    int textures;
    size_t vertices;
    int32_t texture0, texture1;
};

class MeshArraysTest : public ::testing::TestWithParam<ArraysCase> {};

TEST_P(MeshArraysTest, SplitsVerticesOnlyAtUVSeams)
{
    const ArraysCase& c = GetParam();
    MeshArrays arrays;
    ASSERT_TRUE(BuildMeshArrays(TwoTriangles(c.withUVs, c.seam, c.textures), arrays));
    EXPECT_EQ(arrays.vertexCount(), c.vertices);
    EXPECT_EQ(arrays.meshVertex.size(), c.vertices);
    EXPECT_EQ(arrays.normals.size(), 3 * c.vertices);
    EXPECT_EQ(arrays.uvs.size(), c.withUVs ? 2 * c.vertices : 0u);
    ASSERT_EQ(arrays.faceCount(), 2u);
    EXPECT_EQ(arrays.faceTexture[0], c.texture0);
    EXPECT_EQ(arrays.faceTexture[1], c.texture1);
    // Every drawn corner sits where its mesh vertex is.
    for (uint32_t corner : arrays.faceCorners) {
        // Stops the test on a bad corner before it is used as an index on the next line.
        ASSERT_LT(corner, arrays.vertexCount());
        EXPECT_LT(arrays.meshVertex[corner], 4u);
    }
    // Flat square in z = 0: computed normals point along +z.
    EXPECT_FLOAT_EQ(arrays.normals[2], 1.0f);
}

// The seam splits both diagonal vertices, giving 4 + 2 = 6; equal UVs on both sides keep 4.
// Without UVs neither face keeps its texture, even with two textures present.
INSTANTIATE_TEST_SUITE_P(Cases, MeshArraysTest,
                         ::testing::Values(ArraysCase{"NoUVs", false, false, 2, 4, -1, -1},
                                           ArraysCase{"SharedUVs", true, false, 2, 4, 1, 0},
                                           ArraysCase{"Seam", true, true, 2, 6, 1, 0},
                                           ArraysCase{"TextureIndexPastTextures", true, false, 1, 4, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshArraysTest, GroupsFacesByTextureAndFilters)
{
    MeshArrays arrays;
    ASSERT_TRUE(BuildMeshArrays(TwoTriangles(true, false, 2), arrays));
    std::vector<uint32_t> indices;
    std::vector<TextureRange> ranges;
    // An empty filter keeps both faces.
    GroupFacesByTexture(arrays, {}, indices, ranges);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].texture, 0); // face 1 first: texture 0 sorts before 1
    EXPECT_EQ(ranges[1].texture, 1);
    // Offsets count indices, not faces: the one triangle before this range takes three.
    EXPECT_EQ(ranges[1].firstIndex, 3u);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 3),
              std::vector<uint32_t>(arrays.faceCorners.begin() + 3, arrays.faceCorners.end()));

    // The filter has one flag per face, so only f0 with texture 1 stays. The vectors still hold
    // the previous result; a size of 3 shows that it is replaced, not appended to.
    GroupFacesByTexture(arrays, {true, false}, indices, ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].texture, 1);
    EXPECT_EQ(indices.size(), 3u);
}

TEST(MeshArraysTest, MeshNormalsAreKeptWhenMeaningful)
{
    ModelData data = TwoTriangles(false, false, 0);
    data.hasNormals = true;
    // Called again because hasNormals changed after TwoTriangles had matched the storage;
    // set_normal needs the room.
    Mavix::IO::MatchAttributeStorage(data);
    for (auto v : data.mesh.vertices())
        data.mesh.set_normal(v, {0, 1, 0});
    MeshArrays arrays;
    ASSERT_TRUE(BuildMeshArrays(data, arrays));
    EXPECT_TRUE(arrays.hasMeshNormals);
    // The stored normals point along +y, unlike the +z that the flat square would compute to, so a
    // y of 1 can come only from the mesh.
    EXPECT_FLOAT_EQ(arrays.normals[1], 1.0f);
}

struct ModeCase {
    int mode;
    bool surface, textured, wireframe, points, xray;
};

class DisplayModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModeTest, Flags)
{
    const ModeCase& c = GetParam();
    const DisplayFlags flags = ParseDisplayMode(c.mode);
    EXPECT_EQ(flags.surface, c.surface);
    EXPECT_EQ(flags.textured, c.textured);
    EXPECT_EQ(flags.wireframe, c.wireframe);
    EXPECT_EQ(flags.points, c.points);
    EXPECT_EQ(flags.xray, c.xray);
}

// The table treats the mode as bits: 1 gives points, 2 surface, 4 surface with texture, 8
// wireframe. Bit 16 gives x-ray alone and overrides the rest, so 16 | 2 | 8 shows no surface, and
// -1, with every bit set, is x-ray too. Bits 32 and 64 add nothing: 64 | 8 is plain wireframe,
// while 32, like 0, falls back to the surface.
INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayModeTest,
    ::testing::Values(ModeCase{0, true, false, false, false, false}, ModeCase{2, true, false, false, false, false},
                      ModeCase{10, true, false, true, false, false}, ModeCase{4, true, true, false, false, false},
                      ModeCase{12, true, true, true, false, false}, ModeCase{16, false, false, false, false, true},
                      ModeCase{16 | 2 | 8, false, false, false, false, true},
                      ModeCase{8, false, false, true, false, false}, ModeCase{1, false, false, false, true, false},
                      ModeCase{3, true, false, false, true, false}, ModeCase{32, true, false, false, false, false},
                      ModeCase{64 | 8, false, false, true, false, false},
                      ModeCase{-1, false, false, false, false, true}));

struct PlaneCase {
    float fraction;
    float expectedOffset;
};

class SeeThroughPlaneTest : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(SeeThroughPlaneTest, FromTheNearSideAlongTheView)
{
    // The unit cube seen from +z: the near side is z = 1, dot(p, -z) = -1 there.
    const Hwx::Objects::SBox3 box({0, 0, 0}, {1, 1, 1});
    ClipPlane plane;
    // The direction has length 2 on purpose: a normal z of -1 shows that it is normalised.
    ASSERT_TRUE(SeeThroughPlane(box, {0, 0, -2}, GetParam().fraction, plane));
    EXPECT_FLOAT_EQ(plane.normal.z, -1.0f);
    EXPECT_NEAR(plane.offset, GetParam().expectedOffset, 1e-6);
}

// Along -z the cube spans offsets -1 to 0, so the offset is -1 + fraction: 0.5 gives -0.5.
// Fractions are held to 0 through 0.9, so 2 ends at -0.1 and -1 at the near side; NaN counts as 0.
INSTANTIATE_TEST_SUITE_P(Fractions, SeeThroughPlaneTest,
                         ::testing::Values(PlaneCase{0.0f, -1.0f}, PlaneCase{0.5f, -0.5f}, PlaneCase{0.9f, -0.1f},
                                           PlaneCase{2.0f, -0.1f}, PlaneCase{-1.0f, -1.0f},
                                           PlaneCase{std::numeric_limits<float>::quiet_NaN(), -1.0f}));

TEST(SeeThroughPlaneTest, RefusesAnEmptyBoxOrDirection)
{
    ClipPlane plane;
    // A default-constructed box is empty and has no near side to measure from; a zero direction,
    // below, cannot be normalised.
    EXPECT_FALSE(SeeThroughPlane(Hwx::Objects::SBox3(), {0, 0, -1}, 0.5f, plane));
    EXPECT_FALSE(SeeThroughPlane(Hwx::Objects::SBox3({0, 0, 0}, {1, 1, 1}), {0, 0, 0}, 0.5f, plane));
}

TEST(GlContextTest, OffscreenPlatformHasNoRenderingAndRefusesContexts)
{
    EXPECT_FALSE(GlContext::RenderingAvailable());
    // Asked twice so that a repeated query is checked as well as the first.
    EXPECT_FALSE(GlContext::RenderingAvailable());
    QOffscreenSurface surface;
    surface.create();
    QString error;
    std::unique_ptr<QOpenGLContext> context = GlContext::CreateCoreContext(&surface, &error);
    EXPECT_FALSE(context);
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the message checked next must come from the call with the null surface.
    error.clear();
    EXPECT_FALSE(GlContext::CreateCoreContext(nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    context.reset();
    // Both creations above failed, so this also exercises a release with no context made here.
    GlContext::ReleaseSharedResources();
}

TEST(SceneRendererTest, RefusesToDrawWithoutAContext)
{
    SceneRenderer renderer;
    QString error;
    // Another test in the same process might have left a context current, and then this failure
    // could not be expected.
    if (!QOpenGLContext::currentContext()) {
        EXPECT_FALSE(renderer.initialize(&error));
    }
    FrameSettings frame;
    // A non-empty size, so the refusal below is not due to a frame without pixels.
    frame.width = 16;
    frame.height = 16;
    EXPECT_FALSE(renderer.drawFrame(nullptr, frame));
}
