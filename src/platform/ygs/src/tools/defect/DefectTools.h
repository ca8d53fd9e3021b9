#pragma once

// The defect tool, the fix tool and the defect selection tool of a viewport.

#include "selection/ScreenSelectionTools.h"
#include "tools/ToolBase.h"

#include <Mavix/Core/EQvmStatus.h>
#include <Mavix/Graphics/IDefectSelectionTool.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/Graphics/IFixTool.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

namespace Mavix::Graphics {

class DefectManager;

class DefectTool final : public ToolBase<IDefectTool> {
public:
    explicit DefectTool(Viewport* viewport);
    ~DefectTool() override;

    Viewport* viewport() const override { return m_viewport; }
    void prepare() override;
    void setHighlightColor(uint32_t typeMask, const Objects::Color4& color) override;
    Objects::Color4 highlightColor(uint32_t type) const override;
    bool setDetectionSettings(const DefectDetectionSettings* settings) override;
    DefectDetectionSettings detectionSettings() const override;
    bool detect(bool replaceList) override;
    bool detect(ITaskCompletionHandler* handler, bool replaceList) override;
    void cancel() override { m_cancel = true; }
    int progress() const override { return m_progress.load(); }
    bool isReady() const override;
    void shutDown() override;
    Objects::DefectPtrList defectsAt(float x, float y) const override;
    void showDefects(const Objects::DefectIdList& ids) override;
    void setCurrentDefect(uint32_t id) override;
    const Objects::DefectIdList& shownDefects() const override { return m_shown; }
    uint32_t currentDefect() const override { return m_current; }

protected:
    int32_t doWork() override; // one synchronous analysis

private:
    Core::EQvmStatus analyse();
    void waitForAnalysis();
    // The selection drawn in the current defect's colour, or in the colour it
    // had before one became current.
    void highlightCurrent(uint32_t id);
    // Hands the shown defects' faces to the viewport's frames, each in the
    // colour of its type; none while the list is not of the mesh as it is.
    void drawShown(const Objects::DefectIdList& ids);

    Viewport* m_viewport;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_running = false;
    bool m_filled = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_progress{0};
    DefectDetectionSettings m_settings;
    std::map<uint32_t, Objects::Color4> m_colors;
    Objects::DefectIdList m_shown;
    uint32_t m_current = 0xffffffffu;
    bool m_selectionColorSaved = false;
    Objects::Color4 m_selectionColor; // the selection's own, while a defect is current
};

class FixTool final : public ToolBase<IFixTool> {
public:
    explicit FixTool(Viewport* viewport);
    ~FixTool() override { waitForIdle(); }

    void setDefects(const Objects::DefectIdList& ids) override;
    void setFillType(EQvmFillType fill) override { m_fill = fill; }
    EQvmFillType fillType() const override { return m_fill; }
    Objects::DefectIdList repairedDefects() const override;
    Objects::DefectIdList failedDefects() const override;
    std::wstring failureText() const override;

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    mutable std::mutex m_mutex;
    Objects::DefectIdList m_ids;
    EQvmFillType m_fill = eFillSmooth;
    Objects::DefectIdList m_repaired;
    Objects::DefectIdList m_failed;
    std::wstring m_why;
};

class DefectSelectionTool final : public ViewSelectionTool<IDefectSelectionTool> {
public:
    explicit DefectSelectionTool(Viewport* viewport);
    void setDefects(const Objects::DefectPtrList& defects) override;
    bool selectDefect(const Objects::DefectPtr& defect) override;
};

} // namespace Mavix::Graphics
