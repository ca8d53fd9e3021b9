#pragma once

#include <Mavix/IO/FaceArrays.h>

#include <cstdint>
#include <vector>

// Cutting, appending and patching the arrays of a mesh whose added faces and
// vertices follow the original's, shared by the undo steps that add faces.
namespace Mavix::Graphics::FaceArrayParts {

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

inline uint64_t bytesOf(const IO::FaceArrays& arrays)
{
    return bytesOf(arrays.positions) + bytesOf(arrays.normals) + bytesOf(arrays.colors) + bytesOf(arrays.corners)
           + bytesOf(arrays.uvs) + bytesOf(arrays.textures);
}

// The vertices and faces of `arrays` after the first `vertices` and `faces`.
inline IO::FaceArrays tailOf(const IO::FaceArrays& arrays, size_t vertices, size_t faces)
{
    IO::FaceArrays rest;
    rest.positions = tail(arrays.positions, vertices);
    rest.normals = tail(arrays.normals, vertices);
    rest.colors = tail(arrays.colors, vertices);
    rest.corners = tail(arrays.corners, 3 * faces);
    rest.uvs = tail(arrays.uvs, 3 * faces);
    rest.textures = tail(arrays.textures, faces);
    return rest;
}

// Keeps the first `vertices` and `faces` of `arrays`.
inline void cutTo(IO::FaceArrays& arrays, size_t vertices, size_t faces)
{
    cut(arrays.positions, vertices);
    cut(arrays.normals, vertices);
    cut(arrays.colors, vertices);
    cut(arrays.corners, 3 * faces);
    cut(arrays.uvs, 3 * faces);
    cut(arrays.textures, faces);
}

inline void appendAll(IO::FaceArrays& arrays, const IO::FaceArrays& more)
{
    append(arrays.positions, more.positions);
    append(arrays.normals, more.normals);
    append(arrays.colors, more.colors);
    append(arrays.corners, more.corners);
    append(arrays.uvs, more.uvs);
    append(arrays.textures, more.textures);
}

// Both have per-vertex normals and colours alike, and per-corner texture
// coordinates and per-face textures alike, or neither.
inline bool sameAttributes(const IO::FaceArrays& a, const IO::FaceArrays& b)
{
    return a.normals.empty() == b.normals.empty() && a.colors.empty() == b.colors.empty()
           && a.uvs.empty() == b.uvs.empty() && a.textures.empty() == b.textures.empty();
}

// Whether `added` can follow `arrays`: its vertices carry the attributes the
// mesh's do, and so do its faces; an empty part fits anything.
inline bool addedAttributesFit(const IO::FaceArrays& arrays, const IO::FaceArrays& added)
{
    const bool vertexAttributesFit =
        added.vertexCount() == 0
        || (arrays.normals.empty() == added.normals.empty() && arrays.colors.empty() == added.colors.empty());
    const bool faceAttributesFit =
        added.faceCount() == 0
        || (arrays.uvs.empty() == added.uvs.empty() && arrays.textures.empty() == added.textures.empty());
    return vertexAttributesFit && faceAttributesFit;
}

// The twins of the first `faces` faces; the sides the faces after them
// covered are open again.
inline void cutTwins(std::vector<uint32_t>& twins, size_t faces)
{
    cut(twins, 3 * faces);
    for (uint32_t& twin : twins)
        if (twin != IO::kNoCornerTwin && twin >= 3 * faces)
            twin = IO::kNoCornerTwin;
}

// Appends the values of `vertices` of `from` to `into`: positions, and
// normals and colours where `from` has them.
inline void takeVertices(const IO::FaceArrays& from, const std::vector<uint32_t>& vertices, IO::FaceArrays& into)
{
    for (uint32_t v : vertices) {
        into.positions.push_back(from.positions[v]);
        if (!from.normals.empty())
            into.normals.push_back(from.normals[v]);
        if (!from.colors.empty())
            into.colors.push_back(from.colors[v]);
    }
}

// The reverse: writes the values taken back over `vertices` of `into`.
inline void putVertices(const IO::FaceArrays& from, const std::vector<uint32_t>& vertices, IO::FaceArrays& into)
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

// 0, 1, ... count - 1: the faces that open a mesh whose added faces follow.
inline std::vector<uint32_t> firstFaces(size_t count)
{
    std::vector<uint32_t> faces(count);
    for (size_t f = 0; f < count; ++f)
        faces[f] = uint32_t(f);
    return faces;
}

} // namespace Mavix::Graphics::FaceArrayParts
