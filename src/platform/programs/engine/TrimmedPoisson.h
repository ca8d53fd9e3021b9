#pragma once

#include <Mavix/IO/ModelData.h>

#include <Eigen/Core>

#include <string>
#include <vector>

namespace Kvl::Engine {

// Oriented points for the screened Poisson reconstruction; `single` holds the
// positions in single precision for the neighbour searches.
struct PoissonPoints {
    std::vector<Eigen::Vector3d> positions, normals;
    std::vector<Eigen::Vector3f> single;
};

// What the reconstruction and its trimming did, for the progress lines.
struct TrimmedPoissonCounts {
    size_t poissonFaces = 0;
    size_t complexFaces = 0;
};

// The points' spacing: the median over the points of the mean distance to
// their nearest few neighbours, which one isolated close pair cannot shrink.
double MedianPointSpacing(const std::vector<Eigen::Vector3f>& points);

// The width of the finest octree cells at `depth` over points whose bounding
// box's longest side is `extent`.
double PoissonCellWidth(double extent, int depth);

// The screened Poisson surface through the points at `depth`, trimmed to where
// they are: vertices farther from the points than two `trimUnit`s go, and
// those farther than one whose density is among the lowest (the surface
// made up to close what no point covers). A thin part's tip has few points
// around it and a low density, but points of its own, so it stays. Faces the
// reconstruction joined at one edge stay out, so that the mesh is a manifold.
// False with a reason when no surface is left.
bool TrimmedPoissonSurface(const PoissonPoints& points, int depth, double trimUnit, Mavix::IO::ModelData& out,
                           TrimmedPoissonCounts& counts, std::string& error);

// Removes the faces at vertices that lie off the points and past their edge:
// farther than a share of `spacing` from the nearest point, with the nearby
// points all to one side in the vertex's tangent plane. That is the surface
// the reconstruction carried on over an unseen part, too near the last points
// for the distance alone to tell it from the gaps between sparse points.
// Needs the vertex normals; returns the count of faces removed.
size_t TrimPastTheEdgeOfThePoints(Mavix::IO::QvmTriMesh& mesh, const PoissonPoints& points, double spacing);

} // namespace Kvl::Engine
