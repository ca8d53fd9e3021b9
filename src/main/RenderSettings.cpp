/*
 * Carries rendering options from the configuration, and one colour from the style resources, into
 * the graphics settings. The fill colour, the frame rate and the texture size are checked on the
 * way, so that unusable text or a number that is not finite does not reach the graphics system.
 */
#include "RenderSettings.h"

#include <Mavix/Graphics/IGraphicsSettings.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/Styles.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>

#include <cmath>

namespace Kvl {

using Services::IConfigManager;
namespace Keys = Kvl::Utilities;

int FixedMaxTextureSize(const QString& text)
{
    // toInt refuses trailing text and numbers beyond int: " 4096 " gives 4096, while "4096px" and
    // "99999999999" leave ok false and give 0.
    bool ok = false;
    const int size = text.trimmed().toInt(&ok, 10);
    return ok && size > 0 ? size : 0;
}

void ApplyRenderSettings(const IConfigManager& config, Mavix::Graphics::IGraphicsSettings& settings)
{
    using Kvl::Utilities::Conversion;
    settings.set3DWidgetColor(Conversion::ToColor4(Resource::Styles::Instance().Color3DWidgetGray()));
    settings.setWidgetEffects(config.GetBoolValue(Keys::CFG_ELEM_RENDER_WIDGET_EFFECTS,
                                                  Keys::CFG_ELEM_RENDER_WIDGET_EFFECTS_DEFAULT_VALUE,
                                                  IConfigManager::eSystemSettings));
    settings.setMaxBrushSelectionRings(config.GetIntValue(Keys::CFG_ELEM_BRUSH_SELECTION_MAX_RINGS,
                                                          Keys::CFG_ELEM_BRUSH_SELECTION_MAX_RINGS_DEFAULT_VALUE,
                                                          IConfigManager::eSystemSettings));
    const QString fill = config.GetStringValue(Keys::CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_FILL_COLOR,
                                               Keys::CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_FILL_COLOR_DEFAULT_VALUE,
                                               IConfigManager::eUISettings);
    // The default handed to GetStringValue does not help when the configured text is present but
    // is no colour; fillOk then selects the default, converted in its place.
    bool fillOk = false;
    const auto fillColor = Conversion::ToColor4(fill, &fillOk);
    settings.setSelectionPolygonFillColor(
        fillOk ? fillColor
               : Conversion::ToColor4(Keys::CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_FILL_COLOR_DEFAULT_VALUE));
    const double minFps = config.GetRealValue(Keys::CFG_ELEM_MIN_FPS, Keys::CFG_ELEM_MIN_FPS_DEFAULT_VALUE,
                                              IConfigManager::eSystemSettings);
    // NaN or an infinity gives way to the default before the narrowing to float.
    settings.setMinFrameRate(std::isfinite(minFps) ? static_cast<float>(minFps)
                                                   : static_cast<float>(Keys::CFG_ELEM_MIN_FPS_DEFAULT_VALUE));
    const int textureSize = FixedMaxTextureSize(config.GetStringValue(
        Keys::CFG_ELEM_MAX_TEXTURE_SIZE, Keys::CFG_ELEM_MAX_TEXTURE_SIZE_VALUE, IConfigManager::eSystemSettings));
    // 0 is FixedMaxTextureSize's mark for "no fixed size", so it turns the fixed size off and is
    // not passed on as a size.
    if (textureSize > 0)
        settings.setFixedMaxTextureSize(true, textureSize);
    else
        settings.setFixedMaxTextureSize(false);
}

} // namespace Kvl
