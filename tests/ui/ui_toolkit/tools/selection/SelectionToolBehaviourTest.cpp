// The selection tools' states: default colours, the Shift and Alt modes,
// the brush's size range and its stroke-long add mode, and deactivation in
// the middle of a drag.
#include "SelectionTestSupport.h"

#include <Mavix/Graphics/IWrapAroundFaceSelectionTool.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <ui_base/tool/ToolStateProtocol.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_toolkit/tools/WindowSelection.h>

#include <QKeyEvent>

using namespace SelectionTest;
using Kvl::UiToolkit::BrushSelection;
using Kvl::UiToolkit::PolygonSelection;
using Kvl::UiToolkit::WindowSelection;

namespace {

using Brush = Mavix::Graphics::IWrapAroundFaceSelectionTool;

// Takes the expected channels in steps of 0 to 255 and scales them to the 0 to 1 floats that the
// colour holds, so 142 becomes about 0.557. The tolerance of 1e-6 is far below one step (about
// 0.0039), so a channel that is off by one fails.
void ExpectColor(const Mavix::Objects::Color4& color, int r, int g, int b, int a)
{
    EXPECT_NEAR(color.r, r / 255.0f, 1e-6f);
    EXPECT_NEAR(color.g, g / 255.0f, 1e-6f);
    EXPECT_NEAR(color.b, b / 255.0f, 1e-6f);
    EXPECT_NEAR(color.a, a / 255.0f, 1e-6f);
}

using SelectionToolBehaviour = SelectionFixture;

// The tool is built on the stack and never pushed, so the colours read are those it has from
// construction, before any activation.
TEST_F(SelectionToolBehaviour, NewToolHasTheStyleColours)
{
    showGrid(false);
    WindowSelection tool(view);
    ExpectColor(tool.getPositiveSelectionColor(), 37, 142, 37, 76);
    ExpectColor(tool.getNegativeSelectionColor(), 255, 51, 51, 76);
    ExpectColor(tool.getNeutralSelectionColor(), 0, 163, 254, 76);
}

// One key step: press or release of a key, auto-repeated or not.
struct KeyStep {
    bool press;
    int key;
    bool autoRepeat;
};

// A row gives the manager's two modes before the keys, the key steps in order, and the two modes
// expected once the last step has been handled.
struct ModeKeyCase {
    const char* name;
    bool additive, subtractive; // before
    std::vector<KeyStep> steps; // all handled
    bool additiveAfter, subtractiveAfter;
};

// SelectionFixture already derives from testing::Test, so the parameter is mixed in with
// WithParamInterface; TestWithParam would bring in a second Test base.
class ModeKeys : public SelectionFixture, public ::testing::WithParamInterface<ModeKeyCase> {};

TEST_P(ModeKeys, HeldShiftOrAltSwitchesTheModeUntilReleased)
{
    const ModeKeyCase& c = GetParam();
    showGrid(false);
    // The starting modes are set before the tool is pushed, so it is activated with them already
    // in force, as when a user had pressed the command earlier.
    setAdditive(c.additive);
    setSubtractive(c.subtractive);
    auto tool = pushTool<WindowSelection>();
    for (const KeyStep& step : c.steps) {
        // The event names Shift or Alt by its key code alone and its modifiers stay empty, for
        // presses as well as releases.
        QKeyEvent event(step.press ? QEvent::KeyPress : QEvent::KeyRelease, step.key, Qt::NoModifier, QString(),
                        step.autoRepeat);
        const bool handled = step.press ? tool->keyPress(&event) : tool->keyRelease(&event);
        // Shift and Alt must be reported as handled, repeats included, while a key such as A must
        // come back unhandled even when Shift is held.
        const bool modeKey = step.key == Qt::Key_Shift || step.key == Qt::Key_Alt;
        EXPECT_EQ(handled, modeKey);
    }
    // Modes are compared once, after the whole sequence. For ShiftOverRemoveReleased the pair
    // (additive, subtractive) starts as (false, true), becomes (true, false) on the press and must
    // be (false, true) again after the release.
    EXPECT_EQ(manager()->isAdditiveMode(), c.additiveAfter);
    EXPECT_EQ(manager()->isSubtractiveMode(), c.subtractiveAfter);
}

const KeyStep kShiftDown{true, Qt::Key_Shift, false};
// A repeated press arrives while the temporary mode is already on. Were it treated as a new press,
// the modes to go back to would be saved as additive, and the release would leave additive mode
// on.
const KeyStep kShiftRepeat{true, Qt::Key_Shift, true};
const KeyStep kShiftUp{false, Qt::Key_Shift, false};
const KeyStep kAltDown{true, Qt::Key_Alt, false};
const KeyStep kAltUp{false, Qt::Key_Alt, false};
const KeyStep kLetterDown{true, Qt::Key_A, false};

// Each case name becomes the end of a test name, so it must be unique and made of letters, digits
// or underscores. AltWhileShiftHeld pins the overlap of both keys: letting go of Alt ends with
// both modes off, although no Shift release was sent.
INSTANTIATE_TEST_SUITE_P(
    Keys, ModeKeys,
    ::testing::Values(
        ModeKeyCase{"ShiftHeld", false, false, {kShiftDown}, true, false},
        ModeKeyCase{"ShiftReleased", false, false, {kShiftDown, kShiftUp}, false, false},
        ModeKeyCase{"ShiftOverRemove", false, true, {kShiftDown}, true, false},
        ModeKeyCase{"ShiftOverRemoveReleased", false, true, {kShiftDown, kShiftUp}, false, true},
        ModeKeyCase{"AltOverAdd", true, false, {kAltDown}, false, true},
        ModeKeyCase{"AltOverAddReleased", true, false, {kAltDown, kAltUp}, true, false},
        ModeKeyCase{"ShiftWithAddOn", true, false, {kShiftDown}, true, false},
        // The modes to go back to are those before the key went down.
        ModeKeyCase{"OtherKeyWhileShiftHeld", false, false, {kShiftDown, kLetterDown, kShiftUp}, false, false},
        ModeKeyCase{"ShiftAutoRepeat", false, false, {kShiftDown, kShiftRepeat, kShiftRepeat, kShiftUp}, false, false},
        ModeKeyCase{"AltWhileShiftHeld", false, false, {kShiftDown, kAltDown, kAltUp}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the hasSelection flag of each notification in order of arrival, so the length of the list
// tells how often the manager reported and the values tell what it said.
class SelectionRecorder : public Mavix::Graphics::SelectionIsolationProtocol {
public:
    void selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection) override
    {
        reports.push_back(hasSelection);
    }
    std::vector<bool> reports;
};

TEST_F(SelectionToolBehaviour, EachCommittedSelectionIsBroadcastOnce)
{
    showGrid(false);
    auto recorder = std::make_shared<SelectionRecorder>();
    manager()->addObserver(recorder, false);
    auto tool = pushTool<WindowSelection>();
    // A drag here is a press and a release with no move between them, so the window's far corner
    // has to come from the release position.
    auto drag = [&](QPointF from, QPointF to) {
        QMouseEvent press = MouseAt(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        tool->mousePress(&press);
        QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        tool->mouseRelease(&release);
    };
    drag(QPointF(200, 100), QPointF(400, 300)); // faces selected
    drag(QPointF(200, 100), QPointF(400, 300)); // the same faces: no change, no report
    drag(QPointF(0, 0), QPointF(10, 10));       // off the grid: the selection empties
    // The observer is taken off before the check, so nothing that happens during teardown can
    // reach the recorder.
    manager()->removeObserver(recorder.get());
    // Three drags must give two reports: true for the first selection, nothing for the repeat,
    // false when the last drag empties it.
    EXPECT_EQ(recorder->reports, (std::vector<bool>{true, false}));
}

// Once a drag runs, the tool must leave Shift alone: both key events come back unhandled and the
// mode stays as it was at the press.
TEST_F(SelectionToolBehaviour, KeysWhileOperatingChangeNoMode)
{
    showGrid(false);
    auto tool = pushTool<WindowSelection>();
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    // The key checks below mean something only if the drag really began, hence the assertion.
    ASSERT_TRUE(tool->mousePress(&press));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(tool->keyPress(&shift));
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(tool->keyRelease(&shiftUp));
    EXPECT_FALSE(manager()->isAdditiveMode());
}

// Shift or Alt let go during a drag: the drag keeps the temporary mode it
// began with, and the mode ends with it, whether the key's release reached the
// tool or only the mouse events' modifiers tell (the release went elsewhere).
struct LetGoCase {
    const char* name;
    int key;
    // When false, the tool is sent no key release at all and can learn of it from the modifiers of
    // later mouse events.
    bool releaseDelivered;
    // Makes and pushes the tool of this case and returns it as the common base, so one test body
    // serves the window, lasso and brush tools.
    std::function<std::shared_ptr<Kvl::UiToolkit::SelectionTool>(Kvl::UiToolkit::MeshViewController*,
                                                                 Kvl::UiToolkit::MeshView*)>
        push;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LetGoCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const LetGoCase& c, std::ostream* out)
{
    *out << c.name;
}

// Does the work of the fixture's pushTool as a free function, so that an instantiation can be
// stored in LetGoCase::push before any fixture exists.
template<class Tool>
std::shared_ptr<Kvl::UiToolkit::SelectionTool> PushOnLeft(Kvl::UiToolkit::MeshViewController* controller,
                                                          Kvl::UiToolkit::MeshView* view)
{
    auto tool = std::make_shared<Tool>(view);
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
    return tool;
}

class ModeKeyLetGo : public SelectionFixture, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(ModeKeyLetGo, DuringADragEndsTheTemporaryModeWithTheDrag)
{
    const LetGoCase& c = GetParam();
    showGrid(false);
    auto tool = c.push(controller, view);
    // Cases use Shift or Alt; whatever is not Shift is treated as Alt, for the modifier sent as
    // well as for the mode watched.
    const bool adding = c.key == Qt::Key_Shift;
    const Qt::KeyboardModifiers held = adding ? Qt::ShiftModifier : Qt::AltModifier;
    auto temporaryOn = [&] { return adding ? manager()->isAdditiveMode() : manager()->isSubtractiveMode(); };
    QKeyEvent down(QEvent::KeyPress, c.key, held);
    tool->keyPress(&down); // handled or not, by tool
    // The temporary mode must be on before the drag starts, or the later check that the drag keeps
    // it would prove nothing.
    ASSERT_TRUE(temporaryOn());

    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, QPointF(200, 150), Qt::LeftButton, Qt::LeftButton, held);
    ASSERT_TRUE(tool->mousePress(&press));
    // The points do not lie on one line with the press at (200, 150), so the lasso tool gets a
    // path that encloses an area.
    for (const QPointF& at : {QPointF(300, 180), QPointF(380, 300)}) {
        QMouseEvent move = MouseAt(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, held);
        tool->mouseMove(&move);
    }
    if (c.releaseDelivered) {
        QKeyEvent up(QEvent::KeyRelease, c.key, Qt::NoModifier);
        tool->keyRelease(&up);
    }
    // The left button is still down but the modifier is gone. In the cases with a lost release
    // this is the first event that shows the key is up, and it must not end the mode in mid-drag.
    QMouseEvent plain = MouseAt(QEvent::MouseMove, QPointF(420, 340), Qt::NoButton, Qt::LeftButton);
    tool->mouseMove(&plain);
    EXPECT_TRUE(temporaryOn()) << "the drag keeps the mode it began with";
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, QPointF(420, 340), Qt::LeftButton, Qt::NoButton);
    tool->mouseRelease(&release);
    EXPECT_FALSE(tool->isOperating());
    // Both modes are checked whatever the key was, together with the checked state of both
    // commands, so a flag that is cleared while its button stays pressed in is caught too.
    EXPECT_FALSE(manager()->isAdditiveMode());
    EXPECT_FALSE(manager()->isSubtractiveMode());
    EXPECT_FALSE(add->isChecked());
    EXPECT_FALSE(remove->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ModeKeyLetGo,
    ::testing::Values(LetGoCase{"WindowShiftReleased", Qt::Key_Shift, true, PushOnLeft<WindowSelection>},
                      LetGoCase{"WindowShiftReleaseLost", Qt::Key_Shift, false, PushOnLeft<WindowSelection>},
                      LetGoCase{"WindowAltReleaseLost", Qt::Key_Alt, false, PushOnLeft<WindowSelection>},
                      LetGoCase{"LassoShiftReleased", Qt::Key_Shift, true, PushOnLeft<PolygonSelection>},
                      LetGoCase{"LassoAltReleaseLost", Qt::Key_Alt, false, PushOnLeft<PolygonSelection>},
                      LetGoCase{"BrushShiftReleased", Qt::Key_Shift, true, PushOnLeft<BrushSelection>},
                      LetGoCase{"BrushShiftReleaseLost", Qt::Key_Shift, false, PushOnLeft<BrushSelection>}),
    [](const auto& info) { return std::string(info.param.name); });

// Let go over another window while no drag runs: the next move ends the mode.
TEST_F(SelectionToolBehaviour, ModeKeyWhoseReleaseWasLostEndsAtTheNextMove)
{
    showGrid(false);
    auto tool = pushTool<WindowSelection>();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(tool->keyPress(&down));
    // A move with Shift still among its modifiers comes first, to show that moving alone does not
    // end the mode; the next move differs in lacking the modifier, and that ends it.
    QMouseEvent stillHeld =
        MouseAt(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    tool->mouseMove(&stillHeld);
    EXPECT_TRUE(manager()->isAdditiveMode());
    QMouseEvent letGo = MouseAt(QEvent::MouseMove, QPointF(110, 100), Qt::NoButton, Qt::NoButton);
    tool->mouseMove(&letGo);
    EXPECT_FALSE(manager()->isAdditiveMode());
    EXPECT_FALSE(add->isChecked());
}

class StateRecorder : public Kvl::UiBase::ToolStateProtocol {
public:
    void toolActivated(Kvl::UiBase::InteractiveTool*) override { names.push_back("activated"); }
    void toolDeactivated(Kvl::UiBase::InteractiveTool*) override { names.push_back("deactivated"); }
    std::vector<std::string> names;
};

TEST_F(SelectionToolBehaviour, WindowDeactivatedMidDragEndsTheDragSelectsNothingAndCanComeBack)
{
    showGrid(false);
    auto tool = pushTool<WindowSelection>();
    // Counted after the push, so manipulator items that activation may add belong to the baseline
    // and the later difference is due to the drag.
    const size_t itemsBefore = scene->items(Mavix::Graphics::eSceneItemManipulator).size();
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    QMouseEvent move = MouseAt(QEvent::MouseMove, QPointF(500, 400), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mouseMove(&move));
    EXPECT_GT(scene->items(Mavix::Graphics::eSceneItemManipulator).size(), itemsBefore); // the outline

    // The tool is popped with no mouse release sent, so deactivation itself has to end the drag.
    // The test's own shared pointer keeps the tool alive for the checks and for the second push.
    controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    EXPECT_FALSE(tool->isActive());
    EXPECT_FALSE(tool->isOperating());
    // The count must be back at the baseline, which shows that the outline left the scene, and the
    // unfinished window must not have been committed as a selection.
    EXPECT_EQ(scene->items(Mavix::Graphics::eSceneItemManipulator).size(), itemsBefore);
    EXPECT_FALSE(manager()->hasSelection());

    // Pushed again it activates afresh with a graphics tool of its own.
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
    EXPECT_TRUE(tool->isActive());
    EXPECT_NE(tool->GetSelectionTool(), nullptr);
}

TEST_F(SelectionToolBehaviour, ActivatingAnActiveToolKeepsItsGraphicsTool)
{
    showGrid(false);
    auto tool = pushTool<PolygonSelection>();
    Mavix::Graphics::ISelectionTool* first = tool->GetSelectionTool();
    ASSERT_NE(first, nullptr);
    // The tool is already active from the push. A second activation must not build a new graphics
    // tool, which would drop the state of the first; comparing the pointers shows that it is the
    // same object.
    tool->activate();
    EXPECT_EQ(tool->GetSelectionTool(), first);
}

TEST_F(SelectionToolBehaviour, SetSelectionModeBeforeActivationIsNotRemembered)
{
    showGrid(false);
    // Built by hand because pushTool creates and pushes in one step, leaving no moment to set the
    // mode before activation.
    auto tool = std::make_shared<WindowSelection>(view);
    tool->SetSelectionMode(Mavix::Graphics::eSelectionAdd);
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
    // Neither additive nor subtractive mode was set, so the graphics tool made on activation
    // starts in replace mode; the add mode asked for earlier has no effect.
    EXPECT_EQ(tool->GetSelectionTool()->selectionMode(), Mavix::Graphics::eSelectionReplace);
}

// The start size goes through SetBrushSize, then the key, if any, is pressed once, and the
// expected size is what must remain after both.
struct BrushSizeCase {
    const char* name;
    double start;
    int key; // 0: SetBrushSize(start) alone
    double expected;
};

class BrushSizes : public SelectionFixture, public ::testing::WithParamInterface<BrushSizeCase> {};

TEST_P(BrushSizes, SizeStaysWithinTheBrushRange)
{
    const BrushSizeCase& c = GetParam();
    showGrid(false);
    auto tool = pushTool<BrushSelection>();
    tool->SetBrushSize(c.start);
    // With key 0 the limits are tested on SetBrushSize itself; otherwise the bracket key has to be
    // handled and its result must keep to the same limits.
    if (c.key != 0) {
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_TRUE(tool->keyPress(&key));
    }
    EXPECT_DOUBLE_EQ(tool->GetBrushSize(), c.expected);
    // GetSelectionTool returns the general interface, while the brush size belongs to the brush
    // interface. A cast to the wrong kind gives null, and the assertion stops before it is used.
    auto* brush = dynamic_cast<Brush*>(tool->GetSelectionTool());
    ASSERT_NE(brush, nullptr);
    // The size is checked on the graphics tool as well, so a value that is clamped in the tool but
    // not passed on would fail. That side holds a float, hence the float comparison.
    EXPECT_FLOAT_EQ(brush->brushSize(), float(c.expected));
}

// From 10, one bracket key gives 11 or 9. The values -5 and 1e6 lie outside the range and must end
// at its two limits, and shrinking from 1 must not go below the minimum.
INSTANTIATE_TEST_SUITE_P(Sizes, BrushSizes,
                         ::testing::Values(BrushSizeCase{"SmallerAtTheMinimum", 1.0, Qt::Key_BracketLeft,
                                                         Brush::kMinBrushSize},
                                           BrushSizeCase{"Negative", -5.0, 0, Brush::kMinBrushSize},
                                           BrushSizeCase{"Larger", 10.0, Qt::Key_BracketRight, 11.0},
                                           BrushSizeCase{"Smaller", 10.0, Qt::Key_BracketLeft, 9.0},
                                           BrushSizeCase{"BeyondTheMaximum", 1e6, 0, Brush::kMaxBrushSize}),
                         [](const auto& info) { return std::string(info.param.name); });

// No mode key is used: the press itself must switch additive mode on and the release must switch
// it off again, with the add button unchecked and the painted faces still selected.
TEST_F(SelectionToolBehaviour, BrushStrokeAddsForItsDurationOnly)
{
    showGrid(false);
    auto tool = pushTool<BrushSelection>();
    tool->SetBrushSize(10.0);
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, QPointF(300, 200), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    EXPECT_TRUE(manager()->isAdditiveMode());
    QMouseEvent move = MouseAt(QEvent::MouseMove, QPointF(310, 205), Qt::NoButton, Qt::LeftButton);
    tool->mouseMove(&move);
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, QPointF(310, 205), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(tool->mouseRelease(&release));
    EXPECT_FALSE(manager()->isAdditiveMode());
    EXPECT_FALSE(add->isChecked());
    EXPECT_TRUE(manager()->hasSelection());
}

// Remove mode is on before the press, so the stroke must not put its own add mode over it; after
// the release remove mode is still on and add mode is off.
TEST_F(SelectionToolBehaviour, BrushStrokeInRemoveModeKeepsIt)
{
    showGrid(false);
    setSubtractive(true);
    auto tool = pushTool<BrushSelection>();
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, QPointF(300, 200), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(tool->mousePress(&press));
    QMouseEvent release = MouseAt(QEvent::MouseButtonRelease, QPointF(300, 200), Qt::LeftButton, Qt::NoButton);
    tool->mouseRelease(&release);
    EXPECT_TRUE(manager()->isSubtractiveMode());
    EXPECT_FALSE(manager()->isAdditiveMode());
}

TEST_F(SelectionToolBehaviour, DisabledBrushPicksTheSurfaceWithoutSelecting)
{
    showGrid(false);
    auto tool = std::make_shared<BrushSelection>(view);
    // Both options are set before the push, so they are in place when the tool is activated.
    tool->EnableSelection(false);
    tool->ShowHitPointNormal(true);
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
    QVector3D point, normal;
    // No mouse event has reached the tool yet, so there is no hit to report.
    EXPECT_FALSE(tool->GetLastHitPoint(point, normal, true));
    QMouseEvent press = MouseAt(QEvent::MouseButtonPress, QPointF(320, 240), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(tool->mousePress(&press));
    // Hovering is enough to pick, as no button is down. The pixel is the centre of the 640 by 480
    // view and the camera looks down the z axis, so the hit is near the origin of the grid, with
    // the normal towards +z.
    QMouseEvent move = MouseAt(QEvent::MouseMove, QPointF(320, 240), Qt::NoButton, Qt::NoButton);
    tool->mouseMove(&move);
    ASSERT_TRUE(tool->GetLastHitPoint(point, normal, true));
    EXPECT_NEAR(point.z(), 0.0f, 1e-4f);
    // The tolerance in x is looser than in z because the pixel need not map exactly to x = 0; 0.01
    // is still a fifth of a grid cell, which is 2 / 40 = 0.05 wide.
    EXPECT_NEAR(point.x(), 0.0f, 0.01f);
    EXPECT_NEAR(normal.z(), 1.0f, 1e-4f);
    EXPECT_FALSE(manager()->hasSelection());
    EXPECT_EQ(scene->items(Mavix::Graphics::eSceneItemDisplayAid).size() > 0, true);
}

} // namespace
