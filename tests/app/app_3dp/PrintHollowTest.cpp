// Hollowing and infill of a part, and a model of several parts: split,
// dropped onto the plate and written one job folder each.
#include "../../platform/ygs/defect/DefectFixture.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <app_3dp/ArchiveProgram.h>
#include <app_3dp/ModelParts.h>
#include <app_3dp/PrintTool.h>
#include <app_3dp/PrintWriter.h>
#include <app_3dp/ShellHollower.h>
#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace Kvl::App3dp {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;
using DefectTest::Vec;

// A sphere from an octahedron, its faces split four ways `levels` times.
Mesh Sphere(float radius, int levels)
{
    using Tri = std::array<Vec, 3>;
    // The octahedron gives 8 faces and each level multiplies them by four, so the level 4 used
    // below makes 8 * 256 = 2048 faces.
    std::vector<Tri> faces;
    const Vec x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    for (int sx : {1, -1})
        for (int sy : {1, -1})
            for (int sz : {1, -1}) {
                Tri t{x * float(sx), y * float(sy), z * float(sz)};
                // The corner order x, y, z faces outward when an even number of the signs is
                // negative; an odd number mirrors the face. Swapping two corners turns it outward
                // again, which the signed volumes below depend on.
                if (sx * sy * sz < 0)
                    std::swap(t[1], t[2]);
                faces.push_back(t);
            }
    for (int level = 0; level < levels; ++level) {
        std::vector<Tri> finer;
        for (const Tri& t : faces) {
            // Midpoints are pushed out onto the unit sphere. Two faces sharing an edge add the
            // same two corners, and the sum does not depend on their order, so both arrive at the
            // same point and no crack opens between them.
            const Vec ab = (t[0] + t[1]).normalized(), bc = (t[1] + t[2]).normalized(), ca = (t[2] + t[0]).normalized();
            // Three corner triangles and the middle one, each listed in the winding of the face it
            // came from.
            finer.push_back({t[0], ab, ca});
            finer.push_back({ab, t[1], bc});
            finer.push_back({ca, bc, t[2]});
            finer.push_back({ab, bc, ca});
        }
        faces.swap(finer);
    }
    // The radius is applied after the splitting, because normalized() brings every new point back
    // to length one.
    DefectTest::Soup soup;
    for (const Tri& t : faces)
        soup.face(t[0] * radius, t[1] * radius, t[2] * radius);
    return DefectTest::Build(soup)->mesh;
}

Mesh Cube(float edge, const DefectTest::BoxOptions& options = {})
{
    // The box reaches from the origin to edge on each axis, and the options let a test leave a
    // hole in it.
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, Vec(0, 0, 0), Vec(edge, edge, edge), {4, 4, 4}, options);
    return DefectTest::Build(soup)->mesh;
}

// The closest point of triangle abc to p (the corner, edge and face regions in turn).
OpenMesh::Vec3d Closest(const OpenMesh::Vec3d& p, const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b,
                        const OpenMesh::Vec3d& c)
{
    // The values d1 to d6 are the dot products of ab and ac with p as seen from a, b and c in
    // turn. Their signs tell which region p projects into, so a corner or an edge is settled
    // before the full projection is worked out.
    const OpenMesh::Vec3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = OpenMesh::dot(ab, ap), d2 = OpenMesh::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const OpenMesh::Vec3d bp = p - b;
    const double d3 = OpenMesh::dot(ab, bp), d4 = OpenMesh::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    // The unscaled weight of corner c. At zero or below, p projects onto the far side of edge ab,
    // and d1 and d3 then tell whether it falls between the two ends.
    const double vc = d1 * d4 - d3 * d2;
    // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so
    // the answer lies 4 / 16 of the way along ab, at (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const OpenMesh::Vec3d cp = p - c;
    const double d5 = OpenMesh::dot(ab, cp), d6 = OpenMesh::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    // The differences d4 - d3 and d5 - d6 measure p along edge bc from its two ends, so both must
    // be non-negative for the nearest point to lie on that edge.
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Inside the face the three weights are scaled to add up to one. For the same triangle and p
    // (1,1,5), va is 128 and vb and vc are 64 each, which gives a quarter of ab plus a quarter of
    // ac: (1,1,0).
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Tries every face of the surface, so callers with many points sample them. The distance has no
// sign: a point inside and one outside at the same depth give the same value.
double DistanceTo(const Mesh& surface, const OpenMesh::Vec3d& p)
{
    double best = HUGE_VAL;
    for (auto face : surface.faces()) {
        auto corner = surface.cfv_begin(face);
        // The declarators are evaluated from left to right, so the iterator's steps hand out the
        // corners in order.
        const OpenMesh::Vec3d a(surface.point(*corner++)), b(surface.point(*corner++)), c(surface.point(*corner));
        best = std::min(best, (Closest(p, a, b, c) - p).norm());
    }
    return best;
}

// The shells of a mesh: vertices joined by edges, with their enclosed volume.
std::vector<double> ShellVolumes(const Mesh& mesh)
{
    // The value -1 marks a vertex not reached yet. Shells are numbered by their lowest vertex
    // index, so the shells of the original part come before those made of points appended by
    // hollowing.
    std::vector<int> shellOf(mesh.n_vertices(), -1);
    int shells = 0;
    for (auto start : mesh.vertices()) {
        if (shellOf[size_t(start.idx())] >= 0)
            continue;
        // A flood fill with its own stack, so a large mesh does not cause deep recursion.
        std::vector<Mesh::VertexHandle> stack{start};
        shellOf[size_t(start.idx())] = shells;
        while (!stack.empty()) {
            const auto v = stack.back();
            stack.pop_back();
            for (auto next : mesh.vv_range(v))
                if (shellOf[size_t(next.idx())] < 0) {
                    // Marked when pushed rather than when popped, so that no vertex enters the
                    // stack twice.
                    shellOf[size_t(next.idx())] = shells;
                    stack.push_back(next);
                }
        }
        ++shells;
    }
    std::vector<double> volumes(size_t(shells), 0.0);
    for (auto face : mesh.faces()) {
        auto corner = mesh.cfv_begin(face);
        const auto first = *corner;
        const OpenMesh::Vec3d a(mesh.point(*corner++)), b(mesh.point(*corner++)), c(mesh.point(*corner));
        // Sums the signed tetrahedra between the origin and each face. For a closed shell the
        // parts outside cancel out, leaving a positive volume when the faces point outward and a
        // negative one when they point inward. One corner is enough to find the shell, as a face's
        // corners are joined by edges.
        volumes[size_t(shellOf[size_t(first.idx())])] += OpenMesh::dot(a, OpenMesh::cross(b, c)) / 6.0;
    }
    return volumes;
}

// A boundary halfedge has no face on its side, so a single one means a hole. A mesh without faces
// passes too, which is why the tests also check shells, points or volumes.
bool IsClosed(const Mesh& mesh)
{
    for (auto halfedge : mesh.halfedges())
        if (mesh.is_boundary(halfedge))
            return false;
    return true;
}

// The new points of a hollowed mesh: those past the original's.
std::vector<OpenMesh::Vec3d> InnerPoints(const Mesh& hollow, size_t solidVertices)
{
    // Relies on Hollow keeping the original vertices in front and appending its own, so the caller
    // passes the vertex count from before the call.
    std::vector<OpenMesh::Vec3d> points;
    for (size_t i = solidVertices; i < hollow.n_vertices(); ++i)
        points.emplace_back(hollow.point(Mesh::VertexHandle(int(i))));
    return points;
}

TEST(ShellHollowerTest, ClosedPartsGetAnInwardShellAtTheWallDistance)
{
    struct Case {
        const char* name;
        Mesh solid;
        double wall;
        double innerScale; // of the inner shell against the outer; 0: a ball's
    };
    // Both parts measure 40 across, the size handed to MostShellFaces below. For the cube, a wall
    // of 2 on both sides leaves an inner edge of 36, a scale of 0.9.
    const Case cases[] = {{"cube", Cube(40.0f), 2.0, 36.0 / 40.0}, {"sphere", Sphere(20.0f, 4), 2.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hollow changes the mesh in place; the untouched solid stays behind as the reference for
        // face counts and distances.
        Mesh mesh = c.solid;
        const double solidVolume = ModelParts::SignedVolume(mesh);
        QString why;
        ASSERT_TRUE(ShellHollower::Hollow(mesh, {c.wall, false, 1.0}, &why)) << why.toStdString();
        EXPECT_TRUE(IsClosed(mesh));
        // The room a print asks for covers what hollowing adds.
        EXPECT_LE(mesh.n_faces() - c.solid.n_faces(), ShellHollower::MostShellFaces(40.0, {c.wall, false, 1.0}));
        const std::vector<double> shells = ShellVolumes(mesh);
        ASSERT_EQ(shells.size(), 2u);
        // The outer surface must come through unchanged, hence a tolerance that leaves room for
        // rounding alone.
        EXPECT_NEAR(shells[0], solidVolume, 1e-6 * solidVolume);
        // The inner shell faces into the cavity: its volume counts negative.
        EXPECT_LT(shells[1], 0.0);
        // A ball's radius from the polyhedron's own volume.
        const double radius = std::cbrt(3.0 * solidVolume / (4.0 * M_PI));
        // The polyhedron holds slightly less than the ball through its corners, so the radius of a
        // ball of equal volume gives the fairer scale, about 18 / 20.
        const double scale = c.innerScale > 0.0 ? c.innerScale : (radius - c.wall) / radius;
        // For the cube: 64000 * 0.729 = 46656, which leaves 17344 of material.
        const double expectedCavity = solidVolume * std::pow(scale, 3);
        EXPECT_NEAR(-shells[1], expectedCavity, 0.02 * expectedCavity);
        EXPECT_NEAR(ModelParts::SignedVolume(mesh), solidVolume - expectedCavity,
                    0.05 * (solidVolume - expectedCavity));
        const std::vector<OpenMesh::Vec3d> inner = InnerPoints(mesh, c.solid.n_vertices());
        ASSERT_FALSE(inner.empty());
        double nearest = HUGE_VAL, farthest = 0.0;
        // Each distance walks all faces of the solid, so every seventh point is measured.
        for (size_t i = 0; i < inner.size(); i += 7) {
            const double d = DistanceTo(c.solid, inner[i]);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        // Nearest and farthest together hold all sampled points between 1.96 and 2.04, so the wall
        // is neither too thin nor too thick anywhere among them.
        EXPECT_NEAR(nearest, c.wall, 0.02 * c.wall);
        EXPECT_NEAR(farthest, c.wall, 0.02 * c.wall);
    }
}

TEST(ShellHollowerTest, InfillLeavesStrutsAcrossTheCavityJoinedToTheWall)
{
    // An edge of 44 less a wall of 2 on both sides leaves a cavity 40 across, the length of the
    // struts below.
    const Mesh solid = Cube(44.0f);
    const double solidVolume = ModelParts::SignedVolume(solid);
    Mesh hollow = solid;
    ASSERT_TRUE(ShellHollower::Hollow(hollow, {2.0, false, 1.0}, nullptr));
    Mesh filled = solid;
    ASSERT_TRUE(ShellHollower::Hollow(filled, {2.0, true, 1.0}, nullptr));
    EXPECT_TRUE(IsClosed(filled));
    EXPECT_LE(filled.n_faces() - solid.n_faces(), ShellHollower::MostShellFaces(44.0, {2.0, true, 1.0}));
    EXPECT_GT(ShellHollower::MostShellFaces(44.0, {2.0, true, 1.0}),
              ShellHollower::MostShellFaces(44.0, {2.0, false, 1.0}));
    // A wall of zero asks for no inner shell, so no faces are reserved even with infill switched
    // on.
    EXPECT_EQ(ShellHollower::MostShellFaces(44.0, {0.0, true, 1.0}), 0u);
    // Struts 2 wide, 16 apart about the centre: 27 of them across the 40 of
    // the cavity, less their 27 crossings counted three times.
    const double strutVolume = 27 * 40.0 * 4.0 - 27 * 2 * 8.0;
    // Measured against the hollowed mesh rather than the ideal cavity, so an error that both share
    // does not count against the struts.
    EXPECT_NEAR(ModelParts::SignedVolume(filled), ModelParts::SignedVolume(hollow) + strutVolume, 0.1 * strutVolume);
    EXPECT_LT(ModelParts::SignedVolume(filled), solidVolume);
    // No point of the cavity comes nearer the outside than the wall.
    const std::vector<OpenMesh::Vec3d> inner = InnerPoints(filled, solid.n_vertices());
    ASSERT_FALSE(inner.empty());
    // There is no upper bound here, because the sides of the struts lie deep inside the cavity,
    // far from the outer surface.
    double nearest = HUGE_VAL;
    for (size_t i = 0; i < inner.size(); i += 5)
        nearest = std::min(nearest, DistanceTo(solid, inner[i]));
    EXPECT_GT(nearest, 2.0 * 0.98);
}

// Shells through each other are hollowed inside the solid they enclose
// together; the faces inside it keep a wall on either side, so the cavity
// comes in chambers (one box alone, the overlap, the other box alone).
TEST(ShellHollowerTest, OverlappingShellsAreHollowedInsideTheirUnion)
{
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, Vec(0, 0, 0), Vec(30, 30, 30), {3, 3, 3});
    // The second box spans 15 to 45 on each axis, so the overlap is a cube of 15.
    DefectTest::AddBox(soup, Vec(15, 15, 15), Vec(30, 30, 30), {3, 3, 3});
    const Mesh solid = DefectTest::Build(soup)->mesh;
    Mesh mesh = solid;
    ASSERT_TRUE(ShellHollower::Hollow(mesh, {2.0, false, 1.0}, nullptr));
    EXPECT_TRUE(IsClosed(mesh));
    const std::vector<double> shells = ShellVolumes(mesh);
    // The two boxes' own shells plus the three chambers.
    ASSERT_EQ(shells.size(), 5u);
    // Starts at 2 because the first two shells are the outer boxes, whose volumes are positive.
    for (size_t n = 2; n < shells.size(); ++n)
        EXPECT_LT(shells[n], 0.0) << n;
    const std::vector<OpenMesh::Vec3d> inner = InnerPoints(mesh, solid.n_vertices());
    double nearest = HUGE_VAL;
    for (size_t i = 0; i < inner.size(); i += 5)
        nearest = std::min(nearest, DistanceTo(solid, inner[i]));
    EXPECT_GT(nearest, 2.0 * 0.98);
    // The cavity lies in the union: no point in the notch the two boxes leave.
    for (const OpenMesh::Vec3d& p : inner)
        EXPECT_FALSE(p[0] > 30.0 && p[2] < 15.0) << p[0] << " " << p[1] << " " << p[2];
}

TEST(ShellHollowerTest, OpenSurfacesAreRefusedAndThinPartsStaySolid)
{
    // Leaving out a piece of the box opens a hole, so there is no enclosed inside to hollow.
    DefectTest::BoxOptions holed;
    holed.leaveOut = {{4, 1, 1}};
    Mesh open = Cube(40.0f, holed);
    const size_t faces = open.n_faces();
    QString why;
    EXPECT_FALSE(ShellHollower::Hollow(open, {2.0, false, 1.0}, &why));
    EXPECT_EQ(why, QString(Kvl::Resource::String::PRINT_FAILED_HOLLOW_OPEN_TEXT));
    // A refused mesh keeps its face count, so a caller may go on with the solid part.
    EXPECT_EQ(open.n_faces(), faces);

    struct Case {
        const char* name;
        HollowSettings settings;
    };
    // In a cube of 4, two walls of 2.5 need 5 and leave no cavity. These settings count as success
    // with nothing to add, unlike an open surface, which is an error.
    const Case solidCases[] = {{"no wall", {0.0, true, 1.0}},
                               {"wall fills the part", {2.5, false, 1.0}},
                               {"not a number", {std::nan(""), false, 1.0}}};
    for (const Case& c : solidCases) {
        Mesh thin = Cube(4.0f);
        EXPECT_TRUE(ShellHollower::Hollow(thin, c.settings, nullptr)) << c.name;
        EXPECT_EQ(thin.n_faces(), Cube(4.0f).n_faces()) << c.name;
    }
}

TEST(ModelPartsTest, PiecesSplitIntoPartsAndCavityWallsStayWithTheirPart)
{
    DefectTest::Soup apart;
    DefectTest::AddBox(apart, Vec(0, 0, 0), Vec(10, 10, 10), {2, 2, 2});
    DefectTest::AddBox(apart, Vec(20, 0, 5), Vec(5, 5, 5), {1, 1, 1});
    // Two shells not joined by any edge, the inner one of negative volume: it has to stay with the
    // box around it.
    Mesh hollowBox = Cube(20.0f);
    ASSERT_TRUE(ShellHollower::Hollow(hollowBox, {2.0, false, 1.0}, nullptr));
    struct Case {
        const char* name;
        Mesh mesh;
        size_t parts;
    };
    // An open scrap is printed with the part, not on its own.
    DefectTest::Soup scrap;
    DefectTest::AddBox(scrap, Vec(0, 0, 0), Vec(10, 10, 10), {2, 2, 2});
    scrap.face(Vec(30, 0, 0), Vec(31, 0, 0), Vec(30, 1, 0));
    // Debris: past the most parts, the smallest pieces go with the largest.
    DefectTest::Soup debris;
    DefectTest::AddBox(debris, Vec(0, 0, 0), Vec(10, 10, 10), {2, 2, 2});
    // With the box this makes 81 pieces, so 17 of them have to join another part to end at 64. The
    // row starts at x = 20, clear of the box, which ends at 10.
    for (int n = 0; n < 80; ++n)
        DefectTest::AddTetrahedron(debris, Vec(20.0f + 2.0f * float(n), 0, 0), 1.0f);
    // Two boxes through each other are one body.
    DefectTest::Soup through;
    DefectTest::AddBox(through, Vec(0, 0, 0), Vec(10, 10, 10), {2, 2, 2});
    DefectTest::AddBox(through, Vec(5, 5, 5), Vec(10, 10, 10), {2, 2, 2});
    const Case cases[] = {{"two boxes apart", DefectTest::Build(apart)->mesh, 2},
                          {"two boxes through each other", DefectTest::Build(through)->mesh, 1},
                          {"one hollow box", hollowBox, 1},
                          {"one box", Cube(10.0f), 1},
                          {"a box and a scrap", DefectTest::Build(scrap)->mesh, 1},
                          {"a box and debris", DefectTest::Build(debris)->mesh, 64}};
    for (const Case& c : cases) {
        const std::vector<Mesh> parts = ModelParts::Split(c.mesh);
        EXPECT_EQ(parts.size(), c.parts) << c.name;
        // Splitting may neither lose nor duplicate anything: the faces and the signed volumes of
        // the parts add up to those of the whole, cavity walls included.
        size_t faces = 0;
        double volume = 0.0;
        for (const Mesh& part : parts) {
            faces += part.n_faces();
            volume += ModelParts::SignedVolume(part);
        }
        EXPECT_EQ(faces, c.mesh.n_faces()) << c.name;
        EXPECT_NEAR(volume, ModelParts::SignedVolume(c.mesh), 1e-6 * std::abs(volume)) << c.name;
    }
}

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings below go through static setters, so a value left by another test would
        // carry over into this one.
        ASSERT_TRUE(dir.isValid());
        ArchiveProgram::setProgramOverride(QString());
        PrintWriter::setFreeSpaceProbe({});
    }

    PrintTool& toolOn(const Mesh& mesh, const QString& make = QStringLiteral("Ostrel"),
                      const QString& printer = QStringLiteral("Tyvo"))
    {
        // Returns a reference to the fixture's tool, which the next call replaces. The checks here
        // are EXPECT because ASSERT needs a function that returns void.
        auto data = std::make_shared<Mavix::IO::ModelData>();
        data->mesh = mesh;
        scene = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(new Mavix::Graphics::QvmScene());
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(std::move(data));
        EXPECT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
        tool = std::make_unique<PrintTool>(scene.get());
        EXPECT_TRUE(tool->selectPrinter(make, printer));
        tool->moveToBed();
        return *tool;
    }

    static Mesh ReadStl(const QString& path)
    {
        // A failed read is recorded and an empty mesh returned, so the checks in the caller still
        // run.
        Mavix::IO::ModelData back;
        std::string error;
        EXPECT_TRUE(Mavix::IO::Formats::readMesh(path.toStdWString(), back, {}, error)) << error;
        return back.mesh;
    }

    static QJsonObject ReadJob(const QString& folder)
    {
        QFile file(QDir(folder).filePath(QStringLiteral("job.json")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Text that is not valid JSON gives an empty object, whose values read as false or 0 and
        // so fail the caller's checks.
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir dir;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    // Declared after the scene, so it is destroyed first: the tool was built on a raw pointer to
    // that scene.
    std::unique_ptr<PrintTool> tool;
};

// The wall is millimetres whatever unit the printer's files are in.
TEST_F(PrintJobTest, HollowJobWritesTheHollowedPartAndSaysSo)
{
    struct Case {
        const char* make;
        const char* printer;
        double unitMm;
    };
    const Case cases[] = {{"Ostrel", "Tyvo", 1.0}, {"Generic", "Imperial Resin 5", 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        PrintTool& print = toolOn(Cube(40.0f), QString::fromLatin1(c.make), QString::fromLatin1(c.printer));
        print.setHollowThickness(2.0);
        QStringList folders;
        QString created;
        const PrintOutcome outcome = print.writePrintJob(dir.filePath(QStringLiteral("cube.tar.gz")), folders, created);
        ASSERT_TRUE(outcome.succeeded()) << outcome.message().toStdString();
        ASSERT_EQ(folders.size(), 1);
        const Mesh back = ReadStl(QDir(folders[0]).filePath(QStringLiteral("cube.stl")));
        // The shell holds 64000 - 46656 = 17344 cubic millimetres, about 1.06 cubic inches. A wall
        // misread as 2 inches would be thicker than the whole cube and miss this by far.
        const double expected = (40.0 * 40 * 40 - 36.0 * 36 * 36) / std::pow(c.unitMm, 3);
        EXPECT_NEAR(ModelParts::SignedVolume(back), expected, 0.05 * expected);
        EXPECT_TRUE(ReadJob(folders[0]).value(QStringLiteral("hollow")).toBool());
        // Both rounds use the same target name, so the folder of the first is cleared before the
        // second.
        EXPECT_TRUE(QDir(created).removeRecursively());
    }
}

// A hollow job asks for the room of its inner shells too: room for the
// solid job alone refuses it before anything is written.
TEST_F(PrintJobTest, HollowJobNeedsRoomForItsInnerShells)
{
    PrintTool& print = toolOn(Cube(40.0f));
    const qint64 solid = PrintWriter::NeededBytes(print.modelNode()->getFaceCount(), true);
    // Offers exactly what the solid job needs, so any extra demand of the inner shell tips it
    // over. The value is captured by copy because the probe is stored and called later.
    PrintWriter::setFreeSpaceProbe([solid](const QString&) { return solid; });
    print.setHollowThickness(2.0);
    const QString target = dir.filePath(QStringLiteral("cube.tar.gz"));
    EXPECT_EQ(PrintWriter::Print(print, target).result, EPrintResult::eNoRoom);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    PrintWriter::setFreeSpaceProbe({});
}

TEST_F(PrintJobTest, OpenPartCannotBeHollowedAndTheJobLeavesNothing)
{
    DefectTest::BoxOptions holed;
    holed.leaveOut = {{2, 1, 1}};
    PrintTool& print = toolOn(Cube(40.0f, holed));
    print.setHollowThickness(2.0);
    QStringList folders;
    QString created;
    const PrintOutcome outcome = print.writePrintJob(dir.filePath(QStringLiteral("cube.tar.gz")), folders, created);
    // The failure shows up while the job is being written, so this also checks that the folders
    // begun by then are removed, hidden ones included.
    EXPECT_EQ(outcome.result, EPrintResult::eJobFailed);
    EXPECT_TRUE(outcome.message().contains(QString(Kvl::Resource::String::PRINT_FAILED_HOLLOW_OPEN_TEXT)));
    EXPECT_TRUE(folders.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Two boxes, one above the other: each is printed on its own, standing on
// the plate, and packed into an archive of its own beside the target.
TEST_F(PrintJobTest, PartsArePlacedOnThePlateAndArchivedOneByOne)
{
    // Without the program the test fails outright instead of passing unnoticed.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) << "bsdtar is not installed";
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, Vec(0, 0, 0), Vec(10, 10, 10), {2, 2, 2});
    // This box floats from z = 30 to 50. Had the pair been dropped as one body, its top would stay
    // at 50 instead of the 20 expected below.
    DefectTest::AddBox(soup, Vec(0, 0, 30), Vec(20, 20, 20), {2, 2, 2});
    PrintTool& print = toolOn(DefectTest::Build(soup)->mesh);
    // The check answers with the same result type as a print; eWritten here means that nothing
    // stands in the way.
    ASSERT_EQ(print.checkFits().result, EPrintResult::eWritten);

    QStringList folders;
    QString created;
    ASSERT_TRUE(print.writePrintJob(dir.filePath(QStringLiteral("pair.tar.gz")), folders, created).succeeded());
    ASSERT_EQ(folders.size(), 2);
    // Part 1 is the small box and part 2 the large one, in the order they were added.
    const double edges[] = {10.0, 20.0};
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(QFileInfo(folders[n]).fileName(), QString::number(n + 1));
        const Mesh part = ReadStl(QDir(folders[n]).filePath(QStringLiteral("pair-%1.stl").arg(n + 1)));
        float lowest = 1e9f, highest = -1e9f;
        for (auto v : part.vertices()) {
            lowest = std::min(lowest, part.point(v)[2]);
            highest = std::max(highest, part.point(v)[2]);
        }
        EXPECT_NEAR(lowest, 0.0f, 1e-4f);
        EXPECT_NEAR(highest, float(edges[n]), 1e-4f);
        EXPECT_EQ(ReadJob(folders[n]).value(QStringLiteral("parts")).toInt(), 2);
    }
    // Cleared so that the listing after the second run shows nothing but what Print leaves behind.
    EXPECT_TRUE(QDir(created).removeRecursively());

    const QString target = dir.filePath(QStringLiteral("pair.tar.gz"));
    const PrintOutcome outcome = PrintWriter::Print(print, target);
    ASSERT_TRUE(outcome.succeeded()) << outcome.message().toStdString();
    // The message names the archives made, not the target, which is not there.
    EXPECT_TRUE(outcome.message().contains(QStringLiteral("pair-Parts-2.tar.gz"))) << outcome.message().toStdString();
    EXPECT_FALSE(outcome.message().contains(QStringLiteral("pair.tar.gz"))) << outcome.message().toStdString();
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // An exact list with hidden entries: a leftover working folder or a file under the target's
    // own name would fail it.
    EXPECT_EQ(left, (QStringList{QStringLiteral("pair-Parts-1.tar.gz"), QStringLiteral("pair-Parts-2.tar.gz")}));
    for (int n = 1; n <= 2; ++n) {
        QProcess list;
        // Read back with the program itself, so the archive must be readable and not merely
        // present.
        list.start(QStringLiteral("bsdtar"),
                   {QStringLiteral("-tzf"), dir.filePath(QStringLiteral("pair-Parts-%1.tar.gz").arg(n))});
        ASSERT_TRUE(list.waitForFinished(30000));
        const QString listing = QString::fromLocal8Bit(list.readAllStandardOutput());
        EXPECT_TRUE(listing.contains(QStringLiteral("./pair-%1.stl").arg(n))) << listing.toStdString();
        EXPECT_TRUE(listing.contains(QStringLiteral("./job.json"))) << listing.toStdString();
    }
}

} // namespace
} // namespace Kvl::App3dp
