#include "tools/diff/SignedDistance.h"

#include "pick/Parallel.h"
#include "pick/RayScene.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace Mavix::Graphics {
namespace {

inline void Sub(const double* a, const double* b, double* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void Cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

inline void Mix(const double* a, const double* ab, const double* ac, double v, double w, double* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + v * ab[k] + w * ac[k];
}

// Points per chunk: small enough that a stop is seen soon and the run ends
// without a long wait for its last chunk.
constexpr size_t kGrain = 512;
// The progress is told in steps of this many percent.
constexpr int kProgressStep = 5;

} // namespace

namespace {

// The closest point of triangle abc to p; inline, for the search's inner loop.
inline void ClosestPoint(const double* p, const double* a, const double* b, const double* c, double* out)
{
    // Voronoi regions of the triangle's corners, edges and face, in turn. An
    // edge whose ends coincide claims no region: the other edges' do.
    double ab[3], ac[3], ap[3];
    Sub(b, a, ab);
    Sub(c, a, ac);
    Sub(p, a, ap);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) {
        std::memcpy(out, a, 3 * sizeof(double));
        return;
    }
    double bp[3];
    Sub(p, b, bp);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) {
        std::memcpy(out, b, 3 * sizeof(double));
        return;
    }
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0 && d1 - d3 > 0.0) {
        const double v = d1 / (d1 - d3);
        Mix(a, ab, ac, v, 0.0, out);
        return;
    }
    double cp[3];
    Sub(p, c, cp);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) {
        std::memcpy(out, c, 3 * sizeof(double));
        return;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0 && d2 - d6 > 0.0) {
        const double w = d2 / (d2 - d6);
        Mix(a, ab, ac, 0.0, w, out);
        return;
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0 && (d4 - d3) + (d5 - d6) > 0.0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        for (int k = 0; k < 3; ++k)
            out[k] = b[k] + w * (c[k] - b[k]);
        return;
    }
    const double sum = va + vb + vc;
    if (!(sum > 0.0)) { // a degenerate triangle that no region above claimed
        std::memcpy(out, a, 3 * sizeof(double));
        return;
    }
    Mix(a, ab, ac, vb / sum, vc / sum, out);
}

} // namespace

void ClosestPointOnTriangleD(const double* p, const double* a, const double* b, const double* c, double* out)
{
    ClosestPoint(p, a, b, c, out);
}

namespace {

// What a search needs to pass over a triangle without its exact distance: a
// sphere holding it, and the slab about its plane through the sphere's centre
// that holds it (the normal about unit length; zero for a triangle without
// area, where the sphere alone bounds it).
struct TriangleBounds {
    // Left unset: the array is filled on all threads, which then take its
    // page faults; zeroing it first would take them all on one.
    TriangleBounds() {}

    float centre[3];
    float radius; // rounded up
    float normal[3];
    float thickness; // half the slab's, along the normal as stored, rounded up
};

} // namespace

class ReferenceSurfacePrivate {
public:
    ~ReferenceSurfacePrivate()
    {
        if (scene != nullptr)
            rtcReleaseScene(scene);
        if (geometry != nullptr)
            rtcReleaseGeometry(geometry);
    }

    // The unsigned distance from p to triangle t, and how squarely t's plane
    // faces p: the cosine between its normal and the way to p (0 on the surface
    // or for a triangle without area).
    double distanceTo(uint32_t t, const double* p, double& facing) const
    {
        double away[3];
        const double distance = distanceTo(t, p, away);
        facing = facingOf(t, away, distance);
        return distance;
    }

    // The same without the facing, which a search needs only of the faces
    // that come nearest; `away` is the way from the nearest point to p.
    double distanceTo(uint32_t t, const double* p, double* away) const
    {
        double a[3], b[3], c[3];
        corners(t, a, b, c);
        double q[3];
        ClosestPoint(p, a, b, c, q);
        Sub(p, q, away);
        return std::sqrt(Dot(away, away));
    }

    double facingOf(uint32_t t, const double* away, double distance) const
    {
        double a[3], b[3], c[3];
        corners(t, a, b, c);
        double ab[3], ac[3], n[3];
        Sub(b, a, ab);
        Sub(c, a, ac);
        Cross(ab, ac, n);
        const double area = std::sqrt(Dot(n, n));
        return distance > 0.0 && area > 0.0 ? Dot(away, n) / (distance * area) : 0.0;
    }

    void corners(uint32_t t, double* a, double* b, double* c) const
    {
        const uint32_t* corner = indices + 3 * size_t(t);
        for (int k = 0; k < 3; ++k) {
            a[k] = vertices[3 * size_t(corner[0]) + k];
            b[k] = vertices[3 * size_t(corner[1]) + k];
            c[k] = vertices[3 * size_t(corner[2]) + k];
        }
    }

    RTCScene scene = nullptr;
    RTCGeometry geometry = nullptr;
    std::vector<float> vertexData;   // shared with the tree
    std::vector<uint32_t> indexData; // shared with the tree
    const float* vertices = nullptr;
    const uint32_t* indices = nullptr;
    std::vector<TriangleBounds> bounds; // per triangle
    size_t triangleCount = 0;
    double diagonal = 0.0;
    double tie = 0.0;   // distances closer than this are the same point
    double probe = 0.0; // the first search radius without a seed: about a face's size
};

namespace {

struct Search {
    const ReferenceSurfacePrivate* surface;
    double p[3];
    double best;
    double facing;
    uint32_t triangle;
};

// False when no point of the triangle comes within `reach` of p. Across its
// plane a point of the triangle is at least the slab's edge away, along it at
// least the sphere's edge; the two parts add as squares. Every rounding is
// met with a margin, so that a triangle that could be the nearest is never
// passed over.
inline bool MayComeWithin(const TriangleBounds& t, const double* p, double reach)
{
    const double cx = p[0] - t.centre[0], cy = p[1] - t.centre[1], cz = p[2] - t.centre[2];
    const double centre2 = cx * cx + cy * cy + cz * cz;
    const double outer = reach + t.radius;
    if (centre2 > outer * outer)
        return false;
    const double across = cx * t.normal[0] + cy * t.normal[1] + cz * t.normal[2];
    const double off = std::max(0.0, (std::abs(across) - t.thickness) * (1.0 - 1e-6));
    const double along = std::sqrt(std::max(0.0, centre2 - across * across * (1.0 + 1e-6)));
    const double aside = std::max(0.0, along - t.radius);
    return (off * off + aside * aside) * (1.0 - 1e-6) <= reach * reach;
}

float RadiusFor(const Search& s)
{
    // Wide enough to let in the faces that share the nearest point.
    return float(s.best + 2.0 * s.surface->tie) * (1.0f + 1e-6f);
}

bool OnCandidate(RTCPointQueryFunctionArguments* args)
{
    auto* s = static_cast<Search*>(args->userPtr);
    // Most candidates lie wholly outside the search sphere: their bounds say
    // so for a fraction of the exact distance's cost.
    if (!MayComeWithin(s->surface->bounds[args->primID], s->p, s->best + s->surface->tie))
        return false;
    double away[3];
    const double distance = s->surface->distanceTo(args->primID, s->p, away);
    if (distance > s->best + s->surface->tie)
        return false;
    const double facing = s->surface->facingOf(args->primID, away, distance);
    if (distance < s->best - s->surface->tie) {
        s->best = distance;
        s->facing = facing;
        s->triangle = args->primID;
        // Only ever shrinks: a probe's radius bounds what its traversal has seen.
        const float radius = RadiusFor(*s);
        if (radius < args->query->radius) {
            args->query->radius = radius;
            return true;
        }
        return false;
    }
    if (distance <= s->best + s->surface->tie && std::abs(facing) > std::abs(s->facing)) {
        s->best = std::min(s->best, distance);
        s->facing = facing;
        s->triangle = args->primID;
    }
    return false;
}

} // namespace

namespace {

TriangleBounds BoundsOf(const float* vertices, const uint32_t* corners)
{
    double corner[3][3];
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis)
            corner[k][axis] = vertices[3 * size_t(corners[k]) + size_t(axis)];
    TriangleBounds b;
    std::fill(b.normal, b.normal + 3, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
        b.centre[axis] = float((corner[0][axis] + corner[1][axis] + corner[2][axis]) / 3.0);
    double ab[3], ac[3], n[3];
    Sub(corner[1], corner[0], ab);
    Sub(corner[2], corner[0], ac);
    Cross(ab, ac, n);
    const double area = std::sqrt(Dot(n, n));
    if (area > 0.0 && std::isfinite(area))
        for (int axis = 0; axis < 3; ++axis)
            b.normal[axis] = float(n[axis] / area);
    double radius = 0.0, thickness = 0.0;
    for (const double* c : corner) {
        const double away[3] = {c[0] - b.centre[0], c[1] - b.centre[1], c[2] - b.centre[2]};
        radius = std::max(radius, std::sqrt(Dot(away, away)));
        thickness =
            std::max(thickness, std::abs(away[0] * b.normal[0] + away[1] * b.normal[1] + away[2] * b.normal[2]));
    }
    // Room for the rounding of the centre to floats, which grows with its distance from the origin.
    const double rounding = 1e-6 * (std::abs(b.centre[0]) + std::abs(b.centre[1]) + std::abs(b.centre[2]));
    b.radius = float((radius + rounding) * (1.0 + 1e-5)) + 1e-30f;
    b.thickness = float((thickness + rounding + 1e-6 * radius) * (1.0 + 1e-5)) + 1e-30f;
    return b;
}

} // namespace

ReferenceSurface::ReferenceSurface() : d(std::make_unique<ReferenceSurfacePrivate>()) {}
ReferenceSurface::~ReferenceSurface() = default;

std::unique_ptr<ReferenceSurface> ReferenceSurface::Build(std::vector<float> vertices, std::vector<uint32_t> triangles,
                                                          std::string* error)
{
    const auto fail = [error](const char* why) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    const size_t vertexCount = vertices.size() / 3;
    const size_t triangleCount = triangles.size() / 3;
    if (vertices.size() % 3 != 0 || triangles.size() % 3 != 0)
        return fail("the reference's arrays are not made of triples");
    if (triangleCount == 0)
        return fail("the reference mesh has no faces");
    if (vertexCount > std::numeric_limits<uint32_t>::max() / 3
        || triangleCount > std::numeric_limits<uint32_t>::max() / 3)
        return fail("the reference mesh is too large");
    std::atomic<bool> unfinite(false), pastEnd(false);
    ParallelFor(std::max(vertices.size(), triangles.size()), 1 << 16, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < std::min(end, vertices.size()); ++i)
            if (!std::isfinite(vertices[i]))
                unfinite.store(true, std::memory_order_relaxed);
        for (size_t i = begin; i < std::min(end, triangles.size()); ++i)
            if (triangles[i] >= vertexCount)
                pastEnd.store(true, std::memory_order_relaxed);
    });
    if (unfinite.load())
        return fail("the reference mesh has a coordinate that is not a finite number");
    if (pastEnd.load())
        return fail("the reference mesh has a face with a vertex that does not exist");
    RTCDevice device = SharedRayDevice();
    if (device == nullptr)
        return fail("Embree could not start");

    std::unique_ptr<ReferenceSurface> surface(new ReferenceSurface);
    ReferenceSurfacePrivate& d = *surface->d;
    d.geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    if (d.geometry == nullptr)
        return fail("Embree refused the reference's geometry");
    // The tree reads the arrays in place; its vector loads read one float past
    // the last vertex (room the caller may have left, or the array moves).
    d.vertexData = std::move(vertices);
    d.indexData = std::move(triangles);
    d.vertexData.push_back(0.0f);
    rtcSetSharedGeometryBuffer(d.geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, d.vertexData.data(), 0,
                               3 * sizeof(float), vertexCount);
    rtcSetSharedGeometryBuffer(d.geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, d.indexData.data(), 0,
                               3 * sizeof(uint32_t), triangleCount);
    if (rtcGetDeviceError(device) != RTC_ERROR_NONE)
        return fail("Embree refused the reference's arrays");
    d.vertices = d.vertexData.data();
    d.indices = d.indexData.data();
    d.triangleCount = triangleCount;
    d.bounds.resize(triangleCount);
    ParallelFor(triangleCount, 1 << 14, [&d](size_t begin, size_t end) {
        for (size_t t = begin; t != end; ++t)
            d.bounds[t] = BoundsOf(d.vertices, d.indices + 3 * t);
    });
    rtcCommitGeometry(d.geometry);
    d.scene = rtcNewScene(device);
    if (d.scene == nullptr)
        return fail("Embree refused the reference's scene");
    rtcSetSceneBuildQuality(d.scene, RTC_BUILD_QUALITY_MEDIUM);
    rtcAttachGeometry(d.scene, d.geometry);
    rtcCommitScene(d.scene);
    if (rtcGetDeviceError(device) != RTC_ERROR_NONE)
        return fail("Embree could not build the reference's tree");

    RTCBounds bounds;
    rtcGetSceneBounds(d.scene, &bounds);
    const double dx = double(bounds.upper_x) - bounds.lower_x, dy = double(bounds.upper_y) - bounds.lower_y,
                 dz = double(bounds.upper_z) - bounds.lower_z;
    d.diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    d.tie = std::max(d.diagonal, 1.0) * 1e-12;
    d.probe = std::max(d.diagonal / std::sqrt(double(triangleCount)), d.diagonal * 1e-9) + 1e-30;
    return surface;
}

size_t ReferenceSurface::triangleCount() const
{
    return d->triangleCount;
}

double ReferenceSurface::diagonal() const
{
    return d->diagonal;
}

ReferenceSurface::Closest ReferenceSurface::closest(const double* p, uint32_t seed) const
{
    RTCPointQuery query;
    query.x = float(p[0]);
    query.y = float(p[1]);
    query.z = float(p[2]);
    query.time = 0.0f;
    RTCPointQueryContext context;
    rtcInitPointQueryContext(&context);
    if (seed >= d->triangleCount) {
        // No neighbour to start from: spheres growing from about a face's size,
        // so that a far first guess never makes the search visit the whole tree.
        for (double radius = d->probe;; radius *= 8.0) {
            Search probe{d.get(), {p[0], p[1], p[2]}, std::numeric_limits<double>::infinity(), 0.0, 0};
            query.radius = float(radius);
            rtcPointQuery(d->scene, &query, &context, &OnCandidate, &probe);
            if (probe.best <= radius)
                return {probe.facing < 0.0 ? -probe.best : probe.best, probe.triangle};
            if (std::isfinite(probe.best)) {
                seed = probe.triangle; // an upper bound: the search below finishes from it
                break;
            }
        }
    }
    Search s{d.get(), {p[0], p[1], p[2]}, 0.0, 0.0, seed};
    s.best = d->distanceTo(s.triangle, s.p, s.facing);
    query.radius = RadiusFor(s);
    rtcPointQuery(d->scene, &query, &context, &OnCandidate, &s);
    return {s.facing < 0.0 ? -s.best : s.best, s.triangle};
}

void ReferenceSurface::nearestOn(uint32_t triangle, const double* p, double* point, double* normal) const
{
    const uint32_t* corner = d->indices + 3 * size_t(triangle);
    double a[3], b[3], c[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = d->vertices[3 * size_t(corner[0]) + k];
        b[k] = d->vertices[3 * size_t(corner[1]) + k];
        c[k] = d->vertices[3 * size_t(corner[2]) + k];
    }
    ClosestPointOnTriangleD(p, a, b, c, point);
    double ab[3], ac[3];
    Sub(b, a, ab);
    Sub(c, a, ac);
    Cross(ab, ac, normal);
    const double length = std::sqrt(Dot(normal, normal));
    for (int k = 0; k < 3; ++k)
        normal[k] = length > 0.0 ? normal[k] / length : 0.0;
}

bool SignedDistances(const ReferenceSurface& surface, const std::vector<float>& points, std::vector<double>& out,
                     const DistanceRun& run)
{
    const size_t count = points.size() / 3;
    out.assign(count, 0.0);
    // One pass over all points: a pass per step of the progress would wait at
    // each step for its last chunk, on a thread the system may hold back.
    // The calling thread takes chunks as the others do, and between its own
    // asks whether to stop and says how far the run has come.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<size_t> done{0};
    std::atomic<bool> stopped{false};
    int reported = 0;
    ParallelFor(
        count, kGrain,
        [&](size_t begin, size_t end) {
            if (stopped.load(std::memory_order_relaxed))
                return;
            // Neighbouring vertices mostly share their nearest face.
            uint32_t seed = std::numeric_limits<uint32_t>::max();
            for (size_t i = begin; i != end; ++i) {
                const double p[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
                if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
                    out[i] = std::numeric_limits<double>::quiet_NaN();
                    continue;
                }
                const ReferenceSurface::Closest found = surface.closest(p, seed);
                out[i] = found.distance;
                seed = found.triangle;
            }
            const size_t now = done.fetch_add(end - begin, std::memory_order_relaxed) + (end - begin);
            if (std::this_thread::get_id() != caller)
                return;
            if (run.cancelled && run.cancelled()) {
                stopped = true;
                return;
            }
            const int percent = int(100 * now / std::max<size_t>(1, count));
            if (run.progress && percent >= reported + kProgressStep) {
                reported = percent;
                run.progress(percent);
            }
        },
        run.mostThreads);
    if (stopped.load() || (run.cancelled && run.cancelled())) {
        out.clear();
        return false;
    }
    if (run.progress)
        run.progress(100);
    return true;
}

} // namespace Mavix::Graphics
