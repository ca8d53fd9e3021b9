// The texturing steps (Z10B1, Z10B6, Z10B7) and the package conversion, run as
// the programs on a cube with one colour per side, photographed by the test
// from known cameras.

#include "EngineTestSupport.h"
#include "StitchFile.h"
#include "TextureAtlas.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;
using Mesh = Mavix::IO::QvmTriMesh;
using Vec3 = std::array<double, 3>;

// Size and focal length of a photo at scale 1; PhotographScene and Photograph multiply all three
// by the same scale, so a larger scale gives finer pixels of the same view. The half height spans
// atan(120/260), about 25°, while the cube's corners lie at most 1.73 from the origin and the
// cameras at least 6 away, under 17°, so each photo shows the whole cube.
constexpr int kPhotoWidth = 320, kPhotoHeight = 240;
constexpr double kFocal = 260;
// The six side colours and the background differ from one another by at least 130 on some channel,
// so a face painted from the wrong side or from the background can't pass within this tolerance.
constexpr int kTolerance = 24; // per channel, after JPEG and blending
const QColor kBackground(40, 40, 40);

// Side 0..5: +x, -x, +y, -y, +z, -z.
QColor SideColour(int side)
{
    // The order must match the numbering SideOf returns and the one Photograph assigns to the
    // planes it hits; a swap here alone would go unseen, as both the photos and the expected
    // colours come from this table.
    static const QColor colours[6] = {QColor(220, 40, 40),  QColor(40, 200, 60),  QColor(50, 70, 220),
                                      QColor(230, 210, 40), QColor(200, 60, 200), QColor(40, 200, 210)};
    return colours[side];
}

// The side number is twice the dominant axis, plus one when that component is negative: a normal
// of (0, -1, 0) gives axis 1 and side 3, which is -y. The normal needn't have unit length, and on
// a tie the lower axis wins.
int SideOf(const OpenMesh::Vec3f& normal)
{
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(normal[k]) > std::abs(normal[axis]))
            axis = k;
    return 2 * axis + (normal[axis] < 0 ? 1 : 0);
}

// The cube [-1, 1]³, each side an n × n grid of split squares, outward faces.
Mavix::IO::ModelData MakeCube(int n)
{
    // Neighbouring squares and sides share their vertices through a map keyed by integer grid
    // position, so no rounded coordinates are compared and the cube is closed along its edges. For
    // n = 4 this gives 98 vertices and 6 * 16 * 2 = 192 faces, the count the tests expect.
    Mavix::IO::ModelData model;
    Mesh& mesh = model.mesh;
    std::map<std::array<int, 3>, Mesh::VertexHandle> vertices;
    auto vertex = [&](const std::array<int, 3>& grid) -> Mesh::VertexHandle {
        auto found = vertices.find(grid);
        if (found != vertices.end())
            return found->second;
        const auto handle = mesh.add_vertex(
            OpenMesh::Vec3f(float(2.0 * grid[0] / n - 1), float(2.0 * grid[1] / n - 1), float(2.0 * grid[2] / n - 1)));
        vertices.emplace(grid, handle);
        return handle;
    };
    for (int side = 0; side < 6; ++side) {
        // u and v follow the axis cyclically, so u × v points along +axis: for axis x they are y
        // and z. The corners (0,0), (1,0), (1,1), (0,1) therefore run counter-clockwise when seen
        // from the positive end.
        const int axis = side / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
        const bool positive = side % 2 == 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                std::array<Mesh::VertexHandle, 4> quad;
                const int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    std::array<int, 3> grid{};
                    grid[size_t(axis)] = positive ? n : 0;
                    grid[size_t(u)] = i + du[k];
                    grid[size_t(v)] = j + dv[k];
                    quad[size_t(k)] = vertex(grid);
                }
                if (positive) {
                    mesh.add_face(quad[0], quad[1], quad[2]);
                    mesh.add_face(quad[0], quad[2], quad[3]);
                } else {
                    // On the negative side the same corner order would face inwards, so the last
                    // two corners of each triangle are exchanged. SideOf reads the side from the
                    // face normal and depends on this.
                    mesh.add_face(quad[0], quad[2], quad[1]);
                    mesh.add_face(quad[0], quad[3], quad[2]);
                }
            }
    }
    return model;
}

// A world point X has camera coordinates rows * (X - centre), the third being its depth. The rows
// must be orthonormal and right-handed, since Quaternion turns them into a rotation.
struct Camera {
    Vec3 centre;
    std::array<Vec3, 3> rows; // right, down, forward: world to camera
};

// Builds the rows from two cross products, so that right × down = forward and the matrix is a
// proper rotation. The centre must not be the origin, because its length is divided by.
Camera LookingAtOrigin(const Vec3& centre)
{
    auto unit = [](Vec3 a) {
        const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        return Vec3{a[0] / l, a[1] / l, a[2] / l};
    };
    auto cross = [](const Vec3& a, const Vec3& b) {
        return Vec3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    const Vec3 forward = unit({-centre[0], -centre[1], -centre[2]});
    // A view along z can't use z as its up vector: the cross product would shrink towards zero
    // length. The cameras above and below the cube have |forward z| of about 0.998 and so take y;
    // those of the ring, at about 0.385, take z.
    const Vec3 up = std::abs(forward[2]) > 0.99 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    const Vec3 right = unit(cross(forward, up));
    return {centre, {right, cross(forward, right), forward}};
}

// Returns the parts in the order w, x, y, z. The trace of a rotation by θ is 1 + 2 cos θ, which
// gives w directly, and the antisymmetric differences divided by 4w give the rest.
std::array<double, 4> Quaternion(const std::array<Vec3, 3>& r)
{
    // The rotation is proper and well away from 180°: the trace form serves.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > -0.9) {
        const double w = std::sqrt(1 + trace) / 2;
        return {w, (r[2][1] - r[1][2]) / (4 * w), (r[0][2] - r[2][0]) / (4 * w), (r[1][0] - r[0][1]) / (4 * w)};
    }
    // At a trace of -0.9 w is down to about 0.158, and it goes to zero at -1, too small to divide
    // by. Here x is taken from the diagonal instead and the other parts follow from it, which
    // requires an x part that isn't zero. The cameras above and below the cube come this way,
    // their traces being close to -1.
    const double x = std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]) / 2;
    return {(r[2][1] - r[1][2]) / (4 * x), x, (r[0][1] + r[1][0]) / (4 * x), (r[0][2] + r[2][0]) / (4 * x)};
}

// The cube as the camera sees it: a ray per pixel centre, in photos `scale`
// times the usual size.
QImage Photograph(const Camera& camera, int scale)
{
    // Colours are written flat, with no shading and no blending at the silhouette, so a pixel has
    // exactly a side's colour or exactly the background's. The test that replaces one side's
    // pixels finds them by equality and needs this.
    const int width = kPhotoWidth * scale, height = kPhotoHeight * scale;
    const double focal = kFocal * scale;
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ray direction has a forward part of 1 and isn't normalised, so the distances
            // below are depths along the view axis; only their order and sign matter.
            const double cx = (x + 0.5 - width / 2.0) / focal, cy = (y + 0.5 - height / 2.0) / focal;
            Vec3 d{};
            for (size_t k = 0; k < 3; ++k)
                d[k] = camera.rows[0][k] * cx + camera.rows[1][k] * cy + camera.rows[2][k];
            // The cube is the overlap of three slabs, one per axis. The ray is inside it from the
            // last slab it enters to the first it leaves, and the plane of that last entry is the
            // side seen.
            double enter = -1e30, leave = 1e30;
            int side = -1;
            for (size_t k = 0; k < 3; ++k) {
                if (std::abs(d[k]) < 1e-12)
                    continue;
                // t0 belongs to the plane at -1 and t1 to the plane at +1, with their side numbers
                // beside them. From x = 6 looking along -x, t0 = 7 and t1 = 5; after the swap the
                // ray enters at 5 through side 0, the +x side.
                double t0 = (-1 - camera.centre[k]) / d[k], t1 = (1 - camera.centre[k]) / d[k];
                int s0 = int(2 * k + 1), s1 = int(2 * k);
                if (t0 > t1) {
                    std::swap(t0, t1);
                    std::swap(s0, s1);
                }
                if (t0 > enter) {
                    enter = t0;
                    side = s0;
                }
                leave = std::min(leave, t1);
            }
            // The ray hits only if it enters before it leaves and the entry lies in front of the
            // camera. While side is still -1, enter is still hugely negative, so SideColour isn't
            // called with it.
            photo.setPixelColor(x, y, enter < leave && enter > 0 ? SideColour(side) : kBackground);
        }
    return photo;
}

// Gives each test a temporary folder holding what the programs read: remeshed.ply, ten photos and
// pkfile.cams. A test changes some of these, runs a program on the folder, then reads the result
// back through ReadPackage or the mesh reader. The members are public because the bad-input cases
// reach them through a reference to the fixture from inside lambdas.
class TexturingTest : public ::testing::Test {
public:
    // Rewrites every input file under the same name, so it can be called again within a test to
    // undo damage to the inputs; the bad-input test does so before each case.
    void SetUp() override
    {
        ASSERT_TRUE(WritePly(MakeCube(4), Path("remeshed.ply")));
        PhotographScene(1);
    }

    // The cameras and their photos, `scale` times the usual size.
    void PhotographScene(int scale)
    {
        StitchScene scene;
        // One camera, with id 1, serves all images. Its size, focal length and principal point
        // grow together with the scale, which must be the scale passed to Photograph or the photos
        // would no longer fit the camera data.
        scene.cameras.push_back({1, kPhotoWidth * scale, kPhotoHeight * scale, kFocal * scale,
                                 kPhotoWidth * scale / 2.0, kPhotoHeight * scale / 2.0, 0});
        m_centres.clear();
        // Eight cameras in a ring of radius 6, alternately below and above the cube, start half a
        // step round at 22.5°. Photos 0 and 7, at ±22.5°, see the +x side best; photos 1 and 6, at
        // ±67.5°, see it only at a grazing angle, with x = 2.3 against the side's x = 1.
        for (int i = 0; i < 8; ++i) {
            const double angle = 2 * M_PI * (i + 0.5) / 8;
            m_centres.push_back({6 * std::cos(angle), 6 * std::sin(angle), i % 2 ? 2.5 : -2.5});
        }
        // These two see the top and the bottom almost straight on. They stand slightly off the z
        // axis but within the cube's width, so none of the four upright sides shows in them.
        m_centres.push_back({0.3, 0.2, 6});
        m_centres.push_back({-0.2, 0.3, -6});
        for (size_t i = 0; i < m_centres.size(); ++i) {
            const Camera camera = LookingAtOrigin(m_centres[i]);
            StitchImage image;
            // Image ids start at 1 while the photo names start at 0: "photo 3.png" belongs to
            // image 4, which is scene.images[3].
            image.id = int(i) + 1;
            image.camera = 1;
            image.rotation = Quaternion(camera.rows);
            // The translation is -R * centre, so that R * X + t equals R * (X - centre) and the
            // camera's own centre maps to zero.
            for (size_t k = 0; k < 3; ++k)
                image.translation[k] = -(camera.rows[k][0] * m_centres[i][0] + camera.rows[k][1] * m_centres[i][1]
                                         + camera.rows[k][2] * m_centres[i][2]);
            image.registered = true;
            image.path = QString("photo %1.png").arg(i);
            ASSERT_TRUE(Photograph(camera, scale).save(Path(image.path)));
            scene.images.push_back(image);
        }
        // Kept so that a test can copy the scene, spoil one value and write the copy with
        // WriteCameras without taking the photos again. The centres are kept as well, for working
        // out how large a face appears in each photo.
        m_scene = scene;
        WriteCameras(scene);
    }

    void WriteCameras(const StitchScene& scene)
    {
        QString error;
        ASSERT_TRUE(WriteStitchFile(Path("pkfile.cams"), scene, error)) << error.toStdString();
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    ProgramRun Run(const QString& program, const QStringList& arguments) const
    {
        return RunProgram(EngineProgram(program), arguments, m_folder.path());
    }
    // Tests change the texture size by looking up the element "512" and replacing it, so that
    // element must stay in the list and stay unique; without it indexOf gives -1, which is no
    // valid index.
    QStringList PackageWriterArguments(const QString& output) const
    {
        return {"--input", Path("remeshed.ply"), Path("pkfile.cams"), "--output", Path(output), "--size",
                "512",     "--photodir",         m_folder.path(),     "--verbose"};
    }
    Mavix::IO::ModelData ReadPackage(const QString& name) const
    {
        // EXPECT is used because the ASSERT macros return without a value and can't stand in a
        // function that returns one. After a failed read the test goes on with whatever the model
        // then holds.
        Mavix::IO::ModelData model;
        EXPECT_EQ(Mavix::IO::GetMeshIOService()->readPackage(Path(name).toStdWString(), model, {}),
                  Mavix::IO::eMeshLoaded);
        return model;
    }

    QTemporaryDir m_folder;
    StitchScene m_scene;
    std::vector<Vec3> m_centres;
};

// Gives a null image, of width 0, when the package has no texture, so a check of the width fails
// instead of reading pixels. The conversion to RGB32 makes the colour comparisons independent of
// the format stored.
QImage DecodedTexture(const Mavix::IO::ModelData& model)
{
    if (model.textures.empty())
        return {};
    return QImage::fromData(model.textures[0].encoded).convertToFormat(QImage::Format_RGB32);
}

// Every face's texture colour at its centre, by cube side; the faces whose
// colour is off are counted.
int FacesOffColour(const Mavix::IO::ModelData& model, const QImage& texture)
{
    // One texel per face is sampled, at the mean of its three corner coordinates, which lies
    // inside the triangle and away from the chart's border. The texture must not be null, as the
    // clamps need an upper bound of at least 0.
    const Mesh& mesh = model.mesh;
    int off = 0;
    for (auto f : mesh.faces()) {
        OpenMesh::Vec2f uv(0, 0);
        for (auto h : mesh.fh_range(f))
            uv += mesh.texcoord2D(h) / 3.0f;
        const int x = std::clamp(int(uv[0] * float(texture.width())), 0, texture.width() - 1);
        // Texture coordinates count v upwards while image rows count downwards, hence 1 - v: in a
        // 512 texture, (0.25, 0.75) falls on column 128, row 128.
        const int y = std::clamp(int((1 - uv[1]) * float(texture.height())), 0, texture.height() - 1);
        const QColor found = texture.pixelColor(x, y);
        // The expected side comes from the face's own normal, so it doesn't matter in which order
        // the package returns the faces.
        const QColor wanted = SideColour(SideOf(mesh.calc_face_normal(f)));
        if (std::abs(found.red() - wanted.red()) > kTolerance || std::abs(found.green() - wanted.green()) > kTolerance
            || std::abs(found.blue() - wanted.blue()) > kTolerance)
            ++off;
    }
    return off;
}

TEST_F(TexturingTest, PackageTextureHasEachSidesColourAtItsFaces)
{
    const ProgramRun run = Run("Z10B1.exe", PackageWriterArguments("cube.qvm"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Mavix::IO::ModelData model = ReadPackage("cube.qvm");
    EXPECT_EQ(model.mesh.n_faces(), 6u * 4 * 4 * 2);
    ASSERT_TRUE(model.hasUVs);
    const QImage texture = DecodedTexture(model);
    ASSERT_EQ(texture.width(), 512);
    EXPECT_EQ(FacesOffColour(model, texture), 0);
    EXPECT_FALSE(model.camerasPxi.isEmpty());
    EXPECT_TRUE(model.thumbnailPng.isEmpty());
}

// Faces along the cube's edges lie beside other charts in the atlas and, in
// the photos of the next side, beside a silhouette or a crease: neither the
// texture's encoding nor a photo that sees them at a grazing angle may tint them.
TEST_F(TexturingTest, FacesAlongEdgesKeepTheirSidesColour)
{
    // Only the mesh is replaced: the shape is the same cube, so the photos and cameras from SetUp
    // still fit. The squares shrink from 0.5 to 0.083 wide, which puts the sampled face centres of
    // the outer row close to the cube's edges.
    ASSERT_TRUE(WritePly(MakeCube(24), Path("remeshed.ply")));
    const ProgramRun run = Run("Z10B1.exe", PackageWriterArguments("fine.qvm"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Mavix::IO::ModelData model = ReadPackage("fine.qvm");
    EXPECT_EQ(FacesOffColour(model, DecodedTexture(model)), 0);
}

// The chain's step 9: names relative to the working folder, the output with
// a backslash, the program in the program folder.
TEST_F(TexturingTest, ChainArgumentsFromTheProgramFolderWritePkfile)
{
    const QString w = m_folder.path();
    // No --size is given here, so this also covers the program's default texture size, whatever
    // edge that gives.
    const ProgramRun run = RunProgram(
        QCoreApplication::applicationDirPath() + "/Z10B1.exe",
        {"--input", "remeshed.ply", "pkfile.cams", "--output", w + "\\pkfile.qvm", "--photodir", w, "--verbose"}, w);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The message must name the file without its folder, so the backslash has to be understood as
    // a separator and not as part of the name.
    EXPECT_TRUE(run.output.contains("[Z10B1] wrote pkfile.qvm"));
    const Mavix::IO::ModelData model = ReadPackage("pkfile.qvm");
    EXPECT_EQ(FacesOffColour(model, DecodedTexture(model)), 0);
}

// One photo taken at a shorter exposure: its colours are brought to those of
// the photos it shares faces with, so the sides it is best for keep their colour.
TEST_F(TexturingTest, DarkerPhotoIsMatchedToTheOthers)
{
    // Both photos that see the +x side well are darkened, so the well-exposed views left for that
    // side are the grazing ones. Unmatched, its red of 220 would come out as 220 * 6 / 10 = 132,
    // which is 88 off and far beyond the tolerance.
    for (const char* name : {"photo 0.png", "photo 7.png"}) {
        QImage photo(Path(name));
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                const QColor c = photo.pixelColor(x, y);
                photo.setPixelColor(x, y, QColor(c.red() * 6 / 10, c.green() * 6 / 10, c.blue() * 6 / 10));
            }
        ASSERT_TRUE(photo.save(Path(name)));
    }
    const ProgramRun run = Run("Z10B1.exe", PackageWriterArguments("matched.qvm"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Mavix::IO::ModelData model = ReadPackage("matched.qvm");
    EXPECT_EQ(FacesOffColour(model, DecodedTexture(model)), 0);
}

TEST_F(TexturingTest, TerminationWhilePaintingEndsPromptlyWithoutOutput)
{
    // 43,200 faces and photos of 1600 × 1200 make the painting long enough to be interrupted in
    // the middle.
    ASSERT_TRUE(WritePly(MakeCube(60), Path("remeshed.ply")));
    PhotographScene(5); // photos that fill a large texture
    // Listed after the mesh and photos are rewritten, so that a later difference can only come
    // from the program.
    const QStringList before = FolderEntries(m_folder.path());
    QStringList arguments = PackageWriterArguments("stopped.qvm");
    arguments[arguments.indexOf("512")] = "3"; // the largest texture class
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(EngineProgram("Z10B1.exe"), arguments);
    ASSERT_TRUE(process.waitForStarted(30000));
    QByteArray output;
    // Output arrives in pieces, so it is gathered until the text is complete. The loop also ends
    // when nothing more comes, because the program has finished or stayed silent for 60 seconds;
    // the assertion after it tells these apart.
    while (!output.contains("charts in a") && process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    ASSERT_TRUE(output.contains("charts in a")) << output.toStdString(); // painting has begun
    QElapsedTimer clock;
    clock.start();
    // terminate() asks the program to close and, unlike kill(), leaves it the chance to remove
    // what it has begun to write.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_LT(clock.elapsed(), 5000);
    // Either an abnormal end or a non-zero exit code is accepted; only a normal exit with 0, which
    // would report success, is refused.
    EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
    EXPECT_EQ(FolderEntries(m_folder.path()), before);
}

// The edge asked (size, class, draft) up to what the photos can fill: the
// small photos give the cube fewer pixels than the largest class holds.
TEST_F(TexturingTest, TextureEdgeFollowsSizeClassAndDraftUpToThePhotos)
{
    // Sizes 1 and 3 name classes, while 300 is an edge in texels. --draft halves the edge: 2048
    // becomes 1024 and 300 becomes 150. Class 3 is the one the photos limit, to 2816 with the
    // fivefold photos and to 768 with the usual ones, whereas 300 stays under that limit and is
    // kept.
    struct Case {
        int photoScale;
        QStringList extra;
        int edge;
    } cases[] = {{5, {"--size", "1"}, 2048},
                 {5, {"--size", "300", "--draft"}, 150},
                 {5, {"--size", "1", "--draft"}, 1024},
                 {5, {"--size", "3"}, 2816},
                 {1, {"--size", "3"}, 768},
                 {1, {"--size", "300"}, 300}};
    // SetUp has already taken the photos at scale 1. Cases of equal scale stand together, so the
    // scene is photographed again only twice.
    int photographed = 1;
    for (const Case& c : cases) {
        if (c.photoScale != photographed)
            PhotographScene(photographed = c.photoScale);
        QStringList arguments = {"--input",        Path("remeshed.ply"), Path("pkfile.cams"), "--output",
                                 Path("edge.qvm"), "--photodir",         m_folder.path()};
        arguments << c.extra;
        const ProgramRun run = Run("Z10B1.exe", arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(DecodedTexture(ReadPackage("edge.qvm")).width(), c.edge)
            << c.photoScale << ": " << c.extra.join(' ').toStdString() << "\n"
            << run.output.toStdString();
    }
}

// The charts fill most of the atlas, and its texels are as fine as the
// photos' pixels on the surface, but not many times finer.
TEST_F(TexturingTest, AtlasIsMostlyFullAtThePhotosResolution)
{
    ASSERT_TRUE(WritePly(MakeCube(12), Path("remeshed.ply")));
    for (int scale : {1, 4}) {
        PhotographScene(scale);
        QStringList arguments = PackageWriterArguments("dense.qvm");
        // The largest class is asked for, so that the photos' resolution, and not the requested
        // edge, decides the size of the atlas.
        arguments[arguments.indexOf("512")] = "3";
        const ProgramRun run = Run("Z10B1.exe", arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("% of it covered")) << run.output.toStdString();
        const Mavix::IO::ModelData model = ReadPackage("dense.qvm");
        const QImage texture = DecodedTexture(model);
        ASSERT_FALSE(texture.isNull());
        const Mesh& mesh = model.mesh;
        double covered = 0;
        std::vector<double> ratios; // texels per photo pixel, along a side
        for (auto f : mesh.faces()) {
            std::array<OpenMesh::Vec2f, 3> uv;
            std::array<Vec3, 3> p;
            size_t k = 0;
            for (auto h : mesh.fh_range(f)) {
                uv[k] = mesh.texcoord2D(h);
                const auto& q = mesh.point(mesh.to_vertex_handle(h));
                p[k++] = {q[0], q[1], q[2]};
            }
            // Half the cross product of two edges is the triangle's area in texture coordinates.
            // As the whole atlas has area 1, the sum over all faces is the covered share, provided
            // the charts don't overlap.
            const double uvArea = 0.5
                                  * std::abs(double((uv[1][0] - uv[0][0]) * (uv[2][1] - uv[0][1])
                                                    - (uv[1][1] - uv[0][1]) * (uv[2][0] - uv[0][0])));
            covered += uvArea;
            // The face's area in the photo that shows it largest.
            double photoArea = 0;
            for (const Vec3& centre : m_centres) {
                const Camera camera = LookingAtOrigin(centre);
                const auto n = mesh.calc_face_normal(f);
                const Vec3 towards{centre[0] - p[0][0], centre[1] - p[0][1], centre[2] - p[0][2]};
                // A face turned away from the camera is skipped. On a convex cube this test is
                // enough for visibility, as no side can hide another.
                if (n[0] * towards[0] + n[1] * towards[1] + n[2] * towards[2] <= 0)
                    continue;
                std::array<std::array<double, 2>, 3> pixel;
                for (size_t c = 0; c < 3; ++c) {
                    Vec3 d{p[c][0] - centre[0], p[c][1] - centre[1], p[c][2] - centre[2]};
                    const double z = camera.rows[2][0] * d[0] + camera.rows[2][1] * d[1] + camera.rows[2][2] * d[2];
                    // The principal point is left out because only differences between the
                    // projected corners enter the area.
                    for (size_t a = 0; a < 2; ++a)
                        pixel[c][a] = kFocal * scale
                                      * (camera.rows[a][0] * d[0] + camera.rows[a][1] * d[1] + camera.rows[a][2] * d[2])
                                      / z;
                }
                photoArea =
                    std::max(photoArea, 0.5
                                            * std::abs((pixel[1][0] - pixel[0][0]) * (pixel[2][1] - pixel[0][1])
                                                       - (pixel[1][1] - pixel[0][1]) * (pixel[2][0] - pixel[0][0])));
            }
            // The square root turns a ratio of areas into one of lengths: a face covering four
            // texels for each photo pixel gives 2 texels per pixel along a side.
            if (photoArea > 0)
                ratios.push_back(std::sqrt(uvArea * texture.width() * texture.height() / photoArea));
        }
        EXPECT_GE(covered, 0.7) << "photos " << scale << "x";
        ASSERT_FALSE(ratios.empty());
        std::sort(ratios.begin(), ratios.end());
        // The median lets a few unusually stretched or shrunken faces pass without deciding the
        // result.
        const double median = ratios[ratios.size() / 2];
        EXPECT_GE(median, 1.0) << "photos " << scale << "x: texels coarser than the photos";
        EXPECT_LE(median, 4.0) << "photos " << scale << "x: texels much finer than the photos";
    }
}

// One side striped black and white, pixel by pixel, in photos far finer than
// the texture: each texel is the mean of the pixels it covers, not one of them.
TEST_F(TexturingTest, TexelsCoarserThanThePhotosTakeTheMeanOfTheirPixels)
{
    // Photos of 1280 × 960 against an atlas of 256 make each texel cover several photo pixels.
    PhotographScene(4);
    for (const StitchImage& image : m_scene.images) {
        QImage photo(Path(image.path));
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                if (photo.pixelColor(x, y) == SideColour(0))
                    photo.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
        ASSERT_TRUE(photo.save(Path(image.path)));
    }
    QStringList arguments = PackageWriterArguments("striped.qvm");
    arguments[arguments.indexOf("512")] = "256";
    const ProgramRun run = Run("Z10B1.exe", arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Mavix::IO::ModelData model = ReadPackage("striped.qvm");
    const QImage texture = DecodedTexture(model);
    int checked = 0, off = 0;
    for (auto f : model.mesh.faces()) {
        if (SideOf(model.mesh.calc_face_normal(f)) != 0)
            continue;
        OpenMesh::Vec2f uv(0, 0);
        for (auto h : model.mesh.fh_range(f))
            uv += model.mesh.texcoord2D(h) / 3.0f;
        const QColor found =
            texture.pixelColor(std::clamp(int(uv[0] * float(texture.width())), 0, texture.width() - 1),
                               std::clamp(int((1 - uv[1]) * float(texture.height())), 0, texture.height() - 1));
        ++checked;
        // The mean of 0 and 255 is about 128, whereas taking a single pixel would give 0 or 255,
        // far outside the margin of 20. The mean is of the stored values: averaging in linear
        // light would give about 188 and fail too.
        off += std::abs(found.red() - 128) > 20 || std::abs(found.green() - 128) > 20 ? 1 : 0;
    }
    // Makes sure the loop found the +x side's 32 faces; with none found, the check for faces that
    // are off would pass without testing anything.
    EXPECT_EQ(checked, 4 * 4 * 2);
    EXPECT_EQ(off, 0);
}

TEST_F(TexturingTest, ConvertGivesVertexColoursInsteadOfATexture)
{
    QStringList arguments = PackageWriterArguments("coloured.qvm");
    arguments << "--convert";
    const ProgramRun run = Run("Z10B1.exe", arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Mavix::IO::ModelData model = ReadPackage("coloured.qvm");
    EXPECT_TRUE(model.textures.empty());
    ASSERT_TRUE(model.hasColors);
    int checked = 0;
    for (auto v : model.mesh.vertices()) {
        const auto& p = model.mesh.point(v);
        // Vertices inside a side: one colour around them.
        int onFaces = 0, axis = 0;
        // Counts the cube planes the vertex lies on: one inside a side, two on an edge, three at a
        // corner. Edge and corner vertices are left out because differently coloured sides meet
        // there and no single colour is expected.
        for (int k = 0; k < 3; ++k)
            if (std::abs(std::abs(p[k]) - 1) < 1e-4f) {
                ++onFaces;
                axis = k;
            }
        if (onFaces != 1)
            continue;
        OpenMesh::Vec3f normal(0, 0, 0);
        // The coordinate is +1 or -1 on the plane found, so it serves as the outward normal for
        // SideOf.
        normal[axis] = p[axis];
        const QColor wanted = SideColour(SideOf(normal));
        const auto found = model.mesh.color(v);
        EXPECT_NEAR(found[0], wanted.red(), kTolerance);
        EXPECT_NEAR(found[1], wanted.green(), kTolerance);
        EXPECT_NEAR(found[2], wanted.blue(), kTolerance);
        ++checked;
    }
    // With n = 4, each side has 3 × 3 vertices that aren't on an edge, 54 in all.
    EXPECT_EQ(checked, 6 * 3 * 3);
}

TEST_F(TexturingTest, BadInputsExitWithTheirCodeAndLeaveNothing)
{
    // Each case damages the freshly written inputs in one way. Photos and camera data that can't
    // be used must end with exit code 2, a mesh that was read but has no faces with 3.
    struct Case {
        const char* name;
        std::function<void(TexturingTest&)> spoil;
        int exitCode;
    } cases[] = {
        {"missing photo", [](TexturingTest& t) { QFile::remove(t.Path("photo 3.png")); }, 2},
        {"camera out of range",
         [](TexturingTest& t) {
             StitchScene scene = t.m_scene;
             // Puts the principal point at x = 1600, far outside a photo 320 wide.
             scene.cameras[0].cx = 5 * kPhotoWidth;
             t.WriteCameras(scene);
         },
         2},
        {"distortion folding the photo over",
         [](TexturingTest& t) {
             StitchScene scene = t.m_scene;
             scene.cameras[0].k1 = 1.5;
             t.WriteCameras(scene);
         },
         2},
        {"image without its camera",
         [](TexturingTest& t) {
             StitchScene scene = t.m_scene;
             // The scene's only camera has id 1, so this image refers to one that doesn't exist.
             scene.images[2].camera = 7;
             t.WriteCameras(scene);
         },
         2},
        {"photo of another size",
         [](TexturingTest& t) { QImage(100, 100, QImage::Format_RGB32).save(t.Path("photo 1.png")); }, 2},
        {"missing cameras file", [](TexturingTest& t) { QFile::remove(t.Path("pkfile.cams")); }, 2},
        {"mesh without faces",
         [](TexturingTest& t) {
             Mavix::IO::ModelData points;
             points.mesh.add_vertex(OpenMesh::Vec3f(0, 0, 0));
             points.mesh.add_vertex(OpenMesh::Vec3f(1, 0, 0));
             ASSERT_TRUE(WritePly(points, t.Path("remeshed.ply")));
         },
         3},
    };
    for (const Case& c : cases) {
        // Restores the mesh, photos and cameras that the previous case spoiled; otherwise a later
        // case could fail for an earlier case's reason.
        SetUp();
        c.spoil(*this);
        // Taken after the damage, because some cases remove a file themselves; the comparison then
        // shows only what the program left behind.
        const QStringList before = FolderEntries(m_folder.path());
        const ProgramRun run = Run("Z10B1.exe", PackageWriterArguments("bad.qvm"));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output.toStdString();
        EXPECT_EQ(FolderEntries(m_folder.path()), before) << c.name;
    }
}

// The extended run's arguments for the smart atlas, in a 512-texel atlas.
QStringList SmartAtlasArguments(const QString& folder)
{
    // The fixture writes neither views.txt nor visib.ply, so the runs that expect exit code 0 also
    // require the program to do without them. The fill 128,128,128 and the size 512 are repeated
    // as plain numbers in the tests' checks and must be changed together with them.
    return {folder + "/remeshed.ply",
            "--tex_smooth",
            "10",
            "-m",
            "0",
            "-o",
            folder + "/smarttex.obj",
            "--no_visibility",
            "--tex_fill",
            "128,128,128",
            "--tex_size",
            "512",
            "--atlas_only",
            "--alpha_only",
            "--one_uv_per_vertex",
            "--views",
            folder + "/views.txt",
            "--visib",
            folder + "/visib.ply",
            "--base",
            folder};
}

TEST_F(TexturingTest, SmartAtlasHasOneCoordinatePerVertexAndAChartMask)
{
    const ProgramRun run = Run("Z10B6.exe", SmartAtlasArguments(m_folder.path()));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    Mavix::IO::ModelData atlas;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(Path("smarttex.obj").toStdWString(), atlas, {}, error)) << error;
    ASSERT_TRUE(atlas.hasUVs);
    EXPECT_EQ(atlas.mesh.n_faces(), 6u * 4 * 4 * 2);
    // Coordinates are stored per corner, on the halfedge that points to the vertex. All corners
    // around a vertex must agree, so a place where two charts meet has to appear as several
    // vertices. Halfedges without a face carry no corner and are skipped.
    for (auto v : atlas.mesh.vertices()) {
        std::vector<OpenMesh::Vec2f> uvs;
        for (auto h : atlas.mesh.vih_range(v))
            if (atlas.mesh.face_handle(h).is_valid())
                uvs.push_back(atlas.mesh.texcoord2D(h));
        for (const auto& uv : uvs)
            EXPECT_LT((uv - uvs.front()).norm(), 1e-6f);
    }
    const QImage mask(Path("smarttex.png"));
    ASSERT_EQ(mask.width(), 512);
    int opaque = 0, clear = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const QColor c = mask.pixelColor(x, y);
            // The fill colour must be there under both opaque and clear pixels: the mask lies in
            // the alpha channel alone.
            EXPECT_EQ(c.red(), 128);
            (c.alpha() == 255 ? opaque : clear) += c.alpha() == 255 || c.alpha() == 0;
        }
    // More than a quarter of the atlas must belong to charts and some of it must not. Pixels of
    // partial alpha add 0 to either count.
    EXPECT_GT(opaque, 512 * 512 / 4);
    EXPECT_GT(clear, 0);
    EXPECT_TRUE(QFileInfo::exists(Path("smarttex.mtl")));
}

// Smart atlas, blurred and sharp painting, conversion: the extended run's
// last four steps with its argument templates.
TEST_F(TexturingTest, ExtendedRunGivesATexturedPackage)
{
    const QString w = m_folder.path();
    // The order matters: this step writes smarttex.obj and the atlas image beside it, the two
    // painting runs work on that image, and the converter packs the result. The painting runs
    // differ only in --blur, a switch without a value.
    ASSERT_EQ(Run("Z10B6.exe", SmartAtlasArguments(w)).exitCode, 0);
    const QStringList blurred = {"--maxsize", "8192",   "--blur", w + "/pkfile.cams", w + "/smarttex.obj", "--photodir",
                                 w,           "--base", w};
    ProgramRun run = Run("Z10B7.exe", blurred);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QStringList sharp = {"--maxsize",  "8192", w + "/pkfile.cams", w + "/smarttex.obj",
                               "--photodir", w,      "--base",           w};
    run = Run("Z10B7.exe", sharp);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    run = Run("qvmconverter.exe", {"--input", w + "/smarttex.obj", "--output", w + "/cube.qvm"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    const Mavix::IO::ModelData model = ReadPackage("cube.qvm");
    ASSERT_TRUE(model.hasUVs);
    const QImage texture = DecodedTexture(model);
    // --maxsize is an upper limit, not a requested size: 8192 leaves the 512 atlas as it is.
    ASSERT_EQ(texture.width(), 512);
    EXPECT_EQ(FacesOffColour(model, texture), 0);
}

TEST_F(TexturingTest, BlurredAtlasLeavesNoFillColour)
{
    const QString w = m_folder.path();
    ASSERT_EQ(Run("Z10B6.exe", SmartAtlasArguments(w)).exitCode, 0);
    const ProgramRun run = Run("Z10B7.exe", {"--maxsize", "256", "--blur", w + "/pkfile.cams", w + "/smarttex.obj",
                                             "--photodir", w, "--base", w});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QImage atlas(Path("smarttex.png"));
    ASSERT_EQ(atlas.width(), 256); // capped by --maxsize
    int grey = 0;
    // Neither the sides nor the background have this grey, so a pixel that equals it would be fill
    // that the painting didn't replace.
    for (int y = 0; y < atlas.height(); ++y)
        for (int x = 0; x < atlas.width(); ++x)
            grey += atlas.pixelColor(x, y) == QColor(128, 128, 128);
    EXPECT_EQ(grey, 0);
}

TEST_F(TexturingTest, ConversionKeepsFacesAndTextureCoordinates)
{
    const QString w = m_folder.path();
    ASSERT_EQ(Run("Z10B6.exe", SmartAtlasArguments(w)).exitCode, 0);
    const ProgramRun run = Run("qvmconverter.exe", {"--input", w + "\\smarttex.obj", "--output", w + "\\round.qvm"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    Mavix::IO::ModelData source;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(Path("smarttex.obj").toStdWString(), source, {}, error)) << error;
    const Mavix::IO::ModelData package = ReadPackage("round.qvm");
    ASSERT_EQ(package.mesh.n_faces(), source.mesh.n_faces());
    ASSERT_TRUE(package.hasUVs);
    // Each face's corners, position and coordinate, in the same order.
    auto corners = [](const Mesh& mesh) {
        std::vector<std::array<float, 5>> all;
        for (auto f : mesh.faces())
            for (auto h : mesh.fh_range(f)) {
                const auto& p = mesh.point(mesh.to_vertex_handle(h));
                const auto& t = mesh.texcoord2D(h);
                all.push_back({p[0], p[1], p[2], t[0], t[1]});
            }
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto expected = corners(source.mesh), found = corners(package.mesh);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t k = 0; k < 5; ++k)
            ASSERT_NEAR(found[i][k], expected[i][k], 1e-5f) << i;
}

// A damaged scan, as scanners leave them: the fan of one vertex turned over
// and one face given twice. The converter makes a package of it that opens.
TEST_F(TexturingTest, ConversionOfADamagedScanGivesAPackageThatOpens)
{
    QFile bunny(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"));
    ASSERT_TRUE(bunny.open(QIODevice::ReadOnly));
    QByteArray damaged;
    QByteArray lastFace;
    for (const QByteArray& line : bunny.readAll().split('\n')) {
        QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 4 && words[0] == "f") {
            // Exchanging two corners reverses the face's winding. Only the faces around vertex 500
            // are turned, so they disagree with their neighbours about which side is out. The
            // comparison is with whole words and so relies on corners written as plain indices,
            // without slashes.
            if (words.mid(1).contains("500"))
                std::swap(words[2], words[3]);
            lastFace = words.join(' ');
            damaged += lastFace + '\n';
        } else {
            damaged += line + '\n';
        }
    }
    // The last face is written a second time, in the form it had after any turning, so the file
    // holds an exact duplicate.
    damaged += lastFace + '\n';
    QFile file(Path("damaged.obj"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(damaged), damaged.size());
    // Closing flushes the buffered data, so the converter sees the complete file.
    file.close();

    const ProgramRun run = Run("qvmconverter.exe", {"--input", Path("damaged.obj"), "--output", Path("damaged.qvm")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    Mavix::IO::ModelData source;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(Path("damaged.obj").toStdWString(), source, {}, error)) << error;
    Mavix::IO::ModelData package;
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->openPackage(Path("damaged.qvm").toStdWString(), package, {}),
              Mavix::IO::eMeshLoaded);
    // The package is measured against what the mesh reader makes of the same damaged file, not
    // against its number of face lines. The lower bound then rules out that both agree on a mesh
    // that lost most of its faces.
    EXPECT_EQ(package.mesh.n_faces(), source.mesh.n_faces());
    EXPECT_GT(package.mesh.n_faces(), 3000u);
}

TEST_F(TexturingTest, SmartTexturingBadInputsExitWithTheirCode)
{
    const QString w = m_folder.path();
    // An input file that isn't there gives 2. The last case has a mesh that exists but a fill
    // component of 300, beyond the 255 of a colour channel, and gives 1: a bad argument is told
    // apart from a bad input.
    struct Case {
        const char* program;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"qvmconverter.exe", {"--input", w + "/none.obj", "--output", w + "/none.qvm"}, 2},
        {"Z10B6.exe", {w + "/none.ply", "-o", w + "/smarttex.obj"}, 2},
        {"Z10B7.exe", {w + "/pkfile.cams", w + "/none.obj", "--photodir", w}, 2},
        {"Z10B6.exe", {w + "/remeshed.ply", "-o", w + "/smarttex.obj", "--tex_fill", "128,300,1"}, 1},
    };
    for (const Case& c : cases) {
        const QStringList before = FolderEntries(w);
        const ProgramRun run = Run(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.program << ": " << run.output.toStdString();
        EXPECT_EQ(FolderEntries(w), before) << c.program;
    }
}

// A unit sphere rippled along the radius by `amplitude`, `waves` times around.
Mavix::IO::ModelData RippledSphere(int subdivisions, float noise, double amplitude, int waves)
{
    // The ripple multiplies the point as MakeSphere returned it, so the noise is kept. An
    // amplitude of 0 leaves the sphere unchanged, and 0.08 moves the factor between 0.92 and 1.08.
    Mavix::IO::ModelData sphere = MakeSphere(subdivisions, 1.0f, {0, 0, 0}, noise);
    for (auto vertex : sphere.mesh.vertices()) {
        const Mesh::Point p = sphere.mesh.point(vertex);
        const Mesh::Point unit = p.normalized();
        const double around = std::atan2(double(unit[1]), double(unit[0]));
        // Rounding can bring a unit vector's z slightly past 1, for which acos would return NaN;
        // the clamp prevents that.
        const double down = std::acos(std::clamp(double(unit[2]), -1.0, 1.0));
        // A whole number of waves joins up where atan2 jumps from π to -π. The second sine is zero
        // at both poles, where the angle around has no meaning, so the surface closes there
        // without a spike.
        const double radius = 1.0 + amplitude * std::sin(waves * around) * std::sin(waves * down);
        sphere.mesh.set_point(vertex, p * float(radius));
    }
    return sphere;
}

// Curved surfaces give charts with curved, jagged borders that fill their
// boxes badly: the atlas is still mostly full, with few charts.
TEST(TextureAtlasTest, CurvedSurfacesFillMostOfTheAtlas)
{
    // These call BuildTextureAtlas directly, without a program or photos, so the result depends
    // only on the mesh and the edge.
    struct Case {
        const char* name;
        Mavix::IO::ModelData model;
        int edge;
    } cases[] = {
        {"sphere", RippledSphere(4, 0.0f, 0.0, 1), 2048},
        {"bumpy sphere", RippledSphere(4, 0.01f, 0.0, 1), 4096},
        {"rippled sphere", RippledSphere(5, 0.003f, 0.08, 5), 4096},
    };
    for (Case& c : cases) {
        TextureAtlas atlas;
        QString error;
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(BuildTextureAtlas(c.model.mesh, c.edge, c.edge, atlas, error))
            << c.name << ": " << error.toStdString();
        const double fill = AtlasFill(c.model.mesh, atlas);
        // The time is printed for the reader and isn't checked, so a slow machine doesn't fail the
        // test.
        std::cout << c.name << ": " << c.model.mesh.n_faces() << " faces, " << atlas.chartCount << " charts, "
                  << 100 * fill << " % covered, " << timer.elapsed() << " ms\n";
        EXPECT_GE(fill, 0.7) << c.name;
        // Asks for an average of at least 40 faces per chart; a mesh of 5000 faces may have up to
        // 125. Without this limit, a good fill could be reached by cutting the surface into many
        // tiny pieces.
        EXPECT_LE(atlas.chartCount, int(c.model.mesh.n_faces() / 40)) << c.name << ": many small charts";
    }
}

} // namespace
