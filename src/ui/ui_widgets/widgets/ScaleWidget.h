#pragma once

#include <ui_widgets/widgets/AxisTranslateWidget.h>

namespace Kvl::UiWidget {

// A double-cone handle on the axis from an anchor through the handle.
// Dragging it along that axis scales uniformly about the anchor: away from
// the anchor above 1, towards it below 1. Each step is an increment from the
// current pose. A drag never takes the handle closer to the anchor than a
// small share of its distance at the press, so the scale never collapses.
class KVL_UI_WIDGETS_EXPORT ScaleWidget : public AxisTranslateWidget {
    Q_OBJECT
public:
    // The share of the press distance below which a drag does not shrink.
    static constexpr float kMinimumShareOfPressDistance = 0.01f;

    static ScaleWidget* createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    ~ScaleWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    // The axis runs from the anchor through the handle, unless they coincide.
    void setAnchor(const Hwx::vec3<float>& anchor);
    Hwx::vec3<float> getAnchor() const;

signals:
    void widgetSingleAxisScale(float factor, const Hwx::float3& anchor);

public slots:
    // The anchor follows the matrix; the handle itself stays.
    void OnWidgetTransform(const Hwx::Objects::ADevMatrix& m) override;

protected:
    ScaleWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    // The factor of one step by the distance along the axis; false when it scales nothing.
    bool stepFactor(float distance, float& factor) const;

    Hwx::vec3<float> m_anchor;
    float m_distanceAtPress = 0.0f;
};

} // namespace Kvl::UiWidget
