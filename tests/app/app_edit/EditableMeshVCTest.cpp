/*
 * Checks the edit workspace with no document open: which commands start enabled, what a context
 * reset and a repeated load do, how the action panel is ordered, and how right releases and menu
 * slots are routed. Each test gets a fresh controller whose view is shown first, since the first
 * show loads the workspace and registers its commands. Tests then register counting commands under
 * ids or tags the workspace looks for, and drive the controller directly. Deleting the view ends
 * the controller too, so neither may be used after TearDown.
 */
#include <app_edit/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/tool/ToolStack.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <string>
#include <vector>

namespace Kvl::AppEdit::Testing {
namespace {

// Runs the event loop for at least 50 ms, so that posted events and short timers are handled
// before a test looks at the result.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A command under a chosen id and tags that counts its executions.
class CountingCommand : public Kvl::UiBase::CommandBase {
public:
    CountingCommand(Kvl::UiBase::CmdsViewController* controller, QString id, QStringList tags = {})
        : CommandBase(controller), m_id(std::move(id)), m_tags(std::move(tags))
    {}
    QString commandId() const override { return m_id; }
    // The base class's tags are kept and the chosen ones added, so the command still answers to
    // whatever the base declares.
    QStringList commandTags() const override { return CommandBase::commandTags() + m_tags; }
    bool onExecuteAsync(bool) override
    {
        ++executions;
        return true;
    }
    int executions = 0;

private:
    QString m_id;
    QStringList m_tags;
};

class EditableMeshVCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = new EditableMeshVC(); // the view owns it
        view = controller->getView();
        view->resize(480, 360);
        view->show();
        // The tests expect a loaded workspace, and loading hangs on the first show, so SetUp waits
        // until the window is really exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Settle();
    }
    void TearDown() override
    {
        // The controller goes with its view and is not deleted separately, which would free it
        // twice.
        delete view.data();
        Settle();
    }

    // A selection command in the given state, registered with the controller.
    CountingCommand* addSelectionCommand(bool enabled)
    {
        auto* command = new CountingCommand(controller, QStringLiteral("Test::SelectionCommand"),
                                            {Kvl::Resource::String::TAG_SELECTION});
        // addCommand() hands back the registered command. Comparing it with the argument shows
        // that this very object was taken and that the pointer returned below is the live one.
        EXPECT_EQ(controller->addCommand(command), command);
        command->setEnabled(enabled);
        return command;
    }

    EditableMeshVC* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

// The pointers are borrowed. The copied bag is gone when this returns, so they hold only as long
// as the manager keeps its commands.
std::vector<Kvl::UiBase::CommandBase*> AllCommands(const Kvl::UiBase::CmdMgr& manager)
{
    std::vector<Kvl::UiBase::CommandBase*> all;
    for (const Kvl::UiBase::CommandBagEntry& entry : manager.commandBagCopy())
        all.push_back(entry.second.get());
    return all;
}

TEST_F(EditableMeshVCTest, BeforeAnyDocumentOnlyOpenCanBeUsed)
{
    ASSERT_TRUE(controller->isLoaded());
    const QString open = Kvl::UiToolkit::OpenMeshCommand::className();
    ASSERT_NE(controller->findCommand(open), nullptr);
    int others = 0;
    for (Kvl::UiBase::CommandBase* command : AllCommands(*controller)) {
        const std::string id = command->commandId().toStdString();
        if (command->commandId() == open) {
            EXPECT_TRUE(command->isEnabled()) << id;
            continue;
        }
        // Counting the others keeps the test from passing on a bag that holds nothing but Open.
        ++others;
        EXPECT_FALSE(command->isEnabled()) << id;
        EXPECT_FALSE(command->isChecked()) << id;
    }
    EXPECT_GT(others, 0);
}

TEST_F(EditableMeshVCTest, ResettingTheContextGivesEveryCommandItsDefaultState)
{
    controller->resetContext();
    Settle();
    const Kvl::UiBase::CommandContext defaults = controller->defaultContext();
    ASSERT_FALSE(defaults.get().isEmpty());
    bool anotherEnabled = false;
    // Walks the declared defaults rather than the commands. An entry is passed over when its
    // command is not registered or when it leaves the enabled state unchanged, as there is then
    // nothing to compare.
    for (auto entry = defaults.get().cbegin(); entry != defaults.get().cend(); ++entry) {
        const Kvl::UiBase::CommandBase* command = controller->findCommand(entry.key());
        // A group's button follows its members: one whose members all start
        // off (the edits wait for a selection) is off too.
        if (command == nullptr || entry.value().enabled == Kvl::UiBase::State::Unchanged
            || qobject_cast<const Kvl::UiBase::CommandGroup*>(command) != nullptr)
            continue;
        EXPECT_EQ(command->isEnabled(), bool(entry.value().enabled)) << entry.key().toStdString();
        // Remembers whether some command besides Open is on by default. Without it, a reset that
        // switched everything but Open off on both sides would pass unnoticed.
        anotherEnabled =
            anotherEnabled || (command->isEnabled() && entry.key() != Kvl::UiToolkit::OpenMeshCommand::className());
    }
    EXPECT_TRUE(anotherEnabled);
}

// The main program loads the workspace itself, and the view loads it on its
// first show: the second load must not stack the camera tools or the
// observers a second time.
int PopAll(Kvl::UiBase::ToolStack& tools, Kvl::UiBase::EToolActivationButton button)
{
    int count = 0;
    // Counting empties the stack, so a button can be counted once per controller. The limit of 100
    // ends the loop should popTool() never report an empty stack.
    while (tools.popTool(button) && count < 100)
        ++count;
    return count;
}

TEST_F(EditableMeshVCTest, ASecondLoadChangesNothing)
{
    auto* once = new EditableMeshVC();
    QPointer<Kvl::UiToolkit::MeshView> onceView = once->getView();
    // This controller is never shown, so the explicit call is its only load. The fixture's
    // controller was loaded by its first show and gets its second load on the next line, which
    // makes the two comparable.
    once->viewDidLoad();
    controller->viewDidLoad();
    Settle();
    EXPECT_EQ(controller->commandBagCopy().size(), once->commandBagCopy().size());
    EXPECT_TRUE(controller->findCommand(Kvl::UiToolkit::OpenMeshCommand::className())->isEnabled());
    // Tools stacked twice would show here as a doubled count, for example 2 against 1.
    for (const auto button : {Kvl::UiBase::EToolActivationButton_Right, Kvl::UiBase::EToolActivationButton_Middle,
                              Kvl::UiBase::EToolActivationButton_Wheel})
        EXPECT_EQ(PopAll(*controller, button), PopAll(*once, button)) << int(button);
    delete onceView.data();
}

TEST_F(EditableMeshVCTest, ModelSettingsComeFirstInTheActionPanel)
{
    Kvl::UiBase::CommandGroup* panel = controller->ActionPanelGroup();
    ASSERT_NE(panel, nullptr);
    // The groups are known here by object name, while ranks are asked by command id, so the name
    // is first resolved to an id. A missing group gives -1, which matches none of the expected
    // ranks.
    const auto rankOf = [panel](const QString& name) {
        for (const Kvl::UiBase::CommandBagEntry& entry : panel->commandBag())
            if (entry.second->objectName() == name)
                return panel->getCommandRank(entry.second->commandId());
        return -1;
    };
    EXPECT_EQ(rankOf(Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_SETTINGS), 1);
    EXPECT_EQ(rankOf(Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_EDIT), 2);
    EXPECT_EQ(rankOf(Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_TOPO), 3);
}

struct ReleaseCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Qt::MouseButton button;
    bool selectionEnabled;
    // What mouseRelease() should return: true when the workspace takes the event for itself.
    bool consumed;
};

class RightReleaseTest : public EditableMeshVCTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(RightReleaseTest, OnlyARightReleaseInSelectionModeIsTheWorkspaces)
{
    (void)addSelectionCommand(GetParam().selectionEnabled);
    // The button is named as the one released, while the set of buttons still held is empty, as Qt
    // reports it after the last button goes up.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 100), GetParam().button, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(controller->mouseRelease(&release), GetParam().consumed);
}

// Starting from the consumed case, the other two change one condition each: the selection command
// is switched off, or the button is the left one.
INSTANTIATE_TEST_SUITE_P(Cases, RightReleaseTest,
                         ::testing::Values(ReleaseCase{"RightInSelectionMode", Qt::RightButton, true, true},
                                           ReleaseCase{"RightWithoutSelection", Qt::RightButton, false, false},
                                           ReleaseCase{"LeftInSelectionMode", Qt::LeftButton, true, false}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             return std::string(info.param.name);
                         });

struct MenuSlotCase {
    const char* name;
    const char* commandId;
    // The slot is called through a member pointer, so one test body serves every menu entry.
    void (EditableMeshVC::*slot)();
};

class MenuSlotTest : public EditableMeshVCTest, public ::testing::WithParamInterface<MenuSlotCase> {};

TEST_P(MenuSlotTest, TriggersTheRegisteredCommandAndNothingWithoutIt)
{
    (controller->*GetParam().slot)(); // not registered: nothing happens
    // The counting command takes the id that the slot looks up and so stands in for the real one.
    // It is made after the first call, so its count of 1 can come only from the second.
    auto* command = new CountingCommand(controller, QString::fromLatin1(GetParam().commandId));
    ASSERT_EQ(controller->addCommand(command), command);
    command->setEnabled(true);
    (controller->*GetParam().slot)();
    Settle();
    EXPECT_EQ(command->executions, 1);
}

// The ids are written out as text and must match those the slots look for; otherwise the count
// stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSlotTest,
    ::testing::Values(MenuSlotCase{"Print", "Kvl::App3dp::PrintApp", &EditableMeshVC::onMenuPrintFile},
                      MenuSlotCase{"ModelExport", "Kvl::AppEdit::ExportModelCommand",
                                   &EditableMeshVC::onMenuExportFile}),
    [](const ::testing::TestParamInfo<MenuSlotCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Kvl::AppEdit::Testing
