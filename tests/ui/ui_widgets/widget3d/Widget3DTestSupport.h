/*
 * Supplies what the widget tests share: a minimal concrete widget, a signal counter, and a stage
 * with scene, viewport, view and event handler. A test converts a world point to a pixel with
 * Stage::pixelOf, then sends press, move and release there; these build Qt mouse events and return
 * whether the handler consumed them. SphereWidget decides through a flag whether a press starts a
 * drag and leaves the drag itself to the base class.
 */
#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Graphics/Viewport.h>
#include <Vistrel/CameraParameters.h>
#include <ui_widgets/widget3d/IWidget3D.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Widget3DTest {

// A sphere that takes the drag when told to and follows the mouse in the
// plane facing the camera (the base drag).
class SphereWidget : public Kvl::UiWidget::IWidget3D {
    Q_OBJECT
public:
    // init is virtual and runs after construction, because a call from the base constructor would
    // not reach the override below. The protected constructor keeps tests from skipping this step.
    static SphereWidget* createWidget3D(Kvl::UiWidget::Widget3DEventHandler* handler,
                                        Mavix::Graphics::SceneItemType type, float radius = 1.0f)
    {
        auto* widget = new SphereWidget(handler, type, radius);
        widget->init();
        return widget;
    }

    bool acceptsPress = true;
    // Counted in the overrides and not through signals, so the tests can see enters and leaves of
    // children while the handler reports only their group.
    int enters = 0;
    int leaves = 0;

    bool mouseEnter(const Kvl::UiWidget::Widget3DMouseEvent& event) override
    {
        ++enters;
        return IWidget3D::mouseEnter(event);
    }
    bool mouseLeave(const Kvl::UiWidget::Widget3DMouseEvent& event) override
    {
        ++leaves;
        return IWidget3D::mouseLeave(event);
    }
    bool mouseDown(const Kvl::UiWidget::Widget3DMouseEvent&) override { return acceptsPress; }
    Hwx::Objects::ADevMatrix mouseUp(const Kvl::UiWidget::Widget3DMouseEvent&) override
    {
        // The identity means that the release adds no movement to what the moves have already
        // done.
        return Hwx::Objects::ADevMatrix::Identity();
    }
    Mavix::Graphics::QvmSphereNode* sphere() const { return m_sphere; }

protected:
    SphereWidget(Kvl::UiWidget::Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType type, float radius)
        : IWidget3D(handler, type), m_radius(radius)
    {}
    void init() override
    {
        // The alpha of 0.5 leaves room for fading and is the base of the value expected in the
        // drag test.
        setInactiveColor({0.2f, 0.4f, 0.6f, 0.5f});
        setHighlightColor({0.9f, 0.8f, 0.1f, 1.0f});
        m_sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
        m_sphere->setRadius(m_radius);
        addGraphicsNode(m_sphere);
        // Must come after addGraphicsNode: the factory's reference is the only one until then, and
        // giving it up earlier would destroy the node.
        m_sphere->ReleaseRef(); // the widget holds it now
        // Comes last, when both the colours and the node to be coloured exist.
        resetColor();
    }

private:
    float m_radius;
    // Holds no reference of its own, so it is valid only as long as the widget keeps the node.
    Mavix::Graphics::QvmSphereNode* m_sphere = nullptr;
};

// Counts every signal of a widget while it lives.
struct SignalCounts {
    int transforms = 0, selects = 0, deselects = 0, entered = 0, exited = 0;
    Hwx::Objects::ADevMatrix lastTransform;

    // Can be called for several widgets, whose counts then add up.
    void watch(Kvl::UiWidget::IWidget3D* widget)
    {
        using W = Kvl::UiWidget::IWidget3D;
        QObject::connect(widget, &W::widgetTransform, [this](const Hwx::Objects::ADevMatrix& m) {
            ++transforms;
            lastTransform = m;
        });
        QObject::connect(widget, &W::widgetSelect, [this](const QMouseEvent&) { ++selects; });
        QObject::connect(widget, &W::widgetDeselect, [this](const QMouseEvent&) { ++deselects; });
        QObject::connect(widget, &W::widgetEntered, [this](const QMouseEvent&) { ++entered; });
        QObject::connect(widget, &W::widgetExited, [this](const QMouseEvent&) { ++exited; });
    }
    int total() const { return transforms + selects + deselects + entered + exited; }
};

// A real scene and viewport, a view widget and the handler, the camera looking
// at the origin from 20 mm along -Y with Z up.
struct Stage {
    // Viewport and view get the same size, so a pixel means the same place in both.
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    explicit Stage(bool perspective = true)
        : scene(new Mavix::Graphics::QvmScene()), viewport(kWidth, kHeight, 0, scene.get())
    {
        view = new QWidget();
        view->resize(kWidth, kHeight);
        // Not the default arrow, so tests can tell a restored cursor from one that was merely
        // reset.
        view->setCursor(Qt::IBeamCursor);
        Vistrel::CameraParameters camera;
        // Looking along +Y with Z up puts +X on the right of the view.
        camera.eye = Vistrel::Vector3(0, -20, 0);
        camera.target = Vistrel::Vector3(0, 0, 0);
        camera.up = Vistrel::Vector3(0, 0, 1);
        camera.pivot = camera.target;
        camera.perspective = perspective;
        camera.orthoHeight = 15;
        camera.nearPlane = 1;
        camera.farPlane = 100;
        viewport.cameraController()->setCameraParameters(camera);
        // Created last, because it takes the finished view and viewport.
        handler = std::make_unique<Kvl::UiWidget::Widget3DEventHandler>(view, &viewport);
    }
    ~Stage()
    {
        // The handler goes before the view it was given. A test may have deleted either already;
        // both statements then do nothing.
        handler.reset();
        delete view;
    }

    QPoint pixelOf(const Hwx::vec3<float>& world) const
    {
        double x = 0, y = 0;
        viewport.cameraController()->projectToScreen(Mavix::Objects::Vector3<double>(world.x, world.y, world.z), x, y);
        // Rounds to whole pixels, so the result can be off by up to half a pixel in each
        // direction. Tests that map back to world units have to allow for that.
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    static QMouseEvent mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // Qt reports no changed button for a move; the buttons held down go into the separate
        // argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        return QMouseEvent(type, QPointF(at), button, buttons, Qt::NoModifier);
    }
    bool press(const QPoint& at)
    {
        QMouseEvent e = mouse(QEvent::MouseButtonPress, at);
        return handler->mousePress(&e);
    }
    // Held left button by default, which means a drag; pass Qt::NoButton for a hover.
    bool move(const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent e = mouse(QEvent::MouseMove, at, buttons);
        return handler->mouseMove(&e);
    }
    bool release(const QPoint& at)
    {
        // By the time of a release the button is up, so it is named as the changed button but not
        // among the held ones.
        QMouseEvent e = mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        return handler->mouseRelease(&e);
    }
    bool doubleClick(const QPoint& at)
    {
        QMouseEvent e = mouse(QEvent::MouseButtonDblClick, at);
        return handler->mouseDoubleClick(&e);
    }

    // Declared before the viewport, which receives its pointer on construction and is destroyed
    // before it.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    Mavix::Graphics::Viewport viewport;
    // Turns null when the widget is deleted from outside, which lets a test remove the view in the
    // middle of a drag.
    QPointer<QWidget> view;
    std::unique_ptr<Kvl::UiWidget::Widget3DEventHandler> handler;
};

} // namespace Widget3DTest
