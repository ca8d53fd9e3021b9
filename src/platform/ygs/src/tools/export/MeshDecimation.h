#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Mavix::Graphics {

struct DecimationOptions {
    bool keepTextures = true;                             // false drops UVs and textures
    bool preserveBoundaries = false;                      // boundary vertices stay where they are
    const std::vector<uint32_t>* selectedFaces = nullptr; // null: the whole mesh may change
    // Asked between steps and every few hundred collapses; true stops the run,
    // which then fails with the data partly decimated. Empty: never stops.
    std::function<bool()> cancelled;
};

struct DecimationResult {
    bool ok = false;
    std::string error; // why it failed
    size_t facesBefore = 0;
    size_t facesAfter = 0;
    // The largest quadric error the greedy collapses took, and the largest
    // the collapses and flips that cleared folds took, which is never more.
    double collapseError = 0.0;
    double foldError = 0.0;
    bool changed() const { return facesAfter != facesBefore; }
};

// Removes texture coordinates, face texture indices and the textures.
MVX_YGS_EXPORT void dropTextures(IO::ModelData& data);

// Faces wanted for a reduction of `reduction` (rounded, at least 1).
MVX_YGS_EXPORT size_t decimationTargetFaces(size_t faces, float reduction);

// Quadric edge-collapse decimation down to the target face count; collapses
// that flip a face normal by more than 60 degrees or make slivers are refused.
// Normals are recomputed and the mesh is compacted. A reduction outside
// [0, 1) fails; 0 leaves the data untouched. May throw std::bad_alloc.
MVX_YGS_EXPORT DecimationResult decimateMesh(IO::ModelData& data, float reduction, const DecimationOptions& options);
MVX_YGS_EXPORT DecimationResult decimateMeshToFaces(IO::ModelData& data, size_t targetFaces,
                                                    const DecimationOptions& options);

} // namespace Mavix::Graphics
