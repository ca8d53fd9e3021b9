/*
 * sizeHint() returns what SetSizeHint() stored; updateGeometry() then makes the parent's layout
 * ask again.
 */
#include "LayoutBaseWidget.h"

namespace Kvl::UiBase {

LayoutBaseWidget::LayoutBaseWidget(QWidget* parent) : QWidget(parent) {}

void LayoutBaseWidget::SetSizeHint(QSize size)
{
    sizeHint_ = size;
    updateGeometry();
}

QSize LayoutBaseWidget::sizeHint() const
{
    return sizeHint_;
}

} // namespace Kvl::UiBase
