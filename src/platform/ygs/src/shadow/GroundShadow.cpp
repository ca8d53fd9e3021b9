#include "model/ModelHolder.h"
#include "pick/Parallel.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Mavix/Graphics/GroundShadow.h>
#include <Mavix/Graphics/QvmModel.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace Mavix::Graphics {

using Vec3 = Objects::Vector3<float>;

namespace {

constexpr int kMinResolution = 16;
constexpr int kMaxResolution = 4096;
constexpr float kMaxSoftness = 0.5f;
// sin(3 degrees): a light closer to the plane casts a shadow without end.
constexpr float kMinLightElevation = 0.0523f;
// Three box passes approach a Gaussian; their joint reach is three radii.
constexpr int kBlurPasses = 3;
// Rows of the image one thread fills.
constexpr int kRowsPerBand = 16;

// A shadow is a decoration: once it has let go of the mesh, it leaves most
// of the machine to the frame that is being drawn meanwhile (on a software
// renderer, all cores draw it). What it reads of the mesh is read on every
// core, so that edits wait for it as short a while as can be.
int ShadowThreads()
{
    return std::max(1, int(std::thread::hardware_concurrency()) / 4);
}

bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Fail(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

struct PlanePoint {
    float u, v;
};

// Plane coordinates of where the light ray through p meets the plane.
struct Projection {
    Vec3 origin, x, y, normal, light;
    float lightDown; // -(light . normal), > 0

    PlanePoint operator()(const Vec3& p) const
    {
        const float height = (p - origin).dot(normal);
        const Vec3 q = p + light * (height / lightDown);
        const Vec3 d = q - origin;
        return {d.dot(x), d.dot(y)};
    }
};

double Edge(const PlanePoint& a, const PlanePoint& b, double u, double v)
{
    return (double(b.u) - a.u) * (v - a.v) - (double(b.v) - a.v) * (u - a.u);
}

// Sets every texel of rows rowBegin .. rowEnd - 1 whose centre lies in the
// triangle, edges included, so that neighbouring triangles leave no crack.
void FillTriangle(const PlanePoint (&t)[3], const GroundShadowImage& image, int rowBegin, int rowEnd,
                  std::vector<uint8_t>& mask)
{
    double area = Edge(t[0], t[1], t[2].u, t[2].v);
    if (area == 0.0 || !std::isfinite(area))
        return;
    const float lowU = std::min({t[0].u, t[1].u, t[2].u}), highU = std::max({t[0].u, t[1].u, t[2].u});
    const float lowV = std::min({t[0].v, t[1].v, t[2].v}), highV = std::max({t[0].v, t[1].v, t[2].v});
    const int i0 = std::max(0, int(std::ceil((lowU - image.minU) / image.texel - 0.5f)));
    const int i1 = std::min(image.width - 1, int(std::floor((highU - image.minU) / image.texel - 0.5f)));
    const int j0 = std::max(rowBegin, int(std::ceil((lowV - image.minV) / image.texel - 0.5f)));
    const int j1 = std::min(rowEnd - 1, int(std::floor((highV - image.minV) / image.texel - 0.5f)));
    const double sign = area > 0.0 ? 1.0 : -1.0;
    for (int j = j0; j <= j1; ++j) {
        const double v = image.minV + (j + 0.5) * double(image.texel);
        for (int i = i0; i <= i1; ++i) {
            const double u = image.minU + (i + 0.5) * double(image.texel);
            if (sign * Edge(t[0], t[1], u, v) >= 0.0 && sign * Edge(t[1], t[2], u, v) >= 0.0
                && sign * Edge(t[2], t[0], u, v) >= 0.0)
                mask[size_t(j) * size_t(image.width) + size_t(i)] = 255;
        }
    }
}

// One line of a box pass: `count` values `step` apart from `base`.
void BoxLine(const std::vector<float>& values, std::vector<float>& scratch, int count, size_t base, size_t step,
             int radius, float scale)
{
    double sum = 0.0;
    for (int k = 0; k <= radius && k < count; ++k)
        sum += values[base + size_t(k) * step];
    for (int k = 0; k < count; ++k) {
        scratch[base + size_t(k) * step] = float(sum) * scale;
        const int leaving = k - radius, entering = k + radius + 1;
        if (leaving >= 0)
            sum -= values[base + size_t(leaving) * step];
        if (entering < count)
            sum += values[base + size_t(entering) * step];
    }
}

// One box pass of the radius along rows (step 1) or columns (step width).
void BoxPass(std::vector<float>& values, std::vector<float>& scratch, int count, int lines, size_t step,
             size_t lineStep, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    ParallelFor(
        size_t(lines), 16,
        [&](size_t first, size_t last) {
            for (size_t line = first; line < last; ++line)
                BoxLine(values, scratch, count, line * lineStep, step, radius, scale);
        },
        ShadowThreads());
    values.swap(scratch);
}

} // namespace

uint8_t GroundShadowImage::alphaAt(int column, int row) const
{
    if (!rgba || column < 0 || row < 0 || column >= width || row >= height)
        return 0;
    return (*rgba)[(size_t(row) * size_t(width) + size_t(column)) * 4 + 3];
}

bool CastGroundShadow(const QvmModel& model, const GroundShadowSetup& setup, GroundShadowImage& image,
                      std::string* reason)
{
    image = GroundShadowImage();
    if (setup.resolution < kMinResolution || setup.resolution > kMaxResolution)
        return Fail(reason, "the shadow's resolution is outside 16 .. 4096 texels");
    if (!(setup.softness >= 0.0f && setup.softness <= kMaxSoftness)
        || !(setup.darkness >= 0.0f && setup.darkness <= 1.0f))
        return Fail(reason, "the shadow's softness or darkness is outside its range");
    if (!Finite(setup.origin) || !Finite(setup.xAxis) || !Finite(setup.yAxis) || !Finite(setup.lightDirection))
        return Fail(reason, "the ground plane or the light is not finite");
    Projection project;
    project.origin = setup.origin;
    project.x = setup.xAxis.normalized();
    project.normal = setup.xAxis.cross(setup.yAxis);
    if (setup.xAxis.lengthSquared() == 0.0f || project.normal.lengthSquared() < 1e-12f)
        return Fail(reason, "the ground plane's axes are zero or parallel");
    project.normal.normalize();
    project.y = project.normal.cross(project.x);
    if (setup.lightDirection.lengthSquared() == 0.0f)
        return Fail(reason, "the light has no direction");
    project.light = setup.lightDirection.normalized();
    project.lightDown = -project.light.dot(project.normal);
    if (project.lightDown < kMinLightElevation)
        return Fail(reason, "the light does not come down onto the ground plane");

    const Hwx::Objects::ADevMatrix world = model.worldMatrix();
    const std::shared_ptr<ModelHolder> holder = model.holder();
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    const IO::QvmTriMesh& mesh = holder->data->mesh;
    // Read only, the mesh may be shared by the threads of the passes.
    std::vector<PlanePoint> projected(mesh.n_vertices());
    std::atomic<bool> finite{true};
    ParallelFor(projected.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const IO::QvmTriMesh::VertexHandle vertex{int(k)};
            if (mesh.status(vertex).deleted())
                continue; // no face left uses it
            const auto& p = mesh.point(vertex);
            const Hwx::vec3<float> w = world.TransformPoint(Hwx::vec3<float>(p[0], p[1], p[2]));
            projected[k] = project(Vec3(w.x, w.y, w.z));
            if (!std::isfinite(projected[k].u) || !std::isfinite(projected[k].v))
                finite = false;
        }
    });
    if (!finite)
        return Fail(reason, "the model has a vertex that is not finite");
    // The corners of every face, gathered in parallel; the mesh is let go of
    // then, so that a writer (an edit, a selection) waits only this long.
    constexpr uint32_t kNoFace = std::numeric_limits<uint32_t>::max();
    std::vector<std::array<uint32_t, 3>> triangles(mesh.n_faces());
    ParallelFor(triangles.size(), 4096, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const IO::QvmTriMesh::FaceHandle face{int(k)};
            if (mesh.status(face).deleted()) {
                triangles[k][0] = kNoFace;
                continue;
            }
            IO::QvmTriMesh::HalfedgeHandle halfedge = mesh.halfedge_handle(face);
            for (uint32_t& corner : triangles[k]) {
                corner = uint32_t(mesh.to_vertex_handle(halfedge).idx());
                halfedge = mesh.next_halfedge_handle(halfedge);
            }
        }
    });
    lock.unlock();
    triangles.erase(std::remove_if(triangles.begin(), triangles.end(),
                                   [](const std::array<uint32_t, 3>& corners) { return corners[0] == kNoFace; }),
                    triangles.end());
    float lowU = std::numeric_limits<float>::max(), lowV = lowU, highU = -lowU, highV = -lowU;
    for (const std::array<uint32_t, 3>& corners : triangles) {
        for (const uint32_t corner : corners) {
            const PlanePoint& q = projected[corner];
            lowU = std::min(lowU, q.u), highU = std::max(highU, q.u);
            lowV = std::min(lowV, q.v), highV = std::max(highV, q.v);
        }
    }
    if (triangles.empty())
        return Fail(reason, "the model has no faces to cast a shadow");

    const float longer = std::max({highU - lowU, highV - lowV, std::numeric_limits<float>::min()});
    const float blur = setup.softness * longer;
    const float pad = float(kBlurPasses) * blur + longer / float(setup.resolution);
    image.texel = (longer + 2.0f * pad) / float(setup.resolution);
    image.minU = lowU - pad;
    image.minV = lowV - pad;
    image.width = std::clamp(int(std::ceil((highU - lowU + 2.0f * pad) / image.texel)), 1, setup.resolution);
    image.height = std::clamp(int(std::ceil((highV - lowV + 2.0f * pad) / image.texel)), 1, setup.resolution);

    // Bands of rows, each filled by one thread from every triangle that reaches it.
    std::vector<uint8_t> mask(size_t(image.width) * size_t(image.height), 0);
    const size_t bands = size_t((image.height + kRowsPerBand - 1) / kRowsPerBand);
    ParallelFor(
        bands, 1,
        [&](size_t begin, size_t end) {
            for (size_t band = begin; band < end; ++band) {
                const int rowBegin = int(band) * kRowsPerBand;
                const int rowEnd = std::min(image.height, rowBegin + kRowsPerBand);
                const float bandLow = image.minV + float(rowBegin) * image.texel;
                const float bandHigh = image.minV + float(rowEnd) * image.texel;
                for (const std::array<uint32_t, 3>& triangle : triangles) {
                    const PlanePoint corners[3] = {projected[triangle[0]], projected[triangle[1]],
                                                   projected[triangle[2]]};
                    if (std::max({corners[0].v, corners[1].v, corners[2].v}) < bandLow
                        || std::min({corners[0].v, corners[1].v, corners[2].v}) > bandHigh)
                        continue;
                    FillTriangle(corners, image, rowBegin, rowEnd, mask);
                }
            }
        },
        ShadowThreads());

    std::vector<float> values(mask.begin(), mask.end()), scratch(values.size());
    const int radius = int(std::lround(blur / image.texel));
    if (radius > 0) {
        for (int pass = 0; pass < kBlurPasses; ++pass) {
            BoxPass(values, scratch, image.width, image.height, 1, size_t(image.width), radius);
            BoxPass(values, scratch, image.height, image.width, size_t(image.width), 1, radius);
        }
    }
    auto rgba = std::make_shared<std::vector<uint8_t>>(values.size() * 4, 0);
    for (size_t k = 0; k < values.size(); ++k)
        (*rgba)[4 * k + 3] = uint8_t(std::lround(std::clamp(values[k] * setup.darkness, 0.0f, 255.0f)));
    image.rgba = std::move(rgba);
    return true;
}

} // namespace Mavix::Graphics
