// Our side of the analysis pairs that bench/platform/mesh_io/peer_pairs.sh
// runs against other programs: one process opens its files and analyses them,
// as a person's difference analysis does (the defect analysis has a tool of its
// own, mvx_ygs_defects_open).
//
//   mvx_ygs_analysis_open distance <reference> <compared>
//       signed distance of every vertex of <compared> to the surface of <reference>
//
// Prints one line with the seconds of the loads and of the analysis.
#include "OpenToolSupport.h"
#include "tools/diff/SignedDistance.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Mavix;

namespace {

using Bench::Clock;
using Bench::SecondsSince;

int Distance(const char* referenceFile, const char* comparedFile)
{
    const auto start = Clock::now();
    IO::ModelData reference, compared;
    if (!Bench::LoadMesh(referenceFile, reference) || !Bench::LoadMesh(comparedFile, compared))
        return 1;
    const double loads = SecondsSince(start);
    const auto analysisStart = Clock::now();
    std::vector<float> vertices;
    std::vector<uint32_t> triangles;
    vertices.reserve(3 * reference.mesh.n_vertices() + 1); // taken over by the search without a copy
    triangles.reserve(3 * reference.mesh.n_faces());
    for (const auto v : reference.mesh.vertices())
        vertices.insert(vertices.end(), reference.mesh.point(v).data(), reference.mesh.point(v).data() + 3);
    for (const auto f : reference.mesh.faces())
        for (const auto v : reference.mesh.fv_range(f))
            triangles.push_back(uint32_t(v.idx()));
    std::vector<float> points;
    points.reserve(3 * compared.mesh.n_vertices());
    for (const auto v : compared.mesh.vertices())
        points.insert(points.end(), compared.mesh.point(v).data(), compared.mesh.point(v).data() + 3);
    std::string why;
    const auto surface = Graphics::ReferenceSurface::Build(std::move(vertices), std::move(triangles), &why);
    std::vector<double> distances;
    if (!surface || !Graphics::SignedDistances(*surface, points, distances)) {
        std::fprintf(stderr, "distance failed: %s\n", why.c_str());
        return 1;
    }
    double largest = 0;
    for (const double d : distances)
        largest = std::max(largest, std::abs(d));
    std::printf("distance loads %.4f s, analysis %.4f s, %zu points, largest %.4g\n", loads,
                SecondsSince(analysisStart), distances.size(), largest);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "distance") == 0)
        return Distance(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s distance <reference> <compared>\n", argv[0]);
    return 2;
}
