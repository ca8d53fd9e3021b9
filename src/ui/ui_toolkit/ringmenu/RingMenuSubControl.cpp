/*
 * Shows one widget of a stack in a small window placed beside a point. SetActiveWidget picks the
 * page and sizes the window to it, and ShowMe then uses that size to work out the position, so the
 * page should be chosen before the window is shown. HideMe closes it again unless the cursor is
 * still inside.
 */
#include "RingMenuSubControl.h"

#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>

namespace Kvl::UiToolkit {

class RingMenuSubControlPrivate {
public:
    // Turns null if the widget is deleted elsewhere, and ShowMe then skips it.
    QPointer<QWidget> activeWidget;
};

namespace {

QStackedLayout* Stack(const QWidget* widget)
{
    return qobject_cast<QStackedLayout*>(widget->layout());
}

} // namespace

RingMenuSubControl::RingMenuSubControl(QWidget* parent)
    : SDialog(parent), d(std::make_unique<RingMenuSubControlPrivate>())
{
    SetUpStack();
}

// Defaulted here, where the private class is complete, because unique_ptr needs that to delete it.
RingMenuSubControl::~RingMenuSubControl() = default;

void RingMenuSubControl::SetUpStack()
{
    auto* stack = new QStackedLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
}

void RingMenuSubControl::AddWidget(QWidget& widget)
{
    Stack(this)->addWidget(&widget);
}

void RingMenuSubControl::SetActiveWidget(QWidget& widget)
{
    QStackedLayout* stack = Stack(this);
    // Ignored keeps the outgoing page from counting in the stack's size hint.
    if (QWidget* current = stack->currentWidget())
        current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (stack->indexOf(&widget) < 0)
        stack->addWidget(&widget);
    stack->setCurrentWidget(&widget);
    stack->setAlignment(Qt::AlignTop);
    widget.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget.adjustSize();
    d->activeWidget = &widget;
    QSize size = widget.size();
    if (const QLayout* layout = widget.layout()) {
        const QMargins margins = layout->contentsMargins();
        // The widget's own layout margins are added to its size: 200 x 100 with margins of 10 all
        // round gives a window of 220 x 120.
        size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    resize(size);
}

QWidget* RingMenuSubControl::ActiveWidget() const
{
    return Stack(this)->currentWidget();
}

void RingMenuSubControl::ShowMe(QPoint p, UiBase::EArrowPosition ref, QPoint offset)
{
    if (d->activeWidget)
        d->activeWidget->show();
    // Moved before it is shown, so the window does not appear at its old place and jump.
    MoveOnOffset(p, ref, offset);
    show();
}

void RingMenuSubControl::HideMe(bool force)
{
    // An unforced call with the cursor inside does nothing and schedules no retry; the caller has
    // to ask again.
    if (!force && MouseOnWidget())
        return;
    hide();
}

bool RingMenuSubControl::MouseOnWidget() const
{
    return geometry().contains(QCursor::pos());
}

void RingMenuSubControl::MoveOnOffset(QPoint p, UiBase::EArrowPosition ref, QPoint offset)
{
    // For a 200 x 100 window and p = (500, 400), Below gives a top left of (400, 400), Right gives
    // (500, 350) and Left gives (300, 350). Any value without a case puts the top left corner at p
    // itself.
    const int w = width();
    const int h = height();
    QPoint topLeft = p;
    switch (ref) {
    case UiBase::EArrowPosition_Below: topLeft = QPoint(p.x() - w / 2, p.y()); break;
    case UiBase::EArrowPosition_Above: topLeft = QPoint(p.x() - w / 2, p.y() - h); break;
    case UiBase::EArrowPosition_Right: topLeft = QPoint(p.x(), p.y() - h / 2); break;
    case UiBase::EArrowPosition_Left: topLeft = QPoint(p.x() - w, p.y() - h / 2); break;
    case UiBase::EArrowPosition_BelowLeft: topLeft = QPoint(p.x() - w, p.y()); break;
    case UiBase::EArrowPosition_AboveLeft: topLeft = QPoint(p.x() - w, p.y() - h); break;
    case UiBase::EArrowPosition_AboveRight: topLeft = QPoint(p.x(), p.y() - h); break;
    default: break;
    }
    move(topLeft + offset);
}

// The base class's paintEvent is not called from here.
void RingMenuSubControl::paintEvent(QPaintEvent*)
{
    // The stacked widget paints itself; the dialog adds nothing of its own.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
}

} // namespace Kvl::UiToolkit
