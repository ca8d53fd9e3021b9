#pragma once

#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

class QvmSelectionManager;

// Faces of one model drawn over its surface in colours of their own (the
// defects an analysis shows), only while the model's mesh is the version
// they name: after an edit the same face numbers are other faces.
struct FaceHighlight {
    struct Group {
        Objects::Color4 color;
        std::vector<uint32_t> faces;
    };
    int32_t modelId = -1;
    uint64_t meshVersion = 0;
    uint64_t serial = 0; // another for every other set of faces
    std::vector<Group> groups;
};

// Everything one frame draws besides the scene itself. The viewport fills it
// from its camera and render settings; an image capture or a video frame from
// its own options.
struct FrameSettings {
    // The whole image in pixels; a tile of it when tileWidth > 0.
    int width = 0;
    int height = 0;
    int tileX = 0, tileY = 0;           // top-left pixel of the tile in the whole image
    int tileWidth = 0, tileHeight = 0;  // 0: no tiling, the frame is the whole image
    Objects::Matrix4<float> view;       // world to camera
    Objects::Matrix4<float> projection; // of the whole image; the renderer crops it to the tile
    Objects::Vector3<float> eye;
    Objects::Vector3<float> viewDirection{0, 0, -1};

    // Flags of IRenderSettingController::DisplayMode: 1 points, 2 solid,
    // 4 textured, 8 wireframe, 16 x-ray; 0 counts as 2.
    int displayMode = 2;
    bool ambientOcclusion = false;
    float ambientLight = 0.5f;
    Objects::RawMaterial solidMaterial;

    // Gradient top, middle, bottom; an image, when set, is drawn instead.
    Objects::Color3 background[3] = {{0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}};
    QImage backgroundImage;

    // Item types 1 (display aids) and 3 (manipulators); type 2 and models are always drawn.
    bool includeDisplayAids = true;

    // See-through: a front clipping plane at this fraction (0 .. 0.9) of the
    // model's extent along the view direction; the cut's border in red when
    // highlightClippingBorder is set.
    bool seeThrough = false;
    float occludedDepth = 0.0f;
    bool highlightClippingBorder = false;

    // Selection highlight and isolation; null draws every face unhighlighted.
    const QvmSelectionManager* selection = nullptr;

    // Drawn under the selection's highlight; shared, not copied, per frame.
    std::shared_ptr<const FaceHighlight> faceHighlight;

    // The level-of-detail proxy in place of big models (camera moves).
    bool preferProxy = false;

    // A big model whose mesh changed is prepared for drawing on a worker; when
    // false the frame draws its last upload (or nothing) instead of waiting.
    // Captures wait, so that every image shows the current meshes.
    bool waitForMeshes = true;

    // 2-D overlays in pixels (screen-space geometry), drawn over everything
    // but the pivot without a depth test; not owned, alive for the frame.
    std::vector<const Hwx::Graphics::ARenderNode*> overlays;

    // The pivot widget at `pivot`, drawn last.
    bool showPivot = false;
    Objects::Vector3<float> pivot;
    Objects::Color4 pivotCore{1, 1, 1, 1};
    Objects::Color4 pivotSeam{0, 0, 0, 1};
};

} // namespace Mavix::Graphics
