#pragma once

#include "ADashboardState.h"
#include <kvl_app_dashboard_export.h>

#include <app_service/service/MRUProtocol.h>

#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace Kvl::AppDashboard {

class DashboardWidget;

// The dashboard's one state. It puts the project page into the view's page
// stack, fills its list of recent files with their previews (read off the
// GUI thread), opens the file the user picks and, as the configuration
// manager's recent-file delegate, follows the list: at once while the page is
// shown, and on the next show otherwise.
class KVL_APP_DASHBOARD_EXPORT DashboardMainState : public ADashboardState, public Kvl::Services::MRUProtocol {
    Q_OBJECT

public:
    explicit DashboardMainState(DashboardView* view);
    ~DashboardMainState() override;

    DashboardMainState(const DashboardMainState&) = delete;
    DashboardMainState& operator=(const DashboardMainState&) = delete;

    DashboardWidget* GetProjectPage() const;

    // Applies the recent-file changes that arrived while the page was hidden.
    void FlushPendingRecentFiles();
    bool HasPendingRecentFiles() const;

    void fileLoaded(const QString& path) override;
    void fileClosed(const QString& path) override;
    void fileSaved(const QString& path) override;

    // Previews larger than this are not decoded.
    static constexpr std::size_t kMaxPreviewBytes = 16u * 1024u * 1024u;
    // The preview stored in a mesh package; null for other files, a package
    // without one, or one that is too large or unreadable.
    static QImage ReadPreview(const QString& path);

protected:
    void onEntry(QEvent* event) override;

private slots:
    void OnOpenLocalFile(const QString& path);

private:
    void RecentFilesChanged();
    void ReloadRecentFiles();
    void LoadPreviewsAsync(const QStringList& paths);
    void ApplyPreview(std::uint64_t generation, const QString& path, const QImage& preview);

    QPointer<DashboardWidget> m_page;
    bool m_pending = false;
    // Previews of an older reload are dropped when they arrive.
    std::uint64_t m_generation = 0;
};

} // namespace Kvl::AppDashboard
