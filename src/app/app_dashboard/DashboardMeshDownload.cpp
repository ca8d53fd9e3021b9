/*
 * Adapts a DashboardTaskDownloader to the ADashboardMeshDownload interface: calls are passed down
 * to the owned downloader, and its progress and stop signals are passed up as this object's own.
 */
#include "DashboardMeshDownload.h"

#include "tasks/DashboardTaskDownloader.h"

namespace Kvl::AppDashboard {

// The downloader must not be null, as it is used here and in the other methods without a check.
DashboardMeshDownload::DashboardMeshDownload(std::unique_ptr<DashboardTaskDownloader> downloader)
    : m_downloader(std::move(downloader))
{
    connect(m_downloader.get(), &DashboardInProgressTaskWatcher::ProgressValueChanged, this,
            &ADashboardMeshDownload::ProgressValueChanged);
    // The sender is replaced by this object, because listeners know the download and not the
    // watcher inside it.
    connect(m_downloader.get(), &DashboardInProgressTaskWatcher::Stopped, this,
            [this](DashboardInProgressTaskWatcher*, bool canceled) { emit Stopped(this, canceled); });
}

DashboardMeshDownload::~DashboardMeshDownload()
{
    // The downloader's end during its own destruction reaches nobody.
    m_downloader->disconnect(this);
}

// Only builds the pair, so the caller can connect to the signals before calling Start or
// StartDownload.
std::unique_ptr<ADashboardMeshDownload> DashboardMeshDownload::Create(QWidget* view,
                                                                      std::shared_ptr<Kvl::Data::ISceneData> scene)
{
    return std::make_unique<DashboardMeshDownload>(std::make_unique<DashboardTaskDownloader>(view, std::move(scene)));
}

bool DashboardMeshDownload::Start()
{
    return m_downloader->Start();
}

void DashboardMeshDownload::StartDownload()
{
    // A declined or failed start has told the list through Stopped already.
    (void)m_downloader->StartDownload();
}

int DashboardMeshDownload::ProgressValue() const
{
    return m_downloader->ProgressValue();
}

QString DashboardMeshDownload::OutputFilePath() const
{
    return m_downloader->OutputFilePath();
}

} // namespace Kvl::AppDashboard
