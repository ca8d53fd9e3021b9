#pragma once

#include "ADashboardMeshDownload.h"
#include <kvl_app_dashboard_export.h>

#include <memory>

class QWidget;

namespace Kvl::AppDashboard {

class DashboardTaskDownloader;

// The project list's fetch of a finished cloud mesh, done by the dashboard's
// downloader: its questions where the mesh goes, its download task and the
// unpacking; its progress and end are reported as the list follows them.
class KVL_APP_DASHBOARD_EXPORT DashboardMeshDownload : public ADashboardMeshDownload {
    Q_OBJECT

public:
    explicit DashboardMeshDownload(std::unique_ptr<DashboardTaskDownloader> downloader);
    ~DashboardMeshDownload() override;

    DashboardMeshDownload(const DashboardMeshDownload&) = delete;
    DashboardMeshDownload& operator=(const DashboardMeshDownload&) = delete;

    // What the list's download factory makes: the questions are asked over the list's view.
    static std::unique_ptr<ADashboardMeshDownload> Create(QWidget* view, std::shared_ptr<Kvl::Data::ISceneData> scene);

    bool Start() override;
    void StartDownload() override;
    int ProgressValue() const override;
    QString OutputFilePath() const override;

private:
    std::unique_ptr<DashboardTaskDownloader> m_downloader;
};

} // namespace Kvl::AppDashboard
