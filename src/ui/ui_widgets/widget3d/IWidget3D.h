#pragma once

#include <kvl_ui_widgets_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/Intern.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/vec3.h>
#include <Hwx/vec4.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <ui_widgets/widget3d/Widget3DMouseEvent.h>

#include <QCursor>
#include <QMouseEvent>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace Mavix::Graphics {
class QvmGraphicsNode;
class QvmScene;
} // namespace Mavix::Graphics

namespace Kvl::UiWidget {

class ScreenSizeKeeper;
class Widget3DEventHandler;
class Widget3DGroup;

// The base of every 3D widget: a set of scene-graph nodes placed in the scene
// of one viewport, a pose (position, direction, scale), colours, cursors and
// interaction flags. The event handler routes the mouse here; drags come back
// as row-vector matrices relative to the widget's position, which the handler
// applies about that position. Each node leads back to its widget through the
// attachment AttachmentID(). Created only through a concrete class's static
// createWidget3D; the creator owns the widget. GUI thread only.
class KVL_UI_WIDGETS_EXPORT IWidget3D : public QObject {
    Q_OBJECT
public:
    using WidgetVisitor = std::function<void(IWidget3D*)>;

    static const Hwx::Objects::Intern& AttachmentID();
    ~IWidget3D() override;

    virtual bool mouseEnter(const Widget3DMouseEvent& event);
    virtual bool mouseLeave(const Widget3DMouseEvent& event);
    // True when the widget takes the drag.
    virtual bool mouseDown(const Widget3DMouseEvent& event) = 0;
    // The default follows the mouse in the plane through the position that faces the camera.
    virtual Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event);
    virtual Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) = 0;
    virtual Hwx::Objects::ADevMatrix mouseDoubleClick(const Widget3DMouseEvent& event);
    virtual void transformBy(const Hwx::Objects::ADevMatrix& m, bool aboutPosition);
    virtual void translateBy(const Hwx::vec3<float>& offset);
    virtual void rotateBy(float radians, const Hwx::Objects::XLine<float>& axis);
    virtual void scaleBy(float factor, const Hwx::vec3<float>& centre);
    virtual bool containsWidget(const IWidget3D* widget) const;
    virtual void setHoverCursor(const QCursor& cursor);
    virtual QCursor getHoverCursor() const;
    virtual void setActiveCursor(const QCursor& cursor);
    virtual QCursor getActiveCursor() const;
    virtual void setColor(const Hwx::vec4<float>& color);
    // The colour of the last node; transparent black without nodes.
    virtual Hwx::vec4<float> getColor() const;
    virtual void resetColor();
    virtual void setPosition(const Hwx::vec3<float>& position);
    virtual Hwx::vec3<float> getPosition() const;
    virtual void setDirection(const Hwx::vec3<float>& direction);
    virtual Hwx::vec3<float> getDirection() const;
    virtual void setScale(float scale);
    virtual float getScale() const;
    // One widget unit spans pixels x factor pixels on the screen from now on,
    // however the camera zooms: the whole widget is rescaled on every camera
    // change, measured at its position. A size that is not positive stops it.
    virtual void setScreenSize(const Hwx::vec3<float>& anchor, int pixels, float factor);
    virtual void setScreenSize(int pixels, float factor);
    virtual void show(bool on);
    virtual void setInteractive(bool interactive);
    virtual void setVisible(bool visible);
    virtual void setStatic(bool isStatic);
    virtual void setSilenced(bool silenced);
    virtual void setTransparency(float alpha);
    virtual void updateTransparencyByFactor(float factor);
    virtual void attachToWidgetGroup(Widget3DGroup* group);
    virtual void enumerateAllExcept(WidgetVisitor visit, const IWidget3D* except);
    virtual void addGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node);
    virtual void removeGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node);
    virtual void setLastMouseEvent(const Widget3DMouseEvent& event);
    virtual void resetLastMouseEvent();
    virtual void setWidgetEventHandler(Widget3DEventHandler* handler);

    void setInactiveColor(const Hwx::vec4<float>& color);
    Hwx::vec4<float> getInactiveColor() const;
    void setHighlightColor(const Hwx::vec4<float>& color);
    Hwx::vec4<float> getHighlightColor() const;
    bool isInteractive() const;
    bool isVisible() const;
    bool isStatic() const;
    bool isSilenced() const;
    const std::vector<Mavix::Graphics::QvmGraphicsNode*>& getGraphicsNodes() const;
    void setGraphicsNodes(const std::vector<Mavix::Graphics::QvmGraphicsNode*>& nodes);
    void clearGraphicsNodes();
    virtual void addToScene();
    Widget3DEventHandler* getWidgetEventHandler() const;
    Mavix::Graphics::SceneItemType getSceneItemType() const;
    const Widget3DMouseEvent* getLastMouseEvent() const;

    void emitWidgetTransform(const Hwx::Objects::ADevMatrix& m);
    void emitWidgetSelect(const QMouseEvent& event);
    void emitWidgetDeselect(const QMouseEvent& event);
    void emitWidgetEntered(const QMouseEvent& event);
    void emitWidgetExited(const QMouseEvent& event);

    static IWidget3D* getWidgetFromGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node);
    static Mavix::Graphics::QvmGraphicsNode* getRootGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node);
    static void invalidateGraphicsNode(Mavix::Graphics::QvmGraphicsNode* node);
    // The outermost group node above the node, or the node itself outside any group.
    static Mavix::Graphics::QvmGraphicsNode* getRootParentOrSelf(Mavix::Graphics::QvmGraphicsNode* node);

signals:
    void widgetTransform(const Hwx::Objects::ADevMatrix& m);
    void widgetSelect(const QMouseEvent& event);
    void widgetDeselect(const QMouseEvent& event);
    void widgetEntered(const QMouseEvent& event);
    void widgetExited(const QMouseEvent& event);

public slots:
    virtual void OnWidgetTransform(const Hwx::Objects::ADevMatrix& m);

protected:
    IWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    // Builds and adds the widget's nodes; called once by createWidget3D.
    virtual void init() = 0;

    // The pose and own nodes follow m (about the position when asked);
    // the group's transform ends here for its own part.
    void transformOwnPart(const Hwx::Objects::ADevMatrix& m, bool aboutPosition);
    void scaleOwnPart(float factor, const Hwx::vec3<float>& centre);
    void removeNodesFromScene();
    void addNodesToScene(Mavix::Graphics::QvmScene* scene, Mavix::Graphics::SceneItemType type);
    Mavix::Graphics::QvmScene* handlerScene() const;
    // Appends the node with a reference, in the handler's scene; the attachment is the caller's.
    void appendNode(Mavix::Graphics::QvmGraphicsNode* node);
    bool hasNode(const Mavix::Graphics::QvmGraphicsNode* node) const;
    // Drops the node from the list and the scene and releases its reference.
    void dropNode(Mavix::Graphics::QvmGraphicsNode* node);
    // Turns the own nodes about the line through the position, without a transform.
    void rotateOwnNodes(float radians, const Hwx::vec3<float>& axis);

    template<class T>
    static T* createInitialised(T* widget)
    {
        static_cast<IWidget3D*>(widget)->init();
        return widget;
    }

    std::vector<Mavix::Graphics::QvmGraphicsNode*> m_graphicsNodes;
    std::unique_ptr<Widget3DMouseEvent> m_lastMouseEvent;
    std::unique_ptr<Widget3DMouseEvent> m_pressEvent;
    Widget3DEventHandler* m_eventHandler = nullptr;
    Mavix::Graphics::SceneItemType m_sceneItemType;
    bool m_isStatic = false;
    bool m_interactive = true;
    bool m_visible = true;
    bool m_silenced = false;
    Hwx::vec4<float> m_inactiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    Hwx::vec4<float> m_highlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Hwx::vec4<float> m_labelTextColor{0.9f, 0.9f, 0.9f, 1.0f};
    Hwx::vec4<float> m_labelBackgroundColor{0.384f, 0.384f, 0.384f, 0.7f};
    Hwx::vec3<float> m_position{0.0f, 0.0f, 0.0f};
    Hwx::vec3<float> m_direction{0.0f, 0.0f, 1.0f};
    float m_scale = 1.0f;
    QCursor m_hoverCursor{Qt::ArrowCursor};
    QCursor m_activeCursor{Qt::ClosedHandCursor};
    std::shared_ptr<ScreenSizeKeeper> m_screenSizeKeeper;
};

} // namespace Kvl::UiWidget
