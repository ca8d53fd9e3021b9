/*
 * Provides the geometry, picture scaling and paint sequence that dashboard cells share. The size
 * hint determines the inner rectangle, which splits into a picture area above a text strip;
 * scaling, drawing and the border path all derive from that split. Subclasses fill in hooks for
 * text, controls, ribbon and equality, while Paint() fixes their order. A source pixmap is held
 * only until ScalePixmap() has cut it to the picture area. Controls are owned by the cell and
 * registered with a shared manager, so construction and destruction have to keep both in step.
 */
#include "DashboardThumbnailBase.h"

#include "DashboardThumbnailButtonManager.h"
#include "DashboardThumbnailControls.h"

#include <app_service/service/jobs/SceneCacheItem.h>
#include <common_res/Fonts.h>
#include <common_res/Styles.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

namespace Kvl::AppDashboard {

// With the offsets below, a cell of 178x160 has an inner rectangle of 158x140: a picture area of
// 158x100 and 40 rows of text.
const QSize DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE(178, 160);
const int DashboardThumbnailBase::TEXT_BOX_HEIGHT = 40;
const int DashboardThumbnailBase::OUTER_RECTANGLE_OFFSET = 0;
const int DashboardThumbnailBase::INNER_RECTANGLE_OFFSET = 10;

namespace {

const QColor kPictureBackground(250, 250, 250, 255);
constexpr int kRibbonHeight = 30;

} // namespace

DashboardThumbnailBase::DashboardThumbnailBase(QSize sizeHint, QObject* parent)
    : QObject(parent), m_sizeHint(sizeHint), m_innerSize(-1, -1), m_outerSize(-1, -1), m_ribbonText(tr("New")),
      m_borderColor(128, 128, 128, 128), m_textColor(Qt::gray), m_hoverTextColor(Qt::gray), m_viewSize(-1, -1),
      m_fadeColor(240, 240, 240, 255), m_highlightColor(Kvl::Resource::Styles::Instance().Color3DWidgetHighlightBlue())
{
    Initialize();
}

DashboardThumbnailBase::~DashboardThumbnailBase()
{
    // The destructor body runs before the members are destroyed, so the manager is told while the
    // controls in m_controls still exist.
    DashboardThumbnailButtonManager::Instance().RemoveControls(this);
}

void DashboardThumbnailBase::Initialize()
{
    // Run in the constructor these are the base's own versions.
    AutoSetSizes();
    InitializeFonts();
    SetBorderPath();
}

DashboardThumbnailBase::operator const Kvl::Services::SceneCacheItem() const
{
    Kvl::Services::SceneCacheItem item;
    // Fixed values that do not depend on the cell's state.
    item.progress = 100;
    item.status = 0;
    return item;
}

bool DashboardThumbnailBase::operator==(const DashboardThumbnailBase& /*other*/) const
{
    // The base has nothing to compare, so even a cell compared with itself is unequal unless a
    // subclass overrides this.
    return false;
}

void DashboardThumbnailBase::Paint(QPainter* painter, const QStyleOptionViewItem& option) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect r = option.rect;
    // Each step paints over the earlier ones: state band and controls lie on the picture, the
    // ribbon on those, and the fade covers everything.
    DrawPixmap(painter, r);
    DrawText(painter, r);
    DrawCustomComponents(painter, option);
    DrawHighlight(painter, option);
    DrawRibbon(painter, r);
    DrawShadow(painter, option);
    if (m_fadeEnabled)
        DrawFadeEffect(painter, r);
    painter->restore();
}

bool DashboardThumbnailBase::editorEvent(QEvent* /*event*/, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& /*index*/)
{
    return m_enabled;
}

QSize DashboardThumbnailBase::SizeHint() const
{
    return m_sizeHint;
}

void DashboardThumbnailBase::SetSizeHint(QSize size)
{
    if (size == m_sizeHint)
        return;
    m_sizeHint = size;
    // The new inner size must be in place before scaling reads it. An unchanged size returns above
    // and spares the work.
    AutoSetSizes();
    ScaleOriginalPixmap();
    ScalePixmap();
    SetBorderPath();
}

QPixmap DashboardThumbnailBase::Pixmap()
{
    // ScalePixmap() does nothing without a source, so a cell that never had a picture returns a
    // null pixmap.
    if (m_scaledPixmap.isNull() || m_scaledPixmap.size() != m_innerSize)
        ScalePixmap();
    return m_scaledPixmap;
}

bool DashboardThumbnailBase::IsPixmapLoaded() const
{
    return !m_sourcePixmap.isNull();
}

void DashboardThumbnailBase::SetPixmap(QPixmap pixmap)
{
    m_sourcePixmap = std::move(pixmap);
    // Given a null pixmap this returns early and the previously scaled picture stays.
    ScalePixmap();
}

void DashboardThumbnailBase::SetDelayLoadPixmap(bool delay)
{
    m_delayLoadPixmap = delay;
}

bool DashboardThumbnailBase::DelayLoadPixmap() const
{
    return m_delayLoadPixmap;
}

QFont DashboardThumbnailBase::Font() const
{
    return m_font;
}

void DashboardThumbnailBase::SetFont(QFont font)
{
    m_font = std::move(font);
}

void DashboardThumbnailBase::OnHover(bool hovered)
{
    // Only records the flag for the next painting; no repaint is requested here.
    m_hovered = hovered;
}

void DashboardThumbnailBase::SetViewSize(const QSize& size)
{
    m_viewSize = size;
}

void DashboardThumbnailBase::SetFadeColor(const QColor& color)
{
    m_fadeColor = color;
}

void DashboardThumbnailBase::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool DashboardThumbnailBase::IsEnabled() const
{
    return m_enabled;
}

QString DashboardThumbnailBase::GetTooltip() const
{
    return QString();
}

QString DashboardThumbnailBase::Name() const
{
    return QString();
}

void DashboardThumbnailBase::InitializeFonts()
{
    const Kvl::Resource::Fonts& fonts = Kvl::Resource::Styles::Instance().Font();
    const int pixelSize = fonts.FontPixelSize12Value(true, QString());
    m_font = QFont(fonts.MainFontFamily());
    m_font.setPixelSize(pixelSize);
    m_font.setBold(false);
    // The ribbon has its own copy, so a later SetFont() does not change it.
    m_ribbonFont = m_font;
    QFont tooltipFont = QToolTip::font();
    tooltipFont.setPixelSize(pixelSize);
    // This sets the tool tip font for the whole application, not just for this cell.
    QToolTip::setFont(tooltipFont);
}

QGradient DashboardThumbnailBase::GetRibbonColor(const QRect& r) const
{
    // QLinearGradient adds no data members to QGradient, so returning it by value as the base type
    // keeps its points and stops. This applies to the other gradient getters too.
    QLinearGradient gradient(r.left(), r.top(), r.right(), r.top());
    gradient.setColorAt(0.0, QColor(133, 190, 207));
    gradient.setColorAt(0.4, QColor(104, 175, 196));
    gradient.setColorAt(1.0, QColor(66, 147, 170));
    return gradient;
}

QGradient DashboardThumbnailBase::GetBorderColor(const QRect& r) const
{
    QLinearGradient gradient(r.left(), r.top(), r.left(), r.bottom());
    gradient.setColorAt(0.0, QColor(245, 245, 245));
    gradient.setColorAt(1.0, QColor(255, 255, 255));
    return gradient;
}

QGradient DashboardThumbnailBase::GetTextBackgroundColor(const QRect& r) const
{
    QLinearGradient gradient(r.left(), r.top(), r.right(), r.top());
    // Both stops are transparent, so with these colours DrawTextBackground() leaves the picture
    // beneath unchanged.
    gradient.setColorAt(0.0, Qt::transparent);
    gradient.setColorAt(1.0, Qt::transparent);
    return gradient;
}

QGradient DashboardThumbnailBase::GetFadeEffectColor(const QRect& r) const
{
    const int viewHeight = m_viewSize.height();
    // Anchored to the view's lower edge rather than to the cell, so that neighbouring cells fade
    // in line with one another.
    QLinearGradient gradient(r.left(), viewHeight - m_fadeHeight, r.left(), viewHeight);
    QColor start = m_fadeColor;
    start.setAlpha(1);
    QColor middle = m_fadeColor;
    middle.setAlpha(150);
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(0.6, middle);
    gradient.setColorAt(1.0, m_fadeColor);
    return gradient;
}

void DashboardThumbnailBase::ScaleOriginalPixmap() {}

void DashboardThumbnailBase::ScalePixmap()
{
    // The source is released at the end of this method, so a second call stops here and keeps the
    // finished picture.
    if (m_sourcePixmap.isNull())
        return;
    const QSize target(m_innerSize.width(), m_innerSize.height() - TEXT_BOX_HEIGHT);
    const double w = m_sourcePixmap.width();
    const double h = m_sourcePixmap.height();
    const double tw = target.width();
    const double th = target.height();
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) {
        // A cell too small for a picture area gets a null pixmap, and DrawPixmap() then shows just
        // the background.
        m_scaledPixmap = QPixmap();
    } else {
        const double ratio = tw / th;
        double cropWidth = w;
        double cropHeight = h;
        // Crops around the centre to the target's shape. For a 158x100 target the ratio is 1.58:
        // an 800x300 source keeps 300 * 1.58 = 474 columns, a 400x300 source keeps all columns and
        // about 253 rows.
        if (w / h > ratio)
            cropWidth = h * ratio;
        else
            cropHeight = w / ratio;
        const QRect crop =
            QRectF(w / 2.0 - cropWidth / 2.0, h / 2.0 - cropHeight / 2.0, cropWidth, cropHeight).toRect();
        QPixmap scaled =
            m_sourcePixmap.copy(crop).scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Rounding of the crop may leave a pixel over; the area takes its centre.
        if (scaled.size() != target)
            scaled = scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                                 target.width(), target.height());
        m_scaledPixmap = scaled;
    }
    // Lists of many projects hold only cell-sized pictures.
    m_sourcePixmap = QPixmap();
}

// The same centred crop as ScalePixmap(), but on a QImage and without touching any cell's data.
// QImage, unlike QPixmap, may also be used outside the GUI thread.
QImage DashboardThumbnailBase::CutToArea(const QImage& image, const QSize& area)
{
    const double w = image.width();
    const double h = image.height();
    // Checked before the ratios are formed, since a null image or an empty area would divide by
    // zero.
    if (image.isNull() || area.width() <= 0 || area.height() <= 0)
        return QImage();
    const double ratio = double(area.width()) / area.height();
    const double cropWidth = w / h > ratio ? h * ratio : w;
    const double cropHeight = w / h > ratio ? h : w / ratio;
    const QRect crop = QRectF(w / 2 - cropWidth / 2, h / 2 - cropHeight / 2, cropWidth, cropHeight).toRect();
    const QImage scaled = image.copy(crop).scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (scaled.size() == area)
        return scaled;
    return scaled.copy((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2, area.width(),
                       area.height());
}

QSize DashboardThumbnailBase::PictureAreaSize(const QSize& cell)
{
    // Has to agree with GetPixmapRect(): 178x160 gives 158x100. A cell 60 high or less gives no
    // positive height, for which CutToArea() returns a null image.
    return QSize(cell.width() - 2 * INNER_RECTANGLE_OFFSET,
                 cell.height() - 2 * INNER_RECTANGLE_OFFSET - TEXT_BOX_HEIGHT);
}

void DashboardThumbnailBase::DrawPixmap(QPainter* painter, const QRect& rect) const
{
    const QRect area = GetPixmapRect(rect);
    // The fill shows through transparent margins of a letterboxed picture and stands alone while
    // there is no picture.
    painter->fillRect(area, kPictureBackground);
    if (!m_scaledPixmap.isNull())
        painter->drawPixmap(area, m_scaledPixmap);
}

void DashboardThumbnailBase::DrawTextBackground(QPainter* painter, const QRect& rect) const
{
    painter->fillRect(rect, QBrush(GetTextBackgroundColor(rect)));
}

void DashboardThumbnailBase::DrawText(QPainter* /*painter*/, const QRect& /*rect*/) const {}

void DashboardThumbnailBase::DrawHighlight(QPainter* /*painter*/, const QStyleOptionViewItem& /*option*/) const {}

void DashboardThumbnailBase::DrawFadeEffect(QPainter* painter, const QRect& r) const
{
    const int viewHeight = m_viewSize.height();
    // A view without room for a whole cell plus the fade gets none, so the fade cannot cover most
    // of what is visible.
    if (viewHeight < m_sizeHint.height() + m_fadeHeight)
        return;
    const int start = viewHeight - m_fadeHeight;
    if (r.bottom() < start)
        return;
    // If m_fadeHeight were 100 in a view 600 high, the fade would start at 500. A cell ending at
    // 450 has returned above; one ending at 700 is limited to 100 rows, 500 to 599.
    const int height = std::min(m_fadeHeight, r.bottom() - start);
    const QRect band(QPoint(r.left(), start), QPoint(r.right(), start + height - 1));
    painter->fillRect(band, QBrush(GetFadeEffectColor(band)));
}

int DashboardThumbnailBase::GetRibbonWidth(const QRect& /*rect*/) const
{
    return 0;
}

void DashboardThumbnailBase::DrawRibbon(QPainter* painter, const QRect& rect) const
{
    if (!IsNew())
        return;
    const QRect inner = GetInnerRect(rect);
    const int width = GetRibbonWidth(inner);
    // QRect takes its last pixel from this corner, hence the - 1 that makes the ribbon exactly
    // width by kRibbonHeight.
    const QRect ribbon(QPoint(inner.left(), inner.top()),
                       QPoint(inner.left() + width - 1, inner.top() + kRibbonHeight - 1));
    QRect textRect;
    const QPainterPath outline = GetRibbonPath(ribbon, textRect, 0);
    painter->save();
    QPen pen(Qt::gray);
    pen.setWidth(2);
    painter->setPen(pen);
    // The outline is drawn first; the fill then covers its inner half, leaving a thin grey edge
    // outside.
    painter->drawPath(outline);
    painter->fillPath(outline, QBrush(GetRibbonColor(ribbon)));
    painter->setFont(m_ribbonFont);
    painter->setPen(Qt::white);
    painter->drawText(textRect, Qt::AlignCenter, m_ribbonText);
    painter->restore();
}

void DashboardThumbnailBase::DrawBorder(QPainter* painter, const QRect& r) const
{
    if (!m_hovered)
        return;
    // The straight frame comes last, so it lies on top of the two tilted ones like the top sheet
    // of a stack.
    const QList<int> angles = m_singleBorder ? QList<int>{0} : QList<int>{-3, 3, 0};
    for (int angle : angles) {
        painter->save();
        const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
        // Moving the centre to the origin and back makes the rotation turn around the cell's
        // middle instead of the view's corner.
        painter->translate(centre);
        painter->rotate(angle);
        painter->translate(-centre);
        const QRect inner = GetInnerRect(r);
        const QRect outer = GetOuterRect(inner);
        painter->save();
        // m_borderPath is built for a cell at the origin, so the painter moves to this cell's
        // corner. The inner save and restore limit that move to the fill, as drawRect() below uses
        // view coordinates.
        painter->translate(r.topLeft());
        painter->fillPath(m_borderPath, QBrush(GetBorderColor(outer.translated(-outer.topLeft()))));
        painter->restore();
        painter->setPen(QPen(QBrush(m_borderColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawRect(outer);
        painter->restore();
    }
}

void DashboardThumbnailBase::DrawCustomComponents(QPainter* /*painter*/, const QStyleOptionViewItem& /*option*/) const
{}

void DashboardThumbnailBase::DrawShadow(QPainter* painter, const QStyleOptionViewItem& option) const
{
    if (!m_hovered)
        return;
    const QRect p = GetPixmapRect(option.rect);
    painter->save();
    painter->setPen(QPen(QBrush(m_highlightColor), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Square caps extend a 4-pixel line by 2 at both ends, so the ends are drawn inwards to line
    // up with the picture's edges.
    painter->drawLine(p.left() + 2, p.bottom() + 6, p.right() - 1, p.bottom() + 6);
    painter->restore();
}

QString DashboardThumbnailBase::GetElidedText(const QRect& /*rect*/) const
{
    return QStringLiteral("");
}

void DashboardThumbnailBase::SetBorderPath()
{
    const QRect inner = GetInnerRect(QRect(QPoint(0, 0), m_sizeHint));
    const QRect outer = GetOuterRect(inner);
    QPainterPath outerPath;
    outerPath.addRect(outer);
    QPainterPath innerPath;
    innerPath.addRect(inner);
    // The path is the area between the two rectangles. With OUTER_RECTANGLE_OFFSET at 0 they
    // coincide and the path is empty; a larger offset gives a frame of that width.
    m_borderPath = outerPath.subtracted(innerPath);
}

QRect DashboardThumbnailBase::GetTextRect(const QRect& rect) const
{
    const QRect inner = GetInnerRect(rect);
    // Starts one row below the last row of GetPixmapRect(), so picture and text meet without gap
    // or overlap.
    return QRect(QPoint(inner.left(), inner.bottom() - TEXT_BOX_HEIGHT + 1), QPoint(inner.right(), inner.bottom()));
}

QRect DashboardThumbnailBase::GetInnerRect(const QRect& rect) const
{
    return rect.adjusted(INNER_RECTANGLE_OFFSET, INNER_RECTANGLE_OFFSET, -INNER_RECTANGLE_OFFSET,
                         -INNER_RECTANGLE_OFFSET);
}

QRect DashboardThumbnailBase::GetOuterRect(const QRect& rect) const
{
    return rect.adjusted(-OUTER_RECTANGLE_OFFSET, -OUTER_RECTANGLE_OFFSET, OUTER_RECTANGLE_OFFSET,
                         OUTER_RECTANGLE_OFFSET);
}

QRect DashboardThumbnailBase::GetPixmapRect(const QRect& rect) const
{
    const QRect inner = GetInnerRect(rect);
    return QRect(inner.topLeft(), QPoint(inner.right(), inner.bottom() - TEXT_BOX_HEIGHT));
}

bool DashboardThumbnailBase::IsNew() const
{
    return false;
}

void DashboardThumbnailBase::AutoSetSizes()
{
    // Computed for a cell at the origin, because only the sizes are kept.
    const QRect inner = GetInnerRect(QRect(QPoint(0, 0), m_sizeHint));
    m_innerSize = inner.size();
    m_outerSize = GetOuterRect(inner).size();
}

void DashboardThumbnailBase::ApplyActionControlRules() const {}

// Not called from Initialize(): during base construction a virtual call would reach this empty
// body, so DashboardThumbnail adds its controls in its own constructor.
void DashboardThumbnailBase::AddActionControls() const {}

void DashboardThumbnailBase::OnActionControlClicked(EThumbnailAction /*action*/, const QModelIndex& /*index*/) {}

QPainterPath DashboardThumbnailBase::GetRibbonPath(const QRect& ribbon, QRect& textRect, int notchDepth) const
{
    // A depth of 0 selects half the ribbon's height, which makes the notch's sides run at 45
    // degrees.
    const int depth = notchDepth == 0 ? ribbon.height() / 2 : notchDepth;
    const int x1 = ribbon.left();
    const int y1 = ribbon.top();
    const int x2 = ribbon.right();
    const int y2 = ribbon.bottom();
    QPainterPath path;
    path.addPolygon(QPolygon({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2 - depth, y1 + depth), QPoint(x2, y2),
                              QPoint(x1, y2), QPoint(x1, y1)}));
    path.closeSubpath();
    // Leaves the notch out so that the text is centred on the full-height part: a ribbon of 63x30
    // has depth 15 and 48 pixels for text.
    textRect = QRect(x1, y1, ribbon.width() - depth, ribbon.height());
    return path;
}

void DashboardThumbnailBase::AdoptControl(std::unique_ptr<SThumbnailControlBase> control) const
{
    // The manager receives a plain pointer while m_controls keeps ownership. Registration has to
    // come before the move, after which control.get() would be null.
    DashboardThumbnailButtonManager::Instance().AddControl(this, control.get());
    m_controls.push_back(std::move(control));
}

} // namespace Kvl::AppDashboard
