#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/DeviationColors.h>
#include <Mavix/Graphics/ITool.h>

#include <string>
#include <vector>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Objects {
class IQVMNode;
}

namespace Mavix::Graphics {

// What minimumDeviation and maximumDeviation give while there is no result:
// beyond the ±1e8 that readers take for "out of range".
constexpr double kNoMinimumDeviation = 1e9;
constexpr double kNoMaximumDeviation = -1e9;

// Compares the main model of a viewport's scene (the base model) with a
// reference model: DoOperation computes the signed distance of every base
// vertex to the reference surface (exact point-to-triangle distances; positive
// on the side the reference's normals point to), its statistics and histogram,
// and shows the base model coloured by the colour scale. The user's mesh is
// never changed: the colours sit on a display copy that replaces the base
// model in the view until EndOperation, a failed or cancelled run, or a change
// of the reference. Lengths (tolerances, range, deviations) are in the base
// model's unit. Setters and getters may be called from any thread; a run
// blocks its caller unless the tool is asynchronous.
class MVX_YGS_EXPORT IDiffAnalysisTool : public ITool {
public:
    ~IDiffAnalysisTool() override;

    // A model node (a QvmModel) of any scene; null clears. Drops the result.
    virtual void setReferenceModel(Hwx::Graphics::ARenderNode* node) = 0;
    virtual Hwx::Graphics::ARenderNode* referenceModel() const = 0;
    virtual Objects::IQVMNode* baseModel() const = 0; // null when the scene has none

    // Shows or hides the base model (its coloured copy while there is a result).
    virtual void showBaseModel(bool shown) = 0;
    virtual bool isBaseModelShown() const = 0;

    // Non-finite values are refused (false); the negative tolerance is kept at
    // zero or below, the positive one at zero or above, the range above zero.
    virtual bool setNegativeTolerance(double value) = 0;
    virtual double negativeTolerance() const = 0;
    virtual bool setPositiveTolerance(double value) = 0;
    virtual double positiveTolerance() const = 0;
    virtual bool setComparisonRange(double value) = 0;
    virtual double comparisonRange() const = 0;
    virtual void setOutOfRangeColors(const DeviationRgba& negative, const DeviationRgba& positive) = 0;
    virtual DeviationColorScale colorScale() const = 0;

    // The last successful comparison; kNoMinimumDeviation / kNoMaximumDeviation
    // and empty values without one.
    virtual bool hasResult() const = 0;
    virtual double minimumDeviation() const = 0;
    virtual double maximumDeviation() const = 0;
    virtual DeviationStatistics statistics() const = 0;
    virtual std::vector<double> deviations() const = 0; // per base vertex index; NaN for none
    // Why the last run failed; empty after a success.
    virtual std::string lastError() const = 0;

    // Asks a running comparison to stop; it then ends with eOpCancelled and
    // leaves no result. Any thread.
    virtual void cancelOperation() = 0;
    // The reference was moved: the result no longer holds and is dropped.
    virtual void referenceModelMoved() = 0;

    // How alignReferenceModel moves the reference onto the base model: by the
    // survey points the two share by label, or automatically from where the
    // reference lies (a refinement: it must already roughly agree).
    enum EAlignmentMode : int32_t { eAlignBySurveyPoints = 1, eAlignAutomatically = 3 };
    virtual bool setAlignmentMode(int32_t mode) = 0; // false, and nothing changed, for another value
    virtual int32_t alignmentMode() const = 0;       // eAlignAutomatically at first
    // Moves the reference model onto the base model in the mode set and drops
    // the result. eOpSuccess, or a failure status with lastError (fewer than
    // three shared survey points, too little overlap, cancelled); a failed
    // alignment leaves the reference where it was. Blocks its caller; any
    // thread but not beside a comparison.
    virtual int32_t alignReferenceModel() = 0;

    // Draws the viewport's current view, coloured model included, into an
    // image file (format from the suffix). Main thread; false with the reason.
    virtual bool writeAnalysedView(const std::string& path, std::string* error) = 0;
};

} // namespace Mavix::Graphics
