/*
 * Flattens the target's faces into a grid of half-cell triangles and fills each texel from the
 * source surface nearest to the matching point on the face. A face's position in one list decides
 * its place in the atlas, so the threads that paint texels and the later loop that writes texture
 * coordinates agree without storing any layout per face. The source's search structure, its
 * textures and the output images are prepared first, then threads share them through one job and
 * split the face list by ranges. The target is changed only after they have joined and the diffuse
 * image has been encoded.
 */
#include "MapBake.h"

#include "pick/NearestSurfacePoint.h"
#include "pick/RayScene.h"

#include <Mavix/IO/SurfaceColor.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace Mavix::Graphics::MapBake {

namespace {

using Vec3 = Objects::Vector3<float>;
using Corner = std::array<float, 2>; // texel coordinates, y down

// Cells are square with a fractional edge in texels, so a cell need not start on a whole texel.
struct Layout {
    int columns = 0;
    float cell = 0;
};

// Face k sits in cell k / 2, in the upper-left or the lower-right half; the
// halves keep a gap along the diagonal, the cells a margin at their edges.
std::array<Corner, 3> CornersOf(size_t k, const Layout& layout)
{
    // With a cell of 8 texels, the even face of the first cell gets (1.5, 1.5), (4.5, 1.5), (1.5,
    // 4.5) and the odd one (6.5, 3.5), (6.5, 6.5), (3.5, 6.5). Both legs measure cell - 5 and both
    // triangles wind the same way, so no face is mirrored relative to another.
    const size_t cellIndex = k / 2;
    const float x0 = float(cellIndex % size_t(layout.columns)) * layout.cell;
    const float y0 = float(cellIndex / size_t(layout.columns)) * layout.cell;
    const float c = layout.cell;
    if (k % 2 == 0)
        return {Corner{x0 + 1.5f, y0 + 1.5f}, Corner{x0 + c - 3.5f, y0 + 1.5f}, Corner{x0 + 1.5f, y0 + c - 3.5f}};
    return {Corner{x0 + c - 1.5f, y0 + 3.5f}, Corner{x0 + c - 1.5f, y0 + c - 1.5f}, Corner{x0 + 3.5f, y0 + c - 1.5f}};
}

// Barycentric weights of point p in the texel triangle; false when degenerate.
bool Weights(const std::array<Corner, 3>& t, float px, float py, std::array<float, 3>& w)
{
    // Twice the signed area, the common divisor of the weights. A weight turns negative once the
    // point passes the edge opposite its corner, which the caller uses to measure the gutter.
    const float d = (t[1][1] - t[2][1]) * (t[0][0] - t[2][0]) + (t[2][0] - t[1][0]) * (t[0][1] - t[2][1]);
    if (std::abs(d) < 1e-12f)
        return false;
    w[0] = ((t[1][1] - t[2][1]) * (px - t[2][0]) + (t[2][0] - t[1][0]) * (py - t[2][1])) / d;
    w[1] = ((t[2][1] - t[0][1]) * (px - t[2][0]) + (t[0][0] - t[2][0]) * (py - t[2][1])) / d;
    w[2] = 1.0f - w[0] - w[1];
    return true;
}

// Shared by all workers, so what it points to must live until they have joined. The mesh, source,
// colour and image pointers are used without a null test; normals and offsets are optional.
struct Job {
    const IO::QvmTriMesh* mesh = nullptr;
    std::vector<IO::QvmTriMesh::FaceHandle> faces;
    const RayScene* source = nullptr;
    const IO::SurfaceColor* colour = nullptr;
    Layout layout;
    QImage* image = nullptr;
    QImage* normals = nullptr;             // null when not asked for
    std::vector<float>* offsets = nullptr; // per texel; NaN where nothing was baked
};

// Paints the faces in [begin, end). It visits the texels around each triangle, turns each centre
// into a point on the 3D face, and looks up the source there.
void BakeFaces(const Job& job, size_t begin, size_t end)
{
    const IO::QvmTriMesh& mesh = *job.mesh;
    const NearestSurfaceIndex& nearest = job.source->nearestSurface();
    const int width = job.image->width();
    const int height = job.image->height();
    for (size_t k = begin; k < end; ++k) {
        std::array<Vec3, 3> v;
        int n = 0;
        for (auto vertex : mesh.fv_range(job.faces[k])) {
            const auto p = mesh.point(vertex);
            v[size_t(n++)] = Vec3(p[0], p[1], p[2]);
        }
        const Vec3 faceNormal = (v[1] - v[0]).cross(v[2] - v[0]).normalized();
        const std::array<Corner, 3> t = CornersOf(k, job.layout);
        // One texel wider than the triangle so that gutter texels are visited, and clamped to the
        // image so that the row pointers and the offset index stay in range.
        const int xMin = std::max(0, int(std::floor(std::min({t[0][0], t[1][0], t[2][0]}))) - 1);
        const int xMax = std::min(width - 1, int(std::ceil(std::max({t[0][0], t[1][0], t[2][0]}))) + 1);
        const int yMin = std::max(0, int(std::floor(std::min({t[0][1], t[1][1], t[2][1]}))) - 1);
        const int yMax = std::min(height - 1, int(std::ceil(std::max({t[0][1], t[1][1], t[2][1]}))) + 1);
        for (int y = yMin; y <= yMax; ++y) {
            auto* row = reinterpret_cast<QRgb*>(job.image->scanLine(y));
            for (int x = xMin; x <= xMax; ++x) {
                std::array<float, 3> w;
                if (!Weights(t, float(x) + 0.5f, float(y) + 0.5f, w))
                    continue;
                // A texel up to about one texel outside the face is its gutter.
                if (*std::min_element(w.begin(), w.end()) < -2.0f / job.layout.cell)
                    continue;
                // Clamping and dividing by the sum pull a gutter texel back onto the face's
                // border: (-0.1, 0.5, 0.6) becomes (0, 0.5, 0.6) / 1.1. Filtering across the edge
                // then blends with colours from the face itself.
                for (float& weight : w)
                    weight = std::max(weight, 0.0f);
                const float sum = w[0] + w[1] + w[2];
                const Vec3 point = (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) * (1.0f / sum);
                NearestSurfaceIndex::Result hit;
                // Without a hit the texel keeps the values the maps were filled with.
                if (!nearest.nearest(point, false, hit))
                    continue;
                // The hit gives a position but the colour lookup wants weights, so they are worked
                // out again from the hit triangle's corners; the returned point is not needed.
                uint32_t corners[3];
                job.source->faceVertices(hit.face, corners);
                float wB = 0, wC = 0;
                (void)ClosestPointOnTriangle(hit.point, job.source->vertex(corners[0]), job.source->vertex(corners[1]),
                                             job.source->vertex(corners[2]), wB, wC);
                // The scene's face number is used directly as a face handle of the source mesh, so
                // both must number faces alike.
                const IO::Rgb8 rgb =
                    job.colour->atFacePoint(IO::QvmTriMesh::FaceHandle(int(hit.face)), {1.0f - wB - wC, wB, wC});
                row[x] = qRgb(rgb[0], rgb[1], rgb[2]);
                if (job.normals != nullptr) {
                    // Maps -1 to 0, 0 to 128 and 1 to 255.
                    const auto channel = [](float c) {
                        return std::clamp(int(std::lround((c * 0.5f + 0.5f) * 255.0f)), 0, 255);
                    };
                    reinterpret_cast<QRgb*>(job.normals->scanLine(y))[x] =
                        qRgb(channel(hit.normal.x), channel(hit.normal.y), channel(hit.normal.z));
                }
                // Positive where the source lies on the side the target face's normal points to.
                if (job.offsets != nullptr)
                    (*job.offsets)[size_t(y) * size_t(width) + size_t(x)] = (hit.point - point).dot(faceNormal);
            }
        }
    }
}

// The lazily decoded textures are decoded once here, before the threads.
void DecodeTextures(const IO::ModelData& source, const IO::SurfaceColor& colour)
{
    if (!source.mesh.has_face_texture_index())
        return;
    // One lookup per texture index is enough, made for its side effect with the colour thrown
    // away. Faces whose index is negative or past the list are skipped.
    std::vector<bool> seen(source.textures.size(), false);
    for (auto face : source.mesh.faces()) {
        const int index = source.mesh.texture_index(face);
        if (index >= 0 && size_t(index) < seen.size() && !seen[size_t(index)]) {
            seen[size_t(index)] = true;
            (void)colour.atFacePoint(face, {1.0f / 3, 1.0f / 3, 1.0f / 3});
        }
    }
}

} // namespace

bool BakeDiffuseMap(IO::ModelData& target, const IO::ModelData& source, int width, int height, std::string& problem)
{
    ExtraMaps none;
    return BakeMaps(target, source, width, height, none, problem);
}

// Each failure returns before the target is touched. The extra maps, however, are already stored
// in `extra` when the PNG encoding fails.
bool BakeMaps(IO::ModelData& target, const IO::ModelData& source, int width, int height, ExtraMaps& extra,
              std::string& problem)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        problem = "the map size " + std::to_string(width) + " x " + std::to_string(height) + " is not usable";
        return false;
    }
    Job job;
    job.mesh = &target.mesh;
    for (auto face : target.mesh.faces())
        job.faces.push_back(face);
    if (job.faces.empty()) {
        problem = "the model has no faces to bake onto";
        return false;
    }
    // 1000 faces need 500 cells, hence 23 columns, and on a 1024 x 1024 map a cell of about 44.5
    // texels. The rows never outnumber the columns, so fitting the shorter side is enough; the
    // rest of a longer side stays unused.
    const size_t cells = (job.faces.size() + 1) / 2;
    job.layout.columns = int(std::ceil(std::sqrt(double(cells))));
    job.layout.cell = float(std::min(width, height)) / float(job.layout.columns);
    if (job.layout.cell < float(kMinimumCellTexels)) {
        problem = std::to_string(job.faces.size()) + " faces do not fit a " + std::to_string(width) + " x "
                  + std::to_string(height) + " map";
        return false;
    }
    const std::shared_ptr<const RayScene> scene = RayScene::Build(source, 0);
    if (!scene) {
        problem = "the original model has no surface to bake from";
        return false;
    }
    const IO::SurfaceColor colour(source);
    DecodeTextures(source, colour);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    job.source = scene.get();
    job.colour = &colour;
    job.image = &image;
    QImage normals;
    if (extra.normal) {
        normals = QImage(width, height, QImage::Format_RGB32);
        // The encoding of a normal along +z, for texels no face covers.
        normals.fill(qRgb(128, 128, 255));
        job.normals = &normals;
    }
    std::vector<float> offsets;
    if (extra.displacement) {
        offsets.assign(size_t(width) * size_t(height), std::numeric_limits<float>::quiet_NaN());
        job.offsets = &offsets;
    }

    // hardware_concurrency may return 0, hence the lower bound of 1. Rounding the chunk up covers
    // the remainder: 1000 faces on 16 threads give 15 chunks of 63 and one of 55.
    const size_t threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    const size_t chunk = (job.faces.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (size_t begin = 0; begin < job.faces.size(); begin += chunk)
        workers.emplace_back(BakeFaces, std::cref(job), begin, std::min(job.faces.size(), begin + chunk));
    for (std::thread& worker : workers)
        worker.join();
    // Copied only after the join: a QImage shares its pixels between copies, and a scanLine call
    // on a shared one would detach it.
    if (extra.normal)
        extra.normalMap = normals;
    if (extra.displacement) {
        float range = 0;
        for (float offset : offsets) {
            if (std::isfinite(offset))
                range = std::max(range, std::abs(offset));
        }
        QImage map(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            uchar* row = map.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const float offset = offsets[size_t(y) * size_t(width) + size_t(x)];
                // The largest offset spans the scale: +range gives 255, -range gives 1. A zero
                // range would divide by zero, so it yields 128 throughout, as do texels without a
                // hit.
                row[x] = uchar(std::isfinite(offset) && range > 0
                                   ? std::clamp(int(std::lround(128.0f + 127.0f * offset / range)), 0, 255)
                                   : 128);
            }
        }
        extra.displacementMap = map;
        extra.displacementRange = range;
    }

    IO::Texture texture;
    texture.file = "diffuse_0.png";
    texture.format = "png";
    texture.width = width;
    texture.height = height;
    QBuffer buffer(&texture.encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        problem = "the baked map could not be encoded";
        return false;
    }
    texture.decoded = image;

    target.textures.clear();
    target.textures.push_back(std::move(texture));
    // The flags come before the storage call and the coordinate writes after it, since the mesh
    // must have the properties before they can be set.
    target.hasUVs = true;
    target.hasColors = false;
    IO::MatchAttributeStorage(target);
    for (size_t k = 0; k < job.faces.size(); ++k) {
        const std::array<Corner, 3> t = CornersOf(k, job.layout);
        int n = 0;
        // Halfedges come in the same order as the vertices read while baking, each pointing at its
        // vertex, so corner n here is corner n there. Coordinates belong to halfedges because
        // neighbouring faces lie in unrelated places of the atlas. Texel rows run down and v runs
        // up, hence the 1 - y / height.
        for (auto halfedge : target.mesh.fh_range(job.faces[k])) {
            const Corner& c = t[size_t(n++)];
            target.mesh.set_texcoord2D(halfedge,
                                       IO::QvmTriMesh::TexCoord2D(c[0] / float(width), 1.0f - c[1] / float(height)));
        }
        target.mesh.set_texture_index(job.faces[k], 0);
    }
    return true;
}

} // namespace Mavix::Graphics::MapBake
