/*
 * Shows one flat grid node whose spacing and extent are fixed here, while origin and axes come
 * from the caller. Everything goes through setCoordinateSystem: it makes the node on first use,
 * and init calls it with the world X and Y axes, so the grid exists once init has run. Presses are
 * declined, and a release reports no movement.
 */
#include "CoordinateGridWidget.h"

#include <ui_widgets/nodes/QvmGridPlaneNode.h>

#include <cmath>

namespace Kvl::UiWidget {

namespace {

constexpr float kSpacing = 1.0f;
constexpr unsigned int kHalfCount = 10;

// A zero vector comes back unchanged, which avoids dividing by zero. (3, 0, 4) has length 5 and
// becomes (0.6, 0, 0.8).
Hwx::vec3<float> Normalised(const Hwx::vec3<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Hwx::vec3<float>(v.x / length, v.y / length, v.z / length) : v;
}

} // namespace

CoordinateGridWidget* CoordinateGridWidget::createWidget3D(Widget3DEventHandler* handler,
                                                           Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new CoordinateGridWidget(handler, sceneItemType));
}

CoordinateGridWidget::CoordinateGridWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

void CoordinateGridWidget::init()
{
    setCoordinateSystem({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
}

bool CoordinateGridWidget::mouseDown(const Widget3DMouseEvent&)
{
    return false;
}

Hwx::Objects::ADevMatrix CoordinateGridWidget::mouseUp(const Widget3DMouseEvent&)
{
    return Hwx::Objects::ADevMatrix::Identity();
}

void CoordinateGridWidget::createGridPlane()
{
    clearGraphicsNodes();
    for (IWidget3D* child : getChildren())
        removeWidget(child);
    m_gridPlane = QvmGridPlaneNode::createGraphicsNode();
    addGraphicsNode(m_gridPlane);
    m_gridPlane->ReleaseRef(); // the node list holds it
}

void CoordinateGridWidget::setCoordinateSystem(const Hwx::vec3<float>& origin, const Hwx::vec3<float>& xAxis,
                                               const Hwx::vec3<float>& yAxis)
{
    // Only the first call builds the node; later calls reconfigure the same one, so a pointer from
    // gridPlane() still refers to the current grid.
    if (m_gridPlane == nullptr)
        createGridPlane();
    m_gridPlane->configureGrid(origin, Normalised(xAxis), Normalised(yAxis), kSpacing, kHalfCount);
}

QvmGridPlaneNode* CoordinateGridWidget::gridPlane() const
{
    return m_gridPlane;
}

} // namespace Kvl::UiWidget
