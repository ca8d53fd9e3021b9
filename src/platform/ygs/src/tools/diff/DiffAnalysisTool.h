#pragma once

#include "tools/ToolBase.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/IDiffAnalysisTool.h>

#include <atomic>
#include <mutex>

namespace Mavix::Graphics {

class QvmModel;

// The difference analysis of a viewport's main model against a reference
// model (IDiffAnalysisTool). The distances come from ReferenceSurface.
class DiffAnalysisTool final : public ToolBase<IDiffAnalysisTool> {
public:
    explicit DiffAnalysisTool(Viewport* viewport);
    ~DiffAnalysisTool() override;

    void setReferenceModel(Hwx::Graphics::ARenderNode* node) override;
    Hwx::Graphics::ARenderNode* referenceModel() const override;
    Objects::IQVMNode* baseModel() const override;
    void showBaseModel(bool shown) override;
    bool isBaseModelShown() const override;
    bool setNegativeTolerance(double value) override;
    double negativeTolerance() const override;
    bool setPositiveTolerance(double value) override;
    double positiveTolerance() const override;
    bool setComparisonRange(double value) override;
    double comparisonRange() const override;
    void setOutOfRangeColors(const DeviationRgba& negative, const DeviationRgba& positive) override;
    DeviationColorScale colorScale() const override;
    bool hasResult() const override;
    double minimumDeviation() const override;
    double maximumDeviation() const override;
    DeviationStatistics statistics() const override;
    std::vector<double> deviations() const override;
    std::string lastError() const override;
    void cancelOperation() override;
    void referenceModelMoved() override;
    bool writeAnalysedView(const std::string& path, std::string* error) override;
    bool setAlignmentMode(int32_t mode) override;
    int32_t alignmentMode() const override;
    int32_t alignReferenceModel() override;

    // The display copy while there is a result (for tests); null otherwise.
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> coloredNode() const;

protected:
    int32_t doWork() override;
    int32_t onEnd() override;

private:
    int32_t fail(int32_t status, const std::string& why);
    void dropResult();
    // The view as it was before the tool: the model shown, no coloured copy.
    void restoreView();
    void showNodes();
    Hwx::Objects::AutoPtr<QvmModel> mainModel() const;

    Viewport* m_viewport;
    mutable std::mutex m_mutex; // guards everything below
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_reference;
    DeviationColorScale m_scale;
    bool m_baseShown = true;
    bool m_hasResult = false;
    std::vector<double> m_deviations;
    DeviationStatistics m_statistics;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_colored;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_hiddenBase; // the base model hidden for the copy
    std::string m_error;
    std::atomic<bool> m_cancel{false};
    std::atomic<int32_t> m_alignmentMode{eAlignAutomatically};
};

} // namespace Mavix::Graphics
