#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ISelectionTool.h>

namespace Mavix::Graphics {

// Grows a patch of faces that belong together from the face under a pixel:
// neighbours through shared vertices join while their colour (colour mode,
// when colour is used and the mesh has colours) and their normal (geometry
// mode, when geometry is used) stay within the thresholds of the seed's, and
// their normal turns by no more than the edge threshold from the face they
// were reached from. Faces marked by a negative hit test never join. The
// patch is the tool's selected faces. selectPatch and DoOperation may run on
// a worker while the other calls come from the main thread.
class MVX_YGS_EXPORT ISmartSelectionTool : public ISelectionTool {
public:
    ~ISmartSelectionTool() override;
    virtual void setSelectMode(ESmartSelectMode mode) = 0;
    virtual ESmartSelectMode selectMode() const = 0;
    virtual void useColor(bool use) = 0;
    virtual void setColorThreshold(int threshold) = 0; // largest colour distance, 0..441 (RGB, 0..255 each)
    virtual void useGeometry(bool use) = 0;
    virtual void setNormalThreshold(float degrees) = 0; // largest angle to the seed's normal
    virtual void setEdgeThreshold(float degrees) = 0;   // largest angle across a shared vertex
    // The face under the pixel becomes a seed (positive) or a barrier (negative).
    virtual bool hitTestPositive(float x, float y) = 0;
    virtual bool hitTestNegative(float x, float y) = 0;
    virtual bool isBusy() const = 0;
    // Seeds the patch at the face under the pixel; false on a miss or while busy.
    virtual bool beginPatchSelection(float x, float y) = 0;
    virtual void selectPatch() = 0;     // grows the patch from the seeds; long
    virtual void grow(bool grow) = 0;   // by one ring of faces, or shrinks by one
    virtual void cancelOperation() = 0; // a running selectPatch stops with what it has
    virtual bool isPatchSelectionPossible() const = 0;
};

} // namespace Mavix::Graphics
