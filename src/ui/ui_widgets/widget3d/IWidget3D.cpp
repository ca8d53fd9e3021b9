/*
 * Holds a list of reference-counted scene nodes together with a pose, and moves the two as one.
 * The default mouseMove only computes a matrix; the pose changes once that matrix comes back
 * through OnWidgetTransform or transformBy, which lead to transformOwnPart. Each node added
 * through addGraphicsNode carries a raw pointer to the widget, by which a picked node is traced
 * back, so the link has to be cut before the widget goes. The scene is asked from the event
 * handler; without one, nodes are kept in the list but join no scene.
 */
#include "IWidget3D.h"

#include "Widget3DEventHandler.h"
#include "Widget3DGroup.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Ray3.h>
#include <Mavix/Objects/Vector3.h>
#include <ui_widgets/widgets/ScreenSizeKeeper.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using Mavix::Graphics::QvmGraphicsNode;
using Mavix::Graphics::QvmGroupNode;
using Mavix::Graphics::QvmScene;
using Matrix4f = Mavix::Objects::Matrix4<float>;
using Vector3f = Mavix::Objects::Vector3<float>;

namespace {

// Below this |R.N| a ray runs along the drag plane and meets it nowhere useful.
constexpr float kParallelRayEpsilon = 1e-6f;

} // namespace

QvmGraphicsNode* IWidget3D::getRootParentOrSelf(QvmGraphicsNode* node)
{
    QvmGroupNode* parent = QvmGroupNode::getParentGroup(node);
    if (!parent)
        return node;
    QvmGroupNode* root = parent->getRootParentNode();
    // A parent with no root above it is itself the outermost group.
    return root ? root : parent;
}

namespace {

// Avoids dividing by zero: (0, 3, 4) has length 5 and gives (0, 0.6, 0.8), while a zero or NaN
// length gives the default vector.
Hwx::vec3<float> normalisedOrZero(const Hwx::vec3<float>& v)
{
    const float length = v.length();
    return length > 0.0f ? v / length : Hwx::vec3<float>();
}

} // namespace

const Hwx::Objects::Intern& IWidget3D::AttachmentID()
{
    static const Hwx::Objects::Intern key("IWidget3D");
    return key;
}

// The handler receives the pointer while only this base part exists. The nodes are not built here,
// since a virtual call to init would not reach the concrete class; createInitialised makes that
// call once construction is complete.
IWidget3D::IWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : m_eventHandler(handler), m_sceneItemType(sceneItemType)
{
    if (m_eventHandler)
        m_eventHandler->addWidget3D(this);
}

IWidget3D::~IWidget3D()
{
    removeNodesFromScene();
    if (m_eventHandler)
        m_eventHandler->removeWidget3D(this);
    // Nodes may outlive the widget elsewhere: they must not lead a pick back here.
    for (QvmGraphicsNode* node : m_graphicsNodes) {
        // The attachment may by now name another widget; only a link that still leads here is cut.
        if (node->GetAttachmentVoidData(AttachmentID()) == this)
            node->RemoveAttachment(AttachmentID());
        node->RemoveAttachment(Widget3DGroup::AttachmentID());
        // Comes last, as the node may be destroyed with this reference.
        node->ReleaseRef();
    }
    m_graphicsNodes.clear();
}

bool IWidget3D::mouseEnter(const Widget3DMouseEvent&)
{
    setColor(m_highlightColor);
    return false;
}

bool IWidget3D::mouseLeave(const Widget3DMouseEvent&)
{
    setColor(m_inactiveColor);
    return false;
}

// Meets the pick ray with the plane through m_position facing the camera and returns the shift
// from the position to that point; nothing is moved here. With the position at the origin, normal
// (0, 0, 1) and a ray from (2, 1, 10) along (0, 0, -1), the denominator is -1, t is 10 and the
// shift is (2, 1, 0).
ADevMatrix IWidget3D::mouseMove(const Widget3DMouseEvent& event)
{
    if (!m_eventHandler || !m_eventHandler->GetViewport())
        return ADevMatrix::Identity();
    Mavix::Graphics::Viewport* viewport = m_eventHandler->GetViewport();
    Mavix::Objects::Ray3<float> ray;
    const QPoint pixel = event.pos();
    if (!viewport->renderSettingController()->pickRay(float(pixel.x()), float(pixel.y()), ray))
        return ADevMatrix::Identity();
    const Hwx::vec3<float> normal = -Hwx::vec3<float>(viewport->cameraController()->getViewDirection());
    const Hwx::vec3<float> origin = ray.origin;
    const Hwx::vec3<float> direction = ray.direction;
    const float denominator = direction.dot(normal);
    // Written as a negated >= so that a NaN denominator is turned away too; a plain < would let it
    // through.
    if (!(std::fabs(denominator) >= kParallelRayEpsilon))
        return ADevMatrix::Identity();
    const float t = (m_position - origin).dot(normal) / denominator;
    const Hwx::vec3<float> offset = origin + direction * t - m_position;
    // A tiny denominator or a far origin can still overflow, and such a shift would spoil the pose
    // for good.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z))
        return ADevMatrix::Identity();
    return ADevMatrix::Translation(offset);
}

ADevMatrix IWidget3D::mouseDoubleClick(const Widget3DMouseEvent&)
{
    return ADevMatrix::Identity();
}

void IWidget3D::transformBy(const ADevMatrix& m, bool aboutPosition)
{
    transformOwnPart(m, aboutPosition);
}

void IWidget3D::transformOwnPart(const ADevMatrix& m, bool aboutPosition)
{
    // A static widget ignores the matrix altogether, pose and nodes alike.
    if (m.IsIdentity() || m_isStatic)
        return;
    ADevMatrix applied = m;
    if (aboutPosition) {
        // With row vectors the leftmost matrix acts first: move the position to the origin, apply
        // m, move back. For a doubling at position (5, 0, 0), the position stays put and the point
        // (6, 0, 0) goes to (7, 0, 0).
        applied = ADevMatrix::Multiply(ADevMatrix::Multiply(ADevMatrix::Translation(-m_position), m),
                                       ADevMatrix::Translation(m_position));
    }
    m_position = applied.TransformPoint(m_position);
    // Normalised again because a scaling in m would change the length, and setDirection compares
    // by dot product of unit vectors.
    m_direction = normalisedOrZero(applied.TransformVector(m_direction));
    // One axis stands for all, so m_scale is meaningful for uniform scaling, which is what
    // scaleOwnPart builds.
    m_scale *= Matrix4f(m).extractScale().z;
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->transformBy(applied);
}

// Goes through the virtual transformBy, so a subclass that overrides it sees shifts and rotations
// as well.
void IWidget3D::translateBy(const Hwx::vec3<float>& offset)
{
    transformBy(ADevMatrix::Translation(offset), false);
}

void IWidget3D::rotateBy(float radians, const Hwx::Objects::XLine<float>& axis)
{
    transformBy(Matrix4f::Rotation(radians, axis), false);
}

// Unlike translateBy and rotateBy, this does not pass through transformBy; a subclass that has to
// act on scaling must override scaleBy itself.
void IWidget3D::scaleBy(float factor, const Hwx::vec3<float>& centre)
{
    scaleOwnPart(factor, centre);
}

void IWidget3D::scaleOwnPart(float factor, const Hwx::vec3<float>& centre)
{
    transformOwnPart(Matrix4f::Scale(Vector3f(factor, factor, factor), centre), false);
}

bool IWidget3D::containsWidget(const IWidget3D* widget) const
{
    return widget == this;
}

void IWidget3D::setHoverCursor(const QCursor& cursor)
{
    m_hoverCursor = cursor;
}

QCursor IWidget3D::getHoverCursor() const
{
    return m_hoverCursor;
}

void IWidget3D::setActiveCursor(const QCursor& cursor)
{
    m_activeCursor = cursor;
}

QCursor IWidget3D::getActiveCursor() const
{
    return m_activeCursor;
}

void IWidget3D::setColor(const Hwx::vec4<float>& color)
{
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->setColor(color);
}

Hwx::vec4<float> IWidget3D::getColor() const
{
    return m_graphicsNodes.empty() ? Hwx::vec4<float>() : m_graphicsNodes.back()->getColor();
}

void IWidget3D::resetColor()
{
    setColor(m_inactiveColor);
}

// Turned into a relative move, so the nodes shift by the same amount as the pose.
void IWidget3D::setPosition(const Hwx::vec3<float>& position)
{
    translateBy(position - m_position);
}

Hwx::vec3<float> IWidget3D::getPosition() const
{
    return m_position;
}

void IWidget3D::setDirection(const Hwx::vec3<float>& direction)
{
    const Hwx::vec3<float> target = normalisedOrZero(direction);
    // Directions within about 0.08 degrees count as equal, which spares the nodes needless small
    // rotations.
    if (target.dot(m_direction) >= 0.999999f)
        return;
    Vector3f axis;
    const float angle = Vector3f(m_direction).getSignedAngleTo(Vector3f(target), axis);
    // Opposite directions have a vanishing cross product and so no axis of their own; any
    // perpendicular one gives the half turn.
    if (axis.length() == 0.0f)
        axis = Vector3f(m_direction).getPerpendicularVector();
    rotateOwnNodes(angle, axis);
    // rotateOwnNodes turns nodes without touching the pose, so the new direction is stored here.
    m_direction = target;
}

void IWidget3D::rotateOwnNodes(float radians, const Hwx::vec3<float>& axis)
{
    const Hwx::Objects::XLine<float> line(m_position, axis);
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->rotateBy(radians, line);
}

Hwx::vec3<float> IWidget3D::getDirection() const
{
    return m_direction;
}

void IWidget3D::setScale(float scale)
{
    // Also keeps the division below from meeting a zero scale.
    if (!std::isfinite(scale) || scale <= 0.0f || m_scale == 0.0f)
        return;
    // Applies the ratio, so going from 2 to 5 scales the nodes by 2.5 about the position. The
    // qualified call stays with this class's scaleBy even where a subclass overrides it.
    IWidget3D::scaleBy(scale / m_scale, m_position);
    // transformOwnPart has already multiplied m_scale; storing the requested value removes the
    // rounding.
    m_scale = scale;
}

float IWidget3D::getScale() const
{
    return m_scale;
}

void IWidget3D::setScreenSize(const Hwx::vec3<float>& anchor, int pixels, float factor)
{
    // Not per-node billboards: those replace each node's whole matrix, so a
    // widget of several nodes would fall apart and its drags would not match
    // what is drawn. The size is measured where the widget is, which follows
    // its drags, rather than at a fixed anchor.
    Q_UNUSED(anchor);
    // The product is the wanted size in pixels: 80 with factor 0.5 asks for 40. The assignment
    // also lets go of the keeper from an earlier call.
    m_screenSizeKeeper = ScreenSizeKeeper::Keep(this, float(pixels) * factor);
}

void IWidget3D::setScreenSize(int pixels, float factor)
{
    setScreenSize(getPosition(), pixels, factor);
}

// Switches picking along with drawing, so a hidden widget does not catch the mouse; setVisible
// alone leaves picking as it was.
void IWidget3D::show(bool on)
{
    setInteractive(on);
    setVisible(on);
}

// Reaches the nodes present now; a node added later keeps its own pickable state.
void IWidget3D::setInteractive(bool interactive)
{
    m_interactive = interactive;
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->setPickable(interactive);
}

void IWidget3D::setVisible(bool visible)
{
    m_visible = visible;
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->setVisible(visible);
}

void IWidget3D::setStatic(bool isStatic)
{
    m_isStatic = isStatic;
}

void IWidget3D::setSilenced(bool silenced)
{
    m_silenced = silenced;
}

void IWidget3D::setTransparency(float alpha)
{
    for (QvmGraphicsNode* node : m_graphicsNodes) {
        Hwx::vec4<float> color = node->getColor();
        color.w = alpha;
        node->setColor(color);
    }
}

// Works on the current alpha, so calls add up, and the clamp loses information: 0.5 times 3 is cut
// to 1, and a later third gives 0.33, not 0.5.
void IWidget3D::updateTransparencyByFactor(float factor)
{
    for (QvmGraphicsNode* node : m_graphicsNodes) {
        Hwx::vec4<float> color = node->getColor();
        color.w = std::clamp(color.w * factor, 0.0f, 1.0f);
        node->setColor(color);
    }
}

void IWidget3D::attachToWidgetGroup(Widget3DGroup* group)
{
    // The cast matters because the attachment is an untyped pointer: whoever reads it must cast
    // back to exactly the type stored, here IWidget3D.
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->SetVoidAttachment(Widget3DGroup::AttachmentID(), static_cast<IWidget3D*>(group));
}

void IWidget3D::enumerateAllExcept(WidgetVisitor visit, const IWidget3D* except)
{
    if (this != except)
        visit(this);
}

// Null and nodes already in the list are ignored, so each node holds one list entry and one
// reference.
void IWidget3D::addGraphicsNode(QvmGraphicsNode* node)
{
    if (!node || hasNode(node))
        return;
    node->AddVoidAttachment(AttachmentID(), this);
    appendNode(node);
}

void IWidget3D::appendNode(QvmGraphicsNode* node)
{
    if (QvmScene* scene = handlerScene())
        node->addToScene(scene, m_sceneItemType);
    // The widget takes a reference of its own; one held by the caller remains the caller's to
    // release.
    node->AddRef();
    m_graphicsNodes.push_back(node);
}

bool IWidget3D::hasNode(const QvmGraphicsNode* node) const
{
    return std::find(m_graphicsNodes.begin(), m_graphicsNodes.end(), node) != m_graphicsNodes.end();
}

void IWidget3D::dropNode(QvmGraphicsNode* node)
{
    auto it = std::find(m_graphicsNodes.begin(), m_graphicsNodes.end(), node);
    if (it == m_graphicsNodes.end())
        return;
    // Off the list before the release, which may destroy the node, so the list never holds a dead
    // pointer.
    m_graphicsNodes.erase(it);
    node->removeFromScene();
    node->ReleaseRef();
}

void IWidget3D::removeGraphicsNode(QvmGraphicsNode* node)
{
    if (!node || !hasNode(node))
        return;
    // Cut while the node is certainly alive, as dropNode may give up its last reference.
    node->RemoveAttachment(AttachmentID());
    dropNode(node);
}

// Keeps a copy, so the caller's event may go away; an earlier copy is replaced.
void IWidget3D::setLastMouseEvent(const Widget3DMouseEvent& event)
{
    m_lastMouseEvent = std::make_unique<Widget3DMouseEvent>(event);
}

void IWidget3D::resetLastMouseEvent()
{
    m_lastMouseEvent.reset();
}

// A null handler is simply stored: the old one is not called and the nodes stay where they are.
// For a new one, m_eventHandler must be set before handlerScene is asked, so that it answers with
// the new scene.
void IWidget3D::setWidgetEventHandler(Widget3DEventHandler* handler)
{
    if (handler == m_eventHandler)
        return;
    if (m_eventHandler && handler)
        m_eventHandler->removeWidget3D(this);
    m_eventHandler = handler;
    if (!handler)
        return;
    handler->addWidget3D(this);
    // The nodes leave their old scene before they join the new one.
    removeNodesFromScene();
    addNodesToScene(handlerScene(), Mavix::Graphics::eSceneItemDisplayAid);
}

void IWidget3D::OnWidgetTransform(const ADevMatrix& m)
{
    // About the position, because the matrices from mouseMove are relative to it.
    transformBy(m, true);
}

void IWidget3D::setInactiveColor(const Hwx::vec4<float>& color)
{
    m_inactiveColor = color;
}

Hwx::vec4<float> IWidget3D::getInactiveColor() const
{
    return m_inactiveColor;
}

void IWidget3D::setHighlightColor(const Hwx::vec4<float>& color)
{
    m_highlightColor = color;
}

Hwx::vec4<float> IWidget3D::getHighlightColor() const
{
    return m_highlightColor;
}

bool IWidget3D::isInteractive() const
{
    return m_interactive;
}

bool IWidget3D::isVisible() const
{
    return m_visible;
}

bool IWidget3D::isStatic() const
{
    return m_isStatic;
}

bool IWidget3D::isSilenced() const
{
    return m_silenced;
}

const std::vector<QvmGraphicsNode*>& IWidget3D::getGraphicsNodes() const
{
    return m_graphicsNodes;
}

// The argument must not be the list that getGraphicsNodes returns, as clearing empties it first. A
// node to be kept also needs a reference from elsewhere, since the widget's own is released before
// the node is added again.
void IWidget3D::setGraphicsNodes(const std::vector<QvmGraphicsNode*>& nodes)
{
    clearGraphicsNodes();
    for (QvmGraphicsNode* node : nodes)
        addGraphicsNode(node);
}

void IWidget3D::clearGraphicsNodes()
{
    for (QvmGraphicsNode* node : m_graphicsNodes) {
        node->RemoveAttachment(AttachmentID());
        node->removeFromScene();
        node->ReleaseRef();
    }
    m_graphicsNodes.clear();
}

void IWidget3D::addToScene()
{
    addNodesToScene(handlerScene(), Mavix::Graphics::eSceneItemDisplayAid);
}

void IWidget3D::removeNodesFromScene()
{
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->removeFromScene();
}

void IWidget3D::addNodesToScene(QvmScene* scene, Mavix::Graphics::SceneItemType type)
{
    if (!scene)
        return;
    for (QvmGraphicsNode* node : m_graphicsNodes)
        node->addToScene(scene, type);
}

// Null without a handler; appendNode and addNodesToScene then leave the scene alone.
QvmScene* IWidget3D::handlerScene() const
{
    return m_eventHandler ? m_eventHandler->GetScene() : nullptr;
}

Widget3DEventHandler* IWidget3D::getWidgetEventHandler() const
{
    return m_eventHandler;
}

Mavix::Graphics::SceneItemType IWidget3D::getSceneItemType() const
{
    return m_sceneItemType;
}

const Widget3DMouseEvent* IWidget3D::getLastMouseEvent() const
{
    return m_lastMouseEvent.get();
}

// Silencing stops the signal only; pose and nodes still change.
void IWidget3D::emitWidgetTransform(const ADevMatrix& m)
{
    if (!m_silenced)
        emit widgetTransform(m);
}

void IWidget3D::emitWidgetSelect(const QMouseEvent& event)
{
    if (!m_silenced)
        emit widgetSelect(event);
}

void IWidget3D::emitWidgetDeselect(const QMouseEvent& event)
{
    if (!m_silenced)
        emit widgetDeselect(event);
}

void IWidget3D::emitWidgetEntered(const QMouseEvent& event)
{
    if (!m_silenced)
        emit widgetEntered(event);
}

void IWidget3D::emitWidgetExited(const QMouseEvent& event)
{
    if (!m_silenced)
        emit widgetExited(event);
}

// Looks on the outermost group, not on the picked node, so the attachment must sit there. The cast
// is valid because addGraphicsNode stores its this pointer as an IWidget3D.
IWidget3D* IWidget3D::getWidgetFromGraphicsNode(QvmGraphicsNode* node)
{
    if (!node)
        return nullptr;
    return static_cast<IWidget3D*>(getRootParentOrSelf(node)->GetAttachmentVoidData(AttachmentID()));
}

QvmGraphicsNode* IWidget3D::getRootGraphicsNode(QvmGraphicsNode* node)
{
    if (!node)
        return nullptr;
    // Reads an owner stored under the group node's key; a node without one stands for itself.
    auto* owner = static_cast<QvmGraphicsNode*>(node->GetAttachmentVoidData(QvmGroupNode::InterfaceID()));
    return owner ? owner : node;
}

// Cuts the link and takes the node out of the scene, but leaves the widget's list and reference as
// they are; removeGraphicsNode gives those up too.
void IWidget3D::invalidateGraphicsNode(QvmGraphicsNode* node)
{
    if (!node)
        return;
    node->RemoveAttachment(AttachmentID());
    node->removeFromScene();
}

} // namespace Kvl::UiWidget
