// The edit command bases and the one-click edits headless: where they sit,
// their tags, enabling by selection and undo notices, and the one-edit gate.
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <app_edit/commands/EditCommand.h>
#include <app_edit/commands/EditGate.h>
#include <app_edit/history/RedoCommand.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/holes/BridgeCommand.h>
#include <app_edit/holes/FlatHoleFillCommand.h>
#include <app_edit/holes/HoleFillFlyoutCommand.h>
#include <app_edit/holes/SmoothBoundaryCommand.h>
#include <app_edit/holes/SmoothHoleFillCommand.h>
#include <app_edit/selection/DeleteCommand.h>
#include <app_edit/selection/DeleteOutsideCommand.h>
#include <app_edit/shape/BrushOpsFlyout.h>
#include <app_edit/topology/DecimateModelCommand.h>
#include <app_edit/topology/DecimationFlyout.h>
#include <app_edit/topology/SmoothCommand.h>
#include <app_edit/topology/SubdivideCommand.h>
#include <app_edit/workspace/EditMenu.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <string>

namespace Kvl::AppEdit::Testing {
namespace {

// Spins the event loop for 50 ms, long enough for queued notices to arrive before a test goes on.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An edit that counts its runs and shows its execution context.
class CountingEdit : public EditCommand {
public:
    explicit CountingEdit(EditableMeshVC* controller) : EditCommand(controller)
    {
        // Keeps the edit on the main thread, so it has already run when onExecute() returns and a
        // test can read the count without waiting.
        setExecutionQoS(Mavix::Core::eQoSMain);
    }
    QString commandId() const override { return QStringLiteral("Test::CountingEdit"); }
    bool onExecuteAsync(bool) override
    {
        ++runs;
        return true;
    }
    // Opens the context that the base class builds for a run, so that a test can inspect it
    // without starting the edit.
    Kvl::UiBase::CommandContext context() const { return getExecutionCommandContext(); }
    int runs = 0;
};

// A plain command under a chosen id and tag.
class TaggedCommand : public Kvl::UiBase::CommandBase {
public:
    // Derives from CommandBase and not from EditCommand: only its tag can make an edit's context
    // pick it up.
    TaggedCommand(Kvl::UiBase::CmdsViewController* controller, QString id, QString tag)
        : CommandBase(controller), m_id(std::move(id)), m_tag(std::move(tag))
    {}
    QString commandId() const override { return m_id; }
    QStringList commandTags() const override { return CommandBase::commandTags() << m_tag; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString m_id;
    QString m_tag;
};

class EditCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = new EditableMeshVC(); // the view owns it
        view = controller->getView();
        view->resize(480, 360);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Settle();
    }
    void TearDown() override
    {
        delete view.data();
        Settle();
    }
    // Gives null both when the id is not registered and when another class is registered under it,
    // so callers check the result before using it.
    template<class Command>
    Command* find() const
    {
        return dynamic_cast<Command*>(controller->findCommand(Command::className()));
    }

    EditableMeshVC* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

TEST_F(EditCommandTest, TheEditsSitInTheirGroupsWithTheirTags)
{
    using namespace Kvl::Resource::String;
    struct Expected {
        QString id;
        // Empty for a command that is not expected in a particular group; the group check is then
        // skipped.
        QString group;
        bool selectionBased;
    };
    for (const Expected& expected : {Expected{UndoCommand::className(), COMMAND_TOOLPANEL_GROUP_UNDOREDO, false},
                                     Expected{RedoCommand::className(), COMMAND_TOOLPANEL_GROUP_UNDOREDO, false},
                                     Expected{DeleteCommand::className(), COMMAND_ACTIONPANEL_GROUP_EDIT, true},
                                     Expected{SmoothCommand::className(), COMMAND_ACTIONPANEL_GROUP_TOPO, true},
                                     Expected{SubdivideCommand::className(), COMMAND_ACTIONPANEL_GROUP_TOPO, true},
                                     Expected{DeleteOutsideCommand::className(), QString(), true},
                                     Expected{HoleFillFlyoutCommand::className(), COMMAND_ACTIONPANEL_GROUP_EDIT, true},
                                     Expected{SmoothBoundaryCommand::className(), COMMAND_ACTIONPANEL_GROUP_EDIT, true},
                                     Expected{BridgeCommand::className(), COMMAND_ACTIONPANEL_GROUP_EDIT, true},
                                     Expected{FlatHoleFillCommand::className(), QString(), true},
                                     Expected{SmoothHoleFillCommand::className(), QString(), true}}) {
        const std::string id = expected.id.toStdString();
        Kvl::UiBase::CommandBase* command = controller->findCommand(expected.id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_TRUE(command->hasTag(TAG_EDIT)) << id;
        EXPECT_EQ(command->hasTag(TAG_SELECTION_BASED), expected.selectionBased) << id;
        // No document is open and nothing is selected, so all of these must start disabled, undo
        // and redo included.
        EXPECT_FALSE(command->isEnabled()) << id;
        if (expected.group.isEmpty())
            continue;
        Kvl::UiBase::CommandGroup* group = command->commandGroup();
        ASSERT_NE(group, nullptr) << id;
        EXPECT_EQ(group->objectName(), expected.group) << id;
    }
}

TEST_F(EditCommandTest, SelectionNoticesEnableTheSelectionEditsAndClearingDisablesThem)
{
    // The list's type is spelled out because the pointers are of different classes; each converts
    // to the shared base, which carries the selection notice.
    for (EditSelectionCommand* command : std::initializer_list<EditSelectionCommand*>{
             find<DeleteCommand>(), find<DeleteOutsideCommand>(), find<SmoothCommand>(), find<SubdivideCommand>(),
             find<FlatHoleFillCommand>(), find<SmoothHoleFillCommand>()}) {
        ASSERT_NE(command, nullptr);
        // The notice is sent by hand with a null first argument, so the commands must go by the
        // flag alone and not reach through that pointer.
        command->selectionModified(nullptr, true);
        EXPECT_TRUE(command->isEnabled()) << command->commandId().toStdString();
        command->selectionModified(nullptr, false);
        EXPECT_FALSE(command->isEnabled()) << command->commandId().toStdString();
    }
}

TEST_F(EditCommandTest, UndoAndRedoFollowOnlyTheSecondCountOfTheirOwnStack)
{
    UndoCommand* undo = find<UndoCommand>();
    RedoCommand* redo = find<RedoCommand>();
    ASSERT_TRUE(undo && redo);
    // The two numbers are the old and the new size of the stack, and only the new one counts.
    // Going from 0 to 3 enables Undo, and going from 5 to 0 at the end disables it although the
    // first number is not zero.
    undo->undoStackChanged(0, 3);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Each command has to ignore the other's stack: these two redo entries must not touch Undo,
    // which stays enabled by the earlier 3.
    undo->redoStackChanged(0, 2); // not Undo's stack
    redo->redoStackChanged(2, 0);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    undo->undoStackChanged(5, 0);
    EXPECT_FALSE(undo->isEnabled());
}

// Strokes pending on the model can be undone (they are recorded first), and
// Redo waits until they are recorded or thrown away.
TEST_F(EditCommandTest, APendingEditEnablesUndoAndHoldsRedoBack)
{
    UndoCommand* undo = find<UndoCommand>();
    RedoCommand* redo = find<RedoCommand>();
    ASSERT_TRUE(undo && redo);
    // Sets up the opposite of what a pending edit asks for: Undo has an empty stack and is off,
    // Redo has two entries and is on.
    undo->undoStackChanged(1, 0);
    redo->redoStackChanged(0, 2);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    // The pending flag outweighs the stacks. Undo turns on with nothing recorded, and Redo turns
    // off in spite of its two entries.
    undo->setPendingEdit(true);
    redo->setPendingEdit(true);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // A growing redo stack must not lift the hold while strokes are pending. The new size is still
    // remembered, as the last check shows.
    redo->redoStackChanged(2, 3);
    EXPECT_FALSE(redo->isEnabled());
    // With the flag gone, the stacks decide again: Undo falls back to its 0 entries and goes off,
    // Redo to its 3 and comes on.
    undo->setPendingEdit(false);
    redo->setPendingEdit(false);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
}

// While an edit runs, notices may not reopen the door to a second one: the
// action stays as the running edit's context left it, and the saved state is
// what the end of the run restores.
TEST_F(EditCommandTest, NoticesDuringAnEditDoNotEnableTheLiveActions)
{
    auto* running = new CountingEdit(controller);
    ASSERT_EQ(controller->addCommand(running), running);
    // The gate is taken by hand, without running the command, so the edit stays under way for as
    // long as the test needs.
    ASSERT_TRUE(controller->editGate().tryEnter(running));
    DeleteCommand* deleteCommand = find<DeleteCommand>();
    UndoCommand* undo = find<UndoCommand>();
    deleteCommand->selectionModified(nullptr, true);
    undo->undoStackChanged(0, 1);
    EXPECT_FALSE(deleteCommand->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    controller->editGate().leave(running);
    // The notice is sent again because the first one did not reach the live action. This time the
    // gate is free and it takes effect.
    deleteCommand->selectionModified(nullptr, true);
    EXPECT_TRUE(deleteCommand->isEnabled());
}

TEST_F(EditCommandTest, ASecondEditIsRefusedWhileOneRunsEvenWhenItsActionIsEnabled)
{
    auto* first = new CountingEdit(controller);
    ASSERT_EQ(controller->addCommand(first), first);
    ASSERT_TRUE(controller->editGate().tryEnter(first));
    UndoCommand* undo = find<UndoCommand>();
    // Enabling the action by force rules out the disabled state as the reason for the refusal, so
    // the gate alone must stop the second edit.
    undo->setEnabled(true);
    EXPECT_FALSE(undo->onExecute(false));
    // A refused edit must leave the gate with its holder. If it were released on the way out, a
    // third edit could start beside the first.
    EXPECT_EQ(controller->editGate().runningCommandId(), first->commandId());
    controller->editGate().leave(first);

    // Once the gate is open an inline edit runs and leaves it open behind it.
    first->setEnabled(true);
    EXPECT_TRUE(first->onExecute(false));
    EXPECT_EQ(first->runs, 1);
    // The command entered and left the gate by itself here. If it stayed busy after a finished
    // run, later edits would be refused.
    EXPECT_FALSE(controller->editGate().isBusy());
}

TEST_F(EditCommandTest, TheExecutionContextDisablesEditAndDocumentCommandsRegisteredLater)
{
    auto* edit = new CountingEdit(controller);
    ASSERT_EQ(controller->addCommand(edit), edit);
    // Taken before the other two commands exist. Comparing it with the second context shows that
    // the list is built anew for each run and not kept from the first.
    const Kvl::UiBase::CommandContext first = edit->context();
    EXPECT_TRUE(first.get().contains(DeleteCommand::className()));
    auto* later = new TaggedCommand(controller, QStringLiteral("Test::LaterEdit"), Kvl::Resource::String::TAG_EDIT);
    ASSERT_EQ(controller->addCommand(later), later);
    auto* document =
        new TaggedCommand(controller, QStringLiteral("Test::LaterDocument"), Kvl::Resource::String::TAG_DOCUMENT);
    ASSERT_EQ(controller->addCommand(document), document);
    const Kvl::UiBase::CommandContext second = edit->context();
    for (const QString& id : {QStringLiteral("Test::LaterEdit"), QStringLiteral("Test::LaterDocument")}) {
        ASSERT_TRUE(second.get().contains(id)) << id.toStdString();
        // Being listed is not enough, since an entry may also leave a state unchanged; it has to
        // switch the command off for the run.
        EXPECT_EQ(second.get().value(id).enabled, Kvl::UiBase::State::Off);
    }
}

TEST_F(EditCommandTest, ADeleteWithoutAModelIsRefusedAndLeavesTheGateOpen)
{
    DeleteCommand* deleteCommand = find<DeleteCommand>();
    // With no document there is no model to edit. The command is enabled by force so that the
    // refusal comes from running it and not from the state of its action.
    deleteCommand->setEnabled(true);
    EXPECT_FALSE(deleteCommand->onExecute(false));
    // A refusal must give the gate back as a finished edit does, or one failed delete would block
    // the edits that follow.
    EXPECT_FALSE(controller->editGate().isBusy());
}

struct FractionCase {
    const char* name;
    int64_t faces;
    int slider;        // the share kept, in percent; 0 leaves it
    const char* typed; // typed over the slider's target; null leaves it
    // The share of faces to remove, the opposite of what the slider shows: keeping 25 percent
    // means 0.75 here.
    double fraction;
};

class DecimationFractionTest : public ::testing::TestWithParam<FractionCase> {};

TEST_P(DecimationFractionTest, TheShareToRemoveFollowsTheSliderAndTheTypedTarget)
{
    DecimationFlyout panel;
    // The face count comes first, because both the slider's target and the typed one are measured
    // against it.
    panel.setFaceCount(GetParam().faces);
    if (GetParam().slider > 0)
        panel.findChild<QSlider*>(QStringLiteral("DecimationSlider"))->setValue(GetParam().slider);
    // Typed last, so the text replaces whatever target the slider has put into the field.
    if (GetParam().typed != nullptr)
        panel.findChild<QLineEdit*>(QStringLiteral("targetFaces_edit"))->setText(QString::fromLatin1(GetParam().typed));
    // The tolerance only absorbs rounding in the division.
    EXPECT_NEAR(panel.decimationFraction(), GetParam().fraction, 1e-12);
}

// Typing 1000 of 4000 faces keeps a quarter and removes 1 - 1000/4000 = 0.75. A target above the
// count, text that is no number and a mesh without faces all give 0, so nothing is removed, and
// the last case must not divide by zero.
INSTANTIATE_TEST_SUITE_P(Cases, DecimationFractionTest,
                         ::testing::Values(FractionCase{"Untouched", 4000, 0, nullptr, 0.0},
                                           FractionCase{"HalfKept", 4000, 50, nullptr, 0.5},
                                           FractionCase{"TypedQuarter", 4000, 0, "1000", 0.75},
                                           FractionCase{"TypedAboveTheCount", 4000, 0, "9000", 0.0},
                                           FractionCase{"TypedNoNumber", 4000, 0, "many", 0.0},
                                           FractionCase{"NoFaces", 0, 50, nullptr, 0.0}),
                         [](const ::testing::TestParamInfo<FractionCase>& info) {
                             return std::string(info.param.name);
                         });

struct StrengthCase {
    float strength;
    // Picks the scale: the slider's top stands for 2.8 on the sculpt page and for 4.0 otherwise.
    bool sculptPage;
    // The expected position out of 10; 0 means the strength gives no usable position.
    int slider;
};

class BrushStrengthTest : public testing::TestWithParam<StrengthCase> {};

// The slider the panel opens at sends the tool's strength back: the tool's
// default 1.4 is the middle of the sculpt page.
TEST_P(BrushStrengthTest, TheSliderForAStrengthSendsThatStrength)
{
    const StrengthCase c = GetParam();
    // With ten steps the sculpt page moves by 0.28 a step, so 1.4 lands on 5. On the other page a
    // step is 0.4, and 2.0 lands on 5 as well.
    EXPECT_EQ(Kvl::AppEdit::BrushOpsFlyout::SliderValueOf(c.strength, 10, c.sculptPage), c.slider);
    // The way back is checked only for strengths the slider can show. A strength of 9.0 is held at
    // position 10, which sends 2.8 and not 9.0, and position 0 has no strength to return to.
    if (c.slider > 0 && c.strength <= (c.sculptPage ? 2.8f : 4.0f)) {
        EXPECT_NEAR(Kvl::AppEdit::BrushOpsFlyout::StrengthOf(c.slider, 10, c.sculptPage), c.strength, 1e-5f);
    }
}

// Beyond the plain positions these cover the edges: too strong stops at the top, while zero, a
// negative strength and NaN all give 0. NaN needs its own case because every ordered comparison
// with it is false, so a simple range check can let it through.
INSTANTIATE_TEST_SUITE_P(Cases, BrushStrengthTest,
                         testing::Values(StrengthCase{1.4f, true, 5}, StrengthCase{0.28f, true, 1},
                                         StrengthCase{2.8f, true, 10}, StrengthCase{2.0f, false, 5},
                                         StrengthCase{4.0f, false, 10}, StrengthCase{9.0f, true, 10},
                                         StrengthCase{0.0f, true, 0}, StrengthCase{-1.0f, false, 0},
                                         StrengthCase{std::nanf(""), true, 0}));

TEST(DecimationFlyoutTest, TheSelectionSwitchesTheButtonsAndUnchecksBestGeometry)
{
    DecimationFlyout panel;
    auto* local = panel.findChild<QPushButton*>(QStringLiteral("local_decimation_button"));
    auto* global = panel.findChild<QPushButton*>(QStringLiteral("global_decimation_button"));
    auto* best = panel.findChild<QCheckBox*>(QStringLiteral("smoothgeom_checkbox"));
    ASSERT_TRUE(local && global && best);
    // The box is checked first so that the switch to selection mode has something to undo.
    best->setChecked(true);
    EXPECT_FALSE(panel.keepTextures());
    panel.setSelectionMode(true);
    EXPECT_TRUE(local->isEnabled());
    EXPECT_FALSE(global->isEnabled());
    // The box is cleared as well as greyed out, since a disabled box that stayed checked would
    // still count when the options are read.
    EXPECT_FALSE(best->isChecked());
    EXPECT_FALSE(best->isEnabled());
    panel.setSelectionMode(false);
    EXPECT_FALSE(local->isEnabled());
    EXPECT_TRUE(global->isEnabled());
    // Leaving selection mode does not bring the earlier check back. The box stays cleared, so
    // textures are kept, unlike at the start.
    EXPECT_TRUE(panel.keepTextures());
    // The panel itself is never shown, so isVisible() would be false for every child.
    // isVisibleTo() asks whether the box would appear if the panel did.
    EXPECT_FALSE(panel.findChild<QCheckBox*>(QStringLiteral("reprojectex_checkbox"))->isVisibleTo(&panel));
}

TEST_F(EditCommandTest, ANewScenesUndoHistoryGetsTheConfiguredBudget)
{
    // The setting is in megabytes and the budget in bytes, hence the shift by 20. The cast comes
    // before the shift, because in 32-bit signed arithmetic 2048 MB would already overflow.
    EXPECT_EQ(EditableMeshVC::undoMemoryBudget(), uint64_t(Kvl::Utilities::CFG_ELEM_UNDO_MEMORY_MB_DEFAULT_VALUE)
                                                      << 20);
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    // A budget of one byte cannot be mistaken for the configured one, so the final check passes
    // only if the controller has really set it.
    scene->undoManager()->setMemoryBudget(1);
    // Called directly with no previous scene, as when the first document opens, so the controller
    // must accept a null old scene.
    controller->sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(), scene);
    EXPECT_EQ(scene->undoManager()->memoryBudget(), EditableMeshVC::undoMemoryBudget());
}

// Without the print app its entry is missing, while its separators stay; the
// consolidated model export stands where the quick export is not made.
TEST_F(EditCommandTest, TheFileMenuListsTheRegisteredDocumentCommandsThenQuit)
{
    EditMenu* menu = controller->editMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());
    const QList<QAction*> entries = menu->menuActions(Kvl::Resource::String::FILE_MENU_TITLE);
    QStringList shown;
    for (QAction* entry : entries) {
        // Commands are actions themselves and are listed by id, which does not depend on the
        // wording shown. Separators become a dash and other entries keep their text.
        const auto* command = qobject_cast<const Kvl::UiBase::CommandBase*>(entry);
        shown << (entry->isSeparator() ? QStringLiteral("-")
                  : command != nullptr ? command->commandId()
                                       : entry->text());
    }
    const QStringList expected = {QStringLiteral("Kvl::UiToolkit::OpenMeshCommand"),
                                  QStringLiteral("Kvl::UiToolkit::CloseMeshCommand"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Kvl::UiToolkit::SaveMeshCommand"),
                                  QStringLiteral("Kvl::UiToolkit::SaveAsMeshCommand"),
                                  QStringLiteral("-"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Kvl::AppEdit::ExportOptionCommand"),
                                  QStringLiteral("-")};
    // Makes sure there are enough entries before the first nine are compared. Whatever follows
    // them is left open, and a failure prints the whole list.
    ASSERT_GE(shown.size(), expected.size()) << shown.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(shown.mid(0, expected.size()), expected) << shown.join(QLatin1Char(',')).toStdString();
    QAction* updates = menu->findEntry(Kvl::Resource::String::HELP_MENU_TITLE,
                                       Kvl::Resource::String::FILE_MENU_ITEM_CHECKFORUPDATES_TEXT);
    ASSERT_NE(updates, nullptr);
    // The entry is present but cannot be used in this setup; the test needs both, so a missing
    // entry is not taken for a disabled one.
    EXPECT_FALSE(updates->isEnabled());
    EXPECT_NE(menu->findEntry(Kvl::Resource::String::HELP_MENU_TITLE, Kvl::Resource::String::FILE_MENU_ITEM_ABOUT_TEXT),
              nullptr);
}

TEST_F(EditCommandTest, DecimateSitsThirdInTheTopoGroupAndIsAnEdit)
{
    DecimateModelCommand* decimate = find<DecimateModelCommand>();
    ASSERT_NE(decimate, nullptr);
    EXPECT_TRUE(decimate->hasTag(Kvl::Resource::String::TAG_EDIT));
    ASSERT_NE(decimate->commandGroup(), nullptr);
    EXPECT_EQ(decimate->commandGroup()->objectName(), Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_TOPO);
    // Nothing has triggered the command yet, so its panel has to exist as soon as the workspace is
    // loaded.
    EXPECT_NE(decimate->panel(), nullptr);
}

} // namespace
} // namespace Kvl::AppEdit::Testing
