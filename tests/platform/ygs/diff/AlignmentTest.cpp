// Aligning the reference onto the model: the fit from point pairs, and the
// difference-analysis tool's two alignment modes on the scanned bunny moved
// by a known motion.
#include "../defect/DefectFixture.h"
#include "model/ModelHolder.h"
#include "tools/ToolsController.h"
#include "tools/diff/DiffAnalysisTool.h"
#include "tools/diff/RigidAlignment.h"
#include "tools/diff/SignedDistance.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/Objects/SurveyPoint.h>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;

// Builds the motion that turns by `degrees` about `axis` and then adds `shift`, the known answer
// the tests try to recover. The axis need not be of unit length, as it is normalised here, but it
// must not be zero.
RigidMotion KnownMotion(double degrees, const Eigen::Vector3d& axis, const Eigen::Vector3d& shift)
{
    const Eigen::Matrix3d r = Eigen::AngleAxisd(degrees * M_PI / 180.0, axis.normalized()).toRotationMatrix();
    RigidMotion motion;
    for (int i = 0; i < 3; ++i) {
        // Entry (i, j) goes to 3 * i + j, row by row; the row-major Eigen maps laid over
        // `rotation` further down rely on this order.
        for (int j = 0; j < 3; ++j)
            motion.rotation[3 * i + j] = r(i, j);
        motion.translation[i] = shift(i);
    }
    return motion;
}

// The node matrix (row vectors) of the motion.
Hwx::Objects::ADevMatrix MatrixOf(const RigidMotion& motion)
{
    // With row vectors the rotation goes in transposed: matrix row 0 takes rotation entries 0, 3
    // and 6, which are its first column. The shift fills elements 12 to 14. The fourth column is
    // not written and stays as the default constructor leaves it.
    Hwx::Objects::ADevMatrix m;
    float* c = m.data();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            c[4 * row + column] = float(motion.rotation[3 * column + row]);
    for (int column = 0; column < 3; ++column)
        c[12 + column] = float(motion.translation[column]);
    return m;
}

// Points are flat x, y, z triples, so the length must be a multiple of three; otherwise the last
// step would run past the end of both vectors.
std::vector<double> Moved(const RigidMotion& motion, const std::vector<double>& points)
{
    std::vector<double> out(points.size());
    for (size_t i = 0; i < points.size(); i += 3)
        motion.apply(&points[i], &out[i]);
    return out;
}

TEST(RigidAlignment, PointPairsGiveTheMotionBack)
{
    const RigidMotion motion = KnownMotion(37.0, {1, 2, -0.5}, {4, -3, 12});
    // Three points are the fewest that fix a placement. They lie in one plane, so a mirrored fit
    // would match them just as well, and comparing the rotation entries shows that a proper turn
    // came back. The six points of `many` do not share a plane.
    const std::vector<double> three{0, 0, 0, 10, 0, 0, 0, 5, 0};
    const std::vector<double> many{1, 2, 3, -4, 0, 2, 7, 7, -1, 0, 3, 9, 5, -6, 2, 2, 2, 2};
    for (const auto* from : {&three, &many}) {
        RigidMotion fitted;
        std::string why;
        ASSERT_TRUE(FitRigidMotion(*from, Moved(motion, *from), fitted, &why)) << why;
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(fitted.rotation[k], motion.rotation[k], 1e-12);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(fitted.translation[k], motion.translation[k], 1e-10);
    }
}

TEST(RigidAlignment, PairsThatFixNoPlacementAreRefused)
{
    const RigidMotion motion = KnownMotion(20.0, {0, 0, 1}, {1, 1, 1});
    // Each case breaks one precondition of the fit, and the reason is compared word for word.
    // Points on one line leave the turn about that line free, so even three exact pairs do not
    // settle the motion. `Moved` carries the NaN into the target points as well.
    const struct {
        std::vector<double> from;
        const char* why;
    } cases[] = {
        {{0, 0, 0, 1, 1, 1}, "fewer than three point pairs"},
        {{0, 0, 0, 1, 1, 1, 3, 3, 3}, "the points lie on one line"},
        {{0, 0, 0, 1, 0, 0, NAN, 0, 1}, "a point is not finite"},
    };
    for (const auto& c : cases) {
        RigidMotion fitted;
        std::string why;
        EXPECT_FALSE(FitRigidMotion(c.from, Moved(motion, c.from), fitted, &why));
        EXPECT_EQ(why, c.why);
    }
}

// Holds two separately read copies of one mesh, with vertex i the same spot on both. The base
// stays where it was loaded and just the reference is moved, so a perfect alignment brings every
// pair of equal indices together.
class AlignmentToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = new QvmScene();
        viewport = std::make_unique<Viewport>(320, 240, 0, scene.get());
        base = QvmModel::create(ReadBunny());
        reference = QvmModel::create(ReadBunny());
        ASSERT_GT(base->getVertexCount(), 1000u);
        ASSERT_TRUE(scene->addSceneItem(base.get(), eSceneItemModel));
        const auto box = base->getBoundingBox();
        diagonal = std::sqrt(std::pow(box.max.x - box.min.x, 2) + std::pow(box.max.y - box.min.y, 2)
                             + std::pow(box.max.z - box.min.z, 2));
        // The tool is given its reference before the operation starts, and the base is already in
        // the scene by then. The cast relies on the controller creating a DiffAnalysisTool.
        tool.reset(static_cast<DiffAnalysisTool*>(ToolsController::instance().createDiffAnalysisTool(viewport.get())));
        ASSERT_NE(tool, nullptr);
        tool->setReferenceModel(reference.get());
        ASSERT_EQ(tool->StartOperation(), eOpSuccess);
    }
    void TearDown() override
    {
        // Released from the user down to what it uses: the tool was created for the viewport, and
        // the viewport was built on the scene's raw pointer.
        tool.reset();
        viewport.reset();
        scene = nullptr;
    }

    static std::shared_ptr<Mavix::IO::ModelData> ReadBunny()
    {
        auto data = std::make_shared<Mavix::IO::ModelData>();
        std::string error;
        // ASSERT cannot be used in a function that returns a value, so a failed read is just
        // recorded here; the vertex count check in SetUp ends the test if the mesh came back too
        // small.
        EXPECT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/bunny.ply", *data, {}, error)) << error;
        return data;
    }

    // Moves the reference off the model: a turn about the bunny's middle and a shift.
    void MoveReference(double degrees, double shiftFraction)
    {
        const auto box = base->getBoundingBox();
        const Eigen::Vector3d middle((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                                     (box.min.z + box.max.z) / 2);
        const RigidMotion turn = KnownMotion(degrees, {0.3, 1, 0.2}, Eigen::Vector3d::Zero());
        Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>> r(turn.rotation);
        // A point x goes to r * x + shift, so adding middle - r * middle keeps the middle in place
        // and leaves the last term as the real offset. That direction is about 1.32 long, so a
        // fraction of 0.01 moves the mesh by 1.3 % of the diagonal.
        const Eigen::Vector3d shift = middle - r * middle + Eigen::Vector3d(1, -0.5, 0.7) * shiftFraction * diagonal;
        // The matrix is replaced, not multiplied onto the old one, so repeated calls do not add
        // up. Degrees and axis must be those of `turn`, or the middle would no longer stay put.
        reference->setWorldMatrix(new Hwx::Objects::SharedMatrix(MatrixOf(KnownMotion(degrees, {0.3, 1, 0.2}, shift))));
    }

    // How far the reference's vertices lie from the model's same vertices, at most.
    double LargestVertexGap() const
    {
        // One mesh serves for both models because they are copies; just the world matrices differ.
        // Comparing vertex with vertex also catches a reference that slid along the surface, which
        // distances to the surface can miss.
        const auto& mesh = base->holder()->data->mesh;
        const Hwx::Objects::ADevMatrix b = base->worldMatrix(), r = reference->worldMatrix();
        double gap = 0.0;
        for (size_t i = 0; i < mesh.n_vertices(); ++i) {
            const auto& p = mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(int(i)));
            const Hwx::vec3<float> q(p[0], p[1], p[2]);
            const Hwx::vec3<float> a = b.TransformPoint(q), c = r.TransformPoint(q);
            gap = std::max(gap, double(std::sqrt((a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y)
                                                 + (a.z - c.z) * (a.z - c.z))));
        }
        return gap;
    }

    // Runs the comparison afresh, so it reflects the reference's present placement and leaves a
    // result in the tool. Both ends are taken by size, since the largest deviation may be on
    // either side of the surface.
    double LargestDeviation()
    {
        EXPECT_EQ(tool->DoOperation(), eOpSuccess) << tool->lastError();
        return std::max(std::abs(tool->minimumDeviation()), std::abs(tool->maximumDeviation()));
    }

    AutoPtr<QvmScene> scene;
    std::unique_ptr<Viewport> viewport;
    AutoPtr<QvmModel> base, reference;
    std::unique_ptr<DiffAnalysisTool> tool;
    // Length of the base's bounding box diagonal. Tolerances are fractions of it, so they do not
    // depend on the mesh's size.
    double diagonal = 0.0;
};

TEST_F(AlignmentToolTest, AutomaticAlignmentTakesAMovedCopyBackOntoTheModel)
{
    // The first case is already aligned and must stay so. In the last, a shift of 5 is about 6.6
    // diagonals, so the two meshes do not overlap at all.
    const struct {
        double degrees, shift;
    } cases[] = {{0.0, 0.0}, {3.0, 0.01}, {8.0, 0.03}, {-12.0, 0.05}, {10.0, 5.0}}; // the last lies clear of it
    EXPECT_EQ(tool->alignmentMode(), IDiffAnalysisTool::eAlignAutomatically);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        MoveReference(c.degrees, c.shift);
        // Shows that the move is large enough to notice, and leaves a result behind that aligning
        // must then drop. The unmoved case has no deviation to show.
        if (c.degrees != 0.0) {
            EXPECT_GT(LargestDeviation(), 0.01 * diagonal);
        }
        ASSERT_EQ(tool->alignReferenceModel(), eOpSuccess) << tool->lastError();
        EXPECT_FALSE(tool->hasResult());
        EXPECT_LT(LargestVertexGap(), 1e-4 * diagonal);
        EXPECT_LT(LargestDeviation(), 1e-4 * diagonal);
    }
}

TEST_F(AlignmentToolTest, SurveyPointsSharedByLabelPlaceTheReference)
{
    MoveReference(25.0, 0.2);
    ASSERT_TRUE(tool->setAlignmentMode(IDiffAnalysisTool::eAlignBySurveyPoints));
    // A refused mode must leave the one set before in force.
    EXPECT_FALSE(tool->setAlignmentMode(2));
    EXPECT_EQ(tool->alignmentMode(), IDiffAnalysisTool::eAlignBySurveyPoints);
    // The same spots of the bunny on both, in model coordinates.
    const auto& mesh = base->holder()->data->mesh;
    const wchar_t* labels[] = {L"ear", L"tail", L"paw", L"back"};
    // The labels are just keys; the spots are the vertices at 0, 1/4, 1/2 and 3/4 of the index
    // range. The base gets all four points but the reference only "ear" and "tail", one short of
    // the three a fit needs.
    for (int i = 0; i < 4; ++i) {
        const auto& p = mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(int(i * mesh.n_vertices() / 4)));
        const Mavix::Objects::Vector3<float> at(p[0], p[1], p[2]);
        base->addSurveyPoint(Mavix::Objects::SurveyPoint(labels[i], at, at));
        if (i < 2)
            reference->addSurveyPoint(Mavix::Objects::SurveyPoint(labels[i], at, at));
    }
    const Hwx::Objects::ADevMatrix before = reference->worldMatrix();
    EXPECT_EQ(tool->alignReferenceModel(), eOpInvalidInput);
    EXPECT_EQ(tool->lastError(), "the two models share fewer than three survey points");
    const Hwx::Objects::ADevMatrix after = reference->worldMatrix();
    // All 16 floats must be equal, not merely close: a refused alignment may not touch the
    // placement.
    EXPECT_EQ(std::vector<float>(before.data(), before.data() + 16),
              std::vector<float>(after.data(), after.data() + 16));

    // The same vertex as i = 2 above, which makes the third shared label. "back" stays on the base
    // alone and must not stop the fit.
    const auto& p = mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(int(2 * mesh.n_vertices() / 4)));
    const Mavix::Objects::Vector3<float> paw(p[0], p[1], p[2]);
    reference->addSurveyPoint(Mavix::Objects::SurveyPoint(L"paw", paw, paw));
    ASSERT_EQ(tool->alignReferenceModel(), eOpSuccess) << tool->lastError();
    EXPECT_LT(LargestVertexGap(), 1e-5 * diagonal);
    EXPECT_LT(LargestDeviation(), 1e-5 * diagonal);
}

} // namespace

// A box of many points onto a box of twelve faces: once most pairs agree, the
// few still off on two opposite faces must not be dropped as strays, or the
// move across those faces is left free.
TEST(RigidAlignment, BoxPointsComeBackOntoABoxOfFewFaces)
{
    std::vector<float> corners{0, 0, 0, 10, 0, 0, 10, 20, 0, 0, 20, 0, 0, 0, 30, 10, 0, 30, 10, 20, 30, 0, 20, 30};
    // Corners run counter-clockwise seen from outside, so the normals point outwards. The loop
    // below cuts each quad along its first diagonal: {0, 3, 2, 1} becomes 0, 3, 2 and 0, 2, 1.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    std::vector<uint32_t> triangles;
    for (const auto& q : quads)
        for (int k : {0, 1, 2, 0, 2, 3})
            triangles.push_back(uint32_t(q[k]));
    std::string why;
    const auto surface = ReferenceSurface::Build(corners, triangles, &why);
    ASSERT_TRUE(surface) << why;
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, DefectTest::Vec(0, 0, 0), DefectTest::Vec(10, 20, 30), {5, 10, 15});
    std::vector<double> grid;
    for (const auto& p : soup.points)
        grid.insert(grid.end(), {double(p[0]), double(p[1]), double(p[2])});
    for (const double degrees : {2.0, 4.0, -6.0, 9.0}) {
        SCOPED_TRACE(degrees);
        const RigidMotion turn = KnownMotion(degrees, {0.3, 1, 0.2}, Eigen::Vector3d::Zero());
        Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>> r(turn.rotation);
        const Eigen::Vector3d middle(5, 10, 15);
        // A turn about the box's centre followed by a small shift, put together as in
        // MoveReference.
        const RigidMotion moved =
            KnownMotion(degrees, {0.3, 1, 0.2}, middle - r * middle + Eigen::Vector3d(0.4, -0.3, 0.2));
        const std::vector<double> points = Moved(moved, grid);
        SurfaceAlignment result;
        ASSERT_TRUE(AlignToSurface(*surface, std::vector<float>(points.begin(), points.end()), result, {}, &why))
            << why;
        // Back where they were: every point within a micrometre.
        const std::vector<double> back = Moved(result.motion, points);
        // The largest difference in any single coordinate. It is checked beside the rms because
        // points that slid within the faces would still lie on the surface.
        double gap = 0.0;
        for (size_t i = 0; i < grid.size(); ++i)
            gap = std::max(gap, std::abs(back[i] - grid[i]));
        EXPECT_LT(gap, 1e-3);
        EXPECT_LT(result.rmsAfter, 1e-5);
    }
}
