/*
 * Films the viewport's model into a video file, either along the key frames added or, without a
 * path, as one turn around the model. onStart checks the settings and then copies the view's look,
 * lens and turntable into members; doWork sets up an offscreen renderer and hands it to encode,
 * which draws, marks and encodes one frame after another. frameAt derives each frame from that
 * copy and the frame's index, so moving the view's camera later does not change the film. Drawing
 * is bound to the main thread, and both stages refuse to go on elsewhere.
 */
#include "tools/video/VideoTool.h"

#include "YgsLog.h"
#include "camera/CameraMath.h"
#include "capture/CaptureGeometry.h"
#include "capture/OffscreenRenderer.h"
#include "view/ViewRenderSettingController.h"

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <video/VideoSequenceEncoder.h>

#include <QFile>

#include <algorithm>

namespace Mavix::Graphics {
namespace {

// H.264 needs even sides; both codecs stop well below this.
constexpr int kMaxVideoSide = 8192;
constexpr int kMaxRate = 240;

void LogVideo(int32_t severity, const QString& text)
{
    YgsLog(severity, L"video: " + text.toStdWString());
}

// Null for a missing viewport as well as for a scene of another type, so the constructor can pass
// it on unchecked; checkSettings refuses the run later.
QvmScene* SceneOf(Viewport* viewport)
{
    return viewport != nullptr ? dynamic_cast<QvmScene*>(viewport->getScene()) : nullptr;
}

// The turntable's centre comes from here: the model's own bounds where there is a model, so that
// other things in the scene do not shift the centre.
Hwx::Objects::SBox3 ModelBounds(QvmScene* scene)
{
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> model = scene->getMainModelInternal();
    return model ? model->modelBounds() : scene->getBounds();
}

Video::Vec3 CentreOf(const Hwx::Objects::SBox3& bounds)
{
    const Hwx::vec3<double> c = bounds.Center();
    return Video::Vec3(float(c.x), float(c.y), float(c.z));
}

// Whether H.264 can be used is asked on each run, as it depends on the encoders present on the
// machine.
Mavix::Video::EVideoCodec CodecFor(Video::EContainer container)
{
    if (container == Video::EContainer::Avi)
        return Mavix::Video::EVideoCodec::Mpeg4;
    return Mavix::Video::VideoSequenceEncoder::isCodecAvailable(Mavix::Video::EVideoCodec::H264)
               ? Mavix::Video::EVideoCodec::H264
               : Mavix::Video::EVideoCodec::Mpeg4;
}

} // namespace

VideoTool::VideoTool(Viewport* viewport) : ToolBase(EQvmToolKind::Video, SceneOf(viewport)), m_viewport(viewport) {}

VideoTool::~VideoTool()
{
    // A run uses the members declared here, so it must have ended before they are destroyed.
    waitForIdle();
}

void VideoTool::setWidth(int width)
{
    // The setters store what they get; checkSettings judges the values together when a run starts,
    // so they can be set in any order.
    m_width = width;
}

void VideoTool::setHeight(int height)
{
    m_height = height;
}

void VideoTool::setRate(int fps)
{
    m_rate = fps;
}

void VideoTool::setDuration(int milliseconds)
{
    m_durationMs = milliseconds;
}

void VideoTool::setBackgroundColor(const Objects::Color3& color)
{
    m_background = color;
    // The flag, not the colour, decides in takeViewState. Until a colour is set, the film keeps
    // the background of the view.
    m_hasBackground = true;
}

void VideoTool::setTarget(const std::string& utf8Path)
{
    m_target = utf8Path;
}

void VideoTool::setWatermark(const std::wstring& imagePath)
{
    m_watermarkPath = imagePath;
}

void VideoTool::addKeyFrame(const Objects::Vector3<float>& eye, const Objects::Vector3<float>& target,
                            const Objects::Vector3<float>& up, int intervalMs, int displayMode)
{
    // Keys are filmed in the order they are added. Display mode 0 is replaced by 2, the default of
    // CameraKey.
    m_keys.push_back({eye, target, up, intervalMs, displayMode == 0 ? 2 : displayMode});
}

int32_t VideoTool::StartSequence()
{
    return StartOperation();
}

int32_t VideoTool::DoSequence()
{
    return DoOperation();
}

int32_t VideoTool::EndSequence()
{
    return EndOperation();
}

int32_t VideoTool::checkSettings() const
{
    // The order matters: the scene is asked for its model only once it is known to exist.
    if (m_viewport == nullptr || scene() == nullptr || scene()->getMainModel() == nullptr) {
        LogVideo(Core::eLogError, QStringLiteral("no viewport or no model to film"));
        return eOpInvalidInput;
    }
    // 1920 x 1080 passes and so does a side of 8192; 1921 x 1080 is refused for its odd width.
    if (m_width <= 0 || m_height <= 0 || m_width % 2 != 0 || m_height % 2 != 0 || m_width > kMaxVideoSide
        || m_height > kMaxVideoSide) {
        LogVideo(Core::eLogError, QStringLiteral("the size %1 x %2 is refused (even sides up to %3)")
                                      .arg(m_width)
                                      .arg(m_height)
                                      .arg(kMaxVideoSide));
        return eOpInvalidInput;
    }
    if (m_rate <= 0 || m_rate > kMaxRate) {
        LogVideo(Core::eLogError, QStringLiteral("the rate %1 is refused").arg(m_rate));
        return eOpInvalidInput;
    }
    const int64_t frames = Video::FrameCount(m_durationMs, m_rate);
    // A duration shorter than one frame ends here: 20 ms at 30 frames a second gives 0 frames.
    // Past this check there is at least one frame, so the divisions by the count in frameAt and
    // encode are sound.
    if (frames < 1 || frames > Video::kMaxFrames) {
        LogVideo(
            Core::eLogError,
            QStringLiteral("%1 ms at %2 frames a second gives %3 frames").arg(m_durationMs).arg(m_rate).arg(frames));
        return eOpInvalidInput;
    }
    if (m_target.empty()) {
        LogVideo(Core::eLogError, QStringLiteral("no file given"));
        return eOpInvalidInput;
    }
    if (Video::ContainerForPath(QString::fromStdString(m_target)) == Video::EContainer::Unsupported) {
        LogVideo(
            Core::eLogError,
            QStringLiteral("%1: only .avi, .mp4, .mov and .mkv are written").arg(QString::fromStdString(m_target)));
        return eOpNotSupported;
    }
    return eOpSuccess;
}

// Needs the viewport and the scene, so it may run only after checkSettings has accepted them.
void VideoTool::takeViewState()
{
    m_viewFrame = ViewportFrameSettings(*m_viewport);
    // The film has its own size; the viewport's would otherwise come along with the rest of its
    // settings.
    m_viewFrame.width = m_width;
    m_viewFrame.height = m_height;
    m_viewFrame.showPivot = false;
    // Handles, grids and boxes belong to the view, not to the film.
    m_viewFrame.includeDisplayAids = false;
    m_viewFrame.preferProxy = false;
    m_viewFrame.waitForMeshes = true; // every video frame shows the current meshes
    if (m_hasBackground) {
        // The colour fills every entry of the background, and the view's picture is removed so
        // that the colour alone is left.
        std::fill(std::begin(m_viewFrame.background), std::end(m_viewFrame.background), m_background);
        m_viewFrame.backgroundImage = QImage();
    }
    const CameraController& camera = *m_viewport->cameraController();
    // Both the field of view and the orthographic height are kept; frameAt uses the one that fits
    // the projection.
    m_perspective = camera.isPerspectiveProjection();
    m_fieldOfView = camera.getFieldOfView();
    m_orthoHeight = camera.cameraInfo().getOrthoHeight();

    // The default turntable circles the model's centre about the scene's up axis, starting from
    // where the view's camera stands.
    m_turntable.centre = CentreOf(ModelBounds(scene()));
    m_turntable.axis = scene()->getUCSUp();
    m_turntable.eye = camera.getEyePosition();
    m_turntable.up = camera.getUpVector();
    m_turntable.displayMode = m_viewFrame.displayMode;
    // A lone key without an interval replaces the turntable as a whole, including centre and axis,
    // so nothing of the view's camera position is left in it.
    if (Video::IsTurntableStart(m_keys))
        m_turntable = Video::TurntableFromKey(m_keys.front());
}

void VideoTool::loadWatermark()
{
    // Emptied first, so that the picture of an earlier run does not stay when the path has since
    // been cleared or cannot be read.
    m_watermark = QImage();
    if (m_watermarkPath.empty())
        return;
    const QString path = QString::fromStdWString(m_watermarkPath);
    QFile file(path);
    // Decoding from the bytes lets Qt tell the format by the content rather than by the file's
    // suffix. A picture that fails costs only the watermark, not the video.
    if (file.open(QIODevice::ReadOnly))
        m_watermark = QImage::fromData(file.readAll());
    if (m_watermark.isNull())
        LogVideo(Core::eLogWarning, QStringLiteral("the watermark %1 cannot be read; the video has none").arg(path));
}

int32_t VideoTool::onStart()
{
    const int32_t status = checkSettings();
    if (status != eOpSuccess)
        return status;
    // The check stands before takeViewState, which reads the viewport and its camera, so neither
    // is touched from another thread.
    if (!OffscreenRenderer::OnMainThread() || isAsyn()) {
        LogVideo(Core::eLogError, QStringLiteral("refused off the main thread and in asynchronous mode (drawing "
                                                 "stays on the GUI thread)"));
        return eOpNotSupported;
    }
    takeViewState();
    loadWatermark();
    return eOpSuccess;
}

FrameSettings VideoTool::frameAt(int64_t index, int64_t frames) const
{
    Video::CameraSample sample;
    if (m_keys.empty() || Video::IsTurntableStart(m_keys)) {
        // Divided by the count, not by the count less one as in FrameTime: with 120 frames each
        // step is 3 degrees and the last frame stands at 357. A film played in a loop thus does
        // not show its starting position twice in a row.
        sample = Video::SampleTurntable(m_turntable, double(index) / double(frames));
    } else {
        // The times depend on the keys and the duration alone, so they come out the same for each
        // frame of a run.
        const std::vector<double> times = Video::KeyTimes(m_keys, double(m_durationMs));
        sample = Video::SampleKeys(m_keys, times, Video::FrameTime(index, frames, double(m_durationMs)));
    }
    FrameSettings frame = m_viewFrame;
    frame.displayMode = sample.displayMode;
    frame.eye = sample.eye;
    frame.viewDirection = (sample.target - sample.eye).normalized();
    frame.view = CameraMath::LookAt(sample.eye, sample.target, sample.up);
    float nearPlane = 0.0f, farPlane = 0.0f;
    // The clip planes are fitted anew for each eye position and to the bounds of the whole scene,
    // not just the model, as other items may be in the picture too.
    Capture::ClipPlanesForBounds(sample.eye, frame.viewDirection, scene()->getBounds(), nearPlane, farPlane);
    // Taken from the size of the film, so a viewport of another shape does not distort the
    // picture.
    const float aspect = float(m_width) / float(m_height);
    frame.projection = m_perspective ? CameraMath::Perspective(m_fieldOfView, aspect, nearPlane, farPlane)
                                     : CameraMath::Orthographic(m_orthoHeight, aspect, nearPlane, farPlane);
    return frame;
}

// Opens the file, feeds it the frames in order and completes it; the first failure ends the run
// with its own status.
int32_t VideoTool::encode(OffscreenRenderer& renderer, int64_t frames)
{
    const QString path = QString::fromUtf8(m_target.c_str());
    const Video::EContainer container = Video::ContainerForPath(path);
    Mavix::Video::VideoSequenceEncoder encoder;
    if (!encoder.open(path, m_width, m_height, double(m_rate), CodecFor(container))) {
        LogVideo(Core::eLogError, QStringLiteral("%1 cannot be started: %2").arg(path, encoder.errorString()));
        return eOpIOError;
    }
    QString error;
    int reported = -1;
    for (int64_t index = 0; index < frames; ++index) {
        QImage image;
        if (!renderer.render(scene(), frameAt(index, frames), image, &error)) {
            // The encoder cannot know that drawing failed, so it is told to give up here; finish
            // is reached only when every frame has been added.
            encoder.cancel();
            LogVideo(Core::eLogError, QStringLiteral("frame %1 not drawn: %2").arg(index).arg(error));
            return eOpFailed;
        }
        // Drawn onto the finished frame, so the mark stays in its corner however the camera moves.
        // Without a watermark the image is null and the call does nothing.
        Video::CompositeWatermark(image, m_watermark);
        if (!encoder.addFrame(image)) {
            LogVideo(Core::eLogError, QStringLiteral("frame %1 not encoded: %2").arg(index).arg(encoder.errorString()));
            return eOpIOError;
        }
        // Counting the frame just done makes the last one report 100. Each percent is reported
        // once: of 300 frames the first two give 0 and the third gives 1. Starting from -1 lets
        // the 0 through as well.
        const int percent = int((index + 1) * 100 / frames);
        if (percent != reported) {
            reportProgress(percent);
            reported = percent;
        }
    }
    // Frames that were all accepted do not yet make a good file; the run succeeds only if
    // completing it does too.
    if (!encoder.finish()) {
        LogVideo(Core::eLogError, QStringLiteral("%1 not completed: %2").arg(path, encoder.errorString()));
        return eOpIOError;
    }
    return eOpSuccess;
}

int32_t VideoTool::doWork()
{
    // Asked again because onStart checked the thread it ran on itself, and this stage is a
    // separate call.
    if (!OffscreenRenderer::OnMainThread()) {
        LogVideo(Core::eLogError, QStringLiteral("refused off the main thread (drawing stays on the GUI thread)"));
        return eOpNotSupported;
    }
    // One renderer serves all frames and lasts as long as the run; it must be initialised before
    // encode draws with it.
    OffscreenRenderer renderer;
    QString error;
    if (!renderer.initialize(&error)) {
        LogVideo(Core::eLogError, error);
        return eOpNotSupported;
    }
    // The same formula and settings as in checkSettings, so the count is the one that was accepted
    // there as long as the settings stay unchanged.
    return encode(renderer, Video::FrameCount(m_durationMs, m_rate));
}

} // namespace Mavix::Graphics
