#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/Defect.h>

#include <cstdint>

namespace Mavix::Graphics {

class ITaskCompletionHandler;
class Viewport;

// Settings of an analysis, read and written as one record.
struct DefectDetectionSettings {
    double spikeAngle = 120.0;      // degrees: an inner vertex whose corner angles sum below 360 minus this is a spike
    double tunnelAngle = 90.0;      // kept for the record; tunnels are not looked for
    double islandSizeFactor = 0.01; // a part with fewer faces than this share of all is a particle
    uint32_t skipMask = 0x40;       // a set bit leaves that Objects::EDefectType out
};

// Finds the defects of the viewport's main model and fills the scene's
// defect manager. One analysis at a time; every run ends exactly once.
class MVX_YGS_EXPORT IDefectTool : public ITool {
public:
    ~IDefectTool() override;

    virtual Viewport* viewport() const = 0;
    virtual void prepare() = 0; // before a detection: drops the drawn highlight of the last one

    virtual void setHighlightColor(uint32_t typeMask, const Objects::Color4& color) = 0;
    virtual Objects::Color4 highlightColor(uint32_t type) const = 0;

    // Out-of-range values (non-finite, angles outside 0..360, a factor outside
    // 0..1) are refused: false, settings unchanged.
    virtual bool setDetectionSettings(const DefectDetectionSettings* settings) = 0;
    virtual DefectDetectionSettings detectionSettings() const = 0;

    // Analyses on the calling thread; true when the list was replaced.
    virtual bool detect(bool replaceList) = 0;
    // Analyses on the worker pool and returns at once; the handler hears
    // eQvmTaskRunning never, eQvmTaskEnded with eQvmSuccess, eQvmFailure or
    // eQvmCancelled exactly once. False (and no call) while a run is on.
    virtual bool detect(ITaskCompletionHandler* handler, bool replaceList) = 0;
    virtual void cancel() = 0;        // the running analysis ends as cancelled; the list stays as it was
    virtual int progress() const = 0; // 0..100 of the running or last analysis
    virtual bool isReady() const = 0; // an analysis has filled the list and none runs
    virtual void shutDown() = 0;      // cancels and waits for a running analysis

    // The listed defects holding the face of the main model under that view
    // pixel (top-left origin); empty on a miss or without a valid list.
    virtual Objects::DefectPtrList defectsAt(float x, float y) const = 0;

    // The faces the view highlights: those of the shown defects, and the current one.
    virtual void showDefects(const Objects::DefectIdList& ids) = 0;
    virtual void setCurrentDefect(uint32_t id) = 0; // all bits set for none
    virtual const Objects::DefectIdList& shownDefects() const = 0;
    virtual uint32_t currentDefect() const = 0;
};

} // namespace Mavix::Graphics
