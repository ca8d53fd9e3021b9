// Smart selection on a grid whose left part is red and right part blue: the
// patch grown from a click, grown and shrunk by the arrows, the negative
// drag, one commit per finished patch, and a tool that goes away while its
// patch grows on a worker.
#include "SelectionTestSupport.h"

#include <Mavix/Graphics/ISmartSelectionTool.h>
#include <ui_toolkit/tools/SmartSelection.h>

#include <QKeyEvent>
#include <QSignalSpy>

#include <set>

using namespace SelectionTest;
using Kvl::UiToolkit::SmartSelection;

namespace {

// Grid columns lie 0.05 apart, so the last red column is at x = -0.25, and the one at -0.2 is blue
// because the comparison is strict. That leaves 15 cells per row with all corners red: 15 * 40 * 2
// = 1200 faces.
constexpr float kRedUpTo = -0.2f; // vertices with x below are red, the others blue

// The colour property has to be requested before set_color can write to it.
void PaintHalves(Mavix::IO::ModelData& data)
{
    auto& mesh = data.mesh;
    mesh.request_vertex_colors();
    data.hasColors = true;
    for (const auto v : mesh.vertices()) {
        const bool red = mesh.point(v)[0] < kRedUpTo;
        mesh.set_color(v, red ? Mavix::IO::QvmTraits::Color(220, 30, 30, 255)
                              : Mavix::IO::QvmTraits::Color(30, 30, 220, 255));
    }
}

class SmartSelectionTest : public SelectionFixture {
protected:
    void SetUp() override
    {
        // The painter runs inside showGrid before the model is created from the data, so the model
        // is built with the colours in place. It also keeps a pointer to the mesh, from which the
        // expected patches are worked out.
        showGrid(false, false, [this](Mavix::IO::ModelData& data) {
            PaintHalves(data);
            mesh = &data.mesh;
        });
        tool = std::make_shared<SmartSelection>(view);
        controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
        ASSERT_NE(tool->GetTool(), nullptr);
        // Growth goes by colour alone, with geometry off, so the expected patch can be told from
        // the vertex colours. The two halves differ by 190 in both red and blue, well above 40.
        tool->useColor(true);
        tool->setMode(Mavix::Graphics::eSmartColor);
        tool->setColorThreshold(40);
        tool->useGeom(false);
    }

    void TearDown() override
    {
        // The fixture's reference goes first, so that it does not keep the tool alive after the
        // base class has popped it and deleted the view.
        tool.reset();
        SelectionFixture::TearDown();
    }

    // The grid's faces whose corners are all red: the colour patch.
    std::vector<uint32_t> redFaces() const
    {
        // Faces are gathered in mesh order, so the indices ascend; the tests compare whole
        // vectors, where order counts. One blue corner is enough to leave a face out.
        std::vector<uint32_t> faces;
        for (const auto f : mesh->faces()) {
            bool red = true;
            for (const auto v : mesh->fv_range(f))
                red = red && mesh->point(v)[0] < kRedUpTo;
            if (red)
                faces.push_back(uint32_t(f.idx()));
        }
        return faces;
    }

    // The faces of `patch` grown by every face sharing a vertex with it.
    std::vector<uint32_t> grownByARing(const std::vector<uint32_t>& patch) const
    {
        // Membership is tested against the unchanged patch and additions go to a second set.
        // Testing against the growing set would let new faces pull in their own neighbours and add
        // more than one ring. The sets also give sorted indices without duplicates.
        std::set<uint32_t> inside(patch.begin(), patch.end()), grown(patch.begin(), patch.end());
        for (const auto f : mesh->faces())
            for (const auto v : mesh->fv_range(f))
                for (const auto g : mesh->vf_range(v))
                    if (inside.count(uint32_t(f.idx())))
                        grown.insert(uint32_t(g.idx()));
        return {grown.begin(), grown.end()};
    }

    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press = MouseAt(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        ASSERT_TRUE(tool->mousePress(&press));
        QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        EXPECT_TRUE(tool->mouseRelease(&release));
    }

    void waitForPatch()
    {
        // Polls for up to five seconds while events are processed; the extra settling lets signals
        // still queued when the work ends arrive before a test counts them.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !tool->isWorking(); }, 5000));
        Settle();
    }

    const Mavix::IO::QvmTriMesh* mesh = nullptr;
    std::shared_ptr<SmartSelection> tool;
};

TEST_F(SmartSelectionTest, ClickGrowsThePatchOfTheClickedColour)
{
    // Both spies are attached before the click, so the first state change is not missed.
    QSignalSpy patches(tool.get(), &SmartSelection::PatchSelectionChanged);
    QSignalSpy states(tool.get(), &SmartSelection::SmartSelectOperationStateChanged);
    click(pixelOf(Vec3d(-0.8, 0.1, 0)));
    waitForPatch();
    EXPECT_EQ(selectedFaces(), redFaces());
    // One commit and one report per finished patch: running, then finished.
    EXPECT_EQ(patches.count(), 1);
    // Asserted, since the next line reads the second emission and would be out of range with
    // fewer.
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(1).at(1).value<Mavix::Graphics::QvmOperationState>().status, Mavix::Graphics::eOpPhaseFinished);
}

TEST_F(SmartSelectionTest, ArrowsGrowAndShrinkByARing)
{
    click(pixelOf(Vec3d(-0.8, 0.1, 0)));
    waitForPatch();
    const auto patch = selectedFaces();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    EXPECT_TRUE(tool->keyPress(&up));
    // Read straight after the key press without waiting, so the arrows must change the selection
    // before keyPress returns.
    EXPECT_EQ(selectedFaces(), grownByARing(patch));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(tool->keyPress(&down));
    EXPECT_EQ(selectedFaces(), patch); // the ring just added is the rim that goes
}

TEST_F(SmartSelectionTest, AltDragMarksFacesWithoutGrowingAPatch)
{
    QSignalSpy states(tool.get(), &SmartSelection::SmartSelectOperationStateChanged);
    click(pixelOf(Vec3d(-0.8, 0.1, 0)), Qt::AltModifier);
    // Waiting gives a patch that was started by mistake time to show up in the state count or the
    // selection.
    waitForPatch();
    EXPECT_EQ(states.count(), 0);
    EXPECT_FALSE(manager()->hasSelection());
}

TEST_F(SmartSelectionTest, KeysOfTheToolAndThoseLeftToOthers)
{
    struct KeyCase {
        int key;
        bool handled;
    };
    for (const KeyCase& c : {KeyCase{Qt::Key_Tab, true}, KeyCase{Qt::Key_S, true}, KeyCase{Qt::Key_P, true},
                             KeyCase{Qt::Key_BracketLeft, true}, KeyCase{Qt::Key_Q, false}}) {
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(tool->keyPress(&event), c.handled) << c.key;
    }
    EXPECT_EQ(tool->GetMode(), Mavix::Graphics::eSmartColor); // S then P
    // One press of the left bracket takes a tenth off the initial size: 5 becomes 4.5.
    EXPECT_FLOAT_EQ(tool->GetBrushSize(), 5.0f * 0.9f);
}

TEST_F(SmartSelectionTest, ToolGoneWhileThePatchGrowsCommitsNothing)
{
    click(pixelOf(Vec3d(-0.8, 0.1, 0)));
    // The tool is popped and the last reference held here is dropped without waiting for the
    // patch. The long settling then gives a late result from the worker time to arrive, and it
    // must not be committed.
    controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    tool.reset();
    Settle(300);
    EXPECT_FALSE(manager()->hasSelection());
}

// Needs no fixture: with a null view there is no graphics tool, and the queries must still answer
// with defaults or false.
TEST(SmartSelectionWithoutView, DefaultsWithoutAGraphicsTool)
{
    SmartSelection tool(nullptr);
    EXPECT_EQ(tool.GetTool(), nullptr);
    EXPECT_EQ(tool.GetMode(), Mavix::Graphics::eSmartColor);
    EXPECT_FALSE(tool.isPatchSelectionPossible());
    EXPECT_FALSE(tool.HitTest(QPoint(1, 1)));
}

} // namespace
