/*
 * Works out the matrix that places a render node for a given camera. EffectiveNodeMatrix sends
 * screen-space geometry through ScreenSpacePixelMatrix and PixelsToClip, billboards through
 * BillboardMatrix, and returns the world matrix for other nodes. The helpers convert between world
 * points and view pixels, or measure how large a pixel is at some depth. Nothing is stored between
 * calls, so a changed camera needs a new matrix.
 */
#include "pick/NodePlacement.h"

#include <Hwx/Graphics/ARenderNode.h>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {
namespace {

using Matrix4f = Objects::Matrix4<float>;
using Vec3 = Objects::Vector3<float>;

// The helpers divide by the view size or scale by it, so an empty, NaN or infinite one is turned
// away first.
bool IsUsable(const ViewState& view)
{
    return view.width > 0.0f && view.height > 0.0f && std::isfinite(view.width) && std::isfinite(view.height);
}

Vec3 Column(const Matrix4f& m, int col)
{
    return Vec3(m(0, col), m(1, col), m(2, col));
}

void SetColumn(Matrix4f& m, int col, const Vec3& v)
{
    m(0, col) = v.x;
    m(1, col) = v.y;
    m(2, col) = v.z;
}

// The world point under a pixel and window depth; false for a singular camera.
bool Unproject(const ViewState& view, const Vec3& pixelAndDepth, Vec3& world)
{
    Matrix4f inverse = view.projection * view.view;
    if (!inverse.Invert())
        return false;
    const double ndc[4] = {2.0 * pixelAndDepth.x / view.width - 1.0, 1.0 - 2.0 * pixelAndDepth.y / view.height,
                           2.0 * pixelAndDepth.z - 1.0, 1.0};
    double out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out[row] += double(inverse(row, col)) * ndc[col];
    // No finite point corresponds to this pixel and depth; world is left as it was.
    if (out[3] == 0.0 || !std::isfinite(out[3]))
        return false;
    world = Vec3(float(out[0] / out[3]), float(out[1] / out[3]), float(out[2] / out[3]));
    return true;
}

// The view pixel of a world point; false behind the eye or for a non-finite result.
bool AnchorPixel(const ViewState& view, const Vec3& anchor, Vec3& pixel)
{
    const Matrix4f viewProjection = view.projection * view.view;
    double clip[4] = {0, 0, 0, 0};
    const double point[4] = {anchor.x, anchor.y, anchor.z, 1.0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            clip[row] += double(viewProjection(row, col)) * point[col];
    // A w that is not positive means the point is at or behind the eye, where the divide would
    // mirror it into view.
    if (!(clip[3] > 1e-12))
        return false;
    const double x = (clip[0] / clip[3] + 1.0) * 0.5 * view.width;
    const double y = (1.0 - clip[1] / clip[3]) * 0.5 * view.height;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    pixel = Vec3(float(x), float(y), 0.0f);
    return true;
}

// World units per pixel at the depth of a world point; vertical, as the
// projection may stretch x to the aspect ratio.
float WorldPerPixel(const ViewState& view, const Vec3& point)
{
    // Clip w grows with the distance from the eye under perspective and is constant under an
    // orthographic projection, so one formula serves both.
    const Matrix4f viewProjection = view.projection * view.view;
    const float w = viewProjection(3, 0) * point.x + viewProjection(3, 1) * point.y + viewProjection(3, 2) * point.z
                    + viewProjection(3, 3);
    const float yScale = std::fabs(view.projection(1, 1));
    if (!(yScale > 0.0f))
        return 1.0f;
    // The view spans 2 * w / yScale world units in height. With w = 10, yScale = 2 and 500 pixels,
    // that is 10 units, or 0.02 per pixel. The lower bound on w keeps the size above zero at the
    // eye.
    return 2.0f * std::max(std::fabs(w), 1e-6f) / (yScale * view.height);
}

Matrix4f BillboardMatrix(const Hwx::Graphics::ARenderNode& node, const Hwx::Graphics::Billboard& board,
                         const Matrix4f& world, const ViewState& view)
{
    Vec3 anchor = board.AnchorPosition;
    // If the camera cannot be inverted, the anchor position is used after all.
    if (board.UseScreenPosition && !Unproject(view, board.ScreenPosition, anchor))
        anchor = board.AnchorPosition;

    Vec3 axes[3] = {Column(world, 0), Column(world, 1), Column(world, 2)};
    if (board.FaceCamera) {
        // The camera's axes in world space are the rows of the view's rotation.
        const Vec3 scale = world.extractScale();
        // The camera axes are normalised, which would lose the node's own size, so its scale is
        // multiplied back in.
        const float scales[3] = {scale.x, scale.y, scale.z};
        for (int i = 0; i < 3; ++i)
            axes[i] = Vec3(view.view(i, 0), view.view(i, 1), view.view(i, 2)).normalized() * scales[i];
    }
    if (board.ConstantScreenSize) {
        const int pixels = std::max(1, node.screenSizePixels());
        // At 0.02 world units per pixel, 20 pixels and a factor of 1 make one local unit 0.4 world
        // units long.
        const float unit = float(pixels) * board.FixedScaleFactor * WorldPerPixel(view, anchor);
        // Runs after the camera turn, so it keeps the direction chosen there and replaces the
        // scale.
        for (Vec3& axis : axes)
            axis = axis.normalized() * unit;
    }

    Matrix4f result;
    for (int i = 0; i < 3; ++i)
        SetColumn(result, i, axes[i]);
    SetColumn(result, 3, anchor);
    return result;
}

} // namespace

Matrix4f PixelsToClip(float width, float height)
{
    Matrix4f m;
    // An empty view gets the default matrix instead of a division by zero.
    if (!(width > 0.0f) || !(height > 0.0f))
        return m;
    m(0, 0) = 2.0f / width;
    m(0, 3) = -1.0f;
    m(1, 1) = -2.0f / height;
    m(1, 3) = 1.0f;
    m(2, 2) = 2.0f;
    m(2, 3) = -1.0f;
    return m;
}

bool IsScreenSpaceNode(const Hwx::Graphics::ARenderNode& node)
{
    const auto geometry = node.geometry();
    return geometry && geometry->screenSpace;
}

Matrix4f ScreenSpacePixelMatrix(const Hwx::Graphics::ARenderNode& node, const ViewState& view)
{
    const Matrix4f world(node.worldMatrix());
    const Hwx::Graphics::Billboard* board = node.billboard();
    // With UseScreenPosition the world matrix already is the pixel placement, so there is no
    // anchor to project.
    if (board == nullptr || board->UseScreenPosition || !IsUsable(view))
        return world;
    Vec3 pixel;
    if (!AnchorPixel(view, board->AnchorPosition, pixel)) {
        // Zero axes send every vertex to the same pixel, so the triangles have no area; the
        // translation stays.
        Matrix4f collapsed = world;
        for (int col = 0; col < 3; ++col)
            SetColumn(collapsed, col, Vec3(0, 0, 0));
        return collapsed;
    }
    // Multiplied from the left, so the shift is in whole pixels and the node's own rotation and
    // scale do not affect it.
    Matrix4f shift;
    shift(0, 3) = pixel.x;
    shift(1, 3) = pixel.y;
    return shift * world;
}

Matrix4f EffectiveNodeMatrix(const Hwx::Graphics::ARenderNode& node, const ViewState& view)
{
    const Matrix4f world(node.worldMatrix());
    // Must come before the billboard branch: a screen-space billboard follows its anchor in pixels
    // and is not built from world axes.
    if (IsScreenSpaceNode(node))
        return PixelsToClip(view.width, view.height) * ScreenSpacePixelMatrix(node, view);
    const Hwx::Graphics::Billboard* board = node.billboard();
    if (board == nullptr || !IsUsable(view))
        return world;
    const Hwx::Graphics::Billboard copy = *board;
    return BillboardMatrix(node, copy, world, view);
}

} // namespace Mavix::Graphics
