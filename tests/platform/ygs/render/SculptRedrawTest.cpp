// A sculpt dab redraws only the vertices around it: the GPU buffers of the
// mesh stay, only those vertices' positions and normals are rewritten, and the
// picture is the one a full upload of the edited mesh gives.
#include "YgsTestSupport.h"
#include "camera/CameraMath.h"
#include "model/ModelHolder.h"
#include "render/GpuStore.h"
#include "render/MeshArrays.h"
#include "render/SceneRenderer.h"
#include "tools/sculpt/SculptPreview.h"
#include "tools/sculpt/SculptStroke.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Mavix::IO::ModelData;

namespace {

// The target is square, so draw uses an aspect of 1. A grid side of 60 makes it aim at (30, 30, 0)
// with 72 units in view, about 1.33 pixels per unit.
constexpr int kSize = 96;
constexpr int kGridSide = 60;

// Draws scenes through one renderer and reads the mesh buffers back through `gl`, so a test can
// compare both the picture and the raw vertex data with a full build. The scenes belong to the
// tests, not to the fixture.
class SculptRedrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GlContext::RenderingAvailable()) << "needs an X display with OpenGL 3.3 core";
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        QString error;
        context = GlContext::CreateCoreContext(surface.get(), &error);
        ASSERT_TRUE(context) << error.toStdString();
        ASSERT_TRUE(renderer.initialize(&error)) << error.toStdString();
        // The context owns this function table, so the pointer is valid only while the context
        // lives.
        gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
        ASSERT_TRUE(gl != nullptr && gl->initializeOpenGLFunctions());
        target =
            std::make_unique<QOpenGLFramebufferObject>(kSize, kSize, QOpenGLFramebufferObject::CombinedDepthStencil);
    }

    void TearDown() override
    {
        // Null when SetUp failed before the context was made. Otherwise the context has to be
        // current for the GL objects to be released.
        if (context) {
            context->makeCurrent(surface.get());
            renderer.releaseResources();
            target.reset();
            context->doneCurrent();
        }
    }

    QImage draw(QvmScene* scene)
    {
        FrameSettings frame;
        frame.width = frame.height = kSize;
        const float half = 0.5f * float(kGridSide);
        const Mavix::Objects::Vector3<float> centre{half, half, 0};
        // With half = 30 the eye is at z = 90 and the depth range runs from 30 to 150, which
        // leaves the plane z = 0 well inside it when dabs move vertices off it.
        frame.eye = centre + Mavix::Objects::Vector3<float>{0, 0, 3.0f * half};
        frame.viewDirection = {0, 0, -1};
        frame.view = CameraMath::LookAt(frame.eye, centre, {0, 1, 0});
        frame.projection = CameraMath::Orthographic(2.4f * half, 1.0f, half, 5.0f * half);
        // The tests look up the buffers and compare pixels right after this call, so the mesh has
        // to be part of this very frame.
        frame.waitForMeshes = true;
        context->makeCurrent(surface.get());
        target->bind();
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(renderer.drawFrame(scene, frame));
        return target->toImage(true).convertToFormat(QImage::Format_RGB32);
    }

    // The context must be current, and the buffer must hold at least `floats` floats: a read past
    // its end is a GL error and leaves the zeros in place.
    std::vector<float> readBuffer(GLuint buffer, size_t floats)
    {
        std::vector<float> values(floats);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(floats * sizeof(float)), values.data());
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        return values;
    }

    // The picture of `data` uploaded whole, through a model of its own.
    QImage drawnWhole(const ModelData& data)
    {
        AutoPtr<QvmScene> scene = new QvmScene();
        // The data is copied into a new model with its own holder, so nothing already uploaded for
        // the sculpted model can stand in for it.
        AutoPtr<QvmModel> model = QvmModel::create(std::make_shared<ModelData>(data));
        scene->addSceneItem(model.get(), eSceneItemModel);
        return draw(scene.get());
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    SceneRenderer renderer;
};

std::shared_ptr<ModelData> Grid(bool storedNormals)
{
    std::shared_ptr<ModelData> grid = YgsTest::MakeGrid(kGridSide);
    if (storedNormals) {
        // OpenMesh has to allocate the normals before set_normal may write them.
        grid->mesh.request_vertex_normals();
        for (auto v : grid->mesh.vertices())
            grid->mesh.set_normal(v, {0, 0, 1});
        grid->hasNormals = true;
    }
    return grid;
}

BrushDab Dab(float x, float y)
{
    // The centre stays at z = 0 and the normal at +z even where earlier dabs have already moved
    // the surface.
    BrushDab dab;
    dab.centre = {x, y, 0};
    dab.normal = {0, 0, 1};
    dab.radius = 8.0f;
    dab.strength = 1.0f;
    return dab;
}

} // namespace

TEST_F(SculptRedrawTest, ADabRewritesOnlyTheVerticesAroundItAndDrawsAsAFullUpload)
{
    // Both kinds of mesh are covered, since their normals come from different sources but must end
    // up in the buffers in the same way.
    for (const bool storedNormals : {false, true}) {
        SCOPED_TRACE(storedNormals ? "stored normals" : "computed normals");
        AutoPtr<QvmScene> scene = new QvmScene();
        const std::shared_ptr<ModelData> original = Grid(storedNormals);
        AutoPtr<QvmModel> model = QvmModel::create(original);
        scene->addSceneItem(model.get(), eSceneItemModel);
        const std::shared_ptr<ModelHolder> holder = model->holder();
        const QImage flat = draw(scene.get());
        const GpuMesh* before = GpuStore::instance().meshFor(holder, *gl);
        ASSERT_NE(before, nullptr);
        // The serial marks one upload of the buffers; it staying the same below shows that they
        // were kept.
        const uint64_t serial = before->serial;

        SculptStroke stroke(*original);
        SculptPreview preview;
        // The last two centres are about 4.2 apart with a radius of 8, so the third dab moves
        // vertices that the second has already moved.
        for (const auto& [x, y] : {std::pair<float, float>{20, 25}, {35, 30}, {38, 33}}) {
            // Read before the dab, to prove afterwards that the vertices outside its reach kept
            // their exact values.
            const std::vector<float> positionsBefore = readBuffer(before->positions, 3 * before->vertexCount);
            const std::vector<float> normalsBefore = readBuffer(before->normals, 3 * before->vertexCount);
            const std::vector<uint32_t> moved = stroke.apply(Dab(x, y));
            ASSERT_FALSE(moved.empty());
            preview.show(*model, stroke, moved, original.get());
            // Taken after show and before draw, so the increase of one is due to the draw.
            const uint64_t refreshes = GpuStore::instance().vertexRefreshes();
            const QImage shown = draw(scene.get());

            EXPECT_EQ(GpuStore::instance().vertexRefreshes(), refreshes + 1) << "the dab was not redrawn in place";
            const GpuMesh* after = GpuStore::instance().meshFor(holder, *gl);
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->serial, serial) << "the buffers were uploaded anew";
            EXPECT_EQ(after->version, holder->version.load());

            // What was written is the vertices around the dab, and the buffers equal a full build.
            const std::vector<uint32_t> around = VerticesAround(stroke.current().mesh, moved);
            // This set can be larger than `moved`: a moved vertex tilts its faces, which changes
            // the normals at their other corners too.
            const std::set<uint32_t> aroundSet(around.begin(), around.end());
            std::set<uint32_t> written;
            // A run is a first index and a count in buffer order, so (10, 3) stands for buffer
            // vertices 10, 11 and 12. meshVertex turns these into mesh vertices; the set absorbs
            // repeats.
            for (const auto& [first, count] : GpuStore::instance().lastRefreshedRuns())
                for (uint32_t i = first; i < first + count; ++i)
                    written.insert(after->meshVertex[i]);
            EXPECT_EQ(written, aroundSet);
            MeshArrays expected;
            ASSERT_TRUE(BuildMeshArrays(stroke.current(), expected));
            const std::vector<float> positions = readBuffer(after->positions, 3 * after->vertexCount);
            const std::vector<float> normals = readBuffer(after->normals, 3 * after->vertexCount);
            // Compared without tolerance: the partial rewrite must give the same floats as the
            // full build.
            EXPECT_EQ(positions, expected.positions);
            EXPECT_EQ(normals, expected.normals);
            for (size_t i = 0; i < after->vertexCount; ++i)
                if (aroundSet.count(after->meshVertex[i]) == 0)
                    for (size_t c = 0; c < 3; ++c) {
                        ASSERT_EQ(positions[3 * i + c], positionsBefore[3 * i + c]) << "vertex " << i;
                        ASSERT_EQ(normals[3 * i + c], normalsBefore[3 * i + c]) << "vertex " << i;
                    }

            EXPECT_NE(shown, flat);
            EXPECT_EQ(shown, drawnWhole(stroke.current()));
            // The next round begins with readBuffer, which needs the context current.
            context->makeCurrent(surface.get());
        }
    }
}

// When someone else swaps the model's data between dabs, the next dab shows a
// fresh copy, uploaded whole: the note of moved vertices no longer applies.
TEST_F(SculptRedrawTest, ADabAfterTheDataWasSwappedUploadsTheWholeMesh)
{
    AutoPtr<QvmScene> scene = new QvmScene();
    const std::shared_ptr<ModelData> original = Grid(false);
    AutoPtr<QvmModel> model = QvmModel::create(original);
    scene->addSceneItem(model.get(), eSceneItemModel);
    SculptStroke stroke(*original);
    SculptPreview preview;
    std::vector<uint32_t> moved = stroke.apply(Dab(20, 25));
    preview.show(*model, stroke, moved, original.get());
    // Uploads the mesh with the first dab, so that the swap below meets buffers already in use.
    draw(scene.get());
    model->replaceData(std::make_shared<ModelData>(*original));
    // Uploads the swapped data, so the serial read next belongs to that copy and not to the
    // sculpted one.
    draw(scene.get());
    const uint64_t serial = GpuStore::instance().meshFor(model->holder(), *gl)->serial;

    moved = stroke.apply(Dab(35, 30));
    preview.show(*model, stroke, moved, original.get());
    const uint64_t refreshes = GpuStore::instance().vertexRefreshes();
    const QImage shown = draw(scene.get());
    // An unchanged count with a new serial means that a whole upload took the place of a rewrite
    // in place.
    EXPECT_EQ(GpuStore::instance().vertexRefreshes(), refreshes);
    EXPECT_NE(GpuStore::instance().meshFor(model->holder(), *gl)->serial, serial);
    // The stroke carries both dabs, so the picture must show the first one again although the
    // swapped data lacked it.
    EXPECT_EQ(shown, drawnWhole(stroke.current()));
}
