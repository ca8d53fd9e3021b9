/*
 * Turns a scene and a set of capture options into an image file in three stages: prepare() checks
 * the size and builds the frame, render() draws it, save() encodes it. A stage runs the one before
 * it when that has not been done, so a caller may set options and go straight to save(). Setters
 * that store a value clear both progress flags, which is what forces the new drawing. Options and
 * camera meet in m_frame, the one object handed to the renderer. Failures are logged and returned
 * as false.
 */
#include "capture/ImageCapture.h"

#include "YgsLog.h"
#include "capture/CaptureGeometry.h"

#include <Hwx/Graphics/QVMRenderNode.h>

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace Mavix::Graphics {
namespace {

// The bounding sphere fills this much of the smaller view extent in mode 1.
constexpr float kFitFactor = 0.9f;
// The one mode value buildFrame() tests; with any other the camera is used as it was given.
constexpr int kModeFitMainModel = 1;
// Textured, falling back to vertex colours, then solid, per model.
constexpr int kDefaultDisplayMode = 4;

void LogCapture(int32_t severity, const QString& text)
{
    YgsLog(severity, L"image capture: " + text.toStdWString());
}

// The suffix is compared in lower case, so "Shot.JPG" gives "jpg". A missing suffix or one without
// a writer gives PNG data, while the file name stays as asked.
QByteArray FormatForPath(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix))
        return suffix;
    return QByteArrayLiteral("png");
}

// Falls back to the bounds of the whole scene when there is no main model or its box is empty.
Hwx::Objects::SBox3 MainModelBounds(QvmScene* scene)
{
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> model = scene->getMainModelInternal();
    if (model) {
        const Hwx::Objects::SBox3 bounds = model->modelBounds();
        if (!bounds.IsEmpty())
            return bounds;
    }
    return scene->getBounds();
}

} // namespace

ImageCapture::ImageCapture(QvmScene* scene) : m_scene(scene)
{
    m_frame.includeDisplayAids = false;
    m_frame.displayMode = kDefaultDisplayMode;
}

// Leaves m_image alone, so image() still returns the previous drawing until the next successful
// render().
void ImageCapture::invalidate()
{
    m_prepared = false;
    m_rendered = false;
}

void ImageCapture::setMode(int mode)
{
    m_mode = mode;
    invalidate();
}

void ImageCapture::setIncludeDisplayAids(bool include)
{
    m_frame.includeDisplayAids = include;
    invalidate();
}

void ImageCapture::setCameraInfo(const Objects::CameraInfo& camera)
{
    m_camera = camera;
    invalidate();
}

// Stored unchecked; prepare() rounds the size and refuses it there. The initial 0 x 0 is refused
// too, so a size must be set first.
void ImageCapture::setSize(float width, float height)
{
    m_width = width;
    m_height = height;
    invalidate();
}

void ImageCapture::setBackgroundColor(int slot, const Objects::Color3& color)
{
    // A refused slot returns before invalidate(), so a finished drawing stays usable.
    if (slot < 0 || slot > 2) {
        LogCapture(Core::eLogWarning,
                   QStringLiteral("background slot %1 ignored (0 top, 1 middle, 2 bottom)").arg(slot));
        return;
    }
    m_frame.background[slot] = color;
    invalidate();
}

void ImageCapture::setDisplayMode(int mode)
{
    // Mode 0 is stored as 2, and frameSettings() reports it that way; other values pass through
    // unchecked.
    m_frame.displayMode = mode == 0 ? 2 : mode;
    invalidate();
}

void ImageCapture::setAmbientOcclusion(bool on)
{
    m_frame.ambientOcclusion = on;
    invalidate();
}

// Needs m_frame.width and m_frame.height already set, because the projection takes its aspect from
// them.
void ImageCapture::buildFrame()
{
    const QSize size(m_frame.width, m_frame.height);
    Objects::CameraInfo camera = m_camera;
    // The fit uses the main model alone, while the clip planes below come from the whole scene, so
    // objects around the model still count for them. With the factor 0.9 a sphere of radius 9 gets
    // an ortho height of 18 / 0.9 = 20.
    if (m_mode == kModeFitMainModel)
        camera = Capture::FitFrontView(camera, MainModelBounds(m_scene.get()), m_scene->getUCSUp(),
                                       m_scene->getUCSFront(), kFitFactor, size);
    const Capture::CameraFrame view = Capture::FrameFromCamera(camera, size, m_scene->getBounds());
    m_frame.view = view.view;
    m_frame.projection = view.projection;
    m_frame.eye = view.eye;
    m_frame.viewDirection = view.viewDirection;
    m_frame.showPivot = false;
    m_frame.selection = nullptr;
}

bool ImageCapture::prepare()
{
    if (!OffscreenRenderer::OnMainThread()) {
        LogCapture(Core::eLogError, QStringLiteral("refused off the main thread"));
        return false;
    }
    QSize size;
    if (!Capture::RoundedSize(m_width, m_height, size)) {
        LogCapture(Core::eLogError, QStringLiteral("the size %1 x %2 is refused").arg(m_width).arg(m_height));
        return false;
    }
    // A 20000 x 20000 image takes 1.6 billion bytes, reported as 1525 MiB, and is refused; 16384 x
    // 16384 is exactly 1024 MiB and passes. The check comes before any GL object is made.
    if (Capture::ImageBytes(size) > Capture::kImageBudgetBytes) {
        LogCapture(Core::eLogError, QStringLiteral("a %1 x %2 image needs %3 MiB, above the budget of %4 MiB")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(Capture::ImageBytes(size) >> 20)
                                        .arg(Capture::kImageBudgetBytes >> 20));
        return false;
    }
    QString error;
    if (!m_renderer.initialize(&error)) {
        LogCapture(Core::eLogError, error);
        return false;
    }
    m_frame.width = size.width();
    m_frame.height = size.height();
    buildFrame();
    m_prepared = true;
    // Preparing again asks for a new drawing even when no option changed. Changes in the scene
    // itself do not clear the flags, so this is the way to pick up moved bounds.
    m_rendered = false;
    return true;
}

bool ImageCapture::render()
{
    if (!m_prepared && !prepare())
        return false;
    QString error;
    QImage image;
    // Drawn into a local image and moved over on success, so a failure keeps the last good image.
    if (!m_renderer.render(m_scene.get(), m_frame, image, &error)) {
        LogCapture(Core::eLogError, error);
        return false;
    }
    m_image = std::move(image);
    m_rendered = true;
    return true;
}

bool ImageCapture::save(const std::wstring& path, int)
{
    const QString target = QString::fromStdWString(path);
    if (target.isEmpty()) {
        LogCapture(Core::eLogError, QStringLiteral("no file given"));
        return false;
    }
    // A finished drawing is reused, so saving to a second path encodes the same image without
    // drawing again.
    if (!m_rendered && !render())
        return false;
    const QByteArray format = FormatForPath(target);
    // Written beside the target and moved into place, so a failed write leaves no file.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        LogCapture(Core::eLogError, QStringLiteral("%1 cannot be written: %2").arg(target, file.errorString()));
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(m_image.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        LogCapture(Core::eLogError, QStringLiteral("%1 could not be written as %2: %3")
                                        .arg(target, QString::fromLatin1(format), writer.errorString()));
        return false;
    }
    // The target is replaced only here; until then an existing file of that name is untouched.
    if (!file.commit()) {
        LogCapture(Core::eLogError, QStringLiteral("%1 could not be completed: %2").arg(target, file.errorString()));
        return false;
    }
    return true;
}

const QImage& ImageCapture::image() const
{
    return m_image;
}

const FrameSettings& ImageCapture::frameSettings() const
{
    return m_frame;
}

} // namespace Mavix::Graphics
