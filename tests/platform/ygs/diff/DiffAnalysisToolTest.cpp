#include "tools/diff/DiffAnalysisTool.h"

#include "model/ModelHolder.h"
#include "tools/ToolsController.h"
#include "tools/diff/SignedDistance.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;

constexpr int kCells = 6;      // grid cells along each edge of the box
constexpr double kSide = 12.0; // mm
constexpr double kCell = kSide / kCells;

// The known field: how far each vertex of a box's surface is moved, along the
// face normal inside faces (both signs, less than a cell, so the nearest point
// stays the vertex) and outwards along the bisector at edges and corners.
struct BoxVertex {
    std::array<int, 3> grid;
    std::array<double, 3> outward; // unit
    double field;
};

BoxVertex Describe(const std::array<int, 3>& g)
{
    BoxVertex v{g, {0, 0, 0}, 0.0};
    int boundary = 0;
    for (int k = 0; k < 3; ++k) {
        if (g[k] == 0 || g[k] == kCells) {
            v.outward[k] = g[k] == 0 ? -1.0 : 1.0;
            ++boundary;
        }
    }
    const double length = std::sqrt(double(boundary));
    for (double& c : v.outward)
        c /= length;
    const double phase = 0.7 * g[0] + 1.3 * g[1] + 2.1 * g[2];
    v.field = boundary == 1 ? 0.8 * kCell * std::sin(phase) : 0.3 * kCell * (1.5 + std::cos(phase));
    return v;
}

// A closed box [0, kSide]^3 with outward faces, each side a kCells grid; with
// `displaced` every vertex is moved by its field, and everything is shifted
// by `shift`.
std::shared_ptr<ModelData> MakeBox(bool displaced, const std::array<double, 3>& shift,
                                   std::vector<BoxVertex>* described)
{
    auto data = std::make_shared<ModelData>();
    QvmTriMesh& mesh = data->mesh;
    std::map<std::array<int, 3>, QvmTriMesh::VertexHandle> vertices;
    const auto vertexAt = [&](const std::array<int, 3>& g) -> QvmTriMesh::VertexHandle {
        auto found = vertices.find(g);
        if (found != vertices.end())
            return found->second;
        const BoxVertex v = Describe(g);
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = g[k] * kCell + (displaced ? v.field * v.outward[k] : 0.0) + shift[size_t(k)];
        const auto handle = mesh.add_vertex(QvmTriMesh::Point(float(p[0]), float(p[1]), float(p[2])));
        if (described != nullptr)
            described->push_back(v);
        vertices.emplace(g, handle);
        return handle;
    };
    // Each side: the fixed axis and its value, and two in-plane axes ordered so
    // that u x v points outwards.
    struct Side {
        int fixed, at, u, v;
    };
    const Side sides[] = {{0, 0, 2, 1},      {0, kCells, 1, 2}, {1, 0, 0, 2},
                          {1, kCells, 2, 0}, {2, 0, 1, 0},      {2, kCells, 0, 1}};
    for (const Side& s : sides) {
        for (int i = 0; i < kCells; ++i) {
            for (int j = 0; j < kCells; ++j) {
                std::array<QvmTriMesh::VertexHandle, 4> corner;
                const int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
                for (int c = 0; c < 4; ++c) {
                    std::array<int, 3> g{};
                    g[size_t(s.fixed)] = s.at;
                    g[size_t(s.u)] = i + du[c];
                    g[size_t(s.v)] = j + dv[c];
                    corner[size_t(c)] = vertexAt(g);
                }
                mesh.add_face(corner[0], corner[1], corner[2]);
                mesh.add_face(corner[0], corner[2], corner[3]);
            }
        }
    }
    return data;
}

class DiffAnalysisToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = new QvmScene();
        viewport = std::make_unique<Viewport>(320, 240, 0, scene.get());
    }
    void TearDown() override
    {
        tool.reset();
        viewport.reset();
        scene = nullptr;
    }

    // The base model: the displaced box, made 3,4,5 mm off and placed back by
    // its world matrix, so that a tool that ignored placement would be wrong.
    void LoadModels(Ostrel::Veridane::Common::UnitType unit)
    {
        base = QvmModel::create(MakeBox(true, {-3, -4, -5}, &field));
        base->translate(Hwx::float3(3.0f, 4.0f, 5.0f));
        base->setUnit(unit);
        ASSERT_TRUE(scene->addSceneItem(base.get(), eSceneItemModel));
        reference = QvmModel::create(MakeBox(false, {0, 0, 0}, nullptr));
        tool.reset(static_cast<DiffAnalysisTool*>(ToolsController::instance().createDiffAnalysisTool(viewport.get())));
        ASSERT_NE(tool, nullptr);
        tool->setReferenceModel(reference.get());
        ASSERT_EQ(tool->StartOperation(), eOpSuccess);
    }

    std::vector<AutoPtr<Hwx::Graphics::ARenderNode>> displayAids() const { return scene->items(eSceneItemDisplayAid); }

    AutoPtr<QvmScene> scene;
    std::unique_ptr<Viewport> viewport;
    AutoPtr<QvmModel> base, reference;
    std::vector<BoxVertex> field;
    std::unique_ptr<DiffAnalysisTool> tool;
};

TEST_F(DiffAnalysisToolTest, DisplacedCopyGivesItsFieldBackSignedAtEveryVertex)
{
    LoadModels(Ostrel::Veridane::Common::UT_Millimeter);
    ASSERT_EQ(tool->DoOperation(), eOpSuccess) << tool->lastError();
    const std::vector<double> deviations = tool->deviations();
    ASSERT_EQ(deviations.size(), field.size());
    const double tolerance = 1e-6 * kSide * std::sqrt(3.0);
    int negative = 0, edgesAndCorners = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        EXPECT_NEAR(deviations[i], field[i].field, tolerance) << "vertex " << i;
        negative += field[i].field < -kCell * 0.1 ? 1 : 0;
        edgesAndCorners +=
            std::abs(field[i].outward[0]) + std::abs(field[i].outward[1]) + std::abs(field[i].outward[2]) > 1.01 ? 1
                                                                                                                 : 0;
    }
    EXPECT_GT(negative, 20);        // the field dips below the surface too
    EXPECT_GT(edgesAndCorners, 20); // and the sign holds where faces meet
    EXPECT_NEAR(tool->minimumDeviation(), *std::min_element(deviations.begin(), deviations.end()), 1e-12);
    EXPECT_NEAR(tool->maximumDeviation(), *std::max_element(deviations.begin(), deviations.end()), 1e-12);
    EXPECT_EQ(tool->statistics().compared, field.size());
}

TEST_F(DiffAnalysisToolTest, DeviationsAreInTheModelsUnit)
{
    LoadModels(Ostrel::Veridane::Common::UT_Centimeter);
    ASSERT_EQ(tool->DoOperation(), eOpSuccess) << tool->lastError();
    const std::vector<double> deviations = tool->deviations();
    ASSERT_EQ(deviations.size(), field.size());
    for (size_t i = 0; i < field.size(); ++i)
        ASSERT_NEAR(deviations[i], field[i].field / 10.0, 1e-6 * kSide);
}

TEST_F(DiffAnalysisToolTest, ColouredCopyStandsInForTheModelUntilTheEnd)
{
    LoadModels(Ostrel::Veridane::Common::UT_Millimeter);
    ASSERT_TRUE(tool->setComparisonRange(1.5));
    ASSERT_TRUE(tool->setNegativeTolerance(-0.2));
    ASSERT_TRUE(tool->setPositiveTolerance(0.3));
    ASSERT_EQ(tool->DoOperation(), eOpSuccess) << tool->lastError();

    const AutoPtr<Hwx::Graphics::ARenderNode> copy = tool->coloredNode();
    ASSERT_TRUE(copy);
    ASSERT_EQ(displayAids().size(), 1u);
    EXPECT_EQ(displayAids()[0].get(), copy.get());
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(base->isVisible());
    EXPECT_FALSE(base->holder()->data->hasColors); // the user's mesh keeps its own colours

    const auto geometry = copy->geometry();
    const std::vector<double> deviations = tool->deviations();
    const DeviationColorScale scale = tool->colorScale();
    ASSERT_EQ(geometry->colors.size(), deviations.size());
    for (size_t i = 0; i < deviations.size(); ++i) {
        const DeviationRgba want = scale.colorOf(deviations[i]);
        EXPECT_NEAR(geometry->colors[i].x, want.r / 255.0f, 1e-6f);
        EXPECT_NEAR(geometry->colors[i].y, want.g / 255.0f, 1e-6f);
        EXPECT_NEAR(geometry->colors[i].z, want.b / 255.0f, 1e-6f);
    }

    tool->showBaseModel(false);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(base->isVisible());
    tool->showBaseModel(true);
    EXPECT_TRUE(copy->isVisible());

    EXPECT_EQ(tool->EndOperation(), eOpSuccess);
    EXPECT_TRUE(displayAids().empty());
    EXPECT_TRUE(base->isVisible());
    EXPECT_FALSE(tool->hasResult());
}

// Cancels the difference analysis at its first progress report.
class CancelOnProgress : public ToolsControllerReactor {
public:
    explicit CancelOnProgress(DiffAnalysisTool* watched) : tool(watched) {}
    void OperationStateChanged(ITool* sender, QvmOperationState state) override
    {
        if (sender == tool && state.status == eOpPhaseRunning) {
            tool->cancelOperation();
            ++reports;
        }
    }
    DiffAnalysisTool* tool;
    int reports = 0;
};

TEST_F(DiffAnalysisToolTest, CancelledRunLeavesNothing)
{
    LoadModels(Ostrel::Veridane::Common::UT_Millimeter);
    ASSERT_EQ(tool->DoOperation(), eOpSuccess); // an earlier result, to be dropped too
    ASSERT_FALSE(displayAids().empty());

    CancelOnProgress canceller(tool.get());
    ToolsController::instance().addReactor(&canceller);
    const int32_t status = tool->DoOperation();
    ToolsController::instance().removeReactor(&canceller);

    EXPECT_EQ(status, eOpCancelled);
    EXPECT_GE(canceller.reports, 1);
    EXPECT_FALSE(tool->hasResult());
    EXPECT_TRUE(tool->deviations().empty());
    EXPECT_EQ(tool->statistics().compared, 0u);
    EXPECT_EQ(tool->minimumDeviation(), kNoMinimumDeviation);
    EXPECT_EQ(tool->maximumDeviation(), kNoMaximumDeviation);
    EXPECT_FALSE(tool->coloredNode());
    EXPECT_TRUE(displayAids().empty());
    EXPECT_TRUE(base->isVisible());

    EXPECT_EQ(tool->DoOperation(), eOpSuccess); // a cancel does not stick to the next run
}

TEST_F(DiffAnalysisToolTest, UnusableReferencesAreRefusedWithAReason)
{
    LoadModels(Ostrel::Veridane::Common::UT_Millimeter);
    AutoPtr<QvmModel> empty = QvmModel::create(std::make_shared<ModelData>());
    AutoPtr<Hwx::Graphics::ARenderNode> notAModel(new Hwx::Graphics::ARenderNode());
    const struct {
        const char* what;
        Hwx::Graphics::ARenderNode* node;
    } cases[] = {
        {"none", nullptr}, {"no faces", empty.get()}, {"not a model", notAModel.get()}, {"itself", base.get()}};
    for (const auto& c : cases) {
        tool->setReferenceModel(c.node);
        EXPECT_EQ(tool->DoOperation(), eOpInvalidInput) << c.what;
        EXPECT_FALSE(tool->lastError().empty()) << c.what;
        EXPECT_FALSE(tool->hasResult()) << c.what;
        EXPECT_TRUE(displayAids().empty()) << c.what;
    }
}

TEST_F(DiffAnalysisToolTest, TheModelHiddenMeanwhileIsShownAgainWhenTheToolGoes)
{
    LoadModels(Ostrel::Veridane::Common::UT_Millimeter);
    tool->showBaseModel(false);
    EXPECT_FALSE(base->isVisible());
    tool.reset(); // released without a comparison, and so without an end of a successful run
    EXPECT_TRUE(base->isVisible());
}

TEST_F(DiffAnalysisToolTest, SettingsRefuseValuesThatAreNotUsable)
{
    LoadModels(Ostrel::Veridane::Common::UT_Millimeter);
    EXPECT_FALSE(tool->setComparisonRange(0.0));
    EXPECT_FALSE(tool->setComparisonRange(-1.0));
    EXPECT_FALSE(tool->setComparisonRange(std::nan("")));
    EXPECT_FALSE(tool->setNegativeTolerance(INFINITY));
    EXPECT_DOUBLE_EQ(tool->comparisonRange(), 1.0);
    EXPECT_TRUE(tool->setNegativeTolerance(0.5)); // a magnitude on the wrong side is kept at zero
    EXPECT_DOUBLE_EQ(tool->negativeTolerance(), 0.0);
    EXPECT_TRUE(tool->setPositiveTolerance(-0.5));
    EXPECT_DOUBLE_EQ(tool->positiveTolerance(), 0.0);
}

TEST(ReferenceSurface, RefusesHostileGeometry)
{
    std::string why;
    EXPECT_EQ(ReferenceSurface::Build({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3}, &why), nullptr);
    EXPECT_FALSE(why.empty());
    why.clear();
    EXPECT_EQ(ReferenceSurface::Build({0, 0, 0, 1, NAN, 0, 0, 1, 0}, {0, 1, 2}, &why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReferenceSurface::Build({0, 0, 0}, {}, &why), nullptr);
    ASSERT_NE(ReferenceSurface::Build({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, &why), nullptr);
}

TEST(ReferenceSurface, NearestPointOfEachRegionOfATriangle)
{
    // The triangle (0,0,0) (2,0,0) (0,2,0), facing +z: points over its face,
    // beyond each edge and beyond each corner, above and below.
    const auto surface = ReferenceSurface::Build({0, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 1, 2}, nullptr);
    ASSERT_NE(surface, nullptr);
    const struct {
        double p[3];
        double distance;
    } cases[] = {
        {{0.5, 0.5, 1.0}, 1.0},                     // over the face
        {{0.5, 0.5, -2.0}, -2.0},                   // under it
        {{1.0, -1.0, 0.0}, 1.0},                    // beyond the edge on y = 0
        {{-3.0, -4.0, 0.0}, 5.0},                   // beyond the corner at the origin
        {{2.0, 2.0, 0.0}, std::sqrt(2.0)},          // beyond the long edge
        {{3.0, 0.0, 4.0}, std::sqrt(1.0 + 16.0)},   // beyond the corner (2,0,0), above
        {{0.0, 3.0, -4.0}, -std::sqrt(1.0 + 16.0)}, // beyond the corner (0,2,0), below
    };
    for (const auto& c : cases)
        EXPECT_NEAR(surface->closest(c.p, 0).distance, c.distance, 1e-12) << c.p[0] << " " << c.p[1] << " " << c.p[2];
}

// A knife edge: two faces meeting at 30 degrees along the x axis, the solid
// between them towards +y. Off the edge along one face's normal the other
// face's plane lies behind the point, so the sign must come from both faces
// (the edge's pseudo-normal), whichever the search meets first.
TEST(ReferenceSurface, SignAtASharpEdgeFollowsBothFaces)
{
    const double a = 15.0 * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    const std::vector<float> vertices = {-1,           0, 0, 1, 0, 0, 0, float(2 * c), float(2 * s), 0, float(2 * c),
                                         float(-2 * s)};
    const double upper[3] = {0, -s, c}, lower[3] = {0, -s, -c}; // the faces' outward normals
    const struct {
        double p[3];
        double distance;
    } cases[] = {
        {{0.3 * upper[0], 0.3 * upper[1], 0.3 * upper[2]}, 0.3},
        {{0.3 * lower[0], 0.3 * lower[1], 0.3 * lower[2]}, 0.3},
        {{0.0, -0.4, 0.0}, 0.4},     // straight off the edge
        {{0.0, 0.5, 0.0}, -0.5 * s}, // inside the wedge
    };
    for (const std::vector<uint32_t>& faces :
         {std::vector<uint32_t>{0, 1, 2, 1, 0, 3}, std::vector<uint32_t>{1, 0, 3, 0, 1, 2}}) {
        const auto surface = ReferenceSurface::Build(vertices, faces, nullptr);
        ASSERT_NE(surface, nullptr);
        for (const auto& k : cases)
            for (uint32_t seed : {0u, 1u})
                EXPECT_NEAR(surface->closest(k.p, seed).distance, k.distance, 1e-6) // the corners are floats
                    << k.p[1] << " " << k.p[2] << " faces from " << faces[0] << ", seed " << seed;
    }
}

// A noisy sphere of small faces, and points far off, near the surface on
// either side and on it: every search, with a seed or without, finds a face
// as near as the nearest of all faces, tried one by one.
TEST(ReferenceSurface, SearchFindsTheNearestOfAllFaces)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    const int rings = 24, segments = 32;
    std::vector<float> vertices;
    for (int r = 0; r <= rings; ++r)
        for (int k = 0; k < segments; ++k) {
            const double theta = 3.14159265358979 * r / rings, phi = 2 * 3.14159265358979 * k / segments;
            const double rho = 10.0 + noise(random);
            vertices.insert(vertices.end(),
                            {float(rho * std::sin(theta) * std::cos(phi)), float(rho * std::sin(theta) * std::sin(phi)),
                             float(rho * std::cos(theta))});
        }
    std::vector<uint32_t> triangles;
    const auto at = [&](int r, int k) { return uint32_t(r * segments + k % segments); };
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            triangles.insert(triangles.end(), {at(r, k), at(r + 1, k), at(r + 1, k + 1)});
            triangles.insert(triangles.end(), {at(r, k), at(r + 1, k + 1), at(r, k + 1)});
        }
    const auto surface = ReferenceSurface::Build(vertices, triangles, nullptr);
    ASSERT_NE(surface, nullptr);
    const auto nearestOfAll = [&](const double* p) {
        double best = std::numeric_limits<double>::infinity();
        for (size_t t = 0; t < triangles.size(); t += 3) {
            double corners[3][3], q[3];
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k)
                    corners[c][k] = vertices[3 * triangles[t + size_t(c)] + size_t(k)];
            ClosestPointOnTriangleD(p, corners[0], corners[1], corners[2], q);
            best = std::min(best, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1])
                                            + (p[2] - q[2]) * (p[2] - q[2])));
        }
        return best;
    };
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const uint32_t noSeed = std::numeric_limits<uint32_t>::max();
    uint32_t seed = noSeed;
    for (const double radius : {0.0, 9.9, 9.999, 10.0, 10.001, 10.1, 12.0, 40.0})
        for (int i = 0; i < 60; ++i) {
            double p[3] = {unit(random), unit(random), unit(random)};
            const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (double& x : p)
                x *= radius / std::max(length, 1e-9);
            const double expected = nearestOfAll(p);
            for (const uint32_t from : {noSeed, seed, uint32_t(i)}) {
                const ReferenceSurface::Closest found = surface->closest(p, from);
                EXPECT_NEAR(std::abs(found.distance), expected, 1e-9 * (1.0 + expected))
                    << "radius " << radius << ", point " << i << ", seed " << from;
                seed = found.triangle;
            }
        }
}

// Loose triangles in every direction (slivers, faces without area, some far
// from the origin where floats are coarse), and points close to their planes
// and edges: the search passes a face over only where it cannot be the
// nearest, so it finds the distance of the nearest of all faces.
TEST(ReferenceSurface, SearchPassesOverNoFaceThatCouldBeTheNearest)
{
    const struct {
        const char* name;
        double offset; // of the whole soup from the origin
        double size;   // of a triangle, against a soup 10 across
        double thin;   // a corner's pull towards the opposite edge: 1 leaves a sliver
    } soups[] = {
        {"small faces", 0.0, 0.4, 0.0}, {"slivers", 0.0, 2.0, 0.999},        {"large faces", 0.0, 6.0, 0.3},
        {"far off", 3.0e4, 0.5, 0.2},   {"far slivers", 1.0e5, 3.0, 0.9999},
    };
    for (const auto& soup : soups) {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<float> vertices;
        std::vector<uint32_t> triangles;
        for (uint32_t t = 0; t < 400; ++t) {
            double a[3], b[3], c[3];
            for (int k = 0; k < 3; ++k) {
                a[k] = soup.offset + 5.0 * unit(random);
                b[k] = a[k] + soup.size * unit(random);
                c[k] = a[k] + soup.size * unit(random);
            }
            for (int k = 0; k < 3; ++k)
                c[k] += soup.thin * (0.5 * (a[k] + b[k]) - c[k]);
            if (t % 37 == 0)
                std::copy(a, a + 3, b); // a face without area
            for (const double* corner : {a, b, c})
                for (int k = 0; k < 3; ++k)
                    vertices.push_back(float(corner[k]));
            triangles.insert(triangles.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        }
        const auto surface = ReferenceSurface::Build(vertices, triangles, nullptr);
        ASSERT_NE(surface, nullptr) << soup.name;
        const auto corner = [&](uint32_t t, int c, int k) { return double(vertices[3 * triangles[3 * t + c] + k]); };
        const auto nearestOfAll = [&](const double* p) {
            double best = std::numeric_limits<double>::infinity();
            for (uint32_t t = 0; t < 400; ++t) {
                double a[3], b[3], c[3], q[3];
                for (int k = 0; k < 3; ++k) {
                    a[k] = corner(t, 0, k);
                    b[k] = corner(t, 1, k);
                    c[k] = corner(t, 2, k);
                }
                ClosestPointOnTriangleD(p, a, b, c, q);
                best = std::min(best, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1])
                                                + (p[2] - q[2]) * (p[2] - q[2])));
            }
            return best;
        };
        uint32_t seed = 0;
        for (int i = 0; i < 600; ++i) {
            // Near a random face: on it, just off its plane, past an edge, or out in the open.
            const uint32_t t = uint32_t(random() % 400);
            const double u = 0.5 * (1.0 + unit(random)), v = 0.5 * (1.0 + unit(random)) * (1.0 - u);
            const double lift = i % 4 == 0 ? 0.0 : std::pow(10.0, -6.0 + 6.0 * (0.5 * (1.0 + unit(random))));
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = corner(t, 0, k) + u * (corner(t, 1, k) - corner(t, 0, k))
                       + v * (corner(t, 2, k) - corner(t, 0, k)) + lift * unit(random);
            const double expected = nearestOfAll(p);
            for (const uint32_t from : {std::numeric_limits<uint32_t>::max(), seed, t}) {
                const ReferenceSurface::Closest found = surface->closest(p, from);
                EXPECT_NEAR(std::abs(found.distance), expected, 1e-9 * (1.0 + soup.offset + expected))
                    << soup.name << ", point " << i << ", seed " << from;
                seed = found.triangle;
            }
        }
    }
}

// Many points over a grid of faces: every distance is the one a search from
// that point alone finds; the progress comes on the calling thread, rising to
// 100; a stop asked for leaves nothing.
TEST(ReferenceSurface, DistancesOfARunAreThoseOfEachPointAlone)
{
    const int cells = 40;
    std::vector<float> vertices;
    std::vector<uint32_t> triangles;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
            vertices.insert(vertices.end(), {float(x), float(y), 0.3f * std::sin(0.7f * float(x + 2 * y))});
    const auto at = [&](int x, int y) { return uint32_t(y * (cells + 1) + x); };
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            triangles.insert(triangles.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            triangles.insert(triangles.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    const auto surface = ReferenceSurface::Build(vertices, triangles, nullptr);
    ASSERT_NE(surface, nullptr);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-2.0f, float(cells) + 2.0f), height(-3.0f, 3.0f);
    std::vector<float> points;
    for (int i = 0; i < 60000; ++i)
        points.insert(points.end(), {across(random), across(random), height(random)});
    points[3 * 77] = std::numeric_limits<float>::quiet_NaN();

    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> told;
    bool elsewhere = false;
    DistanceRun run;
    run.progress = [&](int percent) {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        told.push_back(percent);
    };
    std::vector<double> out;
    ASSERT_TRUE(SignedDistances(*surface, points, out, run));
    ASSERT_EQ(out.size(), points.size() / 3);
    EXPECT_TRUE(std::isnan(out[77]));
    const uint32_t noSeed = std::numeric_limits<uint32_t>::max();
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == 77)
            continue;
        const double p[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
        ASSERT_NEAR(out[i], surface->closest(p, noSeed).distance, 1e-9) << "point " << i;
    }
    EXPECT_FALSE(elsewhere);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 100);

    int asked = 0;
    run.progress = nullptr;
    run.cancelled = [&] { return ++asked > 2; };
    EXPECT_FALSE(SignedDistances(*surface, points, out, run));
    EXPECT_TRUE(out.empty());
}

} // namespace
