#pragma once

#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <ui_widgets/widgets/SurfaceTrackingWidget.h>

#include <QPoint>

#include <string>

Q_DECLARE_INTERFACE(Mavix::Graphics::CameraChangeProtocol, "Mavix::Graphics::CameraChangeProtocol")

namespace Kvl::UiWidget {

class QvmMarginTextNode;

// A survey point: a flat pin with a short stem and a text label at its
// position. A left press selects it (the handler's widgetSelect) but never
// drags it; a left release still over the pin reports surveyPointChanged with
// the label and the release pixel. The label always sits in the scene as a
// manipulator, so it is picked before the model whatever the pin's type, and
// it stays anchored at the widget's position whatever moves the widget.
class KVL_UI_WIDGETS_EXPORT SurveyPointWidget : public SurfaceTrackingWidget,
                                                public Mavix::Graphics::CameraChangeProtocol {
    Q_OBJECT
    Q_INTERFACES(Mavix::Graphics::CameraChangeProtocol)
public:
    static SurveyPointWidget* createWidget3D(Widget3DEventHandler* handler,
                                             Mavix::Graphics::SceneItemType sceneItemType);
    ~SurveyPointWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    void transformBy(const Hwx::Objects::ADevMatrix& m, bool aboutPosition) override;
    void scaleBy(float factor, const Hwx::vec3<float>& centre) override;
    void setDirection(const Hwx::vec3<float>& direction) override;
    void setScale(float scale) override;
    void setColor(const Hwx::vec4<float>& color) override;
    void resetColor() override;

    virtual std::wstring getLabel() const;
    virtual void setLabel(std::wstring label);
    // Drops the pin's shapes; the label stays.
    void clearGraphicsNodes();

    QvmMarginTextNode* labelNode() const;

signals:
    void surveyPointChanged(std::wstring label, const QPoint& pixel);

protected:
    SurveyPointWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    void attachLabel();
    // Node transforms would move a screen-space label by world units as pixels:
    // the label keeps no transform of its own and is anchored at the position.
    void keepLabelAtPosition();
    void colorLabel(const Hwx::vec4<float>& background);

    std::wstring m_label;
    QvmMarginTextNode* m_labelNode = nullptr; // one reference of its own
};

} // namespace Kvl::UiWidget
