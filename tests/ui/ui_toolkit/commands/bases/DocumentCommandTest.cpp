/*
 * Checks which commands a document command switches off while it runs, and that they come back
 * afterwards. Two tests read the execution context of the open command as a map from command id to
 * state. Two others run a counting probe, once inline and once queued, and compare the
 * controller's context stack. Small tagged commands stand for the edit and navigation commands of
 * a real controller.
 */
#include "../support/CommandTestSupport.h"

#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/DocumentCommand.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>

#include <gtest/gtest.h>

#include <QTest>

namespace Kvl::UiToolkit::Testing {
namespace {

using Kvl::UiBase::CommandState;
using Kvl::UiBase::State;

// A plain command with the tags it is given.
class TaggedCommand : public Kvl::UiBase::CommandBase {
public:
    TaggedCommand(Kvl::UiBase::CmdsViewController* controller, QString id, QStringList tags)
        : CommandBase(controller), m_id(std::move(id)), m_tags(std::move(tags))
    {}
    QString commandId() const override { return m_id; }
    QStringList commandTags() const override { return m_tags; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString m_id;
    QStringList m_tags;
};

// A document command that counts its runs.
class ProbeDocumentCommand : public DocumentCommand {
public:
    // The controller may be null when only the tags are read, as the first test does.
    explicit ProbeDocumentCommand(MeshViewController* controller) : DocumentCommand(controller) {}
    QString commandId() const override { return QStringLiteral("Kvl::UiToolkit::Testing::ProbeDocumentCommand"); }
    bool onExecuteAsync(bool) override
    {
        ++runs;
        return true;
    }
    // Atomic because a queued run may count on another thread while the test polls the value.
    std::atomic<int> runs{0};
};

// List comparison respects order, so the same two tags the other way round would fail.
TEST(DocumentCommandTest, CarriesTheMeshThenTheDocumentTag)
{
    ProbeDocumentCommand command(nullptr);
    EXPECT_EQ(command.commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("document")}));
}

TEST(DocumentCommandTest, TheContextDisablesEachEditAndDocumentCommandOnceAndLeavesCheckedAlone)
{
    ControllerFixture fixture;
    MeshViewController& controller = *fixture.controller;
    controller.addCommand(new TaggedCommand(&controller, QStringLiteral("edit.one"), {QStringLiteral("edit")}));
    // Matches by both of its tags and must still end up as a single entry.
    controller.addCommand(new TaggedCommand(&controller, QStringLiteral("edit.both"),
                                            {QStringLiteral("edit"), QStringLiteral("document")}));
    controller.addCommand(new TaggedCommand(&controller, QStringLiteral("view.only"), {QStringLiteral("navigation")}));
    // The cast gives null both for an unknown id and for a command of another type, so the check
    // below has to come before the first use.
    auto* open = dynamic_cast<DocumentCommand*>(controller.findCommand(OpenMeshCommand::className()));
    ASSERT_NE(open, nullptr);

    const QMap<QString, CommandState> entries = open->getExecutionCommandContext().get();
    EXPECT_TRUE(entries.contains(QStringLiteral("edit.one")));
    EXPECT_TRUE(entries.contains(QStringLiteral("edit.both")));
    // The open command is found in its own context: it is switched off during its run like the
    // others.
    EXPECT_TRUE(entries.contains(OpenMeshCommand::className()));
    EXPECT_TRUE(entries.contains(CloseMeshCommand::className()));
    // Carries neither the edit nor the document tag, so it must stay usable while a document
    // command runs.
    EXPECT_FALSE(entries.contains(QStringLiteral("view.only")));
    // Goes over the whole map, including commands the test didn't add. The key is printed to tell
    // which entry is wrong.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        EXPECT_EQ(it.value().enabled, State::Off) << it.key().toStdString();
        EXPECT_EQ(it.value().checked, State::Unchanged) << it.key().toStdString();
    }
}

// Each controller's document commands disable that controller's commands: a
// context built once for the first controller that asked would miss the
// second controller's own edit command.
TEST(DocumentCommandTest, EachControllerGetsTheContextOfItsOwnCommands)
{
    // Both controllers live at the same time and each gets one edit command of its own, under
    // different ids, so an entry shows which controller it came from.
    ControllerFixture first;
    ControllerFixture second;
    first.controller->addCommand(
        new TaggedCommand(first.controller, QStringLiteral("edit.first"), {QStringLiteral("edit")}));
    second.controller->addCommand(
        new TaggedCommand(second.controller, QStringLiteral("edit.second"), {QStringLiteral("edit")}));
    auto* firstOpen = dynamic_cast<DocumentCommand*>(first.controller->findCommand(OpenMeshCommand::className()));
    auto* secondOpen = dynamic_cast<DocumentCommand*>(second.controller->findCommand(OpenMeshCommand::className()));
    ASSERT_NE(firstOpen, nullptr);
    ASSERT_NE(secondOpen, nullptr);

    // The first controller is asked before the second on purpose: a context shared between them
    // would already be filled with edit.first when the second one asks.
    EXPECT_TRUE(firstOpen->getExecutionCommandContext().get().contains(QStringLiteral("edit.first")));
    const QMap<QString, CommandState> secondEntries = secondOpen->getExecutionCommandContext().get();
    EXPECT_TRUE(secondEntries.contains(QStringLiteral("edit.second")));
    // Finding its own command isn't enough, since a context merged from both controllers would
    // pass that check as well.
    EXPECT_FALSE(secondEntries.contains(QStringLiteral("edit.first")));
}

// The probe keeps its default quality of service here, unlike in the queued test below.
TEST(DocumentCommandTest, InlineExecutionPushesNoContext)
{
    ControllerFixture fixture;
    auto* command = new ProbeDocumentCommand(fixture.controller);
    ASSERT_NE(fixture.controller->addCommand(command), nullptr);
    // Measured after the command is added, so only the run itself can make a difference.
    const int before = fixture.controller->contextStackSize();

    EXPECT_TRUE(command->onExecute(false));
    // Lets pending work finish first, so a second run or a context pushed late would be noticed
    // too.
    settle();
    EXPECT_EQ(command->runs, 1);
    EXPECT_EQ(fixture.controller->contextStackSize(), before);
}

TEST(DocumentCommandTest, QueuedExecutionGivesTheEditCommandsTheirStatesBackAndLeavesNoContext)
{
    ControllerFixture fixture;
    auto* edit = new TaggedCommand(fixture.controller, QStringLiteral("edit.one"), {QStringLiteral("edit")});
    fixture.controller->addCommand(edit);
    auto* command = new ProbeDocumentCommand(fixture.controller);
    ASSERT_NE(fixture.controller->addCommand(command), nullptr);
    // This setting makes the run queued instead of inline, and must be in place before
    // onExecute().
    command->setExecutionQoS(Mavix::Core::eQoSBackground);
    // Gives the command a known state to come back to: if the context were left in force, the
    // command would still be off at the end.
    edit->setEnabled(true);
    settle();

    ASSERT_TRUE(command->onExecute(false));
    // Handles events while it polls, for up to 10 seconds, so work posted to this thread can go on
    // meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return command->runs == 1; }, 10000));
    // The counter rises inside the run, before the command has finished. Without settling, the
    // checks below could still meet the pushed context.
    settle();
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(fixture.controller->contextStackSize(), 0);
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
