/*
 * Gives a widget a blurred shadow with zero offset; setGraphicsEffect hands the effect to the
 * widget and deletes an earlier one.
 */
#include "ButtonShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace Kvl::AppEdit {

namespace {

constexpr qreal kShadowBlurRadius = 7.0;

} // namespace

void AddButtonShadow(QWidget* button)
{
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(kShadowBlurRadius);
    shadow->setOffset(0);
    button->setGraphicsEffect(shadow);
}

} // namespace Kvl::AppEdit
