#pragma once

#include <kvl_app_dashboard_export.h>

#include <ui_base/view/ENubeoTaskStatus.h>

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QModelIndex>
#include <QRect>
#include <QRectF>
#include <QSharedPointer>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <memory>

class QListView;

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
class ITask;
class ITaskManager;
} // namespace Kvl::Services

namespace Kvl::AppDashboard {

// Geometry, text, image, file and settings helpers shared by the dashboard's
// lists, thumbnails and pages. Stateless; the widget and settings helpers
// belong on the main thread.
class KVL_APP_DASHBOARD_EXPORT DashboardUtil {
public:
    DashboardUtil() = delete;

    // The photo without its near-white or transparent frame (and two more
    // pixels each side), as 32-bit ARGB; unchanged when there is no frame to
    // trim or too little would be left.
    static QImage RemoveImageBorder(QImage image);
    // The largest rectangle of the shape's aspect ratio centred in a box at the origin.
    static QRectF GetMaxInnerRect(const QSizeF& box, const QRectF& shape);
    // The largest rectangle of the shape's aspect ratio centred in the frame.
    static QRectF KeepAspectRatio(const QSizeF& shape, const QRectF& frame);
    static QModelIndex GetModelIndexAt(QListView* view);
    // Elided to nine tenths of the rectangle's width.
    static QString GetElidedText(QString text, const QRect& rect, QFont font, Qt::TextElideMode mode);
    // The icon's natural size up to 240 x 240; (-1, -1) for an empty icon.
    static QSize GetIconSize(QIcon icon);
    static int GetDPIIndependentFontPixelSize(int pixelSize);

    // What a running task does: 3 failed, 6 processing in the cloud, 4
    // uploading, 5 downloading, 2 otherwise (a null task included).
    static Kvl::UiBase::ENubeoTaskStatus GetTaskStatus(QSharedPointer<Kvl::Services::ITask> task);
    // The status of a cloud project: failed stays failed; a running task
    // decides (processing at 100 % reads finished); a scene known to the cloud
    // is finished at 100 %, downloading below; else it is uploading, except a
    // project still registering in the cloud.
    static Kvl::UiBase::ENubeoTaskStatus GetTaskStatus(std::shared_ptr<Kvl::Data::ISceneData> scene, bool failed,
                                                       int progress, Kvl::UiBase::ENubeoTaskStatus current);
    // The task manager the scene status asks for running tasks: the
    // application's, unless another was set (null sets it back).
    static void SetTaskManager(Kvl::Services::ITaskManager* manager);
    static Kvl::Services::ITaskManager* GetTaskManager();

    // The folder last used for new projects, in the per-user settings.
    static void StoreMruFolder(const QString& path);
    static QString RetrieveMruFolder();
    static bool FileExists(QString path);
    // The home page of the cloud drive's site from the system settings; an
    // empty address unless the setting holds an https address with a host.
    static QUrl CloudDriveHome();
    // Whether the cloud storage still holds the finished mesh of the project
    // (its mesh file id); false signed out, without parameters or an id. Waits
    // for the storage's answer: not for the GUI thread.
    static bool VerifyNubeoFolderExistance(std::shared_ptr<Kvl::Data::ISceneData> scene);

private:
    static QRect GetImageBorder(const QImage& image);
    static bool IsBorderColor(const unsigned int* pixel);
    static bool IsVerticalBorder(const QImage& image, int column);
    static bool IsHorizontalBorder(const QImage& image, int row);
};

} // namespace Kvl::AppDashboard
