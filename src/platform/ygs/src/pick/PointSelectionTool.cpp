/*
 * Finds the nearest visible item, or the nearest surface point and normal, among the scene items
 * of one type. A query settles the scene first, and for a pixel also the view and the world ray
 * through it. It then walks the items with the nearest distance so far as the limit, so the last
 * accepted hit is the nearest one. Models are tested through their ray scenes, other nodes through
 * their own geometry. View size and matrices set on the tool take precedence over the viewport's
 * camera.
 */
#include "pick/PointSelectionTool.h"

#include "camera/CameraMath.h"
#include "pick/NodePicking.h"
#include "pick/ScenePicking.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/Viewport.h>

#include <limits>

namespace Mavix::Graphics {

IPointSelectionTool::~IPointSelectionTool() = default;

namespace {

void Complete(const std::function<void(bool)>& completion, bool result)
{
    // Calling an empty std::function throws, and the completion is optional.
    if (completion)
        completion(result);
}

} // namespace

// The base gets no scene here because pickScene() asks the viewport anew at each query, so a scene
// switched in the viewport is followed.
PointSelectionTool::PointSelectionTool(Viewport* viewport, int sceneItemType)
    : ToolBase(EQvmToolKind::PointPick, nullptr), m_viewport(viewport), m_sceneItemType(sceneItemType)
{}

PointSelectionTool::PointSelectionTool(QvmScene* scene, int sceneItemType)
    : ToolBase(EQvmToolKind::PointPick, scene), m_sceneItemType(sceneItemType)
{}

void PointSelectionTool::setViewSize(float width, float height)
{
    // The flag, not the values, marks the size as set. From then on the camera's size is no longer
    // read, even after the viewport is resized.
    m_hasViewSize = true;
    m_width = width;
    m_height = height;
}

void PointSelectionTool::setViewState(const Objects::Matrix4<float>& view, const Objects::Matrix4<float>& projection)
{
    m_hasViewState = true;
    m_view = view;
    m_projection = projection;
}

QvmScene* PointSelectionTool::pickScene() const
{
    // The cast gives null when the viewport's scene is no QvmScene, and the queries treat that as
    // nothing to pick.
    if (m_viewport != nullptr)
        return dynamic_cast<QvmScene*>(m_viewport->getScene());
    return scene();
}

const QvmSelectionManager* PointSelectionTool::isolation() const
{
    return m_viewport != nullptr ? m_viewport->selectionManager() : nullptr;
}

// Size and matrices are chosen independently. With a viewport and only setViewSize(800, 600)
// called, the size is 800 by 600 while the matrices still come from the camera. Without a camera
// both must have been set. On false, view may be partly filled and must not be used.
bool PointSelectionTool::currentView(ViewState& view) const
{
    const CameraController* camera = m_viewport != nullptr ? m_viewport->cameraController() : nullptr;
    if (m_hasViewSize) {
        view.width = m_width;
        view.height = m_height;
    } else if (camera != nullptr) {
        view.width = float(camera->viewWidth());
        view.height = float(camera->viewHeight());
    } else {
        return false;
    }
    if (m_hasViewState) {
        view.view = m_view;
        view.projection = m_projection;
    } else if (camera != nullptr) {
        view.view = camera->getViewMatrix();
        view.projection = camera->getProjectionMatrix();
    } else {
        return false;
    }
    // A view that has not been laid out yet may have size zero, which gives no pixel to cast a ray
    // through.
    return view.width > 0.0f && view.height > 0.0f;
}

bool PointSelectionTool::viewRay(float x, float y, ViewState& view, Objects::Ray3<float>& ray) const
{
    return currentView(view)
           && CameraMath::RayThroughPixel(view.view, view.projection, view.width, view.height, x, y, ray);
}

// Returns a plain pointer that does not keep the item alive. hitPoint is written only when
// something is hit.
Hwx::Graphics::ARenderNode* PointSelectionTool::pickNode(float x, float y, Objects::Vector3<float>& hitPoint)
{
    QvmScene* scene = pickScene();
    PickPointer pointer;
    pointer.x = x;
    pointer.y = y;
    if (scene == nullptr || !viewRay(x, y, pointer.view, pointer.ray))
        return nullptr;
    // Held in a local for the whole loop, since PickModelItem gets a plain pointer to the set.
    const Hwx::Objects::AutoPtr<QvmSelectionSet> shown =
        isolation() != nullptr ? isolation()->getIsolationSet() : Hwx::Objects::AutoPtr<QvmSelectionSet>();

    Hwx::Graphics::ARenderNode* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& item : scene->items(SceneItemType(m_sceneItemType))) {
        if (!item->isVisible() || (!item->isPickable() && !m_includeNonPickable))
            continue;
        Hwx::Graphics::ARenderNode* target = item.get();
        // The proxy only stands in for the shape being tested; the item itself is what gets
        // returned.
        if (m_pickProxies && item->pickProxy() != nullptr)
            target = item->pickProxy();
        if (dynamic_cast<QvmModel*>(target) != nullptr) {
            SurfaceHit hit;
            // nearestDistance is the ray's far limit, so a hit here is already nearer than the
            // earlier ones and needs no comparison.
            if (PickModelItem(target, pointer.ray, false, shown.get(), nearestDistance, hit)) {
                nearest = item.get();
                nearestDistance = hit.distance;
                hitPoint = hit.point;
            }
            // A missed model must not fall through to the general node test below.
            continue;
        }
        NodeHit hit;
        // This test takes no limit, so the distance is compared here. After a hit at 5, a node at
        // 7 is dropped and one at 3 replaces it.
        if (PickNodeGeometry(*target, pointer, hit) && hit.distance < nearestDistance) {
            nearest = item.get();
            nearestDistance = hit.distance;
            hitPoint = hit.point;
        }
    }
    return nearest;
}

bool PointSelectionTool::pickPointAndNormal(float x, float y, Objects::Vector3<float>& point,
                                            Objects::Vector3<float>& normal, bool frontFacesOnly,
                                            std::function<void(bool)> completion)
{
    QvmScene* scene = pickScene();
    ViewState view;
    Objects::Ray3<float> ray;
    if (scene == nullptr || !viewRay(x, y, view, ray)) {
        Complete(completion, false);
        return false;
    }
    const Hwx::Objects::AutoPtr<QvmSelectionSet> shown =
        isolation() != nullptr ? isolation()->getIsolationSet() : Hwx::Objects::AutoPtr<QvmSelectionSet>();
    bool found = false;
    // One hit serves all items: PickModelItem writes it only on success, so a later miss leaves
    // the nearest one intact.
    SurfaceHit hit;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& item : scene->items(SceneItemType(m_sceneItemType))) {
        if (item->isVisible() && PickModelItem(item.get(), ray, frontFacesOnly, shown.get(), nearest, hit)) {
            found = true;
            nearest = hit.distance;
        }
    }
    if (found) {
        point = hit.point;
        normal = hit.normal;
    }
    // Runs before the return and after point and normal are written, so the callback can already
    // read them.
    Complete(completion, found);
    return found;
}

// Needs no view or ray, so it works before any size or matrices are set. A null scene skips the
// loop and still reports false to the completion.
bool PointSelectionTool::pickPointAndNormal(const Objects::Vector3<float>& worldPosition,
                                            Objects::Vector3<float>& point, Objects::Vector3<float>& normal,
                                            bool frontFacesOnly, std::function<void(bool)> completion)
{
    QvmScene* scene = pickScene();
    bool found = false;
    SurfaceHit hit;
    float nearest = std::numeric_limits<float>::infinity();
    if (scene != nullptr) {
        for (const auto& item : scene->items(SceneItemType(m_sceneItemType))) {
            if (item->isVisible() && NearestModelPoint(item.get(), worldPosition, frontFacesOnly, nearest, hit)) {
                found = true;
                nearest = hit.distance;
            }
        }
    }
    if (found) {
        point = hit.point;
        normal = hit.normal;
    }
    Complete(completion, found);
    return found;
}

} // namespace Mavix::Graphics
