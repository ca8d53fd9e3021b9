// The five display modes of the visualisation bar on a real controller: ids,
// the modes they hand to the render settings, the backslash cycle and the
// fall-back when the model has nothing a textured mode can show.
#include "DisplayTestSupport.h"

#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>

namespace Kvl::UiToolkit::DisplayTest {
namespace {

using Kvl::UiBase::CommandBase;

// One row per mode: the id under which the controller registers the command, and the integer its
// display mode converts to.
struct ModeCase {
    const char* id;
    int mode;
};

// gtest finds this by argument-dependent lookup and prints the id in a failing case; without it
// the struct would be dumped as raw bytes.
std::ostream& operator<<(std::ostream& out, const ModeCase& c)
{
    return out << c.id;
}

// The cycle and fall-back tables pick rows by index, so the order is fixed: 0 solid, 1 solid with
// wireframe, 2 textured, 3 textured with wireframe, 4 x-ray. A wireframe value is its plain value
// plus 8: 2 gives 10, 4 gives 12.
const ModeCase kModes[] = {
    {"Kvl::UiToolkit::SolidDisplayModeCommand", 2},    {"Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand", 10},
    {"Kvl::UiToolkit::TexturedDisplayModeCommand", 4}, {"Kvl::UiToolkit::TexturedWithWireframeDisplayModeCommand", 12},
    {"Kvl::UiToolkit::XrayDisplayModeCommand", 16},
};

class DisplayModeTest : public DisplayFixture {
protected:
    void SetUp() override { setUpView(320, 240); }

    // Null if the id is not registered or names a command of another type. Most callers
    // dereference the result at once, so a test that removes a mode must not ask for it here.
    DisplayModeCommand* mode(const char* id) const
    {
        return qobject_cast<DisplayModeCommand*>(controller->findCommand(QString::fromLatin1(id)));
    }
    // Id of the checked mode, or an empty string if none is. It visits all five rows and
    // dereferences each, so it needs all five commands registered.
    QString checkedMode() const
    {
        QString checked;
        for (const ModeCase& c : kModes) {
            if (mode(c.id)->isChecked()) {
                // A second checked mode is reported but does not stop the loop; the later id is
                // then returned.
                EXPECT_TRUE(checked.isEmpty()) << "two modes checked";
                checked = QString::fromLatin1(c.id);
            }
        }
        return checked;
    }
};

class DisplayModeIdentityTest : public DisplayModeTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayModeIdentityTest, EachModeCarriesItsIdValueIconAndTags)
{
    // Checked for null before anything else, as the lines below dereference it.
    DisplayModeCommand* command = mode(GetParam().id);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->commandId(), QString::fromLatin1(GetParam().id));
    EXPECT_EQ(command->objectName(), command->commandId());
    EXPECT_EQ(int(command->displayMode()), GetParam().mode);
    EXPECT_FALSE(command->icon().isNull());
    EXPECT_TRUE(command->toolTip().endsWith(QLatin1Char('\\')));
    EXPECT_EQ(command->commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("visualization")}));

    // Checking the action must reach the render settings. For the textured row this changes
    // nothing, since the bar already starts there.
    command->setChecked(true);
    Testing::settle();
    EXPECT_EQ(int(render()->displayMode()), GetParam().mode);
    EXPECT_EQ(checkedMode(), command->commandId());
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayModeIdentityTest, ::testing::ValuesIn(kModes));

TEST_F(DisplayModeTest, TheBarStartsTexturedAndAModeOutsideTheFiveHasNoLook)
{
    EXPECT_EQ(checkedMode(), TexturedDisplayModeCommand::className());
    EXPECT_EQ(int(render()->displayMode()), 4);
    // Built directly rather than found on the bar, with a mode that has no row in the table. It
    // gets neither icon nor text, yet running it still hands its mode, 1, to the render settings.
    DisplayModeCommand points(controller, Mavix::Graphics::IRenderSettingController::ePoints);
    EXPECT_TRUE(points.icon().isNull());
    EXPECT_TRUE(points.text().isEmpty());
    EXPECT_TRUE(points.onExecuteAsync(true));
    EXPECT_EQ(int(render()->displayMode()), 1);
}

// The mode checked before the key press, whether both textured modes are enabled, and the mode
// expected afterwards.
struct CycleCase {
    const char* from;
    bool texturedEnabled;
    const char* to;
};

std::ostream& operator<<(std::ostream& out, const CycleCase& c)
{
    return out << c.from << (c.texturedEnabled ? "" : " (textured disabled)");
}

class BackslashCycleTest : public DisplayModeTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(BackslashCycleTest, BackslashChecksTheNextEnabledMode)
{
    // The view must be the active window with the focus, or the key press may not reach the
    // shortcut.
    activate();
    mode(GetParam().from)->setChecked(true);
    // The textured pair is switched together, after the starting mode is checked; the one case
    // that disables it starts from a solid mode.
    for (const char* id : {kModes[2].id, kModes[3].id})
        mode(id)->setEnabled(GetParam().texturedEnabled);
    Testing::settle();
    press(Qt::Key_Backslash);
    EXPECT_EQ(checkedMode(), QString::fromLatin1(GetParam().to));
    // Compared with the command's own mode, so the check on the bar and what is drawn cannot drift
    // apart unnoticed.
    EXPECT_EQ(render()->displayMode(), mode(GetParam().to)->displayMode());
}

// Plain steps 0 to 1 and 2 to 3, the wrap from the last row 4 to 0, and a skip: with rows 2 and 3
// disabled, row 1 goes straight to 4.
INSTANTIATE_TEST_SUITE_P(Cycle, BackslashCycleTest,
                         ::testing::Values(CycleCase{kModes[0].id, true, kModes[1].id},
                                           CycleCase{kModes[4].id, true, kModes[0].id},
                                           CycleCase{kModes[1].id, false, kModes[4].id},
                                           CycleCase{kModes[2].id, true, kModes[3].id}));

// The notice of the scene reaches the textured modes only once the
// controller has registered them with it.
class TextureFallBackTest : public DisplayModeTest {
protected:
    // The view comes first, then both scenes. A fatal failure here keeps the test body from
    // running, so the tests use the scenes without checking them again.
    void SetUp() override
    {
        DisplayModeTest::SetUp();
        bunny = CameraToolTest::BunnyScene(); // no texture, no colours
        ASSERT_TRUE(bunny);
        quad = FileScene("textured_quad.obj");
        ASSERT_TRUE(quad);
        ASSERT_TRUE(quad->getMainModel()->hasTexture());
    }

    // Held by the fixture, whose members are destroyed after TearDown, so both scenes outlive the
    // view that shows them.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> bunny;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> quad;
};

// The mode checked before the notice, the one checked after it, and the value the render settings
// must then hold.
struct FallBackCase {
    const char* checked;
    const char* after;
    int drawn;
};

std::ostream& operator<<(std::ostream& out, const FallBackCase& c)
{
    return out << c.checked;
}

class FallBackTableTest : public TextureFallBackTest, public ::testing::WithParamInterface<FallBackCase> {};

TEST_P(FallBackTableTest, AnUntexturedModelDisablesTheTexturedModesAndMovesTheirCheck)
{
    showScene(bunny.get());
    // Must follow showScene, whose context reset checks Textured and would overwrite the choice.
    mode(GetParam().checked)->setChecked(true);
    (void)controller->pushContext(Kvl::UiBase::CommandContext());
    Testing::settle();

    // Sent while the pushed context is on top, so the pop below shows whether the context beneath
    // it was changed as well.
    modelChanged(bunny.get());
    EXPECT_FALSE(mode(kModes[2].id)->isEnabled());
    EXPECT_FALSE(mode(kModes[3].id)->isEnabled());
    EXPECT_EQ(checkedMode(), QString::fromLatin1(GetParam().after));
    EXPECT_EQ(int(render()->displayMode()), GetParam().drawn);

    // The saved context learnt it too: popping it keeps the disabled modes off.
    controller->popContext();
    Testing::settle();
    EXPECT_FALSE(mode(kModes[2].id)->isEnabled());
    EXPECT_FALSE(mode(kModes[3].id)->isEnabled());
    EXPECT_EQ(checkedMode(), QString::fromLatin1(GetParam().after));
}

// A textured mode falls to the solid one with the same wireframe setting: 4 becomes 2 and 12
// becomes 10. Solid and x-ray need no texture and keep their check.
INSTANTIATE_TEST_SUITE_P(FallBack, FallBackTableTest,
                         ::testing::Values(FallBackCase{kModes[2].id, kModes[0].id, 2},
                                           FallBackCase{kModes[3].id, kModes[1].id, 10},
                                           FallBackCase{kModes[0].id, kModes[0].id, 2},
                                           FallBackCase{kModes[4].id, kModes[4].id, 16}));

TEST_F(TextureFallBackTest, ATexturedModelEnablesThemAgainAndTheCheckStays)
{
    showScene(bunny.get());
    // Puts the bar in the fallen-back state first; otherwise the enabled modes below would prove
    // nothing.
    modelChanged(bunny.get());
    ASSERT_EQ(checkedMode(), SolidDisplayModeCommand::className());
    showScene(quad.get());
    // The open's default context checks Textured; the notice leaves it.
    modelChanged(quad.get());
    EXPECT_TRUE(mode(kModes[2].id)->isEnabled());
    EXPECT_TRUE(mode(kModes[3].id)->isEnabled());
    EXPECT_EQ(checkedMode(), TexturedDisplayModeCommand::className());
    // A mode the user chose must survive a further notice of a textured model; the notice enables
    // modes but does not move the check.
    mode(kModes[1].id)->setChecked(true);
    modelChanged(quad.get());
    EXPECT_EQ(checkedMode(), SolidWithWireframeDisplayModeCommand::className());
}

// Without its plain counterpart the check goes to another enabled mode, so
// no disabled mode stays checked while something else is drawn.
TEST_F(TextureFallBackTest, WithoutItsCounterpartTheCheckGoesToAnotherEnabledMode)
{
    CommandBase* solid = controller->findCommand(SolidDisplayModeCommand::className());
    // Removed before the scene is shown, so the fall-back never has the solid mode to go to.
    ASSERT_TRUE(controller->removeCommand(solid));
    ASSERT_EQ(controller->findCommand(SolidDisplayModeCommand::className()), nullptr);
    showScene(bunny.get());
    // Asked of each mode directly: checkedMode would dereference the missing solid command.
    ASSERT_TRUE(mode(kModes[2].id)->isChecked());
    modelChanged(bunny.get());
    EXPECT_FALSE(mode(kModes[2].id)->isEnabled());
    EXPECT_FALSE(mode(kModes[2].id)->isChecked());
    EXPECT_TRUE(mode(kModes[1].id)->isChecked());
    // The check lands on solid with wireframe, and the value drawn follows it: 10, not the 4 of
    // the disabled mode.
    EXPECT_EQ(int(render()->displayMode()), 10);
}

TEST_F(TextureFallBackTest, ColoursWithoutATextureKeepTheTexturedModes)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj").toStdWString(),
                                             *data, {}, error));
    // Set before the scene is built from the data. The mesh is the bunny read from its file, so
    // this flag is what sets it apart from the untextured cases.
    data->hasColors = true;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> coloured = SceneOf(data);
    ASSERT_TRUE(coloured);
    showScene(coloured.get());
    modelChanged(coloured.get());
    EXPECT_TRUE(mode(kModes[2].id)->isEnabled());
    EXPECT_EQ(checkedMode(), TexturedDisplayModeCommand::className());
}

TEST_F(TextureFallBackTest, AContextResetChecksTexturedAgainUntilTheNextNotice)
{
    showScene(bunny.get());
    modelChanged(bunny.get());
    ASSERT_EQ(checkedMode(), SolidDisplayModeCommand::className());
    // The reset restores the default context without looking at the model: Textured is enabled and
    // checked again although the bunny has no texture, and the value drawn returns from 2 to 4.
    controller->resetContext();
    Testing::settle();
    EXPECT_EQ(checkedMode(), TexturedDisplayModeCommand::className());
    EXPECT_TRUE(mode(kModes[2].id)->isEnabled());
    EXPECT_EQ(int(render()->displayMode()), 4);
}

} // namespace
} // namespace Kvl::UiToolkit::DisplayTest
