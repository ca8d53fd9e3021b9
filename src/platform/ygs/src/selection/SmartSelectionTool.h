#pragma once

#include "selection/ScreenSelectionTools.h"

#include <Mavix/Graphics/ISmartSelectionTool.h>

#include <atomic>
#include <mutex>

namespace Mavix::Graphics {

class SmartSelectionTool final : public ViewSelectionTool<ISmartSelectionTool> {
public:
    explicit SmartSelectionTool(Viewport* viewport);
    ~SmartSelectionTool() override;

    const std::vector<uint32_t>& selectedFaces() const override;
    void setSelectMode(ESmartSelectMode mode) override;
    ESmartSelectMode selectMode() const override;
    void useColor(bool use) override;
    void setColorThreshold(int threshold) override;
    void useGeometry(bool use) override;
    void setNormalThreshold(float degrees) override;
    void setEdgeThreshold(float degrees) override;
    bool hitTestPositive(float x, float y) override;
    bool hitTestNegative(float x, float y) override;
    bool isBusy() const override { return m_busy.load(); }
    bool beginPatchSelection(float x, float y) override;
    void selectPatch() override;
    void grow(bool grow) override;
    void cancelOperation() override { m_cancel = true; }
    bool isPatchSelectionPossible() const override;

protected:
    int32_t doWork() override; // grows the patch again with the current thresholds

private:
    struct Settings {
        ESmartSelectMode mode = eSmartColor;
        bool color = true;
        int colorThreshold = 40;
        bool geometry = true;
        float normalThreshold = 30.0f;
        float edgeThreshold = 20.0f;
    };

    bool faceAt(float x, float y, uint32_t& face);
    // The model's face colours (mean of the corners), empty without colours.
    void captureColors(const SelectionContext& context);

    mutable std::mutex m_mutex; // guards everything below but the flags
    Settings m_settings;
    std::vector<uint32_t> m_seeds;
    std::vector<uint32_t> m_lastSeeds; // those of the last patch, for DoOperation
    std::vector<uint32_t> m_barriers;  // sorted
    std::vector<uint32_t> m_patch;     // sorted
    std::shared_ptr<const ScreenSelection::FaceGeometry> m_geometry;
    std::vector<uint32_t> m_shown;
    bool m_isolated = false;
    std::vector<float> m_colors; // 3 a face
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_cancel{false};
    std::mutex m_runMutex; // one growth at a time
};

} // namespace Mavix::Graphics
