/*
 * Answers world-space queries on model items by taking the ray or position into model space,
 * querying the model's ray scene and bringing the result back. PickModelItem and NearestModelPoint
 * each handle one item, with the ray scene and matrices from ModelGeometry. They write the hit
 * only on success, so a caller can reuse one hit over many items. PickModelSurface does so,
 * passing the nearest distance so far as the next limit.
 */
#include "pick/ScenePicking.h"

#include "model/ModelHolder.h"
#include "pick/NearestSurfacePoint.h"
#include "pick/RayScene.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/Matrix4.h>

#include <cmath>
#include <limits>

namespace Mavix::Graphics {
namespace {

using Matrix4f = Objects::Matrix4<float>;
using Vec3 = Objects::Vector3<float>;

// The normal through the inverse transpose of the model matrix, given its inverse.
Vec3 TransformNormal(const Matrix4f& inverse, const Vec3& n)
{
    // The swapped indices read the inverse as its transpose. Under a scale of 2 in x, normal
    // (1,1,0) turns towards (0.5,1,0), which stays perpendicular to the stretched surface.
    return Vec3(inverse(0, 0) * n.x + inverse(1, 0) * n.y + inverse(2, 0) * n.z,
                inverse(0, 1) * n.x + inverse(1, 1) * n.y + inverse(2, 1) * n.z,
                inverse(0, 2) * n.x + inverse(1, 2) * n.y + inverse(2, 2) * n.z)
        .normalized();
}

bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The model's ray scene and placement; false for a node that is no model,
// an empty mesh or a singular matrix.
bool ModelGeometry(Hwx::Graphics::ARenderNode* item, std::shared_ptr<const RayScene>& rays, Matrix4f& toWorld,
                   Matrix4f& toModel, bool wait = true)
{
    auto* model = dynamic_cast<QvmModel*>(item);
    if (model == nullptr)
        return false;
    rays = wait ? AcquireRayScene(*model->holder()) : AcquireRaySceneWithoutWaiting(model->holder());
    if (!rays)
        return false;
    toWorld = Matrix4f(item->worldMatrix());
    toModel = toWorld;
    return toModel.Invert();
}

} // namespace

bool PickModelItem(Hwx::Graphics::ARenderNode* item, const Objects::Ray3<float>& ray, bool frontFacesOnly,
                   const QvmSelectionSet* shown, float maxDistance, SurfaceHit& hit, bool wait)
{
    // The negated comparison rejects a direction of zero length, along which distances would mean
    // nothing.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !(ray.direction.lengthSquared() > 0.0f))
        return false;
    RayFilter filter;
    filter.frontFacesOnly = frontFacesOnly;
    if (shown != nullptr) {
        // Points into the set, which must therefore outlive the query. Looking here first also
        // spares a fully hidden model the building of its ray scene.
        filter.shown = &shown->faces(item);
        if (filter.shown->empty())
            return false; // isolation hides the whole model
    }
    // This reference keeps the scene alive through the query even if another thread replaces the
    // cached one.
    std::shared_ptr<const RayScene> rays;
    Matrix4f toWorld, toModel;
    if (!ModelGeometry(item, rays, toWorld, toModel, wait))
        return false;
    // The model-space direction is not renormalised, so distances stay in world units.
    RayHit local;
    if (!rays->intersect(toModel.TransformPoint(ray.origin), toModel.TransformVector(ray.direction), 0.0f, maxDistance,
                         filter, local))
        return false;
    hit.model = item;
    hit.face = local.face;
    // Under a scale of 2, a unit world direction has length 0.5 in the model. A hit 6 world units
    // away lies 3 model units along it, and 3 / 0.5 is 6 again.
    hit.distance = local.distance;
    hit.point = toWorld.TransformPoint(local.point);
    hit.normal = TransformNormal(toModel, local.normal);
    return true;
}

bool NearestModelPoint(Hwx::Graphics::ARenderNode* item, const Objects::Vector3<float>& position, bool frontFacesOnly,
                       float maxDistance, SurfaceHit& hit)
{
    if (!IsFinite(position))
        return false;
    std::shared_ptr<const RayScene> rays;
    Matrix4f toWorld, toModel;
    if (!ModelGeometry(item, rays, toWorld, toModel))
        return false;
    NearestSurfaceIndex::Result local;
    if (!rays->nearestSurface().nearest(toModel.TransformPoint(position), frontFacesOnly, local))
        return false;
    const Vec3 point = toWorld.TransformPoint(local.point);
    // Measured after the transform, because model-space lengths differ from world lengths once the
    // item is scaled.
    const float distance = (point - position).length();
    if (!(distance < maxDistance))
        return false;
    hit.model = item;
    hit.face = local.face;
    hit.distance = distance;
    hit.point = point;
    hit.normal = TransformNormal(toModel, local.normal);
    return true;
}

bool PickModelSurface(QvmScene* scene, const Objects::Ray3<float>& ray, bool frontFacesOnly, SurfaceHit& hit,
                      const QvmSelectionManager* isolation, bool wait)
{
    if (scene == nullptr)
        return false;
    const Hwx::Objects::AutoPtr<QvmSelectionSet> shown =
        isolation != nullptr ? isolation->getIsolationSet() : Hwx::Objects::AutoPtr<QvmSelectionSet>();
    bool found = false;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& item : scene->items(eSceneItemModel)) {
        if (!item->isVisible())
            continue;
        // Without wait, a model whose ray scene is not ready is passed over, so the hit reported
        // may belong to a model behind it.
        if (PickModelItem(item.get(), ray, frontFacesOnly, shown.get(), nearest, hit, wait)) {
            found = true;
            nearest = hit.distance;
        }
    }
    return found;
}

} // namespace Mavix::Graphics
