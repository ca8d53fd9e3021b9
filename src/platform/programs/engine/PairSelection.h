#pragma once

#include "SparsePoints.h"

#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace Kvl::Engine {

// A point seen by more registered images than this is counted for an even
// sample of that many of them: the pairs a point adds grow with the square of
// its track, and a hostile file could list every image for every point.
constexpr size_t kMostTrackImagesCounted = 64;

// The working region holds the sparse points that at least this many
// registered photos see, and a margin of this share of their diagonal on every
// side: the sparse points stop short of an object's edges and tips.
constexpr size_t kFewestViewsInRegion = 3;
constexpr double kRegionMarginShare = 0.05;

using Vec3d = std::array<double, 3>; // as OcclusionRays.h has it

struct SharedView {
    int points = 0;
    Vec3d sum{0, 0, 0}; // of the shared points' positions
};

struct SharedViewCount {
    std::map<std::pair<int, int>, SharedView> pairs; // smaller id first
    size_t additions = 0;                            // pair counts made, the work done
};

// The registered images of the point's track that its pairs are counted for:
// each once, in id order, at most kMostTrackImagesCounted.
std::vector<int> CountedTrack(const SparsePoint& point, const std::map<int, Vec3d>& centres);
// Per pair of registered images, the points both see.
SharedViewCount CountSharedViews(const std::vector<SparsePoint>& points, const std::map<int, Vec3d>& centres);

} // namespace Kvl::Engine
