/*
 * Checks which commands the editor workspace offers, in what state and where, before a document is
 * opened. One fixture shows the editor's view alone and serves the tests of command states,
 * repeated loading, mouse releases and menu slots; the other puts the editor inside an
 * action-panel controller and serves the tests of buttons, their order and the File menu. Both
 * build fresh controllers for each test, show the view, let posted events run, and tear down by
 * deleting the outermost view. Tests that need a command in a known state register a counting one
 * with the controller.
 */
#include <app_edit/workspace/EditMenu.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/tool/ToolStack.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMap>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <string>
#include <vector>

namespace Kvl::AppEdit::Testing {
namespace {

// Keeps handling events until 50 ms have passed rather than stopping at the first empty queue, so
// events posted by earlier handlers and short timers get their turn too.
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
    // Adds to the base class's tags instead of replacing them, so a tagged test command still
    // carries what the base gives it.
    QStringList commandTags() const override { return CommandBase::commandTags() + m_tags; }
    bool onExecuteAsync(bool) override
    {
        ++executions;
        return true;
    }
    // Read by the menu slot test after Settle, when a triggered execution has had time to run.
    int executions = 0;

private:
    QString m_id;
    QStringList m_tags;
};

// The editor without a host around it. SetUp does not call viewDidLoad; showing the view is what
// loads the controller, and the tests rely on that load having happened.
class EditableMeshVCTest : public ::testing::Test {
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
        // The controller goes with its view, so it must not be touched or deleted after this line.
        // If a test has already destroyed the view, the pointer is null and the delete does
        // nothing.
        delete view.data();
        Settle();
    }

    // A selection command in the given state, registered with the controller.
    CountingCommand* addSelectionCommand(bool enabled)
    {
        auto* command = new CountingCommand(controller, QStringLiteral("Test::SelectionCommand"),
                                            {Kvl::Resource::String::TAG_SELECTION});
        // Getting the same pointer back shows that the controller took this command. The test does
        // not delete it afterwards.
        EXPECT_EQ(controller->addCommand(command), command);
        // Set after registration, so the state asked for is the last one written even if
        // registering changes it.
        command->setEnabled(enabled);
        return command;
    }

    EditableMeshVC* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

// The copied bag is gone when the loop ends, so the returned pointers are good only as long as the
// manager itself keeps the commands. Callers must not hold them across a removal.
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
    // Counts the commands other than Open. Without the check at the end, a controller that had
    // registered nothing else would pass with the loop proving nothing.
    int others = 0;
    for (Kvl::UiBase::CommandBase* command : AllCommands(*controller)) {
        const std::string id = command->commandId().toStdString();
        if (command->commandId() == open) {
            EXPECT_TRUE(command->isEnabled()) << id;
            continue;
        }
        ++others;
        EXPECT_FALSE(command->isEnabled()) << id;
        EXPECT_FALSE(command->isChecked()) << id;
    }
    EXPECT_GT(others, 0);
}

// Compares the live commands with the context the controller reports as its default, so a changed
// default needs no change here as long as resetContext applies it.
TEST_F(EditableMeshVCTest, ResettingTheContextGivesEveryCommandItsDefaultState)
{
    controller->resetContext();
    Settle();
    const Kvl::UiBase::CommandContext defaults = controller->defaultContext();
    // An empty context would let the loop below pass without a single comparison.
    ASSERT_FALSE(defaults.get().isEmpty());
    bool anotherEnabled = false;
    for (auto entry = defaults.get().cbegin(); entry != defaults.get().cend(); ++entry) {
        const Kvl::UiBase::CommandBase* command = controller->findCommand(entry.key());
        // A group's button follows its members: one whose members all start
        // off (the edits wait for a selection) is off too.
        if (command == nullptr || entry.value().enabled == Kvl::UiBase::State::Unchanged
            || qobject_cast<const Kvl::UiBase::CommandGroup*>(command) != nullptr)
            continue;
        // The cast to bool has a meaning here only because Unchanged entries were skipped above.
        EXPECT_EQ(command->isEnabled(), bool(entry.value().enabled)) << entry.key().toStdString();
        // Remembers whether a command besides Open came out enabled. Before a reset Open is the
        // only one, so this shows that the reset really applied the defaults and did not leave the
        // starting state in place.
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
    // Counting empties the button's tools: with three on the stack the result is 3, and a second
    // call gives 0. The limit of 100 ends the loop should popTool keep reporting success.
    while (tools.popTool(button) && count < 100)
        ++count;
    return count;
}

TEST_F(EditableMeshVCTest, ASecondLoadChangesNothing)
{
    // The reference: this editor is never shown, so the explicit viewDidLoad below is its single
    // load. The fixture's controller was loaded when its view was shown, and the call on it is the
    // second.
    auto* once = new EditableMeshVC();
    QPointer<Kvl::UiToolkit::MeshView> onceView = once->getView();
    once->viewDidLoad();
    controller->viewDidLoad();
    Settle();
    EXPECT_EQ(controller->commandBagCopy().size(), once->commandBagCopy().size());
    EXPECT_TRUE(controller->findCommand(Kvl::UiToolkit::OpenMeshCommand::className())->isEnabled());
    // Each stack is emptied as it is compared, so this has to stay behind the other checks. A
    // doubled load would show up as, for example, 2 tools against 1.
    for (const auto button : {Kvl::UiBase::EToolActivationButton_Right, Kvl::UiBase::EToolActivationButton_Middle,
                              Kvl::UiBase::EToolActivationButton_Wheel})
        EXPECT_EQ(PopAll(*controller, button), PopAll(*once, button)) << int(button);
    // The fixture's TearDown knows nothing of this second view, and deleting it takes its
    // controller along.
    delete onceView.data();
}

TEST_F(EditableMeshVCTest, ModelSettingsComeFirstInTheActionPanel)
{
    Kvl::UiBase::CommandGroup* panel = controller->ActionPanelGroup();
    ASSERT_NE(panel, nullptr);
    // Groups are found by object name, while ranks are asked for by command id, hence the search.
    // A missing group gives -1, which matches none of the expected ranks.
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

// One release and its outcome: consumed is the value mouseRelease must return.
struct ReleaseCase {
    const char* name;
    Qt::MouseButton button;
    bool selectionEnabled;
    bool consumed;
};

class RightReleaseTest : public EditableMeshVCTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Both conditions are needed: the right button, and an enabled command tagged as a selection. The
// second case registers the same command disabled, and the third keeps it enabled but releases the
// left button, so each condition is seen failing alone.
TEST_P(RightReleaseTest, OnlyARightReleaseInSelectionModeIsTheWorkspaces)
{
    (void)addSelectionCommand(GetParam().selectionEnabled);
    // The buttons argument is NoButton because Qt leaves the released button out of the set still
    // held down. The event goes straight to the controller, not through the event loop.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 100), GetParam().button, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(controller->mouseRelease(&release), GetParam().consumed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RightReleaseTest,
                         ::testing::Values(ReleaseCase{"RightInSelectionMode", Qt::RightButton, true, true},
                                           ReleaseCase{"RightWithoutSelection", Qt::RightButton, false, false},
                                           ReleaseCase{"LeftInSelectionMode", Qt::LeftButton, true, false}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Ties a menu slot to the id of the command it must trigger. A new slot needs just another entry
// in the list below.
struct MenuSlotCase {
    const char* name;
    const char* commandId;
    void (EditableMeshVC::*slot)();
};

class MenuSlotTest : public EditableMeshVCTest, public ::testing::WithParamInterface<MenuSlotCase> {};

TEST_P(MenuSlotTest, TriggersTheRegisteredCommandAndNothingWithoutIt)
{
    (controller->*GetParam().slot)(); // not registered: nothing happens
    // Registers a counting command under the id the slot looks for, so the test sees the trigger
    // without running a real print or export.
    auto* command = new CountingCommand(controller, QString::fromLatin1(GetParam().commandId));
    ASSERT_EQ(controller->addCommand(command), command);
    command->setEnabled(true);
    (controller->*GetParam().slot)();
    Settle();
    // Exactly one: 0 would mean the slot missed the command, 2 that one call triggered it twice.
    EXPECT_EQ(command->executions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSlotTest,
    ::testing::Values(MenuSlotCase{"Print", "Kvl::App3dp::PrintApp", &EditableMeshVC::onMenuPrintFile},
                      MenuSlotCase{"ModelExport", "Kvl::AppEdit::ExportModelCommand",
                                   &EditableMeshVC::onMenuExportFile}),
    [](const ::testing::TestParamInfo<MenuSlotCase>& info) { return std::string(info.param.name); });

// The workspace as the main program builds it: the editor hosted by an
// action-panel controller, the host loaded first, then the editor.
class EditorPageTest : public ::testing::Test {
protected:
    // Both controllers are loaded by hand before the page is shown, so the load that comes with
    // the first show finds them already loaded. The editor has to be set as the main controller
    // before either load.
    void SetUp() override
    {
        host = new Kvl::UiToolkit::ActionPanelVC();
        editor = new EditableMeshVC();
        host->setMainViewController(editor);
        page = host->getView();
        host->viewDidLoad();
        editor->viewDidLoad();
        page->resize(1024, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        Settle();
    }
    void TearDown() override
    {
        // Only the page is deleted here; host and editor are plain pointers and must not be used
        // afterwards.
        delete page.data();
        Settle();
    }

    // The command ids of the panel's buttons, those of its bars' flyouts included.
    static QStringList ButtonIds(Kvl::UiBase::ToolBar* panel)
    {
        // A missing panel gives an empty list, so the caller fails on the absent id instead of
        // crashing. A button without the id property adds an empty string.
        QStringList ids;
        if (panel == nullptr)
            return ids;
        for (Kvl::UiBase::ToolButton* button : panel->GetButtonsRecursively())
            ids << button->property(Kvl::UiBase::ToolButton::COMMANDID_PROPERTY.toLatin1().constData()).toString();
        return ids;
    }

    Kvl::UiToolkit::ActionPanelVC* host = nullptr;
    EditableMeshVC* editor = nullptr;
    QPointer<Kvl::UiBase::BaseView> page;
};

// Names a command and the panel it belongs in. The same id is also looked up in the editor, so a
// button alone is not enough to pass.
struct PanelCommandCase {
    const char* id;
    bool actionPanel; // else the tool panel
};

class PanelCommandTest : public EditorPageTest, public ::testing::WithParamInterface<PanelCommandCase> {};

// Each command has a button in its panel, and its bar's button stands there too.
TEST_P(PanelCommandTest, HasAButtonInItsPanel)
{
    const QString id = QString::fromLatin1(GetParam().id);
    // The cast gives both branches of the conditional one common type.
    Kvl::UiBase::ToolBar* panel =
        GetParam().actionPanel ? static_cast<Kvl::UiBase::ToolBar*>(host->getActionPanel()) : host->getToolPanel();
    const QStringList ids = ButtonIds(panel);
    EXPECT_TRUE(ids.contains(id)) << id.toStdString() << " is not among " << ids.join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(editor->findCommand(id), nullptr) << id.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, PanelCommandTest,
                         ::testing::Values(PanelCommandCase{"Kvl::AppEdit::SetSceneUpCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::SliceCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::DecimateModelCommand", true},
                                           PanelCommandCase{"Kvl::UiToolkit::MeshAnalysisCommand", true},
                                           PanelCommandCase{"Kvl::UiToolkit::MeasureDistanceCommand", true},
                                           PanelCommandCase{"Kvl::UiToolkit::MeshReportCommand", true},
                                           PanelCommandCase{"Kvl::UiToolkit::DiffAnalysisCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::ExportImageCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::ExportVideoCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::ExportOptionCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::PublishToGalleryCommand", true},
                                           PanelCommandCase{"Kvl::AppEdit::UndoCommand", false},
                                           PanelCommandCase{"Kvl::AppEdit::RedoCommand", false},
                                           PanelCommandCase{"Kvl::UiToolkit::FitToViewCommand", false},
                                           PanelCommandCase{"Kvl::UiToolkit::LassoSelectionCommand", false}),
                         [](const ::testing::TestParamInfo<PanelCommandCase>& info) {
                             // Takes the part after the last "::", since colons are not allowed in
                             // test names: "Kvl::AppEdit::UndoCommand" becomes "UndoCommand". Two
                             // cases with the same last part would clash.
                             QString name = QString::fromLatin1(info.param.id).section(QStringLiteral("::"), -1);
                             name[0] = name[0].toUpper();
                             return name.toStdString();
                         });

// The action panel's buttons stand, top to bottom, in the order of their
// bars' ranks: model settings, edit, retopology, analysis, export, publish.
// A bar is told by its first command.
TEST_F(EditorPageTest, TheActionPanelsBarsStandInTheirOrder)
{
    const QByteArray idProperty = Kvl::UiBase::ToolButton::COMMANDID_PROPERTY.toLatin1();
    // The map sorts by key, so its values come out from top to bottom whatever order the buttons
    // were listed in: heights 90 and 10 are read as 10, then 90. Buttons at the same height would
    // replace one another, so this works for a single column.
    QMap<int, QString> byHeight;
    for (Kvl::UiBase::ToolButton* button : host->getActionPanel()->GetButtons()) {
        QString id = button->property(idProperty.constData()).toString();
        // A bar's button is replaced by the first entry of its flyout. A bar with an empty flyout
        // gets an empty id.
        if (auto* bar = qobject_cast<Kvl::UiBase::ToolButtonWithButtonMenu*>(button); bar && bar->GetMenu()) {
            const QList<Kvl::UiBase::ToolButton*> members = bar->GetMenu()->GetButtons();
            id = members.isEmpty() ? QString() : members.front()->property(idProperty.constData()).toString();
        }
        // Heights are taken in the page's coordinates, which makes them comparable even if the
        // buttons have different parents.
        byHeight.insert(button->mapTo(page, QPoint()).y(), id);
    }
    const QStringList expected = {
        QStringLiteral("Kvl::AppEdit::SetSceneUpCommand"),  QStringLiteral("Kvl::AppEdit::SliceCommand"),
        QStringLiteral("Kvl::AppEdit::SmoothCommand"),      QStringLiteral("Kvl::UiToolkit::MeshAnalysisCommand"),
        QStringLiteral("Kvl::AppEdit::ExportImageCommand"), QStringLiteral("Kvl::AppEdit::PublishToGalleryCommand")};
    QStringList shown = byHeight.values();
    // Drops buttons without a command id and bars with no members, so they do not count in the
    // order.
    shown.removeAll(QString());
    EXPECT_EQ(shown, expected) << shown.join(QLatin1Char(' ')).toStdString();
}

// The consolidated model export stands in for the model export: its key and
// the File menu's export entry.
TEST_F(EditorPageTest, CtrlEAndTheFileMenuReachTheConsolidatedExport)
{
    // The trailing underscore is needed because export is a C++ keyword.
    Kvl::UiBase::CommandBase* export_ = editor->findCommand(QStringLiteral("Kvl::AppEdit::ExportOptionCommand"));
    ASSERT_NE(export_, nullptr);
    EXPECT_EQ(export_->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    ASSERT_NE(editor->editMenu(), nullptr);
    const QList<QAction*> entries = editor->editMenu()->menuActions(Kvl::Resource::String::FILE_MENU_TITLE);
    // Compares pointers, so the menu must hold this very command and not another action with the
    // same text.
    EXPECT_TRUE(entries.contains(export_));
}

} // namespace
} // namespace Kvl::AppEdit::Testing
