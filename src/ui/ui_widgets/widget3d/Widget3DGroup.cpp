/*
 * Makes a set of child widgets behave as one widget. Mouse calls are routed to the widget that
 * owns the event's hit node, and the matrix it returns goes back to the event handler, which
 * passes it to transformBy. Moves, rotations, scaling and state setters run through the children
 * and the group's own part. The stored last mouse event ties these together: dragTarget and the
 * cursor getters read the hit node from it, so it has to be set before they are called. Children
 * are owned through shared pointers.
 */
#include "Widget3DGroup.h"

#include "Widget3DEventHandler.h"

#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using Mavix::Graphics::QvmGraphicsNode;
using Vector3f = Mavix::Objects::Vector3<float>;

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

const Hwx::Objects::Intern& Widget3DGroup::AttachmentID()
{
    static const Hwx::Objects::Intern key("Widget3DGroup");
    return key;
}

Widget3DGroup* Widget3DGroup::createWidget3D(Widget3DEventHandler* handler,
                                             Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new Widget3DGroup(handler, sceneItemType));
}

Widget3DGroup::Widget3DGroup(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

Widget3DGroup::~Widget3DGroup()
{
    // The children go first, while the group is still whole.
    m_children.clear();
}

void Widget3DGroup::init() {}

// The attachment is read as IWidget3D* before the downcast, so code that attaches a group under
// this key must store it as IWidget3D*, not as Widget3DGroup*. Returns null for a null node or a
// root without the attachment.
Widget3DGroup* Widget3DGroup::getWidgetGroupFromGraphicsNode(QvmGraphicsNode* node)
{
    if (!node)
        return nullptr;
    void* data = getRootParentOrSelf(node)->GetAttachmentVoidData(AttachmentID());
    return static_cast<Widget3DGroup*>(static_cast<IWidget3D*>(data));
}

// May return null, or the group itself when the node is its own. The mouse methods test for both,
// since calling the group again would recurse without end.
IWidget3D* Widget3DGroup::routeTarget(const Widget3DMouseEvent& event)
{
    return getWidgetFromGraphicsNode(event.hitNode);
}

bool Widget3DGroup::mouseEnter(const Widget3DMouseEvent& event)
{
    IWidget3D* target = routeTarget(event);
    return target && target != this ? target->mouseEnter(event) : false;
}

bool Widget3DGroup::mouseLeave(const Widget3DMouseEvent& event)
{
    IWidget3D* target = routeTarget(event);
    return target && target != this ? target->mouseLeave(event) : false;
}

bool Widget3DGroup::mouseDown(const Widget3DMouseEvent& event)
{
    IWidget3D* target = routeTarget(event);
    if (!target || target == this || !target->mouseDown(event))
        return false;
    // Stored only once the child has accepted the press. The call spreads the event to the other
    // children as well.
    setLastMouseEvent(event);
    return true;
}

ADevMatrix Widget3DGroup::mouseMove(const Widget3DMouseEvent& event)
{
    IWidget3D* target = routeTarget(event);
    if (!target || target == this)
        return ADevMatrix::Identity();
    const ADevMatrix m = target->mouseMove(event);
    // An identity result leaves the earlier event in place. After a real move the new event is
    // stored before the handler calls transformBy, which looks up the dragged child from it.
    if (!m.IsIdentity())
        setLastMouseEvent(event);
    return m;
}

ADevMatrix Widget3DGroup::mouseUp(const Widget3DMouseEvent& event)
{
    IWidget3D* target = routeTarget(event);
    if (!target || target == this)
        return ADevMatrix::Identity();
    const ADevMatrix m = target->mouseUp(event);
    // Follows the child's mouseUp, because the reset clears the child's stored event too.
    resetLastMouseEvent();
    return m;
}

ADevMatrix Widget3DGroup::mouseDoubleClick(const Widget3DMouseEvent& event)
{
    IWidget3D* target = routeTarget(event);
    return target && target != this ? target->mouseDoubleClick(event) : ADevMatrix::Identity();
}

IWidget3D* Widget3DGroup::dragTarget() const
{
    const Widget3DMouseEvent* last = getLastMouseEvent();
    IWidget3D* target = last ? getWidgetFromGraphicsNode(last->hitNode) : nullptr;
    if (!target)
        return nullptr;
    // Climbs from the hit widget to the direct child that holds it. If group G holds group H and H
    // holds the hit widget W, the result is H, so H handles the move of its own part.
    for (const QSharedPointer<IWidget3D>& child : m_children) {
        if (child->containsWidget(target))
            return child.data();
    }
    return target;
}

// A deformable group moves just the dragged child; otherwise the children move together and keep
// their arrangement. The identity and a static group are turned away here, while translateBy,
// rotateBy and scaleBy make no such test themselves.
void Widget3DGroup::transformBy(const ADevMatrix& m, bool aboutPosition)
{
    if (m.IsIdentity() || isStatic())
        return;
    IWidget3D* target = dragTarget();
    if (m_deformable && target && containsWidget(target)) {
        target->transformBy(m, aboutPosition);
    } else {
        ADevMatrix applied = m;
        if (aboutPosition) {
            // Shifts the group's position to the origin, applies m and shifts back. With the
            // position at x = 10 and m doubling sizes, a point at x = 12 goes to 2, then 4, then
            // 14, while the position itself stays at 10.
            applied = ADevMatrix::Multiply(ADevMatrix::Multiply(ADevMatrix::Translation(-m_position), m),
                                           ADevMatrix::Translation(m_position));
        }
        for (const QSharedPointer<IWidget3D>& child : m_children)
            child->transformBy(applied, false);
    }
    // Gets the original matrix and flag, not the combined one, which would apply the shift twice.
    // It runs after the children's matrix has been built from m_position.
    transformOwnPart(m, aboutPosition);
}

void Widget3DGroup::translateBy(const Hwx::vec3<float>& offset)
{
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->translateBy(offset);
    transformOwnPart(ADevMatrix::Translation(offset), false);
}

void Widget3DGroup::rotateBy(float radians, const Hwx::Objects::XLine<float>& axis)
{
    // The children share one axis line in space, so they turn around it together. The axis carries
    // its own origin, hence the false below.
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->rotateBy(radians, axis);
    transformOwnPart(Mavix::Objects::Matrix4<float>::Rotation(radians, axis), false);
}

void Widget3DGroup::scaleBy(float factor, const Hwx::vec3<float>& centre)
{
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->scaleBy(factor, centre);
    scaleOwnPart(factor, centre);
}

// Searches nested groups too and counts the group as containing itself. Null gives false, which
// removeWidget relies on when the last event hit no widget.
bool Widget3DGroup::containsWidget(const IWidget3D* widget) const
{
    if (widget == this)
        return true;
    if (!widget)
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [widget](const QSharedPointer<IWidget3D>& child) { return child->containsWidget(widget); });
}

QCursor Widget3DGroup::getHoverCursor() const
{
    const Widget3DMouseEvent* last = getLastMouseEvent();
    IWidget3D* widget = last ? getWidgetFromGraphicsNode(last->hitNode) : nullptr;
    return widget && widget != this ? widget->getHoverCursor() : QCursor(Qt::ArrowCursor);
}

QCursor Widget3DGroup::getActiveCursor() const
{
    const Widget3DMouseEvent* last = getLastMouseEvent();
    IWidget3D* widget = last ? getWidgetFromGraphicsNode(last->hitNode) : nullptr;
    return widget && widget != this ? widget->getActiveCursor() : QCursor(Qt::ArrowCursor);
}

void Widget3DGroup::resetColor()
{
    setColor(getInactiveColor());
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->resetColor();
}

// Turns the whole group about its position until it points along the given vector, whose length
// does not matter. The dot product serves as a cosine only while m_direction has unit length.
void Widget3DGroup::setDirection(const Hwx::vec3<float>& direction)
{
    const float length = direction.length();
    // Written as a negation so that a NaN length is rejected along with zero.
    if (!(length > 0.0f))
        return;
    const Hwx::vec3<float> target = direction / length;
    const float cosine = target.dot(m_direction);
    // Within about 0.0014 radians the directions count as equal, and a rotation axis would be
    // poorly defined.
    if (cosine >= 0.999999f)
        return;
    Vector3f axis;
    float angle = Vector3f(m_direction).getSignedAngleTo(Vector3f(target), axis);
    if (axis.length() == 0.0f)
        axis = Vector3f(m_direction).getPerpendicularVector();
    // Opposite vectors have no unique rotation axis, so a half turn about some perpendicular is
    // used. From (0,0,1) to (0,0,-1) the cross product with z is zero, so y is tried and gives the
    // axis (-1,0,0).
    if (cosine < -0.999999f) {
        angle = kPi;
        Hwx::vec3<float> perpendicular = m_direction.cross(Hwx::vec3<float>(0.0f, 0.0f, 1.0f));
        if (perpendicular.dot(perpendicular) < 1e-6f)
            perpendicular = m_direction.cross(Hwx::vec3<float>(0.0f, 1.0f, 0.0f));
        axis = perpendicular;
    }
    rotateBy(angle, Hwx::Objects::XLine<float>(m_position, axis));
    // Stores the normalised vector, which keeps the unit length that the next call's cosine test
    // needs.
    m_direction = target;
}

void Widget3DGroup::setScale(float scale)
{
    if (!std::isfinite(scale) || scale <= 0.0f || m_scale == 0.0f)
        return;
    // Converts the wanted absolute scale into a relative factor: going from 2 to 3 passes 1.5. The
    // test above keeps a zero m_scale out of the division.
    scaleBy(scale / m_scale, getPosition());
}

void Widget3DGroup::setScreenSize(const Hwx::vec3<float>& anchor, int pixels, float factor)
{
    // The group is rescaled as a whole with its children: a child keeping a
    // size of its own as well would be scaled twice.
    IWidget3D::setScreenSize(anchor, pixels, factor);
}

void Widget3DGroup::setScreenSize(int pixels, float factor)
{
    setScreenSize(getPosition(), pixels, factor);
}

void Widget3DGroup::show(bool on)
{
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->show(on);
    // The base versions are called on purpose: the group's own overrides would run through the
    // children again after show has already reached them.
    IWidget3D::setInteractive(on);
    IWidget3D::setVisible(on);
}

// Like the setters below, this reaches the children held at the time of the call; addWidget itself
// does not pass these states to a child added later.
void Widget3DGroup::setInteractive(bool interactive)
{
    IWidget3D::setInteractive(interactive);
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->setInteractive(interactive);
}

void Widget3DGroup::setVisible(bool visible)
{
    IWidget3D::setVisible(visible);
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->setVisible(visible);
}

void Widget3DGroup::setStatic(bool isStatic)
{
    IWidget3D::setStatic(isStatic);
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->setStatic(isStatic);
}

void Widget3DGroup::setSilenced(bool silenced)
{
    IWidget3D::setSilenced(silenced);
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->setSilenced(silenced);
}

void Widget3DGroup::setTransparency(float alpha)
{
    IWidget3D::setTransparency(alpha);
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->setTransparency(alpha);
}

void Widget3DGroup::attachToWidgetGroup(Widget3DGroup* group)
{
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->attachToWidgetGroup(group);
}

void Widget3DGroup::enumerateAllExcept(WidgetVisitor visit, const IWidget3D* except)
{
    // An excluded group drops out with its whole subtree. For a group G with children A and B,
    // excluding A visits G and then B.
    if (this == except)
        return;
    visit(this);
    // Copying the shared pointers keeps the children alive and the loop valid if a visit removes
    // one of them from the group.
    const std::vector<QSharedPointer<IWidget3D>> children = m_children;
    for (const QSharedPointer<IWidget3D>& child : children)
        child->enumerateAllExcept(visit, except);
}

void Widget3DGroup::addGraphicsNode(QvmGraphicsNode* node)
{
    if (!node || hasNode(node))
        return;
    appendNode(node);
}

// Taking the node by value holds a reference to it until dropNode has returned.
void Widget3DGroup::removeGraphicsNode(Hwx::Objects::AutoPtr<QvmGraphicsNode> node)
{
    if (node && hasNode(node.get()))
        dropNode(node.get());
}

void Widget3DGroup::setDeformable(bool deformable)
{
    m_deformable = deformable;
}

// Children that were not hit get the event too, so the stored hit node need not belong to the
// widget that holds it.
void Widget3DGroup::setLastMouseEvent(const Widget3DMouseEvent& event)
{
    IWidget3D::setLastMouseEvent(event);
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->setLastMouseEvent(event);
}

void Widget3DGroup::resetLastMouseEvent()
{
    IWidget3D::resetLastMouseEvent();
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->resetLastMouseEvent();
}

void Widget3DGroup::setWidgetEventHandler(Widget3DEventHandler* handler)
{
    IWidget3D::setWidgetEventHandler(handler);
    for (const QSharedPointer<IWidget3D>& child : m_children) {
        // The child gets the handler before it is removed from the registry, so a registration
        // made during that call is undone. Removing an unregistered child does nothing.
        child->setWidgetEventHandler(handler);
        // A child is reached through its group, never by itself.
        if (handler)
            handler->removeWidget3D(child.data());
    }
}

void Widget3DGroup::addToScene()
{
    IWidget3D::addToScene();
    for (const QSharedPointer<IWidget3D>& child : m_children)
        child->addToScene();
}

void Widget3DGroup::OnWidgetTransform(const ADevMatrix& m)
{
    transformBy(m, true);
}

// The group takes ownership: the caller must not delete the widget or hand it to another shared
// pointer of its own. The duplicate test matters for the same reason, as a second pointer made
// from the raw address would delete the widget twice.
void Widget3DGroup::addWidget(IWidget3D* widget)
{
    if (!widget || widget == this)
        return;
    const bool known = std::any_of(m_children.begin(), m_children.end(),
                                   [widget](const QSharedPointer<IWidget3D>& child) { return child == widget; });
    if (known)
        return;
    widget->attachToWidgetGroup(this);
    m_children.push_back(QSharedPointer<IWidget3D>(widget));
    if (Widget3DEventHandler* handler = getWidgetEventHandler())
        handler->removeWidget3D(widget);
}

void Widget3DGroup::removeWidget(IWidget3D* widget)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [widget](const QSharedPointer<IWidget3D>& child) { return child == widget; });
    if (it == m_children.end())
        return;
    // The last events must not keep a node of the widget that goes.
    const Widget3DMouseEvent* last = getLastMouseEvent();
    if (last && widget->containsWidget(getWidgetFromGraphicsNode(last->hitNode)))
        resetLastMouseEvent();
    // Holds the widget until the function returns, so if this was the last reference it is
    // destroyed after the list has been updated. The caller's pointer may then dangle.
    const QSharedPointer<IWidget3D> leaving = *it;
    m_children.erase(it);
}

// Lists direct children only, as plain pointers that do not keep the widgets alive.
std::vector<IWidget3D*> Widget3DGroup::getChildren() const
{
    std::vector<IWidget3D*> children;
    children.reserve(m_children.size());
    for (const QSharedPointer<IWidget3D>& child : m_children)
        children.push_back(child.data());
    return children;
}

} // namespace Kvl::UiWidget
