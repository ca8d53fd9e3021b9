// The navigation gimbal on a real mesh view, headless: the parts and their
// colours, the view ring facing the camera and the camera turned about each
// rotation's axis line.
#include "GimbalTestSupport.h"

#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>
#include <ui_widgets/widgets/MouseTrackingWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>

#include <QPointer>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit::GimbalTest {
namespace {

using Kvl::UiWidget::AxisRotateWidget;
using Kvl::UiWidget::IWidget3D;
using Mavix::Graphics::SceneItemType;

// Each channel, alpha included, may differ by up to one 8-bit step, 1/255 or about 0.0039. A
// colour that was rounded to bytes on its way through the widget therefore still matches, while
// one that is two steps off does not.
bool SameColor(const Hwx::vec4<float>& a, const Hwx::vec4<float>& b)
{
    const float t = 1.0f / 255.0f;
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t
           && std::fabs(a.w - b.w) <= t;
}

// Red, green and blue are given as 0 to 255 and scaled to 0 to 1, so 180 becomes about 0.706.
// Alpha is already a fraction and passes through as it is.
Hwx::vec4<float> Rgba(int r, int g, int b, float a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Every node of the widget and of its children, at any depth.
std::vector<Mavix::Graphics::QvmGraphicsNode*> NodesOf(IWidget3D* widget)
{
    std::vector<Mavix::Graphics::QvmGraphicsNode*> nodes;
    // The null second argument names no widget to leave out. The list holds raw pointers, so it
    // keeps no node alive and is good only as long as the widget is.
    widget->enumerateAllExcept(
        [&nodes](IWidget3D* each) {
            for (Mavix::Graphics::QvmGraphicsNode* node : each->getGraphicsNodes())
                nodes.push_back(node);
        },
        nullptr);
    return nodes;
}

class GimbalWidgetTest : public GimbalFixture {
protected:
    void SetUp() override { setUpView(640, 480, true); }

    // The unique_ptr takes over the raw pointer from createWidget3D, so a gimbal held by a test
    // body is destroyed when that body ends, before the fixture is torn down.
    std::unique_ptr<NavGimbalWidget> make(SceneItemType type = Mavix::Graphics::eSceneItemManipulator)
    {
        return std::unique_ptr<NavGimbalWidget>(NavGimbalWidget::createWidget3D(handler(), type));
    }

    // Points from the target back to the eye, not into the scene: an eye at (0, 0, 5) looking at
    // the origin gives (0, 0, 1). The eye and the target must differ, or there is no direction to
    // make unit.
    Vec3f lineOfSight(const Mavix::Graphics::CameraController* of) const
    {
        return Unit(ToVec(of->getEyePosition()) - ToVec(of->getTargetPoint()));
    }
};

TEST_F(GimbalWidgetTest, HasTheBallTheAxisRingsAndTheViewRingInThisOrder)
{
    auto made = make();
    const std::vector<IWidget3D*> children = made->getChildren();
    // Asserted rather than expected, because the lines below index the three children.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], made->centreBall());
    EXPECT_NE(qobject_cast<Kvl::UiWidget::MouseTrackingWidget*>(children[0]), nullptr);
    EXPECT_EQ(children[1], made->axisRings());
    EXPECT_EQ(children[2], made->viewRing());
    EXPECT_EQ(made->getCamera(), nullptr);
    // The ball's own look is a sphere of radius 0.05 only.
    const auto& ballNodes = made->centreBall()->getGraphicsNodes();
    ASSERT_EQ(ballNodes.size(), 1u);
    // GetInterface answers by id and the static_cast checks nothing, so the id must belong to the
    // very class that is cast to. A null answer means that the node is no sphere.
    auto* sphere = static_cast<Mavix::Graphics::QvmSphereNode*>(
        ballNodes.front()->GetInterface(Mavix::Graphics::QvmSphereNode::InterfaceID()));
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->getRadius(), 0.05f);
    // The view ring is 1.2 times the unit axis rings, about the same centre.
    EXPECT_FLOAT_EQ(made->viewRing()->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(made->axisRings()->getAxisRotateWidget(0)->getScale(), 1.0f);
    // Nothing in the test registers the gimbal, so its creation must have done so.
    EXPECT_TRUE(handler()->isRegistered(made.get()));
}

// The ball is a manipulator whatever the gimbal was given; the rings take the gimbal's type.
TEST_F(GimbalWidgetTest, TheBallAlwaysHasTypeThreeTheRingsTheGimbalsType)
{
    // The display aid case is the telling one: given a manipulator type, a ball that merely copied
    // the gimbal's type would pass as well.
    for (const SceneItemType type : {Mavix::Graphics::eSceneItemDisplayAid, Mavix::Graphics::eSceneItemManipulator}) {
        auto made = make(type);
        for (Mavix::Graphics::QvmGraphicsNode* node : made->centreBall()->getGraphicsNodes())
            EXPECT_EQ(node->getSceneType(), Mavix::Graphics::eSceneItemManipulator) << type;
        // The rings are of two different classes, and a braced list in a range-for needs a single
        // element type, hence the casts to the common base.
        for (IWidget3D* rings : {static_cast<IWidget3D*>(made->axisRings()), static_cast<IWidget3D*>(made->viewRing())})
            for (Mavix::Graphics::QvmGraphicsNode* node : NodesOf(rings))
                EXPECT_EQ(node->getSceneType(), type) << type;
    }
}

TEST_F(GimbalWidgetTest, TheBallStartsInItsInactiveColourTheViewRingIsOneGrey)
{
    auto made = make();
    Kvl::UiWidget::MouseTrackingWidget* ball = made->centreBall();
    EXPECT_TRUE(SameColor(ball->getInactiveColor(), {0.2f, 0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(SameColor(ball->getHighlightColor(), Rgba(240, 240, 240, 1.0f)));
    EXPECT_TRUE(SameColor(ball->getColor(), {0.2f, 0.2f, 0.2f, 0.2f}));
    AxisRotateWidget* ring = made->viewRing();
    EXPECT_TRUE(SameColor(ring->getInactiveColor(), Rgba(180, 180, 180, 1.0f)));
    EXPECT_TRUE(SameColor(ring->getHighlightColor(), Rgba(180, 180, 180, 1.0f)));
    // This is the colour of the ring's drawn part, not the widget's setting. Its alpha is replaced
    // by 1 before comparing, so only red, green and blue count here.
    const Hwx::vec4<float> drawn = ring->ring()->getColor();
    EXPECT_TRUE(SameColor({drawn.x, drawn.y, drawn.z, 1.0f}, Rgba(180, 180, 180, 1.0f)));
}

TEST_F(GimbalWidgetTest, SetCameraBindsItAndFacesTheViewRingTowardsTheEye)
{
    auto made = make();
    made->setCamera(camera());
    EXPECT_EQ(made->getCamera(), camera());
    // For unit vectors a dot product above 0.99999 means an angle below about 0.26 degrees. The
    // sign matters too: a ring facing away from the eye would give -1.
    EXPECT_GT(made->viewRing()->getDirection().dot(lineOfSight(camera())), 0.99999f);
}

TEST_F(GimbalWidgetTest, UpdateCameraFacesTheRingButKeepsTheBoundCamera)
{
    auto made = make();
    made->setCamera(camera());
    Mavix::Graphics::CameraController other;
    // The second camera looks from another side, so the ring has to turn to pass, while getCamera
    // must go on naming the first.
    other.fitToScene(1.0f, Vec3d(1, 1, -1), false);
    made->updateCamera(&other);
    EXPECT_EQ(made->getCamera(), camera());
    EXPECT_GT(made->viewRing()->getDirection().dot(lineOfSight(&other)), 0.99999f);

    // Turns still go to the bound camera.
    const Vec3f eyeBefore = ToVec(other.getEyePosition());
    // Emitting the ring's signal by hand stands for a drag. The checks follow at once, so the
    // gimbal must handle the signal before emit returns.
    emit made->viewRing()->widgetSingleAxisRotate(0.3f, Hwx::Objects::XLine<float>(Vec3f(0, 0, 0), Vec3f(0, 0, 1)));
    EXPECT_EQ(ToVec(other.getEyePosition()), eyeBefore);
    EXPECT_LT(Distance(ToVec(camera()->getPivotPoint()), Vec3f(0, 0, 0)), 1e-6f);
}

TEST_F(GimbalWidgetTest, ANullCameraLeavesTheViewRingAsItIs)
{
    auto made = make();
    made->setCamera(camera());
    const Vec3f facing = made->viewRing()->getDirection();
    made->updateCamera(nullptr);
    EXPECT_EQ(made->viewRing()->getDirection(), facing);
    // setCamera with null also drops the binding, which updateCamera with null does not. In both
    // cases the ring keeps its last direction.
    made->setCamera(nullptr);
    EXPECT_EQ(made->getCamera(), nullptr);
    EXPECT_EQ(made->viewRing()->getDirection(), facing);
}

// An eye that meets its target in float gives no line of sight; turning the
// ring towards it left the ring without a direction, and every later turn of
// the view ring about no axis moved nothing.
TEST_F(GimbalWidgetTest, AnEyeOnItsTargetLeavesTheViewRingAsItIs)
{
    auto made = make();
    made->setCamera(camera());
    const Vec3f facing = made->viewRing()->getDirection();
    Mavix::Graphics::CameraController degenerate;
    Vistrel::CameraParameters p = degenerate.cameraParameters();
    p.target = Vistrel::Vector3(1.0, 2.0, 3.0);
    // In double the eye is 1e-12 away from the target, but floats near 1 are about 1.2e-7 apart,
    // so both become the same float point. The assertion below makes sure that the case is really
    // set up.
    p.eye = Vistrel::Vector3(1.0 + 1e-12, 2.0, 3.0);
    p.pivot = p.target;
    degenerate.setCameraParameters(p);
    ASSERT_EQ(ToVec(degenerate.getEyePosition()), ToVec(degenerate.getTargetPoint()));
    made->updateCamera(&degenerate);
    EXPECT_EQ(made->viewRing()->getDirection(), facing);
    // A proper camera afterwards is still followed.
    Mavix::Graphics::CameraController other;
    other.fitToScene(1.0f, Vec3d(0, 1, -1), false);
    made->updateCamera(&other);
    EXPECT_GT(made->viewRing()->getDirection().dot(lineOfSight(&other)), 0.99999f);
}

// One rotation: a line given by a point and a direction, and the angle to turn about it. The name
// becomes part of the test's name.
struct Turn {
    const char* name;
    Vec3f point;
    Vec3f direction; // not unit
    float radians;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Turn& turn)
{
    return out << turn.name;
}

// The lines run through the origin and beside it, along an axis and across all three. The last two
// directions have length 3, so a turn that skipped normalising would show: (1, -2, 2) has to act
// as (1/3, -2/3, 2/3).
const Turn kTurns[] = {
    {"AboutXThroughTheOrigin", {0, 0, 0}, {1, 0, 0}, 0.4f},
    {"AboutMinusYElsewhere", {0.02f, -0.03f, 0.05f}, {0, -1, 0}, 0.25f},
    {"AboutZLongAxis", {-0.01f, 0.1f, 0.0f}, {0, 0, 3}, 1.1f},
    {"AboutAnOblique", {0.05f, 0.05f, -0.02f}, {1, -2, 2}, 0.05f},
};

// The base fixture is already a test class, so the parameter comes in through WithParamInterface
// and not through TestWithParam.
class GimbalTurnTest : public GimbalWidgetTest, public ::testing::WithParamInterface<Turn> {};

// Each ring turn moves the pivot to the line's point, then turns eye and up
// about the line by the angle; the relay is heard before the camera moves.
TEST_P(GimbalTurnTest, TurnsTheCameraAboutTheLine)
{
    const Turn& turn = GetParam();
    auto made = make();
    made->setCamera(camera());
    // The pivot starts well away from every line in the table, so a turn that kept the old pivot
    // would fail. It is set before the eye and the up vector are read, which makes those two the
    // true starting state.
    camera()->setPivotPoint(Vec3d(5, 5, 5)); // another tool's pivot
    const Vec3f eye = ToVec(camera()->getEyePosition());
    const Vec3f up = ToVec(camera()->getUpVector());
    std::vector<Vec3f> eyesHeard;
    // The slot reads the camera at the moment the relay is heard. An eye that has not moved yet,
    // compared further down, proves that listeners are told first.
    QObject::connect(made.get(), &NavGimbalWidget::widgetAxisRotate, [&](float, const Hwx::Objects::XLine<float>&) {
        eyesHeard.push_back(ToVec(camera()->getEyePosition()));
    });

    // Through the view ring and through one of the axis rings alike.
    emit made->viewRing()->widgetSingleAxisRotate(turn.radians, Hwx::Objects::XLine<float>(turn.point, turn.direction));
    const Vec3f axis = Unit(turn.direction);
    // The eye is taken relative to the line's point, turned, and moved back. With the point (1, 0,
    // 0) and half a turn about z, the eye (2, 0, 0) becomes (1, 0, 0), then (-1, 0, 0), and ends
    // at the origin.
    const Vec3f expectedEye = turn.point + Turned(eye - turn.point, axis, turn.radians);
    // The tolerance grows with the eye's distance, as float error does: an eye 4 units out may be
    // off by 5e-4.
    EXPECT_LT(Distance(ToVec(camera()->getEyePosition()), expectedEye), 1e-4f * (1.0f + eye.length()));
    // Up is a direction, so it is turned without the shift by the line's point. Both sides are
    // made unit, so only the direction is compared.
    EXPECT_LT(Distance(Unit(ToVec(camera()->getUpVector())), Unit(Turned(up, axis, turn.radians))), 1e-4f);
    EXPECT_LT(Distance(ToVec(camera()->getPivotPoint()), turn.point), 1e-6f);
    ASSERT_EQ(eyesHeard.size(), 1u);
    EXPECT_EQ(eyesHeard[0], eye);

    // A second turn, about the other ring's line, turns again about its own line.
    const Vec3f second = ToVec(camera()->getEyePosition());
    const Hwx::Objects::XLine<float> other(Vec3f(0, 0, 0), Vec3f(0, 0, 1));
    emit made->axisRings()->widgetThreeAxisRotate(0.2f, other);
    EXPECT_LT(Distance(ToVec(camera()->getEyePosition()), Turned(second, Vec3f(0, 0, 1), 0.2f)),
              1e-4f * (1.0f + eye.length()));
    EXPECT_LT(Distance(ToVec(camera()->getPivotPoint()), Vec3f(0, 0, 0)), 1e-6f);
    EXPECT_EQ(eyesHeard.size(), 2u);
}

// The returned string ends up in the test's name, so the names in the table must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Lines, GimbalTurnTest, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's camera exists but is never handed to the gimbal, so it serves as the witness that
// nothing moved. Two relays are expected, one from each kind of ring.
TEST_F(GimbalWidgetTest, WithoutACameraTurnsAreRelayedButNothingMoves)
{
    auto made = make();
    QSignalSpy turns(made.get(), &NavGimbalWidget::widgetAxisRotate);
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    emit made->viewRing()->widgetSingleAxisRotate(0.5f, Hwx::Objects::XLine<float>(Vec3f(1, 0, 0), Vec3f(0, 0, 1)));
    emit made->axisRings()->widgetThreeAxisRotate(0.5f, Hwx::Objects::XLine<float>(Vec3f(1, 0, 0), Vec3f(1, 0, 0)));
    EXPECT_EQ(turns.count(), 2);
    // Equality is exact here: values that nobody touched give the same floats again after the same
    // narrowing from double.
    EXPECT_EQ(ToVec(camera()->getEyePosition()), Vec3f(float(before.eye.x), float(before.eye.y), float(before.eye.z)));
    EXPECT_EQ(ToVec(camera()->getPivotPoint()),
              Vec3f(float(before.pivot.x), float(before.pivot.y), float(before.pivot.z)));
}

TEST_F(GimbalWidgetTest, TheBallsTranslationsAreRelayed)
{
    auto made = make();
    QSignalSpy moves(made.get(), &NavGimbalWidget::widgetAxisTranslate);
    emit made->centreBall()->widgetTranslate(Hwx::float3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(moves.count(), 1);
    // The spy keeps each signal's arguments as QVariants, so moves[0][0] is the first argument of
    // the first emission and has to be unpacked as the type that was sent.
    EXPECT_EQ(Vec3f(moves[0][0].value<Hwx::float3>()), Vec3f(1.0f, 2.0f, 3.0f));
}

} // namespace
} // namespace Kvl::UiToolkit::GimbalTest
