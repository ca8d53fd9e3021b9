/*
 * Collects the static helpers of the dashboard: task status for a scene, border trimming and
 * fitting of pictures, text and icon measures, the recent folder, and cloud lookups. Nearly all
 * keep no state of their own; the exception is a replaceable task manager, which the scene status
 * lookup consults. Trimming runs from RemoveImageBorder through GetImageBorder down to a per-pixel
 * test that expects 32-bit pixels.
 */
#include "DashboardUtil.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/DownloadTask.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_util/ConfigKeys.h>

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSettings>

#include <cmath>

namespace Kvl::AppDashboard {

namespace {

// Both limits are inclusive: a channel of 220 still counts as near white, and an alpha of 10 still
// counts as see-through.
constexpr int kBorderChannelMinimum = 220;
constexpr int kBorderAlphaMaximum = 10;
constexpr int kIconProbeSize = 240;
const QString kRecentNewProjectFolderKey = QStringLiteral("RecentNewProjectFolder");

QString MruFolderKey()
{
    return Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/') + kRecentNewProjectFolderKey;
}

// Sizes that cannot be divided by: not positive, or not finite.
bool IsUsableExtent(qreal value)
{
    return std::isfinite(value) && value > 0.0;
}

// The QPointer turns null when the manager is destroyed, so GetTaskManager then falls back to the
// application's own instead of using a dangling pointer.
QPointer<Kvl::Services::ITaskManager>& TaskManagerSlot()
{
    static QPointer<Kvl::Services::ITaskManager> manager;
    return manager;
}

} // namespace

// Takes no ownership; passing null brings back the application's manager.
void DashboardUtil::SetTaskManager(Kvl::Services::ITaskManager* manager)
{
    TaskManagerSlot() = manager;
}

Kvl::Services::ITaskManager* DashboardUtil::GetTaskManager()
{
    if (Kvl::Services::ITaskManager* chosen = TaskManagerSlot().data())
        return chosen;
    return &Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
}

Kvl::UiBase::ENubeoTaskStatus DashboardUtil::GetTaskStatus(QSharedPointer<Kvl::Services::ITask> task)
{
    using namespace Kvl::UiBase;
    if (!task)
        return ENubeoTaskStatus_Finished;
    // Failure is tested before the kind, so a failed upload reports Failed and not Uploading. A
    // null task and a task of some other kind both count as finished.
    if (task->Failed())
        return ENubeoTaskStatus_Failed;
    if (dynamic_cast<Kvl::Services::MeshCreationTask*>(task.data()) != nullptr)
        return ENubeoTaskStatus_CloudProcessing;
    if (dynamic_cast<Kvl::Services::UploadTask*>(task.data()) != nullptr)
        return ENubeoTaskStatus_Uploading;
    if (dynamic_cast<Kvl::Services::DownloadTask*>(task.data()) != nullptr)
        return ENubeoTaskStatus_Downloading;
    return ENubeoTaskStatus_Finished;
}

// Decides in order of precedence: the failure flag, a missing scene, a running task, then the
// scene's id and progress. Each step relies on the earlier ones having ruled their case out.
Kvl::UiBase::ENubeoTaskStatus DashboardUtil::GetTaskStatus(std::shared_ptr<Kvl::Data::ISceneData> scene, bool failed,
                                                           int progress, Kvl::UiBase::ENubeoTaskStatus current)
{
    using namespace Kvl::UiBase;
    if (failed)
        return ENubeoTaskStatus_Failed;
    if (!scene)
        return ENubeoTaskStatus_NoSceneData;
    Kvl::Services::ITaskManager* manager = GetTaskManager();
    const QSharedPointer<Kvl::Services::ITask> task =
        manager != nullptr ? manager->GetTaskBySceneData(scene) : QSharedPointer<Kvl::Services::ITask>();
    if (task) {
        const ENubeoTaskStatus status = GetTaskStatus(task);
        // Only cloud processing is turned into Finished at 100; an upload at 100 stays Uploading
        // for as long as its task is found.
        return status == ENubeoTaskStatus_CloudProcessing && progress == 100 ? ENubeoTaskStatus_Finished : status;
    }
    // With no task, a scene that has an id is Downloading at 40 and Finished at 100.
    if (!scene->GetId().isEmpty())
        return progress == 100 ? ENubeoTaskStatus_Finished : ENubeoTaskStatus_Downloading;
    // A scene with neither task nor id keeps its processing status only while progress is 0;
    // otherwise it counts as uploading.
    if (current == ENubeoTaskStatus_CloudProcessing && progress == 0)
        return ENubeoTaskStatus_CloudProcessing;
    return ENubeoTaskStatus_Uploading;
}

QImage DashboardUtil::RemoveImageBorder(QImage image)
{
    if (image.isNull())
        return image;
    // The border tests read each pixel as one 32-bit value, so the conversion must come before
    // them.
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    const QRect content = GetImageBorder(converted);
    // Inverted corners mark an image too small to examine. In that case, or when nothing is to be
    // cut, the converted image goes back at full size.
    if (content.left() > content.right() || content.top() > content.bottom() || content == converted.rect())
        return converted;
    QImage trimmed(content.width(), content.height(), QImage::Format_ARGB32);
    trimmed.fill(Qt::transparent);
    QPainter painter(&trimmed);
    // Source mode copies pixels with their alpha instead of blending them onto the fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), converted, content);
    // The painter has to release the image before it is returned.
    painter.end();
    return trimmed;
}

// Expects 32-bit pixels. Scans inwards from each side while whole lines are border, and returns
// the content with inclusive corners.
QRect DashboardUtil::GetImageBorder(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    if (width < 4 || height < 4)
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    const QRect whole(0, 0, width, height);

    int left = 0;
    while (left < width && IsVerticalBorder(image, left))
        ++left;
    // An image made up entirely of border is kept whole rather than cut to nothing.
    if (left == width)
        return whole;
    int right = width - 1;
    while (right > left && IsVerticalBorder(image, right))
        --right;

    int top = 0;
    while (top < height && IsHorizontalBorder(image, top))
        ++top;
    if (top == height)
        return whole;
    int bottom = height - 1;
    while (bottom > top && IsHorizontalBorder(image, bottom))
        --bottom;

    // Two further pixels go on each side. With 10 border columns on both sides of a 100-pixel
    // width, left is 10 and right is 89, giving columns 12 to 87. The test leaves at least two
    // pixels per axis; if either axis is too narrow, neither is cut.
    if (right > left + 4 && bottom > top + 4)
        return QRect(QPoint(left + 2, top + 2), QPoint(right - 2, bottom - 2)).normalized();
    return whole;
}

// A pixel is border when all three colour channels are high or when it is almost transparent,
// whatever its colour. Opaque (230, 225, 220) counts; opaque (255, 255, 219) does not.
bool DashboardUtil::IsBorderColor(const unsigned int* pixel)
{
    const QRgb value = *pixel;
    const bool nearWhite = qRed(value) >= kBorderChannelMinimum && qGreen(value) >= kBorderChannelMinimum
                           && qBlue(value) >= kBorderChannelMinimum;
    return nearWhite || qAlpha(value) <= kBorderAlphaMaximum;
}

// The column must lie inside the image, as the pixel is reached by plain pointer arithmetic. One
// non-border pixel ends the scan.
bool DashboardUtil::IsVerticalBorder(const QImage& image, int column)
{
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const unsigned int*>(image.constScanLine(row));
        if (!IsBorderColor(line + column))
            return false;
    }
    return true;
}

bool DashboardUtil::IsHorizontalBorder(const QImage& image, int row)
{
    const auto* line = reinterpret_cast<const unsigned int*>(image.constScanLine(row));
    for (int column = 0; column < image.width(); ++column) {
        if (!IsBorderColor(line + column))
            return false;
    }
    return true;
}

// Gives the largest rectangle with the shape's proportions, centred in a box at the origin; the
// shape's position is ignored. A 200 by 100 box and a 50 by 50 shape give 100 by 100 at (50, 0).
QRectF DashboardUtil::GetMaxInnerRect(const QSizeF& box, const QRectF& shape)
{
    const qreal a = box.width();
    const qreal b = box.height();
    const qreal c = shape.width();
    const qreal d = shape.height();
    if (!IsUsableExtent(a) || !IsUsableExtent(b) || !IsUsableExtent(c) || !IsUsableExtent(d))
        return QRectF(0, 0, 0, 0);
    const qreal ratio = c / d;
    qreal width = a;
    qreal height = a / ratio;
    if (a / b > ratio) {
        width = b * ratio;
        height = b;
    }
    return QRectF(a / 2 - width / 2, b / 2 - height / 2, width, height);
}

// The same fit with the roles swapped: the first argument gives the proportions, and the frame's
// position is kept. A 400 by 100 shape in a 200 by 100 frame at (10, 20) has ratio 4 against 2, so
// it becomes 200 by 50 at (10, 45).
QRectF DashboardUtil::KeepAspectRatio(const QSizeF& shape, const QRectF& frame)
{
    const qreal a = shape.width();
    const qreal b = shape.height();
    const qreal c = frame.width();
    const qreal d = frame.height();
    // Zero, negative, infinite or NaN extents give an empty rectangle before any division.
    if (!IsUsableExtent(a) || !IsUsableExtent(b) || !IsUsableExtent(c) || !IsUsableExtent(d))
        return QRectF(0, 0, 0, 0);
    const qreal ratio = a / b;
    qreal width = d * ratio;
    qreal height = d;
    if (ratio > c / d) {
        width = c;
        height = c / ratio;
    }
    return QRectF(frame.x() + c / 2 - width / 2, frame.y() + d / 2 - height / 2, width, height);
}

// Returns an invalid index for a null view, for a cursor outside the view and where no item lies
// under it.
QModelIndex DashboardUtil::GetModelIndexAt(QListView* view)
{
    if (view == nullptr)
        return QModelIndex();
    const QPoint at = view->mapFromGlobal(QCursor::pos());
    if (!view->rect().contains(at))
        return QModelIndex();
    return view->indexAt(at);
}

QString DashboardUtil::GetElidedText(QString text, const QRect& rect, QFont font, Qt::TextElideMode mode)
{
    // Text may use nine tenths of the width, rounded down: 180 pixels of a 200-pixel rectangle.
    const int width = static_cast<int>(0.9 * (rect.right() - rect.left() + 1));
    return QFontMetrics(font).elidedText(text, mode, width);
}

QSize DashboardUtil::GetIconSize(QIcon icon)
{
    // An icon can return a pixmap smaller than the size asked for, so smaller icons report their
    // own size. An icon without a picture gives (-1, -1), an invalid QSize.
    const QPixmap pixmap = icon.pixmap(QSize(kIconProbeSize, kIconProbeSize), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return QSize(-1, -1);
    return pixmap.size();
}

int DashboardUtil::GetDPIIndependentFontPixelSize(int pixelSize)
{
    return pixelSize;
}

void DashboardUtil::StoreMruFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    // Stores the folder containing the path: /a/b/file gives /a/b. A folder passed without a
    // trailing slash therefore stores its parent.
    QSettings().setValue(MruFolderKey(), QFileInfo(path).absolutePath());
}

QString DashboardUtil::RetrieveMruFolder()
{
    // Empty when nothing has been stored yet.
    return QSettings().value(MruFolderKey()).toString();
}

bool DashboardUtil::FileExists(QString path)
{
    // Also true for an existing folder.
    return QFileInfo::exists(path);
}

// System store only: a user's settings file cannot send the browser elsewhere.
QUrl DashboardUtil::CloudDriveHome()
{
    const QString link = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetStringValue(
        QStringLiteral("nubeohomelink"), QString(), Kvl::Services::IConfigManager::eSystemSettings);
    const QUrl address(link.trimmed(), QUrl::StrictMode);
    // QUrl lower-cases the scheme, so HTTPS in capitals passes too. Any other scheme, a missing
    // host or a malformed link gives an empty URL, which callers must check for.
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        return QUrl();
    return address;
}

bool DashboardUtil::VerifyNubeoFolderExistance(std::shared_ptr<Kvl::Data::ISceneData> scene)
{
    // A null scene and missing creation parameters take the same early exit, before the session is
    // touched.
    const auto parameters = scene ? scene->GetCreationParams() : nullptr;
    if (!parameters || parameters->meshFileId.isEmpty())
        return false;
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    if (!session.IsLoggedIn())
        return false;
    QString name;
    qint64 size = 0;
    QString folder;
    // Only the success of the lookup matters; the name, size and folder it fills in are dropped.
    return session.GetFileInfo(parameters->meshFileId, name, size, folder);
}

} // namespace Kvl::AppDashboard
