#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/GraphicsUtils.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_toolkit/tools/NavGimbalWidget.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>
#include <ui_widgets/widgets/MouseTrackingWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>

#include <cmath>

namespace Kvl::UiToolkit {

using Kvl::UiWidget::AxisRotateWidget;
using Kvl::UiWidget::MouseTrackingWidget;
using Kvl::UiWidget::ThreeAxisRotateWidget;
using Kvl::UiWidget::Widget3DEventHandler;

namespace {

// The ball is a manipulator whatever type the gimbal was given.
constexpr Mavix::Graphics::SceneItemType kBallSceneItemType = Mavix::Graphics::eSceneItemManipulator;
constexpr float kBallRadius = 0.05f;
// The view ring encloses the unit axis rings.
constexpr float kViewRingScale = 1.2f;

const Hwx::vec4<float> kBallInactiveColor{0.2f, 0.2f, 0.2f, 0.2f};

Hwx::vec4<float> StyleColor(const char* text)
{
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(QString::fromLatin1(text)));
}

} // namespace

NavGimbalWidget* NavGimbalWidget::createWidget3D(Widget3DEventHandler* handler,
                                                 Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new NavGimbalWidget(handler, sceneItemType));
}

NavGimbalWidget::NavGimbalWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

NavGimbalWidget::~NavGimbalWidget() = default;

// Children in this order: ball, axis rings, view ring.
void NavGimbalWidget::init()
{
    makeCentreBall();
    makeAxisRings();
    makeViewRing();
}

void NavGimbalWidget::makeCentreBall()
{
    MouseTrackingWidget* ball = MouseTrackingWidget::createWidget3D(getWidgetEventHandler(), kBallSceneItemType);
    ball->clearGraphicsNodes();
    Mavix::Graphics::QvmSphereNode* sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
    sphere->setRadius(kBallRadius);
    ball->addGraphicsNode(sphere);
    sphere->ReleaseRef(); // the ball holds it
    ball->setInactiveColor(kBallInactiveColor);
    ball->setHighlightColor(StyleColor("rgba(240, 240, 240, 100%)"));
    ball->setColor(ball->getInactiveColor());
    connect(ball, &MouseTrackingWidget::widgetTranslate, this, &NavGimbalWidget::widgetAxisTranslate);
    addWidget(ball);
}

// Deformable: a drag turns only the dragged ring, so the other two stay on
// their world axes while the camera turns.
void NavGimbalWidget::makeAxisRings()
{
    m_axisRings = ThreeAxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    m_axisRings->setReferenceAngles(0.0, 0.0, 0.0);
    m_axisRings->setDeformable(true);
    m_axisRings->setUseRatchet(false);
    m_axisRings->setDisplayAngle(false);
    // The relay first: listeners hear each turn before the camera moves.
    connect(m_axisRings, &ThreeAxisRotateWidget::widgetThreeAxisRotate, this, &NavGimbalWidget::widgetAxisRotate);
    connect(m_axisRings, &ThreeAxisRotateWidget::widgetThreeAxisRotate, this, &NavGimbalWidget::onWidgetRotate);
    addWidget(m_axisRings);
}

// One grey whether hovered or not.
void NavGimbalWidget::makeViewRing()
{
    m_viewRing = AxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    const Hwx::vec4<float> grey = StyleColor("rgba(180, 180, 180, 100%)");
    m_viewRing->setInactiveColor(grey);
    m_viewRing->setHighlightColor(grey);
    m_viewRing->setScale(kViewRingScale);
    m_viewRing->setColor(m_viewRing->getInactiveColor());
    m_viewRing->setUseRatchet(false);
    m_viewRing->setDisplayAngle(false);
    connect(m_viewRing, &AxisRotateWidget::widgetSingleAxisRotate, this, &NavGimbalWidget::widgetAxisRotate);
    connect(m_viewRing, &AxisRotateWidget::widgetSingleAxisRotate, this, &NavGimbalWidget::onWidgetRotate);
    addWidget(m_viewRing);
}

void NavGimbalWidget::setCamera(Mavix::Graphics::CameraController* camera)
{
    m_camera = camera;
    alignViewRing(camera);
}

void NavGimbalWidget::updateCamera(Mavix::Graphics::CameraController* camera)
{
    alignViewRing(camera);
}

Mavix::Graphics::CameraController* NavGimbalWidget::getCamera() const
{
    return m_camera;
}

// The ring's axis points from the target towards the eye. A camera whose eye
// sits on its target gives no direction: turning the ring towards a zero
// vector would leave its nodes and direction undefined, so it stays.
void NavGimbalWidget::alignViewRing(const Mavix::Graphics::CameraController* camera)
{
    if (camera == nullptr || m_viewRing == nullptr)
        return;
    Hwx::vec3<float> d = Hwx::vec3<float>(camera->getEyePosition()) - Hwx::vec3<float>(camera->getTargetPoint());
    const float squared = d.dot(d);
    if (!(squared > 0.0f) || !std::isfinite(squared))
        return;
    d = d / std::sqrt(squared);
    m_viewRing->setDirection(d);
}

// The pivot goes to the dragged ring's centre first, replacing whatever pivot
// a tool had set, so the camera turns about the gimbal.
void NavGimbalWidget::onWidgetRotate(float radians, const Hwx::Objects::XLine<float>& axis)
{
    if (m_camera == nullptr)
        return;
    namespace Utils = Mavix::Graphics::Utils;
    const Mavix::Objects::Vector3<float> point(axis.Point);
    m_camera->setPivotPoint(Utils::Vector3ToVector3d(Utils::Vector3fToVector3(point)));
    m_camera->rotateAroundAxis(Mavix::Objects::Vector3<float>(axis.Direction), double(radians));
}

MouseTrackingWidget* NavGimbalWidget::centreBall() const
{
    const std::vector<Kvl::UiWidget::IWidget3D*> children = getChildren();
    return children.empty() ? nullptr : qobject_cast<MouseTrackingWidget*>(children.front());
}

ThreeAxisRotateWidget* NavGimbalWidget::axisRings() const
{
    return m_axisRings;
}

AxisRotateWidget* NavGimbalWidget::viewRing() const
{
    return m_viewRing;
}

} // namespace Kvl::UiToolkit
