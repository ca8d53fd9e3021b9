#pragma once

#include <kvl_app_create_export.h>

#include <app_dashboard/DashboardProgressBarPainter.h>
#include <app_dashboard/DashboardThumbnailBase.h>

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QUrl>

namespace Kvl::AppDashboard {
struct SThumbnailCheckBox;
}

namespace Kvl::AppCreate {

// One photo of a project as the photo list knows it: the local file path (or
// the file's name in cloud storage), its cloud id (empty while it exists
// only locally) and its cloud address.
struct KVL_APP_CREATE_EXPORT SPhotoFile {
    QString name;
    QString id;
    QUrl url;
};

// Where a photo is, as the project's bookkeeping counts it.
enum EPhotoStatus : int { ePhotoInCloud = 0, ePhotoLocal = 1, ePhotoUploading = 2, ePhotoAddTile = 6 };

// Whether validation found the photo in the stitch.
enum EStitchState : int { eStitchNotValidated = 0, eStitchStitched = 1, eStitchNotStitched = 2 };

// The ids of a photo's overlay controls, as they report their clicks.
enum EPhotoControl : int {
    ePhotoControlRemove = 3,
    ePhotoControlRemoveAlias = 4,
    ePhotoControlSelect = 6,
    ePhotoControlZoom = 7,
    ePhotoControlAdded = 10,
    ePhotoControlNone = 11
};

// What an item asks its list to do.
enum EPhotoTaskAction : int { ePhotoTaskRemove = 4, ePhotoTaskSelectionToggled = 7 };

// The thumbnail of one photo on the creation page: the picture, the name or
// the task's progress under it, a frame telling whether it stitched, a veil
// over a photo left out, and the select, remove, zoom and newly-added
// controls. The same class draws the add-photos tile. GUI thread only.
class KVL_APP_CREATE_EXPORT PhotoItemPainter : public Kvl::AppDashboard::DashboardThumbnailBase {
    Q_OBJECT

public:
    // delayLoad: the picture comes later (SetPixmap), nothing is read now.
    PhotoItemPainter(const SPhotoFile& file, int photoStatus, bool delayLoad, QSize size);
    // A copy of the other item's photo, size, hover, view size, fade colour,
    // task status and progress; photo status and tile flag start afresh.
    explicit PhotoItemPainter(const PhotoItemPainter* other);
    ~PhotoItemPainter() override;

    bool operator==(const Kvl::AppDashboard::DashboardThumbnailBase& other) const override;
    bool editorEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    QString GetTooltip() const override;
    QString Name() const override;
    // The base drops the full picture once it is scaled to the cell.
    bool IsPixmapLoaded() const override;

    // A local photo's file cut to the cell; a cloud photo's cached picture.
    QPixmap LoadPixmap() const;
    void UpdateStatusText();
    QString DisplayText(const QRect& rect) const;
    QRect IconRect(const QRect& rect) const;

    void SetProgress(int progress);
    int Progress() const { return m_progress; }
    void SetTaskStatus(int status) { m_taskStatus = status; }
    int TaskStatus() const { return m_taskStatus; }
    void SetPhotoStatus(int status) { m_photoStatus = status; }
    int PhotoStatus() const { return m_photoStatus; }
    void SetSelected(bool selected);
    bool IsSelected() const;
    // Kept only for a photo in cloud storage.
    void SetToBeOverwritten(bool mark);
    bool IsToBeOverwritten() const;
    void SetSyncing(bool syncing);
    bool IsSyncing() const { return m_syncing; }
    void SetNew(bool ready) { m_ready = ready; }
    void MakeAddPhotosTile();
    bool IsAddPhotosTile() const { return m_tile; }
    bool WasControlClicked() const { return m_controlClicked; }
    void SetStitchState(int state) { m_stitchState = state; }
    int StitchState() const { return m_stitchState; }
    void AddStitchGroup(int group);
    void ClearStitchGroups() { m_stitchGroups.clear(); }
    const QList<int>& StitchGroups() const { return m_stitchGroups; }
    QString FilePath() const { return m_path; }
    QString CloudId() const { return m_id; }
    QUrl CloudUrl() const { return m_url; }
    void SetCloudFile(const SPhotoFile& file);
    const QString& StatusText() const { return m_statusText; }
    void ToggleSelection(const QModelIndex& index);
    void RequestDelete(const QModelIndex& index);

signals:
    void TaskAction(const QModelIndex& index, int action);
    void ShowImageViewer(const QModelIndex& index);

protected:
    void DrawPixmap(QPainter* painter, const QRect& rect) const override;
    void DrawText(QPainter* painter, const QRect& rect) const override;
    void DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const override;
    int GetRibbonWidth(const QRect& rect) const override;
    void DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const override;
    QString GetElidedText(const QRect& rect) const override;
    bool IsNew() const override;
    void ApplyActionControlRules() const override;
    void AddActionControls() const override;
    void OnActionControlClicked(Kvl::AppDashboard::EThumbnailAction action, const QModelIndex& index) override;

private:
    void InitializeItem();
    void DrawTile(QPainter* painter, const QRect& pixmapArea, const QRect& rect) const;

    QString m_path;
    QString m_id;
    QUrl m_url;
    int m_photoStatus = ePhotoLocal;
    bool m_tile = false;
    int m_progress = 100;
    QString m_statusText;
    int m_taskStatus = Kvl::UiBase::ENubeoTaskStatus_Finished;
    Kvl::AppDashboard::DashboardProgressBarPainter m_progressBarPainter;
    bool m_ready = false;
    int m_previousTaskStatus = Kvl::UiBase::ENubeoTaskStatus_Finished;
    int m_previousProgress = 100;
    QColor m_failedHoverColor;
    bool m_syncing = false;
    QPixmap m_syncIcon;
    mutable Kvl::AppDashboard::SThumbnailCheckBox* m_checkBox = nullptr;
    QList<int> m_stitchGroups;
    int m_stitchState = eStitchNotValidated;
    bool m_toBeOverwritten = false;
    bool m_controlClicked = false;
};

} // namespace Kvl::AppCreate
