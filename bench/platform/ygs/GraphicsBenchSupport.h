#pragma once

// What the graphics benchmarks share: the generated scan-like mesh, the wait
// for a frame that shows it, and a reporter that keeps each run's time for the
// closing summary.
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/SceneCallback.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/ModelData.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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

// Draws a frame, then pumps the event loop until a frame shows every model's
// current mesh: the arrays of a big one are built on a worker, the viewport
// draws without them meanwhile and again once they are ready. False when that
// takes longer than `timeoutMs`.
inline bool RenderUntilMeshesShown(Mavix::Graphics::Viewport& viewport, int timeoutMs = 120000)
{
    viewport.renderSettingController()->render();
    QElapsedTimer clock;
    clock.start();
    while (!viewport.lastFrameShowsCurrentMeshes()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Waits for a scene's load to be shown (or to end) on whichever thread
// reports it.
class LoadWaiter {
public:
    Mavix::Graphics::SceneCallback callback()
    {
        return [this](Mavix::Graphics::QvmScene*, int, Mavix::IO::MeshStatus code, float) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (code != Mavix::IO::eMeshProgress && code != Mavix::IO::eMeshWriteProgress)
                m_codes.push_back(code);
            m_changed.notify_all();
        };
    }
    bool waitUntilShown()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(2), [&] { return !m_codes.empty(); })
               && (m_codes.front() == Mavix::IO::eMeshReadyToShow || m_codes.front() == Mavix::IO::eMeshLoaded);
    }
    void waitUntilDone()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::minutes(2), [&] { return m_codes.size() >= 2; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Mavix::IO::MeshStatus> m_codes;
};

// Keeps each run's real time per iteration in seconds, by function name; of
// a benchmark run several times over, the median of its repetitions.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            const std::string& name = run.run_name.function_name;
            if (median || medians.count(name) == 0)
                seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median)
                medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
    std::map<std::string, double> seconds;
};

} // namespace GraphicsBench
