#pragma once

#include "pick/RayScene.h"

#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector2.h>
#include <Mavix/Objects/Vector3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Mavix::Graphics::ScreenSelection {

using Matrix4f = Objects::Matrix4<float>;
using Vec3 = Objects::Vector3<float>;

// Face centres and normals of one ray scene, in model space, and on demand
// which faces share a vertex. Immutable once built; any thread.
class FaceGeometry {
public:
    // Built in parallel; null for a null scene.
    static std::shared_ptr<const FaceGeometry> Of(std::shared_ptr<const RayScene> rays);

    const RayScene& rays() const { return *m_rays; }
    const std::shared_ptr<const RayScene>& raysPointer() const { return m_rays; }
    size_t faceCount() const { return m_centres.size(); }
    const Vec3& centre(uint32_t face) const { return m_centres[face]; }
    const Vec3& normal(uint32_t face) const { return m_normals[face]; } // not normalised; zero when degenerate
    // The faces sharing a vertex with `face` (itself included); built on first use.
    void neighbours(uint32_t face, std::vector<uint32_t>& out) const;
    // Whether one of the face's edges belongs to no other face; built on first use.
    bool onBoundary(uint32_t face) const;

private:
    explicit FaceGeometry(std::shared_ptr<const RayScene> rays);
    void buildVertexFaces() const;
    void buildBoundary() const;

    std::shared_ptr<const RayScene> m_rays;
    std::vector<Vec3> m_centres;
    std::vector<Vec3> m_normals;
    mutable std::once_flag m_vertexFacesOnce;
    mutable std::vector<uint32_t> m_vertexFaceStart; // per vertex + 1, into m_vertexFaces
    mutable std::vector<uint32_t> m_vertexFaces;
    mutable std::once_flag m_boundaryOnce;
    mutable std::vector<char> m_boundary; // per face
};

// How the model is seen: its placement and the camera of the view.
struct ModelView {
    Matrix4f toWorld;    // model to world
    Matrix4f view;       // world to camera
    Matrix4f projection; // camera to clip
    float width = 0.0f;  // view pixels
    float height = 0.0f;
    bool perspective = true;
};

// A view-pixel region: its bounding box and an exact test.
struct Region {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    std::function<bool(float x, float y)> contains;
};

Region Rectangle(const Objects::Vector2<float>& from, const Objects::Vector2<float>& to);
Region Polygon(const Objects::Point2fList& points); // even-odd; fewer than 3 points: empty
Region Disc(float x, float y, float radius);

// Projects model points to view pixels and tells whether the eye sees them.
class Projector {
public:
    // False for an empty view or a singular matrix.
    bool init(const ModelView& modelView, const FaceGeometry& geometry);
    // The pixel of a model point inside the depth range of the view.
    bool pixelOf(const Vec3& point, float& x, float& y) const;
    // The face's front side faces the eye.
    bool facesEye(const FaceGeometry& geometry, uint32_t face) const;
    // Nothing shown lies between the eye and the face's centre.
    bool unoccluded(const FaceGeometry& geometry, uint32_t face, const std::vector<uint32_t>* shown) const;
    // Keeps of `faces` those that unoccluded would keep, casting the rays in batches.
    void keepUnoccluded(const FaceGeometry& geometry, std::vector<uint32_t>& faces,
                        const std::vector<uint32_t>* shown) const;

private:
    Matrix4f m_toClip;
    Vec3 m_eye;       // model space, perspective
    Vec3 m_direction; // model space, orthographic; length spans the model
    float m_width = 0.0f, m_height = 0.0f;
    bool m_perspective = true;
};

// The faces whose centres are seen inside the region, sorted. With
// visibleOnly, only front faces that nothing shown hides; `shown` (sorted, or
// null for every face) limits the faces considered and the occluders.
std::vector<uint32_t> FacesInRegion(const FaceGeometry& geometry, const ModelView& modelView, const Region& region,
                                    bool visibleOnly, const std::vector<uint32_t>* shown);

// The faces reached from `seed` through shared vertices whose centres are seen
// inside the region (the seed itself whatever its centre) and whose normals lie within `creaseCosine` of the seed's;
// with visibleOnly those that are front faces and not hidden; with
// boundaryOnly only faces on a mesh boundary. Sorted.
std::vector<uint32_t> ConnectedFacesInRegion(const FaceGeometry& geometry, const ModelView& modelView,
                                             const Region& region, uint32_t seed, float creaseCosine, bool visibleOnly,
                                             const std::vector<uint32_t>* shown, bool boundaryOnly = false);

} // namespace Mavix::Graphics::ScreenSelection
