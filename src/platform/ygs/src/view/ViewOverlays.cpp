/*
 * Decides for each frame which screen-space nodes are drawn over a view's scene, and rebuilds a
 * node's content only when it has changed. The entry point is collect, which consults the camera,
 * the settings and the main model, refreshes the nodes that apply and appends them to the frame.
 * Text is painted into an image that becomes the texture of a quad of the same pixel size, with a
 * remembered key telling whether that work can be skipped. While the mesh is locked or occlusion
 * is still being computed, another frame is requested through AnnounceDerivedGeometryReady.
 */
#include "view/ViewOverlays.h"

#include "model/ModelHolder.h"
#include "render/DerivedGeometry.h"
#include "view/ViewRenderSettingController.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <shared_mutex>

namespace Mavix::Graphics {

using Geometry = Hwx::Graphics::ARenderNode::Geometry;
using Hwx::vec2;
using Hwx::vec3;
using Hwx::vec4;

namespace {

constexpr int kLabelMargin = 8;
constexpr int kStatusPixelSize = 13;
constexpr int kProgressCorner = 3; // bottom left, clear of the status message
constexpr int kProgressFrameMs = 250;
constexpr int kLogoPixelSize = 48;
constexpr float kLogoAlpha = 0.12f;
// Serves both as the layout area for measuring text and as the limit for each image side, so a
// label takes at most 4096 x 4096 x 4 bytes, or 64 MiB.
constexpr int kMaxLabelSide = 4096;

Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> NewOverlayNode()
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode());
    node->setLit(false);
    node->setPickable(false);
    node->setPriority(Hwx::Graphics::ARenderNode::PriorityOverlay);
    return node;
}

// White text, on a translucent dark box when boxed; straight alpha, top row first.
QImage LabelImage(const QString& text, int pixelSize, float alpha, bool boxed)
{
    QFont font;
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, kMaxLabelSide, kMaxLabelSide), Qt::AlignLeft | Qt::AlignTop, text);
    // Integer division: 13 pixel text gets 13 / 3 + 1 = 5 pixels on each side, 48 pixel text gets
    // 17.
    const int padding = pixelSize / 3 + 1;
    const int width = std::min(bounds.width() + 2 * padding, kMaxLabelSide);
    const int height = std::min(bounds.height() + 2 * padding, kMaxLabelSide);
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled even when no box is wanted. The box
    // has half the text's alpha.
    canvas.fill(boxed ? QColor::fromRgbF(0, 0, 0, qreal(alpha) * 0.5) : QColor(Qt::transparent));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, qreal(alpha)));
    painter.drawText(canvas.rect(), Qt::AlignCenter, text);
    // Painting ends before the conversion reads the canvas.
    painter.end();
    return canvas.convertToFormat(QImage::Format_RGBA8888);
}

// Top left pixel of a label, with y growing downwards. A 100 x 23 label at corner 2 of a 1280 x
// 720 view starts at (1172, 689). Nothing is clamped, so a label larger than the view gets a
// negative origin.
QPointF LabelOrigin(int corner, int labelWidth, int labelHeight, int width, int height)
{
    switch (corner) {
    case 0: return QPointF(kLabelMargin, kLabelMargin);
    case 1: return QPointF(width - labelWidth - kLabelMargin, kLabelMargin);
    case 2: return QPointF(width - labelWidth - kLabelMargin, height - labelHeight - kLabelMargin);
    case 3: return QPointF(kLabelMargin, height - labelHeight - kLabelMargin);
    default: return QPointF((width - labelWidth) / 2.0, (height - labelHeight) / 2.0);
    }
}

} // namespace

ViewOverlays::ViewOverlays()
    : m_zoomRectangle(NewOverlayNode()), m_status(NewOverlayNode()), m_logo(NewOverlayNode()),
      m_progress(NewOverlayNode())
{
    // Set once here, because updateZoomRectangle replaces only the geometry.
    m_zoomRectangle->setColor(vec4<float>{1, 1, 1, 0.9f});
    m_zoomRectangle->setLineWidth(1.0f);
}

void ViewOverlays::collect(FrameSettings& frame, const ViewRenderSettingController& settings,
                           const CameraController& camera, QvmScene* scene, double lastFrameMs)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (camera.windowZoomRectangle(left, top, right, bottom)) {
        updateZoomRectangle(left, top, right, bottom);
        frame.overlays.push_back(m_zoomRectangle.get());
    }
    const bool hasModel = scene != nullptr && scene->getMainModel() != nullptr;
    if (settings.isStatusMessageShown() && hasModel) {
        bool busy = false;
        const QString text = statusText(scene, lastFrameMs, &busy);
        // The stored text is replaced only by a complete reading, so a busy mesh does not blank
        // the message.
        if (busy)
            AnnounceDerivedGeometryReady(); // the counts in one more frame; the last ones meanwhile
        else
            m_statusText = text;
        updateLabel(*m_status, m_statusShown, m_statusText, settings.statusMessageCorner(), kStatusPixelSize, 1.0f,
                    frame.width, frame.height);
        frame.overlays.push_back(m_status.get());
    }
    const auto* own = hasModel ? dynamic_cast<const QvmModel*>(scene->getMainModel()) : nullptr;
    // A negative value means there is no progress to show; zero already draws the label.
    const float progress = settings.isAmbientOcclusion() && own != nullptr
                               ? DerivedGeometry::instance().occlusionProgress(own->holder())
                               : -1.0f;
    if (progress >= 0.0f) {
        // The cast truncates, so 0.426 shows as 42% and the label is rasterised again only when
        // the whole percentage changes.
        updateLabel(*m_progress, m_progressShown, QStringLiteral("Ambient occlusion %1%").arg(int(progress * 100.0f)),
                    kProgressCorner, kStatusPixelSize, 1.0f, frame.width, frame.height);
        frame.overlays.push_back(m_progress.get());
        // A few frames a second show it moving; more would take time from the computation.
        if (!*m_progressFramePending) {
            *m_progressFramePending = true;
            // The flag lets one timer wait at a time, however many frames are drawn within the 250
            // ms.
            QTimer::singleShot(kProgressFrameMs, [pending = m_progressFramePending] {
                *pending = false;
                // The flag is cleared before this call, so a frame drawn from within it can
                // already arm the next timer.
                AnnounceDerivedGeometryReady();
            });
        }
    }
    if (settings.isStartupLogoShown() && !hasModel) {
        updateLabel(*m_logo, m_logoShown, QStringLiteral("Kelvra"), -1, kLogoPixelSize, kLogoAlpha, frame.width,
                    frame.height);
        frame.overlays.push_back(m_logo.get());
    }
}

QString ViewOverlays::statusText(QvmScene* scene, double lastFrameMs, bool* busy)
{
    if (busy)
        *busy = false;
    Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (model == nullptr)
        return QString();
    uint64_t faces = 0, vertices = 0;
    if (const auto* own = dynamic_cast<const QvmModel*>(model)) {
        // Declared before the lock, so the holder and its mutex outlive the lock on every return.
        const std::shared_ptr<ModelHolder> holder = own->holder();
        std::shared_lock<std::shared_mutex> lock(holder->mutex, std::try_to_lock);
        if (!lock.owns_lock()) {
            if (busy)
                *busy = true;
            return QString();
        }
        // Both counts are read under one lock and so describe the same mesh.
        faces = holder->data->mesh.n_faces();
        vertices = holder->data->mesh.n_vertices();
    } else {
        faces = model->getFaceCount();
        vertices = model->getVertexCount();
    }
    // The C locale keeps the digits independent of the user's system settings. A 16.66 ms frame
    // reads "Draw: 16.7 ms".
    const QLocale locale = QLocale::c();
    return QStringLiteral("Faces: %1   Vertices: %2   Draw: %3 ms")
        .arg(locale.toString(qulonglong(faces)), locale.toString(qulonglong(vertices)),
             QString::number(lastFrameMs, 'f', 1));
}

void ViewOverlays::updateZoomRectangle(int left, int top, int right, int bottom)
{
    const auto current = m_zoomRectangle->geometry();
    const vec3<float> corners[4] = {vec3<float>(float(left), float(top), 0), vec3<float>(float(right), float(top), 0),
                                    vec3<float>(float(right), float(bottom), 0),
                                    vec3<float>(float(left), float(bottom), 0)};
    // Exact comparison is enough, since the corners come from integer pixels. The node has no
    // geometry before the first drag.
    if (current && current->positions.size() == 4
        && std::equal(corners, corners + 4, current->positions.begin(),
                      [](const vec3<float>& a, const vec3<float>& b) { return a.x == b.x && a.y == b.y; }))
        return;
    auto outline = std::make_shared<Geometry>();
    // A loop closes itself from the fourth corner back to the first.
    outline->primitive = Geometry::LineLoop;
    outline->screenSpace = true;
    outline->positions.assign(corners, corners + 4);
    m_zoomRectangle->setGeometry(outline);
}

void ViewOverlays::updateLabel(Hwx::Graphics::ARenderNode& node, QString& shown, const QString& text, int corner,
                               int pixelSize, float alpha, int width, int height)
{
    // Pixel size and alpha are not part of the key, so a caller must keep them constant for a
    // given node; a change in them alone would not show. A key looks like "Ambient occlusion
    // 42%|3|1280x720".
    const QString key = QStringLiteral("%1|%2|%3x%4").arg(text).arg(corner).arg(width).arg(height);
    if (key == shown)
        return;
    shown = key;
    const QImage image = LabelImage(text, pixelSize, alpha, corner >= 0);
    // Rows are copied one by one into a tightly packed buffer, whatever the stride of the QImage.
    auto bytes = std::make_shared<std::vector<uint8_t>>(size_t(image.width()) * size_t(image.height()) * 4);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(bytes->data() + size_t(row) * size_t(image.width()) * 4, image.constScanLine(row),
                    size_t(image.width()) * 4);
    // The view size affects only this position, yet a resize also rasterises the text again
    // because it is in the key.
    const QPointF origin = LabelOrigin(corner, image.width(), image.height(), width, height);
    const float x0 = float(origin.x()), y0 = float(origin.y());
    const float x1 = x0 + float(image.width()), y1 = y0 + float(image.height());
    auto quad = std::make_shared<Geometry>();
    quad->primitive = Geometry::Triangles;
    quad->screenSpace = true;
    // Row 0 of the image is its top, at the smaller pixel y.
    quad->positions = {vec3<float>(x0, y1, 0), vec3<float>(x1, y1, 0), vec3<float>(x1, y0, 0), vec3<float>(x0, y0, 0)};
    quad->uvs = {vec2<float>{0, 1}, vec2<float>{1, 1}, vec2<float>{1, 0}, vec2<float>{0, 0}};
    // The two triangles share the diagonal from bottom left to top right.
    quad->indices = {0, 1, 2, 0, 2, 3};
    quad->rgba = std::move(bytes);
    quad->textureWidth = image.width();
    quad->textureHeight = image.height();
    // The text's alpha is already in the pixels, so the node's own colour stays opaque white.
    node.setColor(vec4<float>{1, 1, 1, 1});
    node.setGeometry(quad);
}

} // namespace Mavix::Graphics
