/*
 * Fits a plane around each point with CGAL on a copy of the positions, then writes the unit
 * normals back by index, the old normal only choosing the side.
 */
#include "PointNormals.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/pca_estimate_normals.h>
#include <CGAL/property_map.h>

#include <cmath>
#include <utility>

namespace Kvl::Engine {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using PointWithNormal = std::pair<Kernel::Point_3, Kernel::Vector_3>;

constexpr unsigned kNormalNeighbours = 12;

} // namespace

void EstimateSurfaceNormals(std::vector<SparsePoint>& points)
{
    // With 12 points or fewer the normals stay as they came, not scaled to unit length.
    if (points.size() <= kNormalNeighbours)
        return;
    std::vector<PointWithNormal> estimated;
    estimated.reserve(points.size());
    for (const SparsePoint& point : points)
        estimated.push_back({{point.position[0], point.position[1], point.position[2]}, {0, 0, 0}});
    // The estimate's sign is arbitrary, and the order is kept, so entry i still belongs to
    // points[i].
    CGAL::pca_estimate_normals<CGAL::Sequential_tag>(
        estimated, kNormalNeighbours,
        CGAL::parameters::point_map(CGAL::First_of_pair_property_map<PointWithNormal>())
            .normal_map(CGAL::Second_of_pair_property_map<PointWithNormal>()));
    for (size_t i = 0; i < points.size(); ++i) {
        auto& normal = points[i].normal;
        const Kernel::Vector_3 hint(normal[0], normal[1], normal[2]);
        const Kernel::Vector_3 surface = estimated[i].second;
        const double length = std::sqrt(surface.squared_length());
        // Written as !(length > 0) so that NaN is skipped too; the point then keeps its hint.
        if (hint.squared_length() == 0 || !(length > 0) || !std::isfinite(length))
            continue;
        // One division scales and turns: (0, 0, 2) with hint (0, 0, -1) is divided by -2, giving
        // (0, 0, -1).
        const Kernel::Vector_3 unit = surface / (surface * hint < 0 ? -length : length);
        normal = {float(unit.x()), float(unit.y()), float(unit.z())};
    }
}

} // namespace Kvl::Engine
