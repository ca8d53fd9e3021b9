/*
 * Keeps a graphics object's placement, look, children and scene membership, and pushes the results
 * onto the render nodes it owns. A frame (axes, scale, position) followed by the accumulated
 * transform gives the local matrix, and refreshWorld() combines that with the parent's world
 * matrix and passes down to the children. refreshDisplay() does the same for visibility and
 * pickability, which depend on the ancestors. Setters refuse unusable input and leave the old
 * state. init() has to run after construction, because it calls the virtual hooks that build
 * geometry.
 */
#include "FrameMath.h"
#include "QvmGraphicsNodePrivate.h"

#include <Mavix/Graphics/QvmScene.h>

#include <algorithm>

namespace Mavix::Graphics {

using Hwx::vec3;
using Hwx::vec4;
using Hwx::Graphics::ARenderNode;
using Hwx::Objects::ADevMatrix;
using Hwx::Objects::AutoPtr;
using Hwx::Objects::SharedMatrix;

namespace {

// Asks the render node for its scenes and compares addresses, so the scene itself is not called.
bool ListedIn(const ARenderNode* node, const QvmScene* scene)
{
    const std::vector<Hwx::Graphics::ASceneContainer*> scenes = node->scenes();
    return std::find(scenes.begin(), scenes.end(), static_cast<const Hwx::Graphics::ASceneContainer*>(scene))
           != scenes.end();
}

// A plain range test, which relies on the item types lying between these two enumerators.
bool ValidType(SceneItemType type)
{
    return type >= eSceneItemModel && type <= eSceneItemManipulator;
}

float Extent(const Hwx::Objects::SBox3& box, int axis)
{
    return box.IsEmpty() ? 0.0f : float(box.LengthByAxis(axis));
}

} // namespace

// Rows hold the scaled axes and the last row the position, so points multiply from the left as row
// vectors. With default axes, scale 2 and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0,
// 0).
ADevMatrix QvmGraphicsNodePrivate::frameMatrix() const
{
    const vec3<float> sx = x * scale, sy = y * scale, sz = z * scale;
    return ADevMatrix(sx.x, sx.y, sx.z, 0, sy.x, sy.y, sy.z, 0, sz.x, sz.y, sz.z, 0, position.x, position.y, position.z,
                      1);
}

// The frame applies first and the accumulated transform second. Hence anything given in the
// parent's space must go back through the inverse of transform before it may be stored in the
// frame.
ADevMatrix QvmGraphicsNodePrivate::localMatrix() const
{
    return ADevMatrix::Multiply(frameMatrix(), transform);
}

// Climbs to the root, so one hidden ancestor hides the whole subtree while the nodes below keep
// their own flags.
bool QvmGraphicsNodePrivate::effectiveVisible() const
{
    return visible && (parent == nullptr || parent->d->effectiveVisible());
}

// A child adopted with pickableWithParent false is not pickable for as long as it has that parent;
// releaseChildren() sets the flag back.
bool QvmGraphicsNodePrivate::effectivePickable() const
{
    return pickable && pickableWithParent && (parent == nullptr || parent->d->effectivePickable());
}

const Hwx::Objects::Intern& QvmGraphicsNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmGraphicsNode");
    return id;
}

const char* QvmGraphicsNode::ClassName() const
{
    return "QvmGraphicsNode";
}

// Ends the chain of lookups: subclasses test their own key first and then fall back to this.
void* QvmGraphicsNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : nullptr;
}

QvmGraphicsNode::QvmGraphicsNode(int renderNodeCount) : d(std::make_unique<QvmGraphicsNodePrivate>())
{
    d->world = new SharedMatrix;
    // At least one render node is made even for a count of 0 or less. The bounds and scene checks
    // call own.front() without testing for an empty list.
    for (int i = 0; i < std::max(renderNodeCount, 1); ++i) {
        AutoPtr<ARenderNode> node(new ARenderNode);
        node->SetVoidAttachment(InterfaceID(), this);
        // The render nodes share one matrix object, so a single write in refreshWorld() moves them
        // together.
        node->setWorldMatrix(d->world.get());
        d->own.push_back(node);
    }
}

QvmGraphicsNode::~QvmGraphicsNode()
{
    // Children go first, while this node is still intact, because releasing them takes them out of
    // the scene and refreshes them.
    releaseChildren();
    leaveScene();
    // A render node may outlive us in a renderer's or picker's hands: it must
    // then no longer point back.
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->RemoveAttachment(InterfaceID());
}

// Kept apart from the constructor: a virtual call made there would reach the base version of
// buildGeometry() or onFrameChanged(), not the subclass's.
void QvmGraphicsNode::init()
{
    refreshWorld();
    refreshDisplay();
    update();
}

// Works through the attachment the constructor put on each render node, so a hit on a render node
// leads back to the object that owns it.
QvmGraphicsNode* QvmGraphicsNode::getGraphicsNodeFromZODNode(ARenderNode* node)
{
    if (node == nullptr)
        return nullptr;
    return static_cast<QvmGraphicsNode*>(node->GetAttachmentVoidData(InterfaceID()));
}

// Own render nodes come first, then those of drawn children, depth first. A child that is not
// drawn is left out with its whole subtree. The list is never empty, and its raw pointers hold no
// references.
std::vector<ARenderNode*> QvmGraphicsNode::renderNodes() const
{
    std::vector<ARenderNode*> nodes;
    for (const AutoPtr<ARenderNode>& node : d->own)
        nodes.push_back(node.get());
    for (const QvmGraphicsNodePrivate::Child& child : d->children) {
        if (!child.drawn)
            continue;
        const std::vector<ARenderNode*> more = child.node->renderNodes();
        nodes.insert(nodes.end(), more.begin(), more.end());
    }
    return nodes;
}

// ---- scene ----

bool QvmGraphicsNode::addToScene(QvmScene* scene, SceneItemType type)
{
    if (scene == nullptr || !ValidType(type))
        return false;
    // Leaving comes first because removal needs the old item type, which noteScene() is about to
    // overwrite.
    if (getScene() != nullptr)
        removeFromScene();
    const bool added = scene->addGraphicsNode(this, type);
    // Recorded whatever the scene answered. If it did not take the node, getScene() still returns
    // null, since it checks the listing.
    noteScene(scene, type);
    return added;
}

void QvmGraphicsNode::addedToScene(QvmScene* scene, SceneItemType type)
{
    QvmScene* previous = getScene();
    // The same scene with another type also counts as a move, as items are removed under the type
    // they were recorded with.
    if (previous != nullptr && (previous != scene || d->sceneType != type)) {
        for (ARenderNode* node : renderNodes()) {
            if (ListedIn(node, previous))
                previous->removeSceneItem(node, d->sceneType);
        }
    }
    noteScene(scene, type);
}

void QvmGraphicsNode::removeFromScene()
{
    QvmScene* scene = getScene();
    if (scene != nullptr) {
        for (ARenderNode* node : renderNodes()) {
            // Checked one by one, since the scene may hold only some of the render nodes.
            if (ListedIn(node, scene))
                scene->removeSceneItem(node, d->sceneType);
        }
    }
    // Clears the scene for the drawn children too, but keeps the item type.
    noteScene(nullptr, d->sceneType);
}

void QvmGraphicsNode::leaveScene()
{
    // Only the own render nodes: the children have left already.
    if (d->scene != nullptr && ListedIn(d->own.front().get(), d->scene)) {
        for (const AutoPtr<ARenderNode>& node : d->own) {
            if (ListedIn(node.get(), d->scene))
                d->scene->removeSceneItem(node.get(), d->sceneType);
        }
    }
    d->scene = nullptr;
}

// Follows drawn children only, the same subtree that renderNodes() collects, so the records match
// what was put into or taken out of the scene.
void QvmGraphicsNode::noteScene(QvmScene* scene, SceneItemType type)
{
    d->scene = scene;
    d->sceneType = type;
    for (const QvmGraphicsNodePrivate::Child& child : d->children) {
        if (child.drawn)
            child.node->noteScene(scene, type);
    }
}

QvmScene* QvmGraphicsNode::getScene() const
{
    // The scene may have dropped our render nodes (cleared or destroyed);
    // the first render node tells, and is never dereferenced through the scene.
    if (d->scene == nullptr || !ListedIn(d->own.front().get(), d->scene))
        return nullptr;
    return d->scene;
}

SceneItemType QvmGraphicsNode::getSceneType() const
{
    return d->sceneType;
}

// ---- frame ----

void QvmGraphicsNode::setPosition(const vec3<float>& position)
{
    // The new position is in the parent's space, as getPosition() returns it, so the move is
    // turned back through transform before it is stored. If transform doubles sizes, a move of (4,
    // 0, 0) changes the stored position by (2, 0, 0), which transform doubles again. Without an
    // inverse the move is stored as it is.
    if (!FrameMath::IsFinite(position))
        return;
    const vec3<float> delta = position - getPosition();
    ADevMatrix inverse;
    const bool invertible = FrameMath::Inverse(d->transform, inverse);
    d->position += invertible ? inverse.TransformVector(delta) : delta;
    refreshWorld();
}

// Relative to the parent, not to the world: the parent's matrix is not included.
vec3<float> QvmGraphicsNode::getPosition() const
{
    return d->localMatrix().TransformPoint(getUntransformedPosition());
}

// Turns the node by the smallest rotation that brings its Z direction to the wanted one, given in
// the parent's space. A direction that cannot be normalised changes nothing.
void QvmGraphicsNode::setZDirection(const vec3<float>& direction)
{
    vec3<float> target;
    ADevMatrix inverse;
    FrameMath::Inverse(d->transform, inverse);
    vec3<float> current;
    if (!FrameMath::Normalized(inverse.TransformVector(direction), target)
        || !FrameMath::Normalized(d->frameMatrix().TransformVector(getUntransformedZDirection()), current))
        return;
    vec3<float> axis;
    float radians = 0.0f;
    FrameMath::SmallestRotation(current, target, axis, radians);
    // Must be computed before the axes turn, since frameMatrix() reads them.
    const vec3<float> centre = d->frameMatrix().TransformPoint(getUntransformedPosition());
    d->x = FrameMath::RotateVector(d->x, axis, radians);
    d->y = FrameMath::RotateVector(d->y, axis, radians);
    d->z = FrameMath::RotateVector(d->z, axis, radians);
    // The position swings around the centre so that the node turns in place. With an untransformed
    // position of (0, 0, 1), a default frame and Z turned to X, the position becomes (-1, 0, 1),
    // and the centre stays at (0, 0, 1).
    d->position = centre + FrameMath::RotateVector(d->position - centre, axis, radians);
    refreshWorld();
}

vec3<float> QvmGraphicsNode::getZDirection() const
{
    vec3<float> unit;
    FrameMath::Normalized(d->localMatrix().TransformVector(getUntransformedZDirection()), unit);
    return unit;
}

vec3<float> QvmGraphicsNode::getXDirection() const
{
    vec3<float> unit;
    FrameMath::Normalized(d->localMatrix().TransformVector(getUntransformedXDirection()), unit);
    return unit;
}

vec3<float> QvmGraphicsNode::getYDirection() const
{
    vec3<float> unit;
    FrameMath::Normalized(d->localMatrix().TransformVector(getUntransformedYDirection()), unit);
    return unit;
}

// X is kept and Y only fixes the plane: Z is their cross product, and Y is rebuilt at right
// angles. X (1, 0, 0) with Y (1, 1, 0) gives Z (0, 0, 1) and Y (0, 1, 0). Parallel directions have
// no cross product and are refused. The stored position stays, so the turn is about the frame's
// origin.
void QvmGraphicsNode::setXYDirections(const vec3<float>& x, const vec3<float>& y)
{
    ADevMatrix inverse;
    FrameMath::Inverse(d->transform, inverse);
    vec3<float> ux, uz;
    if (!FrameMath::Normalized(inverse.TransformVector(x), ux)
        || !FrameMath::Normalized(ux.cross(inverse.TransformVector(y)), uz))
        return;
    d->x = ux;
    d->z = uz;
    d->y = uz.cross(ux);
    refreshWorld();
}

// Untransformed length times the stretch of that axis by scale and transform; a length of 3 at
// scale 2 gives 6. The parent's scale is not counted. Y and Z work the same way.
float QvmGraphicsNode::getXLength() const
{
    return getUntransformedXLength() * d->localMatrix().TransformVector(getUntransformedXDirection()).length();
}

float QvmGraphicsNode::getYLength() const
{
    return getUntransformedYLength() * d->localMatrix().TransformVector(getUntransformedYDirection()).length();
}

float QvmGraphicsNode::getZLength() const
{
    return getUntransformedZLength() * d->localMatrix().TransformVector(getUntransformedZDirection()).length();
}

void QvmGraphicsNode::scaleUniformlyUsingZLength(float length)
{
    const float current = getZLength();
    // A node without extent along Z cannot be scaled to a length, and the division below needs a
    // positive value.
    if (!std::isfinite(length) || !(length > 0.0f) || !(current > 0.0f) || !std::isfinite(current))
        return;
    // Scaling by the ratio also allows for any stretch in transform: scale 2, current length 6 and
    // wanted length 9 give scale 3.
    setScale(d->scale * length / current);
}

void QvmGraphicsNode::setScale(float scale)
{
    // The negated comparison also catches NaN. A scale of zero would flatten the frame to a point.
    if (!std::isfinite(scale) || !(scale > 0.0f))
        return;
    d->scale = scale;
    refreshWorld();
}

float QvmGraphicsNode::getScale() const
{
    return d->scale;
}

// The axis lies in the parent's space, and the turn is added to transform, leaving the frame's own
// axes alone.
void QvmGraphicsNode::rotateBy(float radians, const Hwx::Objects::XLine<float>& axis)
{
    vec3<float> unit;
    if (!std::isfinite(radians) || !FrameMath::IsFinite(axis.Point) || !FrameMath::Normalized(axis.Direction, unit))
        return;
    transformBy(FrameMath::RotationAboutLine(axis.Point, unit, radians));
}

void QvmGraphicsNode::translateBy(const vec3<float>& offset)
{
    if (FrameMath::IsFinite(offset))
        setPosition(getPosition() + offset);
}

// Each new matrix acts after the earlier ones, so order matters: a shift by (1, 0, 0) and then a
// doubling about the origin puts the origin at (2, 0, 0), the reverse order at (1, 0, 0). Only an
// exact identity is skipped.
void QvmGraphicsNode::transformBy(const ADevMatrix& m, bool keepScale)
{
    (void)keepScale; // the node's own scale stays in both cases
    if (!FrameMath::IsFinite(m) || m.IsIdentity(0.0f))
        return;
    d->transform = ADevMatrix::Multiply(d->transform, m);
    refreshWorld();
}

// A given matrix is used as it stands, and its contents hold until the next refreshWorld() writes
// the computed matrix into that same object. Null goes back to a fresh matrix, filled at once.
void QvmGraphicsNode::setWorldMatrix(SharedMatrix* m)
{
    d->world = m != nullptr ? m : new SharedMatrix;
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->setWorldMatrix(d->world.get());
    if (m == nullptr)
        refreshWorld();
}

SharedMatrix* QvmGraphicsNode::getWorldMatrix() const
{
    return d->world.get();
}

ADevMatrix QvmGraphicsNode::getLocalMatrix() const
{
    return d->localMatrix();
}

void QvmGraphicsNode::refreshWorld()
{
    ADevMatrix world = d->localMatrix();
    if (d->parent != nullptr)
        world = ADevMatrix::Multiply(world, d->parent->d->world->matrix());
    // Written before the children are visited, because each child multiplies by its parent's
    // stored world matrix.
    d->world->setMatrix(world);
    // The render nodes hold their own billboard settings, so a following anchor has to be handed
    // to them again after each move.
    if (d->billboard && d->anchorFollowsNode) {
        d->billboard->AnchorPosition = world.TransformPoint(getUntransformedPosition());
        for (const AutoPtr<ARenderNode>& node : d->own)
            node->setBillboard(*d->billboard);
    }
    for (const QvmGraphicsNodePrivate::Child& child : d->children)
        child.node->refreshWorld();
    // Comes last, so an override finds this node and its children already in place.
    onFrameChanged();
}

void QvmGraphicsNode::onFrameChanged() {}

// ---- look ----

void QvmGraphicsNode::refreshDisplay()
{
    // Each node works out its state from its ancestors again, so a change to one flag must be
    // pushed through the whole subtree, undrawn children included.
    const bool visible = d->effectiveVisible();
    const bool pickable = d->effectivePickable();
    for (const AutoPtr<ARenderNode>& node : d->own) {
        node->setVisible(visible);
        node->setPickable(pickable);
    }
    for (const QvmGraphicsNodePrivate::Child& child : d->children)
        child.node->refreshDisplay();
}

void QvmGraphicsNode::setVisible(bool visible)
{
    d->visible = visible;
    refreshDisplay();
}

// The node's own flag, which can be true while an ancestor hides it. isPickable() answers in the
// same way.
bool QvmGraphicsNode::isVisible() const
{
    return d->visible;
}

void QvmGraphicsNode::setPickable(bool pickable)
{
    d->pickable = pickable;
    refreshDisplay();
}

bool QvmGraphicsNode::isPickable() const
{
    return d->pickable;
}

void QvmGraphicsNode::setColor(const vec4<float>& color)
{
    if (!FrameMath::IsFinite(color))
        return;
    // Stored before applyColor() runs, since an override may read getColor() instead of its
    // argument, as the grid does. Children lose their own colour here; one adopted later keeps its
    // colour until the next call.
    d->color = FrameMath::NormalizedColor(color);
    applyColor(d->color);
    for (const QvmGraphicsNodePrivate::Child& child : d->children)
        child.node->setColor(d->color);
}

void QvmGraphicsNode::applyColor(const vec4<float>& color)
{
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->setColor(color);
}

vec4<float> QvmGraphicsNode::getColor() const
{
    return d->color;
}

// Reaches only the own render nodes, whereas colour and render priority are also passed to the
// children.
void QvmGraphicsNode::participateInLighting(bool lit)
{
    d->lit = lit;
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->setLit(lit);
}

bool QvmGraphicsNode::isLit() const
{
    return d->lit;
}

void QvmGraphicsNode::setDoubleSided(bool doubleSided)
{
    d->doubleSided = doubleSided;
}

bool QvmGraphicsNode::isDoubleSided() const
{
    return d->doubleSided;
}

void QvmGraphicsNode::setRenderPriority(int priority)
{
    d->priority = priority;
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->setPriority(priority);
    for (const QvmGraphicsNodePrivate::Child& child : d->children)
        child.node->setRenderPriority(priority);
}

int QvmGraphicsNode::getRenderPriority() const
{
    return d->priority;
}

void QvmGraphicsNode::setBillboard(const Hwx::Graphics::Billboard& billboard)
{
    d->billboard = billboard;
    // The caller's anchor is now fixed, and refreshWorld() no longer moves it.
    d->anchorFollowsNode = false;
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->setBillboard(billboard);
}

// Points into this node's own storage, so it must not be kept beyond removeBillboard() or the
// node's life.
const Hwx::Graphics::Billboard* QvmGraphicsNode::getBillboard() const
{
    return d->billboard ? &*d->billboard : nullptr;
}

void QvmGraphicsNode::removeBillboard()
{
    d->billboard.reset();
    d->screenSizePixels = 0;
    d->anchorFollowsNode = false;
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->removeBillboard();
}

void QvmGraphicsNode::setConstantScreenSize(int pixels, float factor, const vec3<float>& anchor)
{
    if (pixels < 0 || !std::isfinite(factor) || !FrameMath::IsFinite(anchor))
        return;
    // Starts from the present billboard, if there is one, so that its other settings survive.
    Hwx::Graphics::Billboard billboard = d->billboard.value_or(Hwx::Graphics::Billboard());
    billboard.ConstantScreenSize = true;
    billboard.FixedScaleFactor = factor;
    billboard.AnchorPosition = anchor;
    d->billboard = billboard;
    d->screenSizePixels = pixels;
    d->anchorFollowsNode = false;
    for (const AutoPtr<ARenderNode>& node : d->own)
        node->setConstantScreenSize(pixels, factor, &anchor);
}

void QvmGraphicsNode::setConstantScreenSize(int pixels, float factor)
{
    const vec3<float> anchor = d->world->matrix().TransformPoint(getUntransformedPosition());
    setConstantScreenSize(pixels, factor, anchor);
    // Set after the call above, which clears it. From now on refreshWorld() keeps the anchor on
    // the node.
    d->anchorFollowsNode = true;
}

void QvmGraphicsNode::update()
{
    buildGeometry();
}

void QvmGraphicsNode::buildGeometry() {}

// ---- untransformed geometry ----

vec3<float> QvmGraphicsNode::getUntransformedPosition() const
{
    // Like the directions below, a default for geometry built around the origin; an override's
    // value goes through the same matrices.
    return vec3<float>(0, 0, 0);
}

vec3<float> QvmGraphicsNode::getUntransformedXDirection() const
{
    return vec3<float>(1, 0, 0);
}

vec3<float> QvmGraphicsNode::getUntransformedYDirection() const
{
    return vec3<float>(0, 1, 0);
}

vec3<float> QvmGraphicsNode::getUntransformedZDirection() const
{
    return vec3<float>(0, 0, 1);
}

float QvmGraphicsNode::getUntransformedXLength() const
{
    // Measures the first own render node only, so further render nodes and children add nothing.
    // Empty bounds give 0.
    return Extent(d->own.front()->localBounds(), 0);
}

float QvmGraphicsNode::getUntransformedYLength() const
{
    return Extent(d->own.front()->localBounds(), 1);
}

float QvmGraphicsNode::getUntransformedZLength() const
{
    return Extent(d->own.front()->localBounds(), 2);
}

// ---- render nodes and children ----

ARenderNode* QvmGraphicsNode::ownRenderNode(int index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || size_t(index) >= d->own.size())
        return nullptr;
    return d->own[size_t(index)].get();
}

int QvmGraphicsNode::ownRenderNodeCount() const
{
    return int(d->own.size());
}

// An index out of range is ignored.
void QvmGraphicsNode::setOwnGeometry(int index, std::shared_ptr<const ARenderNode::Geometry> geometry)
{
    if (ARenderNode* node = ownRenderNode(index))
        node->setGeometry(std::move(geometry));
}

void QvmGraphicsNode::adoptChild(QvmGraphicsNode* child, bool drawn, bool pickableWithParent,
                                 const Hwx::Objects::Intern* key)
{
    // A node has at most one parent; it must be released before another can adopt it.
    if (child == nullptr || child == this || child->d->parent != nullptr)
        return;
    // Catches a root being adopted by its own descendant, which the parent test above lets
    // through. Such a loop would make the recursive refreshes endless.
    for (const QvmGraphicsNode* p = this; p != nullptr; p = p->d->parent) {
        if (p == child)
            return; // a cycle
    }
    // Takes the reference that keeps the child alive. The key is stored by address, so it must
    // outlive the entry, as the static InterfaceID() values do.
    d->children.push_back({AutoPtr<QvmGraphicsNode>(child), drawn, key});
    child->d->parent = this;
    child->d->pickableWithParent = pickableWithParent;
    if (key != nullptr)
        child->SetVoidAttachment(*key, this);
    // Both refreshes read the parent link and the pick flag, so those are set first.
    child->refreshWorld();
    child->refreshDisplay();
    if (drawn) {
        if (QvmScene* scene = getScene())
            child->addToScene(scene, d->sceneType);
    }
}

void QvmGraphicsNode::releaseChildren()
{
    std::vector<QvmGraphicsNodePrivate::Child> children;
    // The list is emptied first, so this node no longer counts the children as its own while they
    // are being detached. A second call, such as the base destructor's after a subclass's, finds
    // nothing to do.
    children.swap(d->children);
    for (QvmGraphicsNodePrivate::Child& child : children) {
        if (child.drawn)
            child.node->removeFromScene();
        if (child.key != nullptr)
            child.node->RemoveAttachment(*child.key);
        child.node->d->parent = nullptr;
        child.node->d->pickableWithParent = true;
        // With the parent link cleared, the child's local matrix becomes its world matrix, and
        // only its own flags decide its display.
        child.node->refreshWorld();
        child.node->refreshDisplay();
    }
    children.clear(); // the references go last
}

// Includes children that are not drawn. The pointers hold no references.
std::vector<QvmGraphicsNode*> QvmGraphicsNode::children() const
{
    std::vector<QvmGraphicsNode*> nodes;
    for (const QvmGraphicsNodePrivate::Child& child : d->children)
        nodes.push_back(child.node.get());
    return nodes;
}

QvmGraphicsNode* QvmGraphicsNode::parentNode() const
{
    return d->parent;
}

} // namespace Mavix::Graphics
