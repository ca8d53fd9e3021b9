#include "MeasurementTool.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

const wchar_t* const kThumbtackPath = L":resources/meshes/thumbtack.stl";

} // namespace

// What a marker load needs once it is back on the main thread.
struct MeasurementTool::MarkerRequest {
    uint64_t generation = 0;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    int size = 0;
    Mavix::Objects::Vector3<float> point;
    Mavix::Objects::Vector3<float> normal;
};

MeasurementTool::MeasurementTool(MeshView* view)
    : SelectionTool(view),
      m_markerColor(Kvl::Resource::Styles::ColorFromString(QStringLiteral("rgba(112, 173, 193, 100%)"))),
      m_linkColor(117, 117, 117, 127)
{
    m_cursors[0] = loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwFacepicker.png"), QPoint(15, 15));
    setOperatingCursor(m_cursors[0]);
}

MeasurementTool::~MeasurementTool()
{
    releaseMarkers();
    if (m_pickTool != nullptr)
        GetToolsController().releaseTool(m_pickTool);
}

int MeasurementTool::MarkerSize(int width, int height)
{
    return int(float(width + height) * 0.5f * 0.01f);
}

void MeasurementTool::releaseMarkers()
{
    for (auto it = m_markers.rbegin(); it != m_markers.rend(); ++it)
        (*it)->ReleaseRef();
    m_markers.clear();
    if (m_link != nullptr) {
        m_link->ReleaseRef();
        m_link = nullptr;
    }
    // Loads still running belong to the markers just dropped.
    ++m_generation;
    m_pendingMarkers = 0;
}

void MeasurementTool::ResetTool()
{
    releaseMarkers();
    OnUpdate();
    emit markersAndDistance(0, 0.0);
}

void MeasurementTool::activate()
{
    if (m_pickTool == nullptr && getView() != nullptr)
        m_pickTool = GetToolsController().acquirePickTool(getView()->getViewport(), 0);
    Kvl::UiBase::InteractiveTool::activate();
}

void MeasurementTool::deactivate()
{
    ResetTool();
    // A click held while the tool is popped: end it, or the tool stays operating.
    cancelOperation();
    if (m_pickTool != nullptr) {
        GetToolsController().releaseTool(m_pickTool);
        m_pickTool = nullptr;
    }
    Kvl::UiBase::InteractiveTool::deactivate();
}

bool MeasurementTool::mousePress(QMouseEvent* event)
{
    if (event == nullptr || event->button() != Qt::LeftButton)
        return false;
    if (!Kvl::UiBase::InteractiveTool::mousePress(event))
        return false;
    // Markers still loading count: a quick third click starts anew as well.
    if (int(m_markers.size()) + m_pendingMarkers >= 2)
        ResetTool();
    Mavix::Objects::Vector3<float> point;
    Mavix::Objects::Vector3<float> normal;
    const QPointF at = event->localPos();
    if (m_pickTool != nullptr && m_pickTool->pickPointAndNormal(float(at.x()), float(at.y()), point, normal, true, {}))
        DrawMarker(point, normal);
    return true;
}

bool MeasurementTool::mouseRelease(QMouseEvent* event)
{
    return event != nullptr && event->button() == Qt::LeftButton && Kvl::UiBase::InteractiveTool::mouseRelease(event);
}

bool MeasurementTool::keyRelease(QKeyEvent* event)
{
    if (event == nullptr)
        return false;
    if (event->key() == Qt::Key_Escape) {
        ResetTool();
        return true;
    }
    // The base's press switched the selection mode for Shift or Alt; its
    // release must switch it back, or the mode stays on after measuring.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Alt)
        return SelectionTool::keyRelease(event);
    return false;
}

void MeasurementTool::DrawMarker(const Mavix::Objects::Vector3<float>& point,
                                 const Mavix::Objects::Vector3<float>& normal)
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    MeshView* view = getView();
    if (scene == nullptr || scene->getMainModel() == nullptr || view == nullptr)
        return;
    MarkerRequest request;
    request.generation = m_generation;
    request.scene = scene;
    request.size = MarkerSize(view->width(), view->height());
    request.point = point;
    request.normal = normal;
    ++m_pendingMarkers;

    // The loader calls back on a worker; the marker list and the scene are
    // touched on the main thread only, and only while the tool still wants it.
    std::weak_ptr<int> alive = m_lifetime;
    Mavix::Graphics::QvmMeshNode* node = Mavix::Graphics::QvmMeshNode::createGraphicsNode();
    node->loadFromFile(kThumbtackPath, [this, alive, request](Mavix::Graphics::QvmMeshNode* loaded, bool ok) {
        auto place = [this, alive, request, loaded, ok] {
            if (alive.expired()) {
                loaded->ReleaseRef();
                return;
            }
            placeMarker(loaded, ok, request);
        };
        if (!Mavix::Core::dispatchAsync(place, Mavix::Core::eQoSMain))
            loaded->ReleaseRef(); // the application is going away
    });
}

void MeasurementTool::placeMarker(Mavix::Graphics::QvmMeshNode* loaded, bool ok, const MarkerRequest& request)
{
    if (request.generation != m_generation) {
        loaded->ReleaseRef();
        return;
    }
    // Counted off even when dropped, or the next clicks would wait for it.
    --m_pendingMarkers;
    if (request.scene.get() != getScene3D()) {
        loaded->ReleaseRef();
        return;
    }
    const Hwx::vec4<float> color = Kvl::Utilities::Conversion::ToColor4(m_markerColor);
    Mavix::Graphics::QvmGraphicsNode* marker = loaded;
    if (ok) {
        loaded->setPosition(request.point);
        loaded->setColor(color);
        loaded->setZDirection(request.normal);
        loaded->setConstantScreenSize(request.size, 1.0f);
    } else {
        // Without the thumbtack a sphere marks the point just as well.
        loaded->ReleaseRef();
        marker = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
        marker->setPosition(request.point);
        marker->setColor(color);
        marker->setConstantScreenSize(request.size, 1.0f);
    }
    marker->addToScene(request.scene.get(), Mavix::Graphics::eSceneItemDisplayAid);
    m_markers.push_back(marker);
    if (m_markers.size() == 2)
        DrawMarkerLink(m_linkWidth);
    OnUpdate();
    emit markersAndDistance(int(m_markers.size()), GetDistance());
}

void MeasurementTool::DrawMarkerLink(double width)
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (m_markers.size() < 2)
        return;
    Mavix::Graphics::QvmLineSegmentNode* link =
        Mavix::Graphics::QvmLineSegmentNode::createAndAddGraphicsNode(scene, Mavix::Graphics::eSceneItemManipulator);
    if (link == nullptr)
        return;
    if (m_link != nullptr)
        m_link->ReleaseRef();
    m_link = link;
    m_link->setColor(Kvl::Utilities::Conversion::ToColor4(m_linkColor));
    m_link->setWeight(float(width));
    m_link->setStartPoint(m_markers[0]->getPosition());
    m_link->setEndPoint(m_markers[1]->getPosition());
}

double MeasurementTool::GetDistance()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (m_markers.size() != 2 || model == nullptr)
        return 0.0;
    // The scene's millimetres: a scale given to the model through its
    // placement counts in its size.
    return double((m_markers[1]->getPosition() - m_markers[0]->getPosition()).length());
}

} // namespace Kvl::UiToolkit
