// Which faces the window, lasso and brush select on a grid with a cover in
// front of its centre: exactly those whose centres are seen inside the
// outline, front faces that nothing hides unless seeing through.
#include "SelectionTestSupport.h"

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Graphics/IWrapAroundFaceSelectionTool.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_toolkit/tools/WindowSelection.h>

#include <QKeyEvent>

using namespace SelectionTest;
using Kvl::UiToolkit::BrushSelection;
using Kvl::UiToolkit::PolygonSelection;
using Kvl::UiToolkit::WindowSelection;

namespace {

// One drag of the window tool. The corners are view pixels in the order they are dragged, so
// `from` may lie right of or below `to`. `flipped` goes to the grid's set-up, while `visibleOnly`
// goes both to the tool and to the expected result, keeping the two in step.
struct WindowCase {
    const char* name;
    QPointF from, to;
    bool flipped;
    bool visibleOnly;
};

class WindowSelectionGeometry : public SelectionFixture, public ::testing::WithParamInterface<WindowCase> {};

// Plays a whole left-button drag: press, a move to the midpoint, a move to the end, release. From
// (200, 140) to (440, 340) the midpoint is (320, 240). A failed ASSERT leaves only this helper;
// the calling test goes on to its own checks.
void Drag(Kvl::UiBase::InteractiveTool& tool, const QPointF& from, const QPointF& to)
{
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool.mousePress(&press));
    QMouseEvent move = MouseAt(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    tool.mouseMove(&move);
    QMouseEvent moveEnd = MouseAt(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    tool.mouseMove(&moveEnd);
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(tool.mouseRelease(&release));
}

TEST_P(WindowSelectionGeometry, SelectsTheFacesSeenInsideTheRectangle)
{
    const WindowCase& c = GetParam();
    showGrid(true, c.flipped);
    auto tool = pushTool<WindowSelection>();
    ASSERT_NE(tool->GetSelectionTool(), nullptr);
    // Set before the drag, so that press, moves and release all run under the same visibility
    // rule.
    tool->GetSelectionTool()->setSelectionType(c.visibleOnly);
    Drag(*tool, c.from, c.to);
    // Normalized because the corners may come reversed: (440, 340) to (200, 140) gives the same
    // rectangle as the drag the other way, so the same faces are expected.
    const QRectF rect = QRectF(c.from, c.to).normalized();
    const auto expected = expectedFaces(
        [&](const QPointF& p) {
            // Left and top edges count, right and bottom do not, so windows side by side never
            // share a centre. For the zero-size case left equals right, no point passes, and the
            // expected list is empty.
            return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() && p.y() < rect.bottom();
        },
        c.visibleOnly);
    EXPECT_EQ(selectedFaces(), expected);
    // An empty result must also read as no selection at the manager, which the zero-size window
    // exercises.
    EXPECT_EQ(manager()->hasSelection(), !expected.empty());
}

// The two Centre cases drag the same rectangle and differ only in `visibleOnly`, so a difference
// between their results comes from seeing through alone.
INSTANTIATE_TEST_SUITE_P(Windows, WindowSelectionGeometry,
                         ::testing::Values(WindowCase{"LeftHalfFront", {0, 0}, {320, 480}, false, true},
                                           WindowCase{"CentreAroundTheCover", {200, 140}, {440, 340}, false, true},
                                           WindowCase{"CentreSeeThrough", {200, 140}, {440, 340}, false, false},
                                           WindowCase{"CornersReversed", {440, 340}, {200, 140}, false, true},
                                           WindowCase{"BackFacesHidden", {0, 0}, {640, 480}, true, true},
                                           WindowCase{"BackFacesSeenThrough", {100, 100}, {500, 400}, true, false},
                                           WindowCase{"ZeroSize", {300, 200}, {300, 200}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using SelectionGeometry = SelectionFixture;

// Moves with the button held make the lasso freehand. The release comes at the last corner, so it
// brings no new position, and the closing edge runs from there back to the first point.
TEST_F(SelectionGeometry, FreehandLassoSelectsTheFacesSeenInsideThePolygon)
{
    showGrid(true);
    auto tool = pushTool<PolygonSelection>();
    const QPolygonF lasso({QPointF(150, 100), QPointF(500, 160), QPointF(420, 420), QPointF(260, 300)});
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, lasso[0], Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    for (int i = 1; i < lasso.size(); ++i) {
        QMouseEvent move = MouseAt(QEvent::MouseMove, lasso[i], Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(tool->mouseMove(&move));
    }
    EXPECT_EQ(tool->drawingMode(), PolygonSelection::eFreehand);
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, lasso.last(), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(tool->mouseRelease(&release));

    const auto expected =
        expectedFaces([&](const QPointF& p) { return lasso.containsPoint(p, Qt::OddEvenFill); }, true);
    // Without this, an empty expectation would let a tool that selects nothing pass the
    // comparison.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(selectedFaces(), expected);
    EXPECT_FALSE(tool->isOperating());
}

TEST_F(SelectionGeometry, PointByPointLassoClosesAtTheCursorOnReturn)
{
    showGrid(false);
    auto tool = pushTool<PolygonSelection>();
    const QPoint cursor(420, 380);
    // A key event carries no position, so the last corner has to come from the real cursor; it is
    // placed before any click.
    QCursor::setPos(view->mapToGlobal(cursor));
    const std::vector<QPoint> clicks{{120, 90}, {520, 110}};
    for (const QPoint& at : clicks) {
        QMouseEvent press = MouseAt(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        tool->mousePress(&press);
        QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        tool->mouseRelease(&release);
        // A move with no button held stretches the rubber band to a point 5 pixels off the click,
        // such as (125, 95), which must not become a corner.
        QMouseEvent hover = MouseAt(QEvent::MouseMove, at + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
        tool->mouseMove(&hover);
    }
    EXPECT_EQ(tool->drawingMode(), PolygonSelection::ePointByPoint);
    EXPECT_EQ(tool->vertices().size(), 2); // the rubber band is no vertex
    // Some platforms ignore a request to move the cursor. The drawing mode and vertex count are
    // checked before the skip, so they are tested there too.
    const QPoint seen = view->mapFromGlobal(QCursor::pos());
    if (seen != cursor)
        GTEST_SKIP() << "the platform does not place the cursor";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(tool->keyPress(&enter));
    const QPolygonF triangle({QPointF(clicks[0]), QPointF(clicks[1]), QPointF(cursor)});
    EXPECT_EQ(selectedFaces(),
              expectedFaces([&](const QPointF& p) { return triangle.containsPoint(p, Qt::OddEvenFill); }, true));
}

TEST_F(SelectionGeometry, BrushStrokeSelectsTheFacesSeenUnderTheDiscAtEverySample)
{
    showGrid(true);
    auto tool = pushTool<BrushSelection>();
    tool->SetBrushSize(20.0);
    const std::vector<QPointF> stroke{{220, 150}, {235, 158}, {250, 166}, {265, 174}};
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, stroke[0], Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    // Starts at 1 because the press has already given the first sample, which the expected faces
    // include.
    for (size_t i = 1; i < stroke.size(); ++i) {
        QMouseEvent move = MouseAt(QEvent::MouseMove, stroke[i], Qt::NoButton, Qt::LeftButton);
        tool->mouseMove(&move);
    }
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, stroke.back(), Qt::LeftButton, Qt::NoButton);
    tool->mouseRelease(&release);

    // The union of the discs at the four samples, not a band swept between them. The rim counts: a
    // centre 12 right and 16 below a sample gives 144 + 256 = 400, just within 20 squared.
    const auto expected = expectedFaces(
        [&](const QPointF& p) {
            return std::any_of(stroke.begin(), stroke.end(), [&](const QPointF& s) {
                const QPointF d = p - s;
                return d.x() * d.x() + d.y() * d.y() <= 20.0 * 20.0;
            });
        },
        true);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(selectedFaces(), expected);
}

TEST_F(SelectionGeometry, BrushOverTheCoverPaintsOnlyTheCover)
{
    showGrid(true);
    auto tool = pushTool<BrushSelection>();
    tool->SetBrushSize(100.0);
    const QPointF centre = pixelOf(Vec3d(0, 0, kCoverZ));
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    // The cover is a piece of its own: the brush wraps around the surface it
    // hit and does not jump to the grid behind.
    const std::vector<uint32_t> cover{uint32_t(grid.gridFaceCount), uint32_t(grid.gridFaceCount + 1)};
    // Compared with the button still down: the press alone must already have selected. The cover's
    // two faces are numbered straight after the grid's.
    EXPECT_EQ(selectedFaces(), cover);
}

TEST_F(SelectionGeometry, BoundaryBrushPaintsOnlyTheFacesOnTheMeshBoundary)
{
    const Mavix::IO::QvmTriMesh* mesh = nullptr;
    // The pointer is caught during set-up and read again after the stroke, so the model data must
    // stay in place until the test ends.
    showGrid(false, false, [&mesh](Mavix::IO::ModelData& data) { mesh = &data.mesh; });
    auto tool = pushTool<BrushSelection>();
    tool->SetBrushType(Mavix::Graphics::eBrushBoundary);
    tool->SetBrushSize(30.0);
    const QPointF edge = pixelOf(Vec3d(-0.98, 0.0, 0));
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    std::vector<uint32_t> expected;
    for (const auto f : mesh->faces()) {
        // The mesh's face index is used directly in `grid.faces`, so both must number the faces
        // alike.
        const QPointF d = pixelOf(grid.faces[size_t(f.idx())].centre) - edge;
        if (mesh->is_boundary(f) && d.x() * d.x() + d.y() * d.y() <= 30.0 * 30.0)
            expected.push_back(uint32_t(f.idx()));
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(selectedFaces(), expected);
}

struct ModeCase {
    const char* name;
    bool additive, subtractive;
    size_t expectedCount; // first window: the left 20 columns; second: the top half
};

class SelectionModes : public SelectionFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SelectionModes, SecondWindowMergesUnderTheManagersModes)
{
    const ModeCase& c = GetParam();
    showGrid(false);
    auto tool = pushTool<WindowSelection>();
    // The outer corners at 1.01 reach just past the grid, so no face at its rim is missed.
    Drag(*tool, pixelOf(Vec3d(-1.01, -1.01, 0)), pixelOf(Vec3d(0, 1.01, 0))); // left half
    const auto left = selectedFaces();
    // Set only after the first window, so the modes govern just the second merge.
    manager()->setAdditiveMode(c.additive);
    manager()->setSubtractiveMode(c.subtractive);
    Drag(*tool, pixelOf(Vec3d(-1.01, 1.01, 0)), pixelOf(Vec3d(1.01, 0, 0))); // top half
    EXPECT_EQ(left.size(), grid.faces.size() / 2);
    EXPECT_EQ(selectedFaces().size(), c.expectedCount);
}

constexpr size_t kQuarter = 2 * kGridCells * kGridCells / 4;

// The left and top halves share one quarter. Replace keeps the top half, 2 quarters; Add gives the
// union, 3; Remove leaves the bottom left, 1; Toggle drops the shared quarter and keeps the other
// two. With 40 cells a side a quarter is 800 faces, so Add expects 2400.
INSTANTIATE_TEST_SUITE_P(Modes, SelectionModes,
                         ::testing::Values(ModeCase{"Replace", false, false, 2 * kQuarter},
                                           ModeCase{"Add", true, false, 3 * kQuarter},
                                           ModeCase{"Remove", false, true, kQuarter},
                                           ModeCase{"Toggle", true, true, 2 * kQuarter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionGeometry, IsolatedFacesAloneCanBeSelectedAndTheHiddenCoverHidesNothing)
{
    showGrid(true);
    auto tool = pushTool<WindowSelection>();
    Drag(*tool, QPointF(0, 0), QPointF(640, 480)); // everything seen: the cover and the grid around it
    const auto seen = selectedFaces();
    ASSERT_EQ(seen.size(), expectedFaces([](const QPointF&) { return true; }, true).size());
    // Isolate the grid alone: the cover goes, and the faces behind it can be seen.
    std::vector<uint32_t> gridOnly;
    for (uint32_t f = 0; f < grid.gridFaceCount; ++f)
        gridOnly.push_back(f);
    manager()->setSelection(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>(
        new Mavix::Graphics::QvmSelectionSet({{model.get(), gridOnly}})));
    // Isolation works on the current selection, so the grid's faces must be selected first. The
    // clear afterwards keeps them out of the second drag's result, and the isolation has to
    // outlast it.
    manager()->isolateSelection();
    manager()->clearSelection();
    Drag(*tool, QPointF(0, 0), QPointF(640, 480));
    std::vector<uint32_t> expected;
    // Asks only whether the centre lies in the view, not whether something hides it, so faces
    // behind the cover are expected as well.
    for (uint32_t f = 0; f < grid.gridFaceCount; ++f) {
        const QPointF p = pixelOf(grid.faces[f].centre);
        if (p.x() >= 0 && p.x() < 640 && p.y() >= 0 && p.y() < 480)
            expected.push_back(f);
    }
    EXPECT_EQ(selectedFaces(), expected);
}

} // namespace
