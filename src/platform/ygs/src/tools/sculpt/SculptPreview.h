#pragma once

#include "tools/sculpt/SculptStroke.h"
#include <mvx_ygs_export.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

class QvmModel;

// Shows pending sculpt strokes on the model. The first dab swaps in a copy of
// the stroke's mesh (noting the vertices it changed); later ones write only the vertices around the dab into
// that copy, under the mesh's lock, and note them on the holder, so that
// neither the model nor its GPU buffers are copied whole per dab.
class MVX_YGS_EXPORT SculptPreview {
public:
    // `moved`: what the stroke's last dab moved; `original`: the data the stroke started from.
    void show(QvmModel& model, const SculptStroke& stroke, const std::vector<uint32_t>& moved,
              const IO::ModelData* original);
    // The model no longer shows this preview's copy (committed or discarded).
    void reset() { m_copy.reset(); }

private:
    std::shared_ptr<IO::ModelData> m_copy; // the model's data while it is the copy this preview made
};

} // namespace Mavix::Graphics
