// The navigation gimbal drawn into a real mesh view over the bunny, dragged
// through the controller's mouse routing, and toggled by its key. The frames
// are kept as build artefacts.
#include "GimbalCommandTestSupport.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Ray3.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>
#include <ui_widgets/widgets/MouseTrackingWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace Kvl::UiToolkit::GimbalTest {
namespace {

// Float precision is enough here: the tightest angle tolerance in these tests is two degrees.
constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;

// Sums the differences of the three colour channels, so the result runs from 0 to 765, and alpha
// is ignored. The tests read more than 15 as drawn over and at most 6 as unchanged.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Two unit vectors spanning the plane square to the unit axis.
void PlaneOf(const Vec3f& axis, Vec3f& u, Vec3f& v)
{
    // The helper must not run nearly parallel to the axis, or the cross product shrinks towards
    // zero and Unit divides by almost nothing. The axis (1, 0, 0) therefore takes Y as helper and
    // gives u = (0, 0, 1), v = (0, -1, 0).
    const Vec3f helper = std::fabs(axis.x) < 0.9f ? Vec3f(1, 0, 0) : Vec3f(0, 1, 0);
    u = Unit(axis.cross(helper));
    // Axis and u are perpendicular unit vectors, so v is already of unit length. In the order u,
    // v, axis they are right-handed: angles in this plane grow in the same sense as in Turned,
    // which lets a swept angle be used directly as the camera's turn.
    v = axis.cross(u);
}

// A ring of the gimbal as the camera sees it before a drag.
struct Ring {
    // Held by value, because a drag moves the camera and with it the direction the view ring
    // faces; the expectations need the ring as it was at the press.
    Vec3f centre;
    Vec3f axis; // unit
    float radius;

    // Angle 0 lies along u from PlaneOf. For the axis (0, 0, 1), u is +Y and v is -X, so 0 degrees
    // is the +Y side of the ring and 90 degrees the -X side.
    Vec3f at(float angle) const
    {
        Vec3f u, v;
        PlaneOf(axis, u, v);
        return centre + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    }
};

enum class Part { XRing, YRing, ZRing, ViewRing };

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits or underscores. A negative sweep drags left-handedly about the ring's axis.
struct Drag {
    const char* name;
    Part part;
    float sweepDegrees;
};

std::ostream& operator<<(std::ostream& out, const Drag& drag)
{
    return out << drag.name;
}

class GimbalDisplayTest : public GimbalCommandFixture {
protected:
    // The graphics system has to be running before the view is made and shown. A fatal failure
    // here ends SetUp, and GoogleTest then skips the test's body.
    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
            << "the display tests need an OpenGL 3.3 context";
        setUpView(800, 600, true);
        // Obliquely, so that every ring shows as an ellipse.
        centre = boundsCentre();
        // Only the direction of the vector counts, as lookAt makes it a unit vector. The distance
        // is read before the camera is changed, so the one chosen by fitToScene is kept.
        lookAt(centre, Vec3f(-9, -14, 11), viewDistance());
    }

    // Repaints until the viewport reports that its last frame shows the current meshes, running
    // pending events between attempts so that outstanding work can arrive. After 200 attempts it
    // grabs whatever was drawn last, and the caller's pixel checks decide.
    QImage frame()
    {
        Mavix::Graphics::Viewport* viewport = view->getViewport();
        for (int attempt = 0; attempt < 200; ++attempt) {
            view->repaint();
            if (viewport->lastFrameShowsCurrentMeshes())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return viewport->grabFrame();
    }

    // The results of making the directory and saving are ignored: the images are for looking at,
    // and no test's outcome hangs on them.
    void keep(const QImage& image, const QString& name) const
    {
        QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
        image.save(QStringLiteral(KVL_ARTIFACT_DIR "/%1.png").arg(name));
    }

    // Mouse events carry whole pixels, so each coordinate is rounded to the nearest one, up to
    // half a pixel off. That is why dragAlong measures the angle its pixels span instead of
    // relying on the sweep asked for.
    QPoint pixel(const Vec3f& world) const
    {
        const QPointF p = pixelOf(world);
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }

    // Reads the live gimbal and camera, so the gimbal must be shown, and the call must come before
    // the drag whose start it describes.
    Ring ringOf(Part part) const
    {
        const NavGimbalWidget* shown = gimbal();
        const float r = shown->getScale();
        switch (part) {
        case Part::XRing: return {shown->getPosition(), Vec3f(1, 0, 0), r};
        // The sign sets which way a positive sweep runs, here right-handedly about -Y. The drag
        // and the expected turn both use this axis, so they would reverse together.
        case Part::YRing: return {shown->getPosition(), Vec3f(0, -1, 0), r};
        case Part::ZRing: return {shown->getPosition(), Vec3f(0, 0, 1), r};
        case Part::ViewRing: break;
        }
        // The view ring's axis points from the target to the eye, towards the viewer. At 1.2 times
        // the scale it lies outside the axis rings: 180 pixels where they have 150.
        return {shown->getPosition(), Unit(ToVec(camera()->getEyePosition()) - ToVec(camera()->getTargetPoint())),
                1.2f * r};
    }

    // The pixels of every other part, to keep a press clear of them.
    std::vector<QPointF> otherPixels(Part part) const
    {
        // The centre's pixel stands for the ball. Each of the three other rings adds 180 points,
        // two degrees apart, which on a radius of 150 pixels is about 5 pixels between neighbours.
        std::vector<QPointF> pixels{pixelOf(gimbal()->getPosition())};
        for (const Part other : {Part::XRing, Part::YRing, Part::ZRing, Part::ViewRing}) {
            if (other == part)
                continue;
            const Ring ring = ringOf(other);
            for (int step = 0; step < 360; step += 2)
                pixels.push_back(pixelOf(ring.at(step * kDegree)));
        }
        return pixels;
    }

    // The start angle whose arc over the sweep keeps farthest from the other parts.
    float clearStart(Part part, float sweep) const
    {
        // Tries 72 starts and rates each by the smallest distance of five points on its arc to the
        // other parts, then takes the best rated. From 40 degrees with a sweep of 25 the points
        // are 40, 46.25, 52.5, 58.75 and 65. With a sweep of 0 all five coincide, which finds the
        // clearest single point.
        const Ring ring = ringOf(part);
        const std::vector<QPointF> others = otherPixels(part);
        float best = 0.0f;
        double bestClearance = -1.0;
        for (int start = 0; start < 360; start += 5) {
            double clearance = 1e9;
            for (int k = 0; k <= 4; ++k) {
                const QPointF p = pixelOf(ring.at(start * kDegree + sweep * k / 4.0f));
                for (const QPointF& o : others)
                    clearance = std::min(clearance, std::hypot(p.x() - o.x(), p.y() - o.y()));
            }
            if (clearance > bestClearance) {
                bestClearance = clearance;
                best = start * kDegree;
            }
        }
        EXPECT_GT(bestClearance, 12.0) << "no arc of the ring is clear of the other parts";
        return best;
    }

    // The angle on the ring's plane of the point under the pixel, as the ring measures it.
    float angleUnder(const Ring& ring, const QPoint& at) const
    {
        // Cuts the pixel's ray with the ring's plane and takes the angle of the hit in the basis
        // Ring::at uses. It needs a ring not seen edge-on, where the divisor would near zero, and
        // the camera still as it was when the pixel was chosen.
        Mavix::Objects::Ray3<float> ray;
        EXPECT_TRUE(camera()->rayThroughPixel(float(at.x()), float(at.y()), ray));
        const Vec3f origin = ToVec(ray.origin);
        const Vec3f direction = ToVec(ray.direction);
        const float t = (ring.centre - origin).dot(ring.axis) / direction.dot(ring.axis);
        const Vec3f hit = origin + direction * t - ring.centre;
        Vec3f u, v;
        PlaneOf(ring.axis, u, v);
        return std::atan2(hit.dot(v), hit.dot(u));
    }

    // Calls the controller directly, so the event is handled before this returns, and neither
    // focus nor the window system plays a part.
    void press(const QPoint& at)
    {
        QMouseEvent event = CameraToolTest::Press(at.x(), at.y(), Qt::LeftButton);
        controller->mousePress(&event);
    }
    // With Qt::NoButton this is a hover instead of a step of a drag.
    void move(const QPoint& at, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent event = CameraToolTest::Move(at.x(), at.y(), held);
        controller->mouseMove(&event);
    }
    void release(const QPoint& at)
    {
        QMouseEvent event = CameraToolTest::Release(at.x(), at.y(), Qt::LeftButton);
        controller->mouseRelease(&event);
    }

    // Drags along the ring over the sweep, in the pixels seen before the drag;
    // returns the angle those pixels span on the ring's plane.
    float dragAlong(const Ring& ring, float start, float sweep, int steps = 12)
    {
        // The whole path is worked out before the press: the camera turns during the drag, and
        // pixels projected then would follow the turned view.
        std::vector<QPoint> path;
        for (int k = 0; k <= steps; ++k)
            path.push_back(pixel(ring.at(start + sweep * k / steps)));
        // atan2 jumps by a full turn at 180 degrees. A drag from 170 to 195 degrees reads 170 and
        // -165, a difference of -335, which the correction brings back to 25. This holds for
        // sweeps under half a turn.
        float spanned = angleUnder(ring, path.back()) - angleUnder(ring, path.front());
        if (spanned > kPi)
            spanned -= 2.0f * kPi;
        if (spanned < -kPi)
            spanned += 2.0f * kPi;
        press(path.front());
        for (size_t k = 1; k < path.size(); ++k)
            move(path[k]);
        release(path.back());
        return spanned;
    }

    // Compares the camera with a rigid turn of the earlier one about an axis through the point.
    // Tolerances scale with the eye's distance from the point: at distance 10 the eye may be 0.2
    // off its place, but only 0.01 nearer or farther, so a zoom does not pass for a turn.
    void expectTurnedAbout(const Vistrel::CameraParameters& before, const Vec3f& point, const Vec3f& axis,
                           float angle) const
    {
        const Vec3f eye(float(before.eye.x), float(before.eye.y), float(before.eye.z));
        const Vec3f up(float(before.up.x), float(before.up.y), float(before.up.z));
        // Turned works about an axis through the origin, so the point is subtracted first and
        // added back. The up vector is a direction and needs no such shift.
        const Vec3f expectedEye = point + Turned(eye - point, axis, angle);
        const float distance = Distance(eye, point);
        EXPECT_LT(Distance(ToVec(camera()->getEyePosition()), expectedEye), 0.02f * distance)
            << "eye " << ToVec(camera()->getEyePosition()) << " expected " << expectedEye;
        EXPECT_LT(Distance(Unit(ToVec(camera()->getUpVector())), Unit(Turned(up, axis, angle))), 0.02f);
        EXPECT_NEAR(Distance(ToVec(camera()->getEyePosition()), point), distance, 1e-3f * distance);
        EXPECT_LT(Distance(ToVec(camera()->getPivotPoint()), point), 1e-4f * distance);
    }

    // The centre of the scene's bounds as found in SetUp; it keeps that value when the ball moves
    // the gimbal away.
    Vec3f centre;
};

TEST_F(GimbalDisplayTest, TheGimbalIsDrawnWhereItStandsAndLeavesWithItsKey)
{
    // No window manager runs under the test display: the window asks for the focus itself.
    view->activateWindow();
    view->windowHandle()->requestActivate();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    // The reference for every pixel comparison below, which holds only while the camera stays as
    // it is.
    const QImage bare = frame();
    ASSERT_FALSE(bare.isNull());

    QTest::keyClick(view, Qt::Key_G);
    Testing::settle();
    ASSERT_TRUE(command()->isChecked());
    ASSERT_NE(gimbal(), nullptr);
    EXPECT_LT(Distance(gimbal()->getPosition(), centre), 1e-4f);
    const QImage shown = frame();
    keep(shown, QStringLiteral("gimbal_shown"));

    // The view ring is a circle of 1.2 x 150 pixels about the centre's pixel.
    const QPointF middle = pixelOf(centre);
    int ringPixels = 0;
    std::vector<QPoint> samples;
    for (int step = 0; step < 16; ++step) {
        const float a = step * 2.0f * kPi / 16.0f;
        const QPoint at(int(std::lround(middle.x() + 180.0 * std::cos(a))),
                        int(std::lround(middle.y() + 180.0 * std::sin(a))));
        samples.push_back(at);
        int most = 0;
        // The drawn line may pass a pixel or two beside the rounded point, so the largest change
        // in a 5 by 5 patch counts.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                most =
                    std::max(most, ColourDistance(shown.pixel(at + QPoint(dx, dy)), bare.pixel(at + QPoint(dx, dy))));
        ringPixels += most > 15 ? 1 : 0;
    }
    EXPECT_GE(ringPixels, 14) << "of 16 points of the view ring";
    // The X ring shows its blue where it passes.
    const Ring xRing = ringOf(Part::XRing);
    // The clearest point of the ring keeps the colours of the other parts out of the patch
    // examined.
    const QPoint blue = pixel(xRing.at(clearStart(Part::XRing, 0.0f)));
    int blueish = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QRgb c = shown.pixel(blue + QPoint(dx, dy));
            const QRgb was = bare.pixel(blue + QPoint(dx, dy));
            // Blue is judged by how far it gained on red against the bare frame, so a bluish
            // background does not count by itself: where it was ahead by 30 before, it must now be
            // ahead by more than 45.
            blueish += qBlue(c) - qRed(c) > qBlue(was) - qRed(was) + 15 ? 1 : 0;
        }
    EXPECT_GT(blueish, 0) << "near " << blue.x() << "," << blue.y();
    // Away from the gimbal, nothing changed.
    EXPECT_LE(ColourDistance(shown.pixel(5, 5), bare.pixel(5, 5)), 6);

    QTest::keyClick(view, Qt::Key_G);
    Testing::settle();
    EXPECT_FALSE(command()->isChecked());
    EXPECT_EQ(gimbal(), nullptr);
    const QImage gone = frame();
    keep(gone, QStringLiteral("gimbal_gone"));
    for (const QPoint& at : samples)
        EXPECT_LE(ColourDistance(gone.pixel(at), bare.pixel(at)), 6) << at.x() << "," << at.y();
}

// All sweeps stay well under half a turn, as dragAlong needs to tell their direction.
const Drag kDrags[] = {
    {"XRingForwards", Part::XRing, 25.0f},       {"XRingBackwards", Part::XRing, -20.0f},
    {"YRingForwards", Part::YRing, 30.0f},       {"ZRingBackwards", Part::ZRing, -25.0f},
    {"ViewRingForwards", Part::ViewRing, 40.0f}, {"ViewRingBackwards", Part::ViewRing, -30.0f},
};

class GimbalDragTest : public GimbalDisplayTest, public ::testing::WithParamInterface<Drag> {};

// The camera turns about the dragged ring's axis through the gimbal's centre
// by the angle the mouse swept round the ring.
TEST_P(GimbalDragTest, TurnsTheCameraAboutTheRingsAxisThroughTheCentre)
{
    command()->setChecked(true);
    ASSERT_NE(gimbal(), nullptr);
    // The spy listens to this one gimbal object, so it has to be made after the gimbal is shown
    // and before the drag.
    QSignalSpy turns(gimbal(), &NavGimbalWidget::widgetAxisRotate);
    const float sweep = GetParam().sweepDegrees * kDegree;
    const Ring ring = ringOf(GetParam().part);
    const float start = clearStart(GetParam().part, sweep);
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    const float spanned = dragAlong(ring, start, sweep);
    // The drag makes 12 moves; asking for more than three signals shows that the turn is reported
    // along the way and not just once at the release.
    EXPECT_GT(turns.count(), 3);
    // Checks the measurement itself, allowing for pixel rounding. The camera is then compared with
    // the measured angle, not the nominal one.
    EXPECT_NEAR(spanned, sweep, 2.0f * kDegree);
    expectTurnedAbout(before, ring.centre, ring.axis, spanned);
    // The gimbal stays where it stands, and its view ring faces the viewer again.
    EXPECT_LT(Distance(gimbal()->getPosition(), centre), 1e-3f);
    const Vec3f sight = Unit(ToVec(camera()->getEyePosition()) - ToVec(camera()->getTargetPoint()));
    EXPECT_GT(gimbal()->viewRing()->getDirection().dot(sight), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Rings, GimbalDragTest, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball moves the gimbal in the plane facing the camera and leaves the
// camera alone; the next ring drag turns about the gimbal's new centre.
TEST_F(GimbalDisplayTest, TheBallMovesTheGimbalTheNextRingDragPivotsThere)
{
    command()->setChecked(true);
    QSignalSpy moves(gimbal(), &NavGimbalWidget::widgetAxisTranslate);
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    const QPoint from = pixel(centre);
    const QPoint to = from + QPoint(60, -25);
    press(from);
    // Multiplying before dividing makes the last of the six moves land exactly on the release
    // pixel.
    for (int k = 1; k <= 6; ++k)
        move(from + (to - from) * k / 6);
    release(to);

    const Vistrel::CameraParameters after = camera()->cameraParameters();
    // Compared exactly: the camera must not have been touched, and a tolerance would let a small
    // drift through.
    EXPECT_EQ(ToVec(camera()->getEyePosition()), Vec3f(float(before.eye.x), float(before.eye.y), float(before.eye.z)));
    EXPECT_EQ(ToVec(camera()->getTargetPoint()),
              Vec3f(float(before.target.x), float(before.target.y), float(before.target.z)));
    EXPECT_EQ(after.up.x, before.up.x);
    ASSERT_GT(moves.count(), 0);
    // Each signal carries one step of the movement, so their sum must equal the whole way from the
    // old centre to the new.
    Vec3f moved(0, 0, 0);
    for (const QList<QVariant>& each : moves)
        moved = moved + Vec3f(each[0].value<Hwx::float3>());
    const Vec3f newCentre = gimbal()->getPosition();
    EXPECT_LT(Distance(centre + moved, newCentre), 1e-3f);
    // Now under the release pixel, at the old centre's depth.
    const QPointF seen = pixelOf(newCentre);
    EXPECT_NEAR(seen.x(), to.x(), 1.0);
    EXPECT_NEAR(seen.y(), to.y(), 1.0);
    const Vec3f sight = ToVec(camera()->getViewDirection());
    EXPECT_NEAR((newCentre - centre).dot(sight), 0.0f, 1e-3f * viewDistance());

    // Taken after the move, so the ring is centred on the gimbal's new place, which no longer is
    // the point the camera looks at. A turn about the camera's target would miss the expected eye.
    const Ring ring = ringOf(Part::ZRing);
    ASSERT_LT(Distance(ring.centre, newCentre), 1e-6f);
    const float sweep = 20.0f * kDegree;
    const Vistrel::CameraParameters beforeTurn = camera()->cameraParameters();
    const float spanned = dragAlong(ring, clearStart(Part::ZRing, sweep), sweep);
    expectTurnedAbout(beforeTurn, newCentre, ring.axis, spanned);
}

TEST_F(GimbalDisplayTest, TheBallLightsUpUnderTheMouse)
{
    command()->setChecked(true);
    Kvl::UiWidget::MouseTrackingWidget* ball = gimbal()->centreBall();
    const Hwx::vec4<float> inactive = ball->getColor();
    EXPECT_NEAR(inactive.w, 0.2f, 1e-3f);
    move(pixel(centre), Qt::NoButton);
    const Hwx::vec4<float> lit = ball->getColor();
    EXPECT_NEAR(lit.x, 240.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(lit.w, 1.0f, 1e-3f);
    move(QPoint(5, 5), Qt::NoButton);
    EXPECT_NEAR(ball->getColor().x, 0.2f, 1e-3f);
    // The view ring keeps its grey under the mouse.
    const Ring ring = ringOf(Part::ViewRing);
    // A sweep of zero picks the single clearest point, so the hover meets the view ring and no
    // other part.
    move(pixel(ring.at(clearStart(Part::ViewRing, 0.0f))), Qt::NoButton);
    const Hwx::vec4<float> grey = gimbal()->viewRing()->ring()->getColor();
    EXPECT_NEAR(grey.x, 180.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(grey.y, 180.0f / 255.0f, 1e-3f);
}

// Unbound, a ring drag is still reported, but the camera stays.
TEST_F(GimbalDisplayTest, AnUnboundGimbalsRingDragMovesNoCamera)
{
    // Owned by the test and not by the command, which stays unchecked. It is destroyed when the
    // body ends, before TearDown deletes the view.
    std::unique_ptr<NavGimbalWidget> unbound(
        NavGimbalWidget::createWidget3D(handler(), Mavix::Graphics::eSceneItemManipulator));
    // The place is set before the size, since the scale that gives 150 pixels depends on the depth
    // at which the gimbal stands.
    unbound->setPosition(centre);
    unbound->setScreenSize(150, 1.0f);
    unbound->updateCamera(camera());
    QSignalSpy turns(unbound.get(), &NavGimbalWidget::widgetAxisRotate);
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    // Built by hand, because ringOf reads the command's gimbal and there is none here.
    const Ring ring{centre, Unit(ToVec(camera()->getEyePosition()) - ToVec(camera()->getTargetPoint())),
                    1.2f * unbound->getScale()};
    // Any arc of the view ring is clear of the axis rings inside it.
    (void)dragAlong(ring, 0.0f, 30.0f * kDegree);
    EXPECT_GT(turns.count(), 3);
    EXPECT_EQ(ToVec(camera()->getEyePosition()), Vec3f(float(before.eye.x), float(before.eye.y), float(before.eye.z)));
    EXPECT_EQ(ToVec(camera()->getUpVector()), Vec3f(float(before.up.x), float(before.up.y), float(before.up.z)));
}

} // namespace
} // namespace Kvl::UiToolkit::GimbalTest
