#pragma once

#include <kvl_app_dashboard_export.h>

#include <QObject>
#include <QString>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::AppDashboard {

// The fetch of one finished cloud mesh as the project list drives it: the
// dashboard's downloader asks the user where to put the mesh, downloads and
// unpacks it, and reports here.
class KVL_APP_DASHBOARD_EXPORT ADashboardMeshDownload : public QObject {
    Q_OBJECT

public:
    explicit ADashboardMeshDownload(QObject* parent = nullptr);
    ~ADashboardMeshDownload() override;

    // True the first time; afterwards progress and end are reported.
    virtual bool Start() = 0;
    // Asks for the target and starts the download.
    virtual void StartDownload() = 0;
    // 0 to 100.
    virtual int ProgressValue() const = 0;
    // The mesh file written, once the download ended well.
    virtual QString OutputFilePath() const = 0;

signals:
    void ProgressValueChanged();
    // canceled: the user declined, or the download or its unpacking failed
    // (after the downloader's own message); false: the mesh file is in place.
    void Stopped(Kvl::AppDashboard::ADashboardMeshDownload* download, bool canceled);
};

} // namespace Kvl::AppDashboard
