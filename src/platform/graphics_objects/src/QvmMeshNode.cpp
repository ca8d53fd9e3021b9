/*
 * Loads a triangle mesh from an OBJ, STL or PLY file and turns it into render geometry. The format
 * is judged from the path first, then the size is checked and the data read, and only a complete
 * result replaces the node's geometry. The asynchronous load runs the same steps as a job and
 * reports through a callback.
 */
#include "NodeFactory.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/Kernel.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <Mavix/IO/Formats.h>

#include <QFile>

#include <cmath>

namespace Mavix::Graphics {

using Hwx::vec3;
using Hwx::vec4;
using Geometry = Hwx::Graphics::ARenderNode::Geometry;

namespace {

// Larger files are refused before anything is read.
constexpr qint64 kMaxMeshFileBytes = qint64(1) << 30;

// Failures are logged as warnings; the caller learns only that the load did not succeed.
void LogLoadFailure(const std::wstring& path, const std::string& reason)
{
    Core::Kernel::Instance().Logger()->LogText(Core::eLogWarning, L"[graphics objects] mesh " + path + L": "
                                                                      + QString::fromStdString(reason).toStdWString());
}

bool IsMeshFormat(IO::Formats::EMeshFormat format)
{
    using IO::Formats::EMeshFormat;
    return format == EMeshFormat::eObj || format == EMeshFormat::ePly || format == EMeshFormat::eStl
           || format == EMeshFormat::eStlAscii || format == EMeshFormat::eStlBinary;
}

// A Qt resource is read whole through QFile and parsed from memory; a plain
// file goes to the reader by its path.
bool ReadThroughQt(const std::wstring& path, IO::ModelData& data, std::string& error)
{
    const QString name = QString::fromStdWString(path);
    QFile file(name);
    if (!file.exists()) {
        error = "no such file";
        return false;
    }
    // A file of exactly 1 GiB still passes; one byte more is refused.
    if (file.size() > kMaxMeshFileBytes) {
        error = "file too large";
        return false;
    }
    const bool resource = name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1String("qrc:"));
    // The size test above covers this path too, although the reader opens the file itself.
    if (!resource)
        return IO::Formats::readMesh(path, data, IO::Formats::ReadOptions(), error);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    // The read is bounded by the same limit as the size test.
    const QByteArray bytes = file.read(kMaxMeshFileBytes);
    return IO::Formats::readMeshBytes(std::string(bytes.constData(), size_t(bytes.size())), path, data,
                                      IO::Formats::ReadOptions(), error);
}

std::shared_ptr<Geometry> MeshGeometry(const IO::ModelData& data)
{
    const IO::QvmTriMesh& mesh = data.mesh;
    auto g = std::make_shared<Geometry>();
    g->primitive = Geometry::Triangles;
    g->positions.reserve(mesh.n_vertices());
    // The indices below are vertex numbers used as places in this list, so the mesh must hand out
    // its vertices in number order without gaps.
    for (const auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        g->positions.emplace_back(p[0], p[1], p[2]);
    }
    g->indices.reserve(mesh.n_faces() * 3);
    for (const auto f : mesh.faces()) {
        for (const auto v : mesh.fv_range(f))
            g->indices.push_back(uint32_t(v.idx()));
    }
    // Every vertex gets an entry, so the normals can be reached by vertex number and stay as many
    // as the positions.
    g->normals.assign(g->positions.size(), vec3<float>());
    if (data.hasNormals) {
        for (const auto v : mesh.vertices()) {
            const auto& n = mesh.normal(v);
            g->normals[size_t(v.idx())] = vec3<float>(n[0], n[1], n[2]);
        }
    } else {
        // Area-weighted face normals summed at the corners.
        for (size_t i = 0; i + 2 < g->indices.size(); i += 3) {
            const vec3<float>& a = g->positions[g->indices[i]];
            // The cross product is twice as long as the triangle's area, so leaving it
            // unnormalised does the weighting: legs of 3 and 4 at a right angle give length 12 for
            // area 6. Its direction follows the order of the corners.
            const vec3<float> n = (g->positions[g->indices[i + 1]] - a).cross(g->positions[g->indices[i + 2]] - a);
            for (size_t k = 0; k < 3; ++k)
                g->normals[g->indices[i + k]] += n;
        }
        for (vec3<float>& n : g->normals) {
            const float length = n.length();
            // A vertex used by no face, or whose face normals cancel out, keeps a zero normal
            // instead of being divided by zero.
            if (length > 0.0f)
                n /= length;
        }
    }
    if (data.hasColors) {
        g->colors.reserve(g->positions.size());
        for (const auto v : mesh.vertices()) {
            const auto& c = mesh.color(v);
            // Byte channels become fractions: 255 gives 1 and 51 gives 0.2.
            g->colors.push_back(vec4<float>{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f});
        }
    }
    return g;
}

} // namespace

const Hwx::Objects::Intern& QvmMeshNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmMeshNode");
    return id;
}

QvmMeshNode* QvmMeshNode::createGraphicsNode()
{
    return NodeFactory::Initialised(new QvmMeshNode);
}

QvmMeshNode* QvmMeshNode::createAndAddGraphicsNode(QvmScene* scene, SceneItemType type)
{
    return NodeFactory::InScene(&QvmMeshNode::createGraphicsNode, scene, type);
}

const char* QvmMeshNode::ClassName() const
{
    return "QvmMeshNode";
}

void* QvmMeshNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmMeshNode::QvmMeshNode() = default;
QvmMeshNode::~QvmMeshNode() = default;

// Returns only when the load is done. On failure the geometry shown before stays, since it is
// replaced in the last step.
bool QvmMeshNode::loadFromFileSynchronously(const std::wstring& path)
{
    std::string error;
    if (!IsMeshFormat(IO::Formats::formatOfPath(path))) {
        LogLoadFailure(path, "not an OBJ, STL or PLY file");
        return false;
    }
    IO::ModelData data;
    if (!ReadThroughQt(path, data, error)) {
        LogLoadFailure(path, error);
        return false;
    }
    setOwnGeometry(0, MeshGeometry(data));
    return true;
}

void QvmMeshNode::loadFromFile(const std::wstring& path, std::function<void(QvmMeshNode*, bool ok)> done)
{
    AddRef(); // dropped after `done`, so the node outlives the callback
    // Path and callback are captured by copy, because this function can return before the job
    // runs. Both the new geometry and `done` are then handled on the thread that runs the job.
    auto job = [this, path, done] {
        const bool ok = loadFromFileSynchronously(path);
        if (done)
            done(this, ok);
        // Balances the AddRef() above and may destroy the node, so nothing may use it afterwards.
        ReleaseRef();
    };
    if (!Core::dispatchAsync(job, Core::eQoSUserInitiated)) {
        // The workers are gone (shutdown): report on the calling thread.
        if (done)
            done(this, false);
        // The job will not run in this case, so its reference is dropped here; either way there is
        // one release for one AddRef().
        ReleaseRef();
    }
}

} // namespace Mavix::Graphics
