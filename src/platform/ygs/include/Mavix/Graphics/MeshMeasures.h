#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Box.h>

#include <cstdint>

namespace Mavix::Graphics {

class QvmModel;

// The figures of a model's mesh as placed in the scene (millimetres): its
// transform, with any scale it gives, applied.
struct MeshMeasures {
    uint64_t vertices = 0;
    uint64_t faces = 0;
    double area = 0;     // square millimetres
    double volume = 0;   // cubic millimetres, of the space the faces enclose
    bool closed = false; // no boundary edge: the volume is meaningful
    Objects::Box<double> bounds;
};

// Taken under the model's read lock; empty figures for null.
MVX_YGS_EXPORT MeshMeasures MeasureModel(const QvmModel* model);

} // namespace Mavix::Graphics
