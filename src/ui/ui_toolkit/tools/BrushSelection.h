#pragma once

#include "SelectionTool.h"
#include "kvl_ui_toolkit_export.h"

#include <QPointF>
#include <QTimer>
#include <QVector3D>

class QWheelEvent;

namespace Kvl::UiWidget {
class QvmArrowNode;
class QvmPolygonSelectionNode;
} // namespace Kvl::UiWidget

namespace Kvl::UiToolkit {

// The paint brush: a left stroke selects the faces under the brush, dab by
// dab, under the selection manager's modes; a stroke begun with no mode on
// adds for its duration. [ and ] or Ctrl+wheel size the brush, the arrows
// move the crease threshold. With selection disabled it serves as a surface
// picker that shows the normal under the pointer. Its footprint, a circle of
// the brush size around the pointer, is filled in the colour of the mode, as
// the window and the lasso are.
class KVL_UI_TOOLKIT_EXPORT BrushSelection : public SelectionTool {
public:
    static constexpr int REFRESH_INTERVAL_MS = 250;
    static constexpr int REFRESHES_BEFORE_MOVE = 5;

    explicit BrushSelection(MeshView* view);
    ~BrushSelection() override;

    virtual bool ShowHitPointNormal() const;
    virtual void ShowHitPointNormal(bool show);
    virtual bool EnableSelection() const;
    virtual void EnableSelection(bool enable);
    virtual void SetBrushType(Mavix::Graphics::EQvmBrushType type);
    virtual Mavix::Graphics::EQvmBrushType GetBrushType() const;
    // Kept within the graphics brush's range.
    virtual void SetBrushSize(double size);
    virtual double GetBrushSize() const;
    // In the main model's coordinates unless sceneCoordinates; false before any hit.
    virtual bool GetLastHitPoint(QVector3D& point, QVector3D& normal, bool sceneCoordinates) const;
    virtual void UpdateBrushSize();

    void ResetWidget() override;
    void activate() override;
    void deactivate() override;
    void suspend() override;
    void resume() override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool mouseWheel(QWheelEvent* event) override;
    bool keyPress(QKeyEvent* event) override;

    bool keyRelease(QKeyEvent* event) override;

    bool isRefreshPending() const { return m_timer.isActive(); }

protected:
    virtual void UpdateCreaseThreshold(float delta);
    void CreateWidget();
    void OnUpdate() override;

private:
    QPoint cursorInView() const;
    void triggerCheckedModeCommands();
    // The circle of the brush size around `at`, in the colour of the modes now on.
    void drawFootprint(const QPointF& at);
    void releaseFootprint();

    QTimer m_timer;
    int m_refreshCount = 0;
    QVector3D m_hitPoint;
    QVector3D m_hitNormal;
    bool m_showHitNormal = false;
    bool m_selectionEnabled = true;
    double m_size = 1.0;
    int m_type = 0;
    bool m_seenAdditive = false; // the modes the feedback colour was chosen for
    bool m_seenSubtractive = false;
    bool m_pressAdditive = false; // the modes before the stroke began
    bool m_pressSubtractive = false;
    Kvl::UiWidget::QvmArrowNode* m_arrow = nullptr;                // one reference, ours
    Kvl::UiWidget::QvmPolygonSelectionNode* m_footprint = nullptr; // one reference, ours
    QPointF m_footprintCentre;
};

} // namespace Kvl::UiToolkit
