#pragma once

#include "SelectionTool.h"
#include "kvl_ui_toolkit_export.h"

#include <Mavix/Graphics/IToolsController.h>

#include <QPoint>

#include <memory>

namespace Mavix::Graphics {
class ISmartSelectionTool;
class ITool;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class SmartSelectionWork;

// Selects a patch of faces that belong together by colour or geometry: a
// press or drag seeds it (Alt: marks faces the patch must leave out), the
// release grows it on a worker, the arrows grow and shrink it by a ring.
// Long work runs on the background queue; its results come back to the main
// thread, and never after the tool is gone.
class KVL_UI_TOOLKIT_EXPORT SmartSelection : public SelectionTool, public Mavix::Graphics::ToolsControllerReactor {
    Q_OBJECT

public:
    explicit SmartSelection(MeshView* view);
    ~SmartSelection() override;

    virtual Mavix::Graphics::ISmartSelectionTool* GetTool() const;
    virtual Mavix::Graphics::ESmartSelectMode GetMode() const;
    virtual void setMode(Mavix::Graphics::ESmartSelectMode mode);
    virtual void setColorThreshold(int threshold);
    virtual void setGeomNormalThreshold(float threshold);
    virtual void setGeomEdgeThreshold(float threshold);
    virtual bool isPatchSelectionPossible() const;
    virtual void StartOp();
    virtual void EndOp();
    virtual void DoOp();
    virtual void CancelOp();
    virtual bool isModelTextured() const;
    virtual void useColor(bool use);
    virtual void useGeom(bool use);
    virtual void growSelection(bool grow);
    virtual void SetBrushSize(float size);
    virtual float GetBrushSize() const;
    virtual bool HitTest(const QPoint& at);
    virtual void UpdateBrushSize();

    void activate() override;
    void deactivate() override;
    void suspend() override;
    void resume() override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;

    // Reactor: any thread.
    void OperationStateChanged(Mavix::Graphics::ITool* tool, Mavix::Graphics::QvmOperationState state) override;

    // Whether background work is queued or running.
    bool isWorking() const;

signals:
    void SmartSelectOperationStateChanged(Mavix::Graphics::ITool* tool, Mavix::Graphics::QvmOperationState state);
    void PatchSelectionChanged();

protected slots:
    // The graphics system's own reports, on the main thread.
    void OnSmartSelectOperationStateChanged(Mavix::Graphics::ITool* tool, Mavix::Graphics::QvmOperationState state);

private:
    void runInBackground(bool refine);
    void finishOnMain(bool patchChanged);

    bool m_positive = true;
    float m_brushSize = 5.0f;
    std::shared_ptr<SmartSelectionWork> m_work; // shared with queued jobs
};

} // namespace Kvl::UiToolkit
