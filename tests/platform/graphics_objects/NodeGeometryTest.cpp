// The primitives' geometry: where the solids sit and how far they extend.
#include "GraphicsObjectsTestSupport.h"

#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmCylinderNode.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Graphics/QvmTorusNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::vec3;

// Checks the triangle meshes of cone, cylinder, torus and sphere against the shapes they stand
// for. Each case builds a solid, and one shared test walks its vertices, asking the case whether a
// position is on the surface and which inner point the normal must face away from. The distance
// from the Z axis computed here serves those checks, since cone, cylinder and torus are round
// about that axis. Separate tests cover default sizes, the placement of a cone and the refusal of
// bad sizes.
float Radial(const vec3<float>& p)
{
    return std::hypot(p.x, p.y);
}

struct SolidCase {
    std::string name;
    // Returns a raw pointer carrying the creation reference. The test hands it to Owned, so a case
    // must not release it.
    std::function<QvmGraphicsNode*()> make;
    vec3<float> lengths;                                   // X, Y, Z
    // Works on local positions, before any node transform.
    std::function<void(const vec3<float>&)> checkPosition; // every vertex
    // A point inside the solid, seen from which every normal points outwards.
    std::function<vec3<float>(const vec3<float>&)> inner;
};

class SolidGeometryTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidGeometryTest, VerticesLieOnTheSurfaceAndNormalsPointOut)
{
    const SolidCase& c = GetParam();
    Owned<QvmGraphicsNode> node(c.make());
    const auto g = GeometryOf(*node);
    // These are ASSERTs because the loop below dereferences the geometry and reads normals with
    // the index of a position; a shorter list would be read past its end.
    ASSERT_TRUE(g);
    ASSERT_EQ(g->primitive, Hwx::Graphics::ARenderNode::Geometry::Triangles);
    ASSERT_FALSE(g->indices.empty());
    ASSERT_EQ(g->normals.size(), g->positions.size());
    for (size_t i = 0; i < g->positions.size(); ++i) {
        c.checkPosition(g->positions[i]);
        EXPECT_NEAR(g->normals[i].length(), 1.0f, 1e-4f);
        // Not negative means at most a right angle between the normal and the way out from the
        // inner point. For a cone base vertex (2, 0, 0) with normal (0, 0, -1) and inner point (0,
        // 0, 1), the offset is (2, 0, -1) and the product is 1.
        EXPECT_GE(g->normals[i].dot(g->positions[i] - c.inner(g->positions[i])), 0.0f) << "vertex " << i;
    }
    // The reported lengths must fit the same shape: a cone of radius 2 and height 3 measures 4 x 4
    // x 3.
    EXPECT_NEAR(node->getXLength(), c.lengths.x, 1e-4f);
    EXPECT_NEAR(node->getYLength(), c.lengths.y, 1e-4f);
    EXPECT_NEAR(node->getZLength(), c.lengths.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Solids, SolidGeometryTest,
    ::testing::Values(SolidCase{"Cone",
                                [] {
                                    // Sizes are set after creation, so the mesh checked is one
                                    // rebuilt by the setters, not the default one.
                                    QvmConeNode* n = QvmConeNode::createGraphicsNode();
                                    n->setRadius(2.0f);
                                    n->setHeight(3.0f);
                                    return n;
                                },
                                {4, 4, 3},
                                [](const vec3<float>& p) {
                                    // The base at z = 0 within the radius, the tip on the axis at the height.
                                    if (p.z == 0.0f)
                                        EXPECT_LE(Radial(p), 2.0f + 1e-5f);
                                    else
                                        EXPECT_TRUE(p.z == 3.0f && Radial(p) < 1e-5f)
                                            << p.x << " " << p.y << " " << p.z;
                                },
                                [](const vec3<float>&) { return vec3<float>(0, 0, 1); }},
                      SolidCase{"Cylinder",
                                [] {
                                    QvmCylinderNode* n = QvmCylinderNode::createGraphicsNode();
                                    n->setRadius(1.5f);
                                    n->setHeight(4.0f);
                                    return n;
                                },
                                {3, 3, 4},
                                [](const vec3<float>& p) {
                                    // Exact comparison: vertices lie at the two ends and nowhere
                                    // between. The inner point for the normals is moved to one
                                    // unit inside the nearer end, z = 1 or z = 3, so that it suits
                                    // both the caps and the side.
                                    EXPECT_TRUE(p.z == 0.0f || p.z == 4.0f) << p.z;
                                    EXPECT_LE(Radial(p), 1.5f + 1e-5f);
                                },
                                [](const vec3<float>& p) { return vec3<float>(0, 0, p.z == 0.0f ? 1.0f : 3.0f); }},
                      SolidCase{"Torus",
                                [] {
                                    // The outer reach is 2 + 0.5 = 2.5 on either side, hence 5 x
                                    // 5, and the tube is 2 * 0.5 = 1 high.
                                    QvmTorusNode* n = QvmTorusNode::createGraphicsNode();
                                    n->setMajorRadius(2.0f);
                                    n->setMinorRadius(0.5f);
                                    return n;
                                },
                                {5, 5, 1},
                                [](const vec3<float>& p) {
                                    // Every vertex is the minor radius away from the ring of the major radius.
                                    EXPECT_NEAR(std::hypot(Radial(p) - 2.0f, p.z), 0.5f, 1e-5f);
                                },
                                [](const vec3<float>& p) {
                                    // Lies between 1.5 and 2.5 for these radii, so the division
                                    // below cannot meet zero.
                                    const float r = Radial(p);
                                    // The nearest point on the ring in the tube's middle: a vertex
                                    // at (2.5, 0, 0) gives (2, 0, 0), and its normal must point
                                    // along the remaining +X. The torus's own centre would not do,
                                    // as normals on the inner side point towards it.
                                    return vec3<float>(2.0f * p.x / r, 2.0f * p.y / r, 0);
                                }},
                      SolidCase{"Sphere",
                                [] {
                                    QvmSphereNode* n = QvmSphereNode::createGraphicsNode();
                                    // The centre is the inner point here, and the lengths are the
                                    // diameter, 2 * 1.25 = 2.5.
                                    n->setRadius(1.25f);
                                    return n;
                                },
                                {2.5f, 2.5f, 2.5f},
                                [](const vec3<float>& p) { EXPECT_NEAR(p.length(), 1.25f, 1e-5f); },
                                [](const vec3<float>&) { return vec3<float>(0, 0, 0); }}),
    [](const ::testing::TestParamInfo<SolidCase>& info) { return info.param.name; });

TEST(SolidDefaultsTest, SphereRadiusOneAndConeHeightOne)
{
    Owned<QvmSphereNode> sphere(QvmSphereNode::createGraphicsNode());
    Owned<QvmConeNode> cone(QvmConeNode::createGraphicsNode());
    EXPECT_FLOAT_EQ(sphere->getRadius(), 1.0f);
    // The length is the diameter, so a radius of 1 gives 2.
    EXPECT_NEAR(sphere->getZLength(), 2.0f, 1e-5f);
    EXPECT_NEAR(cone->getZLength(), 1.0f, 1e-5f);
}

TEST(ConePlacementTest, BaseAtThePositionTipAlongTheZDirection)
{
    Owned<QvmConeNode> cone(QvmConeNode::createGraphicsNode());
    cone->setHeight(2.0f);
    // The length of the given direction must not stretch the cone: with height 2 the tip lands at
    // y = 2 + 2 = 4, not further out.
    cone->setZDirection(vec3<float>(0, 3, 0));
    // Set after the direction, and must keep the turn made above.
    cone->setPosition(vec3<float>(1, 2, 3));
    const Hwx::Objects::ADevMatrix& world = cone->renderNodes().front()->worldMatrix();
    ExpectNear(world.TransformPoint(vec3<float>(0, 0, 0)), vec3<float>(1, 2, 3));
    ExpectNear(world.TransformPoint(vec3<float>(0, 0, 2)), vec3<float>(1, 4, 3));
}

TEST(SolidParametersTest, NonFiniteOrNegativeSizesAreIgnored)
{
    Owned<QvmSphereNode> sphere(QvmSphereNode::createGraphicsNode());
    // One check after the three calls is enough: if any of these values were taken, the radius
    // could not read 1 at the end. Zero is not covered here.
    sphere->setRadius(std::nanf(""));
    sphere->setRadius(-2.0f);
    sphere->setRadius(INFINITY);
    EXPECT_FLOAT_EQ(sphere->getRadius(), 1.0f);
}

} // namespace
