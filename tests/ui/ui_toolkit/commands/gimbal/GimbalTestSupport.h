#pragma once

// A shown mesh view of a real controller whose 3D widget handler can be made
// anew, and the geometry the gimbal tests compare against.
#include "../../support/MainQueueSettle.h"
#include "../../tools/CameraToolTestSupport.h"

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Vistrel/CameraParameters.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/NavGimbalWidget.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <ostream>

namespace Kvl::UiToolkit::GimbalTest {

using Vec3f = Hwx::vec3<float>;
using Vec3d = Mavix::Objects::Vector3<double>;

// The controller's handler is made anew with each document and view.
class SwappableController : public MeshViewController {
public:
    using MeshViewController::add3DHandlers;
    using MeshViewController::addMeshObservers;
    using MeshViewController::remove3DHandlers;
};

inline Vec3f Unit(const Vec3f& v)
{
    return v / v.length();
}

// v turned right-handedly by the angle about the unit axis.
inline Vec3f Turned(const Vec3f& v, const Vec3f& axis, float angle)
{
    return v * std::cos(angle) + axis.cross(v) * std::sin(angle) + axis * (axis.dot(v) * (1.0f - std::cos(angle)));
}

inline Vec3f ToVec(const Mavix::Objects::Vector3<float>& v)
{
    return Vec3f(v.x, v.y, v.z);
}

inline float Distance(const Vec3f& a, const Vec3f& b)
{
    return (a - b).length();
}

class GimbalFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete view;
        Testing::settle();
    }

    void setUpView(int width, int height, bool withBunny)
    {
        controller = new SwappableController(); // the view owns it
        view = controller->getView();
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Testing::settle();
        if (withBunny) {
            scene = CameraToolTest::BunnyScene();
            ASSERT_TRUE(scene);
            showScene(scene.get());
            camera()->fitToScene(1.0f, Vec3d(0, 0, 0), true);
        }
        controller->resetContext();
        Testing::settle();
    }

    // As a document's scene is shown: the handler and the observers follow
    // it. Setting a scene by hand locks the commands as for a document on its
    // way in; nothing opens one here to unlock them.
    void showScene(Mavix::Graphics::QvmScene* shown)
    {
        view->setScene3D(shown);
        controller->add3DHandlers();
        controller->addMeshObservers();
        controller->resetContext();
        Testing::settle();
    }

    Mavix::Graphics::CameraController* camera() const { return view->getCameraController(); }
    Kvl::UiWidget::Widget3DEventHandler* handler() const { return controller->getWidget3DHandler(); }

    Vec3f boundsCentre() const
    {
        const Hwx::vec3<double> c = view->getScene3D()->getBounds().Center();
        return Vec3f(float(c.x), float(c.y), float(c.z));
    }

    // Where the point is seen, in view pixels.
    QPointF pixelOf(const Vec3f& point) const
    {
        double x = 0, y = 0;
        camera()->projectToScreen(Vec3d(point.x, point.y, point.z), x, y);
        return QPointF(x, y);
    }

    // How many pixels one world unit at the gimbal's centre spans on screen,
    // times the gimbal's scale: the on-screen radius of the unit axis rings.
    double ringRadiusInPixels(const NavGimbalWidget* shown) const
    {
        const Vec3f centre = shown->getPosition();
        const Vec3f up = Unit(ToVec(camera()->getVerticalAxis()));
        const QPointF a = pixelOf(centre);
        const QPointF b = pixelOf(centre + up * shown->getScale());
        return std::hypot(b.x() - a.x(), b.y() - a.y());
    }

    // Looks at the point from the direction, at the distance, Z up.
    void lookAt(const Vec3f& target, const Vec3f& from, float distance)
    {
        Vistrel::CameraParameters p = camera()->cameraParameters();
        const Vec3f eye = target + Unit(from) * distance;
        p.eye = Vistrel::Vector3(eye.x, eye.y, eye.z);
        p.target = Vistrel::Vector3(target.x, target.y, target.z);
        p.pivot = p.target;
        p.up = Vistrel::Vector3(0, 0, 1);
        camera()->setCameraParameters(p);
    }

    float viewDistance() const
    {
        return Distance(ToVec(camera()->getEyePosition()), ToVec(camera()->getTargetPoint()));
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    SwappableController* controller = nullptr;
    MeshView* view = nullptr;
};

} // namespace Kvl::UiToolkit::GimbalTest

namespace Hwx {
inline std::ostream& operator<<(std::ostream& out, const vec3<float>& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace Hwx
