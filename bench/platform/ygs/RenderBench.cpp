// One frame of a generated scan-like mesh of 2 million triangles at
// 1280 x 1024 through the renderer (solid mode: background, lit surface,
// every pass it makes), against a bare draw of the same vertex and index
// buffers with a minimal shader into the same framebuffer. Frames are timed
// to glFinish, alternating the two, and the medians compared: the renderer
// should cost at most 1.25 times the bare draw.
//
// xvfb-run -a -s "-screen 0 1280x1024x24" mvx_ygs_render_bench [frames]; run it from a Release build.

#include "OffscreenFrameSupport.h"
#include "camera/CameraMath.h"
#include "model/ModelHolder.h"
#include "render/GpuStore.h"
#include "render/SceneRenderer.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/ModelData.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Matrix4f = Mavix::Objects::Matrix4<float>;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kCells = 1000; // 2 x 1000 x 1000 triangles
constexpr double kTargetRatio = 1.25;

// A wavy height field over the unit square with one texture coordinate per
// vertex and no normals, as a scan comes from the package reader.
std::shared_ptr<ModelData> MakeScan()
{
    auto data = std::make_shared<ModelData>();
    QvmTriMesh& mesh = data->mesh;
    // Vertices, edges and faces, in that order: 1001 x 1001 = 1,002,001 points, about three edges
    // and exactly two triangles to a cell.
    mesh.reserve(size_t(kCells + 1) * (kCells + 1), 3 * size_t(kCells) * kCells, 2 * size_t(kCells) * kCells);
    std::vector<QvmTriMesh::VertexHandle> v;
    v.reserve(size_t(kCells + 1) * (kCells + 1));
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            const float u = float(x) / kCells, w = float(y) / kCells;
            v.push_back(mesh.add_vertex({u - 0.5f, w - 0.5f, 0.03f * std::sin(40.0f * u) * std::cos(30.0f * w)}));
        }
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            // The points lie row by row, kCells + 1 to a row, so the step to the next row is 1001,
            // not 1000. Cell x = 2, y = 1 has a = 1003, b = 1004, d = 2004 and c = 2005.
            const size_t at = size_t(y) * (kCells + 1) + size_t(x);
            const auto a = v[at], b = v[at + 1], c = v[at + kCells + 2], d = v[at + kCells + 1];
            // Both triangles share the diagonal a-c and turn counter-clockwise seen from +z.
            // Neighbours thus run along a shared edge in opposite directions, which a half-edge
            // mesh needs to accept the second face.
            mesh.add_face(a, b, c);
            mesh.add_face(a, c, d);
        }
    data->hasUVs = true;
    // Stays between the flag and the loop: the texture coordinates need their storage before they
    // are written.
    Mavix::IO::MatchAttributeStorage(*data);
    // Coordinates are kept per half-edge, so each one takes the position of the vertex it points
    // to. All corners at a vertex therefore agree and the sheet has no seam; adding 0.5 undoes the
    // centring and gives back 0 to 1.
    for (auto h : mesh.halfedges()) {
        const auto p = mesh.point(mesh.to_vertex_handle(h));
        mesh.set_texcoord2D(h, {p[0] + 0.5f, p[1] + 0.5f});
    }
    return data;
}

const char* const kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }
)";
const char* const kBareFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.8, 0.8, 0.8, 1.0); }
)";

// Returns 0 when the program does not link. A stage that failed to compile ends there too, since
// it cannot be linked.
GLuint BareProgram(QOpenGLFunctions_3_3_Core& gl)
{
    auto stage = [&gl](GLenum kind, const char* source) {
        const GLuint shader = gl.glCreateShader(kind);
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        return shader;
    };
    const GLuint program = gl.glCreateProgram();
    const GLuint vs = stage(GL_VERTEX_SHADER, kBareVertex), fs = stage(GL_FRAGMENT_SHADER, kBareFragment);
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    gl.glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program does.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first so that it exists before the surface and context are made and outlives them.
    QGuiApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 3. With the default of 15, the median is
    // the eighth time in sorted order.
    const int frames = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    if (!GlContext::RenderingAvailable()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context here; run under xvfb-run\n");
        return 2;
    }
    GraphicsBench::OffscreenFrame offscreen;
    if (!offscreen.open(kWidth, kHeight))
        return 2;
    // Not null once open() has answered true. Its target stays bound, and the bare draw relies on
    // that, as it binds no framebuffer itself.
    QOpenGLFunctions_3_3_Core* gl = offscreen.gl();
    QString error;

    Hwx::Objects::AutoPtr<QvmScene> scene = new QvmScene();
    Hwx::Objects::AutoPtr<QvmModel> model = QvmModel::create(MakeScan());
    scene->addSceneItem(model.get(), eSceneItemModel);

    FrameSettings frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.eye = {0.3f, -0.9f, 0.9f};
    // The direction and the view matrix are set apart but must describe the same camera, here
    // looking at the origin.
    frame.viewDirection = (Mavix::Objects::Vector3<float>() - frame.eye).normalized();
    frame.view = CameraMath::LookAt(frame.eye, {0, 0, 0}, {0, 0, 1});
    // The eye is about 1.31 from the origin and the sheet reaches about 0.71 from it, so depths
    // stay well within 0.1 to 10.
    frame.projection = CameraMath::Perspective(0.7f, float(kWidth) / kHeight, 0.1f, 10.0f);
    frame.displayMode = 2;

    SceneRenderer renderer;
    if (!renderer.initialize(&error) || !renderer.drawFrame(scene.get(), frame)) {
        std::fprintf(stderr, "the renderer failed: %s\n", qPrintable(error));
        return 1;
    }
    // The bare draw borrows the store's own buffers, so both sides read the same data; they are
    // not deleted here.
    const GpuMesh* mesh = GpuStore::instance().meshFor(model->holder(), *gl);
    const GLuint bare = BareProgram(*gl);
    if (!mesh || bare == 0) {
        std::fprintf(stderr, "the baseline could not be set up\n");
        return 1;
    }
    GLuint bareArray = 0;
    gl->glGenVertexArrays(1, &bareArray);
    gl->glBindVertexArray(bareArray);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mesh->positions);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The index buffer binding is recorded in the bound vertex array, so it has to be made before
    // the array is unbound.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
    gl->glBindVertexArray(0);
    GLsizei indexCount = 0;
    // The ranges are drawn as one run from the start of the index buffer, three indices to a
    // triangle.
    for (const TextureRange& range : mesh->ranges)
        indexCount += GLsizei(range.indexCount);
    const Matrix4f viewProjection = frame.projection * frame.view * Matrix4f(model->worldMatrix());
    const GLint matrixLocation = gl->glGetUniformLocation(bare, "uMatrix");

    // Sets all the state it depends on at every call, because renderer frames run between two bare
    // draws.
    auto drawBare = [&]() {
        gl->glViewport(0, 0, kWidth, kHeight);
        gl->glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glUseProgram(bare);
        gl->glUniformMatrix4fv(matrixLocation, 1, GL_FALSE, viewProjection.data());
        gl->glBindVertexArray(bareArray);
        gl->glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        gl->glBindVertexArray(0);
        gl->glDisable(GL_DEPTH_TEST);
    };
    bool drew = true;
    // drawFrame stands left of && so that it still runs after a failed frame; the other way round,
    // later rounds would time nothing.
    auto drawFull = [&]() { drew = renderer.drawFrame(scene.get(), frame) && drew; };

    drawBare(); // warm both paths
    drawFull();
    // The same frame over a three-colour gradient, which costs a full-view pass.
    FrameSettings gradientFrame = frame;
    // Only the first and last colours are replaced; entry 1 keeps its FrameSettings default.
    gradientFrame.background[0] = {0.6f, 0.7f, 0.8f};
    gradientFrame.background[2] = {0.1f, 0.1f, 0.2f};
    auto drawGradient = [&]() { drew = renderer.drawFrame(scene.get(), gradientFrame) && drew; };
    std::vector<double> bareMs, fullMs, gradientMs;
    // Taking the three in turn spreads any drift in the machine's speed over all of them.
    for (int i = 0; i < frames; ++i) {
        bareMs.push_back(GraphicsBench::TimedMs(*gl, drawBare));
        fullMs.push_back(GraphicsBench::TimedMs(*gl, drawFull));
        gradientMs.push_back(GraphicsBench::TimedMs(*gl, drawGradient));
    }
    const double bareMedian = GraphicsBench::Median(bareMs), fullMedian = GraphicsBench::Median(fullMs),
                 gradientMedian = GraphicsBench::Median(gradientMs);
    const double ratio = bareMedian > 0.0 ? fullMedian / bareMedian : 0.0;
    std::printf("mesh: %zu triangles, %u vertices, %d x %d, %d frames each\n", mesh->faceCount(), mesh->vertexCount,
                kWidth, kHeight, frames);
    std::printf("renderer frame: %.2f ms (median)\n", fullMedian);
    std::printf("with gradient:  %.2f ms (median), ratio %.3f\n", gradientMedian,
                bareMedian > 0.0 ? gradientMedian / bareMedian : 0.0);
    std::printf("bare draw:      %.2f ms (median)\n", bareMedian);
    // With a bare draw of 4.00 ms, a frame of 4.80 ms gives 1.200 and holds, one of 5.20 ms gives
    // 1.300 and does not. A failed frame never holds, whatever the ratio.
    std::printf("ratio %.3f (target <= %.2f): %s\n", ratio, kTargetRatio,
                drew && ratio <= kTargetRatio ? "holds" : "does not hold");

    // GL objects are released while the context is still current, before offscreen is destroyed.
    gl->glDeleteVertexArrays(1, &bareArray);
    gl->glDeleteProgram(bare);
    renderer.releaseResources();
    offscreen.target().release();
    // The exit code tells only whether the renderer's frames were drawn; the ratio is reported in
    // the text alone.
    return drew ? 0 : 1;
}
