#include "FaceRemoval.h"

#include "pick/Parallel.h"
#include "tools/edit/ElementBits.h"

#include <algorithm>

namespace Mavix::Graphics {

using namespace ElementBits;

std::shared_ptr<IO::ModelData> WithoutMesh(const IO::ModelData& data)
{
    auto copy = std::make_shared<IO::ModelData>();
    copy->hasNormals = data.hasNormals;
    copy->hasColors = data.hasColors;
    copy->hasUVs = data.hasUVs;
    copy->textures = data.textures;
    copy->unit = data.unit;
    copy->ucsUp = data.ucsUp;
    copy->ucsFront = data.ucsFront;
    copy->transform = data.transform;
    copy->surveyPoints = data.surveyPoints;
    copy->camerasPxi = data.camerasPxi;
    copy->thumbnailPng = data.thumbnailPng;
    copy->sourcePath = data.sourcePath;
    copy->extra = data.extra;
    return copy;
}

std::shared_ptr<FaceRemoval> FaceRemoval::remove(const IO::ModelData& original, const std::vector<uint32_t>& faces,
                                                 std::shared_ptr<IO::ModelData>& edited)
{
    const size_t faceCount = original.mesh.n_faces();
    std::shared_ptr<FaceRemoval> removal(new FaceRemoval());
    removal->m_faceRemoved.assign(faceCount, false);
    bool any = false;
    for (uint32_t f : faces) {
        if (f < faceCount) {
            removal->m_faceRemoved[f] = true;
            any = true;
        }
    }
    if (!any)
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    // A vertex goes when faces used it and none of them stays.
    std::vector<bool> usedBefore(arrays.vertexCount(), false), usedAfter(arrays.vertexCount(), false);
    for (size_t f = 0; f < faceCount; ++f) {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = arrays.corners[3 * f + k];
            usedBefore[v] = true;
            if (!removal->m_faceRemoved[f])
                usedAfter[v] = true;
        }
    }
    removal->m_vertexRemoved.assign(arrays.vertexCount(), false);
    for (size_t v = 0; v < arrays.vertexCount(); ++v)
        removal->m_vertexRemoved[v] = usedBefore[v] && !usedAfter[v];

    IO::FaceArrays kept;
    IO::FaceArrays& gone = removal->m_removed;
    const std::vector<bool>& vertexGone = removal->m_vertexRemoved;
    const std::vector<bool>& faceGone = removal->m_faceRemoved;
    const size_t vertices = countSet(vertexGone), removedFaces = countSet(faceGone);
    keepWhere(arrays.positions, vertexGone, vertices, 1, kept.positions, &gone.positions);
    keepWhere(arrays.normals, vertexGone, vertices, 1, kept.normals, &gone.normals);
    keepWhere(arrays.colors, vertexGone, vertices, 1, kept.colors, &gone.colors);
    keepWhere(arrays.corners, faceGone, removedFaces, 3, kept.corners, &gone.corners);
    keepWhere(arrays.uvs, faceGone, removedFaces, 3, kept.uvs, &gone.uvs);
    keepWhere(arrays.textures, faceGone, removedFaces, 1, kept.textures, &gone.textures);
    removal->renumber(kept.corners);
    std::vector<uint32_t> twins = keptTwins(IO::CornerTwinsOf(original), removal->m_faceRemoved);
    edited = WithoutMesh(original);
    if (!IO::BuildFromFaceArraysAndTwins(kept, twins, *edited))
        return nullptr;
    return removal;
}

void FaceRemoval::renumber(std::vector<uint32_t>& keptCorners) const
{
    std::vector<uint32_t> newIndex(m_vertexRemoved.size(), 0);
    uint32_t next = 0;
    for (size_t v = 0; v < m_vertexRemoved.size(); ++v) {
        newIndex[v] = next;
        next += m_vertexRemoved[v] ? 0 : 1;
    }
    ParallelFor(keptCorners.size(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            keptCorners[i] = newIndex[keptCorners[i]];
    });
}

uint64_t FaceRemoval::bytes() const
{
    const auto vectorBytes = [](const auto& values) { return uint64_t(values.size()) * sizeof(values[0]); };
    return sizeof(FaceRemoval) + (m_faceRemoved.size() + m_vertexRemoved.size() + 7) / 8
           + vectorBytes(m_removed.positions) + vectorBytes(m_removed.normals) + vectorBytes(m_removed.colors)
           + vectorBytes(m_removed.corners) + vectorBytes(m_removed.uvs) + vectorBytes(m_removed.textures);
}

bool FaceRemoval::fits(const IO::ModelData& original) const
{
    return original.mesh.n_faces() == m_faceRemoved.size() && original.mesh.n_vertices() == m_vertexRemoved.size();
}

std::shared_ptr<IO::ModelData> FaceRemoval::revert(const IO::ModelData& edited) const
{
    const size_t keptFaces = m_faceRemoved.size() - m_removed.faceCount();
    const size_t keptVertices = m_vertexRemoved.size() - m_removed.vertexCount();
    if (edited.mesh.n_faces() != keptFaces || edited.mesh.n_vertices() != keptVertices)
        return nullptr;
    IO::FaceArrays kept = IO::FaceArraysOf(edited);
    std::vector<uint32_t> oldIndex;
    oldIndex.reserve(keptVertices);
    for (size_t v = 0; v < m_vertexRemoved.size(); ++v)
        if (!m_vertexRemoved[v])
            oldIndex.push_back(uint32_t(v));
    ParallelFor(kept.corners.size(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            kept.corners[i] = oldIndex[kept.corners[i]];
    });
    IO::FaceArrays all;
    all.positions = merge(kept.positions, m_removed.positions, m_vertexRemoved, 1);
    all.normals = merge(kept.normals, m_removed.normals, m_vertexRemoved, 1);
    all.colors = merge(kept.colors, m_removed.colors, m_vertexRemoved, 1);
    all.corners = merge(kept.corners, m_removed.corners, m_faceRemoved, 3);
    all.uvs = merge(kept.uvs, m_removed.uvs, m_faceRemoved, 3);
    all.textures = merge(kept.textures, m_removed.textures, m_faceRemoved, 1);
    std::vector<uint32_t> keptFace;
    keptFace.reserve(keptFaces);
    for (size_t f = 0; f < m_faceRemoved.size(); ++f)
        if (!m_faceRemoved[f])
            keptFace.push_back(uint32_t(f));
    std::vector<uint32_t> twins =
        IO::CornerTwinsWithFacesAdded(all.corners, all.vertexCount(), IO::CornerTwinsOf(edited), keptFace);
    std::shared_ptr<IO::ModelData> original = WithoutMesh(edited);
    if (!IO::BuildFromFaceArraysAndTwins(all, twins, *original))
        return nullptr;
    return original;
}

std::shared_ptr<IO::ModelData> FaceRemoval::reapply(const IO::ModelData& original) const
{
    if (!fits(original))
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    IO::FaceArrays kept;
    const size_t vertices = m_removed.vertexCount(), faces = m_removed.faceCount();
    keepWhere(arrays.positions, m_vertexRemoved, vertices, 1, kept.positions);
    keepWhere(arrays.normals, m_vertexRemoved, vertices, 1, kept.normals);
    keepWhere(arrays.colors, m_vertexRemoved, vertices, 1, kept.colors);
    keepWhere(arrays.corners, m_faceRemoved, faces, 3, kept.corners);
    keepWhere(arrays.uvs, m_faceRemoved, faces, 3, kept.uvs);
    keepWhere(arrays.textures, m_faceRemoved, faces, 1, kept.textures);
    renumber(kept.corners);
    std::vector<uint32_t> twins = keptTwins(IO::CornerTwinsOf(original), m_faceRemoved);
    std::shared_ptr<IO::ModelData> edited = WithoutMesh(original);
    if (!IO::BuildFromFaceArraysAndTwins(kept, twins, *edited))
        return nullptr;
    return edited;
}

} // namespace Mavix::Graphics
