/*
 * Holds the drawing state of a scene node and computes its bounds. The state sits in a private
 * object behind a mutex; the property setters change it under the lock and then bump an atomic
 * version, so a reader can detect changes by comparing numbers. The bump happens even if the new
 * value equals the old one. The node also keeps a list of the containers it is in, and its
 * destructor detaches it from each of them.
 */
#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Graphics/ARenderNodePrivate.h>
#include <Hwx/Objects/SharedMatrix.h>

#include <algorithm>
#include <mutex>

namespace Hwx::Graphics {

namespace {

// A static object, so that worldMatrix can return a reference even when the node has no matrix.
const Objects::ADevMatrix& IdentityMatrix()
{
    static const Objects::ADevMatrix identity;
    return identity;
}

// An empty box takes the point as both corners, whatever values it held. The box of a single point
// has Min equal to Max and is not empty, so the next point extends it.
void Grow(Objects::SBox3& box, const vec3<double>& p)
{
    if (box.IsEmpty()) {
        box.Min = p;
        box.Max = p;
        return;
    }
    box.Min = vec3<double>(std::min(box.Min.x, p.x), std::min(box.Min.y, p.y), std::min(box.Min.z, p.z));
    box.Max = vec3<double>(std::max(box.Max.x, p.x), std::max(box.Max.y, p.y), std::max(box.Max.z, p.z));
}

} // namespace

ARenderNodePrivate::~ARenderNodePrivate() = default;

ARenderNode::ARenderNode() : ARenderNode(*new ARenderNodePrivate) {}

// The node takes ownership of dd and deletes it in the destructor, so dd must come from new.
ARenderNode::ARenderNode(ARenderNodePrivate& dd) : d_ptr(&dd) {}

ARenderNode::~ARenderNode()
{
    std::vector<ASceneContainer*> scenes;
    {
        // The list is taken out under the lock but walked without it: a container that answers
        // detachNode with noteRemovedFrom would otherwise wait on a mutex this thread already
        // holds.
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        scenes.swap(d_ptr->scenes);
    }
    for (ASceneContainer* scene : scenes)
        scene->detachNode(this);
    delete d_ptr;
}

void ARenderNode::bumpVersion()
{
    d_ptr->version.fetch_add(1, std::memory_order_acq_rel);
}

void ARenderNode::setGeometry(std::shared_ptr<const Geometry> g)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->geometry = std::move(g);
    }
    bumpVersion();
}

// The returned shared pointer keeps the geometry alive for the caller even if setGeometry replaces
// it meanwhile.
std::shared_ptr<const ARenderNode::Geometry> ARenderNode::geometry() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->geometry;
}

const Objects::ADevMatrix& ARenderNode::worldMatrix() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->matrix ? d_ptr->matrix->matrix() : IdentityMatrix();
}

Objects::SharedMatrix* ARenderNode::sharedWorldMatrix() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->matrix.get();
}

// Takes a reference to m; null puts the node back to the identity. A later setMatrix on the shared
// matrix moves the node but bumps only the matrix's own version, not the node's.
void ARenderNode::setWorldMatrix(Objects::SharedMatrix* m)
{
    Objects::AutoPtr<Objects::SharedMatrix> old; // released outside the lock
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        // This extra reference keeps the assignment below from being the last release, so a
        // deletion can only happen when old goes out of scope, after the mutex is free.
        old = d_ptr->matrix;
        d_ptr->matrix = m;
    }
    bumpVersion();
}

vec4<float> ARenderNode::color() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->color;
}

void ARenderNode::setColor(const vec4<float>& c)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->color = c;
    }
    bumpVersion();
}

bool ARenderNode::isVisible() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->visible;
}

void ARenderNode::setVisible(bool visible)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->visible = visible;
    }
    bumpVersion();
}

bool ARenderNode::isPickable() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->pickable;
}

void ARenderNode::setPickable(bool pickable)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->pickable = pickable;
    }
    bumpVersion();
}

bool ARenderNode::isLit() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->lit;
}

void ARenderNode::setLit(bool lit)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->lit = lit;
    }
    bumpVersion();
}

float ARenderNode::lineWidth() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->lineWidth;
}

void ARenderNode::setLineWidth(float width)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->lineWidth = width;
    }
    bumpVersion();
}

int32_t ARenderNode::priority() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->priority;
}

void ARenderNode::setPriority(int32_t priority)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->priority = priority;
    }
    bumpVersion();
}

const Billboard* ARenderNode::billboard() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->billboard ? &*d_ptr->billboard : nullptr;
}

void ARenderNode::setBillboard(const Billboard& b)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->billboard = b;
    }
    bumpVersion();
}

void ARenderNode::removeBillboard()
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        d_ptr->billboard.reset();
        // The pixel size belongs to the constant screen size set up by setConstantScreenSize, so
        // it goes with the billboard.
        d_ptr->screenSizePixels = 0;
    }
    bumpVersion();
}

void ARenderNode::setConstantScreenSize(int pixels, float factor, const vec3<float>* anchor)
{
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        // Starts from the current billboard, if there is one, so its other settings survive.
        Billboard b = d_ptr->billboard.value_or(Billboard());
        b.ConstantScreenSize = true;
        b.FixedScaleFactor = factor;
        if (anchor != nullptr) {
            b.AnchorPosition = *anchor;
        } else {
            // Without an anchor, the translation of the current matrix is used, or the origin if
            // there is none. It is copied once, so moving the matrix later does not move the
            // anchor. The matrix is read directly because worldMatrix() would lock the same mutex
            // again.
            const Objects::ADevMatrix& m = d_ptr->matrix ? d_ptr->matrix->matrix() : IdentityMatrix();
            b.AnchorPosition = vec3<float>(m.M41, m.M42, m.M43);
        }
        d_ptr->billboard = b;
        d_ptr->screenSizePixels = pixels;
    }
    bumpVersion();
}

int ARenderNode::screenSizePixels() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->screenSizePixels;
}

ARenderNode* ARenderNode::pickProxy() const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->pickProxy.get();
}

void ARenderNode::setPickProxy(ARenderNode* proxy)
{
    Objects::AutoPtr<ARenderNode> old; // released outside the lock
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        old = d_ptr->pickProxy;
        // A node that is its own proxy would hold a reference to itself and never reach a count of
        // zero, so this case is stored as no proxy.
        d_ptr->pickProxy = proxy != this ? proxy : nullptr;
    }
    bumpVersion();
}

// Empty when there is no geometry, when it has no positions, or when it is in screen space.
Objects::SBox3 ARenderNode::localBounds() const
{
    std::shared_ptr<const Geometry> g = geometry();
    Objects::SBox3 box;
    if (!g || g->screenSpace)
        return box;
    for (const vec3<float>& p : g->positions)
        Grow(box, vec3<double>(p.x, p.y, p.z));
    return box;
}

// Transforms the eight corners of the local box and bounds the results. Under a rotation this box
// can be larger than the tight bounds of the geometry, but it needs only eight transforms after
// the local pass.
Objects::SBox3 ARenderNode::bounds() const
{
    const Objects::SBox3 local = localBounds();
    if (local.IsEmpty())
        return local;
    // Copied under the lock so the corner loop runs without it; stays the identity when the node
    // has no matrix.
    Objects::ADevMatrix m;
    {
        std::lock_guard<std::mutex> lock(d_ptr->mutex);
        if (d_ptr->matrix)
            m = d_ptr->matrix->matrix();
    }
    Objects::SBox3 box;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks Max or Min on one axis: corner 5 is binary 101,
        // giving Max.x, Min.y and Max.z.
        const vec3<float> p(float((corner & 1) ? local.Max.x : local.Min.x),
                            float((corner & 2) ? local.Max.y : local.Min.y),
                            float((corner & 4) ? local.Max.z : local.Min.z));
        const vec3<float> q = m.TransformPoint(p);
        Grow(box, vec3<double>(q.x, q.y, q.z));
    }
    return box;
}

uint64_t ARenderNode::version() const
{
    return d_ptr->version.load(std::memory_order_acquire);
}

const std::vector<ASceneContainer*>& ARenderNode::scenes() const
{
    return d_ptr->scenes;
}

void ARenderNode::noteAddedTo(ASceneContainer* scene)
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    // A container is listed once however often it is noted, so one noteRemovedFrom is enough to
    // drop it.
    if (std::find(d_ptr->scenes.begin(), d_ptr->scenes.end(), scene) == d_ptr->scenes.end())
        d_ptr->scenes.push_back(scene);
}

void ARenderNode::noteRemovedFrom(ASceneContainer* scene)
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    d_ptr->scenes.erase(std::remove(d_ptr->scenes.begin(), d_ptr->scenes.end(), scene), d_ptr->scenes.end());
}

} // namespace Hwx::Graphics
