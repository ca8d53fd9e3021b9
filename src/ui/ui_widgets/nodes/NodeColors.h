#pragma once

#include <Hwx/vec4.h>

#include <QString>

namespace Kvl::UiWidget::NodeColors {

// The widgets' default blue of the style palette.
Hwx::vec4<float> WidgetBlue();
// A style colour text ("rgba(r, g, b, a%)") as a node colour.
Hwx::vec4<float> FromStyle(const QString& text);

} // namespace Kvl::UiWidget::NodeColors
