#pragma once

#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

class QvmGridPlaneNode;

// A flat reference grid: one grid plane held as the group's own node, which
// carries no widget attachment, so the grid never takes the mouse.
class KVL_UI_WIDGETS_EXPORT CoordinateGridWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static CoordinateGridWidget* createWidget3D(Widget3DEventHandler* handler,
                                                Mavix::Graphics::SceneItemType sceneItemType);

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    // One-unit lines, 21 each way over origin +- 10 along the normalised axes.
    virtual void setCoordinateSystem(const Hwx::vec3<float>& origin, const Hwx::vec3<float>& xAxis,
                                     const Hwx::vec3<float>& yAxis);
    QvmGridPlaneNode* gridPlane() const;

protected:
    CoordinateGridWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    void createGridPlane();

    QvmGridPlaneNode* m_gridPlane = nullptr; // referenced by the node list
};

} // namespace Kvl::UiWidget
