#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <functional>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

// Picks the nodes of one scene-item type in a viewport: models and triangle
// nodes by ray, lines and points within 6 pixels of the pointer, billboards and
// text by their screen rectangle; the nearest wins. Positions are view pixels,
// top-left origin. Made by IToolsController::acquirePickTool; main thread.
class MVX_YGS_EXPORT IPointSelectionTool : public ITool {
public:
    ~IPointSelectionTool() override;
    // Hit a node's proxy in its place and report the node (default true).
    virtual void setPickProxies(bool pickProxies) = 0;
    // Also hit nodes that are not pickable (default false).
    virtual void setIncludeNonPickable(bool include) = 0;
    // The node under the pixel and the world point hit; null on a miss. The
    // node is not referenced: it stays valid while it is in the scene.
    virtual Hwx::Graphics::ARenderNode* pickNode(float x, float y, Objects::Vector3<float>& hitPoint) = 0;
    // The model surface under the pixel: world point and unit normal. The
    // completion, when given, is called with the result before this returns.
    virtual bool pickPointAndNormal(float x, float y, Objects::Vector3<float>& point, Objects::Vector3<float>& normal,
                                    bool frontFacesOnly = true, std::function<void(bool)> completion = {}) = 0;
    // The model surface point nearest to a world position, and its normal.
    virtual bool pickPointAndNormal(const Objects::Vector3<float>& worldPosition, Objects::Vector3<float>& point,
                                    Objects::Vector3<float>& normal, bool frontFacesOnly = true,
                                    std::function<void(bool)> completion = {}) = 0;
    // Overrides of the viewport's camera: the view size in pixels, and the
    // view and projection matrices; each holds once given.
    virtual void setViewSize(float width, float height) = 0;
    virtual void setViewState(const Objects::Matrix4<float>& view, const Objects::Matrix4<float>& projection) = 0;
};

} // namespace Mavix::Graphics
