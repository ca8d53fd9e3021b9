#pragma once

#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <QColor>
#include <QFont>
#include <QGradient>
#include <QImage>
#include <QModelIndex>
#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QSharedPointer>
#include <QSize>
#include <QStyleOptionViewItem>

#include <memory>
#include <vector>

class QEvent;
class QPainter;

namespace Kvl::Services {
struct SceneCacheItem;
}

namespace Kvl::AppDashboard {

struct SThumbnailControlBase;

// One cell of a thumbnail list: owns the cell's picture, knows the cell's
// size and inner layout, and paints itself (it is not a widget). Lists keep
// thumbnails as shared pointers and hand them to the delegate as the display
// value of an index. The base paints the picture area, the ribbon and the
// hover underline; text, controls, progress and status belong to subclasses
// through hooks the base calls in a fixed order. A thumbnail owns its
// overlay controls and takes them out of the button manager when it dies.
class KVL_APP_DASHBOARD_EXPORT DashboardThumbnailBase : public QObject {
    Q_OBJECT

public:
    static const QSize DEFAULT_THUMBNAIL_SIZE;

    explicit DashboardThumbnailBase(QSize sizeHint = DEFAULT_THUMBNAIL_SIZE, QObject* parent = nullptr);
    ~DashboardThumbnailBase() override;

    DashboardThumbnailBase(const DashboardThumbnailBase&) = delete;
    DashboardThumbnailBase& operator=(const DashboardThumbnailBase&) = delete;

    virtual operator const Kvl::Services::SceneCacheItem() const;
    virtual bool operator==(const DashboardThumbnailBase& other) const;
    virtual void Paint(QPainter* painter, const QStyleOptionViewItem& option) const;
    virtual bool editorEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index);
    virtual QSize SizeHint() const;
    virtual void SetSizeHint(QSize size);
    virtual QPixmap Pixmap();
    virtual bool IsPixmapLoaded() const;
    virtual void SetPixmap(QPixmap pixmap);
    virtual void SetDelayLoadPixmap(bool delay);
    virtual bool DelayLoadPixmap() const;
    virtual QFont Font() const;
    virtual void SetFont(QFont font);
    virtual void OnHover(bool hovered);
    virtual void SetViewSize(const QSize& size);
    virtual void SetFadeColor(const QColor& color);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual QString GetTooltip() const;
    virtual QString Name() const;

    // The image cut around its centre to the area's shape and scaled to it,
    // as a cell draws its picture; callable on any thread.
    static QImage CutToArea(const QImage& image, const QSize& area);
    // The picture area of a cell of that size.
    static QSize PictureAreaSize(const QSize& cell);

    bool IsHovered() const { return m_hovered; }
    QSize ViewSize() const { return m_viewSize; }

    // Rectangles of a cell (inclusive corners): inset by 10, the picture
    // area above the 40-pixel text box.
    QRect GetInnerRect(const QRect& rect) const;
    QRect GetOuterRect(const QRect& rect) const;
    QRect GetPixmapRect(const QRect& rect) const;
    QRect GetTextRect(const QRect& rect) const;

protected:
    static const int TEXT_BOX_HEIGHT;
    static const int OUTER_RECTANGLE_OFFSET;
    static const int INNER_RECTANGLE_OFFSET;

    virtual void InitializeFonts();
    virtual QGradient GetRibbonColor(const QRect& rect) const;
    virtual QGradient GetBorderColor(const QRect& rect) const;
    virtual QGradient GetTextBackgroundColor(const QRect& rect) const;
    virtual QGradient GetFadeEffectColor(const QRect& rect) const;
    virtual void ScaleOriginalPixmap();
    virtual void ScalePixmap();
    virtual void DrawPixmap(QPainter* painter, const QRect& rect) const;
    virtual void DrawTextBackground(QPainter* painter, const QRect& rect) const;
    virtual void DrawText(QPainter* painter, const QRect& rect) const;
    virtual void DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const;
    virtual void DrawFadeEffect(QPainter* painter, const QRect& rect) const;
    virtual int GetRibbonWidth(const QRect& rect) const;
    virtual void DrawRibbon(QPainter* painter, const QRect& rect) const;
    virtual void DrawBorder(QPainter* painter, const QRect& rect) const;
    virtual void DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const;
    virtual void DrawShadow(QPainter* painter, const QStyleOptionViewItem& option) const;
    virtual QString GetElidedText(const QRect& rect) const;
    virtual void SetBorderPath();
    virtual bool IsNew() const;
    virtual void AutoSetSizes();
    virtual void ApplyActionControlRules() const;
    virtual void AddActionControls() const;
    virtual void OnActionControlClicked(EThumbnailAction action, const QModelIndex& index);

    void Initialize();
    QPainterPath GetRibbonPath(const QRect& ribbon, QRect& textRect, int notchDepth) const;
    // Registers the control with the button manager; the thumbnail keeps it
    // until it dies.
    void AdoptControl(std::unique_ptr<SThumbnailControlBase> control) const;

    QPixmap m_sourcePixmap;
    QPixmap m_scaledPixmap;
    QSize m_sizeHint;
    QSize m_innerSize;
    QSize m_outerSize;
    QFont m_font;
    QFont m_ribbonFont;
    bool m_hovered = false;
    QPainterPath m_borderPath;
    QString m_ribbonText;
    bool m_singleBorder = true;
    QColor m_borderColor;
    QColor m_textColor;
    QColor m_hoverTextColor;
    QSize m_viewSize;
    bool m_fadeEnabled = false;
    int m_fadeHeight = 25;
    QColor m_fadeColor;
    bool m_enabled = true;
    QColor m_highlightColor;
    bool m_delayLoadPixmap = false;

private:
    mutable std::vector<std::unique_ptr<SThumbnailControlBase>> m_controls;
};

} // namespace Kvl::AppDashboard

// QSharedPointer<DashboardThumbnailBase> is a meta type by Qt's own rule for
// shared pointers to QObjects, named "QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase>".
