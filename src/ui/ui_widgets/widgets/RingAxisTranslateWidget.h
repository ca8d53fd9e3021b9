#pragma once

#include <ui_widgets/widgets/AxisTranslateWidget.h>

namespace Mavix::Graphics {
class QvmCircleNode;
}

namespace Kvl::UiWidget {

// The axis drag of AxisTranslateWidget on a flat ring square to the axis; the
// disc inside the ring is always fully transparent.
class KVL_UI_WIDGETS_EXPORT RingAxisTranslateWidget : public AxisTranslateWidget {
    Q_OBJECT
public:
    static RingAxisTranslateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                   Mavix::Graphics::SceneItemType sceneItemType);
    ~RingAxisTranslateWidget() override;

    void setColor(const Hwx::vec4<float>& color) override;
    Mavix::Graphics::QvmCircleNode* fillDisc() const;

protected:
    RingAxisTranslateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    Mavix::Graphics::QvmCircleNode* m_fillDisc = nullptr; // referenced by the node list
};

} // namespace Kvl::UiWidget
