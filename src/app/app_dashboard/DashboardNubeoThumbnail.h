#pragma once

#include "DashboardProgressBarPainter.h"
#include "DashboardThumbnailBase.h"
#include <kvl_app_dashboard_export.h>

#include <ui_base/view/ENubeoTaskStatus.h>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
struct SceneCacheItem;
}

namespace Kvl::AppDashboard {

// The cell of one cloud project: a preview from its photos or scans, the
// project name or the status of its cloud job, a progress bar while the job
// uploads, is processed or downloads, a "Ready to download" ribbon when a
// watched job has just finished, a sync badge while the entry still comes
// from the local cache, and controls to pause, resume, cancel, delete,
// download or retry. The list feeds it status and progress.
class KVL_APP_DASHBOARD_EXPORT DashboardNubeoThumbnail : public DashboardThumbnailBase {
    Q_OBJECT

public:
    static const QString PAUSE_ICON;
    static const QString RESUME_ICON;
    static const QString CLOSE_ICON;
    static const QString DOWNLOAD_ICON;
    static const QString SYNC_ICON;

    DashboardNubeoThumbnail(std::shared_ptr<Kvl::Data::ISceneData> scene, int progress,
                            QSize sizeHint = DEFAULT_THUMBNAIL_SIZE);
    // A copy for the list's master list; it starts not syncing.
    explicit DashboardNubeoThumbnail(const DashboardNubeoThumbnail* other);
    // An entry restored from the scene cache: syncing until the cloud answers.
    explicit DashboardNubeoThumbnail(const Kvl::Services::SceneCacheItem& item);
    ~DashboardNubeoThumbnail() override;

    operator const Kvl::Services::SceneCacheItem() const override;
    bool operator==(const DashboardThumbnailBase& other) const override;
    bool editorEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    QString GetTooltip() const override;
    QString Name() const override;

    std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const;
    void SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene);
    Kvl::UiBase::ENubeoTaskStatus Status() const;
    void SetStatus(Kvl::UiBase::ENubeoTaskStatus status);
    int Progress() const;
    void SetProgress(int value);
    bool IsPaused() const;
    void SetPaused(bool paused);
    bool IsSyncing() const;
    void SetSyncing(bool syncing);
    void ClearNew();
    bool IsNewlyFinished() const;
    void UpdateStatus();
    QString ProjectName() const;
    QString StatusText() const;
    // What the text box shows now.
    QString DisplayedText() const;

    // The first preview image of the scene's photos or scans; null for none.
    static QImage ScenePreview(const std::shared_ptr<Kvl::Data::ISceneData>& scene);

signals:
    void TaskAction(const QModelIndex& index, Kvl::AppDashboard::ENubeoTaskAction action);

protected:
    void DrawText(QPainter* painter, const QRect& rect) const override;
    void DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const override;
    int GetRibbonWidth(const QRect& rect) const override;
    void DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const override;
    QString GetElidedText(const QRect& rect) const override;
    bool IsNew() const override;
    void ApplyActionControlRules() const override;
    void AddActionControls() const override;
    void OnActionControlClicked(EThumbnailAction action, const QModelIndex& index) override;

private:
    void InitializeShared();

    std::shared_ptr<Kvl::Data::ISceneData> m_scene;
    int m_progress = 100;
    QString m_statusText;
    Kvl::UiBase::ENubeoTaskStatus m_status = Kvl::UiBase::ENubeoTaskStatus_Finished;
    DashboardProgressBarPainter m_progressPainter;
    bool m_new = false;
    int m_previousStatus = Kvl::UiBase::ENubeoTaskStatus_Finished;
    int m_previousProgress = 100;
    QColor m_errorHoverColor;
    bool m_syncing = false;
    QPixmap m_syncBadge;
    bool m_paused = false;
};

} // namespace Kvl::AppDashboard
