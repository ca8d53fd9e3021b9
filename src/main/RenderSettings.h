#pragma once

#include <QString>

namespace Kvl::Services {
class IConfigManager;
}

namespace Mavix::Graphics {
class IGraphicsSettings;
}

namespace Kvl {

// The fixed largest texture size that the "mipmapsize" text asks for: a
// positive decimal number; 0 for "AUTO", zero, negatives and other text,
// which leave the size to the graphics system.
int FixedMaxTextureSize(const QString& text);

// The rendering settings of the configuration, applied to the graphics system.
void ApplyRenderSettings(const Services::IConfigManager& config, Mavix::Graphics::IGraphicsSettings& settings);

} // namespace Kvl
