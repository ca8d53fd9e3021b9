/*
 * Implements the cell for a file on disk on top of the base class's drawing and scaling. A picture
 * enters through the constructor, SetPixmap() or the default picture, and ScalePixmap() turns it
 * into the cell-sized version that is painted. Painting also measures the file name; the measured
 * bounds travel by signal back into the cell, where mouse handling uses them to decide on the tool
 * tip. Clicks go through the shared button manager, and a click on the close control leaves as
 * TaskAction().
 */
#include "DashboardThumbnail.h"

#include "DashboardThumbnailButtonManager.h"
#include "DashboardThumbnailControls.h"
#include "DashboardUtil.h"

#include <common_res/String.h>

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPair>

namespace Kvl::AppDashboard {

const QString DashboardThumbnail::DEFAULT_PICTURE = QStringLiteral(":/resources/images/db_default_normal.svg");
const QString DashboardThumbnail::CLOSE_ICON = QStringLiteral(":/resources/images/db_close_normal.svg");

namespace {

constexpr int kTooltipWidth = 450;
const QSize kCloseSize(20, 20);
const QColor kStateBand(40, 40, 40, 170);
const QColor kStateText(235, 235, 235);

} // namespace

DashboardThumbnail::DashboardThumbnail(Kvl::Services::MRUFile entry, QPixmap picture, QSize sizeHint)
    : DashboardThumbnailBase(sizeHint, nullptr), m_path(entry.path), m_new(entry.isNew)
{
    // Without a picture the file state stays Loading although the default picture is already
    // shown.
    if (picture.isNull()) {
        UseDefaultPicture();
    } else {
        m_sourcePixmap = std::move(picture);
        m_fileState = EFileState_Ready;
    }
    m_hovered = false;
    // The enum has to be known to the meta-object system for TaskAction() to cross a queued
    // connection.
    qRegisterMetaType<ELocalTaskAction>();
    connect(this, &DashboardThumbnail::TextBoundsChanged, this, &DashboardThumbnail::OnTextBoundsChanged);
    // Scaling comes after a source picture has been chosen, since it consumes m_sourcePixmap.
    ScalePixmap();
    AddActionControls();
}

DashboardThumbnail::~DashboardThumbnail() = default;

// Drawn and letterboxed once per cell size: long lists share one picture.
void DashboardThumbnail::UseDefaultPicture()
{
    // The cache lives as long as the process and holds the unscaled, letterboxed picture. QPixmap
    // shares its data implicitly, so handing a copy to each cell is cheap.
    static QHash<QPair<int, int>, QPixmap> letterboxed;
    const QPair<int, int> key(m_sizeHint.width(), m_sizeHint.height());
    const auto found = letterboxed.constFind(key);
    if (found != letterboxed.constEnd()) {
        m_sourcePixmap = found.value();
        return;
    }
    m_sourcePixmap = QPixmap(DEFAULT_PICTURE);
    // Reads the same m_sizeHint that forms the key, so a stored picture fits each cell of that
    // size.
    ScaleOriginalPixmap();
    letterboxed.insert(key, m_sourcePixmap);
}

QString DashboardThumbnail::FilePath() const
{
    return m_path;
}

void DashboardThumbnail::SetFilePath(const QString& path)
{
    m_path = path;
    // The old bounds belong to the old name. An empty rectangle contains no point, so no mouse
    // position counts as over the name until DrawText() reports new bounds.
    m_textBounds = QRect();
}

QString DashboardThumbnail::Name() const
{
    return m_path;
}

bool DashboardThumbnail::IsNew() const
{
    return m_new;
}

int DashboardThumbnail::GetRibbonWidth(const QRect& rect) const
{
    // Two fifths of the inner width, rounded down: 158 pixels give 316 / 5 = 63.
    return (2 * rect.width()) / 5;
}

bool DashboardThumbnail::operator==(const DashboardThumbnailBase& other) const
{
    // Gives null for any other kind of cell, which then compares unequal. Between two file cells
    // the path alone decides, not the picture or the new flag.
    const auto* local = qobject_cast<const DashboardThumbnail*>(&other);
    return local != nullptr && local->m_path == m_path;
}

void DashboardThumbnail::SetPixmap(QPixmap pixmap)
{
    // A failed preview keeps the current picture and file state.
    if (pixmap.isNull())
        return;
    m_sourcePixmap = std::move(pixmap);
    m_fileState = EFileState_Ready;
    ScalePixmap();
}

DashboardThumbnail::EFileState DashboardThumbnail::FileState() const
{
    return m_fileState;
}

void DashboardThumbnail::SetFileState(EFileState state)
{
    m_fileState = state;
    switch (state) {
    case EFileState_Loading:
        // An empty picture area while the file is read, not a stand-in picture.
        m_sourcePixmap = QPixmap();
        m_scaledPixmap = QPixmap();
        break;
    case EFileState_Ready:
        // A preview that was already scaled stays. After Loading, which cleared both pixmaps,
        // Ready without a picture falls back to the default one.
        if (!m_scaledPixmap.isNull())
            break;
        UseDefaultPicture();
        ScalePixmap();
        break;
    case EFileState_Missing:
    case EFileState_Damaged:
        // Replaces even a real preview, so an outdated picture does not stand under the state
        // text.
        UseDefaultPicture();
        ScalePixmap();
        break;
    }
}

QString DashboardThumbnail::FileStateText() const
{
    switch (m_fileState) {
    case EFileState_Missing: return tr("File not found");
    case EFileState_Damaged: return tr("File is damaged");
    default: return QString();
    }
}

QRect DashboardThumbnail::TextBounds() const
{
    return m_textBounds;
}

QString DashboardThumbnail::GetTooltip() const
{
    if (!m_pointerOverText)
        return QString();
    // Long paths are shortened in the middle, which keeps both the start of the path and the file
    // name's end readable.
    return DashboardUtil::GetElidedText(m_path, QRect(0, 0, kTooltipWidth, 0), QFont(), Qt::ElideMiddle);
}

QString DashboardThumbnail::GetElidedText(const QRect& rect) const
{
    return DashboardUtil::GetElidedText(QFileInfo(m_path).fileName(), rect, m_font, Qt::ElideMiddle);
}

void DashboardThumbnail::OnTextBoundsChanged(QRect bounds)
{
    m_textBounds = bounds;
}

// Letterboxes the source picture into the picture area's shape, so that the
// default picture shows whole rather than cut.
void DashboardThumbnail::ScaleOriginalPixmap()
{
    const QRect area = GetPixmapRect(QRect(QPoint(0, 0), m_sizeHint));
    const int aw = area.width();
    const int ah = area.height();
    const int w = m_sourcePixmap.width();
    const int h = m_sourcePixmap.height();
    // Guards the divisions below and leaves a null source, whose width is 0, untouched.
    if (aw <= 0 || ah <= 0 || w <= 0 || h <= 0)
        return;
    int imageWidth = w;
    int imageHeight = h;
    // Extends the canvas, not the picture. A 200x200 source for a 158x100 area compares 0.79 with
    // 0.5, so the canvas becomes 200 * 158 / 100 = 316 wide and stays 200 high, with transparent
    // margins at the sides.
    if (static_cast<double>(aw) / w > static_cast<double>(ah) / h)
        imageWidth = h * aw / ah;
    else
        imageHeight = w * ah / aw;
    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap((imageWidth - 1) / 2 - w / 2, (imageHeight - 1) / 2 - h / 2, m_sourcePixmap);
    painter.end();
    m_sourcePixmap = QPixmap::fromImage(image);
}

void DashboardThumbnail::ScalePixmap()
{
    DashboardThumbnailBase::ScalePixmap();
}

void DashboardThumbnail::DrawPixmap(QPainter* painter, const QRect& rect) const
{
    DashboardThumbnailBase::DrawPixmap(painter, rect);
}

void DashboardThumbnail::DrawBorder(QPainter* painter, const QRect& rect) const
{
    DashboardThumbnailBase::DrawBorder(painter, rect);
}

void DashboardThumbnail::DrawText(QPainter* painter, const QRect& r) const
{
    painter->save();
    // Paint() calls DrawText() before DrawHighlight(), so the controls have their visibility set
    // by the time they are painted.
    ApplyActionControlRules();
    const QRect inner = GetInnerRect(r);
    // QRect::bottom() is the last row inside the rectangle, so the + 1 makes the box exactly
    // TEXT_BOX_HEIGHT rows high.
    const QRect box(QPoint(inner.left(), inner.bottom() - TEXT_BOX_HEIGHT + 1), inner.bottomRight());
    DrawTextBackground(painter, box);
    painter->setFont(m_font);
    painter->setPen(m_hovered ? m_hoverTextColor : m_textColor);
    QRect drawn;
    painter->drawText(box, Qt::AlignCenter, GetElidedText(box), &drawn);
    // Painting is const, so the bounds return through the signal that the constructor connects to
    // OnTextBoundsChanged(). Comparing first avoids an emission on each repaint; a scroll does
    // move the bounds and reports them again.
    if (drawn != m_textBounds)
        emit const_cast<DashboardThumbnail*>(this)->TextBoundsChanged(drawn);
    painter->restore();
}

// A missing or damaged file says so in a band across its picture.
void DashboardThumbnail::DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const
{
    const QString state = FileStateText();
    if (state.isEmpty())
        return;
    const QRect area = GetPixmapRect(option.rect);
    // The extra 8 pixels leave 4 above and 4 below the line of text.
    const int bandHeight = QFontMetrics(m_font).height() + 8;
    const QRect band(area.left(), area.center().y() - bandHeight / 2, area.width(), bandHeight);
    painter->save();
    painter->fillRect(band, kStateBand);
    painter->setFont(m_font);
    painter->setPen(kStateText);
    painter->drawText(band, Qt::AlignCenter, state);
    painter->restore();
}

void DashboardThumbnail::DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const
{
    painter->save();
    DashboardThumbnailButtonManager::Instance().Paint(painter, this, GetPixmapRect(option.rect), m_hovered);
    painter->restore();
}

void DashboardThumbnail::ApplyActionControlRules() const
{
    QList<SThumbnailControlBase*> controls;
    // No registered controls means there is nothing to adjust.
    if (!DashboardThumbnailButtonManager::Instance().GetControls(this, controls))
        return;
    for (SThumbnailControlBase* control : controls) {
        if (control->id == EThumbnailAction_Delete)
            control->visible = true;
    }
}

void DashboardThumbnail::AddActionControls() const
{
    AdoptControl(std::make_unique<SThumbnailActionButton>(
        EThumbnailAction_Delete, QPixmap(CLOSE_ICON), QPixmap(), kCloseSize, TopRight,
        QString(Kvl::Resource::String::DASHBOARD_DELETE_MRU_TOOLTIP), false, false, QPoint(0, 0)));
}

bool DashboardThumbnail::editorEvent(QEvent* event, const QStyleOptionViewItem& /*option*/, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    // Only these types pass, which makes the cast to QMouseEvent below valid.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    m_pointerOverText = m_textBounds.contains(static_cast<QMouseEvent*>(event)->pos());
    EThumbnailAction action = EThumbnailAction_NoAction;
    // The manager reports the hit control through the action argument; NoAction means that no
    // control was triggered.
    const bool handled = DashboardThumbnailButtonManager::Instance().editorEvent(event, this, action);
    if (action != EThumbnailAction_NoAction)
        OnActionControlClicked(action, index);
    return m_enabled && handled;
}

void DashboardThumbnail::OnActionControlClicked(EThumbnailAction action, const QModelIndex& index)
{
    // The cell does not remove itself; it only passes the request on with its index.
    if (action == EThumbnailAction_Delete)
        emit TaskAction(index, ELocalTaskAction_Remove);
}

} // namespace Kvl::AppDashboard
