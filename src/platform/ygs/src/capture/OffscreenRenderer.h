#pragma once

#include "render/FrameSettings.h"
#include <mvx_ygs_export.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace Mavix::Graphics {

class QvmScene;
class OffscreenRendererPrivate;

// Draws frames of a scene into images without a window: its own context on
// its own off-screen surface, a 4x multisampled framebuffer resolved into a
// plain one, and images larger than the GL limits drawn in tiles and
// stitched. Main thread only (GL stays on the GUI thread).
class MVX_YGS_EXPORT OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Makes the surface, the context and the renderer once; false with the
    // reason when any of them cannot be made or when called off the main thread.
    bool initialize(QString* error);
    bool isInitialized() const;

    // The largest tile side: the smaller of GL_MAX_RENDERBUFFER_SIZE and
    // GL_MAX_VIEWPORT_DIMS, or the test limit when that is lower. 0 before initialize.
    int maxTileSide() const;

    // Draws the whole image of frame.width x frame.height (tile fields are
    // set here) into `image`, opaque (RGBX8888). False with the reason when
    // the size is refused, memory or a framebuffer cannot be had, or drawing fails.
    bool render(QvmScene* scene, const FrameSettings& frame, QImage& image, QString* error);

    // Test hook: caps the tile side (0 removes the cap) so that tiling can be
    // checked on sizes a test can afford.
    static void SetTileLimitForTesting(int side);

    // True on the thread that owns the application object.
    static bool OnMainThread();

private:
    std::unique_ptr<OffscreenRendererPrivate> d;
};

} // namespace Mavix::Graphics
