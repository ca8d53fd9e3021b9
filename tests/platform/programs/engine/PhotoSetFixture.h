#pragma once

// A set of photos rendered by the graphics engine for the tests that run the
// whole engine: 32 JPEG photos of a blob-textured object from known cameras (a
// ring of 24 and 8 from above), the chain's "pose" made of those cameras, and
// the checks a finished package must pass: sound, textured, close to the
// source after a similarity on the camera centres, and carrying the source's
// colours. The object is a bumpy sphere, or the same with thin fingers and a
// hollow, the parts a reconstruction loses first.

#include "StitchFile.h"

#include <Mavix/IO/ModelData.h>

#include <Eigen/Core>

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace Kvl::Engine::Test {

struct KnownCamera {
    Eigen::Vector3d eye;
    Eigen::Matrix3d worldToCamera; // rows: right, down, forward
};

// The Hausdorff bound a package must meet, as a share of the source's
// bounding-box diagonal.
constexpr double kHausdorffShare = 0.03;
// The size the reconstruction comes out at, against the source seen through
// the cameras. The focal length the stitching settles on moves it by a few
// per cent from run to run (up to about 9 % seen); a grossly wrong size fails.
constexpr double kScaleTolerance = 0.12;
// Texture colour: mean absolute channel difference at a sample point, after
// JPEG, the renderer's head light (which darkens what a photo sees obliquely)
// and blending; taken after one global gain that the lighting explains. Most
// of the misses are blob edges shifted by the draft surface's few millimetres.
constexpr double kColourTolerance = 24;

// eFaintSphere is the bumpy sphere under a weak texture: few pale blobs on
// white, where the stitching finds too few features to place every photo.
// eMachinedPart is a plate with two round bosses standing on it and two bores
// sunk into it: flat faces meeting at sharp edges, and holes whose walls the
// photos see only in part.
enum class EPhotoObject { eBumpySphere, eThinParts, eFaintSphere, eMachinedPart };

// The cameras (a ring and a circle above it) and the photos' size.
struct PhotoLayout {
    int ring = 24;
    int top = 8;
    int width = 800;
    int height = 600;
    // Of the ring and of the circle above it, in degrees.
    double ringElevation = -10;
    double topElevation = 55;
};

// The distances the precision and recall are taken at, as shares of the
// source's bounding-box diagonal.
constexpr std::array<double, 2> kFScoreShares{0.005, 0.01};

struct PackageMeasures {
    double hausdorff = 0, hausdorffToSource = 0, hausdorffFromSource = 0;
    double colourMedian = 0, colourShareWithin = 0, gain = 1;
    size_t colourSamples = 0;
    double shapeFitScale = 1;                   // the shape's fit onto the source against the cameras' alignment
    Eigen::Vector3d worstSourcePoint{0, 0, 0};  // where the package is farthest from the seen source
    Eigen::Vector3d worstPackagePoint{0, 0, 0}; // where the package is farthest from the source (source frame)
    // Per share of kFScoreShares: the package's share within it of the source,
    // the seen source's share within it of the package, and their F-score.
    std::array<double, 2> precision{}, recall{}, fScore{};
    // Points on the source's sharp edges that the photos show from both
    // sides: how many, their median distance from the package and the share
    // within the first of kFScoreShares. A rounded edge leaves its crest: a
    // right angle rounded to a radius r lies 0.41 r from its crest.
    size_t edgeSamples = 0;
    double edgeMedian = 0, edgeWithin = 0;
};

// What a package of the object must reach: the F-scores at kFScoreShares,
// the seen-surface Hausdorff distance (share of the diagonal), the median
// texture colour error.
struct PackageBounds {
    std::array<double, 2> fScore{0, 0};
    double hausdorffShare = kHausdorffShare;
    double colourMedian = 16;
    // The share of the sample points whose colour is within kColourTolerance.
    double colourShareWithin = 0.7;
    // The share of the seen sharp-edge points within the first of
    // kFScoreShares of the package (objects with sharp edges only).
    double edgeWithin = 0;
};

class PhotoSet {
public:
    explicit PhotoSet(EPhotoObject object = EPhotoObject::eBumpySphere, const PhotoLayout& layout = {});

    // The photo of camera `index`, "photo_NN.jpg".
    static QString PhotoName(size_t index);

    const std::vector<KnownCamera>& Cameras() const { return m_cameras; }
    const Mavix::IO::ModelData& Source() const { return m_source; }
    const QImage& Texture() const { return m_texture; }
    double Diagonal() const { return m_diagonal; }

    // Renders every camera's photo into `folder`, with the focal length in
    // its Exif as a camera writes it; false with a reason when the capture cannot run here (no display).
    bool Render(const QString& folder, QString& reason) const;
    // The same photos from a ray caster of the test's own instead of the
    // graphics engine: the texture under a light at the camera, diffuse and
    // specular, so that a point's shade changes from photo to photo, and 2 x 2
    // samples a pixel. Needs no display.
    bool RayCast(const QString& folder, QString& reason) const;

    // The chain's "pose": the known cameras and points sampled on the source,
    // each listed with the photos that face it.
    StitchScene KnownPose() const;

    // Similarity (package frame to source frame) from the registered cameras'
    // centres in `found`.
    Eigen::Matrix4d AlignCentres(const StitchScene& found) const;

    // The package's measures after its shape's own fit onto the source,
    // starting from `packageToSource`.
    PackageMeasures Measure(const Mavix::IO::ModelData& package, const Eigen::Matrix4d& packageToSource) const;

    // Median, 95th percentile and largest distance of the model's vertices,
    // taken into the source frame and fitted onto it from `toSource`, from
    // the source; false for an empty model.
    bool DistancesFromSource(const Mavix::IO::ModelData& model, const Eigen::Matrix4d& toSource, double& median,
                             double& percentile95, double& largest) const;

    // Reads the package at `path` with the mesh store and checks it with
    // gtest expectations: sound, textured, within the Hausdorff bound of the
    // source after the alignment on `cameras` and the shape's fit, and the
    // source's colours.
    // Prints the figures, each line starting with "[run]".
    void CheckPackage(const char* run, const QString& path, const StitchScene& cameras,
                      const PackageBounds& bounds = {}) const;

private:
    QImage m_texture;
    Mavix::IO::ModelData m_source;
    PhotoLayout m_layout;
    std::vector<KnownCamera> m_cameras;
    double m_diagonal = 0;
    // The seen surface leaves out what other surface hides from the photos
    // (the holes' walls); the other objects hide little of themselves.
    bool m_occlusion = false;
    // The source has sharp edges to keep (the machined part).
    bool m_sharpEdges = false;
};

// Whether colmap, which the bundle adjustment and the stitching run, is here.
bool HasColmap();

} // namespace Kvl::Engine::Test
