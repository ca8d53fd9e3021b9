/*
 * Draws a menu segment as two fills, the segment itself and a band along its outer edge.
 * UpdatePaintPath builds the band's path from the current geometry, and PaintShape later fills it
 * with the current or highlight colours. A factory method builds an item together with its action,
 * tooltip and optional connection.
 */
#include "BorderedIconRingMenuItem.h"

#include "BorderedIconRingMenuItemPrivate.h"

#include <QAction>
#include <QPainter>

namespace Kvl::UiToolkit {

BorderedIconRingMenuItemPrivate::BorderedIconRingMenuItemPrivate()
{
    // The outline is switched off because PaintShape fills borderPath as the segment's edge.
    showBorder = false;
    colors.SetBackColor(QColor(255, 255, 255));
    colors.SetTextColor(Qt::white);
    colors.SetBorderColor(QColor(210, 203, 195));
    highlightColors.SetBackColor(QColor(149, 196, 228));
    highlightColors.SetBorderColor(QColor(0, 113, 188));
    pressedColors.SetBackColor(QColor(0, 113, 188));
    pressedColors.SetBorderColor(QColor(0, 113, 188));
    checkedColors.SetBackColor(QColor(0, 130, 217));
    checkedColors.SetBorderColor(QColor(0, 130, 217));
}

BorderedIconRingMenuItemPrivate::~BorderedIconRingMenuItemPrivate() = default;

// The base step runs first, since the band is cut from paintPath and measured from the circle
// rectangles. Clearing borderPath next keeps a band from an earlier size from surviving the early
// return.
void BorderedIconRingMenuItemPrivate::UpdatePaintPath(QSize size)
{
    IconRingMenuItemPrivate::UpdatePaintPath(size);
    borderPath = QPainterPath();
    const double inner = outerCircleRect.width() / 2.0 - borderThickness;
    if (inner <= 0.0)
        return;
    // When the band would reach the inner circle, it takes the whole segment. With an outer width
    // of 200 and a thickness of 6, inner is 94, so this happens once the inner circle is at least
    // 188 wide.
    if (inner <= innerCircleRect.width() / 2.0) {
        borderPath = paintPath;
        return;
    }
    // BuildUprightSector writes the band into borderPath itself and returns true on success.
    // Otherwise the band is what remains of the segment after a disc of radius inner is removed.
    if (isRing && BuildUprightSector(inner, currentSpanAngle, borderPath))
        return;
    QPainterPath core;
    core.addEllipse(outerCircleRect.center(), inner, inner);
    borderPath = paintPath.subtracted(core);
}

void BorderedIconRingMenuItemPrivate::PaintShape(QPainter* painter)
{
    if (useBasePaint) {
        IconRingMenuItemPrivate::PaintShape(painter);
        return;
    }
    const RingMenuItem* item = Item();
    const bool subMenuShown = item->SubMenuItemShown();
    painter->fillPath(paintPath, QBrush(subMenuShown ? highlightColors.BackColor() : currentBackColor));
    // A shown sub menu gives the fill its highlight colour even on a disabled item, but the band
    // is highlighted on an enabled item alone.
    const bool marked = item->isEnabled() && (subMenuShown || item->HighlightMark());
    painter->fillPath(borderPath, QBrush(marked ? highlightColors.BorderColor() : currentBorderColor));
}

BorderedIconRingMenuItem::BorderedIconRingMenuItem(QAction* action, UiBase::BaseViewController* controller,
                                                   QString iconFile, QWidget* parent)
    : IconRingMenuItem(*new BorderedIconRingMenuItemPrivate, action, controller, parent)
{
    if (!iconFile.isEmpty())
        SetIcon(iconFile);
    Initialize();
}

BorderedIconRingMenuItem::BorderedIconRingMenuItem(BorderedIconRingMenuItemPrivate& d, QAction* action,
                                                   UiBase::BaseViewController* controller, QWidget* parent)
    : IconRingMenuItem(d, action, controller, parent)
{
    Initialize();
}

BorderedIconRingMenuItem::~BorderedIconRingMenuItem() = default;

BorderedIconRingMenuItemPrivate* BorderedIconRingMenuItem::d_func()
{
    return static_cast<BorderedIconRingMenuItemPrivate*>(IconRingMenuItem::d_func());
}

const BorderedIconRingMenuItemPrivate* BorderedIconRingMenuItem::d_func() const
{
    return static_cast<const BorderedIconRingMenuItemPrivate*>(IconRingMenuItem::d_func());
}

void BorderedIconRingMenuItem::Initialize()
{
    SetShadow(false, false, 5.0, QPointF(3.0, 3.0), 1.0, QColor());
}

BorderedIconRingMenuItem* BorderedIconRingMenuItem::CreateIconRingMenuItem(
    UiBase::BaseViewController* controller, QString iconFile, QString largeIconFile, QString text, QWidget* parent,
    QObject* receiver, const char* slot, bool checkable, bool enabled, QKeySequence shortcut, QString statusTip)
{
    // Without a status tip the text serves as both status tip and tooltip, so neither is left
    // empty when a text is given.
    const QString tip = statusTip.isEmpty() ? text : statusTip;
    auto* action = new QAction(text, parent);
    action->setCheckable(checkable);
    action->setEnabled(enabled);
    action->setShortcut(shortcut);
    action->setStatusTip(tip);
    auto* item = new BorderedIconRingMenuItem(action, controller, iconFile, parent);
    if (!largeIconFile.isEmpty())
        item->SetLargeIcon(largeIconFile);
    item->setToolTip(tip);
    // The slot hangs on the item's Triggered signal, not on the action. This is the string form of
    // connect, so slot must come from the SLOT macro.
    if (slot && receiver)
        connect(item, SIGNAL(Triggered()), receiver, slot);
    return item;
}

void BorderedIconRingMenuItem::SetUseBasePaint(bool use)
{
    d_func()->useBasePaint = use;
}
void BorderedIconRingMenuItem::SetBorderThickness(int thickness)
{
    d_func()->borderThickness = thickness;
}
int BorderedIconRingMenuItem::BorderThickness() const
{
    return d_func()->borderThickness;
}

} // namespace Kvl::UiToolkit
