/*
 * Runs pairTrianglesIntoQuads on generated meshes and checks the face order it leaves behind. The
 * function changes the mesh in place and returns the number of pairs, and the tests read faces 2k
 * and 2k + 1 as pair k. A grid shows that full pairing keeps the geometry, while a sphere and a
 * cube show where pairing must stop.
 */
#include "tools/export/QuadPairing.h"

#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <array>

using Mavix::IO::ModelData;
using Mesh = Mavix::IO::QvmTriMesh;

namespace {

std::array<int, 3> corners(const Mesh& mesh, Mesh::FaceHandle face)
{
    std::array<int, 3> result{};
    int i = 0;
    for (auto v : mesh.fv_range(face))
        result[size_t(i++)] = v.idx();
    return result;
}

// Triangles 2k and 2k+1 must read (a, b, c) and (a, c, d), the writer's quad
// split, up to the rotation OpenMesh gives each face's corners.
bool isQuadSplit(const std::array<int, 3>& first, const std::array<int, 3>& second)
{
    // The first triangle's edge from c to a must appear in the second as a to c. With first (0, 1,
    // 12) and second (12, 11, 0), r = 0 gives a = 0 and c = 12, and s = 2 finds 0 followed by 12
    // after wrapping round. A second triangle wound the other way, (0, 11, 12), fails.
    for (int r = 0; r < 3; ++r) {
        const int a = first[size_t(r)], c = first[size_t((r + 2) % 3)];
        for (int s = 0; s < 3; ++s) {
            if (second[size_t(s)] == a && second[size_t((s + 1) % 3)] == c)
                return true;
        }
    }
    return false;
}

TEST(QuadPairing, PairsEveryTriangleOfARegularGrid)
{
    ModelData data = TestMeshes::gridPlane(10, 10.0f);
    const auto hash = TestMeshes::geometryHash(data);
    const size_t pairs = Mavix::Graphics::pairTrianglesIntoQuads(data);
    EXPECT_EQ(pairs, 100u);
    EXPECT_EQ(data.mesh.n_faces(), 200u);
    EXPECT_EQ(TestMeshes::geometryHash(data), hash);
    for (size_t k = 0; k < pairs; ++k) {
        const auto first = corners(data.mesh, data.mesh.face_handle(int(2 * k)));
        const auto second = corners(data.mesh, data.mesh.face_handle(int(2 * k + 1)));
        EXPECT_TRUE(isQuadSplit(first, second)) << "pair " << k;
    }
}

TEST(QuadPairing, NeverPairsAcrossAUVSeamOrASharpEdge)
{
    ModelData data = TestMeshes::uvSphere(10.0f, 16, 8);
    const size_t pairs = Mavix::Graphics::pairTrianglesIntoQuads(data);
    EXPECT_GT(pairs, 0u);
    const auto& mesh = data.mesh;
    for (size_t k = 0; k < pairs; ++k) {
        // Both start outside the 0 to 1 range of u, so the first corner replaces them. A pair on
        // one side of the seam spans at most two slices, 0.125, while one across it would hold u
        // near 0 and near 1.
        float minU = 2, maxU = -2;
        for (int t = 0; t < 2; ++t) {
            for (auto h : mesh.fh_range(mesh.face_handle(int(2 * k + size_t(t))))) {
                minU = std::min(minU, mesh.texcoord2D(h)[0]);
                maxU = std::max(maxU, mesh.texcoord2D(h)[0]);
            }
        }
        EXPECT_LT(maxU - minU, 0.5f) << "pair " << k << " crosses the seam";
    }
    // A cube's faces meet at right angles: only the six square sides pair.
    ModelData box = TestMeshes::cube(10.0f);
    EXPECT_EQ(Mavix::Graphics::pairTrianglesIntoQuads(box), 6u);
}

} // namespace
