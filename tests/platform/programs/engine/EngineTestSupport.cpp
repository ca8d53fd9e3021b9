/*
 * Runs engine programs as child processes and makes, stores and measures the triangle meshes the
 * tests feed them. RunProgram takes a path, usually from EngineProgram, and turns the run into an
 * exit code and a text. The models from MakeSphere and MakeGrid can be joined with AppendMesh and
 * stored with WritePly as a program's input; ReadPly loads the result, which MinimumAngleDegrees
 * and BoundaryEdges measure. MakeSphere refines through Midpoint, with one point list for all
 * levels and a new edge cache for each.
 */
#include "EngineTestSupport.h"

#include <Mavix/IO/Formats.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>

namespace Kvl::Engine::Test {

using Mesh = Mavix::IO::QvmTriMesh;

// Needs a QCoreApplication object: without one applicationDirPath() is empty.
QString EngineProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + "/Reconstruction/" + name;
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ProgramRun run;
    // If the program does not start within 30 seconds or end within 240, the defaults are
    // returned: code -1 and no output. The QProcess destructor then kills a process that is still
    // running.
    if (!process.waitForStarted(30000) || !process.waitForFinished(240000))
        return run;
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

namespace {

using Edge = std::pair<int, int>;

int Midpoint(std::vector<OpenMesh::Vec3f>& points, std::map<Edge, int>& cache, int a, int b)
{
    // Two neighbouring faces walk their common edge in opposite directions. Ordering the pair
    // gives (0, 11) and (11, 0) one key, so both get the same new vertex and the sphere stays
    // closed.
    const Edge key(std::min(a, b), std::max(a, b));
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    points.push_back((points[size_t(a)] + points[size_t(b)]).normalized());
    cache[key] = int(points.size() - 1);
    return int(points.size() - 1);
}

} // namespace

// Starts from 20 faces, and each level makes four of one: 80 after one level, 1280 after three,
// 81920 after six. The new faces keep the winding of the old.
Mavix::IO::ModelData MakeSphere(int subdivisions, float radius, const OpenMesh::Vec3f& centre, float noise)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<OpenMesh::Vec3f> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : points)
        p.normalize();
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        std::map<Edge, int> cache;
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            const int a = Midpoint(points, cache, f[0], f[1]);
            const int b = Midpoint(points, cache, f[1], f[2]);
            const int c = Midpoint(points, cache, f[2], f[0]);
            finer.push_back({f[0], a, c});
            finer.push_back({f[1], b, a});
            finer.push_back({f[2], c, b});
            finer.push_back({a, b, c});
        }
        faces.swap(finer);
    }
    // The fixed seed repeats the same noise in every run. `noise` must not be negative; with 0
    // every factor is 1.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-noise, noise);
    Mavix::IO::ModelData model;
    std::vector<Mesh::VertexHandle> handles;
    for (const auto& p : points)
        handles.push_back(model.mesh.add_vertex(centre + p * radius * (1.0f + jitter(random))));
    for (const auto& f : faces)
        model.mesh.add_face(handles[size_t(f[0])], handles[size_t(f[1])], handles[size_t(f[2])]);
    return model;
}

// Gives (n + 1)² vertices, 2n² faces and 4n border edges: 169, 288 and 48 for n = 12.
Mavix::IO::ModelData MakeGrid(int n)
{
    Mavix::IO::ModelData model;
    std::vector<Mesh::VertexHandle> handles;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            handles.push_back(model.mesh.add_vertex(Mesh::Point(float(x), float(y), 0)));
    const auto at = [&](int x, int y) { return handles[size_t(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            model.mesh.add_face(at(x, y), at(x + 1, y), at(x + 1, y + 1));
            model.mesh.add_face(at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    }
    return model;
}

void AppendMesh(Mavix::IO::ModelData& to, const Mavix::IO::ModelData& from)
{
    std::vector<Mesh::VertexHandle> handles;
    // Vertices are visited in index order, so `handles` can be looked up by the source's index.
    // The copy shares no vertex with `to` and stays a separate piece.
    for (auto v : from.mesh.vertices())
        handles.push_back(to.mesh.add_vertex(from.mesh.point(v)));
    for (auto f : from.mesh.faces()) {
        std::vector<Mesh::VertexHandle> corners;
        for (auto v : from.mesh.fv_range(f))
            corners.push_back(handles[size_t(v.idx())]);
        to.mesh.add_face(corners);
    }
}

bool WritePly(const Mavix::IO::ModelData& model, const QString& path)
{
    std::string error;
    return Mavix::IO::Formats::writeMesh(model, path.toStdWString(), {}, error);
}

bool ReadPly(const QString& path, Mavix::IO::ModelData& out)
{
    std::string error;
    return Mavix::IO::Formats::readMesh(path.toStdWString(), out, {}, error);
}

double MinimumAngleDegrees(const Mesh& mesh)
{
    double minimum = 180;
    for (auto face : mesh.faces()) {
        for (auto corner : mesh.fh_range(face)) {
            const auto next = mesh.next_halfedge_handle(corner);
            const Mesh::Point at = mesh.point(mesh.to_vertex_handle(corner));
            const Mesh::Point u = mesh.point(mesh.from_vertex_handle(corner)) - at;
            const Mesh::Point w = mesh.point(mesh.to_vertex_handle(next)) - at;
            // The small addend avoids a division by zero on an edge of no length. The clamp below
            // keeps a cosine rounded past 1 from making acos return NaN.
            const double cosine = double(OpenMesh::dot(u, w)) / (double(u.norm()) * double(w.norm()) + 1e-30);
            minimum = std::min(minimum, std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / M_PI);
        }
    }
    return minimum;
}

// Zero for a closed surface, so the tests use it to find holes.
size_t BoundaryEdges(const Mesh& mesh)
{
    size_t count = 0;
    for (auto edge : mesh.edges())
        count += mesh.is_boundary(edge) ? 1 : 0;
    return count;
}

QStringList FolderEntries(const QString& folder)
{
    // Subfolders are not listed, whatever they hold.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace Kvl::Engine::Test
