#include "pick/AmbientOcclusion.h"

#include "PickTestSupport.h"
#include "model/ModelHolder.h"

#include <gtest/gtest.h>

namespace {

using namespace Mavix::Graphics;
using namespace PickTest;
using Hwx::Objects::AutoPtr;

// Adds an n x n grid over the parallelogram origin + [0, 1] u + [0, 1] v, facing u x v.
void AddPanel(QvmTriMesh& mesh, const Vec3& origin, const Vec3& u, const Vec3& v, int n)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const Vec3 corner = origin + u * (float(i) / n) + v * (float(j) / n);
            AddQuad(mesh, corner, corner + u / float(n), corner + (u + v) / float(n), corner + v / float(n));
        }
}

// The inside of a box corner: a floor and two walls, 2 x 2 each, meeting at
// the origin, all facing into the corner's open side.
std::shared_ptr<ModelData> MakeCorner()
{
    auto data = std::make_shared<ModelData>();
    AddPanel(data->mesh, Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 2, 0), 8); // floor, +z
    AddPanel(data->mesh, Vec3(0, 0, 0), Vec3(0, 0, 2), Vec3(2, 0, 0), 8); // wall, +y
    AddPanel(data->mesh, Vec3(0, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 2), 8); // wall, +x
    return data;
}

// The occlusion at the vertex nearest to a point.
float OcclusionNear(const ModelData& data, const VertexOcclusion& occlusion, const Vec3& point)
{
    float best = 1e30f, value = -1.0f;
    for (const auto v : data.mesh.vertices()) {
        const auto p = data.mesh.point(v);
        const float d = (Vec3(p[0], p[1], p[2]) - point).length();
        if (d < best) {
            best = d;
            value = occlusion.values[size_t(v.idx())];
        }
    }
    return value;
}

TEST(AmbientOcclusion, ConcaveCornerIsDarkerThanAFlatPlane)
{
    AutoPtr<QvmModel> flat = QvmModel::create(MakeGrid(4, 0.0f));
    AutoPtr<QvmModel> corner = QvmModel::create(MakeCorner());
    const VertexOcclusion open = ComputeAmbientOcclusion(*flat->holder());
    const VertexOcclusion shaded = ComputeAmbientOcclusion(*corner->holder());
    ASSERT_EQ(open.values.size(), flat->holder()->data->mesh.n_vertices());
    ASSERT_EQ(shaded.values.size(), corner->holder()->data->mesh.n_vertices());

    for (float value : open.values)
        EXPECT_FLOAT_EQ(value, 1.0f); // nothing above a lone plane
    const float atCorner = OcclusionNear(*corner->holder()->data, shaded, Vec3(0.25f, 0.25f, 0));
    const float farCorner = OcclusionNear(*corner->holder()->data, shaded, Vec3(2, 2, 0));
    EXPECT_LT(atCorner, 0.75f);
    EXPECT_GT(atCorner, 0.0f);
    EXPECT_GT(farCorner, atCorner);
}

TEST(AmbientOcclusion, TaggedWithTheMeshVersionAndRepeatable)
{
    AutoPtr<QvmModel> corner = QvmModel::create(MakeCorner());
    const VertexOcclusion first = ComputeAmbientOcclusion(*corner->holder());
    EXPECT_EQ(first.version, corner->holder()->version.load());
    EXPECT_EQ(ComputeAmbientOcclusion(*corner->holder()).values, first.values);
    corner->replaceData(MakeCorner());
    const VertexOcclusion second = ComputeAmbientOcclusion(*corner->holder());
    EXPECT_EQ(second.version, corner->holder()->version.load());
    EXPECT_NE(second.version, first.version);
}

TEST(AmbientOcclusion, EmptyMeshGivesNothing)
{
    AutoPtr<QvmModel> empty = QvmModel::create(std::make_shared<ModelData>());
    const VertexOcclusion none = ComputeAmbientOcclusion(*empty->holder());
    EXPECT_TRUE(none.values.empty());
    EXPECT_EQ(none.version, 0u);
}

} // namespace
