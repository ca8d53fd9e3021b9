#pragma once

#include <kvl_ui_widgets_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/AutoPtr.h>
#include <ui_base/view/ViewResponder.h>

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Mavix::Graphics {
class IPointSelectionTool;
class QvmGraphicsNode;
class QvmScene;
class Viewport;
} // namespace Mavix::Graphics

namespace Kvl::UiWidget {

class IWidget3D;
struct Widget3DMouseEvent;

// Routes one mesh view's mouse to its 3D widgets. The view offers every press,
// move, release and double click here first; true means a widget consumed it.
// Widgets register themselves; a widget inside a registered group is reached
// through the group. The handler picks manipulators (scene-item type 3) before
// display aids (type 1), tracks the hovered and the dragged widget, applies
// the matrices they return about their position and emits their signals.
// GUI thread only. Not a Qt object; the owner deletes it as this class.
class KVL_UI_WIDGETS_EXPORT Widget3DEventHandler : public Kvl::UiBase::ViewResponder {
public:
    Widget3DEventHandler(QWidget* view, Mavix::Graphics::Viewport* viewport);
    ~Widget3DEventHandler() override;
    Widget3DEventHandler(const Widget3DEventHandler&) = delete;
    Widget3DEventHandler& operator=(const Widget3DEventHandler&) = delete;

    void addWidget3D(IWidget3D* widget);
    void removeWidget3D(IWidget3D* widget);
    bool isRegistered(const IWidget3D* widget) const;

    Mavix::Graphics::QvmScene* GetScene() const;
    Mavix::Graphics::Viewport* GetViewport() const;
    QWidget* GetView() const;
    // The mesh (scene-item type 0) pick tool; the handler keeps it.
    Mavix::Graphics::IPointSelectionTool* GetMeshSelectionTool() const;

    bool mouseDoubleClick(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;

    IWidget3D* hoveredWidget() const;
    IWidget3D* activeWidget() const;

private:
    using WidgetVisitor = std::function<void(IWidget3D*)>;
    void enumerateAllExcept(const WidgetVisitor& visit, IWidget3D* except);
    IWidget3D* widgetUnderMouse(Widget3DMouseEvent* event);
    void applyTransform(IWidget3D* widget, const Hwx::Objects::ADevMatrix& m);
    void enterWidget(IWidget3D* widget, const Widget3DMouseEvent& event);
    void leaveHoveredWidget(const Widget3DMouseEvent& event);
    void setViewCursor(const QCursor& cursor);
    void replaceLastMouseEvent(std::unique_ptr<Widget3DMouseEvent> event);
    void takeQtDataInto(Widget3DMouseEvent& target, const Widget3DMouseEvent& source) const;

    QPointer<QWidget> m_view;
    Mavix::Graphics::Viewport* m_viewport = nullptr;
    std::vector<IWidget3D*> m_widgets;
    // Guarded: a receiver of a widget's signal may delete the widget.
    QPointer<IWidget3D> m_activeWidget;
    QPointer<IWidget3D> m_hoveredWidget;
    QCursor m_savedCursor;
    std::unique_ptr<Widget3DMouseEvent> m_lastMouseEvent;
    // Keeps the last event's hit node alive while the event may still name it.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGraphicsNode> m_lastHitNode;
    Mavix::Graphics::IPointSelectionTool* m_meshSelectionTool = nullptr;
    Mavix::Graphics::IPointSelectionTool* m_secondaryPickTool = nullptr;
    Mavix::Graphics::IPointSelectionTool* m_primaryPickTool = nullptr;
};

} // namespace Kvl::UiWidget
