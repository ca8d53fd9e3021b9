/*
 * Turns a mesh into coloured points. The vertices come first if count covers them all or no face
 * has area; random points on faces, picked in proportion to area, fill the rest. The fixed seed
 * makes repeated runs on the same model draw the same sequence.
 */
#include <Mavix/IO/SurfaceSampling.h>

#include <algorithm>
#include <random>

namespace Mavix::IO {

namespace {

using Mesh = QvmTriMesh;

constexpr uint32_t kSeed = 0x5eed2024u;

// Uniform in [0, 1) from the generator's raw output: std::mt19937 is the same
// everywhere, the standard distributions are not.
float unitRandom(std::mt19937& generator)
{
    // The 24 bits left fit a float exactly, so the result cannot round up to 1.
    return float(generator() >> 8) * (1.0f / 16777216.0f);
}

struct FaceTable {
    std::vector<Mesh::FaceHandle> faces;
    std::vector<double> cumulativeArea;
};

FaceTable areaTable(const Mesh& mesh)
{
    FaceTable table;
    double total = 0.0;
    for (auto face : mesh.faces()) {
        const double area = double(mesh.calc_face_area(face));
        // Written as a negation so that a NaN area is skipped too, instead of spoiling the running
        // total.
        if (!(area > 0.0))
            continue;
        total += area;
        table.faces.push_back(face);
        table.cumulativeArea.push_back(total);
    }
    return table;
}

SurfacePoint sampleFace(const Mesh& mesh, const SurfaceColor& colors, Mesh::FaceHandle face, std::mt19937& generator)
{
    // Uniform on the triangle: fold the unit square onto it.
    float s = unitRandom(generator);
    float t = unitRandom(generator);
    // For example, s 0.8 and t 0.6 become 0.2 and 0.4, giving weights 0.4, 0.2 and 0.4.
    if (s + t > 1.0f) {
        s = 1.0f - s;
        t = 1.0f - t;
    }
    const std::array<float, 3> weights = {1.0f - s - t, s, t};
    OpenMesh::Vec3f position(0, 0, 0);
    int i = 0;
    for (auto h : mesh.fh_range(face))
        position += weights[i++] * mesh.point(mesh.to_vertex_handle(h));
    return {position, colors.atFacePoint(face, weights), mesh.calc_face_normal(face)};
}

} // namespace

std::vector<SurfacePoint> sampleSurface(const ModelData& data, size_t count)
{
    const Mesh& mesh = data.mesh;
    const SurfaceColor colors(data);
    std::vector<SurfacePoint> points;
    const FaceTable table = areaTable(mesh);
    // Without usable faces all vertices are returned, even when that is more than count.
    const bool allVertices = count >= mesh.n_vertices() || table.faces.empty();
    points.reserve(allVertices ? std::max(count, mesh.n_vertices()) : count);
    if (allVertices) {
        const bool withNormals = data.hasNormals && mesh.has_vertex_normals();
        for (auto v : mesh.vertices())
            points.push_back(
                {mesh.point(v), colors.atVertex(v), withNormals ? mesh.normal(v) : OpenMesh::Vec3f(0, 0, 0)});
    }
    if (table.faces.empty())
        return points;
    std::mt19937 generator(kSeed);
    const double total = table.cumulativeArea.back();
    while (points.size() < count) {
        const double pick = double(unitRandom(generator)) * total;
        // Finds the first sum above pick: areas 1 and 3 give sums 1 and 4, so a pick of 2.5 takes
        // the second face.
        const auto at = std::upper_bound(table.cumulativeArea.begin(), table.cumulativeArea.end(), pick);
        const size_t index = std::min(size_t(at - table.cumulativeArea.begin()), table.faces.size() - 1);
        points.push_back(sampleFace(mesh, colors, table.faces[index], generator));
    }
    return points;
}

} // namespace Mavix::IO
