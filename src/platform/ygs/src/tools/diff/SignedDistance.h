#pragma once

#include <mvx_ygs_export.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mavix::Graphics {

class ReferenceSurfacePrivate;

// A triangle surface that answers exact closest-point queries: an Embree tree
// over the triangles, with the distance to each candidate worked out in double
// precision. Immutable once built; any number of threads may query it.
class MVX_YGS_EXPORT ReferenceSurface {
public:
    ~ReferenceSurface();
    ReferenceSurface(const ReferenceSurface&) = delete;
    ReferenceSurface& operator=(const ReferenceSurface&) = delete;

    // vertices: 3 floats each (an array with room for one float more is
    // taken over without a copy); triangles: 3 vertex indices each. Null (with
    // the reason in *error) without triangles, with an index past the
    // vertices, a non-finite coordinate, or when Embree refuses.
    static std::unique_ptr<ReferenceSurface> Build(std::vector<float> vertices, std::vector<uint32_t> triangles,
                                                   std::string* error);

    size_t triangleCount() const;
    double diagonal() const; // of the bounding box

    struct Closest {
        double distance = 0.0; // signed: positive on the side the faces' normals point to
        uint32_t triangle = 0;
    };
    // The nearest point of the surface to p (3 doubles). The sign comes from
    // the normal of the nearest face; where several faces share the nearest
    // point (an edge or a corner), from the one that faces p most squarely,
    // which for an edge agrees with the sum of its two face normals.
    // `seed` is a triangle likely to be near (the last answer of a
    // neighbouring point), which only makes the search faster; past the
    // last triangle it means none.
    Closest closest(const double* p, uint32_t seed) const;
    // The point of the triangle nearest to p, and the triangle's unit normal
    // (zero for one without area).
    void nearestOn(uint32_t triangle, const double* p, double* point, double* normal) const;

private:
    ReferenceSurface();
    friend class ReferenceSurfacePrivate;
    std::unique_ptr<ReferenceSurfacePrivate> d;
};

struct DistanceRun {
    std::function<bool()> cancelled;           // asked on the calling thread between chunks; true stops the run
    std::function<void(int percent)> progress; // on the calling thread, every few percent and at the end
    int mostThreads = 0;                       // 0: the scheduler's choice
};

// Signed distances of points (3 floats each) to the surface (NaN for a point
// that is not finite), on the task scheduler. False, with `out` emptied, when
// the run was cancelled.
MVX_YGS_EXPORT bool SignedDistances(const ReferenceSurface& surface, const std::vector<float>& points,
                                    std::vector<double>& out, const DistanceRun& run = DistanceRun());

// The closest point of triangle abc to p, all in double precision.
MVX_YGS_EXPORT void ClosestPointOnTriangleD(const double* p, const double* a, const double* b, const double* c,
                                            double* out);

} // namespace Mavix::Graphics
