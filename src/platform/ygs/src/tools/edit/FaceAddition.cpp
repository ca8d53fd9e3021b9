/*
 * Records an edit that only appended faces and vertices to a mesh, so that it can be undone and
 * redone. between() checks that the edited arrays extend the original's, then stores the appended
 * tail and both values of the changed vertices. revert() truncates and writes the earlier values
 * back, while reapply() writes the later values and appends the tail. Both build a new model and
 * return null when the given one does not match.
 */
#include "FaceAddition.h"

#include "tools/edit/FaceArrayParts.h"
#include "tools/edit/FaceRemoval.h"

#include <algorithm>

namespace Mavix::Graphics {

using namespace FaceArrayParts;
std::shared_ptr<FaceAddition> FaceAddition::between(const IO::ModelData& original, const IO::ModelData& edited,
                                                    std::vector<uint32_t> changed)
{
    const IO::FaceArrays before = IO::FaceArraysOf(original);
    const IO::FaceArrays after = IO::FaceArraysOf(edited);
    // The face count is tested first because std::equal reads as many corners from the edited mesh
    // as the original has.
    if (after.faceCount() < before.faceCount() || after.vertexCount() < before.vertexCount()
        || !sameAttributes(before, after)
        || !std::equal(before.corners.begin(), before.corners.end(), after.corners.begin()))
        return nullptr;
    // Sorting puts the largest index last, so one comparison bounds them all before takeVertices
    // indexes unchecked: {7, 2, 7} becomes {2, 7}, refused if the original has 7 vertices.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (!changed.empty() && changed.back() >= before.vertexCount())
        return nullptr;
    std::shared_ptr<FaceAddition> addition(new FaceAddition());
    addition->m_faces = before.faceCount();
    addition->m_vertices = before.vertexCount();
    addition->m_added = tailOf(after, before.vertexCount(), before.faceCount());
    addition->m_changed.vertices = std::move(changed);
    takeVertices(before, addition->m_changed.vertices, addition->m_changed.before);
    takeVertices(after, addition->m_changed.vertices, addition->m_changed.after);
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
    cutTo(arrays, m_vertices, m_faces);
    // Changed indices all lie below m_vertices, so the cut leaves their slots in place.
    putVertices(m_changed.before, m_changed.vertices, arrays);
    // The sides the added faces covered are open again.
    cutTwins(twins, m_faces);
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
    // Without this, normals appended to a mesh that has none would no longer line up with its
    // positions.
    if (!addedAttributesFit(arrays, m_added))
        return nullptr;
    putVertices(m_changed.after, m_changed.vertices, arrays);
    appendAll(arrays, m_added);
    // Original faces keep their numbers, hence the identity list; an empty result counts as
    // failure below.
    std::vector<uint32_t> twins = IO::CornerTwinsWithFacesAdded(arrays.corners, arrays.vertexCount(),
                                                                IO::CornerTwinsOf(original), firstFaces(m_faces));
    std::shared_ptr<IO::ModelData> edited = WithoutMesh(original);
    if (twins.empty() || !IO::BuildFromFaceArraysAndTwins(arrays, twins, *edited))
        return nullptr;
    return edited;
}

} // namespace Mavix::Graphics
