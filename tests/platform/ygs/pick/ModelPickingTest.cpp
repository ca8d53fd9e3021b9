/*
 * Casts rays at small scenes through PickModelSurface and checks the surface it reports: model,
 * face index, distance, world point and normal. MakeRay builds the rays, the meshes are a scanned
 * PLY file or the shared grids, and expected values come from the mesh itself or the grid's known
 * height. Later tests change state between two picks, by hiding a model, replacing a mesh or
 * isolating a selection, and expect the next pick to follow. One test goes a level down to
 * AcquireRayScene, to pin when a model's ray structure is reused.
 */
#include "../ScriptedSelectionTool.h"
#include "PickTestSupport.h"
#include "model/ModelHolder.h"
#include "pick/RayScene.h"
#include "pick/ScenePicking.h"

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Graphics/QvmSelectionManager.h>

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <gtest/gtest.h>

namespace {

using namespace Mavix::Graphics;
using namespace PickTest;
using Hwx::Objects::AutoPtr;
using Ray = Mavix::Objects::Ray3<float>;

// The direction is normalised, so callers may pass a vector of any non-zero length and still read
// hit.distance in world units: (0, 0, -5) becomes (0, 0, -1).
Ray MakeRay(const Vec3& origin, const Vec3& direction)
{
    Ray ray;
    ray.origin = origin;
    ray.direction = direction.normalized();
    return ray;
}

std::shared_ptr<ModelData> LoadBunny()
{
    auto data = std::make_shared<ModelData>();
    OpenMesh::IO::Options options;
    if (!OpenMesh::IO::read_mesh(data->mesh, KVL_TEST_DATA_DIR "/meshes/bunny.ply", options))
        return nullptr;
    return data;
}

Vec3 Point(const QvmTriMesh& mesh, QvmTriMesh::VertexHandle v)
{
    const auto p = mesh.point(v);
    return Vec3(p[0], p[1], p[2]);
}

// A ray straight down onto the centroid of a face from just above it must hit
// that face, there; the offset is tiny next to the scan's size.
class BunnyFace : public ::testing::TestWithParam<double> {};

TEST_P(BunnyFace, RayOntoItsCentroidHitsIt)
{
    const std::shared_ptr<ModelData> data = LoadBunny();
    ASSERT_TRUE(data);
    const QvmTriMesh& mesh = data->mesh;
    // Also guards the next line, where n_faces() - 1 is unsigned and would wrap around for an
    // empty mesh.
    ASSERT_GT(mesh.n_faces(), 3000u);
    // The parameter is a fraction of the index range: 0.0 gives the first face, 1.0 the last, and
    // the cast rounds down in between.
    const QvmTriMesh::FaceHandle face{int(GetParam() * double(mesh.n_faces() - 1))};
    std::vector<Vec3> corners;
    for (const auto v : mesh.fv_range(face))
        corners.push_back(Point(mesh, v));
    ASSERT_EQ(corners.size(), 3u);
    const Vec3 centroid = (corners[0] + corners[1] + corners[2]) / 3.0f;
    // Taken from the corner order, so it points to the face's front side; the ray starts there and
    // runs against it, which makes it a front-face hit.
    const Vec3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]).normalized();
    // Scaled and moved, so the ray goes through the model matrix.
    AutoPtr<QvmModel> model = QvmModel::create(data);
    model->scale(2.0f);
    model->translate(Hwx::float3(10, 0, 0));
    const Mavix::Objects::Matrix4<float> toWorld(model->worldMatrix());
    const Vec3 worldCentroid = toWorld.TransformPoint(centroid);
    // A plain vector transform is enough for the normal because the scale is uniform; a
    // non-uniform one would tilt it off the face.
    const Vec3 worldNormal = toWorld.TransformVector(normal).normalized();
    AutoPtr<QvmScene> scene = SceneWith(model.get());

    SurfaceHit hit;
    const float offset = 1e-3f;
    ASSERT_TRUE(PickModelSurface(scene.get(), MakeRay(worldCentroid + worldNormal * offset, -worldNormal), true, hit));
    EXPECT_EQ(hit.model, model.get());
    EXPECT_EQ(hit.face, uint32_t(face.idx()));
    // Measured in the world: the same gap in model units is 0.0005 under the scale of 2, which
    // this tolerance would reject.
    EXPECT_NEAR(hit.distance, offset, 1e-5f);
    EXPECT_NEAR((hit.point - worldCentroid).length(), 0.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.length(), 1.0f, 1e-5f);
    EXPECT_GT(hit.normal.dot(worldNormal), 0.5f); // interpolated, so close to the face's
}

INSTANTIATE_TEST_SUITE_P(Scan, BunnyFace, ::testing::Values(0.0, 0.13, 0.37, 0.5, 0.71, 0.94, 1.0));

struct SideCase {
    const char* name;
    float originZ;
    bool frontFacesOnly;
    bool hits;
};

class FaceSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(FaceSide, FrontFacesOnlySkipsBackFaces)
{
    const SideCase c = GetParam();
    AutoPtr<QvmModel> model = QvmModel::create(MakeGrid(4, 0.0f));
    AutoPtr<QvmScene> scene = SceneWith(model.get());
    SurfaceHit hit;
    // Inside the cell from (1, 2) to (2, 3) and off its diagonal, so the ray meets the interior of
    // one triangle.
    const Vec3 origin(1.3f, 2.6f, c.originZ);
    EXPECT_EQ(PickModelSurface(scene.get(), MakeRay(origin, Vec3(0, 0, -c.originZ)), c.frontFacesOnly, hit), c.hits);
    if (c.hits) {
        EXPECT_NEAR(hit.point.z, 0.0f, 1e-6f);
        // Holds for the hit from below too, so the normal keeps the face's own side and is not
        // turned towards the ray.
        EXPECT_NEAR(hit.normal.z, 1.0f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, FaceSide,
                         ::testing::Values(SideCase{"FrontFromAbove", 5.0f, true, true},
                                           SideCase{"BackFromBelow", -5.0f, true, false},
                                           SideCase{"AnyFromBelow", -5.0f, false, true},
                                           SideCase{"AnyFromAbove", 5.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelPicking, NearestOfTwoModels)
{
    AutoPtr<QvmModel> low = QvmModel::create(MakeGrid(4, 0.0f));
    AutoPtr<QvmModel> high = QvmModel::create(MakeGrid(4, 1.0f));
    AutoPtr<QvmScene> scene = SceneWith(low.get());
    scene->addSceneItem(high.get(), eSceneItemModel);
    SurfaceHit hit;
    ASSERT_TRUE(PickModelSurface(scene.get(), MakeRay(Vec3(1.5f, 1.5f, 5), Vec3(0, 0, -1)), true, hit));
    EXPECT_EQ(hit.model, high.get());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    // With the upper grid hidden, the same ray must go on to the lower one, 5 away instead of 4.
    high->setVisible(false);
    ASSERT_TRUE(PickModelSurface(scene.get(), MakeRay(Vec3(1.5f, 1.5f, 5), Vec3(0, 0, -1)), true, hit));
    EXPECT_EQ(hit.model, low.get());
}

TEST(ModelPicking, AfterReplacingTheMeshSeesTheNewOne)
{
    AutoPtr<QvmModel> model = QvmModel::create(MakeGrid(4, 0.0f));
    AutoPtr<QvmScene> scene = SceneWith(model.get());
    const Ray ray = MakeRay(Vec3(1.5f, 1.5f, 5), Vec3(0, 0, -1));
    SurfaceHit hit;
    ASSERT_TRUE(PickModelSurface(scene.get(), ray, true, hit));
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-6f);

    model->replaceData(MakeGrid(4, 2.0f));
    ASSERT_TRUE(PickModelSurface(scene.get(), ray, true, hit));
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-6f);

    model->replaceData(MakeGrid(1, 0.0f)); // (0, 0)..(1, 1) no longer under the ray
    EXPECT_FALSE(PickModelSurface(scene.get(), ray, true, hit));
}

TEST(ModelPicking, RaySceneIsKeptWhileTheVersionHolds)
{
    AutoPtr<QvmModel> model = QvmModel::create(MakeGrid(2, 0.0f));
    const std::shared_ptr<const RayScene> first = AcquireRayScene(*model->holder());
    ASSERT_TRUE(first);
    EXPECT_EQ(AcquireRayScene(*model->holder()), first);
    model->replaceData(MakeGrid(2, 0.0f));
    // The new mesh has the same shape, so replacement alone must give a new scene. The old one is
    // still held by first, so its address can't be reused and fool the comparison.
    EXPECT_NE(AcquireRayScene(*model->holder()), first);
}

TEST(ModelPicking, RefusesNonFiniteRays)
{
    AutoPtr<QvmModel> model = QvmModel::create(MakeGrid(2, 0.0f));
    AutoPtr<QvmScene> scene = SceneWith(model.get());
    SurfaceHit hit;
    Ray ray = MakeRay(Vec3(1, 1, 5), Vec3(0, 0, -1));
    // The rest of the ray would hit the grid, so this one NaN must be enough to refuse it.
    ray.origin.x = std::nanf("");
    EXPECT_FALSE(PickModelSurface(scene.get(), ray, true, hit));
    EXPECT_FALSE(PickModelSurface(nullptr, MakeRay(Vec3(1, 1, 5), Vec3(0, 0, -1)), true, hit));
}

TEST(ModelPicking, IsolationHidesTheFacesItLeavesOut)
{
    // Two layers in one mesh: the upper grid's faces come first.
    auto data = MakeGrid(2, 1.0f);
    const auto lower = MakeGrid(2, 0.0f);
    const uint32_t upperFaces = uint32_t(data->mesh.n_faces());
    // Copies the lower grid face by face with three new vertices each, so the layers share none.
    // The upper grid keeps faces 0 to 7 and the lower one takes 8 to 15.
    for (const auto f : lower->mesh.faces()) {
        std::vector<QvmTriMesh::VertexHandle> v;
        for (const auto corner : lower->mesh.fv_range(f))
            v.push_back(data->mesh.add_vertex(lower->mesh.point(corner)));
        data->mesh.add_face(v);
    }
    AutoPtr<QvmModel> model = QvmModel::create(data);
    AutoPtr<QvmScene> scene = SceneWith(model.get());
    QvmSelectionManager selection;
    selection.setScene(scene.get());
    std::vector<uint32_t> lowerOnly;
    for (uint32_t f = upperFaces; f < uint32_t(data->mesh.n_faces()); ++f)
        lowerOnly.push_back(f);
    YgsTest::ScriptedSelectionTool tool(lowerOnly);
    ASSERT_TRUE(selection.applyToolSelection(&tool));
    selection.finishSelectionChange();

    const Ray ray = MakeRay(Vec3(0.7f, 1.2f, 5), Vec3(0, 0, -1));
    SurfaceHit hit;
    ASSERT_TRUE(PickModelSurface(scene.get(), ray, true, hit, &selection));
    EXPECT_NEAR(hit.point.z, 1.0f, 1e-6f); // not isolated yet: the upper layer

    selection.isolateSelection();
    ASSERT_TRUE(selection.isIsolated());
    ASSERT_TRUE(PickModelSurface(scene.get(), ray, true, hit, &selection));
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-6f);
    // The face index still counts in the whole mesh, 8 or more here, and is not renumbered within
    // the isolated part.
    EXPECT_GE(hit.face, upperFaces);
}

} // namespace
