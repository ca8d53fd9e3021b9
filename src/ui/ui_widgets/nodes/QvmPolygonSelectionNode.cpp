/*
 * Draws an editable polygon from three parts kept in step: the base polyline as outline, a second
 * polyline as fill, and a list of circles as handles. Edits go to the outline first; the others
 * follow only if it accepts an insertion or removal, and setPoints hands them the points it kept.
 * Fill and handles are not children but separate scene items, so scene and matrix calls are
 * repeated for each. The fill is made in init, which must run before the other calls.
 */
#include "QvmPolygonSelectionNode.h"

#include "NodeCreation.h"

#include <algorithm>
#include <cstddef>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;
using Vec3 = Hwx::vec3<float>;

namespace {

int g_liveSelections = 0;

constexpr float kLineWeight = 0.1f;
constexpr float kHandleScale = 3.0f;
constexpr int kHandlePriority = 16;

} // namespace

const Hwx::Objects::Intern& QvmPolygonSelectionNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmPolygonSelectionNode");
    return id;
}

QvmPolygonSelectionNode* QvmPolygonSelectionNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new QvmPolygonSelectionNode);
}

QvmPolygonSelectionNode* QvmPolygonSelectionNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&QvmPolygonSelectionNode::createGraphicsNode, scene, type);
}

int QvmPolygonSelectionNode::NetObjectCount()
{
    return g_liveSelections;
}

void QvmPolygonSelectionNode::IncreaseNetObjectCount()
{
    ++g_liveSelections;
}

void QvmPolygonSelectionNode::DecreaseNetObjectCount()
{
    --g_liveSelections;
}

const char* QvmPolygonSelectionNode::ClassName() const
{
    return "QvmPolygonSelectionNode";
}

void* QvmPolygonSelectionNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmPolyline2dNode::GetInterface(key);
}

QvmPolygonSelectionNode::QvmPolygonSelectionNode()
{
    IncreaseNetObjectCount();
}

// Gives back the one reference held on each handle and on the fill.
QvmPolygonSelectionNode::~QvmPolygonSelectionNode()
{
    for (QvmCircleNode* handle : m_handles)
        handle->ReleaseRef();
    // Still null if init never ran.
    if (m_fill != nullptr)
        m_fill->ReleaseRef();
    DecreaseNetObjectCount();
}

void QvmPolygonSelectionNode::init()
{
    QvmPolyline2dNode::init();
    setWeight(kLineWeight);
    setClosed(true);
    // The reference from creation is kept until the destructor. Only this copy is fillable, which
    // lets the fill have a colour apart from the outline's.
    m_fill = QvmPolyline2dNode::createGraphicsNode();
    m_fill->setWeight(kLineWeight);
    m_fill->setClosed(true);
    m_fill->setFillable(true);
    m_endPointsShown = true;
}

bool QvmPolygonSelectionNode::addToScene(QvmScene* scene, SceneItemType type)
{
    const bool added = QvmPolyline2dNode::addToScene(scene, type);
    m_fill->addToScene(scene, type);
    for (QvmCircleNode* handle : m_handles)
        handle->addToScene(scene, type);
    // The result speaks for the outline alone; what the fill and handles return is not looked at.
    return added;
}

void QvmPolygonSelectionNode::removeFromScene()
{
    QvmPolyline2dNode::removeFromScene();
    m_fill->removeFromScene();
    for (QvmCircleNode* handle : m_handles)
        handle->removeFromScene();
}

void QvmPolygonSelectionNode::setWorldMatrix(Hwx::Objects::SharedMatrix* m)
{
    QvmPolyline2dNode::setWorldMatrix(m);
    m_fill->setWorldMatrix(m);
    for (QvmCircleNode* handle : m_handles)
        handle->setWorldMatrix(m);
}

void QvmPolygonSelectionNode::setColor(const Hwx::vec4<float>& color)
{
    QvmPolyline2dNode::setColor(color);
    for (QvmCircleNode* handle : m_handles)
        handle->setColor(color);
}

// The caller takes over the new circle's reference and must store it in m_handles, where
// releaseHandles and the destructor find it.
QvmCircleNode* QvmPolygonSelectionNode::makeHandle(const Vec3& point) const
{
    QvmCircleNode* handle = QvmCircleNode::createGraphicsNode();
    handle->setFillable(true);
    handle->setColor(getColor());
    handle->setVisible(true);
    handle->setRenderPriority(kHandlePriority);
    placeHandle(handle, point);
    // With the outline in no scene yet, the handle waits in the list until addToScene brings it
    // along.
    if (QvmScene* scene = getScene())
        handle->addToScene(scene, eSceneItemDisplayAid);
    return handle;
}

// Places the circle through its billboard's screen position, not its transform, so the point is
// read as pixels. The billboard is replaced whole, so this serves new and moved handles alike.
void QvmPolygonSelectionNode::placeHandle(QvmCircleNode* handle, const Vec3& point)
{
    Hwx::Graphics::Billboard billboard;
    billboard.ScreenPosition = point;
    billboard.UseScreenPosition = true;
    billboard.FixedScaleFactor = kHandleScale;
    handle->setBillboard(billboard);
}

// Keeps the first handles and releases the rest: with 5 handles, from 3 releases numbers 3 and 4.
// With from 7 nothing is released, and the min stops resize from appending null pointers.
void QvmPolygonSelectionNode::releaseHandles(size_t from)
{
    for (size_t i = from; i < m_handles.size(); ++i)
        m_handles[i]->ReleaseRef(); // the last reference: it leaves the scene
    m_handles.resize(std::min(from, m_handles.size()));
}

bool QvmPolygonSelectionNode::insertPointAtIndex(int index, const Vec3& point)
{
    if (!QvmPolyline2dNode::insertPointAtIndex(index, point))
        return false;
    if (m_endPointsShown) {
        // The list can be shorter than the points, as those added while handles are hidden get
        // none; the clamp keeps the insert position within it.
        const size_t at = std::min(size_t(index), m_handles.size());
        m_handles.insert(m_handles.begin() + std::ptrdiff_t(at), makeHandle(point));
    }
    m_fill->insertPointAtIndex(index, point);
    return true;
}

bool QvmPolygonSelectionNode::removePointAtIndex(int index)
{
    if (!QvmPolyline2dNode::removePointAtIndex(index))
        return false;
    m_fill->removePointAtIndex(index);
    if (m_endPointsShown && size_t(index) < m_handles.size()) {
        // Taken out before the erase, which removes the list's copy of the pointer still needed
        // for the release.
        QvmCircleNode* handle = m_handles[size_t(index)];
        m_handles.erase(m_handles.begin() + index);
        handle->ReleaseRef(); // the last reference: it leaves the scene
    }
    return true;
}

void QvmPolygonSelectionNode::removeAllPoints()
{
    QvmPolyline2dNode::removeAllPoints();
    m_fill->removeAllPoints();
    releaseHandles(0);
}

bool QvmPolygonSelectionNode::setPoints(const std::vector<Vec3>& points)
{
    const bool allFinite = QvmPolyline2dNode::setPoints(points);
    // The outline's own list, not the argument, is the source from here on, so a point the base
    // left out gets no handle.
    const std::vector<Vec3>& kept = getMathModel();
    m_fill->setPoints(kept);
    // Handles stand for the points there are: hidden ones would keep old places.
    const size_t wanted = m_endPointsShown ? kept.size() : 0;
    // Existing handles are reused. Going from 5 points to 3 releases two and moves three; going
    // from 2 to 4 moves two and makes two. Trimming first keeps the index into kept in range
    // below.
    releaseHandles(wanted);
    for (size_t i = 0; i < m_handles.size(); ++i)
        placeHandle(m_handles[i], kept[i]);
    while (m_handles.size() < wanted)
        m_handles.push_back(makeHandle(kept[m_handles.size()]));
    return allFinite;
}

// Separate from setColor, which leaves the fill as it is.
void QvmPolygonSelectionNode::setFillableColor(const Hwx::vec4<float>& color)
{
    m_fill->setColor(color);
}

Hwx::vec4<float> QvmPolygonSelectionNode::getFillableColor() const
{
    return m_fill->getColor();
}

// Changes visibility only. Points added while hidden still lack handles after showing again, until
// the next setPoints makes them.
void QvmPolygonSelectionNode::showEndPoints(bool show)
{
    m_endPointsShown = show;
    for (QvmCircleNode* handle : m_handles)
        handle->setVisible(show);
}

bool QvmPolygonSelectionNode::areEndPointsShown() const
{
    return m_endPointsShown;
}

// Counts the handles held, hidden ones included, which can differ from the number of points.
size_t QvmPolygonSelectionNode::handleCount() const
{
    return m_handles.size();
}

} // namespace Kvl::UiWidget
