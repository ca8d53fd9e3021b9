/*
 * Paints a triangle mesh from photos whose cameras are known, either into the texels of an atlas
 * image or as one colour per vertex. Prepare has to come first: it fixes the face normals, the ray
 * clearance and up to three ranked photos per face, which the later steps read. MatchExposure
 * derives a gain per photo and colour channel from faces that several photos see, and ChartViews
 * picks one photo per chart for Bake to start from. Bake and VertexColours gather weighted colour
 * sums photo by photo and divide by the weight at the end. The two free functions then fill the
 * texels that Bake left unmarked in its coverage mask.
 */
#include "TextureBaking.h"

#include "ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;

// Blending across chart borders takes only photos that see the surface within
// about 53°: beyond, the surface is a sliver in the photo whose pixels mix
// with what lies behind its silhouette.
constexpr double kMinimumBlendCosine = 0.6;
constexpr size_t kMaxBlend = 6; // the chart's photo, 2 neighbours, 3 of the face's own
constexpr int kExposureRounds = 12;

Vec3d ToVec(const OpenMesh::Vec3f& p)
{
    return {double(p[0]), double(p[1]), double(p[2])};
}

double Dot(const Vec3d& a, const Vec3d& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The three arrays share one corner index: entry k of each describes the same corner of the face.
// PaintFace relies on this when it applies one set of barycentric weights to both atlas and mesh
// positions.
struct Corners {
    std::array<Vec3d, 3> position;
    std::array<int, 3> vertex;
    std::array<OpenMesh::Vec2f, 3> uv;
};

// Texture coordinates are looked up by halfedge and not by vertex, since a vertex on a chart
// border lies at a different place in each chart. Without an atlas they are zero, which is enough
// for callers that need only the positions.
Corners FaceCorners(const Mesh& mesh, Mesh::FaceHandle f, const TextureAtlas* atlas)
{
    Corners corners;
    int k = 0;
    for (auto h : mesh.fh_range(f)) {
        const auto v = mesh.to_vertex_handle(h);
        corners.position[size_t(k)] = ToVec(mesh.point(v));
        corners.vertex[size_t(k)] = v.idx();
        corners.uv[size_t(k)] = atlas ? atlas->cornerUV[size_t(h.idx())] : OpenMesh::Vec2f(0, 0);
        if (++k == 3)
            break;
    }
    return corners;
}

// The face's area in the photo's pixels.
double ProjectedArea(const PhotoView& photo, const Corners& corners)
{
    std::array<std::array<double, 2>, 3> p{};
    for (size_t k = 0; k < 3; ++k)
        photo.Project(corners.position[k], p[k][0], p[k][1]);
    // Half the absolute cross product of two edges, so the winding in the photo does not matter.
    return 0.5 * std::abs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]));
}

// Keeps the three entries in descending order of score and drops the last one. Inserting 4 into 5,
// 3, 1 gives 5, 4, 3. The comparison is strict, so on a tie the view inserted earlier stays ahead.
void InsertRanked(FaceViews& ranked, int view, float score)
{
    for (size_t i = 0; i < 3; ++i) {
        if (score > ranked.score[i]) {
            // Shifts from the back, so that no entry is overwritten before it has been copied.
            for (size_t j = 2; j > i; --j) {
                ranked.view[j] = ranked.view[j - 1];
                ranked.score[j] = ranked.score[j - 1];
            }
            ranked.view[i] = view;
            ranked.score[i] = score;
            return;
        }
    }
}

} // namespace

PhotoProjection::PhotoProjection(const Mesh& mesh, std::vector<PhotoView>& views) : m_mesh(mesh), m_views(views) {}

bool PhotoProjection::Prepare()
{
    if (!m_rays.Build(m_mesh))
        return false;
    // The box starts inside out, so that the first vertex sets both of its corners.
    OpenMesh::Vec3f lower(1e30f), upper(-1e30f);
    for (auto v : m_mesh.vertices()) {
        lower.minimize(m_mesh.point(v));
        upper.maximize(m_mesh.point(v));
    }
    // The clearance for visibility rays scales with the mesh: a box diagonal of 2 units gives
    // 0.0002. The lower bound keeps it above zero when all the points coincide.
    m_clearance = 1e-4 * std::max(1e-9, double((upper - lower).norm()));
    m_faceNormals.assign(m_mesh.n_faces(), Vec3d{0, 0, 0});
    m_faceViews.assign(m_mesh.n_faces(), FaceViews{});
    std::vector<double> pixels(m_mesh.n_faces(), 0.0);
    // Each range writes only to the entries of its own faces, so the workers need no lock.
    ParallelRanges(m_mesh.n_faces(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const auto f = Mesh::FaceHandle(int(i));
            if (m_mesh.status(f).deleted())
                continue;
            const OpenMesh::Vec3f n = m_mesh.calc_face_normal(f);
            // A face without area keeps the zero normal and no ranked photos. The negated test
            // also turns away NaN.
            if (!(n.sqrnorm() > 0) || !std::isfinite(n[0]))
                continue;
            m_faceNormals[i] = ToVec(n.normalized());
            const Vec3d centre = ToVec(m_mesh.calc_face_centroid(f));
            for (size_t view = 0; view < m_views.size(); ++view) {
                double score = 0, u = 0, v = 0;
                if (Sees(int(view), centre, m_faceNormals[i], score, u, v))
                    InsertRanked(m_faceViews[i], int(view), float(score));
            }
            // Only the best photo counts here, so a face that several photos see enters the total
            // once.
            if (m_faceViews[i].view[0] >= 0)
                pixels[i] = ProjectedArea(m_views[size_t(m_faceViews[i].view[0])], FaceCorners(m_mesh, f, nullptr));
        }
    });
    // The total is the number of photo pixels that the surface fills when each face is taken from
    // its best photo.
    m_photoPixels = std::accumulate(pixels.begin(), pixels.end(), 0.0);
    return true;
}

// Tests one surface point against one photo and rates the view. The cheap tests of angle and image
// position come before the ray through the mesh. On failure the score is left as it was, while u
// and v may already have changed, so callers must look at the result first.
bool PhotoProjection::Sees(int view, const Vec3d& p, const Vec3d& unitNormal, double& score, double& u, double& v,
                           double minimumCosine) const
{
    const PhotoView& photo = m_views[size_t(view)];
    const Vec3d towards{photo.centre[0] - p[0], photo.centre[1] - p[1], photo.centre[2] - p[2]};
    const double distance = std::sqrt(Dot(towards, towards));
    const double cosine = Dot(towards, unitNormal) / std::max(distance, 1e-12);
    // Written as a negated comparison so that a NaN cosine also counts as not seen.
    if (!(cosine > minimumCosine) || !photo.Project(p, u, v))
        return false;
    const double depth = photo.ToCamera(p)[2];
    if (!m_rays.Visible(p, photo.centre, m_clearance))
        return false;
    // Photo pixels per unit of surface length, reduced by the tilt of the surface. A focal length
    // of 1000 pixels, a depth of 2 and a cosine of 0.5 give 250; moving twice as far away halves
    // it.
    score = cosine * photo.focal / depth;
    return true;
}

// The face counts as near a silhouette when a face across one of its edges is turned away from the
// camera or seen exactly edge-on. A neighbour without area has a zero normal, so its dot product
// is 0 and it counts too.
bool PhotoProjection::NearSilhouette(int face, int view) const
{
    const Vec3d& camera = m_views[size_t(view)].centre;
    for (auto g : m_mesh.ff_range(Mesh::FaceHandle(face))) {
        const Vec3d centre = ToVec(m_mesh.calc_face_centroid(g));
        const Vec3d towards{camera[0] - centre[0], camera[1] - centre[1], camera[2] - centre[2]};
        if (Dot(towards, m_faceNormals[size_t(g.idx())]) <= 0)
            return true;
    }
    return false;
}

// Finds a gain per photo and channel that brings the colours of commonly seen faces together. Take
// two photos that share one face and show it as 100 and 50. The average is 75, so the gains become
// 0.75 and 1.5; dividing by the median entry, here 1.5, leaves 0.5 and 1, and both photos give 50.
bool PhotoProjection::MatchExposure(QString& error)
{
    // The colours the photos give the centres of faces that two or more see.
    struct Sample {
        int view;
        std::array<double, 3> colour;
    };
    std::vector<std::vector<Sample>> shared;
    std::vector<Vec3d> centres;
    std::vector<std::vector<std::pair<size_t, size_t>>> byView(m_views.size()); // (shared face, sample)
    // Gains start from neutral, so a repeated call does not build on the result of the one before.
    for (PhotoView& view : m_views)
        view.gain = {1, 1, 1};
    for (auto f : m_mesh.faces()) {
        const FaceViews& ranked = m_faceViews[size_t(f.idx())];
        // The ranks fill from the front, so an empty second place means that fewer than two photos
        // see the face and there is nothing to compare.
        if (ranked.view[1] < 0)
            continue;
        std::vector<Sample> samples;
        for (size_t k = 0; k < 3 && ranked.view[k] >= 0; ++k) {
            // The sizes are taken before the pushes, which makes them the indices that the new
            // face and the new sample are about to get. The entry in centres follows the same face
            // index.
            byView[size_t(ranked.view[k])].emplace_back(shared.size(), samples.size());
            samples.push_back({ranked.view[k], {0, 0, 0}});
        }
        shared.push_back(std::move(samples));
        centres.push_back(ToVec(m_mesh.calc_face_centroid(f)));
    }
    const bool sampled = ForEachDecodedPhoto(
        m_views,
        [&](size_t view) {
            const PhotoView& photo = m_views[view];
            // Samples are visited by photo, as the pixels are read within this callback; the index
            // pair leads back to the sample's place under its face.
            for (const auto& [face, sample] : byView[view]) {
                double u = 0, v = 0;
                photo.Project(centres[face], u, v);
                shared[face][sample].colour = photo.Sample(u, v);
            }
            return true;
        },
        error);
    if (!sampled)
        return false;
    // Each round moves every photo's gain towards the mean of the corrected
    // colours it shares; photos that share faces only with dark ones reach
    // the others' level over several rounds.
    for (size_t c = 0; c < 3; ++c) {
        for (int round = 0; round < kExposureRounds; ++round) {
            // The sums of a round are completed before a gain changes, so the order of the photos
            // has no effect on the result.
            std::vector<double> mean(m_views.size(), 0.0), own(m_views.size(), 0.0);
            for (const std::vector<Sample>& samples : shared) {
                double average = 0;
                for (const Sample& sample : samples)
                    average += m_views[size_t(sample.view)].gain[c] * sample.colour[c];
                average /= double(samples.size());
                for (const Sample& sample : samples) {
                    mean[size_t(sample.view)] += average;
                    own[size_t(sample.view)] += m_views[size_t(sample.view)].gain[c] * sample.colour[c];
                }
            }
            // A photo that shares no face, or shows only black in this channel, has no usable sum
            // and keeps its gain, which avoids a division by zero.
            for (size_t view = 0; view < m_views.size(); ++view)
                if (own[view] > 1e-6)
                    m_views[view].gain[c] = std::clamp(m_views[view].gain[c] * mean[view] / own[view], 0.25, 4.0);
        }
        // The median photo keeps its colours, so that a few odd photos do not
        // shift all the others.
        std::vector<double> gains;
        for (const PhotoView& view : m_views)
            gains.push_back(view.gain[c]);
        // With an even count this selects the upper of the two middle gains. The clamp above keeps
        // gains at 0.25 or more, so the division below cannot meet a zero.
        std::nth_element(gains.begin(), gains.begin() + long(gains.size() / 2), gains.end());
        const double median = gains[gains.size() / 2];
        for (PhotoView& view : m_views)
            view.gain[c] = std::clamp(view.gain[c] / median, 0.5, 2.0);
    }
    return true;
}

// Each face votes for its ranked photos with its area times their score: an area of 2 at score 10
// adds 20, an area of 1 at score 30 adds 30. A photo that ranks below third on all faces of a
// chart gets no vote there. A chart that no photo sees gets -1, and on a tie the lower photo index
// wins.
std::vector<int> PhotoProjection::ChartViews(const TextureAtlas& atlas) const
{
    std::vector<std::vector<double>> sums(size_t(atlas.chartCount), std::vector<double>(m_views.size(), 0.0));
    for (auto f : m_mesh.faces()) {
        const int chart = atlas.faceChart[size_t(f.idx())];
        if (chart < 0)
            continue;
        const double area = double(m_mesh.calc_face_area(f));
        const FaceViews& ranked = m_faceViews[size_t(f.idx())];
        for (size_t k = 0; k < 3 && ranked.view[k] >= 0; ++k)
            sums[size_t(chart)][size_t(ranked.view[k])] += area * ranked.score[k];
    }
    std::vector<int> best(size_t(atlas.chartCount), -1);
    for (size_t chart = 0; chart < sums.size(); ++chart) {
        const auto top = std::max_element(sums[chart].begin(), sums[chart].end());
        if (top != sums[chart].end() && *top > 0)
            best[chart] = int(top - sums[chart].begin());
    }
    return best;
}

// The image must come in at its final size and with 32 bits per pixel, because its rows are
// written as QRgb. The coverage mask is rebuilt here, one byte per texel in row order.
bool PhotoProjection::Bake(const TextureAtlas& atlas, const std::vector<int>& chartViews, QImage& image,
                           std::vector<uint8_t>& covered, QString& error)
{
    const int width = image.width(), height = image.height();
    covered.assign(size_t(width) * size_t(height), 0);
    // The photos of the charts around each vertex, for blending across chart borders.
    std::vector<std::array<int, 3>> vertexViews(m_mesh.n_vertices(), {-1, -1, -1});
    for (auto f : m_mesh.faces()) {
        const int chart = atlas.faceChart[size_t(f.idx())];
        const int view = chart >= 0 ? chartViews[size_t(chart)] : -1;
        if (view < 0)
            continue;
        for (auto v : m_mesh.fv_range(f)) {
            // Holds up to three different photos per vertex, in the order the faces are visited.
            // Once the slots are full, a further photo is dropped.
            auto& views = vertexViews[size_t(v.idx())];
            for (int& slot : views) {
                if (slot == view)
                    break;
                if (slot < 0) {
                    slot = view;
                    break;
                }
            }
        }
    }
    // Per face, the photos that paint it: the chart's, its neighbours' near
    // the border and, where the chart's photo shows the face beside a
    // silhouette, the face's own best photos too.
    struct Blend {
        std::array<int, kMaxBlend> views;
        std::array<bool, kMaxBlend> fallback{};
    };
    std::vector<Blend> blends(m_mesh.n_faces());
    ParallelRanges(m_mesh.n_faces(), [&](size_t begin, size_t end) {
        for (size_t face = begin; face < end; ++face) {
            Blend& blend = blends[face];
            // Marks all slots as empty. Photo indices are never negative, so the later search for
            // a photo cannot match an empty slot.
            blend.views.fill(-1);
            const int chart = atlas.faceChart[face];
            if (chart < 0 || m_mesh.status(Mesh::FaceHandle(int(face))).deleted())
                continue;
            size_t count = 0;
            // Adds a photo once at most. A photo that already came in from a neighbouring chart
            // therefore does not become a fallback and keeps its fading weight.
            auto add = [&](int view, bool fallback) {
                if (view < 0 || count == kMaxBlend
                    || std::find(blend.views.begin(), blend.views.end(), view) != blend.views.end())
                    return;
                blend.fallback[count] = fallback;
                blend.views[count++] = view;
            };
            const int chartView = chartViews[size_t(chart)];
            // The chart's photo goes in first because PaintFace treats slot 0 as full weight.
            add(chartView, false);
            // Stopping at three entries leaves three of the six slots for the face's own best
            // photos below.
            for (auto v : m_mesh.fv_range(Mesh::FaceHandle(int(face))))
                for (int view : vertexViews[size_t(v.idx())])
                    if (count < 3)
                        add(view, false);
            if (chartView < 0 || NearSilhouette(int(face), chartView))
                for (int view : m_faceViews[face].view)
                    add(view, true);
        }
    });
    // Charts own disjoint parts of the atlas, while the faces of one chart
    // share the texels on their edges: the work is sliced by chart.
    std::vector<std::vector<int>> chartFaces(size_t(atlas.chartCount));
    for (auto f : m_mesh.faces())
        if (atlas.faceChart[size_t(f.idx())] >= 0 && !m_mesh.status(f).deleted())
            chartFaces[size_t(atlas.faceChart[size_t(f.idx())])].push_back(f.idx());
    // Colour sums and weights per texel, gathered photo by photo.
    std::vector<std::array<float, 4>> sums;
    try {
        // Four floats take 16 bytes per texel, so an atlas of 8192 by 8192 needs 1 GiB. That is
        // why this allocation has its own error path.
        sums.assign(size_t(width) * size_t(height), {0, 0, 0, 0});
    } catch (const std::bad_alloc&) {
        error = "no memory for the texture";
        return false;
    }
    const bool painted = ForEachDecodedPhoto(
        m_views,
        [&](size_t photoIndex) {
            const int photo = int(photoIndex);
            const PhotoView& view = m_views[photoIndex];
            ParallelRanges(chartFaces.size(), [&](size_t begin, size_t end) {
                for (size_t chart = begin; chart < end; ++chart)
                    for (int face : chartFaces[chart]) {
                        const Blend& blend = blends[size_t(face)];
                        const size_t slot =
                            size_t(std::find(blend.views.begin(), blend.views.end(), photo) - blend.views.begin());
                        // The search returns the array's end, index kMaxBlend, when this photo
                        // does not paint the face.
                        if (slot == kMaxBlend)
                            continue;
                        PaintFace(face, slot, blend.fallback[slot], view, photo, vertexViews, atlas, width, height,
                                  sums);
                    }
            });
            return true;
        },
        error);
    if (!painted)
        return false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto& sum = sums[size_t(y) * size_t(width) + size_t(x)];
            // Texels without any weight keep the pixel they had and stay unmarked in the mask,
            // which leaves them to the filling functions below.
            if (!(sum[3] > 0))
                continue;
            // The weighted mean of all contributions: colour 100 with weight 2 and colour 160 with
            // weight 1 give 360 / 3 = 120.
            auto channel = [&](size_t d) { return int(std::lround(std::clamp(sum[d] / sum[3], 0.0f, 255.0f))); };
            row[x] = qRgb(channel(0), channel(1), channel(2));
            covered[size_t(y) * size_t(width) + size_t(x)] = 1;
        }
    }
    return true;
}

// Adds one photo's share to the texels of one face. It walks the face's box in the atlas, maps
// each texel centre to a point on the surface and tests the view for that very point, so a photo
// can paint part of a face and be hidden from the rest. The sums are written without a lock, which
// relies on the caller giving each chart to a single worker.
void PhotoProjection::PaintFace(int face, size_t slot, bool fallback, const PhotoView& photo, int photoIndex,
                                const std::vector<std::array<int, 3>>& vertexViews, const TextureAtlas& atlas,
                                int width, int height, std::vector<std::array<float, 4>>& sums) const
{
    const Corners c = FaceCorners(m_mesh, Mesh::FaceHandle(face), &atlas);
    const Vec3d& normal = m_faceNormals[size_t(face)];
    // Twice the signed area in the atlas. The sign must be kept: the division for the barycentric
    // weights cancels it, so both windings give positive weights inside the face.
    const float area =
        (c.uv[1][0] - c.uv[0][0]) * (c.uv[2][1] - c.uv[0][1]) - (c.uv[1][1] - c.uv[0][1]) * (c.uv[2][0] - c.uv[0][0]);
    if (std::abs(area) < 1e-12f)
        return;
    // The photo's pixels per texel across this face, for the filtering.
    const double footprint = std::sqrt(ProjectedArea(photo, c) / (0.5 * std::abs(double(area))));
    // The chart's photo (and a fallback) count in full; a neighbour's fades
    // out from the corners its chart meets.
    const bool full = slot == 0 || fallback;
    // With weight 1 at one corner and 0 at the other two, a neighbour's photo counts in full at
    // that corner, by half midway, and not at all on the opposite edge.
    std::array<double, 3> cornerWeight{1, 1, 1};
    if (!full)
        for (size_t k = 0; k < 3; ++k) {
            const auto& views = vertexViews[size_t(c.vertex[k])];
            cornerWeight[k] = std::find(views.begin(), views.end(), photoIndex) != views.end() ? 1 : 0;
        }
    // A neighbour's photo blends in only where it sees the surface well.
    const double minimumCosine = full ? kMinimumCosine : kMinimumBlendCosine;
    // The box is cut to the image, so that the index into the sums stays in range.
    const int x0 = std::max(0, int(std::floor(std::min({c.uv[0][0], c.uv[1][0], c.uv[2][0]}))));
    const int x1 = std::min(width - 1, int(std::ceil(std::max({c.uv[0][0], c.uv[1][0], c.uv[2][0]}))));
    const int y0 = std::max(0, int(std::floor(std::min({c.uv[0][1], c.uv[1][1], c.uv[2][1]}))));
    const int y1 = std::min(height - 1, int(std::ceil(std::max({c.uv[0][1], c.uv[1][1], c.uv[2][1]}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Texels are tested at their centres, hence the half-pixel offset.
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            std::array<double, 3> b;
            for (size_t k = 0; k < 3; ++k) {
                // The weight of corner k comes from the edge opposite to it. For corners (0,0),
                // (4,0), (0,4) the doubled area is 16; the centre (0.5, 0.5) gives 12/16, 2/16 and
                // 2/16, which add up to 1.
                const auto& p = c.uv[(k + 1) % 3];
                const auto& q = c.uv[(k + 2) % 3];
                b[k] = double(((q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])) / area);
            }
            // The small tolerance keeps centres that lie on an edge from being lost to rounding.
            // Such a texel can receive colour from both faces at the edge, which is harmless to
            // the mean since the weight is summed along with it.
            if (b[0] < -1e-5 || b[1] < -1e-5 || b[2] < -1e-5)
                continue;
            const double share = b[0] * cornerWeight[0] + b[1] * cornerWeight[1] + b[2] * cornerWeight[2];
            // Skips texels the photo has faded out of before the costly visibility test.
            if (share <= 0)
                continue;
            // The mapping within a triangle is linear, so the weights found in the atlas also give
            // the point on the mesh.
            Vec3d point{0, 0, 0};
            for (size_t k = 0; k < 3; ++k)
                for (size_t d = 0; d < 3; ++d)
                    point[d] += b[k] * c.position[k][d];
            double score = 0, u = 0, v = 0;
            if (!Sees(photoIndex, point, normal, score, u, v, minimumCosine))
                continue;
            const double weight = share * score;
            const auto colour = photo.Sample(u, v, footprint);
            auto& sum = sums[size_t(y) * size_t(width) + size_t(x)];
            for (size_t d = 0; d < 3; ++d)
                sum[d] += float(weight * colour[d]);
            sum[3] += float(weight);
        }
}

// Works in two passes: first each vertex ranks up to three photos by geometry alone, then the
// photos are read and their colours averaged by score. Vertices that no photo sees stay mid-grey.
bool PhotoProjection::VertexColours(std::vector<OpenMesh::Vec4uc>& colours, QString& error)
{
    colours.assign(m_mesh.n_vertices(), OpenMesh::Vec4uc(128, 128, 128, 255));
    std::vector<FaceViews> ranked(m_mesh.n_vertices());
    ParallelRanges(m_mesh.n_vertices(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const auto vertex = Mesh::VertexHandle(int(i));
            Vec3d normal{0, 0, 0};
            std::vector<int> candidates;
            for (auto f : m_mesh.vf_range(vertex)) {
                // Sums unit normals, so each face around the vertex counts the same whatever its
                // size; faces without area add nothing.
                for (size_t d = 0; d < 3; ++d)
                    normal[d] += m_faceNormals[size_t(f.idx())][d];
                // Only photos ranked by a face around the vertex are tried, which saves rays
                // through the mesh. Duplicates are left out, as otherwise one photo could take
                // several of the three ranks.
                for (int view : m_faceViews[size_t(f.idx())].view)
                    if (view >= 0 && std::find(candidates.begin(), candidates.end(), view) == candidates.end())
                        candidates.push_back(view);
            }
            const double length = std::sqrt(Dot(normal, normal));
            // Catches vertices without faces and those whose face normals cancel out; they have no
            // direction to test a photo against.
            if (!(length > 0))
                continue;
            for (double& n : normal)
                n /= length;
            const Vec3d point = ToVec(m_mesh.point(vertex));
            for (int view : candidates) {
                double score = 0, u = 0, v = 0;
                if (Sees(view, point, normal, score, u, v))
                    InsertRanked(ranked[i], view, float(score));
            }
        }
    });
    std::vector<std::array<double, 4>> sums(m_mesh.n_vertices(), {0, 0, 0, 0});
    const bool sampled = ForEachDecodedPhoto(
        m_views,
        [&](size_t photo) {
            ParallelRanges(m_mesh.n_vertices(), [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    for (size_t k = 0; k < 3; ++k) {
                        if (ranked[i].view[k] != int(photo))
                            continue;
                        double u = 0, v = 0;
                        const Vec3d point = ToVec(m_mesh.point(Mesh::VertexHandle(int(i))));
                        // The vertex passed the same projection when it was ranked, so only the
                        // image position has to be found again.
                        m_views[photo].Project(point, u, v);
                        const auto sample = m_views[photo].Sample(u, v);
                        for (size_t d = 0; d < 3; ++d)
                            sums[i][d] += double(ranked[i].score[k]) * sample[d];
                        sums[i][3] += double(ranked[i].score[k]);
                    }
            });
            return true;
        },
        error);
    if (!sampled)
        return false;
    for (size_t i = 0; i < sums.size(); ++i) {
        if (!(sums[i][3] > 0))
            continue;
        auto channel = [&](size_t d) { return uint8_t(std::lround(std::clamp(sums[i][d] / sums[i][3], 0.0, 255.0))); };
        colours[i] = OpenMesh::Vec4uc(channel(0), channel(1), channel(2), 255);
    }
    return true;
}

// Widens the painted area by one ring of texels per round, each new texel taking the mean of its
// covered neighbours among the eight around it. A negative count goes on until nothing grows, and
// zero does nothing. Grown texels are marked as covered, so a later FillUncoveredTexels with the
// same mask leaves them alone.
void GrowCoveredTexels(QImage& image, std::vector<uint8_t>& covered, int iterations)
{
    const int width = image.width(), height = image.height();
    std::vector<uint8_t> next;
    for (int ring = 0; iterations < 0 || ring < iterations; ++ring) {
        // A round reads the old mask and marks new texels in the copy. Were they marked in place,
        // they would feed their neighbours within the same round, and the result would depend on
        // the order of the rows.
        next = covered;
        // Several workers may set this flag at once, so it is atomic.
        std::atomic<bool> grew{false};
        ParallelRanges(size_t(height), [&](size_t begin, size_t end) {
            for (int y = int(begin); y < int(end); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    if (covered[size_t(y) * size_t(width) + size_t(x)])
                        continue;
                    int r = 0, g = 0, b = 0, count = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= width || ny >= height
                                || !covered[size_t(ny) * size_t(width) + size_t(nx)])
                                continue;
                            const QRgb c = reinterpret_cast<const QRgb*>(image.constScanLine(ny))[nx];
                            r += qRed(c);
                            g += qGreen(c);
                            b += qBlue(c);
                            ++count;
                        }
                    if (!count)
                        continue;
                    // Integer division rounds down: neighbours of 10 and 21 give 15.
                    row[x] = qRgb(r / count, g / count, b / count);
                    next[size_t(y) * size_t(width) + size_t(x)] = 1;
                    grew = true;
                }
            }
        });
        covered.swap(next);
        // Ends the unlimited case, and also stops at once when the mask is empty or already full.
        if (!grew)
            break;
    }
}

namespace {

// Colour sums and weights of one level of the pull-push pyramid.
struct FillLevel {
    int width = 0, height = 0;
    std::vector<std::array<float, 4>> texels; // r, g, b sums and weight

    std::array<float, 4>& At(int x, int y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
};

} // namespace

// Fills all gaps, however wide, with smooth colour: sums are gathered into ever coarser levels,
// then colours are handed back down to texels that have none. Covered pixels and the mask stay
// unchanged. If nothing is covered, no level has any weight and the image stays as it is.
void FillUncoveredTexels(QImage& image, const std::vector<uint8_t>& covered)
{
    std::vector<FillLevel> levels(1);
    FillLevel& first = levels[0];
    first.width = image.width();
    first.height = image.height();
    first.texels.assign(size_t(first.width) * size_t(first.height), {0, 0, 0, 0});
    for (int y = 0; y < first.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < first.width; ++x)
            if (covered[size_t(y) * size_t(first.width) + size_t(x)])
                first.At(x, y) = {float(qRed(row[x])), float(qGreen(row[x])), float(qBlue(row[x])), 1};
    }
    // Each level halves the size, rounded up so that an odd last row or column keeps a parent: a
    // width of 5 goes to 3, 2 and 1.
    while (levels.back().width > 1 || levels.back().height > 1) {
        FillLevel& fine = levels.back();
        FillLevel coarse;
        coarse.width = (fine.width + 1) / 2;
        coarse.height = (fine.height + 1) / 2;
        coarse.texels.assign(size_t(coarse.width) * size_t(coarse.height), {0, 0, 0, 0});
        for (int y = 0; y < fine.height; ++y)
            for (int x = 0; x < fine.width; ++x) {
                const auto& t = fine.At(x, y);
                auto& c = coarse.At(x / 2, y / 2);
                // Adds sums and weights without dividing, so each coarse texel counts the covered
                // texels beneath it. Children of 100 and 200 give a sum of 300 with weight 2,
                // which the push reads as 150.
                for (size_t k = 0; k < 4; ++k)
                    c[k] += t[k];
            }
        // Growing the vector may move its elements, so the reference to the finer level must not
        // be used after this.
        levels.push_back(std::move(coarse));
    }
    // Push: a texel without weight takes the colour of its coarser parent.
    for (size_t level = levels.size() - 1; level-- > 0;) {
        FillLevel& fine = levels[level];
        FillLevel& coarse = levels[level + 1];
        for (int y = 0; y < fine.height; ++y)
            for (int x = 0; x < fine.width; ++x) {
                auto& t = fine.At(x, y);
                const auto& parent = coarse.At(x / 2, y / 2);
                // Only empty texels take the parent's colour, so detail near covered texels
                // survives from the finest level that has any. Weight 1 lets the next finer level
                // divide in the same way.
                if (t[3] <= 0 && parent[3] > 0)
                    t = {parent[0] / parent[3], parent[1] / parent[3], parent[2] / parent[3], 1};
            }
    }
    FillLevel& finest = levels.front(); // the pyramid's growth moved it
    for (int y = 0; y < finest.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < finest.width; ++x) {
            const auto& t = finest.At(x, y);
            if (!covered[size_t(y) * size_t(finest.width) + size_t(x)] && t[3] > 0)
                row[x] = qRgb(int(t[0] / t[3]), int(t[1] / t[3]), int(t[2] / t[3]));
        }
    }
}

} // namespace Kvl::Engine
