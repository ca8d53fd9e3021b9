/*
 * Turns the scene's main model with a mouse drag. mousePress() stores the model, its world matrix
 * and pivot, and the inverse camera frame. mouseMove() maps the pointer to a unit vector, finds
 * the rotation from the press vector to it, carries the axis into world space and applies the turn
 * to the stored matrix, so rounding errors do not add up over a drag. mouseRelease() drops that
 * state.
 */
#include "TransformTool.h"

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Hwx/Objects/SharedMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/GraphicsUtils.h>
#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QMouseEvent>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

using Vec3f = Mavix::Objects::Vector3<float>;

constexpr float kPi = 3.1415927f;

} // namespace

TransformTool::TransformTool(MeshView* view) : MeshTool(view)
{
    setIdleCursor(QCursor(Qt::OpenHandCursor));
    setOperatingCursor(QCursor(Qt::ClosedHandCursor));
}

TransformTool::~TransformTool() = default;

Vec3f TransformTool::mapToSphere(const QPointF& position) const
{
    const MeshView* view = getView();
    if (view == nullptr)
        return Vec3f(0, 0, 1);
    return mapToSphere(getPressEvent().localPos(), position, view->width(), view->height());
}

Vec3f TransformTool::mapToSphere(const QPointF& press, const QPointF& position, int width, int height)
{
    // A view without size has no ball to roll.
    if (width <= 0 || height <= 0)
        return Vec3f(0, 0, 1);
    const float dx = float(position.x() - press.x()) / float(width);
    const float dy = float(press.y() - position.y()) / float(height);
    const float r = std::sqrt(dx * dx + dy * dy);
    // n counts whole half units of travel and rho is the rest, below 0.5. In a view 800 wide, 200
    // pixels right give r 0.25, n 0 and the direction (0.5, 0, 0.87), a turn of 30 degrees; 600
    // pixels give n 1, rho 0.25 and (0.5, 0, -0.87), 150 degrees.
    const int n = int(r * 2.0f);
    const double rho = double(r) - n * 0.5;
    double theta = 0.0;
    // The angle stays in the first quadrant; the signs of dx and dy are put back below. A dx of
    // zero must not reach the division.
    if (dx != 0.0f && dy != 0.0f)
        theta = std::atan(std::fabs(dy / dx));
    else if (dy != 0.0f)
        theta = kPi / 2.0f;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    double X = 0.0, Y = 0.0;
    bool front = true;
    // Four half units make a full turn: out to the rim in front, back to the centre behind, out to
    // the opposite rim behind, and home in front.
    switch (n % 4) {
    case 0:
        X = c * rho;
        Y = s * rho;
        break;
    case 1:
        X = c * (0.5 - rho);
        Y = s * (0.5 - rho);
        front = false;
        break;
    case 2:
        X = -c * rho;
        Y = -s * rho;
        front = false;
        break;
    default:
        X = -c * (0.5 - rho);
        Y = -s * (0.5 - rho);
        break;
    }
    const float x = float(X * (dx >= 0.0f ? 1.0 : -1.0));
    const float y = float(Y * (dy >= 0.0f ? 1.0 : -1.0));
    // Rounding can take the square a hair below zero on the rim.
    const float z = std::sqrt(std::max(0.0f, 0.25f - x * x - y * y));
    return Vec3f(x, y, front ? z : -z).normalized();
}

Hwx::Objects::ADevMatrix TransformTool::computeViewTransform(const Hwx::vec3<float>& eye,
                                                             const Hwx::vec3<float>& target, const Hwx::vec3<float>& up)
{
    const Vec3f t(target);
    const Vec3f f = (Vec3f(eye) - t).normalized();
    Vec3f side = Vec3f(up).cross(f);
    const float tiny = 1e-6f;
    // With up parallel to f the cross product vanishes and has no direction to normalize.
    if (std::fabs(side.x) < tiny && std::fabs(side.y) < tiny && std::fabs(side.z) < tiny)
        return Hwx::Objects::ADevMatrix();
    side.normalize();
    const Vec3f u = f.cross(side);
    return Hwx::Objects::ADevMatrix(side.x, u.x, f.x, 0.0f, side.y, u.y, f.y, 0.0f, side.z, u.z, f.z, 0.0f,
                                    -t.dot(side), -t.dot(u), -t.dot(f), 1.0f);
}

bool TransformTool::mousePress(QMouseEvent* event)
{
    if (!Kvl::UiBase::InteractiveTool::mousePress(event))
        return false;
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return false;
    m_model = scene->getMainModelInternal();
    if (!m_model)
        return false;
    m_startMatrix = Mavix::Objects::Matrix4<float>(m_model->worldMatrix());
    m_pivot = m_model->pivot();
    const Vistrel::CameraParameters camera = getCameraController()->cameraParameters();
    m_inverseView = Mavix::Objects::Matrix4<float>(computeViewTransform(
        Mavix::Graphics::Utils::Vector3ToFloat3(camera.eye), Mavix::Graphics::Utils::Vector3ToFloat3(camera.target),
        Mavix::Graphics::Utils::Vector3ToFloat3(camera.up)));
    // Inverted, the frame takes directions from camera space to world space, as mouseMove() needs
    // for its axis.
    m_inverseView.Invert();
    m_startVector = mapToSphere(event->localPos());
    return true;
}

bool TransformTool::mouseMove(QMouseEvent* event)
{
    if (!Kvl::UiBase::InteractiveTool::mouseMove(event) || !m_model)
        return false;
    // The view may have been given another scene during the drag.
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (scene == nullptr || scene->getMainModelInternal().get() != m_model.get())
        return false;
    const Vec3f v = mapToSphere(event->localPos());
    // Equal vectors define no rotation axis, so this case is handled before one is asked for.
    if (v == m_startVector) {
        // Back where the drag began: the model is where it was at the press.
        applyWorldMatrix(m_startMatrix);
        return true;
    }
    Vec3f axis; // zero: the unsigned angle about start x v
    const float angle = m_startVector.getSignedAngleTo(v, axis);
    // The pivot and start matrix are in world space; with the camera-space axis the turn would not
    // follow the screen.
    const Vec3f worldAxis = m_inverseView.TransformVector(axis);
    const Mavix::Objects::Matrix4<float> rotation =
        Mavix::Objects::Matrix4<float>::Rotation(Hwx::Objects::XLine<float>(m_pivot, worldAxis), angle);
    applyWorldMatrix(rotation * m_startMatrix);
    return true;
}

bool TransformTool::mouseRelease(QMouseEvent* event)
{
    if (!Kvl::UiBase::InteractiveTool::mouseRelease(event))
        return false;
    // With m_model null, mouseMove() returns false until the next press; the model keeps the last
    // matrix applied.
    m_model = nullptr;
    m_startVector = Vec3f();
    m_startMatrix.SetIdentity();
    m_inverseView.SetIdentity();
    return true;
}

void TransformTool::applyWorldMatrix(const Mavix::Objects::Matrix4<float>& world)
{
    // The render node's own matrix: the shown placement only, no model edit.
    m_model->setWorldMatrix(new Hwx::Objects::SharedMatrix(Hwx::Objects::ADevMatrix(world)));
    if (MeshView* view = getView())
        view->update();
}

} // namespace Kvl::UiToolkit
