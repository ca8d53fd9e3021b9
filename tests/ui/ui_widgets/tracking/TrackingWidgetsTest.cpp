/*
 * Tests widgets that follow the pointer or answer clicks: a marker dragged in the plane facing the
 * camera, a marker that rides on a mesh, a camera symbol and a labelled survey pin. Whole gestures
 * go through the Stage, whose handler finds the widget under the pixel. Where a test needs the
 * matrix a move returns, or a press that no hit test can turn away, it calls the widget directly
 * with events from eventAt. The derived stages add a widget, connect its signals to recording
 * members before any input is sent, and destroy the widget before those members.
 */
#include "ManipulatorTestSupport.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>
#include <ui_widgets/widgets/CameraWidget.h>
#include <ui_widgets/widgets/ManipulatorMaths.h>
#include <ui_widgets/widgets/MouseTrackingWidget.h>
#include <ui_widgets/widgets/SurfaceTrackingWidget.h>
#include <ui_widgets/widgets/SurveyPointWidget.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ManipulatorTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::CameraWidget;
using Kvl::UiWidget::IWidget3D;
using Kvl::UiWidget::MouseTrackingWidget;
using Kvl::UiWidget::SurfaceTrackingWidget;
using Kvl::UiWidget::SurveyPointWidget;
using Kvl::UiWidget::Widget3DMouseEvent;
using Mavix::Graphics::eSceneItemDisplayAid;
using Mavix::Graphics::eSceneItemManipulator;
using Mavix::Graphics::eSceneItemModel;
using Widget3DTest::Stage;

constexpr float kPi = 3.14159265358979f;

// The camera on +Z looking down at the origin, Y up.
void lookAlongMinusZ(Stage& stage, bool perspective)
{
    // The up vector must not be parallel to the line of sight, so it is Y here. The eye is 20
    // units from the origin, well between the near and far planes, and the ortho height matters
    // when perspective is off.
    Vistrel::CameraParameters camera;
    camera.eye = Vistrel::Vector3(0, 0, 20);
    camera.target = Vistrel::Vector3(0, 0, 0);
    camera.up = Vistrel::Vector3(0, 1, 0);
    camera.pivot = camera.target;
    camera.perspective = perspective;
    camera.orthoHeight = 15;
    camera.nearPlane = 1;
    camera.farPlane = 100;
    stage.viewport.cameraController()->setCameraParameters(camera);
}

// A cube of side 6 about the origin: its face toward the stage's camera is y = -3.
Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> cube(Stage& stage)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.off");
    // A mesh that cannot be read gives a null model, so each test on a SurfaceStage asserts on the
    // model before going further.
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    // Scale first, then shift: a mesh corner at 0 ends at -3, and one at 1 goes to 6 and then to
    // 3. In the other order the shift itself would be scaled, to -18, and the cube would leave the
    // origin.
    const ADevMatrix placement =
        ADevMatrix::Multiply(ADevMatrix::Scale({6, 6, 6}), ADevMatrix::Translation(Hwx::vec3<float>(-3, -3, -3)));
    model->setWorldMatrix(new Hwx::Objects::SharedMatrix(placement));
    stage.scene->addSceneItem(model.get(), eSceneItemModel);
    return model;
}

Widget3DMouseEvent eventAt(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // For a move the changed button is NoButton and the held ones are passed separately, as Qt
    // itself reports it.
    const QMouseEvent e(type, QPointF(at), button, buttons, Qt::NoModifier);
    return Widget3DMouseEvent(&e);
}

// Compares each component on its own; a tolerance of 0 demands equality.
void expectNear(const Hwx::vec3<float>& a, const Hwx::vec3<float>& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// --- Mouse tracking -------------------------------------------------------

struct ThresholdCase {
    const char* name;
    QPoint offset; // from the press pixel
    bool moves;
};

// GoogleTest picks this up to print the case by name.
void PrintTo(const ThresholdCase& c, std::ostream* out)
{
    *out << c.name;
}

class MouseTrackingThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(MouseTrackingThreshold, StartsOnlyBeyondTheThreshold)
{
    const ThresholdCase& c = GetParam();
    Stage stage;
    std::unique_ptr<MouseTrackingWidget> widget(
        MouseTrackingWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(10.0f); // large enough to hit
    int translations = 0;
    QObject::connect(widget.get(), &MouseTrackingWidget::widgetTranslate, [&](const Hwx::float3&) { ++translations; });
    // The widget is pressed at its own position, so after an applied move the marker should sit
    // under the pointer, give or take a pixel for rounding.
    const QPoint press = stage.pixelOf(widget->getPosition());
    ASSERT_TRUE(stage.press(press));
    stage.move(press + c.offset);
    EXPECT_EQ(distance(widget->getPosition(), Hwx::vec3<float>(0, 0, 0)) > 1e-4f, c.moves);
    EXPECT_EQ(translations, c.moves ? 1 : 0);
    if (c.moves) {
        // Once started, every move is applied, back near the press point too.
        stage.move(press + QPoint(1, 0));
        // The threshold is not tested again and nothing is deducted for it: with the pointer one
        // pixel from the press point, the marker is one pixel from where it was.
        EXPECT_LE(std::abs(stage.pixelOf(widget->getPosition()).x() - (press.x() + 1)), 1);
        EXPECT_LE(std::abs(stage.pixelOf(widget->getPosition()).y() - press.y()), 1);
    }
    stage.release(press);
}

// The distance is the sum over both axes and must exceed 5: (3, -2) gives 5 and is held back,
// while (-3, 3) gives 6 and starts, though its straight-line length is only about 4.2.
INSTANTIATE_TEST_SUITE_P(Offsets, MouseTrackingThreshold,
                         ::testing::Values(ThresholdCase{"FiveAcross", QPoint(5, 0), false},
                                           ThresholdCase{"FiveDiagonal", QPoint(3, -2), false},
                                           ThresholdCase{"SixAcross", QPoint(6, 0), true},
                                           ThresholdCase{"SixDiagonal", QPoint(-3, 3), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MouseTrackingWidget, ThresholdIsAdjustable)
{
    Stage stage;
    std::unique_ptr<MouseTrackingWidget> widget(
        MouseTrackingWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    EXPECT_EQ(widget->draggingThreshold(), 5);
    widget->draggingThreshold(20);
    EXPECT_EQ(widget->draggingThreshold(), 20);
    const QPoint press(200, 150);
    // Calling the widget directly skips the hit test, so the press pixel need not lie on the
    // marker.
    EXPECT_TRUE(widget->mouseDown(eventAt(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton)));
    // Both moves are measured from the press, not from each other: 20 pixels equals the threshold
    // and gives the identity, 21 exceeds it.
    EXPECT_TRUE(widget->mouseMove(eventAt(QEvent::MouseMove, press + QPoint(20, 0), Qt::NoButton, Qt::LeftButton))
                    .IsIdentity());
    EXPECT_FALSE(widget->mouseMove(eventAt(QEvent::MouseMove, press + QPoint(21, 0), Qt::NoButton, Qt::LeftButton))
                     .IsIdentity());
}

TEST(MouseTrackingWidget, PressWithoutTheLeftButtonIsRefused)
{
    Stage stage;
    std::unique_ptr<MouseTrackingWidget> widget(
        MouseTrackingWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        EXPECT_FALSE(widget->mouseDown(eventAt(QEvent::MouseButtonPress, QPoint(200, 150), button, button)));
}

class MouseTrackingPlane : public ::testing::TestWithParam<bool> {};

// With the camera looking along -Z the marker stays in the plane z = its z at
// the press and lands under the pointer.
TEST_P(MouseTrackingPlane, FollowsThePointerInThePlaneFacingTheCamera)
{
    Stage stage;
    lookAlongMinusZ(stage, GetParam());
    std::unique_ptr<MouseTrackingWidget> widget(
        MouseTrackingWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(10.0f);
    // A depth other than 0 shows that the drag plane goes through the marker and not through the
    // camera's target.
    widget->setPosition({1.0f, -0.5f, 2.0f});
    Hwx::vec3<float> reported(0, 0, 0);
    QObject::connect(widget.get(), &MouseTrackingWidget::widgetTranslate, [&](const Hwx::float3& t) { reported += t; });
    const QPoint from = stage.pixelOf(widget->getPosition());
    const QPoint to = from + QPoint(60, 40);
    ASSERT_TRUE(leftDrag(stage, from, to, 8));
    EXPECT_NEAR(widget->getPosition().z, 2.0f, 1e-4f);
    EXPECT_LE((stage.pixelOf(widget->getPosition()) - to).manhattanLength(), 1);
    // The steps must add up to the whole displacement, including the stretch that first passed the
    // threshold.
    expectNear(reported, widget->getPosition() - Hwx::vec3<float>(1.0f, -0.5f, 2.0f), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Projections, MouseTrackingPlane, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Perspective" : "Orthographic"; });

// A ray running along the drag plane (an empty view, or a pixel so far out
// that the ray is square to the viewing direction) moves nothing and reports
// nothing, never inf or NaN.
struct ParallelRayCase {
    const char* name;
    QSize viewSize;
    QPoint pixel;
};

void PrintTo(const ParallelRayCase& c, std::ostream* out)
{
    *out << c.name;
}

class MouseTrackingParallelRay : public ::testing::TestWithParam<ParallelRayCase> {};

TEST_P(MouseTrackingParallelRay, GivesTheIdentity)
{
    const ParallelRayCase& c = GetParam();
    Stage stage;
    std::unique_ptr<MouseTrackingWidget> widget(
        MouseTrackingWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    int translations = 0;
    QObject::connect(widget.get(), &MouseTrackingWidget::widgetTranslate, [&](const Hwx::float3&) { ++translations; });
    // The press comes while the view still has its normal size, so the drag starts from a valid
    // ray and only the move meets the bad one.
    ASSERT_TRUE(widget->mouseDown(eventAt(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton)));
    stage.viewport.resize(c.viewSize.width(), c.viewSize.height());
    const ADevMatrix m = widget->mouseMove(eventAt(QEvent::MouseMove, c.pixel, Qt::NoButton, Qt::LeftButton));
    EXPECT_TRUE(m.IsIdentity());
    EXPECT_EQ(translations, 0);
    // Applies the returned matrix as well, since an inf or NaN in it would lodge in the position.
    widget->transformBy(m, true);
    EXPECT_TRUE(finite(widget->getPosition()));
}

// The pixel 2000000000 still fits an int. Its ray leaves almost at a right angle to the viewing
// direction, so the part along that direction is next to nothing, and dividing by it is what would
// blow up.
INSTANTIATE_TEST_SUITE_P(Rays, MouseTrackingParallelRay,
                         ::testing::Values(ParallelRayCase{"EmptyView", QSize(0, 0), QPoint(0, 0)},
                                           ParallelRayCase{"FarOutsideTheView", QSize(400, 300),
                                                           QPoint(2000000000, 150)}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Camera widget ----------------------------------------------------------

struct CameraStage : Stage {
    // The base Stage is complete before the members are built, so the handler already exists when
    // the widget is created on it.
    CameraStage() : widget(CameraWidget::createWidget3D(handler.get(), eSceneItemDisplayAid))
    {
        // The method centre() relies on this scale: its step of 2 units is half of it.
        widget->setScale(4.0f);
        QObject::connect(widget.get(), &CameraWidget::cameraClicked, [this](const QMouseEvent& e) {
            ++clicks;
            clickedAt = e.pos();
        });
    }
    // Ends the widget while the members its signal handler writes to still exist, and before the
    // base class takes down the handler.
    ~CameraStage() { widget.reset(); }
    // The symbol's middle: it opens away from its direction.
    QPoint centre() const { return pixelOf(widget->getPosition() - widget->getDirection() * 2.0f); }

    std::unique_ptr<CameraWidget> widget;
    int clicks = 0;
    QPoint clickedAt;
};

TEST(CameraWidget, DrawsTheCameraMeshInItsColours)
{
    CameraStage stage;
    EXPECT_TRUE(stage.widget->hasCameraMesh());
    ASSERT_EQ(stage.widget->getGraphicsNodes().size(), 1u);
    // Colours are held as fractions of 255, so a channel of 112 reads back as about 0.439.
    const Hwx::vec4<float> blue = stage.widget->getInactiveColor();
    EXPECT_NEAR(blue.x, 112.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(blue.y, 173.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(blue.z, 193.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(stage.widget->getHighlightColor().x, 141.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(stage.widget->getColor().x, blue.x, 1e-4f);
}

TEST(CameraWidget, HighlightsUnderTheMouse)
{
    CameraStage stage;
    lookAlongMinusZ(stage, true);
    // Turned across the line of sight, the symbol is seen from the side and its middle lies 2
    // units below the position, not in front of it or behind.
    stage.widget->setDirection({0, 1, 0});
    const QPoint over = stage.centre();
    stage.move(over, Qt::NoButton);
    ASSERT_EQ(stage.handler->hoveredWidget(), stage.widget.get());
    EXPECT_NEAR(stage.widget->getColor().x, stage.widget->getHighlightColor().x, 1e-4f);
    // Near the corner of the view, away from the symbol, where leaving has to restore the resting
    // colour.
    stage.move(QPoint(5, 5), Qt::NoButton);
    EXPECT_NEAR(stage.widget->getColor().x, stage.widget->getInactiveColor().x, 1e-4f);
}

// Only a left press is taken, so that its release comes back to the symbol.
TEST(CameraWidget, TakesOnlyALeftPress)
{
    CameraStage stage;
    const QPoint at(200, 150);
    EXPECT_TRUE(stage.widget->mouseDown(eventAt(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton)));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        EXPECT_FALSE(stage.widget->mouseDown(eventAt(QEvent::MouseButtonPress, at, button, button)));
}

struct ClickCase {
    const char* name;
    QPoint releaseOffset;
    bool silenced;
    int clicks;
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraWidgetClick : public ::testing::TestWithParam<ClickCase> {};

// Before, a press on the symbol was refused and its release never reached it,
// so no click could be reported.
TEST_P(CameraWidgetClick, IsReportedWhenReleasedOverTheSymbol)
{
    const ClickCase& c = GetParam();
    CameraStage stage;
    lookAlongMinusZ(stage, true);
    stage.widget->setDirection({0, 1, 0});
    stage.widget->setSilenced(c.silenced);
    const QPoint at = stage.centre();
    const Hwx::vec3<float> before = stage.widget->getPosition();
    ASSERT_TRUE(stage.press(at));
    stage.move(at + c.releaseOffset);
    // The release is taken in each case, also when it falls beside the symbol or the widget is
    // silenced; only the report depends on those.
    EXPECT_TRUE(stage.release(at + c.releaseOffset));
    EXPECT_EQ(stage.clicks, c.clicks);
    if (c.clicks > 0) {
        // The click carries the release pixel, not the press pixel.
        EXPECT_EQ(stage.clickedAt, at + c.releaseOffset);
    }
    expectNear(stage.widget->getPosition(), before, 0.0f); // it never moves
}

// A slide of 8 pixels still counts as a click: what decides is whether the release is over the
// symbol, not how far the pointer went.
INSTANTIATE_TEST_SUITE_P(Releases, CameraWidgetClick,
                         ::testing::Values(ClickCase{"InPlace", QPoint(0, 0), false, 1},
                                           ClickCase{"SlidOnTheSymbol", QPoint(8, 0), false, 1},
                                           ClickCase{"SlidOff", QPoint(150, 120), false, 0},
                                           ClickCase{"Silenced", QPoint(0, 0), true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Surface tracking -------------------------------------------------------

struct SurfaceStage : Stage {
    // The model is declared before the widget, so the cube is in the scene by the time the widget
    // is created.
    SurfaceStage() : model(cube(*this))
    {
        widget.reset(SurfaceTrackingWidget::createWidget3D(handler.get(), eSceneItemManipulator));
        widget->setScale(5.0f);
        // Puts the widget on the face toward the camera, so that its pixel lies over the cube.
        widget->setPosition({0.0f, -3.0f, 0.0f});
        QObject::connect(widget.get(), &SurfaceTrackingWidget::widgetRotate,
                         [this](float angle, const Hwx::Objects::XLine<float>& line) {
                             // One list for both signals keeps their order, which a counter for
                             // each would lose.
                             emitted.push_back("rotate");
                             lastAngle = angle;
                             lastAxis = line.Direction;
                             lastAxisPoint = line.Point;
                         });
        QObject::connect(widget.get(), &SurfaceTrackingWidget::widgetTranslate,
                         [this](const Hwx::float3&) { emitted.push_back("translate"); });
    }
    // Members are destroyed in reverse order, so without this the emitted list would go before the
    // widget whose signals write to it.
    ~SurfaceStage() { widget.reset(); }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
    std::unique_ptr<SurfaceTrackingWidget> widget;
    std::vector<std::string> emitted;
    float lastAngle = 0.0f;
    Hwx::vec3<float> lastAxis, lastAxisPoint;
};

TEST(SurfaceTrackingWidget, JumpsToTheSurfacePointAndReportsTheTurnOntoItsNormal)
{
    SurfaceStage stage;
    ASSERT_TRUE(stage.model);
    const Hwx::vec3<float> start(1.5f, -3.0f, 1.0f);
    stage.widget->setPosition(start);
    const QPoint from = stage.pixelOf(start);
    const QPoint to = stage.pixelOf({0.0f, -3.0f, 0.0f});
    Mavix::Objects::Vector3<float> surfacePoint, surfaceNormal;
    // Picks the same pixel independently, to give the exact point and normal the widget has to
    // arrive at.
    ASSERT_TRUE(stage.handler->GetMeshSelectionTool()->pickPointAndNormal(float(to.x()), float(to.y()), surfacePoint,
                                                                          surfaceNormal, true));
    ASSERT_TRUE(stage.press(from));
    stage.move(to);
    // Tight against the picked point, looser against the intended one, because the pixel was
    // rounded.
    expectNear(stage.widget->getPosition(), surfacePoint, 1e-4f);
    expectNear(stage.widget->getPosition(), {0.0f, -3.0f, 0.0f}, 0.05f);
    // The turn comes first: its axis passes through the position before the step, so a listener
    // that applied the translation first would turn about the wrong place.
    ASSERT_EQ(stage.emitted, (std::vector<std::string>{"rotate", "translate"}));
    // The reported turn takes the direction (+Z) onto the surface normal there (about -Y).
    const ADevMatrix turn = Kvl::UiWidget::ManipulatorMaths::Rotation(stage.lastAngle, unit(stage.lastAxis));
    // Checking the turned vector covers the angle and the sign of the axis together: +Z goes to
    // about -Y by a quarter turn about X.
    expectNear(turn.TransformVector(Hwx::vec3<float>(0, 0, 1)), unit(surfaceNormal), 1e-4f);
    EXPECT_NEAR(stage.lastAngle, kPi / 2, 0.2f);
    // The shortest turn from one direction to another has its axis square to both.
    EXPECT_NEAR(stage.lastAxis.dot(Hwx::vec3<float>(0, 0, 1)), 0.0f, 1e-5f);
    expectNear(stage.lastAxisPoint, start, 1e-4f);              // through the position before the step
    expectNear(stage.widget->getDirection(), {0, 0, 1}, 1e-6f); // only reported, never applied
    stage.release(to);
}

TEST(SurfaceTrackingWidget, StopsOffTheMeshUntilThePointerIsBackOverIt)
{
    SurfaceStage stage;
    ASSERT_TRUE(stage.model);
    const QPoint from = stage.pixelOf(stage.widget->getPosition());
    const QPoint on = stage.pixelOf({-1.0f, -3.0f, 2.0f});
    ASSERT_TRUE(stage.press(from));
    stage.move(on);
    const Hwx::vec3<float> last = stage.widget->getPosition();
    const size_t signalsSoFar = stage.emitted.size();
    // The cube spans -3 to 3, so x = 8 misses it. The drag stays alive: there is no signal and no
    // movement, but no end either.
    stage.move(stage.pixelOf({8.0f, -3.0f, 0.0f})); // beside the cube
    expectNear(stage.widget->getPosition(), last, 0.0f);
    EXPECT_EQ(stage.emitted.size(), signalsSoFar);
    stage.move(stage.pixelOf({2.0f, -3.0f, -2.0f}));
    expectNear(stage.widget->getPosition(), {2.0f, -3.0f, -2.0f}, 0.05f);
    // One rotate and one translate. The turn is due again because the widget's own direction was
    // left unchanged.
    EXPECT_EQ(stage.emitted.size(), signalsSoFar + 2);
    stage.release(stage.pixelOf({2.0f, -3.0f, -2.0f}));
}

TEST(SurfaceTrackingWidget, SilencedStillMovesButEmitsNothing)
{
    SurfaceStage stage;
    ASSERT_TRUE(stage.model);
    stage.widget->setSilenced(true);
    const QPoint from = stage.pixelOf(stage.widget->getPosition());
    ASSERT_TRUE(stage.press(from));
    // Goes to the widget directly to see the returned matrix, which has to carry the movement even
    // though no signal does.
    const ADevMatrix m = stage.widget->mouseMove(
        eventAt(QEvent::MouseMove, stage.pixelOf({1.0f, -3.0f, 1.0f}), Qt::NoButton, Qt::LeftButton));
    EXPECT_FALSE(m.IsIdentity());
    EXPECT_TRUE(stage.emitted.empty());
    stage.release(from);
}

// --- Survey point -----------------------------------------------------------

struct SurveyStage : Stage {
    SurveyStage() : widget(SurveyPointWidget::createWidget3D(handler.get(), eSceneItemDisplayAid))
    {
        // Sets the camera before a test asks for pixels, because pixelOf depends on the view.
        lookAlongMinusZ(*this, true);
        widget->setScale(4.0f);
        widget->setLabel(L"P1");
        QObject::connect(widget.get(), &SurveyPointWidget::surveyPointChanged,
                         [this](std::wstring label, const QPoint& pixel) {
                             labels.push_back(label);
                             pixels.push_back(pixel);
                         });
        QObject::connect(widget.get(), &IWidget3D::widgetSelect, [this](const QMouseEvent&) { ++selects; });
    }
    // The widget has to go before the vectors that its signal handlers append to.
    ~SurveyStage() { widget.reset(); }
    std::unique_ptr<SurveyPointWidget> widget;
    std::vector<std::wstring> labels;
    std::vector<QPoint> pixels;
    int selects = 0;
};

TEST(SurveyPointWidget, APressSelectsWithoutDraggingAndAReleaseOverItIsReported)
{
    SurveyStage stage;
    const QPoint at = stage.pixelOf(stage.widget->getPosition()) + QPoint(3, 3); // on the pin head
    ASSERT_TRUE(stage.press(at));
    EXPECT_EQ(stage.selects, 1);
    stage.move(at + QPoint(1, 1));
    // A pointer this far away would have dragged a tracking marker; the pin must not move at all.
    stage.move(at + QPoint(40, 30));
    expectNear(stage.widget->getPosition(), {0, 0, 0}, 0.0f);
    // Coming back counts: the pointer left the pin in between, yet only the place of the release
    // matters.
    stage.move(at + QPoint(1, 0));
    stage.release(at + QPoint(1, 0));
    ASSERT_EQ(stage.labels.size(), 1u);
    EXPECT_EQ(stage.labels[0], L"P1");
    EXPECT_EQ(stage.pixels[0], at + QPoint(1, 0));
}

TEST(SurveyPointWidget, AReleaseAwayFromItIsNotReported)
{
    SurveyStage stage;
    const QPoint at = stage.pixelOf(stage.widget->getPosition()) + QPoint(3, 3);
    ASSERT_TRUE(stage.press(at));
    stage.move(QPoint(5, 5));
    stage.release(QPoint(5, 5));
    EXPECT_TRUE(stage.labels.empty());
}

// A node transform would move the screen-space label by world units taken as
// pixels: the label keeps none and stays anchored at the widget's position.
TEST(SurveyPointWidget, TheLabelStaysAnchoredAtThePosition)
{
    SurveyStage stage;
    stage.widget->setPosition({3.0f, 2.0f, 0.0f});
    stage.widget->setDirection({1, 0, 0});
    stage.widget->setScale(2.0f);
    // Scaling by 1.5 about the origin takes the position from (3, 2, 0) to (4.5, 3, 0), and the
    // label's anchor must go with it. Position, direction and scale have all been changed by now,
    // so a transform passed on to the label by one of them would show.
    stage.widget->scaleBy(1.5f, {0, 0, 0});
    const Mavix::Objects::Matrix4<float> labelTransform(stage.widget->labelNode()->getLocalMatrix());
    EXPECT_TRUE(labelTransform.IsEqual(Mavix::Objects::Matrix4<float>(), 1e-5f));
    const Hwx::Graphics::Billboard* board = stage.widget->labelNode()->textNode()->getBillboard();
    ASSERT_NE(board, nullptr);
    expectNear(board->AnchorPosition, stage.widget->getPosition(), 1e-5f);
    expectNear(stage.widget->getPosition(), {4.5f, 3.0f, 0.0f}, 1e-5f);
}

TEST(SurveyPointWidget, ClearingThePinKeepsTheLabel)
{
    SurveyStage stage;
    // Three nodes at first, the label among them; clearing drops the other two, so adding one
    // sphere gives two.
    ASSERT_EQ(stage.widget->getGraphicsNodes().size(), 3u);
    stage.widget->clearGraphicsNodes();
    Mavix::Graphics::QvmSphereNode* sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
    stage.widget->addGraphicsNode(sphere);
    // Drops the factory's reference; from here on the widget's own keeps the sphere alive.
    sphere->ReleaseRef();
    const auto& nodes = stage.widget->getGraphicsNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], stage.widget->labelNode());
    EXPECT_EQ(nodes[1], sphere);
    // The label must still lead back to its widget, or a pointer over it would find no owner.
    EXPECT_EQ(IWidget3D::getWidgetFromGraphicsNode(stage.widget->labelNode()), stage.widget.get());
}

TEST(SurveyPointWidget, LabelTextAndColours)
{
    SurveyStage stage;
    EXPECT_EQ(stage.widget->getLabel(), L"P1");
    EXPECT_EQ(stage.widget->labelNode()->getText(), L"P1");
    stage.widget->setLabel(L"");
    EXPECT_EQ(stage.widget->labelNode()->getText(), L"");
    const Hwx::vec4<float> tint{0.2f, 0.6f, 0.4f, 1.0f};
    // The tint goes to the label's background while the text keeps its own colour, with a red of
    // 126 / 255, about 0.494, and not the tint's 0.2.
    stage.widget->setColor(tint);
    EXPECT_NEAR(stage.widget->labelNode()->getBackgroundColor().y, 0.6f, 1e-4f);
    EXPECT_NEAR(stage.widget->labelNode()->getColor().x, 126.0f / 255.0f, 1e-3f);
    stage.widget->resetColor();
    EXPECT_NEAR(stage.widget->labelNode()->getBackgroundColor().x, stage.widget->getInactiveColor().x, 1e-4f);
}

TEST(SurveyPointWidget, IsACameraChangeObserverToQt)
{
    SurveyStage stage;
    // A qobject_cast to an interface goes through this lookup by name, which gives null unless the
    // class declares the interface to Qt. The interface can sit at another address within the
    // object, so the result is compared with a static_cast pointer.
    void* cast = stage.widget->qt_metacast("Mavix::Graphics::CameraChangeProtocol");
    EXPECT_EQ(cast, static_cast<Mavix::Graphics::CameraChangeProtocol*>(stage.widget.get()));
}

} // namespace
