#pragma once

#include "OcclusionRays.h"
#include "PhotoViews.h"
#include "TextureAtlas.h"

#include <Mavix/IO/ModelData.h>

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Kvl::Engine {

// The views that see a face best: visible centre, facing the camera, ranked by
// cosine × resolution (focal length over depth); -1 where fewer see it.
struct FaceViews {
    std::array<int, 3> view{-1, -1, -1};
    std::array<float, 3> score{0, 0, 0};
};

// The geometry the photos are projected onto, with its visibility rays. The
// photos are decoded one at a time while their colours are gathered.
class PhotoProjection {
public:
    PhotoProjection(const Mavix::IO::QvmTriMesh& mesh, std::vector<PhotoView>& views);

    // False when the ray scene cannot be built.
    bool Prepare();
    // Per-photo, per-channel gains that bring the colours the photos give the
    // faces they share to their common mean; the median photo keeps gain 1,
    // each gain lies within [0.5, 2]. False with the reason when a photo
    // cannot be decoded.
    bool MatchExposure(QString& error);
    // The best photo of every chart: the largest sum of face area × score.
    std::vector<int> ChartViews(const TextureAtlas& atlas) const;
    // Per texel, the chart's photo projected; near chart borders blended with
    // the photos of the neighbouring charts (up to 3), which fade out across
    // the border faces; where the chart's photo is hidden, the face's best
    // visible photo. `covered` marks the texels a photo gave a colour; the
    // others keep `image`'s colour. False with the reason when a photo
    // cannot be decoded.
    bool Bake(const TextureAtlas& atlas, const std::vector<int>& chartViews, QImage& image,
              std::vector<uint8_t>& covered, QString& error);
    // Per vertex, up to 3 visible photos blended by score; grey where none
    // sees it. False with the reason when a photo cannot be decoded.
    bool VertexColours(std::vector<OpenMesh::Vec4uc>& colours, QString& error);
    const std::vector<FaceViews>& Faces() const { return m_faceViews; }
    // The pixels the photos give the surface: per face, its area in its best photo.
    double PhotoPixels() const { return m_photoPixels; }

private:
    bool Sees(int view, const Vec3d& p, const Vec3d& unitNormal, double& score, double& u, double& v,
              double minimumCosine = kMinimumCosine) const;

    // Adds the photo's colours over one face's texels to `sums`, as the
    // photo at `slot` of the face's blend.
    void PaintFace(int face, size_t slot, bool fallback, const PhotoView& photo, int photoIndex,
                   const std::vector<std::array<int, 3>>& vertexViews, const TextureAtlas& atlas, int width, int height,
                   std::vector<std::array<float, 4>>& sums) const;
    // Whether a face next to it turns away from the photo.
    bool NearSilhouette(int face, int view) const;

    static constexpr double kMinimumCosine = 0.1; // grazing views smear the photo

    const Mavix::IO::QvmTriMesh& m_mesh;
    std::vector<PhotoView>& m_views;
    OcclusionRays m_rays;
    double m_clearance = 0;
    double m_photoPixels = 0;
    std::vector<Vec3d> m_faceNormals;
    std::vector<FaceViews> m_faceViews;
};

// Spreads covered texels into `iterations` rings of uncovered ones (all of
// them for a negative count), so that filtering at chart borders picks up no
// foreign colour.
void GrowCoveredTexels(QImage& image, std::vector<uint8_t>& covered, int iterations);
// Gives every uncovered texel a colour spread from the covered ones (a
// pull-push over halved images), so that nothing keeps a fill colour.
void FillUncoveredTexels(QImage& image, const std::vector<uint8_t>& covered);

} // namespace Kvl::Engine
