/*
 * Builds an undo step from the face arrays before and after an edit, then turns either mesh into
 * the other. The factory checks that the edited arrays open with the kept elements, and stores
 * only what differs. Both directions follow one path: read the arrays of the given mesh, cut or
 * filter them down to the kept elements, swap in the other values of the changed vertices, put
 * back the missing elements and join the halfedge twins. Kept, original and edited vertex
 * numberings meet here, so the order of the renumbering steps matters.
 */
#include "FaceReplacement.h"

#include "tools/edit/ElementBits.h"
#include "tools/edit/FaceArrayParts.h"
#include "tools/edit/FaceRemoval.h"

#include <algorithm>

namespace Mavix::Graphics {

using namespace FaceArrayParts;
using namespace ElementBits;

namespace {

// Whether the kept faces of `before` open `after`, in order, with their
// corners renumbered and their texture coordinates and textures as they were.
bool keptFacesLead(const IO::FaceArrays& before, const IO::FaceArrays& after, const std::vector<bool>& faceRemoved,
                   const std::vector<bool>& vertexRemoved)
{
    // The kept corners still carry original vertex indices after filtering, so they are renumbered
    // before the comparison. With vertex 1 of four removed, the kept vertices 0, 2 and 3 become 0,
    // 1 and 2.
    const std::vector<size_t> facesBefore = setBefore(faceRemoved);
    std::vector<uint32_t> corners;
    keepWhere(before.corners, faceRemoved, facesBefore, 3, corners);
    renumberKept(corners, vertexRemoved, setBefore(vertexRemoved));
    // The size test has to come before std::equal, which reads as many elements from the second
    // range as the first one has.
    if (corners.size() > after.corners.size() || !std::equal(corners.begin(), corners.end(), after.corners.begin()))
        return false;
    std::vector<OpenMesh::Vec2f> uvs;
    keepWhere(before.uvs, faceRemoved, facesBefore, 3, uvs);
    // No size is tested here: this relies on the caller having matched the attributes and the face
    // counts of both sides first.
    if (!std::equal(uvs.begin(), uvs.end(), after.uvs.begin()))
        return false;
    std::vector<int> textures;
    keepWhere(before.textures, faceRemoved, facesBefore, 1, textures);
    return std::equal(textures.begin(), textures.end(), after.textures.begin());
}

} // namespace

std::shared_ptr<FaceReplacement> FaceReplacement::between(const IO::FaceArrays& before, const IO::FaceArrays& after,
                                                          std::vector<bool> faceRemoved,
                                                          std::vector<bool> vertexRemoved)
{
    // The marks are indexed by original face and vertex, so a size mismatch would misplace every
    // later lookup.
    if (faceRemoved.size() != before.faceCount() || vertexRemoved.size() != before.vertexCount()
        || !sameAttributes(before, after))
        return nullptr;
    std::shared_ptr<FaceReplacement> change(new FaceReplacement());
    // The marks are moved into the step first and read through references from here on, since the
    // parameters are left empty-handed by the move.
    change->m_faceRemoved = std::move(faceRemoved);
    change->m_vertexRemoved = std::move(vertexRemoved);
    const std::vector<bool>& faceGone = change->m_faceRemoved;
    const std::vector<bool>& vertexGone = change->m_vertexRemoved;
    const std::vector<size_t> facesBefore = setBefore(faceGone), verticesBefore = setBefore(vertexGone);
    // The last entry of the running count is the total of removed elements. With 3 of 10 faces
    // removed, 7 are kept; if the edited arrays hold 12, the last 5 are the added ones.
    const size_t keptFaces = faceGone.size() - facesBefore.back();
    const size_t keptVertices = vertexGone.size() - verticesBefore.back();
    // The counts are compared before the contents, because the content check and the loop further
    // down index the edited arrays up to the kept counts.
    if (keptFaces > after.faceCount() || keptVertices > after.vertexCount()
        || !keptFacesLead(before, after, faceGone, vertexGone))
        return nullptr;

    IO::FaceArrays& removed = change->m_removed;
    std::vector<OpenMesh::Vec3f> keptPositions, keptNormals;
    std::vector<OpenMesh::Vec4uc> keptColors;
    // One pass splits each array in two: the kept values are needed just for the comparison below,
    // the removed ones go into the step.
    keepWhere(before.positions, vertexGone, verticesBefore, 1, keptPositions, &removed.positions);
    keepWhere(before.normals, vertexGone, verticesBefore, 1, keptNormals, &removed.normals);
    keepWhere(before.colors, vertexGone, verticesBefore, 1, keptColors, &removed.colors);
    std::vector<uint32_t> keptCorners;
    std::vector<OpenMesh::Vec2f> keptUvs;
    std::vector<int> keptTextures;
    // The removed corners are stored without renumbering, so they stay in original vertex indices
    // and can be merged back as they are.
    keepWhere(before.corners, faceGone, facesBefore, 3, keptCorners, &removed.corners);
    keepWhere(before.uvs, faceGone, facesBefore, 3, keptUvs, &removed.uvs);
    keepWhere(before.textures, faceGone, facesBefore, 1, keptTextures, &removed.textures);

    // Kept vertices whose values the edit changed (the normals about a cut).
    for (size_t v = 0; v < keptVertices; ++v) {
        // The comparison is exact, so even the smallest difference in a value is recorded and undo
        // can restore it bit for bit. An empty normal or colour array stands for a missing
        // attribute and is skipped.
        const bool moved = keptPositions[v] != after.positions[v];
        const bool turned = !keptNormals.empty() && keptNormals[v] != after.normals[v];
        const bool recoloured = !keptColors.empty() && keptColors[v] != after.colors[v];
        if (moved || turned || recoloured)
            change->m_changed.push_back(uint32_t(v));
    }
    // The kept values are gathered into one set of arrays so that the same call can pick the
    // earlier and later values in the same order as m_changed.
    IO::FaceArrays kept;
    kept.positions = std::move(keptPositions);
    kept.normals = std::move(keptNormals);
    kept.colors = std::move(keptColors);
    takeVertices(kept, change->m_changed, change->m_changedBefore);
    takeVertices(after, change->m_changed, change->m_changedAfter);

    change->m_added = tailOf(after, keptVertices, keptFaces);
    return change;
}

uint64_t FaceReplacement::bytes() const
{
    // The marks are counted as bits and rounded up to whole bytes: 10 faces and 7 vertices make 17
    // bits, which gives (17 + 7) / 8 = 3 bytes.
    return sizeof(FaceReplacement) + (m_faceRemoved.size() + m_vertexRemoved.size() + 7) / 8 + bytesOf(m_removed)
           + bytesOf(m_added) + bytesOf(m_changed) + bytesOf(m_changedBefore) + bytesOf(m_changedAfter);
}

std::shared_ptr<IO::ModelData> FaceReplacement::revert(const IO::ModelData& edited) const
{
    const size_t faces = keptFaces(), vertices = keptVertices();
    // The counts are all that is compared here, so the mesh passed in has to be the one this step
    // led to.
    if (edited.mesh.n_faces() != faces + m_added.faceCount()
        || edited.mesh.n_vertices() != vertices + m_added.vertexCount())
        return nullptr;
    IO::FaceArrays kept = IO::FaceArraysOf(edited);
    std::vector<uint32_t> twins = IO::CornerTwinsOf(edited);
    cutTo(kept, vertices, faces);
    // m_changed uses the kept numbering, so the values go in after the added tail is cut off and
    // before the merge shifts the vertices to their original places.
    putVertices(m_changedBefore, m_changed, kept);
    const std::vector<size_t> verticesBefore = setBefore(m_vertexRemoved), facesBefore = setBefore(m_faceRemoved);
    renumberOriginal(kept.corners, m_vertexRemoved, verticesBefore);
    // The sides the added faces covered are open among the kept faces.
    cutTwins(twins, faces);
    IO::FaceArrays all = mergeAll(kept, m_removed, m_vertexRemoved, verticesBefore, m_faceRemoved, facesBefore);
    // The twins known among the kept faces are carried over, and the last argument says which
    // places in the merged order those faces take. An empty result means that no twins could be
    // made, and the revert then gives null.
    std::vector<uint32_t> allTwins = IO::CornerTwinsWithFacesAdded(all.corners, all.vertexCount(), twins,
                                                                   indicesWhere(m_faceRemoved, facesBefore, false));
    std::shared_ptr<IO::ModelData> original = WithoutMesh(edited);
    if (allTwins.empty() || !IO::BuildFromFaceArraysAndTwins(all, allTwins, *original))
        return nullptr;
    return original;
}

std::shared_ptr<IO::ModelData> FaceReplacement::reapply(const IO::ModelData& original) const
{
    if (original.mesh.n_faces() != m_faceRemoved.size() || original.mesh.n_vertices() != m_vertexRemoved.size())
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    // Checked before anything is appended, since attribute arrays that differ in kind would end up
    // with lengths that no longer match the vertices or faces.
    if (!addedAttributesFit(arrays, m_added))
        return nullptr;
    IO::FaceArrays kept;
    const std::vector<size_t> verticesBefore = setBefore(m_vertexRemoved), facesBefore = setBefore(m_faceRemoved);
    keepAllWhere(arrays, m_vertexRemoved, verticesBefore, m_faceRemoved, facesBefore, kept);
    renumberKept(kept.corners, m_vertexRemoved, verticesBefore);
    putVertices(m_changedAfter, m_changed, kept);
    const std::vector<uint32_t> twins = keptTwins(IO::CornerTwinsOf(original), m_faceRemoved, facesBefore);
    // Has to be read before the added faces are appended; afterwards the count would cover them
    // too, and they have no twins yet.
    const size_t keptFaceCount = kept.faceCount();
    appendAll(kept, m_added);
    std::vector<uint32_t> allTwins =
        IO::CornerTwinsWithFacesAdded(kept.corners, kept.vertexCount(), twins, firstFaces(keptFaceCount));
    std::shared_ptr<IO::ModelData> edited = WithoutMesh(original);
    if (allTwins.empty() || !IO::BuildFromFaceArraysAndTwins(kept, allTwins, *edited))
        return nullptr;
    return edited;
}

} // namespace Mavix::Graphics
