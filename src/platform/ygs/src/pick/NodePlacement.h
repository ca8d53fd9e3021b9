#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Matrix4.h>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

// The camera a node is placed for: the matrices and the view size in pixels
// (the tile size when tiled, with the tile's projection).
struct ViewState {
    Objects::Matrix4<float> view, projection;
    float width = 0, height = 0;
};

// The matrix a render node is drawn and picked with, shared by the renderer and
// the pick tool so that both agree to the pixel.
// - Plain nodes: their world matrix (local to world; the caller applies view
//   and projection).
// - Billboards: placed at the anchor (or, with UseScreenPosition, at the world
//   point under ScreenPosition's pixel and depth); FaceCamera turns the local
//   axes onto the camera's right, up and backward axes; ConstantScreenSize makes
//   one local unit screenSizePixels() x FixedScaleFactor pixels at the anchor's
//   depth (a node without a pixel size counts one pixel). Without those two
//   switches the world matrix's rotation and scale are kept.
// - Screen-space geometry (Geometry::screenSpace), whose positions are pixels
//   x, y (top-left origin) and depth 0..1: the returned matrix maps them
//   straight to clip space, after ScreenSpacePixelMatrix. The caller applies
//   no view or projection to it.
// An empty view leaves billboards at their world matrix.
MVX_YGS_EXPORT Objects::Matrix4<float> EffectiveNodeMatrix(const Hwx::Graphics::ARenderNode& node,
                                                           const ViewState& view);

// The pixel placement of a screen-space node, before the mapping to clip
// space: its world matrix as an offset in pixels; on a billboard without
// UseScreenPosition, shifted by the anchor's projected pixel so that a label
// follows its 3D point (the depth stays the geometry's). An anchor behind the
// camera collapses the node to a point. Picking tests its pixels with this.
MVX_YGS_EXPORT Objects::Matrix4<float> ScreenSpacePixelMatrix(const Hwx::Graphics::ARenderNode& node,
                                                              const ViewState& view);

// True when the node's effective matrix already maps to clip space.
MVX_YGS_EXPORT bool IsScreenSpaceNode(const Hwx::Graphics::ARenderNode& node);

// Clip space of pixels x, y (top-left origin) and depth 0..1 of a view.
MVX_YGS_EXPORT Objects::Matrix4<float> PixelsToClip(float width, float height);

} // namespace Mavix::Graphics
