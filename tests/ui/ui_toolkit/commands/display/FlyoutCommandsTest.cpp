// The brush size, see-through and turntable flyouts on a real controller.
#include "DisplayTestSupport.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <ui_toolkit/commands/display/SeeThroughCommand.h>
#include <ui_toolkit/commands/display/SeeThroughFlyout.h>
#include <ui_toolkit/commands/display/SetBrushSizeCommand.h>
#include <ui_toolkit/commands/display/SetBrushSizeFlyout.h>
#include <ui_toolkit/commands/display/TurntableCommand.h>
#include <ui_toolkit/commands/display/TurntableFlyout.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/tools/BrushSelection.h>

#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

namespace Kvl::UiToolkit::DisplayTest {
namespace {

// Remembers every size it is given.
class RecordingBrush : public BrushSelection {
public:
    using BrushSelection::BrushSelection;
    // Records first, then forwards, so the real brush still changes and sizes.back() is the last
    // size applied.
    void SetBrushSize(double size) override
    {
        sizes.push_back(size);
        BrushSelection::SetBrushSize(size);
    }
    std::vector<double> sizes;
};

// The plain TEST_F cases share this fixture but have no parameter, so they must not call GetParam.
class BrushSizeTest : public DisplayFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { setUpView(320, 240); }
};

// Every whole size of the range goes to the slider and back unchanged; the
// first hand-over sets half the maximum and no more.
TEST_P(BrushSizeTest, ASizeGoesToTheSliderAndBackUnchanged)
{
    const int maximum = GetParam();
    // A command of the test's own, apart from the one registered with the controller, so no brush
    // has been handed to it yet.
    SetBrushSizeCommand command(controller);
    SetBrushSizeFlyout* form = command.form();
    RecordingBrush brush(view);
    form->onSetBrushSize(0.0, 0.0, 1.0); // before the hand-over: moves nothing
    EXPECT_TRUE(brush.sizes.empty());
    // Attached after the early call above, so the count covers the hand-over alone.
    QSignalSpy announced(&command, &SetBrushSizeCommand::SetBrushSize);

    // The hand-over, with the graphics system's maximum replaced by the case's.
    command.setBrushSelection(&brush);
    // The arguments are size, minimum and maximum. The halving is integer division: 7 starts at 3,
    // and 1 starts at 0.
    form->onSetBrushSize(maximum / 2, 0.0, maximum);
    ASSERT_FALSE(brush.sizes.empty());
    EXPECT_DOUBLE_EQ(brush.sizes.back(), double(maximum / 2));
    EXPECT_EQ(form->sliderMinimum(), 0);
    EXPECT_EQ(form->sliderMaximum(), maximum);
    EXPECT_EQ(form->sliderPosition(), maximum / 2);
    // Both ends are included. Rounding in either conversion would make a size drift each time it
    // passes through the slider.
    for (int size = 0; size <= maximum; ++size) {
        const int position = form->positionOf(size);
        EXPECT_DOUBLE_EQ(form->sizeAt(position), double(size)) << "size " << size;
    }
    // The one announcement came from setBrushSelection; calling the form's slot directly adds
    // none.
    ASSERT_EQ(announced.count(), 1);

    // A second hand-over changes nothing.
    RecordingBrush other(view);
    // Neither another brush nor null replaces the first one, and the ignored brush is never given
    // a size.
    command.setBrushSelection(&other);
    command.setBrushSelection(nullptr);
    EXPECT_EQ(command.brushSelection(), &brush);
    EXPECT_TRUE(other.sizes.empty());
    EXPECT_EQ(announced.count(), 1);
}

// An even and a larger range, an odd maximum whose half is cut off, and the smallest range with
// two positions.
INSTANTIATE_TEST_SUITE_P(Maxima, BrushSizeTest, ::testing::Values(100, 7, 1, 64));

TEST_F(BrushSizeTest, TheHandOverStartsAtHalfTheGraphicsSystemsMaximum)
{
    SetBrushSizeCommand command(controller);
    RecordingBrush brush(view);
    QSignalSpy announced(&command, &SetBrushSizeCommand::SetBrushSize);
    command.setBrushSelection(&brush);
    // Read from the running graphics system instead of being written down, so the test holds
    // whatever maximum it reports. The halving must stay in integers to match the announced size.
    const int maximum = Mavix::Graphics::GetYgsCtrl()->settings()->maxBrushSize();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_DOUBLE_EQ(announced.at(0).at(0).toDouble(), double(maximum / 2));
    EXPECT_DOUBLE_EQ(announced.at(0).at(2).toDouble(), double(maximum));
    EXPECT_DOUBLE_EQ(brush.sizes.back(), double(maximum / 2));
}

TEST_F(BrushSizeTest, AnEmptyRangeLeavesOnePositionAndNoDivisionByZero)
{
    SetBrushSizeCommand command(controller);
    RecordingBrush brush(view);
    command.setBrushSelection(&brush);
    SetBrushSizeFlyout* form = command.form();
    // Minimum equals maximum, so a conversion that divides by the width of the range would divide
    // by zero.
    form->onSetBrushSize(0.0, 0.0, 0.0);
    EXPECT_EQ(form->sliderMinimum(), 0);
    EXPECT_EQ(form->sliderMaximum(), 0);
    // Called directly, because a slider with a single position has no other value to move to.
    form->onSizeSliderValueChanged(0);
    EXPECT_DOUBLE_EQ(brush.sizes.back(), 0.0);
}

TEST_F(BrushSizeTest, StepButtonsMoveOnePositionWithinTheRangeAndFollowingMovesNoTool)
{
    SetBrushSizeCommand command(controller);
    RecordingBrush brush(view);
    command.setBrushSelection(&brush);
    SetBrushSizeFlyout* form = command.form();
    // Starts at 1 in a range of 0 to 4. Two reductions stop at 0 and six increases stop at 4, so
    // both ends are overrun by a click or more.
    form->onSetBrushSize(1.0, 0.0, 4.0);
    auto* reduce = form->findChild<QToolButton*>(QStringLiteral("reduce_button"));
    auto* increase = form->findChild<QToolButton*>(QStringLiteral("increase_button"));
    reduce->click();
    reduce->click();
    EXPECT_EQ(form->sliderPosition(), 0);
    for (int i = 0; i < 6; ++i)
        increase->click();
    EXPECT_EQ(form->sliderPosition(), 4);
    EXPECT_DOUBLE_EQ(brush.sizes.back(), 4.0);
    // Following a size changed elsewhere must move the slider to 2 without applying it to the
    // brush again, which could send the change round in a loop. Comparing the number of recorded
    // sizes shows that.
    const size_t applied = brush.sizes.size();
    form->onBrushSizeChanged(2.0);
    EXPECT_EQ(form->sliderPosition(), 2);
    EXPECT_EQ(brush.sizes.size(), applied);
}

TEST_F(BrushSizeTest, TheBrushSelectionCommandHandsItsToolOverOnItsFirstRun)
{
    // Here the controller's own registered commands are used, since the hand-over runs from one to
    // the other.
    auto* brushSize = find<SetBrushSizeCommand>();
    ASSERT_NE(brushSize, nullptr);
    EXPECT_FALSE(brushSize->icon().isNull());
    EXPECT_EQ(brushSize->brushSelection(), nullptr);
    auto* brushSelection = find<BrushSelectionCommand>();
    ASSERT_NE(brushSelection, nullptr);
    // Run directly rather than through a trigger; until this first run the brush size command has
    // no tool.
    ASSERT_TRUE(brushSelection->onExecuteAsync(true));
    EXPECT_EQ(brushSize->brushSelection(), brushSelection->getSelectionTool().get());
}

class SeeThroughTest : public DisplayFixture {
protected:
    // The scene is shown before the command is created, and the form must be exposed before the
    // tests send it mouse events.
    void SetUp() override
    {
        setUpView(320, 240);
        bunny = CameraToolTest::BunnyScene();
        ASSERT_TRUE(bunny);
        showScene(bunny.get());
        command = std::make_unique<SeeThroughCommand>(controller);
        form = command->form();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override
    {
        // The command was built on the controller, which the view owns. It has to go before the
        // base class deletes the view.
        command.reset();
        DisplayFixture::TearDown();
    }

    // Finds a button by its object name; null if the form has no such child.
    QToolButton* button(const char* name) const { return form->findChild<QToolButton*>(QString::fromLatin1(name)); }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> bunny;
    std::unique_ptr<SeeThroughCommand> command;
    // Obtained from the command and not deleted here; not to be used once the command is reset.
    SeeThroughFlyout* form = nullptr;
};

TEST_F(SeeThroughTest, OpenSeesThroughAndTheButtonsStepTheDepthAndClosingEndsOnce)
{
    EXPECT_FALSE(command->icon().isNull());
    command->trigger();
    Testing::settle();
    ASSERT_TRUE(command->isActive());
    EXPECT_TRUE(render()->isSeeThrough());
    QTest::mouseClick(button("increase_button"), Qt::LeftButton);
    QTest::mouseClick(button("increase_button"), Qt::LeftButton);
    // One click is a step of 0.1, so the depth goes 0, 0.1, 0.2 and back to 0.1. The tolerance
    // absorbs the rounding of repeated float steps.
    EXPECT_NEAR(render()->occludedDepth(), 0.2f, 1e-6f);
    QTest::mouseClick(button("reduce_button"), Qt::LeftButton);
    EXPECT_NEAR(render()->occludedDepth(), 0.1f, 1e-6f);
    QTest::mouseClick(button("reset_button"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(render()->occludedDepth(), 0.0f);

    // Hiding the form is what closes the flyout. The count must be exactly one, so that ending the
    // command does not announce a second close.
    QSignalSpy closes(form, &SeeThroughFlyout::CloseFlyout);
    form->hide();
    Testing::settle();
    EXPECT_EQ(closes.count(), 1);
    EXPECT_FALSE(command->isActive());
    EXPECT_FALSE(render()->isSeeThrough());
    // Showing the form again does not restart the command, so a click on a step button leaves the
    // depth at 0.
    form->show();
    QTest::mouseClick(button("increase_button"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(render()->occludedDepth(), 0.0f);
}

// Held for 420 ms: repeats at 300, 350 and 400 ms, and the click at the release.
TEST_F(SeeThroughTest, AHeldStepButtonRepeatsAfterTheFirstDelay)
{
    command->trigger();
    Testing::settle();
    QSignalSpy steps(form, &SeeThroughFlyout::StepOccludedViewDepth);
    QToolButton* reduce = button("reduce_button");
    // A press without a release, which starts the repeat timer with its longer first delay.
    QTest::mousePress(reduce, Qt::LeftButton);
    EXPECT_TRUE(form->repeatTimer()->isActive());
    EXPECT_EQ(form->repeatTimer()->interval(), SeeThroughFlyout::kFirstDelayMs);
    QTest::qWait(420);
    QTest::mouseRelease(reduce, Qt::LeftButton);
    EXPECT_FALSE(form->repeatTimer()->isActive());
    // Three repeats and the release click make 4 steps; one either way is allowed for timing.
    EXPECT_GE(steps.count(), 3);
    EXPECT_LE(steps.count(), 5); // the timer may lag a little under load
    // The signal's first argument gives the direction, and it is false for the reduce button.
    for (const QList<QVariant>& step : steps)
        EXPECT_FALSE(step.at(0).toBool());

    steps.clear();
    QTest::mouseClick(button("reset_button"), Qt::LeftButton);
    // Waits past the first delay, 350 ms in all, so a repeat wrongly started by the reset button
    // would have had time to fire.
    QTest::qWait(SeeThroughFlyout::kFirstDelayMs + 50);
    EXPECT_EQ(steps.count(), 0);
}

// Uses the base fixture directly, which has no SetUp of its own, so the view is made in the body;
// TearDown still deletes it.
TEST_F(DisplayFixture, TheTurntableIsAnEmptyShellOfItsSize)
{
    setUpView(320, 240);
    TurntableCommand command(controller);
    EXPECT_EQ(command.objectName(), QStringLiteral("Kvl::UiToolkit::TurntableCommand"));
    EXPECT_FALSE(command.icon().isNull());
    // Both checked states are accepted and report success.
    EXPECT_TRUE(command.onExecuteAsync(true));
    EXPECT_TRUE(command.onExecuteAsync(false));
    TurntableFlyout* form = command.form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->size(), QSize(200, 30));
    // The minimum equals the size, so a layout cannot squeeze the form below 200 by 30.
    EXPECT_EQ(form->minimumSize(), QSize(200, 30));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Turntable Flyout"));
}

} // namespace
} // namespace Kvl::UiToolkit::DisplayTest
