/*
 * Keeps the state of one cloud job on the dashboard and draws it as a thumbnail with buttons. The
 * constructors all end in a shared setup, and later progress or pause changes go through
 * UpdateStatus, which derives the status, the displayed text and the flag for a newly finished job
 * from the scene and the previous state. Painting and mouse handling first recompute which buttons
 * are visible from that status. A click becomes a TaskAction signal carrying the model index, so
 * the work itself is done by whoever receives the signal.
 */
#include "DashboardNubeoThumbnail.h"

#include "DashboardThumbnailButtonManager.h"
#include "DashboardThumbnailControls.h"
#include "DashboardUtil.h"

#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/SceneCacheItem.h>
#include <app_service/service/scenedata/IRawPhotoData.h>
#include <app_service/service/scenedata/IRawPhotoSceneData.h>
#include <app_service/service/scenedata/IScanData.h>
#include <app_service/service/scenedata/IScanSceneData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <common_res/String.h>
#include <common_util/Conversion.h>

#include <QPainter>

#include <algorithm>

namespace Kvl::AppDashboard {

using namespace Kvl::UiBase;

// Paths into the Qt resource system. The close icon serves both the delete and the cancel button.
const QString DashboardNubeoThumbnail::PAUSE_ICON = QStringLiteral(":/resources/images/db_pause_normal.svg");
const QString DashboardNubeoThumbnail::RESUME_ICON = QStringLiteral(":/resources/images/db_resume_normal.svg");
const QString DashboardNubeoThumbnail::CLOSE_ICON = QStringLiteral(":/resources/images/db_close_normal.svg");
const QString DashboardNubeoThumbnail::DOWNLOAD_ICON = QStringLiteral(":/resources/images/db_download_normal.svg");
const QString DashboardNubeoThumbnail::SYNC_ICON = QStringLiteral(":/resources/images/db_cloudsync_normal.svg");

namespace {

// Keeps progress within 0 to 100, so a report of 130 is stored as 100 and one of -5 as 0.
int Clamped(int value)
{
    return std::clamp(value, 0, 100);
}

// A paused upload counts as running too, because pausing is a separate flag and leaves the status
// at Uploading.
bool IsRunningStatus(int status)
{
    return status == ENubeoTaskStatus_Uploading || status == ENubeoTaskStatus_Downloading
           || status == ENubeoTaskStatus_CloudProcessing;
}

} // namespace

DashboardNubeoThumbnail::DashboardNubeoThumbnail(std::shared_ptr<Kvl::Data::ISceneData> scene, int progress,
                                                 QSize sizeHint)
    : DashboardThumbnailBase(sizeHint, nullptr), m_scene(std::move(scene)), m_progress(Clamped(progress))
{
    InitializeShared();
}

// Copies the job state but shares the scene object with the source. The syncing state is not taken
// over. A null source gives an item without a scene, which reports itself as an invalid task.
DashboardNubeoThumbnail::DashboardNubeoThumbnail(const DashboardNubeoThumbnail* other)
    : DashboardThumbnailBase(DEFAULT_THUMBNAIL_SIZE, nullptr)
{
    if (other != nullptr) {
        m_scene = other->m_scene;
        // The base was constructed with the default size, so a different hint needs the sizes,
        // both pixmaps and the border path computed again.
        if (other->m_sizeHint != m_sizeHint) {
            m_sizeHint = other->m_sizeHint;
            AutoSetSizes();
            ScaleOriginalPixmap();
            ScalePixmap();
            SetBorderPath();
        }
        m_hovered = other->m_hovered;
        m_viewSize = other->m_viewSize;
        m_fadeColor = other->m_fadeColor;
        m_status = other->m_status;
        m_paused = other->m_paused;
        m_progress = other->m_progress;
        m_previousProgress = other->m_previousProgress;
        m_previousStatus = other->m_previousStatus;
    }
    // Cleared before the shared setup, whose UpdateStatus may set it again. The previous status
    // was copied along with the current one, so a job that had already finished in the source is
    // not announced a second time.
    m_new = false;
    InitializeShared();
}

// Restores a row from the cache. Previous status and progress start at the cached values, so a job
// cached while processing at 40 that is later reported finished still counts as newly finished.
DashboardNubeoThumbnail::DashboardNubeoThumbnail(const Kvl::Services::SceneCacheItem& item)
    : DashboardThumbnailBase(DEFAULT_THUMBNAIL_SIZE, nullptr), m_scene(item.sceneData), m_progress(item.progress),
      m_status(static_cast<ENubeoTaskStatus>(item.status)), m_previousStatus(item.status),
      m_previousProgress(item.progress)
{
    // The cached image is set first and stays only if the scene has no preview of its own, since
    // InitializeShared replaces it otherwise.
    m_sourcePixmap = QPixmap::fromImage(item.preview);
    ScalePixmap();
    SetSyncing(true);
    InitializeShared();
}

DashboardNubeoThumbnail::~DashboardNubeoThumbnail() = default;

void DashboardNubeoThumbnail::InitializeShared()
{
    // Makes the enum usable as an argument of queued signals. Repeating the registration for each
    // item does no harm.
    qRegisterMetaType<ENubeoTaskAction>();
    m_singleBorder = false;
    m_errorHoverColor = QColor(195, 81, 94, 255);
    m_ribbonText = tr("Ready to download");
    const QImage preview = ScenePreview(m_scene);
    if (!preview.isNull()) {
        m_sourcePixmap = QPixmap::fromImage(preview);
        ScalePixmap();
    }
    AddActionControls();
    // The constructor for cached items stores its progress unchecked, so the value is limited here
    // before UpdateStatus reads it.
    m_progress = Clamped(m_progress);
    UpdateStatus();
}

// Returns the first usable image, trying photos before scans and skipping null entries. A null
// scene fails both casts and yields a null image.
QImage DashboardNubeoThumbnail::ScenePreview(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
{
    if (auto* photos = dynamic_cast<Kvl::Data::IRawPhotoSceneData*>(scene.get())) {
        for (const auto& photo : photos->GetPhotos()) {
            if (!photo)
                continue;
            const QImage image = photo->GetImage();
            if (!image.isNull())
                return image;
        }
    }
    if (auto* scans = dynamic_cast<Kvl::Data::IScanSceneData*>(scene.get())) {
        for (const auto& scan : scans->GetScans()) {
            if (!scan)
                continue;
            const QImage image = scan->GetScanImage1();
            if (!image.isNull())
                return image;
        }
    }
    return QImage();
}

// Stores the scaled pixmap rather than the source one. The paused, syncing and newly finished
// flags are not part of the cached item.
DashboardNubeoThumbnail::operator const Kvl::Services::SceneCacheItem() const
{
    Kvl::Services::SceneCacheItem item;
    item.preview = m_scaledPixmap.isNull() ? QImage() : m_scaledPixmap.toImage();
    item.sceneData = m_scene;
    item.progress = m_progress;
    item.status = m_status;
    return item;
}

// Items are equal when they stand for the same job, whatever their status. An item without a scene
// equals nothing, not even itself.
bool DashboardNubeoThumbnail::operator==(const DashboardThumbnailBase& other) const
{
    const auto* cloud = qobject_cast<const DashboardNubeoThumbnail*>(&other);
    if (cloud == nullptr || !m_scene || !cloud->m_scene)
        return false;
    const QString id = m_scene->GetId();
    const QString otherId = cloud->m_scene->GetId();
    // The ids decide only when both sides have one. If one is empty and the other is "A7", the
    // comparison falls back to the task-independent id, so a job can still be matched before both
    // scenes carry an id.
    if (!id.isEmpty() && !otherId.isEmpty())
        return id == otherId;
    return m_scene->GetTaskIndependentId() == cloud->m_scene->GetTaskIndependentId();
}

std::shared_ptr<Kvl::Data::ISceneData> DashboardNubeoThumbnail::GetSceneData() const
{
    return m_scene;
}

// Replaces only the scene. Preview and status text stay as they were until something recomputes
// them.
void DashboardNubeoThumbnail::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene)
{
    m_scene = std::move(scene);
}

ENubeoTaskStatus DashboardNubeoThumbnail::Status() const
{
    return m_status;
}

// Stores the value without touching the text or the previous status. Those follow at the next
// UpdateStatus, for example through SetProgress, so set the status before the progress.
void DashboardNubeoThumbnail::SetStatus(ENubeoTaskStatus status)
{
    m_status = status;
}

int DashboardNubeoThumbnail::Progress() const
{
    return m_progress;
}

void DashboardNubeoThumbnail::SetProgress(int value)
{
    m_progress = Clamped(value);
    UpdateStatus();
}

bool DashboardNubeoThumbnail::IsPaused() const
{
    return m_paused;
}

void DashboardNubeoThumbnail::SetPaused(bool paused)
{
    m_paused = paused;
    UpdateStatus();
}

bool DashboardNubeoThumbnail::IsSyncing() const
{
    return m_syncing;
}

// Syncing hides the buttons and replaces the displayed text. The badge is loaded once when syncing
// starts and released when it ends, and ending also refreshes the status.
void DashboardNubeoThumbnail::SetSyncing(bool syncing)
{
    m_syncing = syncing;
    if (!syncing) {
        UpdateStatus();
        m_syncBadge = QPixmap();
    } else if (m_syncBadge.isNull()) {
        m_syncBadge = QPixmap(SYNC_ICON);
    }
}

void DashboardNubeoThumbnail::ClearNew()
{
    m_new = false;
}

bool DashboardNubeoThumbnail::IsNewlyFinished() const
{
    return m_new;
}

bool DashboardNubeoThumbnail::IsNew() const
{
    return m_new;
}

QString DashboardNubeoThumbnail::ProjectName() const
{
    if (!m_scene)
        return QString();
    // The name in the creation parameters wins whenever parameters exist, even if it is empty.
    if (const auto params = m_scene->GetCreationParams())
        return params->name;
    return m_scene->GetName();
}

QString DashboardNubeoThumbnail::Name() const
{
    return ProjectName();
}

QString DashboardNubeoThumbnail::StatusText() const
{
    return m_statusText;
}

// Must run after each change of progress or pause state. It compares the new status with the one
// left by the previous run, so the previous values may be updated only after that comparison.
void DashboardNubeoThumbnail::UpdateStatus()
{
    if (!m_scene) {
        m_statusText = tr("Invalid task");
        return;
    }
    m_status = DashboardUtil::GetTaskStatus(m_scene, m_status == ENubeoTaskStatus_Failed, m_progress, m_status);
    // Example: with a previous progress of 40, a change from processing to finished marks the job
    // as new. With a previous progress of 1, the item returns to processing at 1 and keeps showing
    // that it waits in the queue.
    if (m_previousStatus == ENubeoTaskStatus_CloudProcessing && m_status == ENubeoTaskStatus_Finished) {
        if (m_previousProgress > 1) {
            m_new = true;
        } else {
            // A finish straight after registering or queueing is not taken.
            m_status = ENubeoTaskStatus_CloudProcessing;
            m_progress = m_previousProgress;
            m_new = false;
        }
    }
    m_previousStatus = m_status;
    m_previousProgress = m_progress;
    const QString name = ProjectName();
    // While processing, progress 0 means registering, 1 means queued and higher values mean real
    // work, which is why the finish check above uses the same limit of 1. For uploads, the paused
    // text takes precedence over the progress.
    switch (m_status) {
    case ENubeoTaskStatus_Uploading:
        m_statusText =
            m_paused ? tr("Paused") : (m_progress == 0 ? tr("Preparing to upload...") : tr("Uploading %1").arg(name));
        break;
    case ENubeoTaskStatus_Downloading:
        m_statusText = m_progress == 0 ? tr("Preparing to download...") : tr("Downloading %1").arg(name);
        break;
    case ENubeoTaskStatus_CloudProcessing:
        if (m_progress == 0)
            m_statusText = tr("Registering %1").arg(name);
        else if (m_progress == 1)
            m_statusText = tr("Waiting in queue...");
        else
            m_statusText = tr("Processing %1").arg(name);
        break;
    default: m_statusText = tr("Error: %1").arg(name); break;
    }
}

QString DashboardNubeoThumbnail::DisplayedText() const
{
    if (m_syncing)
        return tr("Syncing %1").arg(ProjectName());
    // The range test depends on the order of the enumerators, so reordering them changes which
    // items show their status text and which show the plain name.
    if (m_status >= ENubeoTaskStatus_Failed && m_status <= ENubeoTaskStatus_CloudProcessing && !m_statusText.isEmpty())
        return m_statusText;
    return ProjectName();
}

int DashboardNubeoThumbnail::GetRibbonWidth(const QRect& rect) const
{
    // QRect::right() is left plus width minus one, so a rectangle 200 pixels wide gives 199 - 29 =
    // 170.
    return rect.right() - rect.left() - 29;
}

QString DashboardNubeoThumbnail::GetElidedText(const QRect& rect) const
{
    if (!m_scene)
        return QStringLiteral("");
    return DashboardUtil::GetElidedText(ProjectName(), rect, m_font, Qt::ElideMiddle);
}

void DashboardNubeoThumbnail::DrawText(QPainter* painter, const QRect& r) const
{
    painter->save();
    const QRect box = GetTextRect(r);
    DrawTextBackground(painter, box);
    const QString text = DashboardUtil::GetElidedText(DisplayedText(), box, m_font, Qt::ElideRight);
    painter->setFont(m_font);
    if (!m_hovered)
        painter->setPen(m_textColor);
    else
        painter->setPen(m_status == ENubeoTaskStatus_Failed ? m_errorHoverColor : m_hoverTextColor);
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}

void DashboardNubeoThumbnail::DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const
{
    const QRect p = GetPixmapRect(option.rect);
    if (IsRunningStatus(m_status)) {
        // The label covers the lower third. For a pixmap area from 0 to 149, third is 50 and the
        // label runs from 99 to 148, leaving the last pixel row free.
        const int third = p.height() / 3;
        const QRect label(QPoint(p.left(), p.bottom() - third), QPoint(p.right(), p.bottom() - 1));
        m_progressPainter.paint(painter, p, label, m_progress, m_status);
    }
    // Both corners are inclusive, so the badge is 24 pixels square and sits 6 pixels in from the
    // right and bottom edges.
    if (m_syncing && !m_syncBadge.isNull())
        painter->drawPixmap(QRect(QPoint(p.right() - 29, p.bottom() - 29), QPoint(p.right() - 6, p.bottom() - 6)),
                            m_syncBadge);
}

void DashboardNubeoThumbnail::DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const
{
    painter->save();
    // Visibility is stored in the controls, so it must be brought up to date before the manager
    // paints them.
    ApplyActionControlRules();
    DashboardThumbnailButtonManager::Instance().Paint(painter, this, GetPixmapRect(option.rect), m_hovered);
    painter->restore();
}

// Const although it changes the controls, because these are reached through the button manager. An
// item without registered controls is left alone.
void DashboardNubeoThumbnail::ApplyActionControlRules() const
{
    QList<SThumbnailControlBase*> controls;
    if (!DashboardThumbnailButtonManager::Instance().GetControls(this, controls))
        return;
    const int s = m_status;
    for (SThumbnailControlBase* control : controls) {
        // Until a sync confirms the row, no action is offered on it.
        if (m_syncing) {
            control->visible = false;
            continue;
        }
        switch (control->id) {
        case EThumbnailAction_None0:
        case EThumbnailAction_Reserved5: control->visible = false; break;
        case EThumbnailAction_Download: control->visible = s == ENubeoTaskStatus_Finished; break;
        case EThumbnailAction_Reserved2:
            control->visible = s == ENubeoTaskStatus_Finished || s == ENubeoTaskStatus_Failed;
            break;
        // Delete and Cancel sit in the same corner, so their conditions must never hold together.
        // While downloading, neither is shown.
        case EThumbnailAction_Delete: control->visible = !IsRunningStatus(s); break;
        case EThumbnailAction_Cancel:
            control->visible = s == ENubeoTaskStatus_Uploading || s == ENubeoTaskStatus_CloudProcessing;
            break;
        // Pause and Resume share the centre, and the paused flag ensures that only one of them
        // appears.
        case EThumbnailAction_Pause: control->visible = s == ENubeoTaskStatus_Uploading && !m_paused; break;
        case EThumbnailAction_Resume: control->visible = s == ENubeoTaskStatus_Uploading && m_paused; break;
        default: break;
        }
    }
}

void DashboardNubeoThumbnail::AddActionControls() const
{
    namespace S = Kvl::Resource::String;
    const QSize large(32, 32);
    const QSize small(20, 20);
    AdoptControl(std::make_unique<SThumbnailActionButton>(EThumbnailAction_Pause, QPixmap(PAUSE_ICON), QPixmap(), large,
                                                          Center, QString(S::DASHBOARD_PAUSE_TOOLTIP), false));
    AdoptControl(std::make_unique<SThumbnailActionButton>(EThumbnailAction_Resume, QPixmap(RESUME_ICON), QPixmap(),
                                                          large, Center, QString(S::DASHBOARD_RESUME_TOOLTIP), true));
    AdoptControl(std::make_unique<SThumbnailActionButton>(EThumbnailAction_Delete, QPixmap(CLOSE_ICON), QPixmap(),
                                                          small, TopRight, QString(S::DASHBOARD_DELETE_TOOLTIP),
                                                          false));
    AdoptControl(std::make_unique<SThumbnailActionButton>(EThumbnailAction_Cancel, QPixmap(CLOSE_ICON), QPixmap(),
                                                          small, TopRight, QString(S::DASHBOARD_CANCEL_TOOLTIP),
                                                          false));
    AdoptControl(std::make_unique<SThumbnailActionButton>(EThumbnailAction_Download, QPixmap(DOWNLOAD_ICON), QPixmap(),
                                                          small, BottomRight, QString(S::DASHBOARD_DOWNLOAD_TOOLTIP),
                                                          false));
}

bool DashboardNubeoThumbnail::editorEvent(QEvent* event, const QStyleOptionViewItem& /*option*/,
                                          const QModelIndex& index)
{
    // The rules follow the status, which may have changed since the last paint.
    ApplyActionControlRules();
    // Stays at NoAction unless the manager reports a click, so other events emit nothing.
    EThumbnailAction action = EThumbnailAction_NoAction;
    const bool handled = DashboardThumbnailButtonManager::Instance().editorEvent(event, this, action);
    if (action != EThumbnailAction_NoAction)
        OnActionControlClicked(action, index);
    return m_enabled && handled;
}

void DashboardNubeoThumbnail::OnActionControlClicked(EThumbnailAction action, const QModelIndex& index)
{
    const int s = m_status;
    switch (action) {
    // The current status, not the button, decides what is requested. A Cancel click that arrives
    // after the job has finished therefore asks for deletion, and during a download nothing is
    // emitted.
    case EThumbnailAction_Delete:
    case EThumbnailAction_Cancel:
        if (s == ENubeoTaskStatus_Finished || s == ENubeoTaskStatus_Failed)
            emit TaskAction(index, ENubeoTaskAction_Delete);
        else if (s == ENubeoTaskStatus_Uploading)
            emit TaskAction(index, ENubeoTaskAction_CancelUpload);
        else if (s == ENubeoTaskStatus_CloudProcessing)
            emit TaskAction(index, ENubeoTaskAction_CancelProcessing);
        break;
    case EThumbnailAction_Download:
        if (s == ENubeoTaskStatus_Finished)
            emit TaskAction(index, ENubeoTaskAction_Download);
        else if (s == ENubeoTaskStatus_Failed)
            emit TaskAction(index, ENubeoTaskAction_Retry);
        break;
    case EThumbnailAction_Pause:
    case EThumbnailAction_Resume:
        // The paused flag picks the request, and it is not changed here. The button switches only
        // once SetPaused is called.
        emit TaskAction(index, m_paused ? ENubeoTaskAction_Resume : ENubeoTaskAction_Pause);
        break;
    default: break;
    }
}

QString DashboardNubeoThumbnail::GetTooltip() const
{
    // The tooltip of a button takes precedence over the project table.
    const QString control = DashboardThumbnailButtonManager::Instance().GetTooltip();
    if (!control.isEmpty())
        return control;
    if (!m_scene)
        return QString();
    const auto* photos = dynamic_cast<const Kvl::Data::IRawPhotoSceneData*>(m_scene.get());
    const QString photoCount = photos != nullptr ? QString::number(photos->GetPhotoCount()) : QStringLiteral("---");
    const auto params = m_scene->GetCreationParams();
    if (!params)
        return QString();
    // A size of zero is shown as dashes. The values are inserted by a single arg call with several
    // arguments, which replaces all markers in one pass, so a project name containing "%2" is not
    // filled with the size.
    const QString size = params->meshFileSize == 0 ? QStringLiteral("---")
                                                   : Kvl::Utilities::Conversion::BytesToString(params->meshFileSize);
    // The name comes from the server: shown as text, never as markup.
    return tr("<table style=\"white-space: nowrap;\"><tr><td>Project name:</td><td>%1</td></tr><tr><td>Mesh file "
              "size:</td><td>%2</td></tr><tr><td>Photos used:</td><td>%3</td></tr></table>")
        .arg(ProjectName().toHtmlEscaped(), size.toHtmlEscaped(), photoCount);
}

} // namespace Kvl::AppDashboard
