#pragma once

#include <Mavix/Objects/Vector3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

class RayScene;
class VertexTree;

// The point of a model's surface nearest to a position: a k-d tree finds the
// nearest vertices, and the exact closest points on the faces around them
// decide. Built once per ray scene (the same mesh version); queries are const
// and may run on any thread.
class NearestSurfaceIndex {
public:
    explicit NearestSurfaceIndex(const RayScene& scene);
    ~NearestSurfaceIndex();
    NearestSurfaceIndex(const NearestSurfaceIndex&) = delete;
    NearestSurfaceIndex& operator=(const NearestSurfaceIndex&) = delete;

    struct Result {
        uint32_t face = 0;
        float distance = 0.0f;          // model units
        Objects::Vector3<float> point;  // model space
        Objects::Vector3<float> normal; // model space, unit, interpolated
    };
    // With frontFacesOnly, only faces whose front side faces the position (or
    // that contain it) count. False when no face qualifies.
    bool nearest(const Objects::Vector3<float>& position, bool frontFacesOnly, Result& result) const;

private:
    const RayScene& m_scene;
    std::unique_ptr<VertexTree> m_tree;
    std::vector<uint32_t> m_faceStart; // per vertex, into m_faces (one more entry than vertices)
    std::vector<uint32_t> m_faces;     // faces around each vertex
};

// The closest point of triangle abc to p, with its barycentric weights of b and c.
Objects::Vector3<float> ClosestPointOnTriangle(const Objects::Vector3<float>& p, const Objects::Vector3<float>& a,
                                               const Objects::Vector3<float>& b, const Objects::Vector3<float>& c,
                                               float& weightB, float& weightC);

} // namespace Mavix::Graphics
