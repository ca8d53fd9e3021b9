#pragma once

#include <Mavix/Objects/Box.h>
#include <Mavix/Objects/Color.h>
#include <Ostrel/Veridane/Common/UnitType.h>
#include <ui_widgets/nodes/QvmBoxNode.h>
#include <ui_widgets/widget3d/IWidget3D.h>

namespace Mavix::Graphics {
class QvmTextNode;
}

namespace Kvl::UiWidget {

// A box around a model with three labels giving its extent along X, Y and Z
// in a unit, such as "X  120.5 mm". A display aid: it never takes a press,
// and so, even left interactive, never follows the mouse.
class KVL_UI_WIDGETS_EXPORT DimensionBoundingBoxWidget : public IWidget3D {
    Q_OBJECT
public:
    static DimensionBoundingBoxWidget* createWidget3D(Widget3DEventHandler* handler,
                                                      Mavix::Graphics::SceneItemType sceneItemType);

    bool mouseDown(const Widget3DMouseEvent& event) override;
    // The base's drag only while a press it took is held with a button down:
    // the handler passes every hover move to the hovered widget.
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    // Box, labels and fill in their own colours again (hover and drags recolour every widget).
    void resetColor() override;

    // Fits box and labels to a box in millimetres; lengths are written in the
    // unit; offset places each label along its edge (0.5 centred, 0 against
    // the edge's maximum end, 1 against its minimum end).
    virtual void updateToBox(const Mavix::Objects::Box<double>& box, Ostrel::Veridane::Common::UnitType unit,
                             double offsetFromMin);
    virtual void setBoxColor(const Mavix::Objects::Color4& color);
    virtual void setTextColor(const Mavix::Objects::Color4& color);
    virtual void setTextScale(float scale);
    // The colour is kept only with the fill on; off, the face is drawn unfilled in the last fill colour.
    virtual void setFillWithColor(QvmBoxNode::Plane plane, bool on, const Hwx::vec4<float>& color);
    double getOffsetFromMin() const;

    QvmBoxNode* boxNode() const;
    Mavix::Graphics::QvmTextNode* label(int axis) const; // 0 X, 1 Y, 2 Z; null otherwise

protected:
    DimensionBoundingBoxWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    void applyFill();
    void placeLabels(const Mavix::Objects::Box<double>& box);

    QvmBoxNode* m_box = nullptr; // the node list holds the references
    Mavix::Graphics::QvmTextNode* m_labels[3] = {nullptr, nullptr, nullptr};
    Mavix::Objects::Color4 m_boxColor;
    Mavix::Objects::Color4 m_textColor;
    Mavix::Objects::Color4 m_fillColor;
    bool m_fillOn = false;
    QvmBoxNode::Plane m_fillPlane = QvmBoxNode::PlusX;
    double m_offsetFromMin = 0.5;
};

} // namespace Kvl::UiWidget
