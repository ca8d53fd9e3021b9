// Frames drawn into a framebuffer of the test's own context (xvfb, Mesa
// llvmpipe), checked pixel by pixel against what the camera maths predicts.
#include "render/SceneRenderer.h"

#include "camera/CameraMath.h"
#include "model/ModelHolder.h"
#include "render/DerivedGeometry.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IHardwareInfo.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/IO/Formats.h>

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Matrix4f = Mavix::Objects::Matrix4<float>;
using Vec3f = Mavix::Objects::Vector3<float>;

namespace {

// The 4:3 size divides evenly by two both ways, so the tile test gets four tiles of 80 x 60 with
// no remainder. The middle of the picture is the corner shared by pixels 79 and 80 across, and 59
// and 60 down.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Returns null when the mesh cannot be read and drops the reader's error text, so callers assert
// on the pointer before using it.
std::shared_ptr<ModelData> ReadMesh(const char* name)
{
    auto data = std::make_shared<ModelData>();
    std::string error;
    const std::wstring path =
        QStringLiteral(KVL_TEST_DATA_DIR "/meshes/%1").arg(QString::fromLatin1(name)).toStdWString();
    if (!Mavix::IO::Formats::readMesh(path, *data, {}, error))
        return nullptr;
    return data;
}

// A cube of edge 2 centred at the origin, 12 triangles, no normals.
std::shared_ptr<ModelData> MakeCube()
{
    auto data = std::make_shared<ModelData>();
    auto& mesh = data->mesh;
    QvmTriMesh::VertexHandle v[8];
    // The bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        v[i] = mesh.add_vertex({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    // Each quad is listed counter-clockwise as seen from outside, so the normals derived from the
    // winding point outwards. Reversing a row would turn that side into a back face, which is
    // shaded differently.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        // Quad k becomes faces 2k and 2k + 1, split along the diagonal from its first to its third
        // corner. The selection test depends on this order: quad 1, the +z side, is faces 2 and 3.
        mesh.add_face(v[q[0]], v[q[1]], v[q[2]]);
        mesh.add_face(v[q[0]], v[q[2]], v[q[3]]);
    }
    return data;
}

// Three n x n grids meeting at the origin like the inside corner of a box,
// each facing into the box.
std::shared_ptr<ModelData> MakeCorner(int n)
{
    auto data = std::make_shared<ModelData>();
    auto& mesh = data->mesh;
    // In each pair the cross product of the first and second axis is the inward normal: x cross y
    // gives +z for the grid in the plane z = 0, and the other two follow in turn. Swapping a pair
    // would make that side face out of the box.
    const OpenMesh::Vec3f axes[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
    for (const auto& side : axes) {
        // The list starts afresh for each side, so the three grids share no vertices. Along a
        // common edge there are two vertices at the same place, and normals are not averaged
        // across the crease.
        std::vector<QvmTriMesh::VertexHandle> v;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                v.push_back(mesh.add_vertex(side[0] * (float(i) / n) + side[1] * (float(j) / n)));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Rows are n + 1 vertices long. With n = 12, the cell at i = 0, j = 1 starts at
                // vertex 13, its right neighbour is 14, and the opposite corner is 13 + 14 = 27.
                const size_t at = size_t(j) * (n + 1) + size_t(i);
                mesh.add_face(v[at], v[at + 1], v[at + n + 2]);
                mesh.add_face(v[at], v[at + n + 2], v[at + n + 1]);
            }
    }
    return data;
}

// Runs the workers' jobs and then what they posted to the main thread.
void WaitForWorkers(Mavix::Core::EQualityOfService queue)
{
    // The order matters: a job may post its result to the main queue as its last act, so draining
    // that queue before the workers are idle could miss it. A failed ASSERT leaves this helper but
    // not the test that called it.
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(queue, 120000));
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(10000));
}

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// The tolerance applies to each channel by itself, not to the sum, and is inclusive: a difference
// equal to the tolerance still counts as near.
bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Rounds to the nearest step, as the drawn picture is expected to within a small tolerance. The
// fixture's default background {0.1, 0.2, 0.3} becomes 26, 51, 77. Values outside 0 to 1 are not
// clamped.
Rgb ToRgb(const Mavix::Objects::Color3& c)
{
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// Holds one context, renderer and scene per test, since gtest builds a new fixture for each. A
// test fills the scene, takes a FrameSettings from frameLookingAt, alters it, and passes it to
// draw, which leaves its verdict in drawSucceeded.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but still runs TearDown, so whatever comes
        // after a failing line may be unset there.
        ASSERT_TRUE(GlContext::RenderingAvailable()) << "needs an X display with OpenGL 3.3 core";
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        QString error;
        context = GlContext::CreateCoreContext(surface.get(), &error);
        ASSERT_TRUE(context) << error.toStdString();
        QString initError;
        ASSERT_TRUE(renderer.initialize(&initError)) << initError.toStdString();
        scene = new QvmScene();
    }

    void TearDown() override
    {
        // The context is null when SetUp stopped early. Otherwise it must be current while the
        // renderer and the framebuffer release their GL objects, and both must do so before the
        // context is destroyed.
        if (context) {
            context->makeCurrent(surface.get());
            renderer.releaseResources();
            target.reset();
            context->doneCurrent();
        }
        scene.reset();
    }

    // Several tests ignore the returned pointer and leave the model to the scene. Those that need
    // its bounds, holder or identity for a selection keep it.
    AutoPtr<QvmModel> addModel(std::shared_ptr<ModelData> data)
    {
        AutoPtr<QvmModel> model = QvmModel::create(std::move(data));
        scene->addSceneItem(model.get(), eSceneItemModel);
        return model;
    }

    // A camera on +z looking at the origin; orthographic with `height` visible units, or perspective.
    FrameSettings frameLookingAt(const Vec3f& centre, float radius, bool orthographic, const Vec3f& from = {0, 0, 1})
    {
        FrameSettings frame;
        frame.width = kWidth;
        frame.height = kHeight;
        // Only the direction of `from` counts, not its length. It must not be zero, nor parallel
        // to y, because the up vector passed to LookAt below is fixed at +y.
        const Vec3f direction = from.normalized();
        // The eye stands three radii away and the depth range runs from one to five radii, so a
        // subject within `radius` of the centre, at depths of two to four radii, is clear of both
        // planes.
        frame.eye = centre + direction * (3.0f * radius);
        frame.viewDirection = -direction;
        frame.view = CameraMath::LookAt(frame.eye, centre, {0, 1, 0});
        const float aspect = float(kWidth) / float(kHeight);
        // The orthographic view is 2.4 radii high. With a radius of 1 that is 120 / 2.4 = 50
        // pixels per unit, so the cube of edge 2 covers 100 pixels, with 10 free above and below.
        frame.projection = orthographic ? CameraMath::Orthographic(2.4f * radius, aspect, radius, 5.0f * radius)
                                        : CameraMath::Perspective(0.8f, aspect, radius, 5.0f * radius);
        // All the gradient stops get the same colour, which lets tests compare any background
        // pixel with background[0].
        for (auto& c : frame.background)
            c = {0.1f, 0.2f, 0.3f};
        return frame;
    }

    // Returns a picture even when drawFrame refuses. Callers check drawSucceeded after the call,
    // before another draw overwrites it.
    QImage draw(const FrameSettings& frame, int width = kWidth, int height = kHeight)
    {
        // The framebuffer is kept between frames and replaced when the size changes, as it does
        // when the tile test goes from whole frames to tiles.
        if (!target || target->width() != width || target->height() != height)
            target = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                                QOpenGLFramebufferObject::CombinedDepthStencil);
        // drawFrame is given no target and paints into whatever framebuffer is bound, so this has
        // to come first.
        target->bind();
        drawSucceeded = renderer.drawFrame(scene.get(), frame);
        // GL rows start at the bottom. The flip puts row 0 at the top, which is how the tests
        // count y, and RGB32 drops the alpha channel from the comparisons.
        return target->toImage(true).convertToFormat(QImage::Format_RGB32);
    }

    // The pixels that differ from the background colour.
    static QRect Silhouette(const QImage& image, const Rgb& background)
    {
        // Starts as a null rectangle, which united() ignores, so the result stays empty when no
        // pixel differs from the background by more than 3.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!Near(PixelAt(image, x, y), background, 3))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }

    // Members are destroyed in reverse order, so the context goes before the surface it was
    // created for.
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    SceneRenderer renderer;
    AutoPtr<QvmScene> scene;
    bool drawSucceeded = false;
};

TEST_F(SceneRendererTest, BunnyLeavesTheBackgroundAtTheCornersAndFillsItsProjectedBounds)
{
    std::shared_ptr<ModelData> bunny = ReadMesh("bunny.ply");
    ASSERT_TRUE(bunny);
    AutoPtr<QvmModel> model = addModel(bunny);
    const Hwx::Objects::SBox3 bounds = model->modelBounds();
    const Vec3f centre(float(bounds.Center().x), float(bounds.Center().y), float(bounds.Center().z));
    // Half the diagonal of the bounding box, the radius of a sphere around the whole box: sides of
    // 2, 2 and 1 give 0.5 * sqrt(9) = 1.5. The model then fits the frame from whichever direction
    // it is seen.
    const float radius = 0.5f
                         * float(std::sqrt(std::pow(bounds.LengthByAxis(0), 2) + std::pow(bounds.LengthByAxis(1), 2)
                                           + std::pow(bounds.LengthByAxis(2), 2)));
    const FrameSettings frame = frameLookingAt(centre, radius, false, {0.3f, 0.4f, 1.0f});
    const QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);

    const Rgb background = ToRgb(frame.background[0]);
    for (const QPoint& corner :
         {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1), QPoint(kWidth - 1, kHeight - 1)})
        EXPECT_TRUE(Near(PixelAt(image, corner.x(), corner.y()), background, 2)) << corner.x() << "," << corner.y();

    // The projected vertices bound the silhouette to within rasterisation.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    // A projected triangle lies within its projected corners, so the extremes over the vertices
    // are the extremes of the whole surface.
    for (auto v : bunny->mesh.vertices()) {
        const auto p = bunny->mesh.point(v);
        double x = 0, y = 0;
        ASSERT_TRUE(
            CameraMath::ProjectToPixel(frame.view, frame.projection, kWidth, kHeight, {p[0], p[1], p[2]}, x, y));
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const QRect silhouette = Silhouette(image, background);
    ASSERT_FALSE(silhouette.isEmpty());
    EXPECT_NEAR(silhouette.left(), minX, 2.0);
    // QRect::right() is the last covered column, while maxX is an edge. A silhouette over columns
    // 40 to 99 ends at 100, hence the + 1 here and for the bottom.
    EXPECT_NEAR(silhouette.right() + 1, maxX, 2.0);
    EXPECT_NEAR(silhouette.top(), minY, 2.0);
    EXPECT_NEAR(silhouette.bottom() + 1, maxY, 2.0);
}

// No model is added, so every sampled pixel is background.
TEST_F(SceneRendererTest, GradientRunsFromTopThroughMiddleToBottom)
{
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.0f, true);
    frame.background[0] = {1.0f, 0.0f, 0.0f};
    frame.background[1] = {0.0f, 1.0f, 0.0f};
    frame.background[2] = {0.0f, 0.0f, 1.0f};
    const QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2, 0), {255, 0, 0}, 6));
    // Row 60 has its centre at 60.5 / 120, slightly below the middle, so a little blue is already
    // mixed in. The tolerance of 6 covers this.
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2, kHeight / 2), {0, 255, 0}, 6));
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2, kHeight - 1), {0, 0, 255}, 6));
    // Row 30 is a quarter of the way down, halfway between the first two stops, where red and
    // green should both be about 128. Column 3 also samples the gradient away from the middle.
    const Rgb quarter = PixelAt(image, 3, kHeight / 4);
    EXPECT_NEAR(quarter.r, 128, 6);
    EXPECT_NEAR(quarter.g, 128, 6);
}

TEST_F(SceneRendererTest, BackgroundImageIsDrawnInsteadOfTheGradient)
{
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.0f, true);
    // One flat colour makes the expected pixel the same however the image is fitted to the frame,
    // and it is far from the default gradient of 26, 51, 77.
    frame.backgroundImage = QImage(8, 8, QImage::Format_RGB32);
    frame.backgroundImage.fill(QColor(200, 100, 50));
    const QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    EXPECT_TRUE(Near(PixelAt(image, 5, 5), {200, 100, 50}, 2));
}

TEST_F(SceneRendererTest, RedCubeCentreIsRedInSolidMode)
{
    addModel(MakeCube());
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.0f, true);
    // The sampled side faces the camera squarely, so red must come out nearly full. The low limits
    // on green and blue also rule out a noticeable white highlight.
    frame.solidMaterial.color = {1.0f, 0.0f, 0.0f};
    const QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    const Rgb centre = PixelAt(image, kWidth / 2, kHeight / 2);
    EXPECT_GE(centre.r, 240);
    EXPECT_LE(centre.g, 8);
    EXPECT_LE(centre.b, 8);
}

TEST_F(SceneRendererTest, WireframeOverlayDrawsEdgesXRayDiffersFromSolid)
{
    addModel(MakeCube());
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.7f, false, {1.0f, 0.8f, 0.6f});
    frame.solidMaterial.color = {0.9f, 0.9f, 0.9f};
    // All three channels must be below 40. The background, 26, 51, 77, fails on green and blue, so
    // it is never counted as an edge.
    const auto darkPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const Rgb p = PixelAt(image, x, y);
                count += (p.r < 40 && p.g < 40 && p.b < 40) ? 1 : 0;
            }
        return count;
    };
    frame.displayMode = 2;
    const QImage solid = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    frame.displayMode = 10;
    const QImage wire = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    frame.displayMode = 16;
    const QImage xray = draw(frame);
    ASSERT_TRUE(drawSucceeded);

    // The plain solid picture has no dark pixel at all, so those counted in the next one can be
    // put down to the edges.
    EXPECT_EQ(darkPixels(solid), 0);
    EXPECT_GT(darkPixels(wire), 100); // 9 visible edges, about a pixel wide
    // Counts pixels that differ by more than 10 in some channel. More than 960 of the 19200 must
    // do so.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += Near(PixelAt(solid, x, y), PixelAt(xray, x, y), 10) ? 0 : 1;
    EXPECT_GT(differing, kWidth * kHeight / 20);
}

// Added light saturated on the light theme's near-white background: the
// X-ray model all but vanished. There its rims darken the background.
TEST_F(SceneRendererTest, XRayReadsOnALightBackground)
{
    addModel(MakeCube());
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.7f, false, {1.0f, 0.8f, 0.6f});
    frame.solidMaterial.color = {0.75f, 0.75f, 0.75f};
    frame.displayMode = 16;
    for (const Mavix::Objects::Color3 light :
         {Mavix::Objects::Color3{0.96f, 0.96f, 0.96f}, Mavix::Objects::Color3{1.0f, 1.0f, 1.0f}}) {
        for (auto& c : frame.background)
            c = light;
        const QImage xray = draw(frame);
        ASSERT_TRUE(drawSucceeded);
        const Rgb background = ToRgb(light);
        // The tolerance of 40 admits darkening alone: a background of 0.96 is 245, and a channel
        // can rise by at most 10 from there but must fall to 204 or less to count. More than 384
        // pixels have to be marked.
        int marked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                marked += Near(PixelAt(xray, x, y), background, 40) ? 0 : 1;
        EXPECT_GT(marked, kWidth * kHeight / 50) << "the X-ray cube hardly shows on a background of " << light.r;
    }
}

// Both sides of a face were lit alike: an open scan's inside, or a face
// turned the wrong way, looked like the outside.
TEST_F(SceneRendererTest, ABackFaceIsShadedApartFromAFrontFace)
{
    std::shared_ptr<ModelData> quad = ReadMesh("textured_quad.obj");
    ASSERT_TRUE(quad);
    addModel(quad);
    // Returns the middle pixel of the quad seen from the given direction. ASSERT cannot be used
    // inside a lambda that returns a value, so the caller checks drawSucceeded after each call.
    const auto centreSeenFrom = [this](const Vec3f& from) {
        FrameSettings frame = frameLookingAt({0.5f, 0.5f, 0.0f}, 0.5f, true, from);
        frame.solidMaterial.color = {0.8f, 0.8f, 0.8f};
        frame.displayMode = 2;
        const QImage image = draw(frame);
        return PixelAt(image, kWidth / 2, kHeight / 2);
    };
    const Rgb front = centreSeenFrom({0, 0, 1});
    ASSERT_TRUE(drawSucceeded);
    const Rgb back = centreSeenFrom({0, 0, -1});
    ASSERT_TRUE(drawSucceeded);
    EXPECT_FALSE(Near(front, back, 30)) << "front " << front.r << "," << front.g << "," << front.b << "; back "
                                        << back.r << "," << back.g << "," << back.b;
    // The material is a neutral grey, so a surplus of blue over red has to come from the shading
    // of the back face.
    EXPECT_GT(back.b, back.r) << "the back face is not told by its cooler shade";
}

TEST_F(SceneRendererTest, TexturedQuadShowsTheTextureTexels)
{
    std::shared_ptr<ModelData> quad = ReadMesh("textured_quad.obj");
    ASSERT_TRUE(quad);
    ASSERT_TRUE(quad->hasUVs);
    ASSERT_FALSE(quad->textures.empty());
    addModel(quad);
    QImage checker(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/checker.png"));
    ASSERT_FALSE(checker.isNull());
    // The first quad spans (0,0)-(1,1) with uv = xy; look at it head-on.
    FrameSettings frame = frameLookingAt({0.5f, 0.5f, 0.0f}, 0.5f, true);
    frame.displayMode = 4;
    const QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    // The centres of the four texels around the quad's centre.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            // Half a texel is added to hit texel centres, away from the borders where filtering
            // mixes colours. Image rows count down while v counts up, hence 1 - v: in a 4 x 4
            // image, texel (1, 1) has u = 0.375 and v = 0.625.
            const float u = (float(i) + 0.5f) / float(checker.width());
            const float v = 1.0f - (float(j) + 0.5f) / float(checker.height());
            double x = 0, y = 0;
            // As uv equals xy on this quad, the texture coordinates serve directly as the position
            // to project.
            ASSERT_TRUE(CameraMath::ProjectToPixel(frame.view, frame.projection, kWidth, kHeight, {u, v, 0}, x, y));
            const QRgb expected = checker.pixel(i, j);
            EXPECT_TRUE(Near(PixelAt(image, int(x), int(y)), {qRed(expected), qGreen(expected), qBlue(expected)}, 12))
                << "texel " << i << "," << j;
        }
}

TEST_F(SceneRendererTest, LineNodeDrawsItsColour)
{
    auto geometry = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    geometry->primitive = Hwx::Graphics::ARenderNode::Geometry::Lines;
    geometry->positions = {{-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    AutoPtr<Hwx::Graphics::ARenderNode> node = new Hwx::Graphics::ARenderNode();
    node->setGeometry(geometry);
    node->setColor({1.0f, 1.0f, 0.0f, 1.0f});
    // Unlit, so that the pixel can be compared with the node's own colour.
    node->setLit(false);
    scene->addSceneItem(node.get(), eSceneItemDisplayAid);
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.0f, true);
    QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    // The line projects onto the boundary between rows 59 and 60, and either may be the one
    // filled. Five rows around it are searched.
    bool found = false;
    for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 2; ++y)
        found = found || Near(PixelAt(image, kWidth / 2, y), {255, 255, 0}, 4);
    EXPECT_TRUE(found);

    // The node stays in the scene; this flag alone must keep it out of the picture.
    frame.includeDisplayAids = false;
    image = draw(frame);
    for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 2; ++y)
        EXPECT_FALSE(Near(PixelAt(image, kWidth / 2, y), {255, 255, 0}, 4));
}

TEST_F(SceneRendererTest, SelectedFaceIsTintedAndIsolationHidesTheRest)
{
    AutoPtr<QvmModel> model = addModel(MakeCube());
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.0f, true);
    frame.solidMaterial.color = {1.0f, 1.0f, 1.0f};
    // Faces 2 and 3 are the +z side, facing the camera.
    QvmSelectionManager selection;
    selection.setScene(scene.get());
    // With full alpha the tint replaces the white material, so the middle of the selected side
    // should be pure green.
    selection.setHighlightColor({0.0f, 1.0f, 0.0f, 1.0f});
    selection.setSelection(new QvmSelectionSet({{model.get(), {2, 3}}}));
    // The frame keeps a plain pointer, so the manager has to live until the last draw that uses
    // this frame.
    frame.selection = &selection;
    QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2, kHeight / 2), {0, 255, 0}, 8));

    // Only face 3, the upper-left triangle of the +z side, stays selected.
    selection.setSelection(new QvmSelectionSet({{model.get(), {3}}}));
    // Takes no argument and works on the current selection, so it must follow setSelection.
    selection.isolateSelection();
    image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    const Rgb background = ToRgb(frame.background[0]);
    // At 50 pixels per unit, 20 pixels up and left is the point (-0.4, 0.4), on face 3. The next
    // check, at (0.4, -0.4), is on face 2; background there means that face 2 and the far side of
    // the cube behind it are both hidden.
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2 - 20, kHeight / 2 - 20), {0, 255, 0}, 8));
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2 + 20, kHeight / 2 + 20), background, 2));
}

TEST_F(SceneRendererTest, SeeThroughCutsTheFrontAndMarksTheBorderRed)
{
    addModel(MakeCube());
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.7f, false, {1.0f, 0.8f, 0.6f});
    frame.solidMaterial.color = {1.0f, 1.0f, 1.0f};
    // Neither the white material nor the background reaches this range, so a counted pixel comes
    // from the border marking.
    const auto redPixels = [](const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const Rgb p = PixelAt(image, x, y);
                red += (p.r > 200 && p.g < 40 && p.b < 40) ? 1 : 0;
            }
        return red;
    };
    // The three pictures differ by one step each: first uncut, then cut, then cut with its border
    // marked.
    const QImage whole = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    frame.seeThrough = true;
    frame.occludedDepth = 0.5f;
    const QImage cut = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    frame.highlightClippingBorder = true;
    const QImage marked = draw(frame);
    ASSERT_TRUE(drawSucceeded);

    // The corner nearest the eye is cut away: the inside shows, whose faces
    // meet along other lines than the outside's.
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += Near(PixelAt(whole, x, y), PixelAt(cut, x, y), 4) ? 0 : 1;
    EXPECT_GT(changed, 200);
    // The cut alone must not bring in red, which ties the red pixels of the last picture to
    // highlightClippingBorder.
    EXPECT_EQ(redPixels(cut), 0);
    EXPECT_GT(redPixels(marked), 40); // the cut's outline across the three back faces
}

TEST_F(SceneRendererTest, TilesStitchedEqualTheWholeFrame)
{
    std::shared_ptr<ModelData> bunny = ReadMesh("bunny.ply");
    ASSERT_TRUE(bunny);
    AutoPtr<QvmModel> model = addModel(bunny);
    const Hwx::Objects::SBox3 bounds = model->modelBounds();
    const Vec3f centre(float(bounds.Center().x), float(bounds.Center().y), float(bounds.Center().z));
    FrameSettings frame = frameLookingAt(centre, float(bounds.LengthByAxis(0)), false);
    // Different stops make the gradient part of the check: a tile that ran it over its own height
    // instead of the whole frame's would not match.
    frame.background[0] = {1.0f, 0.0f, 0.0f};
    frame.background[2] = {0.0f, 0.0f, 1.0f};
    // The camera looks at the pivot, so its marker sits where the four tiles meet and is split
    // between them.
    frame.showPivot = true;
    frame.pivot = centre;
    const QImage whole = draw(frame);
    ASSERT_TRUE(drawSucceeded);

    QImage stitched(kWidth, kHeight, QImage::Format_RGB32);
    const int tileW = kWidth / 2, tileH = kHeight / 2;
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            // The copy keeps the full frame's size, view and projection; the tile fields just
            // choose the part to draw. The tile at tx = 1, ty = 1 starts at (80, 60).
            FrameSettings tile = frame;
            tile.tileX = tx * tileW;
            tile.tileY = ty * tileH;
            tile.tileWidth = tileW;
            tile.tileHeight = tileH;
            const QImage part = draw(tile, tileW, tileH);
            ASSERT_TRUE(drawSucceeded);
            for (int y = 0; y < tileH; ++y)
                for (int x = 0; x < tileW; ++x)
                    stitched.setPixel(tile.tileX + x, tile.tileY + y, part.pixel(x, y));
        }
    // Up to 38 of the 19200 pixels may differ by more than 8.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += Near(PixelAt(whole, x, y), PixelAt(stitched, x, y), 8) ? 0 : 1;
    EXPECT_LE(differing, kWidth * kHeight / 500);
}

TEST_F(SceneRendererTest, AmbientOcclusionDarkensTheInsideCornerFromTheFrameAfterItIsComputed)
{
    addModel(MakeCorner(12));
    // Looks along the diagonal into the corner, so all three inner sides are visible.
    FrameSettings frame = frameLookingAt({0.3f, 0.3f, 0.3f}, 1.0f, true, {1.0f, 1.0f, 1.0f});
    frame.solidMaterial.color = {1.0f, 1.0f, 1.0f};
    int ready = 0;
    // The handler holds a reference to the local `ready`, so it must not stay set once the test
    // has returned. The call with nullptr further down removes it.
    SetDerivedGeometryReadyHandler([&ready] { ++ready; });
    const QImage plain = draw(frame);
    frame.ambientOcclusion = true;
    const QImage first = draw(frame); // starts the computation; drawn without it
    ASSERT_TRUE(drawSucceeded);
    // Lets the computation finish and its result reach the main thread; without this the next
    // frame could still be drawn unoccluded.
    WaitForWorkers(Mavix::Core::eQoSUserInitiated);
    EXPECT_GE(ready, 1);
    const QImage occluded = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    SetDerivedGeometryReadyHandler(nullptr);

    double x = 0, y = 0;
    // The point lies on the side z = 0, in the grid cell touching the origin (cells are 1/12
    // wide), where the two other sides block much of the surroundings.
    ASSERT_TRUE(CameraMath::ProjectToPixel(frame.view, frame.projection, kWidth, kHeight, {0.04, 0.04, 0.0}, x, y));
    const Rgb open = PixelAt(plain, int(x), int(y));
    EXPECT_TRUE(Near(PixelAt(first, int(x), int(y)), open, 2));
    // The material is white, so one channel is enough to judge the brightness. It has to drop by
    // more than 20.
    EXPECT_LT(PixelAt(occluded, int(x), int(y)).r, open.r - 20);
}

TEST_F(SceneRendererTest, BigModelsGetAProxyOfAtMostTheLimitDrawnWhenPreferred)
{
    // A grid just over the limit: 2 x 511 x 490 faces.
    auto data = std::make_shared<ModelData>();
    auto& mesh = data->mesh;
    // Gives 500780 faces. Both coordinates are divided by nx below, which keeps the cells square,
    // so y ends at about 0.459 rather than 0.5.
    const int nx = 511, ny = 490;
    std::vector<QvmTriMesh::VertexHandle> v;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            v.push_back(mesh.add_vertex({float(i) / nx - 0.5f, float(j) / nx - 0.5f, 0.0f}));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const size_t at = size_t(j) * (nx + 1) + size_t(i);
            mesh.add_face(v[at], v[at + 1], v[at + nx + 2]);
            mesh.add_face(v[at], v[at + nx + 2], v[at + nx + 1]);
        }
    // Guards the premise: at or under the limit the rest of the test would not exercise the proxy.
    ASSERT_GT(mesh.n_faces(), kProxyFaceLimit);
    AutoPtr<QvmModel> model = addModel(data);
    FrameSettings frame = frameLookingAt({0, 0, 0}, 0.8f, true);
    const QImage full = draw(frame); // asks for the proxy
    ASSERT_TRUE(drawSucceeded);
    // The proxy is built in the background, so right after the first frame there is none and the
    // full mesh is what was drawn.
    EXPECT_FALSE(DerivedGeometry::instance().proxyFor(model->holder()));
    // Proxies are waited for on the background queue, unlike ambient occlusion, which is waited
    // for on the user-initiated one.
    WaitForWorkers(Mavix::Core::eQoSBackground);
    const std::shared_ptr<ModelHolder> proxy = DerivedGeometry::instance().proxyFor(model->holder());
    ASSERT_TRUE(proxy);
    EXPECT_LE(proxy->data->mesh.n_faces(), kProxyFaceLimit);

    frame.preferProxy = true;
    const QImage fast = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    const Rgb background = ToRgb(frame.background[0]);
    // The grid is a flat rectangle, so simplifying it must not move its outline, and the two boxes
    // are compared exactly.
    EXPECT_EQ(Silhouette(fast, background), Silhouette(full, background));
}

TEST_F(SceneRendererTest, IncompleteFramebufferIsRefused)
{
    GLuint framebuffer = 0;
    auto* gl = context->functions();
    // A framebuffer object without attachments is incomplete by the rules of OpenGL. drawFrame is
    // called directly because draw would bind its own complete target.
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_FALSE(renderer.drawFrame(scene.get(), frameLookingAt({0, 0, 0}, 1.0f, true)));
    // Restores the context's default framebuffer by its reported name, which under Qt need not be
    // 0, before the bound object is deleted.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
    gl->glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(SceneRendererTest, PointsModeDrawsVertices)
{
    addModel(MakeCube());
    FrameSettings frame = frameLookingAt({0, 0, 0}, 1.7f, false, {1.0f, 0.8f, 0.6f});
    // Mode 1 draws the vertices as points. The camera looks at the cube's centre, where no corner
    // projects, so a filled face would show up in the middle pixel.
    frame.displayMode = 1;
    frame.solidMaterial.color = {1.0f, 1.0f, 1.0f};
    const QImage image = draw(frame);
    ASSERT_TRUE(drawSucceeded);
    const QRect drawn = Silhouette(image, ToRgb(frame.background[0]));
    EXPECT_FALSE(drawn.isEmpty());
    // Points only: the cube's centre stays background.
    EXPECT_TRUE(Near(PixelAt(image, kWidth / 2, kHeight / 2), ToRgb(frame.background[0]), 2));
}

// Uses no fixture, so the test makes no GL context current; the hardware info object has to find
// the answer without one from here.
TEST(HardwareInfoTest, VideoMemoryIsAskedOnceOfTheDriver)
{
    IHardwareInfo* info = GetYgsCtrl()->hardwareInfo();
    const uint64_t bytes = info->videoMemory(0);
    // Mesa answers through its renderer query, also for llvmpipe.
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(info->videoMemory(0), bytes);
    EXPECT_GT(info->physicalMemory(), 0u);
}

} // namespace
