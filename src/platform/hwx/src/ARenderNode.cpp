#include <Hwx/Graphics/ARenderNode.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/SharedMatrix.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace Hwx::Graphics {

class ARenderNodePrivate {
public:
    mutable std::mutex mutex;
    std::shared_ptr<const ARenderNode::Geometry> geometry;
    Objects::AutoPtr<Objects::SharedMatrix> matrix;
    vec4<float> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = true;
    bool pickable = true;
    bool lit = true;
    float lineWidth = 1.0f;
    int32_t priority = ARenderNode::PriorityDefault;
    std::optional<Billboard> billboard;
    int screenSizePixels = 0;
    Objects::AutoPtr<ARenderNode> pickProxy;
    std::vector<ASceneContainer*> scenes;
    std::atomic<uint64_t> version{1};
};

namespace {

const Objects::ADevMatrix& IdentityMatrix()
{
    static const Objects::ADevMatrix identity;
    return identity;
}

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

ARenderNode::ARenderNode() : d(std::make_unique<ARenderNodePrivate>()) {}

ARenderNode::~ARenderNode()
{
    std::vector<ASceneContainer*> scenes;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        scenes.swap(d->scenes);
    }
    for (ASceneContainer* scene : scenes)
        scene->detachNode(this);
}

void ARenderNode::bumpVersion()
{
    d->version.fetch_add(1, std::memory_order_acq_rel);
}

void ARenderNode::setGeometry(std::shared_ptr<const Geometry> g)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->geometry = std::move(g);
    }
    bumpVersion();
}

std::shared_ptr<const ARenderNode::Geometry> ARenderNode::geometry() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->geometry;
}

const Objects::ADevMatrix& ARenderNode::worldMatrix() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->matrix ? d->matrix->matrix() : IdentityMatrix();
}

Objects::SharedMatrix* ARenderNode::sharedWorldMatrix() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->matrix.get();
}

void ARenderNode::setWorldMatrix(Objects::SharedMatrix* m)
{
    Objects::AutoPtr<Objects::SharedMatrix> old;   // released outside the lock
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        old = d->matrix;
        d->matrix = m;
    }
    bumpVersion();
}

vec4<float> ARenderNode::color() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->color;
}

void ARenderNode::setColor(const vec4<float>& c)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->color = c;
    }
    bumpVersion();
}

bool ARenderNode::isVisible() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->visible;
}

void ARenderNode::setVisible(bool visible)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->visible = visible;
    }
    bumpVersion();
}

bool ARenderNode::isPickable() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pickable;
}

void ARenderNode::setPickable(bool pickable)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->pickable = pickable;
    }
    bumpVersion();
}

bool ARenderNode::isLit() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->lit;
}

void ARenderNode::setLit(bool lit)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->lit = lit;
    }
    bumpVersion();
}

float ARenderNode::lineWidth() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->lineWidth;
}

void ARenderNode::setLineWidth(float width)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->lineWidth = width;
    }
    bumpVersion();
}

int32_t ARenderNode::priority() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->priority;
}

void ARenderNode::setPriority(int32_t priority)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->priority = priority;
    }
    bumpVersion();
}

const Billboard* ARenderNode::billboard() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->billboard ? &*d->billboard : nullptr;
}

void ARenderNode::setBillboard(const Billboard& b)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->billboard = b;
    }
    bumpVersion();
}

void ARenderNode::removeBillboard()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->billboard.reset();
        d->screenSizePixels = 0;
    }
    bumpVersion();
}

void ARenderNode::setConstantScreenSize(int pixels, float factor, const vec3<float>* anchor)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        Billboard b = d->billboard.value_or(Billboard());
        b.ConstantScreenSize = true;
        b.FixedScaleFactor = factor;
        if (anchor != nullptr) {
            b.AnchorPosition = *anchor;
        } else {
            const Objects::ADevMatrix& m = d->matrix ? d->matrix->matrix() : IdentityMatrix();
            b.AnchorPosition = vec3<float>(m.M41, m.M42, m.M43);
        }
        d->billboard = b;
        d->screenSizePixels = pixels;
    }
    bumpVersion();
}

int ARenderNode::screenSizePixels() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->screenSizePixels;
}

ARenderNode* ARenderNode::pickProxy() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pickProxy.get();
}

void ARenderNode::setPickProxy(ARenderNode* proxy)
{
    Objects::AutoPtr<ARenderNode> old;   // released outside the lock
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        old = d->pickProxy;
        d->pickProxy = proxy != this ? proxy : nullptr;
    }
    bumpVersion();
}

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

Objects::SBox3 ARenderNode::bounds() const
{
    const Objects::SBox3 local = localBounds();
    if (local.IsEmpty())
        return local;
    Objects::ADevMatrix m;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->matrix)
            m = d->matrix->matrix();
    }
    Objects::SBox3 box;
    for (int corner = 0; corner < 8; ++corner) {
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
    return d->version.load(std::memory_order_acquire);
}

const std::vector<ASceneContainer*>& ARenderNode::scenes() const
{
    return d->scenes;
}

void ARenderNode::noteAddedTo(ASceneContainer* scene)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (std::find(d->scenes.begin(), d->scenes.end(), scene) == d->scenes.end())
        d->scenes.push_back(scene);
}

void ARenderNode::noteRemovedFrom(ASceneContainer* scene)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->scenes.erase(std::remove(d->scenes.begin(), d->scenes.end(), scene), d->scenes.end());
}

} // namespace Hwx::Graphics
