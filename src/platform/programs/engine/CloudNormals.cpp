/*
 * Answers nearest-neighbour questions about point clouds: a fitted plane per point, the mean
 * distance to its neighbours, and the distance from separate queries to a cloud. Each public
 * function sizes its result and returns early on input too small to search; otherwise it builds a
 * k-d tree over the caller's points and fills one slot per index through ParallelFor. The tree
 * reads the points in place, so they must stay unchanged during the call.
 */
#include "CloudNormals.h"

#include "ParallelFor.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nanoflann.hpp>

namespace Kvl::Engine {
namespace {

// Size of PlaneAt's stack buffers, and so the cap on the neighbours it looks at.
constexpr size_t kMostNeighbours = 64;

struct CloudSource {
    const std::vector<Eigen::Vector3f>* points;
    size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(size_t index, size_t axis) const { return (*points)[index][Eigen::Index(axis)]; }
    template<class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // False tells nanoflann to work out the bounding box itself.
        return false;
    }
};

using CloudTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, CloudSource>, CloudSource, 3, uint32_t>;

LocalPlane PlaneAt(const CloudTree& tree, const std::vector<Eigen::Vector3f>& points, size_t index, size_t neighbours)
{
    uint32_t found[kMostNeighbours];
    float squared[kMostNeighbours];
    // The search also finds the point itself, so 12 neighbours means the point and 11 others.
    const size_t count = tree.knnSearch(points[index].data(), std::min(neighbours, kMostNeighbours), found, squared);
    LocalPlane plane;
    if (count < 3)
        return plane;
    // The tree gives squared distances: 0, 1 and 4 average to (0 + 1 + 2) / 2 = 1.5.
    for (size_t i = 0; i < count; ++i)
        plane.meanDistance += std::sqrt(squared[i]) / float(count - 1); // the point itself adds 0
    Eigen::Vector3d mean = Eigen::Vector3d::Zero();
    for (size_t i = 0; i < count; ++i)
        mean += points[found[i]].cast<double>();
    mean /= double(count);
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (size_t i = 0; i < count; ++i) {
        const Eigen::Vector3d d = points[found[i]].cast<double>() - mean;
        covariance += d * d.transpose();
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
    // A middle eigenvalue of zero means the neighbours lie on a line or coincide, so no single
    // normal exists. The negated test also rejects NaN. meanDistance is already set and is kept.
    if (solver.info() != Eigen::Success || !(solver.eigenvalues()[1] > 0))
        return plane;
    // The solver leaves the sign arbitrary; PrincipalNormals settles it.
    const Eigen::Vector3d normal = solver.eigenvectors().col(0); // eigenvalues ascend
    plane.normal = normal.cast<float>();
    plane.offPlane = float(std::abs(normal.dot(points[index].cast<double>() - mean)));
    return plane;
}

} // namespace

std::vector<LocalPlane> PrincipalNormals(const std::vector<Eigen::Vector3f>& points,
                                         const std::vector<Eigen::Vector3f>& towards, size_t neighbours)
{
    std::vector<LocalPlane> planes(points.size());
    if (points.size() < 3 || towards.size() != points.size())
        return planes;
    const CloudSource source{&points};
    const CloudTree tree(3, source);
    ParallelFor(points.size(), [&](size_t i) {
        LocalPlane plane = PlaneAt(tree, points, i, neighbours);
        // A normal (0, 0, -1) with towards (0, 0, 2) gives side -2 and is flipped to (0, 0, 1).
        // Side 0 covers a missing normal, a missing direction and a direction lying in the plane;
        // the two distances survive in each case.
        const float side = plane.normal.dot(towards[i]);
        plane.normal = side == 0 ? Eigen::Vector3f::Zero() : Eigen::Vector3f(side < 0 ? -plane.normal : plane.normal);
        planes[i] = plane;
    });
    return planes;
}

std::vector<float> MeanNeighbourDistances(const std::vector<Eigen::Vector3f>& points, size_t neighbours)
{
    std::vector<float> distances(points.size(), 0);
    if (points.size() < 2 || neighbours == 0)
        return distances;
    const CloudSource source{&points};
    const CloudTree tree(3, source);
    ParallelFor(points.size(), [&](size_t i) {
        // One extra slot holds the point itself. These buffers grow with the request, so the cap
        // of PlaneAt does not apply here.
        std::vector<uint32_t> found(neighbours + 1);
        std::vector<float> squared(neighbours + 1);
        const size_t count = tree.knnSearch(points[i].data(), neighbours + 1, found.data(), squared.data());
        float sum = 0;
        for (size_t k = 0; k < count; ++k)
            sum += std::sqrt(squared[k]); // the point itself adds 0
        // Dividing by what was found keeps small clouds right: 3 points with 8 neighbours asked
        // give count 3 and a mean over 2.
        distances[i] = count > 1 ? sum / float(count - 1) : 0;
    });
    return distances;
}

std::vector<float> NearestDistances(const std::vector<Eigen::Vector3f>& cloud,
                                    const std::vector<Eigen::Vector3f>& queries)
{
    std::vector<float> distances(queries.size(), std::numeric_limits<float>::infinity());
    if (cloud.empty())
        return distances;
    const CloudSource source{&cloud};
    const CloudTree tree(3, source);
    ParallelFor(queries.size(), [&](size_t i) {
        // Queries need not belong to the cloud, so no match is discounted: one lying on a cloud
        // point gets 0.
        uint32_t found = 0;
        float squared = 0;
        if (tree.knnSearch(queries[i].data(), 1, &found, &squared) == 1)
            distances[i] = std::sqrt(squared);
    });
    return distances;
}

} // namespace Kvl::Engine
