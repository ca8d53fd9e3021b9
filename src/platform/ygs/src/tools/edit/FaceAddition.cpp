#include "FaceAddition.h"

#include "tools/edit/FaceRemoval.h"

#include <algorithm>

namespace Mavix::Graphics {

namespace {

template<class T>
std::vector<T> tail(const std::vector<T>& values, size_t from)
{
    return from < values.size() ? std::vector<T>(values.begin() + long(from), values.end()) : std::vector<T>();
}

template<class T>
void append(std::vector<T>& values, const std::vector<T>& more)
{
    values.insert(values.end(), more.begin(), more.end());
}

template<class T>
void cut(std::vector<T>& values, size_t size)
{
    if (values.size() > size)
        values.resize(size);
}

template<class T>
uint64_t bytesOf(const std::vector<T>& values)
{
    return uint64_t(values.size()) * sizeof(T);
}

uint64_t bytesOf(const IO::FaceArrays& arrays)
{
    return bytesOf(arrays.positions) + bytesOf(arrays.normals) + bytesOf(arrays.colors) + bytesOf(arrays.corners)
           + bytesOf(arrays.uvs) + bytesOf(arrays.textures);
}

// Both have per-vertex normals and colours alike, and per-corner texture
// coordinates and per-face textures alike, or neither.
bool sameAttributes(const IO::FaceArrays& a, const IO::FaceArrays& b)
{
    return a.normals.empty() == b.normals.empty() && a.colors.empty() == b.colors.empty()
           && a.uvs.empty() == b.uvs.empty() && a.textures.empty() == b.textures.empty();
}

} // namespace

void FaceAddition::take(const IO::FaceArrays& from, const std::vector<uint32_t>& vertices, IO::FaceArrays& into)
{
    for (uint32_t v : vertices) {
        into.positions.push_back(from.positions[v]);
        if (!from.normals.empty())
            into.normals.push_back(from.normals[v]);
        if (!from.colors.empty())
            into.colors.push_back(from.colors[v]);
    }
}

void FaceAddition::put(const IO::FaceArrays& from, const std::vector<uint32_t>& vertices, IO::FaceArrays& into)
{
    for (size_t i = 0; i < vertices.size(); ++i) {
        const uint32_t v = vertices[i];
        into.positions[v] = from.positions[i];
        if (!from.normals.empty() && !into.normals.empty())
            into.normals[v] = from.normals[i];
        if (!from.colors.empty() && !into.colors.empty())
            into.colors[v] = from.colors[i];
    }
}

std::shared_ptr<FaceAddition> FaceAddition::between(const IO::ModelData& original, const IO::ModelData& edited,
                                                    std::vector<uint32_t> changed)
{
    const IO::FaceArrays before = IO::FaceArraysOf(original);
    const IO::FaceArrays after = IO::FaceArraysOf(edited);
    if (after.faceCount() < before.faceCount() || after.vertexCount() < before.vertexCount()
        || !sameAttributes(before, after)
        || !std::equal(before.corners.begin(), before.corners.end(), after.corners.begin()))
        return nullptr;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (!changed.empty() && changed.back() >= before.vertexCount())
        return nullptr;
    std::shared_ptr<FaceAddition> addition(new FaceAddition());
    addition->m_faces = before.faceCount();
    addition->m_vertices = before.vertexCount();
    IO::FaceArrays& added = addition->m_added;
    added.positions = tail(after.positions, before.vertexCount());
    added.normals = tail(after.normals, before.vertexCount());
    added.colors = tail(after.colors, before.vertexCount());
    added.corners = tail(after.corners, before.corners.size());
    added.uvs = tail(after.uvs, before.uvs.size());
    added.textures = tail(after.textures, before.textures.size());
    addition->m_changed.vertices = std::move(changed);
    take(before, addition->m_changed.vertices, addition->m_changed.before);
    take(after, addition->m_changed.vertices, addition->m_changed.after);
    return addition;
}

uint64_t FaceAddition::bytes() const
{
    return sizeof(FaceAddition) + bytesOf(m_added) + bytesOf(m_changed.vertices) + bytesOf(m_changed.before)
           + bytesOf(m_changed.after);
}

std::shared_ptr<IO::ModelData> FaceAddition::revert(const IO::ModelData& edited) const
{
    if (edited.mesh.n_faces() != m_faces + m_added.faceCount()
        || edited.mesh.n_vertices() != m_vertices + m_added.vertexCount())
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(edited);
    std::vector<uint32_t> twins = IO::CornerTwinsOf(edited);
    cut(arrays.positions, m_vertices);
    cut(arrays.normals, m_vertices);
    cut(arrays.colors, m_vertices);
    cut(arrays.corners, 3 * m_faces);
    if (!arrays.uvs.empty())
        cut(arrays.uvs, 3 * m_faces);
    if (!arrays.textures.empty())
        cut(arrays.textures, m_faces);
    put(m_changed.before, m_changed.vertices, arrays);
    // The sides the added faces covered are open again.
    cut(twins, 3 * m_faces);
    for (uint32_t& twin : twins)
        if (twin != IO::kNoCornerTwin && twin >= 3 * m_faces)
            twin = IO::kNoCornerTwin;
    std::shared_ptr<IO::ModelData> original = WithoutMesh(edited);
    if (!IO::BuildFromFaceArraysAndTwins(arrays, twins, *original))
        return nullptr;
    return original;
}

std::shared_ptr<IO::ModelData> FaceAddition::reapply(const IO::ModelData& original) const
{
    if (original.mesh.n_faces() != m_faces || original.mesh.n_vertices() != m_vertices)
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    const bool vertexAttributesFit =
        m_added.vertexCount() == 0
        || (arrays.normals.empty() == m_added.normals.empty() && arrays.colors.empty() == m_added.colors.empty());
    const bool faceAttributesFit =
        m_added.faceCount() == 0
        || (arrays.uvs.empty() == m_added.uvs.empty() && arrays.textures.empty() == m_added.textures.empty());
    if (!vertexAttributesFit || !faceAttributesFit)
        return nullptr;
    put(m_changed.after, m_changed.vertices, arrays);
    append(arrays.positions, m_added.positions);
    append(arrays.normals, m_added.normals);
    append(arrays.colors, m_added.colors);
    append(arrays.corners, m_added.corners);
    append(arrays.uvs, m_added.uvs);
    append(arrays.textures, m_added.textures);
    std::vector<uint32_t> keptFace(m_faces);
    for (size_t f = 0; f < m_faces; ++f)
        keptFace[f] = uint32_t(f);
    std::vector<uint32_t> twins =
        IO::CornerTwinsWithFacesAdded(arrays.corners, arrays.vertexCount(), IO::CornerTwinsOf(original), keptFace);
    std::shared_ptr<IO::ModelData> edited = WithoutMesh(original);
    if (twins.empty() || !IO::BuildFromFaceArraysAndTwins(arrays, twins, *edited))
        return nullptr;
    return edited;
}

} // namespace Mavix::Graphics
