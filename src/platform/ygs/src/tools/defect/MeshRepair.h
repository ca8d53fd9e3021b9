#pragma once

// Repairs the defects an analysis found, on the mesh in place.

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Defect.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Mavix::Graphics {

struct RepairResult {
    bool changed = false;           // the mesh was edited
    std::vector<uint32_t> repaired; // ids of the defects mended
    std::vector<uint32_t> failed;   // ids left as they were, with `why`
    std::wstring why;
    // A repeated repair: what its last analysis still found of the types asked for.
    std::vector<Objects::Defect> remaining;
};

// Holes are filled with `fill` (flat: a minimal triangulation; smooth: refined
// and faired into the surrounding surface); particles, degenerate faces, the
// spare copies of duplicate faces and the extra faces of non-manifold edges
// are removed; crossing faces are removed and the openings they leave filled;
// flipped patches are turned; the fans of a non-manifold vertex get vertices
// of their own, moved a hair apart. The defects' face indices must be those of
// the mesh as analysed.
MVX_YGS_EXPORT RepairResult RepairMesh(IO::ModelData& data, const std::vector<Objects::Defect>& defects,
                                       EQvmFillType fill);

// The repair of every defect of the types in `types` (a mask of defect type
// bits): repairs, analyses the result with `settings` and repairs what is
// found of those types again, while a round still mends something (an edit can
// leave a defect for the next round: the fans of a pinch, once apart, show the
// holes that met there). `remaining` is what the last analysis found of those
// types; `why` says why when it is not empty.
MVX_YGS_EXPORT RepairResult RepairMeshRepeatedly(IO::ModelData& data, const std::vector<Objects::Defect>& defects,
                                                 uint32_t types, const DefectDetectionSettings& settings,
                                                 EQvmFillType fill);

} // namespace Mavix::Graphics
