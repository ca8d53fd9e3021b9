#pragma once

// Meshes, packages and recorders shared by the graphics-system tests.
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>

#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace YgsTest {

// An n x n grid of unit squares (two triangles each) in the z = 0 plane; the
// quads listed in `holes` (row-major index) are left out.
inline std::shared_ptr<Mavix::IO::ModelData> MakeGrid(int n, const std::set<int>& holes = {})
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> v;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            v.push_back(mesh.add_vertex({float(x), float(y), 0.0f}));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (holes.count(y * n + x))
                continue;
            const auto a = v[size_t(y * (n + 1) + x)], b = v[size_t(y * (n + 1) + x + 1)];
            const auto c = v[size_t((y + 1) * (n + 1) + x + 1)], d = v[size_t((y + 1) * (n + 1) + x)];
            mesh.add_face(a, b, c);
            mesh.add_face(a, c, d);
        }
    }
    return data;
}

// One report of a scene callback.
struct Report {
    Mavix::IO::MeshStatus code;
    int modelId;
    float value;
};

inline bool IsFinal(Mavix::IO::MeshStatus code)
{
    return code != Mavix::IO::eMeshProgress && code != Mavix::IO::eMeshWriteProgress
           && code != Mavix::IO::eMeshReadyToShow;
}

// Records every report; waitForFinal guards against a hang, it times nothing.
class Recorder {
public:
    Mavix::Graphics::SceneCallback callback()
    {
        return [this](Mavix::Graphics::QvmScene*, int modelId, Mavix::IO::MeshStatus code, float value) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back({code, modelId, value});
            m_changed.notify_all();
        };
    }
    bool waitForFinal(int count = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
            int finals = 0;
            for (const Report& r : m_reports)
                finals += IsFinal(r.code) ? 1 : 0;
            return finals >= count;
        });
    }
    std::vector<Report> reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    std::vector<Mavix::IO::MeshStatus> finals() const
    {
        std::vector<Mavix::IO::MeshStatus> result;
        for (const Report& r : reports())
            if (IsFinal(r.code))
                result.push_back(r.code);
        return result;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
};

// A package of the grid in a temporary folder.
inline std::wstring WritePackage(const QTemporaryDir& dir, const std::string& name,
                                 const std::shared_ptr<Mavix::IO::ModelData>& data)
{
    const std::wstring path = QString(dir.filePath(QString::fromStdString(name))).toStdWString();
    const Mavix::IO::MeshStatus status = Mavix::IO::GetMeshIOService()->writePackage(*data, path, {});
    return status == Mavix::IO::eMeshSaved ? path : std::wstring();
}

} // namespace YgsTest
