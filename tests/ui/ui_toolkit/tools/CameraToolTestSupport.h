/*
 * Loads the bunny mesh into a scene, shows it in a view of fixed size and builds the Qt events
 * that tests hand to tools or controllers. BunnyViewFixture is not a GoogleTest fixture itself: a
 * test calls setUpView before anything else and tearDownView at the end, and the camera helpers
 * work only in between. They convert both ways, from a pixel to a point on the surface or on a
 * plane, and from a world point back to its place in the view. The recorders only collect what
 * they are told, and the camera's is attached last, so the set-up leaves no trace in it.
 */
#pragma once

// A shown mesh view with the bunny, events made at view pixels, and the
// recorders the camera tool tests share.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_base/tool/ToolStateProtocol.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

namespace CameraToolTest {

using Vec3d = Mavix::Objects::Vector3<double>;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

// Null means that the mesh could not be read or that the scene refused the model; the fixtures
// assert on it. The reader's error text is dropped.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> BunnyScene()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    // The directory macro must expand to a string literal, since it is joined to the rest at
    // compile time.
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj");
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    if (!scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel))
        return nullptr;
    return scene;
}

// The same point serves as local and global position, so the global one does not tell where the
// view is on the screen. The button is the one that caused the event, the buttons are those down
// after it.
inline QMouseEvent Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QMouseEvent(type, QPointF(x, y), QPointF(x, y), button, buttons, modifiers);
}

inline QMouseEvent Press(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return Mouse(QEvent::MouseButtonPress, x, y, button, button, modifiers);
}

// A move is caused by no button, so the button dragged with appears only among those held.
inline QMouseEvent Move(int x, int y, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return Mouse(QEvent::MouseMove, x, y, Qt::NoButton, held, modifiers);
}

// No button is left down afterwards, so this suits drags made with a single button.
inline QMouseEvent Release(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return Mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton, modifiers);
}

inline QWheelEvent Wheel(int x, int y, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The pixel delta is left empty and there is no scroll phase, as with a plain mouse wheel, so
    // only the angle delta carries the turn.
    return QWheelEvent(QPointF(x, y), QPointF(x, y), QPoint(), angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                       false);
}

// Counts what the camera tells.
class CameraRecorder : public Mavix::Graphics::CameraChangeProtocol {
public:
    void cameraParametersChanged(const Vistrel::CameraParameters&, const Vistrel::CameraParameters&) override
    {
        // Changes are only counted and do not enter the events list, so their order relative to
        // began and ended cannot be read from here.
        ++changes;
    }
    void cameraOperationBegan(const Vistrel::CameraParameters&) override { events.push_back("began"); }
    void cameraOperationEnded(const Vistrel::CameraParameters&) override { events.push_back("ended"); }

    int changes = 0;
    std::vector<std::string> events;
};

// Names the tool-state notifications in order.
class StateRecorder : public Kvl::UiBase::ToolStateProtocol {
public:
    // The tool pointer is ignored here and below: with one recorder on two tools, the names would
    // not tell which of them spoke.
    void toolActivated(Kvl::UiBase::InteractiveTool*) override { names.push_back("activated"); }
    void toolDeactivated(Kvl::UiBase::InteractiveTool*) override { names.push_back("deactivated"); }
    void toolBeganOperating(Kvl::UiBase::InteractiveTool*) override { names.push_back("began"); }
    void toolEndedOperating(Kvl::UiBase::InteractiveTool*) override { names.push_back("ended"); }
    void toolSuspended(Kvl::UiBase::InteractiveTool*) override { names.push_back("suspended"); }
    void toolResumed(Kvl::UiBase::InteractiveTool*) override { names.push_back("resumed"); }
    void toolCursorChange(Kvl::UiBase::InteractiveTool*) override { names.push_back("cursor"); }

    std::vector<std::string> names;
};

// A shown 640 x 480 mesh view framing the bunny.
class BunnyViewFixture {
public:
    // Returns void because the fatal assertions need it. A failed one leaves the set-up half done,
    // with the view perhaps still null.
    void setUpView(bool perspective)
    {
        scene = BunnyScene();
        ASSERT_TRUE(scene);
        view = std::make_unique<Kvl::UiToolkit::MeshView>();
        view->resize(kViewWidth, kViewHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setScene3D(scene.get());
        // The camera must know the view's width by now, or the fit below would frame the bunny for
        // another size.
        ASSERT_EQ(camera()->viewWidth(), kViewWidth);
        // Chosen before the fit, so that the bunny is framed under the projection being tested.
        camera()->setPerspectiveProjection(perspective);
        camera()->fitToScene(1.0f, Vec3d(0, 0, 0), true);
        recorder = std::make_shared<CameraRecorder>();
        camera()->addObserver(recorder, false);
    }

    void tearDownView()
    {
        // There is no view, and so no camera to detach from, when the set-up stopped at the scene.
        if (view)
            camera()->removeObserver(recorder.get());
        // The view goes before the scene, of which it was given only a raw pointer.
        view.reset();
        scene = nullptr;
    }

    Mavix::Graphics::CameraController* camera() const { return view->getCameraController(); }

    // The surface point seen through the centre of view pixel (x, y).
    bool surfaceAt(int x, int y, Vec3d& point) const { return camera()->pickSurfacePoint(x, y, point, 0.0); }

    // Where the point is seen, in continuous view coordinates (pixel centres at + 0.5).
    QPointF pixelOf(const Vec3d& point) const
    {
        double x = 0;
        double y = 0;
        camera()->projectToScreen(point, x, y);
        return QPointF(x, y);
    }

    // The point of the plane through planePoint facing the camera, seen through the centre of pixel (x, y).
    Vec3d planePointAt(int x, int y, const Vec3d& planePoint) const
    {
        Mavix::Objects::Ray3<float> ray;
        // The half moves from the pixel's corner to its centre. This is EXPECT because the fatal
        // ASSERT cannot be used in a method that returns a value.
        EXPECT_TRUE(camera()->rayThroughPixel(x + 0.5f, y + 0.5f, ray));
        const Vec3d view = camera()->getViewDirection().toDouble();
        const Vec3d origin = ray.origin.toDouble();
        const Vec3d direction = ray.direction.toDouble();
        // Solves (origin + t * direction - planePoint) . view = 0. With the eye at (0, 0, 5), view
        // (0, 0, -1), the plane at z = 0 and direction (0.6, 0, -0.8), t = 5 / 0.8 = 6.25 and the
        // point is (3.75, 0, 0).
        const double t = (planePoint - origin).dot(view) / direction.dot(view);
        return origin + direction * t;
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    std::unique_ptr<Kvl::UiToolkit::MeshView> view;
    std::shared_ptr<CameraRecorder> recorder;
};

// Within a pixel of the centre of pixel (x, y).
inline void ExpectUnderPixel(const QPointF& seen, int x, int y)
{
    // For x = 300 this accepts 299.5 to 301.5.
    EXPECT_NEAR(seen.x(), x + 0.5, 1.0);
    EXPECT_NEAR(seen.y(), y + 0.5, 1.0);
}

} // namespace CameraToolTest
