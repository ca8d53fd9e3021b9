/*
 * Shows a clickable camera symbol whose colour follows mouseEnter() and mouseLeave(). The click is
 * decided in mouseUp(), after the base class has handled the release, and is signalled only if the
 * widget is not silenced.
 */
#include "CameraWidget.h"

#include "WidgetUnderPixel.h"

#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;

namespace {

const wchar_t* const kCameraMeshPath = L":resources/meshes/3d_camera.obj";

// The symbol's mesh, or a cone of the node library's size when the mesh cannot be read.
Mavix::Graphics::QvmGraphicsNode* createSymbol(bool& isMesh)
{
    Mavix::Graphics::QvmMeshNode* mesh = Mavix::Graphics::QvmMeshNode::createGraphicsNode();
    isMesh = mesh->loadFromFileSynchronously(kCameraMeshPath);
    if (isMesh)
        return mesh;
    mesh->ReleaseRef();
    return Mavix::Graphics::QvmConeNode::createGraphicsNode();
}

} // namespace

CameraWidget* CameraWidget::createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new CameraWidget(handler, sceneItemType));
}

CameraWidget::CameraWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : MouseTrackingWidget(handler, sceneItemType)
{}

CameraWidget::~CameraWidget() = default;

void CameraWidget::init()
{
    Mavix::Graphics::QvmGraphicsNode* symbol = createSymbol(m_hasCameraMesh);
    addGraphicsNode(symbol);
    symbol->ReleaseRef(); // the node list holds it
    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(112, 173, 193, 100%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(141, 189, 205, 100%)")));
    setColor(getInactiveColor());
}

bool CameraWidget::hasCameraMesh() const
{
    return m_hasCameraMesh;
}

bool CameraWidget::mouseEnter(const Widget3DMouseEvent&)
{
    setColor(getHighlightColor());
    return false;
}

bool CameraWidget::mouseLeave(const Widget3DMouseEvent&)
{
    setColor(getInactiveColor());
    return false;
}

bool CameraWidget::mouseDown(const Widget3DMouseEvent& event)
{
    return event.buttons().testFlag(Qt::LeftButton);
}

// Overrides the base class so that dragging with the button held leaves the symbol in place.
ADevMatrix CameraWidget::mouseMove(const Widget3DMouseEvent&)
{
    return ADevMatrix::Identity();
}

ADevMatrix CameraWidget::mouseUp(const Widget3DMouseEvent& event)
{
    // The base class finishes the release before the signal, so a slot runs after that work is
    // done.
    const ADevMatrix m = MouseTrackingWidget::mouseUp(event);
    // On a release Qt names the button in button(), while buttons() no longer contains it. Letting
    // go after leaving the symbol gives no click.
    if (event.button() == Qt::LeftButton && !m_silenced && IsWidgetUnderPixel(*this, m_eventHandler, event.pos()))
        emit cameraClicked(event);
    return m;
}

} // namespace Kvl::UiWidget
