#pragma once

#include <Eigen/Core>

#include <vector>

namespace Kvl::Engine {

// Per point, the direction of least spread among its nearest neighbours
// (principal components), turned to the side `towards` gives (the direction
// to the cameras that saw the point); zero where the neighbours span no plane
// or no direction was given. Also how far the point lies off its neighbours'
// plane and how far, on average, from them: what tells strays from surface.
struct LocalPlane {
    Eigen::Vector3f normal = Eigen::Vector3f::Zero();
    float offPlane = 0;
    float meanDistance = 0;
};

std::vector<LocalPlane> PrincipalNormals(const std::vector<Eigen::Vector3f>& points,
                                         const std::vector<Eigen::Vector3f>& towards, size_t neighbours = 12);

// Per point, the mean distance to its `neighbours` nearest others: a stray's is
// far beyond the cloud's usual one, while a thin part's few points still lie
// close to each other.
std::vector<float> MeanNeighbourDistances(const std::vector<Eigen::Vector3f>& points, size_t neighbours);

// Per query, the distance to the nearest point of the cloud; infinite for an empty cloud.
std::vector<float> NearestDistances(const std::vector<Eigen::Vector3f>& cloud,
                                    const std::vector<Eigen::Vector3f>& queries);

} // namespace Kvl::Engine
