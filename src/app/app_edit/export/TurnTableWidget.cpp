/*
 * Shows three linked handles for a camera path in a mesh view: a movable centre, a circle around
 * it and a camera model. createWidgets() has to come first, since placeWidgets() and aimCamera()
 * do nothing until all three exist. placeWidgets() then sizes and places them from the main
 * model's bounding box. After that the handles themselves hold the path: a drag arrives as a
 * signal, and aimCamera() reads the new positions back from them.
 */
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Box.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <app_edit/export/TurnTableWidget.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widgets/PlaneScaleRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <cmath>

namespace Kvl::AppEdit {

namespace {

const wchar_t* const kCameraModel = L":/resources/meshes/3d_camera.obj";

Hwx::vec3<float> ToFloat(const Mavix::Objects::Vector3<double>& v)
{
    return Hwx::vec3<float>(float(v.x), float(v.y), float(v.z));
}

} // namespace

TurnTableWidget::TurnTableWidget(Kvl::UiToolkit::MeshView* view) : m_view(view) {}

TurnTableWidget::~TurnTableWidget()
{
    removeWidgets();
}

Kvl::UiWidget::ThreeAxisTranslateWidget* TurnTableWidget::centerWidget() const
{
    return m_center;
}

Kvl::UiWidget::PlaneScaleRotateWidget* TurnTableWidget::pathWidget() const
{
    return m_path;
}

Mavix::Graphics::QvmMeshNode* TurnTableWidget::cameraNode() const
{
    return m_camera;
}

bool TurnTableWidget::isPlaced() const
{
    return m_placed;
}

bool TurnTableWidget::hasWidgets() const
{
    // A partial set counts as none, so createWidgets() goes on to make just the handles that are
    // still null.
    return m_center != nullptr && m_path != nullptr && m_camera != nullptr;
}

bool TurnTableWidget::createWidgets()
{
    if (hasWidgets())
        return true;
    Kvl::UiToolkit::MeshViewController* controller = m_view != nullptr ? m_view->getViewController() : nullptr;
    Kvl::UiWidget::Widget3DEventHandler* handler = controller != nullptr ? controller->getWidget3DHandler() : nullptr;
    // Without a handler or a scene nothing is made, yet the result is still true; hasWidgets()
    // tells whether the handles exist.
    if (handler == nullptr || m_view->getScene3D() == nullptr)
        return true;
    if (m_center == nullptr) {
        m_center =
            Kvl::UiWidget::ThreeAxisTranslateWidget::createWidget3D(handler, Mavix::Graphics::eSceneItemManipulator);
        if (Mavix::Graphics::QvmSphereNode* sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode()) {
            sphere->setScale(0.05f);
            m_center->addGraphicsNode(sphere);
            sphere->ReleaseRef();
        }
        m_center->setColor(m_center->getInactiveColor());
    }
    if (m_path == nullptr)
        m_path = Kvl::UiWidget::PlaneScaleRotateWidget::createWidget3D(handler, Mavix::Graphics::eSceneItemManipulator);
    if (m_camera == nullptr) {
        m_camera = Mavix::Graphics::QvmMeshNode::createAndAddGraphicsNode(m_view->getScene3D(),
                                                                          Mavix::Graphics::eSceneItemManipulator);
        if (m_camera != nullptr) {
            (void)m_camera->loadFromFileSynchronously(kCameraModel);
            m_camera->setColor(Hwx::vec4<float>{75.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 0.15f});
        }
    }
    // Qt calls directly connected slots in the order of connection, so the circle receives the
    // centre's offset before aimCamera() reads the circle's grabber.
    connect(m_center, &Kvl::UiWidget::ThreeAxisTranslateWidget::widgetThreeAxisTranslate, m_path,
            &Kvl::UiWidget::PlaneScaleRotateWidget::OnWidgetPlaneTranslate);
    connect(m_center, &Kvl::UiWidget::ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this,
            &TurnTableWidget::OnWidgetToCameraWidgetMoved);
    connect(m_path, &Kvl::UiWidget::PlaneScaleRotateWidget::widgetScalePlaneRotate, this,
            &TurnTableWidget::OnWidgetToCameraWidgetRotated);
    connect(m_path, &Kvl::UiWidget::PlaneScaleRotateWidget::widgetScale, this,
            &TurnTableWidget::OnWidgetToCameraWidgetScaled);
    m_placed = false;
    return true;
}

void TurnTableWidget::placeWidgets()
{
    if (!hasWidgets() || m_view->getScene3D() == nullptr || m_view->getScene3D()->getMainModel() == nullptr)
        return;
    const Mavix::Objects::Box<double> box = m_view->getScene3D()->getMainModel()->getBoundingBox();
    const Mavix::Objects::Vector3<double> centre((box.min.x + box.max.x) * 0.5, (box.min.y + box.max.y) * 0.5,
                                                 (box.min.z + box.max.z) * 0.5);
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The centre handle spans 0.3 of the box diagonal: a diagonal of 10 gives a scale of 3.
    m_center->setScale(float(diagonal * 0.5) * 0.6f);
    m_center->setPosition(ToFloat(centre));

    Mavix::Graphics::Viewport* viewport = m_view->getViewport();
    // These values stand when there is no viewport or its height is zero, which would otherwise be
    // a divisor.
    float fov = 0.6981317f;
    float aspect = 1.0f;
    if (viewport != nullptr && viewport->height() > 0) {
        aspect = float(viewport->width()) / float(viewport->height());
        fov = viewport->cameraController()->getFieldOfView();
    }
    // Only a view taller than wide narrows the angle. With a diagonal of 2 and a field of view of
    // 0.698 radians, a square view gives 1 / tan(0.349), about 2.75; at an aspect of 0.5 it is 1 /
    // tan(0.175), about 5.7, so the camera starts farther out.
    const float narrower = aspect > 1.0f ? 1.0f : aspect;
    m_path->setScale(float(diagonal * 0.5 / std::tan(double(fov * narrower * 0.5f))));
    m_path->setPosition(ToFloat(centre));
    // The turn axis is the scene's up, so that the model stands in the video
    // as it stands in the view, whichever axis its file calls up.
    Mavix::Objects::Vector3<float> up = m_view->getScene3D()->getUCSUp();
    // A zero vector gives no axis, so the circle then keeps the direction it has.
    if (up.lengthSquared() > 0.0f)
        m_path->setDirection(Hwx::vec3<float>(up.x, up.y, up.z));

    m_camera->setScale(float(diagonal * 0.1));
    // Comes after the centre and the circle are placed, because the camera's position and
    // direction are derived from both.
    aimCamera();
    m_placed = true;
}

void TurnTableWidget::aimCamera()
{
    if (!hasWidgets())
        return;
    m_camera->setPosition(m_path->getGrabberPosition());
    // The model's z axis points from the centre to the camera. When the two coincide there is no
    // direction, and the old one stays.
    const Hwx::vec3<float> away = m_camera->getPosition() - m_center->getPosition();
    if (away.length() > 0.0f)
        m_camera->setZDirection(away);
}

void TurnTableWidget::removeWidgets()
{
    // The pointers are cleared so that a second call does nothing and createWidgets() can build a
    // new set.
    delete m_center;
    m_center = nullptr;
    delete m_path;
    m_path = nullptr;
    if (m_camera != nullptr) {
        m_camera->removeFromScene();
        m_camera->ReleaseRef();
        m_camera = nullptr;
    }
}

void TurnTableWidget::OnWidgetToCameraWidgetMoved(const Hwx::float3& /*offset*/)
{
    aimCamera();
}

void TurnTableWidget::OnWidgetToCameraWidgetRotated(float /*radians*/, Hwx::Objects::XLine<float> /*axis*/)
{
    aimCamera();
}

void TurnTableWidget::OnWidgetToCameraWidgetScaled(float /*radius*/)
{
    aimCamera();
}

} // namespace Kvl::AppEdit
