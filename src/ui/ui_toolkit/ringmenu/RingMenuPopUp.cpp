/*
 * Keeps several widgets in a stacked layout and makes one of them the popup's content. The
 * constructor installs the layout, and the methods that add, switch or report a page fetch it back
 * through Stack, so it has to stay the popup's own layout.
 */
#include "RingMenuPopUp.h"

#include <ui_toolkit/popup/PopUpWidgetPrivate.h>

#include <QStackedLayout>

namespace Kvl::UiToolkit {

namespace {

QStackedLayout* Stack(const QWidget* widget)
{
    return qobject_cast<QStackedLayout*>(widget->layout());
}

} // namespace

RingMenuPopUp::RingMenuPopUp(QWidget* parent) : PopUpWidget(parent)
{
    SetUpStack();
}

RingMenuPopUp::~RingMenuPopUp() = default;

void RingMenuPopUp::SetUpStack()
{
    auto* stack = new QStackedLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
}

void RingMenuPopUp::AddWidget(QWidget& widget)
{
    Stack(this)->addWidget(&widget);
}

void RingMenuPopUp::SetActiveWidget(QWidget& widget)
{
    QStackedLayout* stack = Stack(this);
    // An Ignored size policy takes the outgoing page out of the stack's size hint, so a large page
    // no longer keeps the popup at its size.
    if (QWidget* current = stack->currentWidget())
        current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (stack->indexOf(&widget) < 0)
        stack->addWidget(&widget);
    stack->setCurrentWidget(&widget);
    stack->setAlignment(Qt::AlignTop);
    widget.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget.adjustSize();
    d_func()->content = &widget;
}

QWidget* RingMenuPopUp::ActiveWidget() const
{
    return Stack(this)->currentWidget();
}

void RingMenuPopUp::AfterShowTooltip(QWidget*)
{
    // The menu keeps the pointer and the keyboard: nothing is activated.
}

} // namespace Kvl::UiToolkit
