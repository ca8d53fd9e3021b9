#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Vector3.h>

#include <cstdint>

namespace Mavix::Graphics {

class QvmSelectionSet;

// A cutting plane in world coordinates: the point and the unit normal, and
// their dot product. All zero means no plane.
struct SlicePlane {
    Objects::Vector3<float> point;
    Objects::Vector3<float> normal;
    float distance = 0.0f;

    bool isZero() const { return normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f; }
};

// How the cut is left.
enum ESliceFill : int32_t { eSliceFillNone = 0, eSliceFillClosed = 2 };

// Cuts the scene's main model by a plane: what lies on the side the normal
// points to goes, of the selected faces of the set it runs on, or of the
// whole model without one. With eSliceFillClosed every cut loop is closed by a
// triangulated polygon in the plane, so a closed mesh stays closed. The same
// tool serves the preview (plane and show flag, main thread only) and the
// cut (plane, fill mode, Execute).
class MVX_YGS_EXPORT ISliceTool : public ITool {
public:
    ~ISliceTool() override;
    virtual void setSlicePlane(const SlicePlane& plane) = 0;
    virtual SlicePlane slicePlane() const = 0;
    // Whether the preview shows the part the cut would remove and the line
    // of the cut.
    virtual void setShowPreview(bool show) = 0;
    virtual bool showsPreview() const = 0;
    // The faces whose cut the preview shows (held by the tool); null: those
    // selected at the moment, the whole model without a selection.
    virtual void setPreviewFaces(QvmSelectionSet* faces) = 0;
    // eSliceFillNone or eSliceFillClosed; other values are refused by the run.
    virtual void setFillMode(const int32_t& mode) = 0;
};

} // namespace Mavix::Graphics
