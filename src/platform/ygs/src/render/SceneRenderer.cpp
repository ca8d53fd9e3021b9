/*
 * Draws a scene into the bound framebuffer in a fixed order: background, ground, models, display
 * aids, manipulators, overlays, pivot. A frame can be spread over several calls: each walks the
 * whole scene and sets the state again, but takeDraw and drawShare issue only the draws from where
 * the last call stopped until the deadline. Uploads come from GpuStore; vertex arrays and the
 * index buffers of selections are cached here for one context and swept after each call.
 * initialize has to succeed first, and drawing needs that same context current.
 */
#include "render/SceneRenderer.h"

#include "YgsLog.h"
#include "camera/CameraMath.h"
#include "model/ModelHolder.h"
#include "pick/NodePlacement.h"
#include "render/DerivedGeometry.h"
#include "render/GlProgram.h"
#include "render/GpuStore.h"
#include "render/RenderPasses.h"
#include "render/RenderShaders.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace Mavix::Graphics {

using Hwx::Graphics::ARenderNode;
using Hwx::Objects::AutoPtr;
using Matrix4f = Objects::Matrix4<float>;
using namespace RenderShaders;

namespace {

constexpr float kPointSize = 3.0f;
// Radii in pixels: the seam reaches 2 pixels beyond the core.
constexpr float kPivotCorePixels = 6.0f;
constexpr float kPivotSeamPixels = 8.0f;
constexpr int kPivotSegments = 32;
constexpr double kTwoPi = 6.283185307179586;
const float kWireColor[4] = {0.05f, 0.05f, 0.05f, 1.0f};
// Of the front faces over the inside when see-through is on.
constexpr float kSeeThroughOpacity = 0.35f;
// A frame in parts draws its big ranges in pieces of this many indices and
// looks at the clock after each: a piece costs a few milliseconds in software.
constexpr uint64_t kIndicesPerPiece = uint64_t(3) * 16384;
// Well under what a turn of the event loop may take without being felt, for
// the other work of the turn and a last piece past the deadline.
constexpr double kDefaultTurnBudgetMs = 20.0;
// One value for the process, not per renderer. The drawing code does not read it; a call's
// deadline comes in as turnEnd.
double g_turnBudgetMs = kDefaultTurnBudgetMs;

// The camera of one frame, cropped to the tile.
struct FrameCamera {
    Matrix4f view;
    Matrix4f projection;   // of the tile
    // An untiled frame leaves it as constructed; drawNode and drawPivot multiply by it in both
    // cases.
    Matrix4f crop;         // whole-image clip space to the tile's
    ViewState wholeView;   // for node placement: the whole image
    int viewportWidth = 0; // the tile, or the image
    int viewportHeight = 0;
    bool perspective = true;
};

// The highlight and isolation index buffers of one model in this context.
struct SelectionBuffers {
    uint64_t meshSerial = 0;
    // Starts at the top of the range, so that a new entry does not pass for current while the
    // selection's count is still 0.
    uint64_t changeCount = ~uint64_t(0);
    // This pointer and the next are only compared, never followed: they show that the selection
    // manager now holds another set.
    const void* selectionSet = nullptr;
    const void* isolationSet = nullptr;
    GLuint highlight = 0;
    uint32_t highlightCount = 0;
    bool isolated = false;
    GLuint visible = 0; // the faces isolation keeps, grouped by texture
    std::vector<TextureRange> visibleRanges;
};

// The face highlight's index buffer of one model in this context: one range
// of it per colour.
struct FaceHighlightBuffers {
    struct Range {
        Objects::Color4 color;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    uint64_t meshSerial = 0;
    uint64_t serial = 0;
    const void* isolationSet = nullptr;
    uint64_t isolationChanges = 0;
    GLuint indices = 0;
    std::vector<Range> ranges;
};

// A context's vertex array for one uploaded mesh or node.
struct VertexArray {
    GLuint id = 0;
    // A vertex array records the buffers it was set up with. When the mesh gets another occlusion
    // buffer, vertexArrayFor sees the difference here and sets the attributes again.
    GLuint occlusion = 0; // the occlusion buffer it was made with
};

// Keeps NaN and infinite matrices away from the uniforms: checkTarget rejects the frame for one,
// drawModel and drawNode skip the object.
bool MatrixIsFinite(const Matrix4f& m)
{
    return std::all_of(m.data(), m.data() + 16, [](float v) { return std::isfinite(v); });
}

// Records into the vertex array that is bound, so bind that first. Buffer 0 means the mesh or node
// lacks the attribute: its array is switched off and the shader reads the constant that
// setBaseState gives the location.
void Attribute(QOpenGLFunctions_3_3_Core& gl, GLuint buffer, int location, int components, GLenum type, bool normalized)
{
    if (buffer == 0) {
        gl.glDisableVertexAttribArray(GLuint(location));
        return;
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glEnableVertexAttribArray(GLuint(location));
    gl.glVertexAttribPointer(GLuint(location), components, type, normalized ? GL_TRUE : GL_FALSE, 0, nullptr);
}

// With an element buffer bound, glDrawElements reads its pointer argument as a byte offset: index
// 300 becomes 1200. The index is widened before the multiplication, so that large offsets do not
// wrap at 32 bits on a 64-bit platform.
const GLvoid* IndexOffset(uint32_t firstIndex)
{
    return reinterpret_cast<const GLvoid*>(uintptr_t(firstIndex) * sizeof(uint32_t));
}

std::wstring ErrorText(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return L"invalid enum";
    case GL_INVALID_VALUE: return L"invalid value";
    case GL_INVALID_OPERATION: return L"invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return L"invalid framebuffer operation";
    case GL_OUT_OF_MEMORY: return L"out of memory";
    default: return L"error " + std::to_wstring(error);
    }
}

} // namespace

// Everything one renderer keeps for one context. Vertex arrays are not shared between contexts, so
// to move to another one, release here and initialize there. A call's path is checkTarget,
// setBaseState, the draw methods in order, restoreState, then the sweeps.
class SceneRendererPrivate {
public:
    bool initialize(QString* error);
    void release();
    bool drawFrame(QvmScene* scene, const FrameSettings& frame, const QDeadlineTimer& turnEnd, bool restart,
                   bool* complete);

    // Not owned. Compared with the current context before drawing and before releasing.
    QOpenGLContext* context = nullptr;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    bool initialized = false;
    // Set when a model's bounds or upload were not ready and the frame made do without them. It
    // tells the caller that another frame is worth drawing.
    bool meshesDeferred = false; // in the last frame

private:
    bool checkTarget(const FrameSettings& frame, FrameCamera& camera);
    void setBaseState();
    void restoreState();
    void drawBackground(const FrameSettings& frame);
    void drawModels(QvmScene* scene, const FrameSettings& frame, const FrameCamera& camera);
    void drawModel(QvmModel& model, const FrameSettings& frame, const FrameCamera& camera, bool clipBorderPass);
    void drawModelSurface(const GpuMesh& mesh, const SelectionBuffers* selection, const DisplayFlags& flags,
                          const FrameSettings& frame, const Matrix4f& world, const FrameCamera& camera,
                          unsigned features);
    void drawHighlight(const GpuMesh& mesh, const SelectionBuffers& selection, const Objects::Color4& color,
                       GlProgram& program);
    void drawFaceHighlight(const GpuMesh& mesh, const FaceHighlightBuffers& highlight, GlProgram& program);
    void drawSeeThrough(GlProgram& program, const Objects::RawMaterial& material, float opacity,
                        const std::function<void()>& drawFaces);
    void drawNodes(QvmScene* scene, SceneItemType type, const FrameCamera& camera, float ambient);
    void drawNode(const ARenderNode& node, const FrameCamera& camera, float ambient);
    void drawPivot(const FrameSettings& frame, const FrameCamera& camera);
    std::shared_ptr<ModelHolder> proxyToDraw(const QvmModel& model, const std::shared_ptr<ModelHolder>& holder,
                                             const FrameSettings& frame);
    GlProgram* modelProgram(unsigned features, QString* error = nullptr);
    GlProgram* useModelProgram(unsigned features, const Matrix4f& world, const FrameSettings& frame,
                               const FrameCamera& camera);
    GLuint vertexArrayFor(const GpuMesh& mesh);
    GLuint vertexArrayFor(const GpuNode& node);
    const SelectionBuffers* selectionFor(const QvmModel& model, const GpuMesh& mesh, const FrameSettings& frame);
    // Null when the frame highlights no face of this model's drawn mesh.
    const FaceHighlightBuffers* faceHighlightFor(const QvmModel& model, const GpuMesh& mesh,
                                                 const FrameSettings& frame);
    void sweepContextObjects();
    // Whether the draw at the frame's current position, of `cost` indices and
    // not divisible, falls to this call; advances the position.
    bool takeDraw(uint64_t cost = 3);
    // Draws this call's share of `count` indices (or, not `indexed`, points)
    // from `first`, piece by piece while the turn has time; advances the position.
    void drawShare(GLenum mode, uint32_t first, uint32_t count, bool indexed);
    void drawElements(GLenum mode, uint32_t first, uint32_t count) { drawShare(mode, first, count, true); }
    // The turn's time is up: the call ends at `position`. A call draws at
    // least one piece, so that every frame ends.
    bool stopsAt(uint64_t position);

    // A std::map leaves its elements in place, so a pointer from modelProgram stays valid when
    // another variant is added.
    std::map<unsigned, GlProgram> m_modelPrograms; // by EModelFeature bits, made when first needed
    GlProgram m_node, m_background;
    // Lasts through the calls of one frame, so a program that failed in the first part still makes
    // the last part return false.
    bool m_frameFailed = false;
    // The core profile refuses draws without a vertex array bound, even for the background
    // triangle, which reads no attributes.
    GLuint m_emptyVertexArray = 0;
    GLuint m_streamBuffer = 0; // transient geometry: the pivot widget
    GLuint m_streamVertexArray = 0;
    GLfloat m_lineWidths[2] = {1.0f, 1.0f}; // the widths the context draws lines with
    GLuint m_backgroundTexture = 0;
    qint64 m_backgroundKey = 0;
    std::unordered_map<uint64_t, VertexArray> m_vertexArrays; // by upload serial
    // Collected by vertexArrayFor during a call and read by sweepContextObjects at its end.
    std::unordered_set<uint64_t> m_usedSerials;
    // The node pointers serve only as keys and are not followed from here, so an entry may outlive
    // its node until the next sweep.
    std::unordered_map<const ARenderNode*, SelectionBuffers> m_selection;
    std::unordered_map<const ARenderNode*, FaceHighlightBuffers> m_faceHighlights;
    ClipPlane m_clip;
    bool m_clipOn = false;

    // A frame drawn over several calls. Positions count indices (points and
    // indivisible draws count 3 each) in the order the frame draws them; every
    // call sets the whole state up again and draws from `done` until its
    // deadline, where `limit` is set.
    uint64_t m_done = 0;
    // Where this call ends. It starts at the largest value, and stopsAt lowers it to the position
    // at which the time ran out.
    uint64_t m_limit = 0;
    uint64_t m_position = 0;
    bool m_frameOpen = false;
    QDeadlineTimer m_turnEnd;
    bool m_drewThisCall = false;
    // The uploads the frame's earlier calls drew, in order: when a call finds
    // others (an upload finished, a mesh changed), the frame starts over.
    std::vector<uint64_t> m_frameSerials, m_callSerials;
};

bool SceneRendererPrivate::initialize(QString* error)
{
    context = QOpenGLContext::currentContext();
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        YgsLog(Core::eLogError, L"renderer: " + reason.toStdWString());
        return false;
    };
    if (!context)
        return fail(QStringLiteral("no current OpenGL context"));
    const QSurfaceFormat format = context->format();
    // The shaders are GLSL 3.30, which needs OpenGL 3.3: 3.2 fails here, 4.1 passes.
    if (format.majorVersion() < 3 || (format.majorVersion() == 3 && format.minorVersion() < 3))
        return fail(QStringLiteral("the current context is OpenGL %1.%2, below 3.3")
                        .arg(format.majorVersion())
                        .arg(format.minorVersion()));
    gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!gl)
        return fail(QStringLiteral("the OpenGL 3.3 core functions cannot be resolved"));
    QString reason;
    // The plain variant and the one with every feature: a driver that takes
    // these takes every variant in between.
    const unsigned everything =
        eFeatureSmooth | eFeatureVertexColor | eFeatureTexture | eFeatureOcclusion | eFeatureClip | eFeatureWireframe;
    // Both programs go into the cache, so the first plain model has no compile to wait for. Only
    // the full variant hands back its reason; the plain one logs its own.
    bool built = modelProgram(0u) && modelProgram(everything, &reason);
    built = built && m_node.build(*gl, "node", "", kNodeVertex, nullptr, kNodeFragment, &reason)
            && m_background.build(*gl, "background", "", kBackgroundVertex, nullptr, kBackgroundFragment, &reason);
    if (!built) {
        // Objects not made yet have the name 0, which the glDelete calls ignore. release also
        // clears gl and context, so initialize can be tried again.
        release();
        return fail(reason);
    }
    gl->glGenVertexArrays(1, &m_emptyVertexArray);
    gl->glGenVertexArrays(1, &m_streamVertexArray);
    gl->glGenBuffers(1, &m_streamBuffer);
    // Fixed for the context's life: asked once, not for every line drawn.
    gl->glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, m_lineWidths);
    // A forward-compatible context refuses every width above 1 whatever the range says.
    GLint flags = 0;
    gl->glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if ((flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) != 0)
        m_lineWidths[1] = 1.0f;
    // std::clamp needs its lower bound not to exceed the upper. A range of 2 to 8 on a
    // forward-compatible context would otherwise end as 2 to 1; this makes it 2 to 2.
    m_lineWidths[1] = std::max(m_lineWidths[0], m_lineWidths[1]);
    initialized = true;
    return true;
}

// Needs the context current, since the names deleted here mean something only there. It puts the
// object back to its state before initialize, and a second call returns at once because gl is null
// by then.
void SceneRendererPrivate::release()
{
    if (!gl)
        return;
    for (auto& entry : m_modelPrograms)
        entry.second.release(*gl);
    m_modelPrograms.clear();
    for (GlProgram* program : {&m_node, &m_background})
        program->release(*gl);
    for (auto& entry : m_vertexArrays)
        gl->glDeleteVertexArrays(1, &entry.second.id);
    m_vertexArrays.clear();
    for (auto& entry : m_selection) {
        gl->glDeleteBuffers(1, &entry.second.highlight);
        gl->glDeleteBuffers(1, &entry.second.visible);
    }
    m_selection.clear();
    for (auto& entry : m_faceHighlights)
        gl->glDeleteBuffers(1, &entry.second.indices);
    m_faceHighlights.clear();
    gl->glDeleteVertexArrays(1, &m_emptyVertexArray);
    gl->glDeleteVertexArrays(1, &m_streamVertexArray);
    gl->glDeleteBuffers(1, &m_streamBuffer);
    gl->glDeleteTextures(1, &m_backgroundTexture);
    m_emptyVertexArray = m_streamVertexArray = m_streamBuffer = m_backgroundTexture = 0;
    // Reset together with the texture. A key left behind would make drawBackground take the image
    // for uploaded after the next initialize.
    m_backgroundKey = 0;
    initialized = false;
    gl = nullptr;
    context = nullptr;
}

// Makes the tests that can refuse a frame before any GL state is changed, and fills in the camera.
// A refused frame is logged and leaves the progress of an open frame as it was.
bool SceneRendererPrivate::checkTarget(const FrameSettings& frame, FrameCamera& camera)
{
    if (!initialized || QOpenGLContext::currentContext() != context) {
        YgsLog(Core::eLogError, L"renderer: drawFrame without its context current, or before initialize");
        return false;
    }
    // A tile width of 0 or less means the whole image. With a positive width the tile's height
    // counts too, so a tile without height is refused below as an empty frame.
    const bool tiled = frame.tileWidth > 0;
    camera.viewportWidth = tiled ? frame.tileWidth : frame.width;
    camera.viewportHeight = tiled ? frame.tileHeight : frame.height;
    if (frame.width <= 0 || frame.height <= 0 || camera.viewportWidth <= 0 || camera.viewportHeight <= 0) {
        YgsLog(Core::eLogError, L"renderer: an empty frame");
        return false;
    }
    if (!MatrixIsFinite(frame.view) || !MatrixIsFinite(frame.projection)) {
        YgsLog(Core::eLogError, L"renderer: the camera matrices are not finite");
        return false;
    }
    const GLenum status = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        YgsLog(Core::eLogError,
               L"renderer: the bound framebuffer is incomplete (status " + std::to_wstring(status) + L")");
        return false;
    }
    const float w = float(frame.width), h = float(frame.height);
    camera.view = frame.view;
    if (tiled) {
        // Applied after the projection, the crop stretches the tile's part of whole-image clip
        // space over the tile's viewport, so that neighbouring tiles are parts of one picture.
        camera.crop = CameraMath::SubRegion(Matrix4f(), w, h, float(frame.tileX), float(frame.tileY),
                                            float(frame.tileWidth), float(frame.tileHeight));
        camera.projection = camera.crop * frame.projection;
    } else {
        camera.projection = frame.projection;
    }
    // Left uncropped: nodes placed by the size of a tile would come out differently from tile to
    // tile.
    camera.wholeView.view = frame.view;
    camera.wholeView.projection = frame.projection;
    camera.wholeView.width = w;
    camera.wholeView.height = h;
    camera.perspective = CameraMath::IsPerspective(frame.projection);
    return true;
}

// Runs in full in each call of a split frame, because other users of the context may have changed
// its state between the calls. Of all this only the clear counts as a draw, so it happens once per
// frame.
void SceneRendererPrivate::setBaseState()
{
    while (gl->glGetError() != GL_NO_ERROR) {
        // Errors left by the caller are not ours to report.
    }
    // glClear obeys the scissor test and the depth mask, so both are set before the clear further
    // down.
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_CLIP_DISTANCE0);
    gl->glDepthMask(GL_TRUE);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Equal depths pass, so the clip border, the highlights and the last see-through pass can draw
    // over faces whose depth is already there.
    gl->glDepthFunc(GL_LEQUAL);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glClearDepth(1.0);
    // This is position 0 of the frame. A call that continues a frame skips it, which keeps the
    // depths of the earlier calls.
    if (takeDraw())
        gl->glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glPointSize(kPointSize);
    // Arrays a mesh lacks read these constants.
    // (Qt's 3.3 core table leaves the constant-attribute calls out; the base table has them.)
    QOpenGLFunctions* base = context->functions();
    // These values belong to the context and not to a vertex array, so setting them once serves
    // all arrays. An occlusion of 1 leaves the light it multiplies unchanged.
    base->glVertexAttrib4f(eAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    base->glVertexAttrib2f(eAttribUV, 0.0f, 0.0f);
    base->glVertexAttrib3f(eAttribNormal, 0.0f, 0.0f, 1.0f);
    base->glVertexAttrib1f(eAttribOcclusion, 1.0f);
}

// Sets fixed values, not the ones found on entry: a caller with state of its own has to set that
// again after a frame.
void SceneRendererPrivate::restoreState()
{
    gl->glBindVertexArray(0);
    gl->glUseProgram(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_CLIP_DISTANCE0);
    gl->glDepthMask(GL_TRUE);
    gl->glLineWidth(1.0f);
}

// Positions start at 0 in each call, and those below m_done were drawn before. After two clears of
// 3 positions each, a mesh of 100,002 indices lies at 6 to 100,008. A call that runs out of time
// after one piece stops at 49,158, and the next goes on from there. The return value tells of
// errors; `complete` tells whether another call is needed.
bool SceneRendererPrivate::drawFrame(QvmScene* scene, const FrameSettings& frame, const QDeadlineTimer& turnEnd,
                                     bool restart, bool* complete)
{
    // Set before the tests, so that a refused frame counts as ended and a caller looping until
    // complete does not loop for ever.
    if (complete)
        *complete = true;
    FrameCamera camera;
    if (!checkTarget(frame, camera))
        return false;
    if (restart || !m_frameOpen) {
        m_done = 0;
        m_frameFailed = false;
    }
    m_limit = std::numeric_limits<uint64_t>::max();
    m_turnEnd = turnEnd;
    m_drewThisCall = false;
    m_position = 0;
    m_callSerials.clear();
    setBaseState();
    gl->glViewport(0, 0, camera.viewportWidth, camera.viewportHeight);
    m_usedSerials.clear();
    meshesDeferred = false;

    drawBackground(frame);
    gl->glEnable(GL_DEPTH_TEST);
    if (scene) {
        drawNodes(scene, eSceneItemGround, camera, frame.ambientLight);
        drawModels(scene, frame, camera);
        if (frame.includeDisplayAids) {
            drawNodes(scene, eSceneItemDisplayAid, camera, frame.ambientLight);
            // Manipulators must show through the models but still hide their own far sides. That
            // takes an empty depth buffer, not a disabled depth test.
            if (takeDraw())
                gl->glClear(GL_DEPTH_BUFFER_BIT);
            drawNodes(scene, eSceneItemManipulator, camera, frame.ambientLight);
        }
    }
    if (!frame.overlays.empty()) {
        // Overlays ignore depth, so the list's order decides: a later one covers an earlier one.
        gl->glDisable(GL_DEPTH_TEST);
        for (const ARenderNode* overlay : frame.overlays)
            if (overlay != nullptr && overlay->isVisible())
                drawNode(*overlay, camera, frame.ambientLight);
        gl->glEnable(GL_DEPTH_TEST);
    }
    if (frame.showPivot)
        drawPivot(frame, camera);
    // Comes before the sweeps, so that no vertex array or buffer deleted there is still bound
    // through this renderer.
    restoreState();
    sweepContextObjects();
    GpuStore::instance().sweep(*gl);
    DerivedGeometry::instance().sweep();

    // If the time ran out, the draw that was refused had already moved m_position past m_limit.
    // Otherwise m_limit is still the largest value and the frame is whole.
    bool whole = m_position <= m_limit;
    // Each call records the serials of the whole scene, drawn or skipped, so an unchanged scene
    // gives equal lists. For the first call of a frame m_done is 0 and there is nothing to compare
    // with.
    if (m_done > 0 && m_callSerials != m_frameSerials) {
        // What the earlier calls drew is not what this one drew on: over again.
        whole = false;
        m_done = 0;
    } else {
        // For a whole frame this is the largest value; m_frameOpen is then false, which makes the
        // next call start again at 0.
        m_done = m_limit;
    }
    m_frameSerials = m_callSerials;
    m_frameOpen = !whole;
    if (complete)
        *complete = whole;
    if (!whole)
        gl->glFlush(); // a software rasteriser works on this part while the event loop turns

    bool clean = !m_frameFailed;
    // OpenGL can hold several error flags, and each glGetError takes only one, so they are read
    // until none is left.
    for (GLenum error = gl->glGetError(); error != GL_NO_ERROR; error = gl->glGetError()) {
        YgsLog(Core::eLogError, L"renderer: OpenGL reported " + ErrorText(error) + L" while drawing");
        clean = false;
    }
    return clean;
}

void SceneRendererPrivate::drawBackground(const FrameSettings& frame)
{
    const bool useImage = !frame.backgroundImage.isNull();
    // The texture is kept from frame to frame and made again only when the image's cacheKey
    // changes.
    if (useImage && frame.backgroundImage.cacheKey() != m_backgroundKey) {
        if (m_backgroundTexture != 0)
            gl->glDeleteTextures(1, &m_backgroundTexture);
        GLint limit = 0;
        gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
        QImage image = frame.backgroundImage;
        // An image of 8000 x 4000 under a limit of 4096 becomes 4096 x 2048. The shader places it
        // by fractions of the frame, so its size does not move it.
        if (limit > 0 && (image.width() > limit || image.height() > limit))
            image = image.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_backgroundTexture = UploadTexture(image.convertToFormat(QImage::Format_RGBA8888), *gl, false);
        // The key of the frame's own image, not of the scaled or converted copy, whose key would
        // never match on the next frame.
        m_backgroundKey = frame.backgroundImage.cacheKey();
    }
    const Objects::Color3* c = frame.background;
    if (!useImage && c[0] == c[1] && c[1] == c[2]) {
        // One colour: a clear is all the gradient would draw.
        gl->glClearColor(c[0].r, c[0].g, c[0].b, 1.0f);
        if (takeDraw())
            gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const bool tiled = frame.tileWidth > 0;
    // The background leaves the cleared depth alone, so whatever comes later lies in front of it.
    // drawFrame switches the depth test on afterwards.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthMask(GL_FALSE);
    m_background.use(*gl);
    m_background.set(*gl, "uTileOrigin", tiled ? float(frame.tileX) : 0.0f, tiled ? float(frame.tileY) : 0.0f);
    m_background.set(*gl, "uTileSize", float(tiled ? frame.tileWidth : frame.width),
                     float(tiled ? frame.tileHeight : frame.height));
    m_background.set(*gl, "uImageSize", float(frame.width), float(frame.height));
    m_background.set(*gl, "uTop", c[0].r, c[0].g, c[0].b);
    m_background.set(*gl, "uMiddle", c[1].r, c[1].g, c[1].b);
    m_background.set(*gl, "uBottom", c[2].r, c[2].g, c[2].b);
    // When the upload gave no texture, the gradient is drawn in place of the image.
    const bool drawImage = useImage && m_backgroundTexture != 0;
    m_background.set(*gl, "uUseImage", drawImage ? 1 : 0);
    m_background.set(*gl, "uImage", 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, drawImage ? m_backgroundTexture : 0);
    gl->glBindVertexArray(m_emptyVertexArray);
    if (takeDraw())
        gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    gl->glDepthMask(GL_TRUE);
}

// Gathers the visible models and their joint bounds first, because the clip plane is placed in the
// box of all of them; a plane per model would cut each at its own depth. Nodes among the items
// that are no QvmModel are drawn last, without the plane.
void SceneRendererPrivate::drawModels(QvmScene* scene, const FrameSettings& frame, const FrameCamera& camera)
{
    std::vector<AutoPtr<ARenderNode>> items = scene->items(eSceneItemModel);
    std::vector<QvmModel*> models;
    std::vector<const ARenderNode*> others;
    Hwx::Objects::SBox3 bounds;
    for (const auto& item : items) {
        if (!item || !item->isVisible())
            continue;
        if (auto* model = dynamic_cast<QvmModel*>(item.get())) {
            models.push_back(model);
            Hwx::Objects::SBox3 b;
            // With waitForMeshes the current bounds are fetched whatever it takes. Otherwise a
            // model that is busy is not waited for, and a further frame is asked for.
            if (frame.waitForMeshes) {
                b = model->modelBounds();
            } else if (!model->tryModelBounds(b)) {
                // Being written: the last bounds now, the current ones in one more frame.
                meshesDeferred = true;
                AnnounceDerivedGeometryReady();
            }
            // An empty box is left out, as its limits are no positions to merge.
            if (!b.IsEmpty()) {
                bounds.Min = {std::min(bounds.Min.x, b.Min.x), std::min(bounds.Min.y, b.Min.y),
                              std::min(bounds.Min.z, b.Min.z)};
                bounds.Max = {std::max(bounds.Max.x, b.Max.x), std::max(bounds.Max.y, b.Max.y),
                              std::max(bounds.Max.z, b.Max.z)};
            }
        } else {
            others.push_back(item.get());
        }
    }
    // At depth 0 nothing is cut: a plane on the nearest face would mark all of it as the cut's border.
    m_clipOn = frame.seeThrough && frame.occludedDepth > 0.0f
               && SeeThroughPlane(bounds, frame.viewDirection, frame.occludedDepth, m_clip);
    // On only while the model programs carry eFeatureClip. The node program writes no
    // gl_ClipDistance, and drawing with the test on would then be undefined.
    if (m_clipOn)
        gl->glEnable(GL_CLIP_DISTANCE0);
    for (QvmModel* model : models)
        drawModel(*model, frame, camera, false);
    // A second round after all the surfaces: with their depths in place, a border behind another
    // model stays hidden.
    if (m_clipOn && frame.highlightClippingBorder)
        for (QvmModel* model : models)
            drawModel(*model, frame, camera, true);
    gl->glDisable(GL_CLIP_DISTANCE0);
    m_clipOn = false;
    for (const ARenderNode* node : others)
        drawNode(*node, camera, frame.ambientLight);
}

// Compiles a variant when it is first asked for and looks it up by its feature bits from then on.
// Returns null when the variant does not build.
GlProgram* SceneRendererPrivate::modelProgram(unsigned features, QString* error)
{
    // A failed build stays in the map as an invalid entry, so later frames get null at once and
    // neither compile nor log it again.
    auto found = m_modelPrograms.find(features);
    if (found != m_modelPrograms.end())
        return found->second.isValid() ? &found->second : nullptr;
    GlProgram& program = m_modelPrograms[features];
    QString reason;
    if (!program.build(*gl, "model", ModelDefines(features).c_str(), kModelVertex,
                       (features & eFeatureWireframe) ? kModelWireGeometry : nullptr, kModelFragment, &reason)) {
        YgsLog(Core::eLogError, L"renderer: " + reason.toStdWString());
        if (error)
            *error = reason;
        return nullptr;
    }
    return &program;
}

// Binds the variant and sets what does not depend on the pass. The caller still sets uShade,
// uColor where the shade reads it, and uWireOnly for the wireframe. Uniforms keep their values in
// the program object, so one left out would still hold the value of an earlier pass or model.
GlProgram* SceneRendererPrivate::useModelProgram(unsigned features, const Matrix4f& world, const FrameSettings& frame,
                                                 const FrameCamera& camera)
{
    GlProgram* program = modelProgram(features);
    if (!program) {
        // The rest of the scene is still drawn; drawFrame returns false at the end.
        m_frameFailed = true;
        return nullptr;
    }
    program->use(*gl);
    // Matrices apply from right to left: local to world first, then world to camera.
    const Matrix4f modelView = camera.view * world;
    program->set(*gl, "uModelView", modelView);
    program->set(*gl, "uProjection", camera.projection);
    if (features & eFeatureSmooth)
        program->setNormalMatrix(*gl, "uNormalMatrix", modelView);
    if (features & eFeatureClip) {
        program->set(*gl, "uModel", world);
        program->set(*gl, "uClipPlane", m_clip.normal.x, m_clip.normal.y, m_clip.normal.z, m_clip.offset);
    }
    program->set(*gl, "uAmbient", std::clamp(frame.ambientLight, 0.0f, 1.0f));
    program->set(*gl, "uPerspective", camera.perspective ? 1 : 0);
    if (features & eFeatureTexture)
        program->set(*gl, "uTexture", 0);
    if (features & eFeatureWireframe)
        program->set(*gl, "uWireColor", kWireColor[0], kWireColor[1], kWireColor[2], kWireColor[3]);
    return program;
}

// Draws one model: the surface, then the face highlight, then the selection. With clipBorderPass
// it draws only the band along the clipping plane. The steps depend on their order: the upload,
// its occlusion, the vertex array, the selection's buffers, and only then the draws.
void SceneRendererPrivate::drawModel(QvmModel& model, const FrameSettings& frame, const FrameCamera& camera,
                                     bool clipBorderPass)
{
    std::shared_ptr<ModelHolder> holder = model.holder();
    // From here on the holder is the one that is drawn, so the upload and the occlusion are the
    // proxy's as well.
    if (std::shared_ptr<ModelHolder> proxy = proxyToDraw(model, holder, frame))
        holder = proxy;
    const GpuMesh* mesh = GpuStore::instance().meshFor(holder, *gl, frame.waitForMeshes, &meshesDeferred, m_turnEnd);
    // Nothing to draw yet, or an empty mesh. Neither counts as a failure of the frame.
    if (!mesh || mesh->vertexCount == 0)
        return;
    if (frame.ambientOcclusion) {
        const VertexOcclusion* occlusion = DerivedGeometry::instance().occlusionFor(holder);
        // Occlusion is a value per vertex, so it fits only the mesh version it was computed for.
        // It goes in before vertexArrayFor, so that the array is set up with the new buffer.
        if (occlusion && occlusion->version == mesh->version && mesh->occlusionVersion != occlusion->version)
            GpuStore::instance().setOcclusion(*mesh, occlusion->values, occlusion->version, *gl);
    }
    const Matrix4f world(model.worldMatrix());
    if (!MatrixIsFinite(world))
        return;
    // Bound before selectionFor and faceHighlightFor, whose uploads go through the element binding
    // of whichever vertex array is bound.
    gl->glBindVertexArray(vertexArrayFor(*mesh));
    const SelectionBuffers* selection = selectionFor(model, *mesh, frame);
    const bool isolated = selection && selection->isolated;
    const bool occlusion = frame.ambientOcclusion && mesh->occlusion != 0 && mesh->occlusionVersion == mesh->version;
    m_callSerials.push_back(occlusion ? mesh->occlusion : 0); // occlusion that came midway starts the frame over
    const unsigned features = (mesh->hasMeshNormals ? eFeatureSmooth : 0u) | (m_clipOn ? eFeatureClip : 0u)
                              | (occlusion ? eFeatureOcclusion : 0u);

    if (clipBorderPass) {
        GlProgram* program = useModelProgram(features, world, frame, camera);
        if (!program)
            return;
        program->set(*gl, "uShade", int(eShadeClipBorder));
        // This changes the mesh's own vertex array, so mesh->indices is bound again below.
        // Otherwise the next draw would read the isolated faces' buffer with the ranges of the
        // full mesh.
        if (isolated)
            gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, selection->visible);
        for (const TextureRange& range : isolated ? selection->visibleRanges : mesh->ranges)
            drawElements(GL_TRIANGLES, range.firstIndex, range.indexCount);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
        return;
    }
    drawModelSurface(*mesh, selection, ParseDisplayMode(frame.displayMode), frame, world, camera, features);
    // Under the selection's highlight, so that the current defect stands out of the shown ones.
    if (const FaceHighlightBuffers* highlight = faceHighlightFor(model, *mesh, frame))
        if (GlProgram* program = useModelProgram(features, world, frame, camera))
            drawFaceHighlight(*mesh, *highlight, *program);
    if (selection && selection->highlightCount > 0 && frame.selection)
        if (GlProgram* program = useModelProgram(features, world, frame, camera))
            drawHighlight(*mesh, *selection, frame.selection->highlightColor(), *program);
}

// Returns the proxy to draw in place of the full mesh, or null to keep the full one.
std::shared_ptr<ModelHolder> SceneRendererPrivate::proxyToDraw(const QvmModel& model,
                                                               const std::shared_ptr<ModelHolder>& holder,
                                                               const FrameSettings& frame)
{
    // Asked every frame, so that the proxy is made after each load or edit.
    std::shared_ptr<ModelHolder> proxy = DerivedGeometry::instance().proxyFor(holder);
    if (!proxy || !frame.preferProxy)
        return nullptr;
    // Highlight and isolation name faces of the full mesh.
    if (frame.faceHighlight && frame.faceHighlight->modelId == model.getModelId()
        && !frame.faceHighlight->groups.empty())
        return nullptr;
    // A selection rules the proxy out only for a model that is in it; an isolation set rules it
    // out for all models.
    if (frame.selection) {
        const AutoPtr<QvmSelectionSet> selected = frame.selection->getSelectionSet();
        if ((selected && selected->contains(&model)) || frame.selection->getIsolationSet())
            return nullptr;
    }
    return proxy;
}

// A background brighter than mid grey on average, its image aside.
static bool IsLightBackground(const FrameSettings& frame)
{
    // The weights add up to 1, so a grey counts with its own value: background greys of 0.2, 0.6
    // and 1.0 average to 0.6, which is light.
    float luminance = 0.0f;
    for (const Objects::Color3& colour : frame.background)
        luminance += 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
    return luminance / float(std::size(frame.background)) > 0.5f;
}

// X-ray is drawn alone. Otherwise surface and wireframe share one pass of one program, and points
// follow with a second. While isolation is on, the element binding points to the visible faces, so
// each way out binds mesh.indices again.
void SceneRendererPrivate::drawModelSurface(const GpuMesh& mesh, const SelectionBuffers* selection,
                                            const DisplayFlags& flags, const FrameSettings& frame,
                                            const Matrix4f& world, const FrameCamera& camera, unsigned features)
{
    const bool isolated = selection && selection->isolated;
    const std::vector<TextureRange>& ranges = isolated ? selection->visibleRanges : mesh.ranges;
    if (isolated)
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, selection->visible);
    const Objects::RawMaterial& material = frame.solidMaterial;
    const float alpha = std::clamp(material.alpha, 0.0f, 1.0f);
    // Chooses the shade range by range: texture, then vertex colours, then the material. On a mesh
    // with only some faces textured, the rest fall back to the next choice. programFeatures must
    // be the bits `program` was built with, or the shade would name a branch that is not compiled
    // in.
    auto drawRanges = [&](GlProgram& program, unsigned programFeatures) {
        for (const TextureRange& range : ranges) {
            int shade = eShadeMaterial;
            if ((programFeatures & eFeatureTexture) && mesh.hasTexture(range.texture))
                shade = eShadeTexture;
            else if (programFeatures & eFeatureVertexColor)
                shade = eShadeVertexColor;
            program.set(*gl, "uShade", shade);
            if (programFeatures & eFeatureTexture) {
                gl->glActiveTexture(GL_TEXTURE0);
                gl->glBindTexture(GL_TEXTURE_2D, shade == eShadeTexture ? mesh.textures[size_t(range.texture)] : 0);
            }
            drawElements(GL_TRIANGLES, range.firstIndex, range.indexCount);
        }
    };

    if (flags.xray) {
        if (GlProgram* program = useModelProgram(features, world, frame, camera)) {
            program->set(*gl, "uShade", int(eShadeXRay));
            program->set(*gl, "uColor", material.color.r, material.color.g, material.color.b, 1.0f);
            gl->glDisable(GL_DEPTH_TEST);
            gl->glEnable(GL_BLEND);
            // Each layer is added to what is there, so the order of the faces does not matter and
            // no sorting is needed.
            gl->glBlendFunc(GL_ONE, GL_ONE);
            // Added light saturates on a light background (the light theme
            // left only the shadowed feet): there the rims darken instead.
            const bool lightBackground = IsLightBackground(frame);
            // Reverse subtract takes the source from the destination: a rim of 0.3 over a
            // background of 0.9 leaves 0.6. It is set back below because setBaseState does not
            // reset the blend equation.
            if (lightBackground)
                gl->glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            for (const TextureRange& range : ranges)
                drawElements(GL_TRIANGLES, range.firstIndex, range.indexCount);
            if (lightBackground)
                gl->glBlendEquation(GL_FUNC_ADD);
            gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl->glDisable(GL_BLEND);
            gl->glEnable(GL_DEPTH_TEST);
        }
    } else if (flags.surface || flags.wireframe) {
        // Wireframe alone needs neither textures nor vertex colours, so these features are taken
        // only with a surface.
        const bool textured = flags.surface && flags.textured;
        // Looks only at the ranges about to be drawn, so isolating untextured faces also selects
        // the variant without a texture.
        const bool anyTexture = std::any_of(ranges.begin(), ranges.end(),
                                            [&mesh](const TextureRange& r) { return mesh.hasTexture(r.texture); });
        const unsigned surfaceFeatures = features | (flags.wireframe ? eFeatureWireframe : 0u)
                                         | (textured && anyTexture ? eFeatureTexture : 0u)
                                         | (textured && mesh.hasColors ? eFeatureVertexColor : 0u);
        if (GlProgram* program = useModelProgram(surfaceFeatures, world, frame, camera)) {
            program->set(*gl, "uColor", material.color.r, material.color.g, material.color.b, alpha);
            if (flags.wireframe)
                program->set(*gl, "uWireOnly", flags.surface ? 0 : 1);
            if (frame.seeThrough && flags.surface) {
                // An opaque material is drawn at 0.35 here, while one with an alpha of 0.2 keeps
                // its 0.2.
                drawSeeThrough(*program, material, std::min(alpha, kSeeThroughOpacity),
                               [&] { drawRanges(*program, surfaceFeatures); });
                gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
                return;
            }
            // Wireframe alone needs no blending: the shader writes its lines with an alpha of 1.
            const bool blend = flags.surface && alpha < 1.0f;
            if (blend)
                gl->glEnable(GL_BLEND);
            drawRanges(*program, surfaceFeatures);
            if (blend)
                gl->glDisable(GL_BLEND);
        }
    }
    if (flags.points) {
        if (GlProgram* program = useModelProgram(features, world, frame, camera)) {
            program->set(*gl, "uShade", int(eShadePoints));
            const float shade = flags.surface ? 0.3f : 1.0f; // dark on a surface, the material alone
            program->set(*gl, "uColor", material.color.r * shade, material.color.g * shade, material.color.b * shade,
                         1.0f);
            // Points read the vertices directly, without the index buffer.
            drawShare(GL_POINTS, 0, mesh.vertexCount, false);
        }
    }
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
}

// A closed surface seen through its front: the nearest back face opaque,
// then the nearest front face over it, translucent. The front faces' depth
// goes in first, so a farther front face never blends over a nearer one and
// the two layers show in their true order whatever the faces' order.
void SceneRendererPrivate::drawSeeThrough(GlProgram& program, const Objects::RawMaterial& material, float opacity,
                                          const std::function<void()>& drawFaces)
{
    // Each of the three passes moves the frame's position on by its full index count. The state
    // for them is set again in every call, so a split frame may stop within a pass or between two.
    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(GL_FRONT);
    program.set(*gl, "uColor", material.color.r, material.color.g, material.color.b, 1.0f);
    drawFaces();
    gl->glCullFace(GL_BACK);
    // Writes depth only. Afterwards the buffer holds the nearest surface, front or back, while the
    // colours are still those of the back faces.
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawFaces();
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depths are in place, so the last pass only tests against them: GL_LEQUAL lets the
    // nearest front faces through and drops those farther away.
    gl->glDepthMask(GL_FALSE);
    gl->glEnable(GL_BLEND);
    program.set(*gl, "uColor", material.color.r, material.color.g, material.color.b, opacity);
    drawFaces();
    gl->glDisable(GL_BLEND);
    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_CULL_FACE);
}

// Draws the selected faces a second time over the surface, blended by the colour's alpha. The
// shade uses the same light as the surface but not the back-face tint.
void SceneRendererPrivate::drawHighlight(const GpuMesh& mesh, const SelectionBuffers& selection,
                                         const Objects::Color4& color, GlProgram& program)
{
    program.set(*gl, "uShade", int(eShadeHighlight));
    program.set(*gl, "uColor", color.r, color.g, color.b, std::clamp(color.a, 0.0f, 1.0f));
    gl->glEnable(GL_BLEND);
    gl->glEnable(GL_POLYGON_OFFSET_FILL); // as the face highlight's
    gl->glPolygonOffset(-1.0f, -1.0f);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, selection.highlight);
    drawElements(GL_TRIANGLES, 0, selection.highlightCount);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDisable(GL_BLEND);
}

void SceneRendererPrivate::drawFaceHighlight(const GpuMesh& mesh, const FaceHighlightBuffers& highlight,
                                             GlProgram& program)
{
    program.set(*gl, "uShade", int(eShadeHighlight));
    gl->glEnable(GL_BLEND);
    // Pulled towards the eye: the surface under it may have been drawn by
    // another program (the wireframe's), whose depths need not match to the bit.
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    gl->glPolygonOffset(-1.0f, -1.0f);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, highlight.indices);
    // A face in two groups is drawn twice at the same depth, and GL_LEQUAL lets the second pass,
    // so the later group blends over the earlier one.
    for (const FaceHighlightBuffers::Range& range : highlight.ranges) {
        const Objects::Color4& c = range.color;
        program.set(*gl, "uColor", c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f));
        drawElements(GL_TRIANGLES, range.firstIndex, range.indexCount);
    }
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glDisable(GL_BLEND);
}

// Returns the index buffer for the frame's coloured faces, rebuilt only when the mesh upload, the
// highlight or the isolation has changed. The mesh's vertex array must be bound, as the upload
// goes through its element binding.
const FaceHighlightBuffers* SceneRendererPrivate::faceHighlightFor(const QvmModel& model, const GpuMesh& mesh,
                                                                   const FrameSettings& frame)
{
    const FaceHighlight* wanted = frame.faceHighlight.get();
    // Face numbers hold only for the mesh version they were taken from. Another version gets no
    // highlight, which is better than colour on the wrong faces.
    if (wanted == nullptr || wanted->modelId != model.getModelId() || wanted->meshVersion != mesh.version)
        return nullptr;
    const ARenderNode* key = &model;
    const AutoPtr<QvmSelectionSet> isolation = frame.selection ? frame.selection->getIsolationSet() : nullptr;
    // Stays 0 without isolation, so that a plain change of the selection does not rebuild the
    // highlight.
    const uint64_t isolationChanges = isolation ? frame.selection->changeCount() : 0;
    FaceHighlightBuffers& buffers = m_faceHighlights[key];
    if (buffers.meshSerial != mesh.serial || buffers.serial != wanted->serial || buffers.isolationSet != isolation.get()
        || buffers.isolationChanges != isolationChanges) {
        buffers.meshSerial = mesh.serial;
        buffers.serial = wanted->serial;
        buffers.isolationSet = isolation.get();
        buffers.isolationChanges = isolationChanges;
        const size_t faceCount = mesh.faceCount();
        // Faces that isolation hides stay hidden.
        std::vector<bool> shown;
        if (isolation) {
            shown.assign(faceCount, false);
            for (uint32_t face : isolation->faces(key))
                if (face < faceCount)
                    shown[face] = true;
        }
        std::vector<uint32_t> indices;
        buffers.ranges.clear();
        for (const FaceHighlight::Group& group : wanted->groups) {
            FaceHighlightBuffers::Range range;
            range.color = group.color;
            range.firstIndex = uint32_t(indices.size());
            // A face must exist in this mesh, have its three corners (faceTexture of -1 or more)
            // and not be hidden by isolation.
            for (uint32_t face : group.faces)
                if (face < faceCount && mesh.faceTexture[face] >= -1 && (shown.empty() || shown[face]))
                    for (int k = 0; k < 3; ++k)
                        indices.push_back(mesh.faceCorners[3 * size_t(face) + size_t(k)]);
            range.indexCount = uint32_t(indices.size()) - range.firstIndex;
            // A group with no face left gets no range. If that goes for all of them, the method
            // returns null and nothing is drawn.
            if (range.indexCount > 0)
                buffers.ranges.push_back(range);
        }
        // The element buffer binding is vertex-array state: upload under the mesh's own array.
        if (buffers.indices == 0)
            gl->glGenBuffers(1, &buffers.indices);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                         indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    }
    return buffers.ranges.empty() ? nullptr : &buffers;
}

// Keeps two index buffers per model: the selected faces, and the faces isolation leaves visible.
// Both are rebuilt together when the upload, the change count or one of the sets differs from the
// last time. Null comes back only for a frame without a selection manager; with nothing selected,
// the entry has a highlightCount of 0.
const SelectionBuffers* SceneRendererPrivate::selectionFor(const QvmModel& model, const GpuMesh& mesh,
                                                           const FrameSettings& frame)
{
    if (!frame.selection)
        return nullptr;
    const ARenderNode* key = &model;
    SelectionBuffers& buffers = m_selection[key];
    const uint64_t changes = frame.selection->changeCount();
    const AutoPtr<QvmSelectionSet> selected = frame.selection->getSelectionSet();
    const AutoPtr<QvmSelectionSet> isolation = frame.selection->getIsolationSet();
    if (buffers.meshSerial == mesh.serial && buffers.changeCount == changes && buffers.selectionSet == selected.get()
        && buffers.isolationSet == isolation.get())
        return &buffers;
    buffers.meshSerial = mesh.serial;
    buffers.changeCount = changes;
    buffers.selectionSet = selected.get();
    buffers.isolationSet = isolation.get();

    const size_t faceCount = mesh.faceCount();
    std::vector<bool> shown;
    // Isolation counts as on even if its set holds no face of this model. Then no entry of shown
    // is true, visibleRanges stays empty and none of the model's triangles are drawn.
    buffers.isolated = bool(isolation);
    if (buffers.isolated) {
        shown.assign(faceCount, false);
        for (uint32_t face : isolation->faces(key))
            if (face < faceCount)
                shown[face] = true;
    }
    std::vector<uint32_t> highlight;
    if (selected)
        for (uint32_t face : selected->faces(key))
            if (face < faceCount && mesh.faceTexture[face] >= -1 && (shown.empty() || shown[face]))
                for (int k = 0; k < 3; ++k)
                    highlight.push_back(mesh.faceCorners[3 * size_t(face) + size_t(k)]);
    // Makes the buffer on first use and replaces its content after that. An empty list still
    // leaves a valid buffer to bind.
    auto upload = [this](GLuint& buffer, const std::vector<uint32_t>& indices) {
        if (buffer == 0)
            gl->glGenBuffers(1, &buffer);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                         indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    };
    // The element buffer binding is vertex-array state: upload under the mesh's own array.
    upload(buffers.highlight, highlight);
    buffers.highlightCount = uint32_t(highlight.size());
    buffers.visibleRanges.clear();
    if (buffers.isolated) {
        // GroupFacesByTexture takes a MeshArrays but reads just these two members, so the others
        // stay empty.
        MeshArrays faces;
        faces.faceCorners = mesh.faceCorners;
        faces.faceTexture = mesh.faceTexture;
        std::vector<uint32_t> visible;
        GroupFacesByTexture(faces, shown, visible, buffers.visibleRanges);
        upload(buffers.visible, visible);
    }
    // The uploads left a selection buffer in the mesh's vertex array; the full mesh's indices go
    // back in before the caller draws.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    return &buffers;
}

// Nodes of lower priority are drawn first. The stable sort keeps the scene's order among equal
// priorities, so their overlap does not flicker from frame to frame.
void SceneRendererPrivate::drawNodes(QvmScene* scene, SceneItemType type, const FrameCamera& camera, float ambient)
{
    std::vector<AutoPtr<ARenderNode>> items = scene->items(type);
    std::stable_sort(items.begin(), items.end(), [](const AutoPtr<ARenderNode>& a, const AutoPtr<ARenderNode>& b) {
        return a->priority() < b->priority();
    });
    for (const auto& item : items)
        if (item && item->isVisible())
            drawNode(*item, camera, ambient);
}

// Draws one node as a single draw of 3 positions, whatever its size, so a split frame can stop
// before or after a node but not inside it.
void SceneRendererPrivate::drawNode(const ARenderNode& node, const FrameCamera& camera, float ambient)
{
    const GpuNode* gpu = GpuStore::instance().nodeFor(node, *gl);
    if (!gpu)
        return;
    const Matrix4f placed = EffectiveNodeMatrix(node, camera.wholeView);
    const bool screenSpace = IsScreenSpaceNode(node);
    // A screen-space node's matrix already leads to the clip space of the whole image and lacks
    // only the crop. For other nodes the crop is part of camera.projection.
    const Matrix4f clip = screenSpace ? camera.crop * placed : camera.projection * camera.view * placed;
    if (!MatrixIsFinite(clip))
        return;
    const Matrix4f modelView = screenSpace ? Matrix4f() : camera.view * placed;
    const Hwx::vec4<float> color = node.color();
    m_node.use(*gl);
    m_node.set(*gl, "uClipMatrix", clip);
    m_node.set(*gl, "uModelView", modelView);
    m_node.setNormalMatrix(*gl, "uNormalMatrix", modelView);
    m_node.set(*gl, "uColor", color.x, color.y, color.z, color.w);
    m_node.set(*gl, "uVertexColors", gpu->hasColors ? 1 : 0);
    // Lighting needs normals and a position in front of the camera; a screen-space node has no
    // such position.
    m_node.set(*gl, "uLit", node.isLit() && gpu->hasNormals && !screenSpace ? 1 : 0);
    m_node.set(*gl, "uTextured", gpu->texture != 0 ? 1 : 0);
    m_node.set(*gl, "uAmbient", std::clamp(ambient, 0.0f, 1.0f));
    m_node.set(*gl, "uTexture", 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, gpu->texture);
    // Called even when takeDraw refuses the draw below. The serial must be noted in each call, for
    // the comparison in drawFrame and to keep the array from being swept.
    gl->glBindVertexArray(vertexArrayFor(*gpu));

    // A texture counts as translucent without a look at its pixels. Vertex colours are searched
    // for the first alpha below 1, in each call that reaches this node.
    bool translucent = gpu->texture != 0 || color.w < 1.0f;
    if (gpu->hasColors) {
        const auto geometry = node.geometry();
        translucent = translucent
                      || std::any_of(geometry->colors.begin(), geometry->colors.end(),
                                     [](const Hwx::vec4<float>& c) { return c.w < 1.0f; });
    }
    if (translucent)
        gl->glEnable(GL_BLEND);
    const bool isLine = gpu->primitive == GL_LINES || gpu->primitive == GL_LINE_STRIP || gpu->primitive == GL_LINE_LOOP;
    if (isLine) {
        // A width the context does not accept is a GL error, so it is held to the range read in
        // initialize: on a context with 1 to 1, a width of 5 is drawn as 1.
        gl->glLineWidth(std::clamp(node.lineWidth(), m_lineWidths[0], m_lineWidths[1]));
    }
    if (takeDraw()) {
        if (gpu->indexed)
            gl->glDrawElements(gpu->primitive, GLsizei(gpu->count), GL_UNSIGNED_INT, nullptr);
        else
            gl->glDrawArrays(gpu->primitive, 0, GLsizei(gpu->count));
    }
    if (isLine)
        gl->glLineWidth(1.0f);
    if (translucent)
        gl->glDisable(GL_BLEND);
}

// Builds the widget anew in each call, in pixels of the whole image, so its size does not change
// with the zoom. Nothing is drawn when the pivot cannot be projected.
void SceneRendererPrivate::drawPivot(const FrameSettings& frame, const FrameCamera& camera)
{
    double x = 0, y = 0, depth = 0;
    const Objects::Vector3<double> pivot(frame.pivot.x, frame.pivot.y, frame.pivot.z);
    if (!CameraMath::ProjectToPixel(frame.view, frame.projection, float(frame.width), float(frame.height), pivot, x, y,
                                    &depth))
        return;
    // Two discs in pixels, the seam behind the core, on top of everything.
    std::vector<float> vertices; // x, y, depth, r, g, b, a
    auto disc = [&](float radius, const Objects::Color4& c) {
        // Each segment is a triangle of its own: 32 segments make 96 vertices per disc and 192 for
        // both. The end angle of one segment is computed like the start angle of the next, so they
        // meet without a gap.
        for (int i = 0; i < kPivotSegments; ++i) {
            const float a0 = float(kTwoPi * i / kPivotSegments);
            const float a1 = float(kTwoPi * (i + 1) / kPivotSegments);
            const float points[3][2] = {{float(x), float(y)},
                                        {float(x) + radius * std::cos(a0), float(y) + radius * std::sin(a0)},
                                        {float(x) + radius * std::cos(a1), float(y) + radius * std::sin(a1)}};
            for (const auto& p : points)
                vertices.insert(vertices.end(), {p[0], p[1], 0.0f, c.r, c.g, c.b, c.a});
        }
    };
    disc(kPivotSeamPixels, frame.pivotSeam);
    disc(kPivotCorePixels, frame.pivotCore);
    gl->glBindVertexArray(m_streamVertexArray);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    // 28 bytes per vertex: the position at byte 0, the colour at byte 12. Normal and UV stay
    // disabled in this vertex array and read the context's constants.
    const GLsizei stride = 7 * sizeof(float);
    gl->glEnableVertexAttribArray(eAttribPosition);
    gl->glVertexAttribPointer(eAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl->glEnableVertexAttribArray(eAttribColor);
    gl->glVertexAttribPointer(eAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const GLvoid*>(3 * sizeof(float)));
    // Pixels go to the clip space of the whole image and then to the tile's, so a pivot on a tile
    // border shows its proper part in both tiles.
    const Matrix4f clip = camera.crop * PixelsToClip(float(frame.width), float(frame.height));
    m_node.use(*gl);
    m_node.set(*gl, "uClipMatrix", clip);
    m_node.set(*gl, "uModelView", Matrix4f());
    m_node.setNormalMatrix(*gl, "uNormalMatrix", Matrix4f());
    m_node.set(*gl, "uVertexColors", 1);
    m_node.set(*gl, "uLit", 0);
    m_node.set(*gl, "uTextured", 0);
    // Without a depth test the order in the buffer decides, so the core, added second, covers the
    // middle of the seam.
    gl->glDisable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    if (takeDraw())
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 7));
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
}

// Gives the vertex array for an upload, made on first use. On a hit nothing is bound, so the
// caller binds the returned id. The serial is noted twice: in the set that protects the array from
// the sweep, and in the list that shows a changed scene.
GLuint SceneRendererPrivate::vertexArrayFor(const GpuMesh& mesh)
{
    m_usedSerials.insert(mesh.serial);
    m_callSerials.push_back(mesh.serial);
    VertexArray& array = m_vertexArrays[mesh.serial];
    if (array.id != 0 && array.occlusion == mesh.occlusion)
        return array.id;
    if (array.id == 0)
        gl->glGenVertexArrays(1, &array.id);
    array.occlusion = mesh.occlusion;
    gl->glBindVertexArray(array.id);
    Attribute(*gl, mesh.positions, eAttribPosition, 3, GL_FLOAT, false);
    Attribute(*gl, mesh.normals, eAttribNormal, 3, GL_FLOAT, false);
    // Colours are bytes here and normalised on reading, so 255 arrives as 1.0; a node's colours
    // are floats.
    Attribute(*gl, mesh.colors, eAttribColor, 4, GL_UNSIGNED_BYTE, true);
    Attribute(*gl, mesh.uvs, eAttribUV, 2, GL_FLOAT, false);
    Attribute(*gl, mesh.occlusion, eAttribOcclusion, 1, GL_FLOAT, false);
    // The vertex array remembers this binding, which is why code that binds another index buffer
    // has to put mesh.indices back.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return array.id;
}

// As for meshes, but without a check for changed buffers: a node has no occlusion buffer, and an
// array that exists is taken as it is.
GLuint SceneRendererPrivate::vertexArrayFor(const GpuNode& node)
{
    m_usedSerials.insert(node.serial);
    m_callSerials.push_back(node.serial);
    VertexArray& array = m_vertexArrays[node.serial];
    if (array.id != 0)
        return array.id;
    gl->glGenVertexArrays(1, &array.id);
    gl->glBindVertexArray(array.id);
    Attribute(*gl, node.positions, eAttribPosition, 3, GL_FLOAT, false);
    Attribute(*gl, node.normals, eAttribNormal, 3, GL_FLOAT, false);
    Attribute(*gl, node.colors, eAttribColor, 4, GL_FLOAT, false);
    Attribute(*gl, node.uvs, eAttribUV, 2, GL_FLOAT, false);
    Attribute(*gl, 0, eAttribOcclusion, 1, GL_FLOAT, false);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, node.indices);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return array.id;
}

// Lowering m_limit stops the later draws of this call without a look at the clock, while their
// positions are still counted.
bool SceneRendererPrivate::stopsAt(uint64_t position)
{
    if (!m_drewThisCall || !m_turnEnd.hasExpired())
        return false;
    m_limit = position;
    return true;
}

// Tells whether a draw that cannot be divided belongs to this call. With m_done at 6, the draws at
// 0 and 3 are refused and the one at 6 goes ahead.
bool SceneRendererPrivate::takeDraw(uint64_t cost)
{
    const uint64_t begin = m_position;
    // Advances even for a draw that is refused, so a draw has the same position in each call of
    // the frame. A draw must therefore not be left out for a reason that varies between calls.
    m_position += cost;
    // stopsAt comes last because it changes m_limit: asked about a position below m_done, it could
    // end the call before the point already reached.
    if (begin < m_done || begin >= m_limit || stopsAt(begin))
        return false;
    m_drewThisCall = true;
    return true;
}

void SceneRendererPrivate::drawShare(GLenum mode, uint32_t first, uint32_t count, bool indexed)
{
    // A point counts as 3 positions and an index as 1: 100 points take 300 positions, which keeps
    // the total a multiple of 3.
    const uint64_t perUnit = indexed ? 1 : 3;
    const uint64_t begin = m_position;
    const uint64_t end = begin + uint64_t(count) * perUnit;
    // Moved to the end before the loop, so that leaving early still counts the whole range.
    m_position = end;
    // Positions stay multiples of 3, so triangles are never cut.
    for (uint64_t from = std::max(begin, m_done); from < std::min(end, m_limit);) {
        // The clock is asked before each piece, so a call can overrun its deadline by the piece in
        // progress.
        if (stopsAt(from))
            return;
        const uint64_t to = std::min({end, m_limit, from + kIndicesPerPiece});
        // Turns a position back into an index. For a range with first 900 that begins at position
        // 6, continuing at 49,158 gives 900 + 49,152 = 50,052; for points the distance is divided
        // by 3 and gives 16,384.
        const uint32_t pieceFirst = first + uint32_t((from - begin) / perUnit);
        const uint32_t pieceCount = uint32_t((to - from + perUnit - 1) / perUnit);
        if (indexed)
            gl->glDrawElements(mode, GLsizei(pieceCount), GL_UNSIGNED_INT, IndexOffset(pieceFirst));
        else
            gl->glDrawArrays(mode, GLint(pieceFirst), GLsizei(pieceCount));
        m_drewThisCall = true;
        from = to;
    }
}

// Deletes what this call did not use. A call that continues a frame also walks the whole scene and
// notes the serials of draws it skips, so arrays survive from part to part.
void SceneRendererPrivate::sweepContextObjects()
{
    // Arrays of uploads not drawn this frame are made again when needed.
    for (auto it = m_vertexArrays.begin(); it != m_vertexArrays.end();) {
        if (m_usedSerials.count(it->first) == 0) {
            gl->glDeleteVertexArrays(1, &it->second.id);
            it = m_vertexArrays.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_selection.begin(); it != m_selection.end();) {
        // Goes by the mesh the buffers were built for: they are deleted once that upload is no
        // longer drawn, for instance when the model is hidden or removed.
        if (m_usedSerials.count(it->second.meshSerial) == 0) {
            gl->glDeleteBuffers(1, &it->second.highlight);
            gl->glDeleteBuffers(1, &it->second.visible);
            it = m_selection.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_faceHighlights.begin(); it != m_faceHighlights.end();) {
        if (m_usedSerials.count(it->second.meshSerial) == 0) {
            gl->glDeleteBuffers(1, &it->second.indices);
            it = m_faceHighlights.erase(it);
        } else {
            ++it;
        }
    }
}

SceneRenderer::SceneRenderer() : d(std::make_unique<SceneRendererPrivate>()) {}

// The GL objects are deleted only with their own context current, as in another one the same names
// could belong to other objects. Make the context current before destroying the renderer.
SceneRenderer::~SceneRenderer()
{
    if (d->initialized && QOpenGLContext::currentContext() == d->context)
        d->release();
}

// A second call changes nothing and returns true.
bool SceneRenderer::initialize(QString* error)
{
    if (d->initialized)
        return true;
    return d->initialize(error);
}

bool SceneRenderer::isInitialized() const
{
    return d->initialized;
}

// A deadline that never expires makes one call draw everything. The restart drops a frame that
// drawFramePart left open.
bool SceneRenderer::drawFrame(QvmScene* scene, const FrameSettings& frame)
{
    return d->drawFrame(scene, frame, QDeadlineTimer(QDeadlineTimer::Forever), true, nullptr);
}

// Call it until `complete` comes back true. Changed uploads and occlusion start the frame over by
// themselves, but a moved camera or changed settings do not show in the serials, so pass restart
// for those.
bool SceneRenderer::drawFramePart(QvmScene* scene, const FrameSettings& frame, const QDeadlineTimer& turnEnd,
                                  bool restart, bool* complete)
{
    return d->drawFrame(scene, frame, turnEnd, restart, complete);
}

// Speaks of the last call that got past checkTarget, which is where the flag is cleared; a refused
// call leaves the earlier answer.
bool SceneRenderer::lastFrameShowsCurrentMeshes() const
{
    return !d->meshesDeferred;
}

double FrameTurnBudgetMs()
{
    return g_turnBudgetMs;
}

// Zero, a negative value or NaN brings back the default of 20 ms.
void SetFrameTurnBudgetMs(double milliseconds)
{
    g_turnBudgetMs = milliseconds > 0.0 ? milliseconds : kDefaultTurnBudgetMs;
}

// Does nothing unless the renderer's own context is current, and isInitialized then stays true.
// After a release, initialize can be called again.
void SceneRenderer::releaseResources()
{
    if (d->initialized && QOpenGLContext::currentContext() == d->context)
        d->release();
}

} // namespace Mavix::Graphics
