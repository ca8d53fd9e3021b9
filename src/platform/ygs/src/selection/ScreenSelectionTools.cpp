/*
 * Turns pointer positions and outlines in view pixels into lists of model faces. A window, polygon
 * or brush call clears the last result, captures how the model is seen at that moment, builds a
 * pixel region and hands both to the ScreenSelection functions. The list stays in m_state.faces,
 * where selectedFaces() reads it. The shared state keeps the face geometry between calls, so only
 * a changed ray scene costs a rebuild. Hovering just casts a ray and leaves the list alone.
 */
#include "selection/ScreenSelectionTools.h"

#include "model/ModelHolder.h"
#include "pick/ScenePicking.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IDefectSelectionTool.h>
#include <Mavix/Graphics/ISmartSelectionTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {

IWindowSelectionTool::~IWindowSelectionTool() = default;
IPolygonSelectionTool::~IPolygonSelectionTool() = default;
IWrapAroundFaceSelectionTool::~IWrapAroundFaceSelectionTool() = default;

namespace {

using Vec3 = Objects::Vector3<float>;

bool FinitePoint(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

// The context is written only after each check has passed, so a false return leaves it as the
// caller made it.
bool ViewSelectionState::capture(SelectionContext& context)
{
    if (m_viewport == nullptr)
        return false;
    auto* scene = dynamic_cast<QvmScene*>(m_viewport->getScene());
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> main =
        scene != nullptr ? scene->getMainModelInternal() : nullptr;
    auto* model = dynamic_cast<QvmModel*>(main.get());
    const CameraController* camera = m_viewport->cameraController();
    if (model == nullptr || camera == nullptr)
        return false;
    std::shared_ptr<const RayScene> rays = AcquireRayScene(*model->holder());
    if (!rays)
        return false;
    // The cached geometry owns its ray scene, so that scene's address cannot be reused while it is
    // cached; equal pointers therefore mean the same scene.
    if (!m_geometry || m_geometry->raysPointer() != rays)
        m_geometry = ScreenSelection::FaceGeometry::Of(rays);
    context.geometry = m_geometry;
    context.modelView.toWorld = Objects::Matrix4<float>(main->worldMatrix());
    context.modelView.view = camera->getViewMatrix();
    context.modelView.projection = camera->getProjectionMatrix();
    context.modelView.width = float(camera->viewWidth());
    context.modelView.height = float(camera->viewHeight());
    context.modelView.perspective = camera->isPerspectiveProjection();
    const Hwx::Objects::AutoPtr<QvmSelectionSet> isolation = m_viewport->selectionManager()->getIsolationSet();
    // Kept apart from the list because an isolation set may hold no face of this model.
    // shownFaces() then points to an empty list, which admits nothing, while null admits every
    // face.
    context.isolated = bool(isolation);
    context.shown = isolation ? isolation->faces(main.get()) : std::vector<uint32_t>();
    return true;
}

bool ViewSelectionState::rayAt(float x, float y, Objects::Ray3<float>& ray) const
{
    const CameraController* camera = m_viewport != nullptr ? m_viewport->cameraController() : nullptr;
    return camera != nullptr && FinitePoint(x, y) && camera->rayThroughPixel(x, y, ray);
}

// The body is visible only in this source file, so an interface whose tool is defined elsewhere
// needs an explicit instantiation below to link.
template<class Interface>
bool ViewSelectionTool<Interface>::hoverAt(float x, float y)
{
    Objects::Ray3<float> ray;
    if (!m_state.rayAt(x, y, ray))
        return false;
    // A true rayAt implies a viewport, so it is used here without another check.
    auto* scene = dynamic_cast<QvmScene*>(m_state.viewport()->getScene());
    SurfaceHit hit;
    return PickModelSurface(scene, ray, m_state.visibleOnly, hit, m_state.viewport()->selectionManager());
}

// The smart and the defect selection tools are defined apart from the others.
template bool ViewSelectionTool<ISmartSelectionTool>::hoverAt(float x, float y);
template bool ViewSelectionTool<IDefectSelectionTool>::hoverAt(float x, float y);

WindowSelectionTool::WindowSelectionTool(Viewport* viewport)
    : ViewSelectionTool(EQvmToolKind::WindowSelection, viewport)
{}

void WindowSelectionTool::selectInsideWindow(const Objects::Vector2<float>& from, const Objects::Vector2<float>& to)
{
    // Cleared before the checks, so a non-finite corner or a failed capture leaves an empty
    // selection rather than the previous one.
    m_state.faces.clear();
    SelectionContext context;
    if (!FinitePoint(from.x, from.y) || !FinitePoint(to.x, to.y) || !m_state.capture(context))
        return;
    m_state.faces =
        ScreenSelection::FacesInRegion(*context.geometry, context.modelView, ScreenSelection::Rectangle(from, to),
                                       m_state.visibleOnly, context.shownFaces());
}

PolygonSelectionTool::PolygonSelectionTool(Viewport* viewport)
    : ViewSelectionTool(EQvmToolKind::PolygonSelection, viewport)
{}

void PolygonSelectionTool::selectInsidePolygon(const Objects::Point2fList& polygon)
{
    m_state.faces.clear();
    // An empty list counts as finite here; the region built from it contains nothing.
    const bool finite =
        std::all_of(polygon.begin(), polygon.end(), [](const auto& p) { return FinitePoint(p.x, p.y); });
    SelectionContext context;
    if (!finite || !m_state.capture(context))
        return;
    m_state.faces =
        ScreenSelection::FacesInRegion(*context.geometry, context.modelView, ScreenSelection::Polygon(polygon),
                                       m_state.visibleOnly, context.shownFaces());
}

BrushSelectionTool::BrushSelectionTool(Viewport* viewport)
    : ViewSelectionTool(EQvmToolKind::WrapAroundFaceSelection, viewport)
{}

int32_t BrushSelectionTool::onStart()
{
    SelectionContext context;
    if (m_state.capture(context))
        context.geometry->neighbours(0, m_state.faces); // builds the vertex-face table
    // The neighbours call used this list as scratch space, so it must not remain as a selection.
    // Starting succeeds without a model too, since each dab captures again.
    m_state.faces.clear();
    return eOpSuccess;
}

void BrushSelectionTool::setBrushSize(float size)
{
    // std::clamp would hand a NaN back unchanged, as both its comparisons are false. Infinities
    // may pass, because they end at one of the limits.
    if (std::isnan(size))
        return;
    m_size = std::clamp(size, kMinBrushSize, kMaxBrushSize);
}

void BrushSelectionTool::adjustCreaseThreshold(float delta)
{
    // The threshold is a cosine, so a larger value is stricter. From the initial -1, two steps of
    // 0.5 give 0, which admits normals up to 90 degrees from the seed's.
    if (std::isfinite(delta))
        m_crease = std::clamp(m_crease + delta, -1.0f, 1.0f);
}

// Reports the latest successful hit, whether from hovering or painting. A later miss does not
// erase it, and without a hit the outputs stay untouched.
bool BrushSelectionTool::lastHit(Vec3& point, Vec3& normal) const
{
    if (!m_hasHit)
        return false;
    point = m_hitPoint;
    normal = m_hitNormal;
    return true;
}

bool BrushSelectionTool::hit(float x, float y, uint32_t& face)
{
    Objects::Ray3<float> ray;
    if (!m_state.rayAt(x, y, ray))
        return false;
    auto* scene = dynamic_cast<QvmScene*>(m_state.viewport()->getScene());
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> main =
        scene != nullptr ? scene->getMainModelInternal() : nullptr;
    SurfaceHit surface;
    const Hwx::Objects::AutoPtr<QvmSelectionSet> isolation = m_state.viewport()->selectionManager()->getIsolationSet();
    if (!main
        || !PickModelItem(main.get(), ray, m_state.visibleOnly, isolation.get(), std::numeric_limits<float>::infinity(),
                          surface))
        return false;
    face = surface.face;
    m_hasHit = true;
    m_hitPoint = surface.point;
    m_hitNormal = surface.normal;
    return true;
}

bool BrushSelectionTool::hoverAt(float x, float y)
{
    uint32_t face = 0;
    return hit(x, y, face);
}

void BrushSelectionTool::paintAt(float x, float y)
{
    m_state.faces.clear();
    SelectionContext context;
    uint32_t face = 0;
    // The order matters: a suspended tool casts no ray, so lastHit keeps its values, and the
    // geometry is captured only when there is a seed face.
    if (m_state.suspended || !hit(x, y, face) || !m_state.capture(context))
        return;
    m_state.faces = ScreenSelection::ConnectedFacesInRegion(
        *context.geometry, context.modelView, ScreenSelection::Disc(x, y, m_size), face, m_crease, m_state.visibleOnly,
        context.shownFaces(), m_type == eBrushBoundary);
}

} // namespace Mavix::Graphics
