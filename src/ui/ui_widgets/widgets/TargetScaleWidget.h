#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Objects/Vector3.h>
#include <ui_widgets/widget3d/IWidget3D.h>

namespace Hwx::Graphics {
class QVMRenderNode;
}

namespace Mavix::Objects {
class IQVMNode;
}

namespace Kvl::UiWidget {

// A scale handle on the far corner of a model's bounding box, on the box
// diagonal. Dragging it along the diagonal rescales the model about the near
// (minimum) corner of its box at the press, by the ratio of the handle's
// distances from that corner, so the grabbed point follows the mouse and the
// corner stays put; each step starts again from the press-time placement. The
// factor never falls below a small positive minimum. The widget itself never
// returns a transform: it re-places itself on the model's new box.
class KVL_UI_WIDGETS_EXPORT TargetScaleWidget : public IWidget3D {
    Q_OBJECT
public:
    // The smallest total factor a drag gives the model.
    static constexpr float kMinimumFactor = 0.01f;

    static TargetScaleWidget* createWidget3D(Widget3DEventHandler* handler,
                                             Mavix::Graphics::SceneItemType sceneItemType);
    ~TargetScaleWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;

    // The model is held with a reference while bound when it is a counted scene node.
    virtual void setTargetObject(Mavix::Objects::IQVMNode* target);
    virtual void UpdateWidget();
    Mavix::Objects::IQVMNode* getTargetObject() const;
    Mavix::Objects::Vector3<float> getTargetCorner() const;

signals:
    void widgetScale();

protected:
    TargetScaleWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    // Rescales the model from its press-time placement by the factor about the press-time corner.
    void ScaleObject(float factor);
    Hwx::vec3<float> GetClosestPointToAxis(const Widget3DMouseEvent& event) const;

private:
    Hwx::vec3<float> towardsCorner() const;
    bool closestPointToAxis(const Widget3DMouseEvent& event, Hwx::vec3<float>& point) const;

    Mavix::Objects::Vector3<float> m_targetCorner;
    Mavix::Objects::IQVMNode* m_target = nullptr;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> m_targetHold;
    Hwx::Objects::ADevMatrix m_matrixAtPress;
    Hwx::vec3<float> m_positionAtPress;
    Hwx::vec3<float> m_cornerAtPress;
};

} // namespace Kvl::UiWidget
