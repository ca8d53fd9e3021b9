#include "ImageViewer.h"

#include "ui_ImageViewer.h"

#include <ui_base/toolbar/ImageViewerToolBar.h>

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QScrollBar>
#include <QThreadPool>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

constexpr double ZOOM_IN_FACTOR = 1.25;
constexpr double ZOOM_OUT_FACTOR = 0.8;
constexpr double TOLERANCE = 1e-5;
constexpr int MAX_SIDE = 10000;
constexpr int MIN_SIDE = 200;
// The preview is decoded at most this large on its longer side, so the first
// picture appears at once even for a very large photo.
constexpr int PREVIEW_SIDE = 1600;
// The full photo is held as 32-bit pixels; a hostile file may not ask for
// more than 256 MiB.
constexpr qint64 MAX_DECODED_PIXELS = 64LL * 1024 * 1024;
constexpr int TOOLBAR_CORNER_OFFSET = 51;

bool IsZero(double value)
{
    return std::abs(value) <= TOLERANCE;
}

bool Equals(double a, double b)
{
    return std::abs(a - b) <= TOLERANCE;
}

} // namespace

// What workers share with the viewer: the viewer, guarded, so a worker
// finishing after the viewer is gone posts nothing.
struct ViewerChannel {
    QMutex mutex;
    ImageViewer* viewer = nullptr;
};

// Scales are absolute (1.0 shows the photo's own pixels): a command names the
// scale it wants, never a step from a scale that a running rescale is about
// to change.
struct ImageViewerState {
    // The scale of the picture shown.
    double scale = 1.0;
    // Where the last command asked to be; zooms step from here.
    double targetScale = 1.0;
    // The scale the rescale under way makes; 0 while none runs.
    double runningScale = 0.0;
    // The target or the picture changed since the running rescale began.
    bool rescaleWanted = false;
    QImage source;
    bool sourceIsFull = false;
    QSize sourceSize;
    bool busy = false;
    bool decoding = false;
    int zoomRequest = ImageViewer::EZoomRequest_FitToView;
    QSize maximumSize = QSize(-1, -1);
    QSize minimumSize = QSize(-1, -1);
    double maximumScale = 10.0;
    double minimumScale = 0.1;
    QString currentPath;
    QStringList list;
    int index = 0;
    ImageViewerToolBar* toolbar = nullptr;
    std::shared_ptr<ViewerChannel> channel = std::make_shared<ViewerChannel>();
    quint64 decodeGeneration = 0;
    quint64 scaleGeneration = 0;
};

ImageViewer::ImageViewer(QWidget* parent, bool frameless)
    : DialogEx(parent, frameless), ui(std::make_unique<Ui::ImageViewer>()), s(std::make_unique<ImageViewerState>())
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ImageViewer"));
    }
    ui->setupUi(this);
    s->channel->viewer = this;
    connect(this, &ImageViewer::ImageScaled, this, [this](double) { UpdateButtons(); });
    ui->image_name_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->image_name_label->installEventFilter(this);
    SetMoveBarHeight(ui->image_name_label->height());
    EnableMouseTracking(true);
    s->toolbar = new ImageViewerToolBar(this);
    connect(s->toolbar, &ImageViewerToolBar::ZoomIn, this, &ImageViewer::OnZoomIn);
    connect(s->toolbar, &ImageViewerToolBar::ZoomOut, this, &ImageViewer::OnZoomOut);
    connect(s->toolbar, &ImageViewerToolBar::OriginalSize, this, &ImageViewer::OnOriginalSize);
    connect(s->toolbar, &ImageViewerToolBar::FitToView, this, &ImageViewer::OnFitToView);
    connect(s->toolbar, &ImageViewerToolBar::PrevImage, this, &ImageViewer::OnPrevImage);
    connect(s->toolbar, &ImageViewerToolBar::NextImage, this, &ImageViewer::OnNextImage);
    connect(s->toolbar, &ImageViewerToolBar::KeyReleased, this, &ImageViewer::OnKeyReleased);
    s->toolbar->show();
}

ImageViewer::~ImageViewer()
{
    // Work still running finishes on its own and finds no viewer to report to.
    QMutexLocker lock(&s->channel->mutex);
    s->channel->viewer = nullptr;
}

void ImageViewer::SetImage(const QString& path)
{
    s->list.append(path);
    s->index = s->list.size() - 1;
    LoadCurrentImage();
}

void ImageViewer::SetImage(const QStringList& paths, int index)
{
    if (paths != s->list) {
        s->list = paths;
    }
    s->index = index;
    LoadCurrentImage();
}

QStringList ImageViewer::ImageList() const
{
    return s->list;
}

int ImageViewer::CurrentIndex() const
{
    return s->index;
}

QString ImageViewer::CurrentPath() const
{
    return s->currentPath;
}

double ImageViewer::Scale() const
{
    return s->scale;
}

double ImageViewer::MinimumScale() const
{
    return s->minimumScale;
}

double ImageViewer::MaximumScale() const
{
    return s->maximumScale;
}

QSize ImageViewer::SourceSize() const
{
    return s->sourceSize;
}

QSize ImageViewer::DisplayedSize() const
{
    return ui->image_label->pixmap(Qt::ReturnByValue).size();
}

bool ImageViewer::IsBusy() const
{
    return s->busy || s->decoding;
}

bool ImageViewer::HasFullImage() const
{
    return s->sourceIsFull;
}

ImageViewerToolBar* ImageViewer::ToolBar() const
{
    return s->toolbar;
}

// Reads the file's header on the GUI thread for its size, then decodes a
// preview and the full photo on the pool. The picture of the photo left goes
// at once, with its rescale, so it never shows under the new photo's name.
void ImageViewer::LoadCurrentImage()
{
    if (s->index < 0 || s->index >= s->list.size()) {
        return;
    }
    s->currentPath = QFileInfo(s->list.at(s->index)).absoluteFilePath();
    ui->image_name_label->setToolTip(s->currentPath);
    UpdateNameLabel();
    DropRunningRescale();
    ui->image_label->clear();
    s->source = QImage();
    s->sourceIsFull = false;
    s->sourceSize = QImageReader(s->currentPath).size();
    if (!s->sourceSize.isValid() || qint64(s->sourceSize.width()) * s->sourceSize.height() > MAX_DECODED_PIXELS) {
        s->sourceSize = QSize();
    }
    UpdateScaleLimits();
    if (s->sourceSize.isEmpty()) {
        return;
    }
    const double target = StandingTargetScale();
    if (!IsZero(target)) {
        s->targetScale = target;
    }
    const quint64 generation = ++s->decodeGeneration;
    s->decoding = true;
    std::shared_ptr<ViewerChannel> channel = s->channel;
    const QString path = s->currentPath;
    const QSize full = s->sourceSize;
    QThreadPool::globalInstance()->start([channel, path, full, generation]() {
        const auto post = [&](const QImage& image, bool isFull) {
            QMutexLocker lock(&channel->mutex);
            if (channel->viewer) {
                QMetaObject::invokeMethod(channel->viewer, "OnImageDecoded", Qt::QueuedConnection,
                                          Q_ARG(quint64, generation), Q_ARG(QSize, full), Q_ARG(QImage, image),
                                          Q_ARG(bool, isFull));
            }
        };
        // The size was checked on the GUI thread: a file replaced since then is
        // not decoded, each reader checking the file it reads.
        if (std::max(full.width(), full.height()) > PREVIEW_SIDE) {
            QImageReader previewReader(path);
            if (previewReader.size() != full) {
                post(QImage(), true);
                return;
            }
            previewReader.setScaledSize(full.scaled(PREVIEW_SIDE, PREVIEW_SIDE, Qt::KeepAspectRatio));
            post(previewReader.read(), false);
        }
        QImageReader reader(path);
        post(reader.size() == full ? reader.read() : QImage(), true);
    });
}

void ImageViewer::OnImageDecoded(quint64 generation, const QSize& fullSize, const QImage& image, bool full)
{
    if (generation != s->decodeGeneration || fullSize != s->sourceSize) {
        return;
    }
    if (full) {
        s->decoding = false;
    }
    if (image.isNull()) {
        if (full && s->source.isNull()) {
            s->sourceSize = QSize();
            UpdateScaleLimits();
        }
        return;
    }
    s->source = image;
    s->sourceIsFull = full;
    if (isVisible()) {
        // Only the picture changes: it is made at the scale already asked for.
        RequestScale(s->targetScale);
    }
}

void ImageViewer::UpdateScaleLimits()
{
    const int w = s->sourceSize.isValid() ? s->sourceSize.width() : 0;
    const int h = s->sourceSize.isValid() ? s->sourceSize.height() : 0;
    s->maximumSize = QSize(std::max(w, MAX_SIDE), std::max(h, MAX_SIDE));
    s->minimumSize = QSize(std::min(w, MIN_SIDE), std::min(h, MIN_SIDE));
    if (h == 0 || w == 0) {
        s->minimumScale = 1.0;
        s->maximumScale = 1.0;
        return;
    }
    const double aspect = double(w) / h;
    s->minimumScale = aspect > double(s->minimumSize.width()) / s->minimumSize.height()
                          ? double(s->minimumSize.height()) / h
                          : double(s->minimumSize.width()) / w;
    s->maximumScale = std::sqrt(double(s->maximumSize.width()) * s->maximumSize.height() / aspect) / h;
}

double ImageViewer::FitScale() const
{
    if (s->sourceSize.isEmpty()) {
        return 0.0;
    }
    QRect area = ui->scrollArea->rect();
    if (ui->scrollArea->verticalScrollBar()->isVisible()) {
        area.setRight(area.right() - (ui->scrollArea->verticalScrollBar()->width() + 2));
    }
    if (ui->scrollArea->horizontalScrollBar()->isVisible()) {
        area.setBottom(area.bottom() - (ui->scrollArea->horizontalScrollBar()->height() + 2));
    }
    if (area.width() <= 0 || area.height() <= 0) {
        return 0.0;
    }
    const double w = s->sourceSize.width();
    const double h = s->sourceSize.height();
    return w / h > double(area.width()) / area.height() ? area.width() / w : area.height() / h;
}

double ImageViewer::ClampScale(double scale) const
{
    const QSize size(qRound(scale * s->sourceSize.width()), qRound(scale * s->sourceSize.height()));
    if (size.width() < s->minimumSize.width() || size.height() < s->minimumSize.height()) {
        return s->minimumScale;
    }
    if (qint64(size.width()) * size.height() > qint64(s->maximumSize.width()) * s->maximumSize.height()) {
        return s->maximumScale;
    }
    return scale;
}

// The scale a request asks for, within the photo's limits; 0 when it cannot
// be told.
double ImageViewer::TargetScale(int request) const
{
    double scale = 0.0;
    switch (request) {
    case EZoomRequest_FitToView: scale = FitScale(); break;
    case EZoomRequest_OriginalSize: scale = 1.0; break;
    case EZoomRequest_ZoomIn: scale = s->targetScale * ZOOM_IN_FACTOR; break;
    case EZoomRequest_ZoomOut: scale = s->targetScale * ZOOM_OUT_FACTOR; break;
    case EZoomRequest_KeepScale: scale = s->targetScale; break;
    default: return 0.0;
    }
    if (IsZero(scale) || s->sourceSize.isEmpty()) {
        return 0.0;
    }
    return ClampScale(scale);
}

// For a new photo or a new showing: fit and original size hold while they are
// under way; any other scale is kept, within the photo's limits. A zoom under
// way is already in the target and is not taken again.
double ImageViewer::StandingTargetScale() const
{
    const bool sizeCommand = s->zoomRequest == EZoomRequest_FitToView || s->zoomRequest == EZoomRequest_OriginalSize;
    return TargetScale(sizeCommand ? s->zoomRequest : EZoomRequest_KeepScale);
}

double ImageViewer::ZoomFactor(int request) const
{
    const double target = TargetScale(request);
    return IsZero(target) || IsZero(s->targetScale) ? 0.0 : target / s->targetScale;
}

void ImageViewer::RequestScale(double scale)
{
    if (IsZero(scale)) {
        return;
    }
    s->targetScale = scale;
    s->rescaleWanted = true;
    if (!s->busy) {
        StartRescale();
    }
}

// Its result, still on its way, is dropped by its generation.
void ImageViewer::DropRunningRescale()
{
    ++s->scaleGeneration;
    s->busy = false;
    s->runningScale = 0.0;
}

// Scales a copy of the best picture at hand on the pool; the GUI thread holds
// no lock meanwhile and is never kept waiting. Without a picture the target
// waits for the decoder, which asks for it again.
void ImageViewer::StartRescale()
{
    s->rescaleWanted = false;
    if (s->source.isNull() || s->sourceSize.isEmpty()) {
        s->busy = false;
        return;
    }
    s->busy = true;
    s->runningScale = s->targetScale;
    const double scale = s->runningScale;
    const QSize target(qRound(s->sourceSize.width() * scale), qRound(s->sourceSize.height() * scale));
    const quint64 generation = ++s->scaleGeneration;
    std::shared_ptr<ViewerChannel> channel = s->channel;
    const QImage source = s->source;
    QThreadPool::globalInstance()->start([channel, source, target, generation]() {
        const QImage scaled =
            target.isEmpty() ? QImage() : source.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QMutexLocker lock(&channel->mutex);
        if (channel->viewer) {
            QMetaObject::invokeMethod(channel->viewer, "OnScaleFinished", Qt::QueuedConnection,
                                      Q_ARG(quint64, generation), Q_ARG(QImage, scaled));
        }
    });
}

void ImageViewer::OnScaleFinished(quint64 generation, const QImage& image)
{
    if (generation != s->scaleGeneration) {
        return;
    }
    // Cleared on every outcome, so a failed scaling never wedges the viewer.
    s->busy = false;
    double factor = 0.0;
    if (!image.isNull()) {
        factor = IsZero(s->scale) ? 1.0 : s->runningScale / s->scale;
        s->scale = s->runningScale;
        ShowScaled(image);
        for (QScrollBar* bar : {ui->scrollArea->horizontalScrollBar(), ui->scrollArea->verticalScrollBar()}) {
            bar->setValue(int(bar->value() * factor + bar->pageStep() * (factor - 1) * 0.5));
        }
    }
    s->runningScale = 0.0;
    if (!s->rescaleWanted) {
        s->zoomRequest = EZoomRequest_KeepScale;
    }
    emit ImageScaled(factor);
    if (s->rescaleWanted) {
        StartRescale();
    }
}

void ImageViewer::ShowScaled(const QImage& image)
{
    const QPixmap pixmap = QPixmap::fromImage(image);
    ui->image_label->resize(pixmap.size());
    ui->image_label->setPixmap(pixmap);
}

void ImageViewer::UpdateButtons()
{
    const double scale = s->scale;
    s->toolbar->EnableZoomInButton(scale < s->maximumScale && !Equals(scale, s->maximumScale));
    s->toolbar->EnableZoomOutButton(scale > s->minimumScale && !Equals(scale, s->minimumScale));
    s->toolbar->EnablePrevImageButton(s->index >= 1 && s->index <= s->list.size());
    s->toolbar->EnableNextImageButton(s->index >= -1 && s->index < s->list.size() - 1);
}

void ImageViewer::on_close_button_clicked()
{
    close();
}

void ImageViewer::OnFitToView()
{
    s->zoomRequest = EZoomRequest_FitToView;
    RequestScale(TargetScale(EZoomRequest_FitToView));
}

void ImageViewer::OnOriginalSize()
{
    s->zoomRequest = EZoomRequest_OriginalSize;
    RequestScale(TargetScale(EZoomRequest_OriginalSize));
}

void ImageViewer::OnZoomIn()
{
    s->zoomRequest = EZoomRequest_ZoomIn;
    RequestScale(TargetScale(EZoomRequest_ZoomIn));
}

void ImageViewer::OnZoomOut()
{
    s->zoomRequest = EZoomRequest_ZoomOut;
    RequestScale(TargetScale(EZoomRequest_ZoomOut));
}

void ImageViewer::OnPrevImage()
{
    if (s->index > 0) {
        --s->index;
    }
    LoadCurrentImage();
}

void ImageViewer::OnNextImage()
{
    if (s->index < s->list.size() - 1) {
        ++s->index;
    }
    LoadCurrentImage();
}

void ImageViewer::OnKeyReleased(Qt::Key key)
{
    const auto act = [](bool allowed, void (ImageViewer::*action)(), ImageViewer* viewer) {
        if (allowed) {
            (viewer->*action)();
        } else {
            QApplication::beep();
        }
    };
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: act(s->toolbar->IsZoomInButtonEnabled(), &ImageViewer::OnZoomIn, this); break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: act(s->toolbar->IsZoomOutButtonEnabled(), &ImageViewer::OnZoomOut, this); break;
    case Qt::Key_Comma: act(s->toolbar->IsPrevImageButtonEnabled(), &ImageViewer::OnPrevImage, this); break;
    case Qt::Key_Period: act(s->toolbar->IsNextImageButtonEnabled(), &ImageViewer::OnNextImage, this); break;
    case Qt::Key_F: OnFitToView(); break;
    case Qt::Key_O: OnOriginalSize(); break;
    default: break;
    }
}

void ImageViewer::UpdateNameLabel()
{
    const int width = std::max(0, ui->close_button->x() - 10);
    ui->image_name_label->setText(
        ui->image_name_label->fontMetrics().elidedText(QFileInfo(s->currentPath).fileName(), Qt::ElideRight, width));
}

void ImageViewer::PlaceToolBar()
{
    s->toolbar->move(width() - s->toolbar->width() - TOOLBAR_CORNER_OFFSET,
                     height() - s->toolbar->height() - TOOLBAR_CORNER_OFFSET);
}

bool ImageViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->image_name_label && event->type() == QEvent::Resize) {
        UpdateNameLabel();
    }
    return DialogEx::eventFilter(watched, event);
}

void ImageViewer::keyReleaseEvent(QKeyEvent* event)
{
    OnKeyReleased(static_cast<Qt::Key>(event->key()));
    DialogEx::keyReleaseEvent(event);
}

void ImageViewer::enterEvent(QEvent* event)
{
    s->toolbar->show();
    DialogEx::enterEvent(event);
}

void ImageViewer::leaveEvent(QEvent* event)
{
    s->toolbar->hide();
    DialogEx::leaveEvent(event);
}

void ImageViewer::resizeEvent(QResizeEvent* event)
{
    PlaceToolBar();
    DialogEx::resizeEvent(event);
}

void ImageViewer::showEvent(QShowEvent* event)
{
    DropRunningRescale();
    UpdateNameLabel();
    RequestScale(StandingTargetScale());
    PlaceToolBar();
    s->toolbar->setVisible(rect().contains(mapFromGlobal(QCursor::pos())));
    DialogEx::showEvent(event);
}

void ImageViewer::hideEvent(QHideEvent* event)
{
    ui->image_label->setPixmap(QPixmap());
    ui->image_label->clear();
    s->list.clear();
    s->index = 0;
    DialogEx::hideEvent(event);
}

} // namespace Kvl::UiToolkit
