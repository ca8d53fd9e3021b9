/*
 * Turns the Qt mouse events of one view into calls on the 3D widgets drawn there. A mouse method
 * wraps the Qt event, picks the widget under the cursor, calls that widget and, except on a press,
 * applies the matrix it returns. Between events the code keeps the hovered widget, the active
 * (dragged) widget, the view's earlier cursor and the last event with its hit node. A consumed
 * press sets the active widget, moves then go to it wherever the cursor is, and the release clears
 * it. The registry holds plain pointers and does not own the widgets.
 */
#include "Widget3DEventHandler.h"

#include "IWidget3D.h"
#include "Widget3DGroup.h"
#include "Widget3DMouseEvent.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using Mavix::Graphics::IPointSelectionTool;
using Mavix::Graphics::QvmGraphicsNode;

namespace {

// Widgets other than the dragged one are drawn at this share of their alpha.
constexpr float kFadeFactor = 0.2f;

Mavix::Graphics::IToolsController* toolsController()
{
    Mavix::Graphics::IGraphicsSystem* system = Mavix::Graphics::GetYgsCtrl();
    return system ? system->toolsController() : nullptr;
}

// Returns null without a graphics system, tools controller or viewport; pickWith and
// releasePickTool accept that null, so such a tool just hits nothing. With widgetOptions the tool
// picks proxies too, which is why representativeNode has to map a proxy back to its owner.
IPointSelectionTool* acquirePickTool(Mavix::Graphics::Viewport* viewport, Mavix::Graphics::SceneItemType type,
                                     bool widgetOptions)
{
    Mavix::Graphics::IToolsController* tools = toolsController();
    if (!tools || !viewport)
        return nullptr;
    IPointSelectionTool* tool = tools->acquirePickTool(viewport, type);
    if (tool && widgetOptions) {
        tool->setPickProxies(true);
        tool->setIncludeNonPickable(false);
    }
    return tool;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Without a controller
// the pointer is only dropped.
void releasePickTool(IPointSelectionTool*& tool)
{
    if (!tool)
        return;
    if (Mavix::Graphics::IToolsController* tools = toolsController())
        tools->releaseTool(tool);
    tool = nullptr;
}

// Writes hitPoint only when a graphics node is found, so after a miss a second tool can be tried
// with the same variable.
QvmGraphicsNode* pickWith(IPointSelectionTool* tool, const QPoint& pixel, Hwx::vec3<float>& hitPoint)
{
    if (!tool)
        return nullptr;
    Mavix::Objects::Vector3<float> point;
    Hwx::Graphics::ARenderNode* hit = tool->pickNode(float(pixel.x()), float(pixel.y()), point);
    QvmGraphicsNode* node = hit ? QvmGraphicsNode::getGraphicsNodeFromZODNode(hit) : nullptr;
    if (node)
        hitPoint = point;
    return node;
}

// The node that stands for the hit: the owner of a proxied node, the group of a group's child.
QvmGraphicsNode* representativeNode(QvmGraphicsNode* node)
{
    // The proxy step comes first, so that the group lookup starts from the owning node and not
    // from its proxy.
    if (auto* withProxy = Mavix::Graphics::QvmGraphicsNodeWithProxy::getGraphicsNodeWithProxy(node))
        node = withProxy;
    if (auto* group = Mavix::Graphics::QvmGroupNode::getParentGroup(node))
        node = group;
    return node;
}

} // namespace

// The last event starts as an empty one, not as null, because the mouse methods and removeWidget3D
// dereference it without a check.
Widget3DEventHandler::Widget3DEventHandler(QWidget* view, Mavix::Graphics::Viewport* viewport)
    : m_view(view), m_viewport(viewport),
      m_lastMouseEvent(std::make_unique<Widget3DMouseEvent>(Widget3DMouseEvent::empty()))
{
    m_primaryPickTool = acquirePickTool(viewport, Mavix::Graphics::eSceneItemManipulator, true);
    m_secondaryPickTool = acquirePickTool(viewport, Mavix::Graphics::eSceneItemDisplayAid, true);
    m_meshSelectionTool = acquirePickTool(viewport, Mavix::Graphics::eSceneItemModel, false);
}

Widget3DEventHandler::~Widget3DEventHandler()
{
    // Cleared before the widgets are detached: a removeWidget3D call made during the loop then
    // finds no active widget and emits no signals.
    m_activeWidget = nullptr;
    m_hoveredWidget = nullptr;
    const std::vector<IWidget3D*> widgets = m_widgets;
    for (IWidget3D* widget : widgets)
        widget->setWidgetEventHandler(nullptr);
    releasePickTool(m_primaryPickTool);
    releasePickTool(m_secondaryPickTool);
    releasePickTool(m_meshSelectionTool);
    m_lastMouseEvent.reset();
    m_lastHitNode = nullptr;
    m_widgets.clear();
}

bool Widget3DEventHandler::isRegistered(const IWidget3D* widget) const
{
    return std::find(m_widgets.begin(), m_widgets.end(), widget) != m_widgets.end();
}

// Keeps the registry free of widgets that a registered group already holds, whichever comes first.
// If child C is registered and then its group G is added, C is erased and G stored; if G is there
// first, adding C changes nothing. Null and duplicates are ignored.
void Widget3DEventHandler::addWidget3D(IWidget3D* widget)
{
    if (!widget || isRegistered(widget))
        return;
    if (dynamic_cast<Widget3DGroup*>(widget)) {
        m_widgets.erase(std::remove_if(m_widgets.begin(), m_widgets.end(),
                                       [widget](IWidget3D* registered) { return widget->containsWidget(registered); }),
                        m_widgets.end());
    }
    const bool insideRegisteredGroup = std::any_of(m_widgets.begin(), m_widgets.end(), [widget](IWidget3D* registered) {
        return dynamic_cast<Widget3DGroup*>(registered) && registered->containsWidget(widget);
    });
    if (!insideRegisteredGroup)
        m_widgets.push_back(widget);
}

void Widget3DEventHandler::removeWidget3D(IWidget3D* widget)
{
    if (!widget || !isRegistered(widget))
        return;
    // Both pointers are cleared before the signals go out, so a receiver asking for the active or
    // hovered widget gets null. A widget that is merely hovered is forgotten without signals.
    if (widget == m_activeWidget) {
        m_activeWidget = nullptr;
        m_hoveredWidget = nullptr;
        widget->emitWidgetDeselect(*m_lastMouseEvent);
        widget->emitWidgetExited(*m_lastMouseEvent);
        setViewCursor(m_savedCursor);
    } else if (widget == m_hoveredWidget) {
        m_hoveredWidget = nullptr;
    }
    m_widgets.erase(std::find(m_widgets.begin(), m_widgets.end(), widget));
}

Mavix::Graphics::QvmScene* Widget3DEventHandler::GetScene() const
{
    return m_viewport ? dynamic_cast<Mavix::Graphics::QvmScene*>(m_viewport->getScene()) : nullptr;
}

Mavix::Graphics::Viewport* Widget3DEventHandler::GetViewport() const
{
    return m_viewport;
}

QWidget* Widget3DEventHandler::GetView() const
{
    return m_view.data();
}

IPointSelectionTool* Widget3DEventHandler::GetMeshSelectionTool() const
{
    return m_meshSelectionTool;
}

IWidget3D* Widget3DEventHandler::hoveredWidget() const
{
    return m_hoveredWidget.data();
}

IWidget3D* Widget3DEventHandler::activeWidget() const
{
    return m_activeWidget.data();
}

void Widget3DEventHandler::enumerateAllExcept(const WidgetVisitor& visit, IWidget3D* except)
{
    // The copy keeps the loop valid when a visit changes the registry. It does not keep the
    // widgets alive, so a visitor must not delete them.
    const std::vector<IWidget3D*> widgets = m_widgets;
    for (IWidget3D* widget : widgets)
        widget->enumerateAllExcept(visit, except);
}

IWidget3D* Widget3DEventHandler::widgetUnderMouse(Widget3DMouseEvent* event)
{
    Hwx::vec3<float> hitPoint(0.0f, 0.0f, 0.0f);
    // The secondary tool is asked only when the primary one finds no node. A primary hit that
    // belongs to no widget, or to one that is not interactive, ends the search.
    QvmGraphicsNode* node = pickWith(m_primaryPickTool, event->pos(), hitPoint);
    if (!node)
        node = pickWith(m_secondaryPickTool, event->pos(), hitPoint);
    if (!node)
        return nullptr;
    node = representativeNode(node);
    QvmGraphicsNode* root = IWidget3D::getRootParentOrSelf(node);
    // The group attachment is looked up first, so a hit on a grouped node yields the group; the
    // group then finds the child again from hitNode.
    IWidget3D* widget = Widget3DGroup::getWidgetGroupFromGraphicsNode(root);
    if (!widget)
        widget = static_cast<IWidget3D*>(root->GetAttachmentVoidData(IWidget3D::AttachmentID()));
    if (!widget)
        return nullptr;
    // Filled in before the interactivity test, so the event can carry a hit node even though null
    // is returned.
    event->hitPoint = hitPoint;
    event->hitNode = node;
    return widget->isInteractive() ? widget : nullptr;
}

void Widget3DEventHandler::applyTransform(IWidget3D* widget, const ADevMatrix& m)
{
    if (m.IsIdentity())
        return;
    // The guard turns null if transformBy leads to the widget's deletion, and the signal is then
    // skipped. An identity matrix emits no signal either.
    QPointer<IWidget3D> guard(widget);
    widget->transformBy(m, true);
    if (guard)
        widget->emitWidgetTransform(m);
}

void Widget3DEventHandler::setViewCursor(const QCursor& cursor)
{
    if (m_view)
        m_view->setCursor(cursor);
}

void Widget3DEventHandler::replaceLastMouseEvent(std::unique_ptr<Widget3DMouseEvent> event)
{
    m_lastHitNode = event->hitNode;
    m_lastMouseEvent = std::move(event);
}

// Refreshes position and other event data but keeps the target's hit node, so a leave or mouse-up
// call still reaches the child that was entered or pressed.
void Widget3DEventHandler::takeQtDataInto(Widget3DMouseEvent& target, const Widget3DMouseEvent& source) const
{
    QvmGraphicsNode* keptNode = target.hitNode;
    target = source;
    target.hitNode = keptNode;
}

void Widget3DEventHandler::enterWidget(IWidget3D* widget, const Widget3DMouseEvent& event)
{
    QPointer<IWidget3D> guard(widget);
    widget->mouseEnter(event);
    if (guard)
        widget->emitWidgetEntered(event);
    if (!guard)
        return;
    // Must come before getHoverCursor: a group chooses its cursor from the hit node of its stored
    // last event.
    widget->setLastMouseEvent(event);
    // Saved before the hover cursor replaces it. When moving straight from one widget to another,
    // leaveHoveredWidget has to run first, or the old widget's hover cursor would be saved here.
    m_savedCursor = m_view ? m_view->cursor() : QCursor();
    setViewCursor(widget->getHoverCursor());
}

void Widget3DEventHandler::leaveHoveredWidget(const Widget3DMouseEvent& event)
{
    IWidget3D* widget = m_hoveredWidget;
    if (!widget)
        return;
    QPointer<IWidget3D> guard(widget);
    // The leave call gets the last event, whose hit node is still the old one; the new event is
    // only stored in the widget afterwards.
    widget->mouseLeave(*m_lastMouseEvent);
    if (guard)
        widget->emitWidgetExited(*m_lastMouseEvent);
    if (guard)
        widget->setLastMouseEvent(event);
    setViewCursor(m_savedCursor);
}

bool Widget3DEventHandler::mousePress(QMouseEvent* qtEvent)
{
    auto event = std::make_unique<Widget3DMouseEvent>(qtEvent);
    QPointer<IWidget3D> widget = m_widgets.empty() ? nullptr : widgetUnderMouse(event.get());
    bool consumed = false;
    if (widget) {
        // A press can arrive without a move before it, so the widget is entered here first.
        if (!m_hoveredWidget) {
            m_hoveredWidget = widget;
            enterWidget(widget, *event);
        }
        if (widget)
            consumed = widget->mouseDown(*event);
        if (consumed && widget) {
            m_activeWidget = widget;
            // This is the widget owning the hit node, often a child of the pressed group. That
            // child keeps its look, while its siblings and the group itself are faded.
            IWidget3D* hitWidget = IWidget3D::getWidgetFromGraphicsNode(event->hitNode);
            enumerateAllExcept([](IWidget3D* other) { other->updateTransparencyByFactor(kFadeFactor); }, hitWidget);
            widget->emitWidgetSelect(*qtEvent);
            if (widget) {
                widget->setLastMouseEvent(*event);
                setViewCursor(widget->getActiveCursor());
            }
        }
    }
    replaceLastMouseEvent(std::move(event));
    return consumed;
}

bool Widget3DEventHandler::mouseMove(QMouseEvent* qtEvent)
{
    auto event = std::make_unique<Widget3DMouseEvent>(qtEvent);
    IWidget3D* widget = m_widgets.empty() ? nullptr : widgetUnderMouse(event.get());
    bool consumed = false;
    if (QPointer<IWidget3D> active = m_activeWidget) {
        // The drag keeps the node hit by the press, even when the cursor slides off it. As this
        // event becomes the last one, the node is handed on from move to move.
        event->hitNode = m_lastMouseEvent->hitNode;
        const ADevMatrix m = active->mouseMove(*event);
        if (active)
            applyTransform(active, m);
        consumed = !m.IsIdentity();
    } else {
        // The node is compared as well, because moving between two children of one group leaves
        // the widget unchanged but must still leave one child and enter the other.
        if (widget != m_hoveredWidget || event->hitNode != m_lastMouseEvent->hitNode) {
            takeQtDataInto(*m_lastMouseEvent, *event);
            leaveHoveredWidget(*event);
            m_hoveredWidget = widget;
            if (widget)
                enterWidget(widget, *event);
        }
        if (QPointer<IWidget3D> hovered = m_hoveredWidget) {
            const ADevMatrix m = hovered->mouseMove(*event);
            if (hovered)
                applyTransform(hovered, m);
            consumed = !m.IsIdentity();
        }
    }
    replaceLastMouseEvent(std::move(event));
    return consumed;
}

bool Widget3DEventHandler::mouseRelease(QMouseEvent* qtEvent)
{
    auto event = std::make_unique<Widget3DMouseEvent>(qtEvent);
    QPointer<IWidget3D> widget = m_widgets.empty() ? nullptr : widgetUnderMouse(event.get());
    m_hoveredWidget = nullptr;
    QPointer<IWidget3D> active = m_activeWidget;
    if (!active) {
        replaceLastMouseEvent(std::move(event));
        return false;
    }
    takeQtDataInto(*m_lastMouseEvent, *event);
    const ADevMatrix m = active->mouseUp(*m_lastMouseEvent);
    // Undoes the fading done by the press; passing null as the exception reaches the dragged
    // widget too.
    enumerateAllExcept([](IWidget3D* each) { each->resetColor(); }, nullptr);
    if (active)
        active->emitWidgetDeselect(*qtEvent);
    if (active)
        active->resetLastMouseEvent();
    if (active && !m.IsIdentity()) {
        applyTransform(active, m);
        if (active) {
            active->setLastMouseEvent(*event);
            setViewCursor(active->getHoverCursor());
        }
    }
    // The button came up away from the dragged widget, so it is also left and the cursor from
    // before the hover returns.
    if (active && widget != active) {
        active->mouseLeave(*m_lastMouseEvent);
        if (active)
            active->emitWidgetExited(*m_lastMouseEvent);
        if (active)
            active->setLastMouseEvent(*event);
        setViewCursor(m_savedCursor);
        m_hoveredWidget = widget;
    }
    // Cleared only here, so activeWidget() still names the widget while the mouse-up and deselect
    // calls run.
    m_activeWidget = nullptr;
    replaceLastMouseEvent(std::move(event));
    return true;
}

bool Widget3DEventHandler::mouseDoubleClick(QMouseEvent* qtEvent)
{
    auto event = std::make_unique<Widget3DMouseEvent>(qtEvent);
    QPointer<IWidget3D> widget = m_widgets.empty() ? nullptr : widgetUnderMouse(event.get());
    // Any widget under the cursor consumes the double click, even if it returns the identity;
    // mouseMove instead consumes only a real transform.
    const bool consumed = widget != nullptr;
    if (widget) {
        const ADevMatrix m = widget->mouseDoubleClick(*event);
        if (widget)
            applyTransform(widget, m);
    }
    replaceLastMouseEvent(std::move(event));
    return consumed;
}

} // namespace Kvl::UiWidget
