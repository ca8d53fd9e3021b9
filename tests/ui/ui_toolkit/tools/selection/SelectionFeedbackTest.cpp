// What the selection tools draw while they work: the lasso's outline, fill
// and handles hold exactly the polygon being drawn, each move builds the fill
// once, and the brush shows its footprint in the colour of the mode.
#include "SelectionTestSupport.h"
#include "view/ViewportAccess.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_toolkit/tools/WindowSelection.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <set>

using namespace SelectionTest;
using Kvl::UiToolkit::BrushSelection;
using Kvl::UiToolkit::PolygonSelection;
using Mavix::Graphics::QvmGraphicsNode;
using Vec3 = Hwx::vec3<float>;

namespace {

constexpr float kOutlineDepth = 0.01f;

using SelectionFeedback = SelectionFixture;

// The graphics nodes (each once) owning the scene's render nodes of a type.
std::vector<QvmGraphicsNode*> NodesOf(Mavix::Graphics::QvmScene& scene, Mavix::Graphics::SceneItemType type)
{
    std::vector<QvmGraphicsNode*> nodes;
    std::set<QvmGraphicsNode*> seen;
    for (const auto& item : scene.items(type)) {
        QvmGraphicsNode* node = QvmGraphicsNode::getGraphicsNodeFromZODNode(item.get());
        if (node != nullptr && seen.insert(node).second)
            nodes.push_back(node);
    }
    return nodes;
}

// The points of every screen polyline of a type: the outline and its fill.
std::vector<std::vector<Vec3>> PolylinePoints(Mavix::Graphics::QvmScene& scene, Mavix::Graphics::SceneItemType type)
{
    std::vector<std::vector<Vec3>> points;
    for (QvmGraphicsNode* node : NodesOf(scene, type))
        if (auto* line = static_cast<Mavix::Graphics::QvmPolyline2dNode*>(
                node->GetInterface(Mavix::Graphics::QvmPolyline2dNode::InterfaceID())))
            points.push_back(line->getMathModel());
    return points;
}

std::vector<Vec3> Sorted(std::vector<Vec3> points)
{
    std::sort(points.begin(), points.end(),
              [](const Vec3& a, const Vec3& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return points;
}

// Where the round handles of the display aids stand, in view pixels, in order of x and y.
std::vector<Vec3> HandlePositions(Mavix::Graphics::QvmScene& scene)
{
    std::vector<Vec3> positions;
    for (QvmGraphicsNode* node : NodesOf(scene, Mavix::Graphics::eSceneItemDisplayAid))
        if (node->GetInterface(Mavix::Graphics::QvmCircleNode::InterfaceID()) != nullptr && node->getBillboard())
            positions.push_back(node->getBillboard()->ScreenPosition);
    return Sorted(positions);
}

std::vector<Vec3> Outline(const QVector<QPoint>& vertices)
{
    std::vector<Vec3> points;
    for (const QPoint& v : vertices)
        points.emplace_back(float(v.x()), float(v.y()), kOutlineDepth);
    return points;
}

// A wavy path of `count` pointer positions round the view's centre.
std::vector<QPoint> LassoPath(int count)
{
    std::vector<QPoint> path;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / count;
        const double r = 150.0 + 20.0 * std::sin(5.0 * a);
        path.emplace_back(int(std::lround(320 + r * std::cos(a))), int(std::lround(240 + r * std::sin(a))));
    }
    return path;
}

struct LassoCase {
    const char* name;
    bool freehand;
};

void PrintTo(const LassoCase& c, std::ostream* out)
{
    *out << c.name;
}

class LassoOutline : public SelectionFixture, public ::testing::WithParamInterface<LassoCase> {};

// The fill and handles used to keep every point they were ever given: the
// fill grew over the model and a lasso of a hundred moves took minutes.
TEST_P(LassoOutline, OutlineFillAndHandlesHoldExactlyTheCurrentPolygon)
{
    showGrid(false);
    auto tool = pushTool<PolygonSelection>();
    const std::vector<QPoint> path = LassoPath(24);
    const Qt::MouseButtons held = GetParam().freehand ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, path[0], Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    if (!GetParam().freehand) {
        QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, path[0], Qt::LeftButton, Qt::NoButton);
        tool->mouseRelease(&release);
    }
    for (size_t i = 1; i < path.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        QMouseEvent move = MouseAt(QEvent::MouseMove, path[i], Qt::NoButton, held);
        ASSERT_TRUE(tool->mouseMove(&move));
        // Point by point the rubber band ends at the pointer, beyond the vertices.
        QVector<QPoint> shown = tool->vertices();
        if (!GetParam().freehand)
            shown.append(path[i]);
        const std::vector<Vec3> expected = Outline(shown);
        const auto polylines = PolylinePoints(*scene, Mavix::Graphics::eSceneItemManipulator);
        ASSERT_EQ(polylines.size(), 2u) << "the outline and its fill";
        for (const std::vector<Vec3>& points : polylines)
            ASSERT_EQ(points, expected);
        ASSERT_EQ(HandlePositions(*scene), GetParam().freehand ? std::vector<Vec3>() : Sorted(expected));
        if (!GetParam().freehand && i % 4 == 0) { // a click makes the pointer a vertex
            QMouseEvent click = MouseAt(QEvent::MouseButtonPress, path[i], Qt::LeftButton, Qt::LeftButton);
            tool->mousePress(&click);
            QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, path[i], Qt::LeftButton, Qt::NoButton);
            tool->mouseRelease(&release);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LassoOutline,
                         ::testing::Values(LassoCase{"Freehand", true}, LassoCase{"PointByPoint", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fill is the render node of triangles among the tool's drawings.
const Hwx::Graphics::ARenderNode* FillOf(Mavix::Graphics::QvmScene& scene)
{
    for (const auto& item : scene.items(Mavix::Graphics::eSceneItemManipulator)) {
        const auto geometry = item->geometry();
        if (geometry && geometry->primitive == Hwx::Graphics::ARenderNode::Geometry::Triangles)
            return item.get();
    }
    return nullptr;
}

// A redraw used to give the outline its points one by one, each addition
// triangulating the fill again: cubic in the points per lasso.
TEST_F(SelectionFeedback, EachLassoMoveTriangulatesTheFillOnce)
{
    showGrid(false);
    auto tool = pushTool<PolygonSelection>();
    const std::vector<QPoint> path = LassoPath(40);
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, path[0], Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    for (size_t i = 1; i < path.size(); ++i) {
        const Hwx::Graphics::ARenderNode* fill = FillOf(*scene);
        const uint64_t before = fill != nullptr ? fill->version() : 0;
        QMouseEvent move = MouseAt(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(tool->mouseMove(&move));
        if (i < 2 || fill == nullptr || FillOf(*scene) != fill)
            continue; // the first triangle makes the fill
        ASSERT_EQ(fill->version() - before, 1u) << "move " << i << " of a polygon of " << tool->vertices().size();
        ASSERT_NE(fill->geometry(), nullptr);
        EXPECT_EQ(fill->geometry()->positions.size(), size_t(tool->vertices().size()));
    }
}

// The outline is the tool's own drawing: nothing else in the scene changes
// while it is dragged, so unless the tool asks, no frame shows it.
TEST_F(SelectionFeedback, EveryMoveOfALassoOrAWindowAsksForAFrame)
{
    showGrid(false);
    const auto dragged = [this](Kvl::UiToolkit::SelectionTool& tool, const std::vector<QPoint>& path) {
        QMouseEvent press = MouseAt(QEvent::MouseButtonPress, path[0], Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(tool.mousePress(&press));
        Settle();
        for (size_t i = 1; i < path.size(); ++i) {
            const uint64_t before = Mavix::Graphics::ViewportAccess::redrawsRequested(*view->getViewport());
            QMouseEvent move = MouseAt(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
            ASSERT_TRUE(tool.mouseMove(&move));
            ASSERT_GT(Mavix::Graphics::ViewportAccess::redrawsRequested(*view->getViewport()), before) << "move " << i;
        }
        QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
        tool.mouseRelease(&release);
    };
    {
        SCOPED_TRACE("lasso");
        auto lasso = pushTool<PolygonSelection>();
        dragged(*lasso, LassoPath(12));
    }
    {
        SCOPED_TRACE("window");
        auto window = pushTool<Kvl::UiToolkit::WindowSelection>();
        dragged(*window, {QPoint(40, 40), QPoint(60, 70), QPoint(90, 100), QPoint(120, 110)});
    }
}

void ExpectSameColor(const Hwx::vec4<float>& shown, const Mavix::Objects::Color4& expected)
{
    EXPECT_NEAR(shown.x, expected.r, 1e-6f);
    EXPECT_NEAR(shown.y, expected.g, 1e-6f);
    EXPECT_NEAR(shown.z, expected.b, 1e-6f);
    EXPECT_NEAR(shown.w, expected.a, 1e-6f);
}

// Every point of the footprint on the circle of the brush size about `centre`.
void ExpectCircle(const Kvl::UiWidget::QvmPolygonSelectionNode& footprint, const QPointF& centre, double radius)
{
    const std::vector<Vec3>& points = footprint.getMathModel();
    ASSERT_GE(points.size(), 16u);
    for (const Vec3& p : points)
        EXPECT_NEAR(std::hypot(p.x - centre.x(), p.y - centre.y()), radius, 0.01);
}

// The brush's footprint: the outline with a fill among the tool's drawings.
const Kvl::UiWidget::QvmPolygonSelectionNode* FootprintIn(Mavix::Graphics::QvmScene& scene)
{
    for (QvmGraphicsNode* node : NodesOf(scene, Mavix::Graphics::eSceneItemManipulator))
        if (auto* outline = static_cast<Kvl::UiWidget::QvmPolygonSelectionNode*>(
                node->GetInterface(Kvl::UiWidget::QvmPolygonSelectionNode::InterfaceID())))
            return outline;
    return nullptr;
}

struct FootprintCase {
    const char* name;
    bool additive, subtractive;
    Mavix::Objects::Color4 (Kvl::UiToolkit::SelectionTool::*color)() const;
};

void PrintTo(const FootprintCase& c, std::ostream* out)
{
    *out << c.name;
}

class BrushFootprint : public SelectionFixture, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(BrushFootprint, CircleOfTheBrushSizeAboutThePointerInTheModeColour)
{
    const FootprintCase& c = GetParam();
    showGrid(false);
    setAdditive(c.additive);
    setSubtractive(c.subtractive);
    const size_t itemsBefore = scene->items(Mavix::Graphics::eSceneItemManipulator).size();
    auto tool = pushTool<BrushSelection>();
    tool->SetBrushSize(25.0);
    const QPointF at(330, 250);
    QMouseEvent hover = MouseAt(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    tool->mouseMove(&hover);
    const Kvl::UiWidget::QvmPolygonSelectionNode* footprint = FootprintIn(*scene);
    ASSERT_NE(footprint, nullptr) << "no footprint in the scene";
    ExpectCircle(*footprint, at, 25.0);
    ExpectSameColor(footprint->getFillableColor(), ((*tool).*c.color)());

    tool->SetBrushSize(40.0); // [ ] and Ctrl+wheel redraw it where it is
    ExpectCircle(*footprint, at, 40.0);
    const QPointF next(200, 180);
    QMouseEvent move = MouseAt(QEvent::MouseMove, next, Qt::NoButton, Qt::NoButton);
    tool->mouseMove(&move);
    ExpectCircle(*footprint, next, 40.0);

    controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    EXPECT_EQ(FootprintIn(*scene), nullptr);
    EXPECT_EQ(scene->items(Mavix::Graphics::eSceneItemManipulator).size(), itemsBefore) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BrushFootprint,
    ::testing::Values(FootprintCase{"Select", false, false, &Kvl::UiToolkit::SelectionTool::getNeutralSelectionColor},
                      FootprintCase{"Add", true, false, &Kvl::UiToolkit::SelectionTool::getPositiveSelectionColor},
                      FootprintCase{"Remove", false, true, &Kvl::UiToolkit::SelectionTool::getNegativeSelectionColor}),
    [](const auto& info) { return std::string(info.param.name); });

// The mode follows Shift at once, and a stroke's own add mode shows while it lasts.
TEST_F(SelectionFeedback, TheFootprintTakesTheColourOfEachModeChange)
{
    showGrid(false);
    auto tool = pushTool<BrushSelection>();
    const QPointF at(330, 250);
    QMouseEvent hover = MouseAt(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    tool->mouseMove(&hover);
    const Kvl::UiWidget::QvmPolygonSelectionNode* footprint = FootprintIn(*scene);
    ASSERT_NE(footprint, nullptr);
    ExpectSameColor(footprint->getFillableColor(), tool->getNeutralSelectionColor());

    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    tool->keyPress(&shift);
    ExpectSameColor(footprint->getFillableColor(), tool->getPositiveSelectionColor());
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    tool->keyRelease(&shiftUp);
    ExpectSameColor(footprint->getFillableColor(), tool->getNeutralSelectionColor());

    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    QMouseEvent drag = MouseAt(QEvent::MouseMove, at + QPointF(5, 0), Qt::NoButton, Qt::LeftButton);
    tool->mouseMove(&drag);
    ExpectSameColor(footprint->getFillableColor(), tool->getPositiveSelectionColor());
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, at + QPointF(5, 0), Qt::LeftButton, Qt::NoButton);
    tool->mouseRelease(&release);
    ExpectSameColor(footprint->getFillableColor(), tool->getNeutralSelectionColor());
}

} // namespace
