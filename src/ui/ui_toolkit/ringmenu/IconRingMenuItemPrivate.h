/*
 * Keeps what an icon item paints from and hooks it into the base item's update and paint steps.
 * Path updates and painting are separate overrides, so results such as the icon's anchor and
 * centre and the fitted label can be kept from one paint to the next. The pixmaps are held by
 * value, apart from the dynamic image, which is a bare pointer.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/IconRingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuItemPrivate.h>

#include <QFont>
#include <QPixmap>
#include <QStaticText>

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT IconRingMenuItemPrivate : public RingMenuItemPrivate {
public:
    IconRingMenuItemPrivate();
    ~IconRingMenuItemPrivate() override;

    void UpdateTextPaths() override;
    void PaintText(QPainter* painter) override;
    void UpdateShapePath(QSize size) override;
    void UpdatePaintPath(QSize size) override;
    virtual void PaintIconText(QPainter* painter);
    virtual void PaintIcon(QPainter* painter);
    virtual void PaintDynamicImage(QPainter* painter);

    QSize IconSize() const;
    bool LabelVisible() const;
    // Relies on the order of the enum: ArcStart (2) and ArcEnd (3) pass, Band (0) and BandAlike
    // (1) do not. A value added after ArcEnd would count as along the arc too.
    bool AlongArc() const { return iconTextAlignment >= EIconTextAlignment_ArcStart; }
    const QPixmap& MakeFadedIcon(const QPixmap& pixmap);

    bool showIcon = true;
    bool displayText = false;
    EIconTextAlignment iconTextAlignment = EIconTextAlignment_Band;
    QPixmap icon;
    QPixmap largeIcon;
    QPixmap fadedIcon;
    QPixmap* dynamicImage = nullptr;
    bool useDynamicImage = false;
    int iconDisplaySize = 0;
    QColor fadedIconColor;
    bool iconDirty = false;
    double baseIconPositionMagicNumber = 0.5;
    QPixmap alternateIcon;
    QPixmap highlightIcon;
    bool copyIconToParentMenuItem = true;
    QPointF iconAnchor;
    QPointF iconCenter;
    QRectF midCircleRect;
    double iconAngularSize = 0.0;
    bool showTextOnlyWhenExpanded = false;
    bool showTextOnlyWhenHighlighted = false;
    int iconVerticalOffset = 0;
    // The label's pixel size once fitted into the segment, for the text,
    // font and place it was fitted for; fitting tests the outline many times.
    QString fittedLabelKey;
    QFont fittedLabelFont;
    QStaticText fittedLabel;
    QPointF fittedLabelOrigin;
};

} // namespace Kvl::UiToolkit
