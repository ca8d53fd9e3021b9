// The display commands drawn into a real mesh view from a fixed camera: the
// display modes over the bunny and a textured quad, ambient occlusion on a
// concave corner and a sphere, the orthographic projection of a box and
// see-through over a box that hides another. Every picture is kept as a
// build artefact.
#include "CameraDisplayTestSupport.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/Viewport.h>
#include <render/DerivedGeometry.h>
#include <ui_toolkit/commands/display/AmbientOcclusionCommand.h>
#include <ui_toolkit/commands/display/DisplayCamerasCommand.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/commands/display/SeeThroughCommand.h>
#include <ui_toolkit/commands/display/SeeThroughFlyout.h>
#include <ui_toolkit/commands/display/ShowStatusMsgCommand.h>
#include <ui_widgets/widget3d/IWidget3D.h>

#include <QDir>
#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace Kvl::UiToolkit::DisplayTest {
namespace {

using Vec3f = OpenMesh::Vec3f;
using Mesh = Mavix::IO::QvmTriMesh;

// Size of the view and of the grabbed frames; the pixel thresholds below are chosen for it.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A quad split into n x n cells of two triangles, wound towards `normal` = u x v.
void AddGrid(Mesh& mesh, const Vec3f& origin, const Vec3f& u, const Vec3f& v, int n)
{
    std::vector<Mesh::VertexHandle> at;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            at.push_back(mesh.add_vertex(origin + u * (float(i) / n) + v * (float(j) / n)));
    // Vertices lie row by row, n + 1 to a row: with n = 24, the vertex at i = 2, j = 1 has index 1
    // * 25 + 2 = 27.
    auto index = [n](int i, int j) { return size_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and turn from u
            // towards v, which makes them face along u x v.
            mesh.add_face(at[index(i, j)], at[index(i + 1, j)], at[index(i + 1, j + 1)]);
            mesh.add_face(at[index(i, j)], at[index(i + 1, j + 1)], at[index(i, j + 1)]);
        }
    }
}

// A closed box of half size h about c, turned by the rotation (columns), faces outward.
void AddBox(Mesh& mesh, const Vec3f& c, float h, const std::array<Vec3f, 3>& axes)
{
    std::array<Mesh::VertexHandle, 8> corner;
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the signs of x, y and z: k = 5 has bits 0 and 2 set and gives (h,
        // -h, h).
        const Vec3f local((k & 1) ? h : -h, (k & 2) ? h : -h, (k & 4) ? h : -h);
        corner[size_t(k)] = mesh.add_vertex(c + axes[0] * local[0] + axes[1] * local[1] + axes[2] * local[2]);
    }
    // Each row walks round one face, so entries 0 and 2 are opposite corners. That makes their
    // midpoint the face centre and their line a valid cut into two triangles.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        std::array<Mesh::VertexHandle, 4> f{corner[size_t(q[0])], corner[size_t(q[1])], corner[size_t(q[2])],
                                            corner[size_t(q[3])]};
        const Vec3f a = mesh.point(f[0]), b = mesh.point(f[1]), d = mesh.point(f[2]);
        const Vec3f centre = (mesh.point(f[0]) + mesh.point(f[2])) * 0.5f;
        // A normal pointing against the direction from the box centre to the face centre means the
        // face looks inward, as mirrored axes would make it. Swapping corners 1 and 3 reverses the
        // turn and leaves the diagonal 0-2 in place.
        if (OpenMesh::dot(OpenMesh::cross(b - a, d - a), centre - c) < 0.0f)
            std::swap(f[1], f[3]);
        mesh.add_face(f[0], f[1], f[2]);
        mesh.add_face(f[0], f[2], f[3]);
    }
}

// Builds the sphere about the origin from rings + 1 rows of `segments` vertices, with the poles on
// the z axis. All vertices of the first row coincide at one pole and all of the last row at the
// other.
void AddSphere(Mesh& mesh, float radius, int rings, int segments)
{
    std::vector<Mesh::VertexHandle> at;
    for (int r = 0; r <= rings; ++r) {
        const float theta = float(M_PI) * r / rings;
        for (int s = 0; s < segments; ++s) {
            const float phi = 2.0f * float(M_PI) * s / segments;
            at.push_back(mesh.add_vertex(
                Vec3f(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)) * radius));
        }
    }
    // The remainder closes the seam: with 64 segments, s = 64 leads back to vertex 0 of the row,
    // so no column is doubled.
    auto index = [segments](int r, int s) { return size_t(r * segments + (s % segments)); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // In row 0 this triangle would have two corners at the pole and no area; the check
            // below leaves out its counterpart at the other pole.
            if (r > 0)
                mesh.add_face(at[index(r, s)], at[index(r + 1, s)], at[index(r, s + 1)]);
            if (r + 1 < rings)
                mesh.add_face(at[index(r, s + 1)], at[index(r + 1, s)], at[index(r + 1, s + 1)]);
        }
    }
}

// Builds a scene from geometry alone; the callback fills the mesh before the scene is made from
// it.
Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> MeshScene(const std::function<void(Mesh&)>& build)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    build(data->mesh);
    return SceneOf(data);
}

// Sum of the differences per channel, from 0 to 765. It also notices a change of hue that leaves
// the brightness equal.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Plain sum of the channels, from 0 to 765, so a threshold of 24 means 8 levels per channel.
int Brightness(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c);
}

class DisplayCommandsDisplayTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        // The graphics system must be up before the view is made; a failed assertion here ends the
        // set-up, and gtest then skips the test body.
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
            << "the display tests need an OpenGL 3.3 context";
        setUpView(kWidth, kHeight);
    }

    void show(const Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>& scene)
    {
        ASSERT_TRUE(scene);
        shown = scene;
        showScene(shown.get());
        modelChanged(shown.get());
    }

    // Looks at the centre of the scene from the direction, with the scene filling the view.
    void lookFrom(const Vec3d& direction)
    {
        camera()->fitToScene(1.0f, direction, false);
        Testing::settle();
    }

    // A frame that shows the current meshes and, when asked, the occlusion computed for them.
    QImage frame(bool waitForOcclusion = false)
    {
        Mavix::Graphics::Viewport* viewport = view->getViewport();
        // Repaints at least four times, even if all is ready at once, and goes on until the
        // viewport shows the current meshes. After 400 rounds the frame is taken as it stands.
        for (int attempt = 0; attempt < 400; ++attempt) {
            view->repaint();
            // Read after the repaint. No live jobs is also what one sees before the first job has
            // started, so the count proves little in the first rounds, which are run regardless.
            const bool occlusionDone = !waitForOcclusion || Mavix::Graphics::DerivedGeometry::liveJobs() == 0;
            if (viewport->lastFrameShowsCurrentMeshes() && occlusionDone && attempt > 2)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Draws once more what arrived with the last events, so the grabbed frame includes it.
        view->repaint();
        QCoreApplication::processEvents();
        view->repaint();
        // One format without alpha lets pixels and whole images be compared by colour alone.
        return viewport->grabFrame().convertToFormat(QImage::Format_RGB32);
    }

    // The pictures are for looking at only: the result of saving is not checked and does not
    // affect the test.
    void keep(const QImage& image, const QString& name) const
    {
        QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
        image.save(QStringLiteral(KVL_ARTIFACT_DIR "/display_%1.png").arg(name));
    }

    // Switches a display mode through its command, as a user would; the id must belong to a
    // command of the controller, since the result is used unchecked.
    void check(const QString& id)
    {
        controller->findCommand(id)->setChecked(true);
        Testing::settle();
    }

    // Projects with the camera as it is now and rounds to the nearest pixel, so call it after the
    // last change of view or projection.
    QPoint pixelOf(const Vec3f& p) const
    {
        double x = 0, y = 0;
        camera()->projectToScreen(Vec3d(p[0], p[1], p[2]), x, y);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    // Pixels that differ from the background (the corner pixel).
    static std::vector<QPoint> modelPixels(const QImage& image)
    {
        // Taken next to the lower left corner, which the model must leave free. Model parts within
        // 24 of the background's brightness are not counted.
        const QRgb background = image.pixel(1, image.height() - 2);
        std::vector<QPoint> pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (std::abs(Brightness(image.pixel(x, y)) - Brightness(background)) > 24)
                    pixels.emplace_back(x, y);
        return pixels;
    }

    // The bounds of a QRect are inclusive, so a 7 x 7 area averages 49 pixels. It must lie inside
    // the image; an empty area gives 0.
    static double meanBrightness(const QImage& image, const QRect& area)
    {
        double sum = 0;
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x, ++count)
                sum += Brightness(image.pixel(x, y));
        return count > 0 ? sum / count : 0.0;
    }

    // Keeps the scene alive for the length of the test.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> shown;
};

// Colours in 32 levels per channel, over the model's pixels.
std::set<int> Colours(const QImage& image, const std::vector<QPoint>& pixels)
{
    std::set<int> colours;
    for (const QPoint& p : pixels) {
        const QRgb c = image.pixel(p);
        // Five bits per channel packed into one number: (255, 128, 0) becomes 31, 16 and 0, that
        // is 31 * 1024 + 16 * 32 = 32256.
        colours.insert((qRed(c) / 8) << 10 | (qGreen(c) / 8) << 5 | (qBlue(c) / 8));
    }
    return colours;
}

TEST_F(DisplayCommandsDisplayTest, TextureColoursShowOnlyInTheTexturedModes)
{
    show(FilePackageScene("textured_quad.obj"));
    // Without a texture the textured modes would give way to solid and the comparison would say
    // nothing.
    ASSERT_TRUE(shown->getMainModel()->hasTexture());
    lookFrom(Vec3d(0, 0, 1));
    check(SolidDisplayModeCommand::className());
    const QImage solid = frame();
    keep(solid, QStringLiteral("quad_solid"));
    check(TexturedDisplayModeCommand::className());
    const QImage textured = frame();
    keep(textured, QStringLiteral("quad_textured"));
    check(TexturedWithWireframeDisplayModeCommand::className());
    keep(frame(), QStringLiteral("quad_textured_wireframe"));

    const std::vector<QPoint> quad = modelPixels(solid);
    // The quad must cover more than 5 % of the frame, 15360 pixels, for the colour counts to mean
    // something.
    ASSERT_GT(quad.size(), size_t(kWidth * kHeight / 20));
    // A flat quad in a head light shades evenly; its checker brings colours.
    EXPECT_LE(Colours(solid, quad).size(), 3u);
    // The pixels found in the solid frame serve for both pictures, since the camera has not moved.
    // If solid shows one colour, the texture must show at least three.
    EXPECT_GE(Colours(textured, quad).size(), 2u + Colours(solid, quad).size());
}

TEST_F(DisplayCommandsDisplayTest, EveryModeOfTheBunnyDrawsAsItShould)
{
    show(CameraToolTest::BunnyScene());
    lookFrom(Vec3d(0, -1, 0.3));
    std::map<QString, QImage> frames;
    for (const QString& id :
         {SolidDisplayModeCommand::className(), SolidWithWireframeDisplayModeCommand::className(),
          TexturedDisplayModeCommand::className(), TexturedWithWireframeDisplayModeCommand::className(),
          XrayDisplayModeCommand::className()}) {
        check(id);
        frames[id] = frame();
        // Keeps the part of the class name after the last "::", which leaves no colons in the file
        // name.
        keep(frames[id], QStringLiteral("bunny_") + id.section(QStringLiteral("::"), -1));
    }
    // References into a std::map stay valid when further entries are looked up or added.
    const QImage& solid = frames[SolidDisplayModeCommand::className()];
    const QImage& wire = frames[SolidWithWireframeDisplayModeCommand::className()];
    const std::vector<QPoint> bunny = modelPixels(solid);
    ASSERT_GT(bunny.size(), size_t(5000));
    // The wireframe darkens edges over the shaded surface and leaves its outline.
    int darker = 0;
    // Darker by more than 60 means over 20 levels per channel on average; more than a tenth of the
    // bunny must be so.
    for (const QPoint& p : bunny)
        if (Brightness(wire.pixel(p)) + 60 < Brightness(solid.pixel(p)))
            ++darker;
    EXPECT_GT(darker, int(bunny.size() / 10));
    EXPECT_NEAR(double(modelPixels(wire).size()), double(bunny.size()), 0.05 * double(bunny.size()));
    // Without a texture the textured mode has given way to solid: the same picture.
    EXPECT_TRUE(controller->findCommand(SolidDisplayModeCommand::className())->isChecked()
                || frames[TexturedDisplayModeCommand::className()] == solid);
    // X-ray draws something else than the solid surface.
    int changed = 0;
    // Counts changes either way, as X-ray may brighten or darken; more than half of the pixels
    // must differ by over 30.
    for (const QPoint& p : bunny)
        if (std::abs(Brightness(frames[XrayDisplayModeCommand::className()].pixel(p)) - Brightness(solid.pixel(p)))
            > 30)
            ++changed;
    EXPECT_GT(changed, int(bunny.size() / 2));
}

// Floor and two walls of a room corner, seen from inside.
TEST_F(DisplayCommandsDisplayTest, OcclusionDarkensAnInnerCornerAndLeavesASphereEven)
{
    show(MeshScene([](Mesh& mesh) {
        // The order of the two edges decides which way a grid faces: for the wall y = 0, (0, 0,
        // 10) x (10, 0, 0) = (0, 100, 0), which points into the room.
        AddGrid(mesh, Vec3f(0, 0, 0), Vec3f(10, 0, 0), Vec3f(0, 10, 0), 24); // floor, up
        AddGrid(mesh, Vec3f(0, 0, 0), Vec3f(0, 0, 10), Vec3f(10, 0, 0), 24); // wall y = 0, towards +y
        AddGrid(mesh, Vec3f(0, 0, 0), Vec3f(0, 10, 0), Vec3f(0, 0, 10), 24); // wall x = 0, towards +x
    }));
    check(SolidDisplayModeCommand::className());
    lookFrom(Vec3d(1, 1, 1));
    // Taken before the key is pressed, with the same camera and mode, so occlusion is the one
    // difference between the two frames.
    const QImage plain = frame();
    activate();
    press(Qt::Key_A);
    ASSERT_TRUE(render()->isAmbientOcclusion());
    const QImage occluded = frame(true);
    keep(plain, QStringLiteral("corner_plain"));
    keep(occluded, QStringLiteral("corner_occlusion"));
    auto ratioAt = [&](const Vec3f& p) {
        const QPoint c = pixelOf(p);
        const QRect area(c.x() - 3, c.y() - 3, 7, 7);
        // A ratio of 1 means unchanged. The lower limit of 1 keeps a black patch from causing a
        // division by zero.
        return meanBrightness(occluded, area) / std::max(1.0, meanBrightness(plain, area));
    };
    // The point comes to (0.5, 0.5, 0.2), close to where the three faces meet; the open one lies
    // on the floor, 7.5 away from both walls.
    const double corner = ratioAt(Vec3f(0.4f, 0.4f, 0.4f) * 0.5f + Vec3f(0.3f, 0.3f, 0.0f));
    const double open = ratioAt(Vec3f(7.5f, 7.5f, 0.0f));
    // The corner must lose at least a tenth more of its light than the open floor, which has to
    // keep over 80 %.
    EXPECT_LT(corner, open - 0.1) << "corner " << corner << ", open floor " << open;
    EXPECT_GT(open, 0.8);

    // A sphere is open all round: occlusion changes it hardly at all.
    press(Qt::Key_A);
    show(MeshScene([](Mesh& mesh) { AddSphere(mesh, 5.0f, 32, 64); }));
    check(SolidDisplayModeCommand::className());
    lookFrom(Vec3d(0.3, -1, 0.4));
    // Occlusion was switched off again just before the sphere was shown, so this is the plain
    // picture to compare with.
    const QImage sphere = frame();
    press(Qt::Key_A);
    const QImage sphereOccluded = frame(true);
    keep(sphereOccluded, QStringLiteral("sphere_occlusion"));
    const std::vector<QPoint> pixels = modelPixels(sphere);
    ASSERT_GT(pixels.size(), size_t(5000));
    int darkened = 0;
    for (const QPoint& p : pixels)
        if (Brightness(sphereOccluded.pixel(p)) + 24 < Brightness(sphere.pixel(p)))
            ++darkened;
    // At most 2 % of the sphere's pixels may darken by more than 24.
    EXPECT_LT(darkened, int(pixels.size() / 50));
}

// Seen obliquely, the box's vertical edges stay parallel only without perspective.
TEST_F(DisplayCommandsDisplayTest, OrthographicKeepsParallelEdgesParallel)
{
    show(MeshScene([](Mesh& mesh) {
        AddBox(mesh, Vec3f(0, 0, 0), 5.0f, {Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1)});
    }));
    check(SolidDisplayModeCommand::className());
    lookFrom(Vec3d(1, -1.3, 0.9));
    camera()->fitToScene(0.6f, Vec3d(0, 0, 0), false); // close, so that perspective shows
    // The cross product over the product of the lengths is the sine of the angle between the two
    // edges on the screen: 0 for parallel ones. Neither edge may shrink to a point, as its length
    // is a divisor.
    auto slantBetween = [&](const Vec3f& a0, const Vec3f& a1, const Vec3f& b0, const Vec3f& b1) {
        const QPointF da = pixelOf(a1) - pixelOf(a0), db = pixelOf(b1) - pixelOf(b0);
        return std::fabs(da.x() * db.y() - da.y() * db.x()) / (std::hypot(da.x(), da.y()) * std::hypot(db.x(), db.y()));
    };
    const Vec3f a0(5, -5, -5), a1(5, -5, 5), b0(-5, -5, -5), b1(-5, -5, 5);
    const QImage perspective = frame();
    // Measured before the key switches the projection, because pixelOf uses the camera's current
    // state.
    const double perspectiveSlant = slantBetween(a0, a1, b0, b1);
    activate();
    press(Qt::Key_O);
    ASSERT_FALSE(camera()->isPerspectiveProjection());
    const QImage ortho = frame();
    keep(perspective, QStringLiteral("box_perspective"));
    keep(ortho, QStringLiteral("box_orthographic"));
    // A sine of 0.01 is an angle of a little over half a degree.
    EXPECT_GT(perspectiveSlant, 0.01);
    EXPECT_LT(slantBetween(a0, a1, b0, b1), 1e-4);
    // The edges are where the picture shows the box.
    const QRgb background = ortho.pixel(1, ortho.height() - 2);
    // Pulled 3 % towards the centre, (5, -5, -5) becomes (4.85, -4.85, -4.85), which falls inside
    // the outline instead of on its edge.
    for (const Vec3f& corner : {a0, a1, b0, b1}) {
        const QPoint inside = pixelOf(corner * 0.97f);
        EXPECT_NE(ortho.pixel(inside), background) << "at " << inside.x() << ", " << inside.y();
    }
}

// A box hides a smaller turned box: see-through shows the inner one's faces.
TEST_F(DisplayCommandsDisplayTest, SeeThroughShowsAFaceBehindTheFront)
{
    const float s = std::sqrt(0.5f);
    show(MeshScene([s](Mesh& mesh) {
        AddBox(mesh, Vec3f(0, 0, 0), 6.0f, {Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1)});
        // Lies wholly inside the outer box, so in the plain picture nothing of it can be seen.
        AddBox(mesh, Vec3f(0, 0, 0), 2.0f, {Vec3f(s, s, 0), Vec3f(-s * 0.5f, s * 0.5f, s), Vec3f(0.5f, -0.5f, s)});
    }));
    check(SolidDisplayModeCommand::className());
    lookFrom(Vec3d(0, -1, 0));
    const QImage plain = frame();
    SeeThroughCommand command(controller);
    command.trigger();
    Testing::settle();
    ASSERT_TRUE(render()->isSeeThrough());
    const QImage through = frame();
    keep(plain, QStringLiteral("boxes_plain"));
    keep(through, QStringLiteral("boxes_see_through"));
    const QPoint centre = pixelOf(Vec3f(0, -6, 0));
    // On the same front face as the centre but clear of the inner box, which reaches about 2 *
    // (0.71 + 0.35 + 0.5) = 3.1 in x and 2.8 in z.
    const QPoint side = pixelOf(Vec3f(4.5f, -6, 4.5f));
    const QRect middle(centre.x() - 3, centre.y() - 3, 7, 7), edge(side.x() - 3, side.y() - 3, 7, 7);
    // Plain: one flat front face everywhere.
    EXPECT_NEAR(meanBrightness(plain, middle), meanBrightness(plain, edge), 6.0);
    // See-through: the turned inner box's faces show through the middle.
    EXPECT_GT(std::fabs(meanBrightness(through, middle) - meanBrightness(through, edge)), 20.0);
    // Closing the form has to end see-through; it is shown first so that hide acts on a visible
    // widget.
    command.form()->show();
    command.form()->hide();
    Testing::settle();
    EXPECT_FALSE(render()->isSeeThrough());
}

// Three cameras beside the bunny, each drawn where its position projects.
TEST_F(DisplayCommandsDisplayTest, EachCameraOfThePackageDrawsAtItsProjectedPosition)
{
    const Hwx::Objects::SBox3 bounds = CameraToolTest::BunnyScene()->getBounds();
    const Hwx::vec3<double> c = bounds.Center();
    // Mean side length of the bounding box: sides of 2, 3 and 4 give 3. The cameras stand this far
    // left, right and above the centre, moved by 0.3 r towards the viewer at negative y.
    const float r = float(bounds.LengthByAxis(0) + bounds.LengthByAxis(1) + bounds.LengthByAxis(2)) / 3.0f;
    const std::vector<ShotPlace> shots = {{"left.jpg", float(c.x) - r, float(c.y) - 0.3f * r, float(c.z), true, true},
                                          {"right.jpg", float(c.x) + r, float(c.y) - 0.3f * r, float(c.z), true, true},
                                          {"top.jpg", float(c.x), float(c.y) - 0.3f * r, float(c.z) + r, true, true}};
    show(BunnyPackageWithCameras(shots));
    check(SolidDisplayModeCommand::className());
    lookFrom(Vec3d(0, -1, 0));
    camera()->fitToScene(0.5f, Vec3d(0, 0, 0), false); // room around the bunny for the cameras
    Testing::settle();
    // Reference without markers, taken after the last camera move, so the later differences come
    // from the markers.
    const QImage bare = frame();
    activate();
    press(Qt::Key_K);
    auto* cameras = find<DisplayCamerasCommand>();
    ASSERT_TRUE(cameras->isChecked());
    for (int i = 0; i < 12; ++i)
        cameras->increaseWidgetSize(); // large enough to see
    const QImage shown = frame();
    keep(shown, QStringLiteral("cameras"));
    const auto markers = cameras->markers();
    // Must hold before the loop, which would pass without checking anything if there were no
    // markers.
    ASSERT_EQ(markers.size(), shots.size());
    for (const auto& marker : markers) {
        const Hwx::vec3<float> p = marker.first->getPosition();
        const QPoint at = pixelOf(Vec3f(p.x, p.y, p.z));
        ASSERT_TRUE(QRect(0, 0, kWidth, kHeight).contains(at)) << marker.second.name.toStdString();
        // The symbol opens from its position along the camera's view, here down the picture.
        int changed = 0;
        // Searches 33 x 41 pixels, mostly below the position. The window is clipped to the frame,
        // since reading a pixel outside a QImage is not valid.
        for (int y = at.y() - 8; y <= at.y() + 32; ++y)
            for (int x = at.x() - 16; x <= at.x() + 16; ++x)
                if (QRect(0, 0, kWidth, kHeight).contains(x, y)
                    && ColourDistance(shown.pixel(x, y), bare.pixel(x, y)) > 20)
                    ++changed;
        EXPECT_GT(changed, 10) << marker.second.name.toStdString() << " at " << at.x() << ", " << at.y();
    }
}

TEST_F(DisplayCommandsDisplayTest, TheStatusMessageShowsTopLeftWithItsKey)
{
    show(CameraToolTest::BunnyScene());
    const QImage before = frame();
    activate();
    press(Qt::Key_D);
    const QImage shown = frame();
    keep(shown, QStringLiteral("status_message"));
    int changed = 0;
    // Compares the top left 200 x 40 pixels exactly: more than 50 must change with the message,
    // and fewer than 5 may still differ once the second key press has hidden it.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (before.pixel(x, y) != shown.pixel(x, y))
                ++changed;
    EXPECT_GT(changed, 50);
    press(Qt::Key_D);
    const QImage hidden = frame();
    int left = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (before.pixel(x, y) != hidden.pixel(x, y))
                ++left;
    EXPECT_LT(left, 5);
}

} // namespace
} // namespace Kvl::UiToolkit::DisplayTest
