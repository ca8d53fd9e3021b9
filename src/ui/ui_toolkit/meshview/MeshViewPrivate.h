#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmScene.h>

#include <QColor>

#include <cstdint>
#include <map>
#include <memory>

namespace Mavix::Graphics {
class Viewport;
}

namespace Kvl::UiToolkit {

// Background colour slots of the render-setting controller: top, middle, bottom.
enum EBackgroundSlot : int32_t { eBackgroundTop = 3, eBackgroundMiddle = 4, eBackgroundBottom = 5 };

using ThemeColors = std::map<uint8_t, std::map<int32_t, QColor>>;

class MeshViewPrivate {
public:
    // The only owner of the viewport: it goes first on destruction.
    std::shared_ptr<Mavix::Graphics::Viewport> viewport;
    // Never empty once the view is constructed.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    ThemeColors themeColors;
    int colorThemeIndex = 0;
};

} // namespace Kvl::UiToolkit
