#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Ray3.h>
#include <Mavix/Objects/Vector3.h>

#include <cstdint>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

class QvmScene;
class QvmSelectionManager;
class QvmSelectionSet;

struct SurfaceHit {
    Hwx::Graphics::ARenderNode* model = nullptr; // the model item hit; not referenced
    uint32_t face = 0;                           // face index in the model's mesh
    float distance = 0.0f;                       // along the ray, world units
    Objects::Vector3<float> point;               // world
    Objects::Vector3<float> normal;              // world, unit, interpolated
};

// The nearest hit of a world ray on the visible faces of the scene's model
// items (type 0); with `isolation`, faces its isolation hides are skipped.
// Uses the model's ray scene, rebuilt when the mesh version changes. Any thread.
// Without `wait`, a model whose ray scene is not ready counts as missed
// (AcquireRaySceneWithoutWaiting).
MVX_YGS_EXPORT bool PickModelSurface(QvmScene* scene, const Objects::Ray3<float>& ray, bool frontFacesOnly,
                                     SurfaceHit& hit, const QvmSelectionManager* isolation = nullptr, bool wait = true);

// One model item (a QvmModel): its nearest hit closer than maxDistance. With
// `shown` (an isolation set), faces it does not list are skipped. False for
// other nodes.
MVX_YGS_EXPORT bool PickModelItem(Hwx::Graphics::ARenderNode* item, const Objects::Ray3<float>& ray,
                                  bool frontFacesOnly, const QvmSelectionSet* shown, float maxDistance, SurfaceHit& hit,
                                  bool wait = true);

// The surface point of one model item nearest to a world position, closer
// than maxDistance (world units); `distance` in the hit is that distance.
// With frontFacesOnly, only faces whose front side faces the position count.
MVX_YGS_EXPORT bool NearestModelPoint(Hwx::Graphics::ARenderNode* item, const Objects::Vector3<float>& position,
                                      bool frontFacesOnly, float maxDistance, SurfaceHit& hit);

} // namespace Mavix::Graphics
