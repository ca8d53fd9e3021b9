#pragma once

// What the graphics benchmarks share: the generated scan-like mesh and a
// reporter that keeps each run's time for the closing summary.
#include <Mavix/IO/ModelData.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GraphicsBench {

// A closed sphere of `radius` with bumps of 5 % of it, like a scanned object:
// 2 x rings x (segments - 1) triangles.
inline std::shared_ptr<Mavix::IO::ModelData> MakeBumpySphere(float radius, int rings, int segments)
{
    using Mavix::IO::QvmTriMesh;
    auto data = std::make_shared<Mavix::IO::ModelData>();
    QvmTriMesh& mesh = data->mesh;
    const float pi = 3.14159265358979f;
    auto bump = [](float theta, float phi) { return 1.0f + 0.05f * std::sin(12 * theta) * std::sin(12 * phi); };
    const auto top = mesh.add_vertex({0, 0, radius});
    std::vector<QvmTriMesh::VertexHandle> v;
    v.reserve(size_t(rings) * size_t(segments));
    for (int r = 1; r < rings; ++r) {
        const float theta = pi * float(r) / float(rings);
        for (int s = 0; s < segments; ++s) {
            const float phi = 2 * pi * float(s) / float(segments), rho = radius * bump(theta, phi);
            v.push_back(mesh.add_vertex(
                {rho * std::sin(theta) * std::cos(phi), rho * std::sin(theta) * std::sin(phi), rho * std::cos(theta)}));
        }
    }
    const auto bottom = mesh.add_vertex({0, 0, -radius});
    auto at = [&](int ring, int s) { return v[size_t((ring - 1) * segments + (s % segments))]; };
    for (int s = 0; s < segments; ++s) {
        mesh.add_face(top, at(1, s), at(1, s + 1));
        for (int r = 1; r + 1 < rings; ++r) {
            mesh.add_face(at(r, s), at(r + 1, s), at(r + 1, s + 1));
            mesh.add_face(at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
        mesh.add_face(at(rings - 1, s), bottom, at(rings - 1, s + 1));
    }
    return data;
}

// Keeps each run's real time per iteration in seconds, by function name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace GraphicsBench
