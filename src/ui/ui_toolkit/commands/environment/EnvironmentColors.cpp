/*
 * Joins a fixed accent colour to an alpha suffix, then parses and converts the text anew on each
 * call.
 */
#include "EnvironmentColors.h"

#include <Mavix/Objects/Color.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>

#include <QString>

namespace Kvl::UiToolkit::EnvironmentColors {

namespace {

Hwx::vec4<float> AccentWithAlpha(const char* alphaSuffix)
{
    // The suffix has to bring the comma, the percent sign and the bracket: ",10%)" completes
    // "rgba(102,174,195,10%)".
    const QString text = QStringLiteral("rgba(") + QStringLiteral("102,174,195") + QLatin1String(alphaSuffix);
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(text));
}

} // namespace

Hwx::vec4<float> Faint()
{
    return AccentWithAlpha(",10%)");
}

Hwx::vec4<float> Medium()
{
    return AccentWithAlpha(",30%)");
}

Hwx::vec4<float> Strong()
{
    return AccentWithAlpha(",90%)");
}

} // namespace Kvl::UiToolkit::EnvironmentColors
