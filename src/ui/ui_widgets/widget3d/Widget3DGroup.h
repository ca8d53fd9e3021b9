#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <ui_widgets/widget3d/IWidget3D.h>

#include <QSharedPointer>

namespace Kvl::UiWidget {

// A widget that owns child widgets and forwards almost every call to them.
// Mouse events go to the innermost widget that added the hit node. The
// group's own nodes (decorations) carry no widget attachment, so a pick on
// them leads to no widget. The outermost group is recorded on every child's
// nodes under AttachmentID().
class KVL_UI_WIDGETS_EXPORT Widget3DGroup : public IWidget3D {
    Q_OBJECT
public:
    static const Hwx::Objects::Intern& AttachmentID();
    static Widget3DGroup* createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    static Widget3DGroup* getWidgetGroupFromGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node);
    ~Widget3DGroup() override;

    bool mouseEnter(const Widget3DMouseEvent& event) override;
    bool mouseLeave(const Widget3DMouseEvent& event) override;
    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseDoubleClick(const Widget3DMouseEvent& event) override;
    void transformBy(const Hwx::Objects::ADevMatrix& m, bool aboutPosition) override;
    void translateBy(const Hwx::vec3<float>& offset) override;
    void rotateBy(float radians, const Hwx::Objects::XLine<float>& axis) override;
    void scaleBy(float factor, const Hwx::vec3<float>& centre) override;
    bool containsWidget(const IWidget3D* widget) const override;
    QCursor getHoverCursor() const override;
    QCursor getActiveCursor() const override;
    void resetColor() override;
    void setDirection(const Hwx::vec3<float>& direction) override;
    void setScale(float scale) override;
    void setScreenSize(const Hwx::vec3<float>& anchor, int pixels, float factor) override;
    void setScreenSize(int pixels, float factor) override;
    void show(bool on) override;
    void setInteractive(bool interactive) override;
    void setVisible(bool visible) override;
    void setStatic(bool isStatic) override;
    void setSilenced(bool silenced) override;
    void setTransparency(float alpha) override;
    void attachToWidgetGroup(Widget3DGroup* group) override;
    void enumerateAllExcept(WidgetVisitor visit, const IWidget3D* except) override;
    void addGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node) override;
    using IWidget3D::removeGraphicsNode;
    void setLastMouseEvent(const Widget3DMouseEvent& event) override;
    void resetLastMouseEvent() override;
    void setWidgetEventHandler(Widget3DEventHandler* handler) override;
    void addToScene() override;

    // Removes one of the group's own nodes; the reference that came with the argument goes with it.
    virtual void removeGraphicsNode(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGraphicsNode> node);
    virtual void setDeformable(bool deformable);

    // The group takes ownership of the widget.
    void addWidget(IWidget3D* widget);
    // Deletes the widget when it is a child.
    void removeWidget(IWidget3D* widget);
    std::vector<IWidget3D*> getChildren() const;

public slots:
    void OnWidgetTransform(const Hwx::Objects::ADevMatrix& m) override;

protected:
    Widget3DGroup(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    // The innermost widget that added the event's hit node.
    static IWidget3D* routeTarget(const Widget3DMouseEvent& event);
    // The direct child that holds the widget of the last event's hit node.
    IWidget3D* dragTarget() const;

    std::vector<QSharedPointer<IWidget3D>> m_children;
    bool m_deformable = false;
};

} // namespace Kvl::UiWidget
