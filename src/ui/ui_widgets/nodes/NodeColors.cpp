/*
 * Turns colours of the shared style resources, either the palette's widget blue or a parsed style
 * text, into the float vectors that nodes take.
 */
#include "NodeColors.h"

#include <common_res/Styles.h>
#include <common_util/Conversion.h>

namespace Kvl::UiWidget::NodeColors {

Hwx::vec4<float> WidgetBlue()
{
    return Utilities::Conversion::ToColor4(Resource::Styles::Instance().Color3DWidgetBlue());
}

Hwx::vec4<float> FromStyle(const QString& text)
{
    return Utilities::Conversion::ToColor4(Resource::Styles::ColorFromString(text));
}

} // namespace Kvl::UiWidget::NodeColors
