/*
 * Paints one photo cell, or the add-photos tile, and turns clicks on its overlay controls into
 * signals. Both constructors normally end in InitializeItem, which loads the picture unless that
 * is delayed, registers the controls and derives the status line. Setters mostly just store state,
 * and the Draw methods read it at the next paint. The controls live in the ControlManager
 * singleton under the item's address, so they are looked up, painted and removed through it. A
 * click runs from editorEvent through OnActionControlClicked to ToggleSelection or RequestDelete,
 * which emit TaskAction and leave the real work to the list.
 */
#include "PhotoItemPainter.h"

#include "ControlManager.h"

#include <app_dashboard/DashboardThumbnailControls.h>
#include <app_dashboard/DashboardUtil.h>
#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <common_res/Styles.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include <memory>

namespace Kvl::AppCreate {

using Kvl::AppDashboard::DashboardThumbnailBase;
using Kvl::AppDashboard::DashboardUtil;
using Kvl::AppDashboard::EThumbnailAction;
using Kvl::AppDashboard::SThumbnailActionButton;
using Kvl::AppDashboard::SThumbnailCheckBox;
using Kvl::AppDashboard::SThumbnailControlBase;
namespace String = Kvl::Resource::String;

namespace {

const QColor kFailedHoverColor(195, 81, 94, 255);
// Alpha 180 of 255 leaves a little under a third of the picture showing through.
const QColor kVeil(96, 96, 96, 180);
const QColor kTileColor(60, 145, 201, 255);
const QColor kStitchedFrame(Qt::green);
const QColor kNotStitchedFrame(Qt::red);
const QString kRemoveIcon = QStringLiteral(":/resources/images/db_close_normal.svg");
const QString kAddedIcon = QStringLiteral(":/resources/images/tn_added_normal.svg");
const QString kZoomIcon = QStringLiteral(":/resources/images/tn_zoom_normal.svg");
const QString kSelectedIcon = QStringLiteral(":/resources/images/tn_select_normal.svg");
const QString kDeselectedIcon = QStringLiteral(":/resources/images/tn_unselect_normal.svg");
const QString kSyncIcon = QStringLiteral(":/resources/images/db_cloudsync_normal.svg");
constexpr int kTextInset = 24;

// The task lines are the cloud project list's own: one translation for both,
// marked at each use for the translation tools.
QString TaskText(const char* text)
{
    // A text with no translation in this context comes back as the source text itself.
    return QCoreApplication::translate("Kvl::AppDashboard::DashboardNubeoThumbnail", text);
}

// Turns a style value such as "14px" into 14. Text that is not a whole number once "px" is gone
// gives 0.
int PixelSize(const QString& styleSize)
{
    QString digits = styleSize;
    digits.remove(QStringLiteral("px"));
    return digits.toInt();
}

bool IsBusy(int taskStatus)
{
    return taskStatus == Kvl::UiBase::ENubeoTaskStatus_Uploading
           || taskStatus == Kvl::UiBase::ENubeoTaskStatus_Downloading
           || taskStatus == Kvl::UiBase::ENubeoTaskStatus_CloudProcessing;
}

// A failed task is neither busy nor idle: its photo shows its plain name, has no remove button and
// ignores selection clicks.
bool IsIdle(int taskStatus)
{
    return taskStatus == Kvl::UiBase::ENubeoTaskStatus_Finished;
}

// Carries this class's control ids in the dashboard's id type. The switches below cast back to int
// to compare them with EPhotoControl.
EThumbnailAction Id(EPhotoControl control)
{
    return static_cast<EThumbnailAction>(control);
}

// Drawn once: a page of many photos shares the controls' pictures.
const QPixmap& Icon(const QString& path)
{
    static QHash<QString, QPixmap> icons;
    // A picture that fails to load is kept as a null pixmap too, so its path is not tried again.
    auto found = icons.find(path);
    if (found == icons.end())
        found = icons.insert(path, QPixmap(path));
    return found.value();
}

} // namespace

PhotoItemPainter::PhotoItemPainter(const SPhotoFile& file, int photoStatus, bool delayLoad, QSize size)
    : DashboardThumbnailBase(size, nullptr), m_path(file.name), m_id(file.id), m_url(file.url),
      m_photoStatus(photoStatus)
{
    // Has to be set before InitializeItem, which reads it to decide whether to load the picture
    // now.
    m_delayLoadPixmap = delayLoad;
    InitializeItem();
}

// With a null source the item stays bare: InitializeItem is not run, so it has no controls, no
// check box and no status line. Selection, stitch state and the syncing flag are not taken over
// from a real source either.
PhotoItemPainter::PhotoItemPainter(const PhotoItemPainter* other) : DashboardThumbnailBase(DEFAULT_THUMBNAIL_SIZE)
{
    if (other == nullptr)
        return;
    m_path = other->m_path;
    m_id = other->m_id;
    m_url = other->m_url;
    // The size is taken over before InitializeItem, because LoadPixmap cuts the picture to the
    // size hint.
    SetSizeHint(other->SizeHint());
    m_hovered = other->IsHovered();
    m_viewSize = other->ViewSize();
    m_fadeColor = other->m_fadeColor;
    m_taskStatus = other->m_taskStatus;
    m_progress = other->m_progress;
    // The copy counts as a cloud photo whatever the source was, so ApplyActionControlRules hides
    // its remove, zoom and newly-added controls.
    m_photoStatus = ePhotoInCloud;
    InitializeItem();
}

PhotoItemPainter::~PhotoItemPainter()
{
    // The controls are registered under this address. Left behind, they would belong to an item
    // that no longer exists.
    ControlManager::Instance()->RemoveControls(this);
}

// Expects path, id, size and task fields to be set already. It runs inside the constructors, so
// the virtual AddActionControls called here is the one of this class.
void PhotoItemPainter::InitializeItem()
{
    m_failedHoverColor = kFailedHoverColor;
    m_ribbonText = TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Ready to download"));
    if (!m_delayLoadPixmap) {
        // Null for a cloud photo whose picture is not in the cache yet.
        m_sourcePixmap = LoadPixmap();
        ScalePixmap();
    }
    AddActionControls();
    // Clamped before UpdateStatusText, which picks its wording by progress and remembers the value
    // for the next call.
    m_progress = qBound(0, m_progress, 100);
    UpdateStatusText();
}

// Cloud ids decide when both items have one. Otherwise the paths are compared, so a local photo
// without an id can still match an entry that has one.
bool PhotoItemPainter::operator==(const DashboardThumbnailBase& other) const
{
    const auto* photo = qobject_cast<const PhotoItemPainter*>(&other);
    if (photo == nullptr)
        return false;
    if (!m_id.isEmpty() && !photo->m_id.isEmpty())
        return m_id == photo->m_id;
    return m_path == photo->m_path;
}

bool PhotoItemPainter::editorEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Preset to "none", so that any other value after EditorEvent means a control was clicked.
    // WasControlClicked therefore tells about the latest event only.
    EThumbnailAction id = Id(ePhotoControlNone);
    const bool handled = ControlManager::Instance()->EditorEvent(event, this, id);
    m_controlClicked = id != Id(ePhotoControlNone);
    if (m_controlClicked)
        OnActionControlClicked(id, index);
    // The base stands left of && so that it gets the event even when no control handled it.
    return DashboardThumbnailBase::editorEvent(event, option, index) && handled;
}

QString PhotoItemPainter::GetTooltip() const
{
    if (m_tile)
        return QString();
    // A tooltip reported for a control wins. Otherwise the full path is shown, since the cell
    // itself has room for the file name only.
    const QString tooltip = ControlManager::Instance()->TooltipOf(this);
    return tooltip.isEmpty() ? m_path : tooltip;
}

QString PhotoItemPainter::Name() const
{
    return QFileInfo(m_path).fileName();
}

bool PhotoItemPainter::IsPixmapLoaded() const
{
    return !m_scaledPixmap.isNull() || !m_sourcePixmap.isNull();
}

// A photo with a cloud id is looked up in the pixmap cache only, and a miss gives a null pixmap.
// Without an id the file is read from disk, and a file that can't be read gives a null pixmap as
// well.
QPixmap PhotoItemPainter::LoadPixmap() const
{
    if (!m_id.isEmpty()) {
        QPixmap cached;
        return QPixmapCache::find(m_id, &cached) ? cached : QPixmap();
    }
    // Read at the cell's size: a photo of many megapixels never lies whole in memory.
    QImageReader reader(m_path);
    // Asks for the size without decoding the picture. It is invalid when the format can't tell,
    // and the photo is then read unscaled.
    const QSize full = reader.size();
    const QSize area = PictureAreaSize(m_sizeHint);
    // Scales down only, and only when the photo is larger than the area both ways. The result
    // covers the area: 6000x4000 for an area of 200x150 is read as 225x150, not 200x133.
    if (full.isValid() && area.isValid() && full.width() > area.width() && full.height() > area.height())
        reader.setScaledSize(full.scaled(area, Qt::KeepAspectRatioByExpanding));
    return QPixmap::fromImage(reader.read());
}

// Derives the status line from task status and progress. SetTaskStatus does not call this, so a
// new status shows in the text only after the next SetProgress, SetSyncing(false) or direct call.
void PhotoItemPainter::UpdateStatusText()
{
    // A jump from cloud processing to finished is believed only if processing had got past the
    // queue. With a last progress of 1 the item goes back to processing at 1; with a last progress
    // of 40 it becomes ready and IsNew turns true.
    if (m_previousTaskStatus == Kvl::UiBase::ENubeoTaskStatus_CloudProcessing && IsIdle(m_taskStatus)) {
        if (m_previousProgress < 2) {
            m_taskStatus = Kvl::UiBase::ENubeoTaskStatus_CloudProcessing;
            m_progress = m_previousProgress;
            m_ready = false;
        } else {
            m_ready = true;
        }
    }
    // Stored after the check above, which needs the values of the previous call. After a rejected
    // jump this keeps processing as the previous status, so the next call checks again.
    m_previousTaskStatus = m_taskStatus;
    m_previousProgress = m_progress;
    const QString name = Name();
    switch (m_taskStatus) {
    case Kvl::UiBase::ENubeoTaskStatus_Uploading:
        m_statusText =
            m_progress == 0
                ? TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Preparing to upload..."))
                : TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Uploading %1")).arg(name);
        break;
    case Kvl::UiBase::ENubeoTaskStatus_Downloading:
        m_statusText =
            m_progress == 0
                ? TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Preparing to download..."))
                : TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Downloading %1")).arg(name);
        break;
    case Kvl::UiBase::ENubeoTaskStatus_CloudProcessing:
        // While processing, small progress values stand for stages: 0 is registering, 1 is waiting
        // in the queue, and 2 or more is real progress.
        if (m_progress == 0)
            m_statusText =
                TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Registering %1")).arg(name);
        else if (m_progress == 1)
            m_statusText =
                TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Waiting in queue..."));
        else
            m_statusText =
                TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Processing %1")).arg(name);
        break;
    // Finished tasks land here as well as failed ones. DisplayText uses this text for busy tasks
    // only, so a finished photo still shows its name.
    default: m_statusText = String::CREATE_PHOTO_TASK_ERROR_TEXT; break;
    }
}

// Syncing goes before a busy task's status line, and that before the plain name. The result is
// shortened at its end to fit the rectangle.
QString PhotoItemPainter::DisplayText(const QRect& rect) const
{
    QString text = Name();
    if (m_syncing)
        text = TaskText(QT_TRANSLATE_NOOP("Kvl::AppDashboard::DashboardNubeoThumbnail", "Syncing %1")).arg(Name());
    else if (IsBusy(m_taskStatus) && !m_statusText.isEmpty())
        text = m_statusText;
    return DashboardUtil::GetElidedText(text, rect, m_font, Qt::ElideRight);
}

// Places the tile's picture centred in the part of the area above the text box. A null scaled
// picture gives an invalid rectangle, which DrawTile checks; the same test keeps h from being zero
// in the division below.
QRect PhotoItemPainter::IconRect(const QRect& rect) const
{
    const QRect area = GetPixmapRect(rect);
    int w = m_scaledPixmap.width();
    int h = m_scaledPixmap.height();
    if (w == 0 || h == 0)
        return QRect();
    // Two fifths of the area's height, as bottom() - top() is one less than the height. For a
    // height of 150 this is (2 * 149 + 2) / 5 = 60.
    const int largest = (2 * (area.bottom() - area.top()) + 2) / 5;
    if (h > largest) {
        // The width comes first because it needs the old height, and multiplying before dividing
        // keeps the integer result: a 100x120 picture limited to 60 becomes 50x60.
        w = largest * w / h;
        h = largest;
    }
    const int left = (area.left() + area.right()) / 2 - w / 2;
    const int top = (area.top() + area.bottom()) / 2 - (TEXT_BOX_HEIGHT + h) / 2;
    return QRect(left, top, w, h);
}

// The value may not stick. If the status has just gone from processing to finished with a last
// progress of 1, SetProgress(100) leaves Progress() at 1, because UpdateStatusText takes the jump
// back.
void PhotoItemPainter::SetProgress(int progress)
{
    m_progress = qBound(0, progress, 100);
    UpdateStatusText();
}

void PhotoItemPainter::SetSelected(bool selected)
{
    // The check box is the only place the selection is kept. An item without one ignores the call
    // and counts as not selected.
    if (m_checkBox != nullptr)
        m_checkBox->isChecked = selected;
}

bool PhotoItemPainter::IsSelected() const
{
    return m_checkBox != nullptr && m_checkBox->isChecked;
}

void PhotoItemPainter::SetToBeOverwritten(bool mark)
{
    m_toBeOverwritten = m_photoStatus == ePhotoInCloud && mark;
}

bool PhotoItemPainter::IsToBeOverwritten() const
{
    // Tests the photo status again, because SetPhotoStatus can change it after the mark was set.
    return m_photoStatus == ePhotoInCloud && m_toBeOverwritten;
}

void PhotoItemPainter::SetSyncing(bool syncing)
{
    m_syncing = syncing;
    if (!syncing)
        UpdateStatusText();
    // The icon is held only while syncing. The null tests keep repeated calls from loading it
    // again.
    if (syncing && m_syncIcon.isNull())
        m_syncIcon = QPixmap(kSyncIcon);
    else if (!syncing && !m_syncIcon.isNull())
        m_syncIcon = QPixmap();
}

// Expects the tile's picture to be set already, as it is rescaled here. No method turns a tile
// back into a photo.
void PhotoItemPainter::MakeAddPhotosTile()
{
    m_tile = true;
    m_highlightColor = QColor(128, 128, 128, 255);
    ScalePixmap();
}

void PhotoItemPainter::AddStitchGroup(int group)
{
    // Each group is kept once, in the order of first arrival.
    if (!m_stitchGroups.contains(group))
        m_stitchGroups.append(group);
}

// Changes which photo the item stands for, but not its photo status or its picture. A caller that
// moves a photo to the cloud sets the status separately.
void PhotoItemPainter::SetCloudFile(const SPhotoFile& file)
{
    qDebug().noquote() << "old file path: " << m_path << ", new file name+id: " << file.name << file.id;
    m_path = file.name;
    m_id = file.id;
    m_url = file.url;
}

void PhotoItemPainter::ToggleSelection(const QModelIndex& index)
{
    if (!IsIdle(m_taskStatus))
        return;
    // Flipped before the signal, so receivers already see the new selection.
    SetSelected(!IsSelected());
    emit TaskAction(index, ePhotoTaskSelectionToggled);
}

// Only asks for the removal. The check repeats the rule that hides the button, since this can also
// be called directly.
void PhotoItemPainter::RequestDelete(const QModelIndex& index)
{
    if (IsIdle(m_taskStatus))
        emit TaskAction(index, ePhotoTaskRemove);
}

void PhotoItemPainter::DrawPixmap(QPainter* painter, const QRect& rect) const
{
    // The picture goes first; veil, text and frame are painted over it in that order.
    DashboardThumbnailBase::DrawPixmap(painter, rect);
    if (m_tile)
        return;
    const QRect area = GetPixmapRect(rect);
    const bool overwritten = IsToBeOverwritten();
    // A photo to be overwritten is veiled even while it is selected.
    if (!IsSelected() || overwritten)
        painter->fillRect(area, kVeil);
    if (overwritten) {
        painter->save();
        painter->setPen(Qt::white);
        painter->drawText(area, Qt::AlignCenter, String::CREATE_PHOTO_TO_BE_OVERWRITTEN_TEXT);
        painter->restore();
    }
    if (m_stitchState != eStitchNotValidated) {
        // A photo reported as stitched but listed in no group gets the red frame.
        const bool stitched = m_stitchState == eStitchStitched && !m_stitchGroups.isEmpty();
        painter->save();
        painter->setPen(
            QPen(stitched ? kStitchedFrame : kNotStitchedFrame, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area);
        painter->restore();
    }
}

void PhotoItemPainter::DrawText(QPainter* painter, const QRect& rect) const
{
    if (m_tile)
        return;
    // The inset keeps the name off the strip's left end, where the newly-added marker sits. A
    // strip 200 wide leaves 152 for text.
    const QRect text = GetTextRect(rect).adjusted(kTextInset, 0, -kTextInset, 0);
    DrawTextBackground(painter, text);
    // The failed colour appears only while the item is hovered. Otherwise a failed photo's name
    // has the normal text colour.
    QColor color = m_hoverTextColor;
    if (!m_hovered)
        color = m_textColor;
    else if (m_taskStatus == Kvl::UiBase::ENubeoTaskStatus_Failed)
        color = m_failedHoverColor;
    painter->save();
    painter->setFont(m_font);
    painter->setPen(color);
    painter->drawText(text, Qt::AlignCenter, DisplayText(text));
    painter->restore();
}

void PhotoItemPainter::DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const
{
    // Visibility is worked out anew before each paint, so the setters for status, syncing and
    // overwriting need not touch the controls.
    ApplyActionControlRules();
    ControlManager::Instance()->Paint(painter, this, GetPixmapRect(option.rect), m_hovered);
}

int PhotoItemPainter::GetRibbonWidth(const QRect& rect) const
{
    // right() - left() is one less than the width, so a cell 200 wide gives 199 - 29 = 170.
    return rect.right() - rect.left() - 29;
}

void PhotoItemPainter::DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const
{
    const QRect area = GetPixmapRect(option.rect);
    if (m_tile) {
        DrawTile(painter, area, option.rect);
        return;
    }
    if (IsBusy(m_taskStatus))
        m_progressBarPainter.paint(painter, area, area, m_progress,
                                   static_cast<Kvl::UiBase::ENubeoTaskStatus>(m_taskStatus));
    if (m_syncing)
        painter->drawPixmap(
            QRect(QPoint(area.right() - 29, area.bottom() - 29), QPoint(area.right() - 6, area.bottom() - 6)),
            m_syncIcon);
}

// The picture sits in the upper part, the browse text along the bottom of the picture area and the
// add-photos text in the name strip. IconRect has already moved the picture up by half a text box
// to make room.
void PhotoItemPainter::DrawTile(QPainter* painter, const QRect& area, const QRect& rect) const
{
    const Kvl::Resource::Fonts& fonts = Kvl::Resource::Styles::Instance().Font();
    painter->fillRect(area, kTileColor);
    const QRect icon = IconRect(rect);
    if (icon.isValid())
        painter->drawPixmap(icon, m_scaledPixmap);
    painter->save();
    QFont font = m_font;
    font.setPixelSize(PixelSize(fonts.FontPixelSize14Text(true, QString())));
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QRect browse(QPoint(area.left(), area.bottom() - TEXT_BOX_HEIGHT), QPoint(area.right(), area.bottom() - 1));
    painter->drawText(browse, Qt::AlignHCenter | Qt::AlignTop, String::DASHBOARD_BROWSE_TEXT);
    font.setPixelSize(fonts.FontPixelSize12Value(true, QString()));
    painter->setFont(font);
    painter->setPen(Qt::gray);
    painter->drawText(GetTextRect(rect), Qt::AlignCenter, String::CREATE_ADD_PHOTOS_TO_UPLOAD_TEXT);
    painter->restore();
}

QString PhotoItemPainter::GetElidedText(const QRect& rect) const
{
    // Shortened in the middle, so that the start of the name and its extension stay readable.
    return DashboardUtil::GetElidedText(Name(), rect, m_font, Qt::ElideMiddle);
}

bool PhotoItemPainter::IsNew() const
{
    // Turned on by UpdateStatusText when cloud processing really ends, or set from outside through
    // SetNew.
    return m_ready;
}

void PhotoItemPainter::ApplyActionControlRules() const
{
    QList<SThumbnailControlBase*> controls;
    // Nothing to do for an item without registered controls, such as one copied from null.
    if (!ControlManager::Instance()->Controls(this, controls))
        return;
    for (SThumbnailControlBase* control : controls) {
        // The add-photos tile is one button as a whole: no photo's controls on it.
        if (m_syncing || m_tile) {
            control->visible = false;
            continue;
        }
        switch (static_cast<int>(control->id)) {
        // Remove needs a photo that is not in the cloud and whose task is finished, so the button
        // is gone while an upload runs.
        case ePhotoControlRemove: control->visible = m_photoStatus != ePhotoInCloud && IsIdle(m_taskStatus); break;
        // Hidden only for a cloud photo about to be overwritten, whose selection no longer matters
        // to its veil.
        case ePhotoControlSelect: control->visible = m_photoStatus != ePhotoInCloud || !m_toBeOverwritten; break;
        case ePhotoControlZoom:
        case ePhotoControlAdded: control->visible = m_photoStatus == ePhotoLocal; break;
        default: break;
        }
    }
}

void PhotoItemPainter::AddActionControls() const
{
    const QSize button(20, 20);
    AdoptControl(std::make_unique<SThumbnailActionButton>(Id(ePhotoControlRemove), Icon(kRemoveIcon), QPixmap(), button,
                                                          Kvl::AppDashboard::TopRight,
                                                          String::DASHBOARD_THUMBNAILACTION_DELETEPHOTO_TOOLTIP, true));
    // The newly-added marker sits down in the left end of the name strip and only explains itself.
    AdoptControl(std::make_unique<SThumbnailActionButton>(
        Id(ePhotoControlAdded), Icon(kAddedIcon), QPixmap(), QSize(10, 10), Kvl::AppDashboard::BottomLeft,
        String::DASHBOARD_THUMBNAILACTION_ADDEDPHOTO_TOOLTIP, true, true, QPoint(0, 29)));
    AdoptControl(std::make_unique<SThumbnailActionButton>(Id(ePhotoControlZoom), Icon(kZoomIcon), QPixmap(), button,
                                                          Kvl::AppDashboard::BottomRight,
                                                          String::DASHBOARD_THUMBNAILACTION_ZOOM_TOOLTIP, true));
    auto box = std::make_unique<SThumbnailCheckBox>(Id(ePhotoControlSelect), Icon(kSelectedIcon), Icon(kDeselectedIcon),
                                                    button, Kvl::AppDashboard::TopLeft,
                                                    String::DASHBOARD_THUMBNAILACTION_CHECK_TOOLTIP, true, true);
    // The pointer is taken before ownership moves away on the next line. It stays usable as long
    // as the control is registered, and this method is const, which is why the member is mutable.
    m_checkBox = box.get();
    AdoptControl(std::move(box));
}

void PhotoItemPainter::OnActionControlClicked(EThumbnailAction action, const QModelIndex& index)
{
    // Zoom is passed on whatever the task status, while remove and select check it themselves. The
    // newly-added marker falls through to the default and does nothing.
    switch (static_cast<int>(action)) {
    case ePhotoControlRemove:
    case ePhotoControlRemoveAlias: RequestDelete(index); break;
    case ePhotoControlZoom: emit ShowImageViewer(index); break;
    case ePhotoControlSelect: ToggleSelection(index); break;
    default: break;
    }
}

} // namespace Kvl::AppCreate
