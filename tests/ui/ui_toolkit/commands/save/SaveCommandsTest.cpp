/*
 * Runs the Save and Save As commands against a controller whose two save methods only record the
 * call and return a preset answer, so the commands' own decisions are what gets tested. The
 * fixture swaps the file chooser of Save As for a lambda that notes its arguments in one record
 * and returns a path the test has set. Tests that need a model write a small package and open it
 * through the real document service. The last folder and the recent files live in a configuration
 * shared by the process, so they are cleared after a test as well as set within it.
 */
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/commands/SaveAsMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using Kvl::Services::DocumentService;
using Kvl::UiToolkit::SaveAsMeshCommand;
using Kvl::UiToolkit::SaveMeshCommand;

namespace {

// Notes what the commands ask and answers as told.
class ScriptedController : public Kvl::UiToolkit::MeshViewController {
public:
    // Neither handler is ever called; only whether at least one was given is kept, and the next
    // call overwrites that.
    bool saveFile(const Kvl::Services::DocumentCompletionHandler& completion,
                  const Kvl::Services::DocumentProgressHandler& progress) override
    {
        ++saves;
        handlersGiven = bool(completion) || bool(progress);
        return answer;
    }
    bool saveAsFile(const QString& target) override
    {
        // Appended, not replaced, so two executions with the same choice leave two equal entries.
        targets << target;
        return answer;
    }

    int saves = 0;
    bool handlersGiven = false;
    QStringList targets;
    // Returned by both save methods. It starts as true, so a command that returns false in an
    // untouched test has refused by itself.
    bool answer = true;
};

// What the Save As command asked the chooser.
struct Asked {
    // Stays 0 when the command gives up before it gets as far as the chooser.
    int times = 0;
    QWidget* parent = nullptr;
    QString caption;
    QString folder;
    QString filter;
};

// The configuration outlives a single test, so anything written through this reference is seen by
// the next one unless TearDown removes it.
Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

// Texts of the task dialogs answered while the object lives (OK clicked).
class DialogWatcher {
public:
    // Polls the top level windows every 20 ms. The timer fires only while an event loop runs, and
    // the test reads the texts straight after the command returns, so the dialog has to be
    // answered from the loop that runs inside that call.
    DialogWatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(widget);
                // Other widgets cast to null. Hidden dialogs are skipped too, so one that was
                // closed but still exists is not noted a second time.
                if (!dialog || !dialog->isVisible())
                    continue;
                QStringList texts;
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    texts << label->text();
                // One entry per dialog, its labels joined by a bar; a test therefore looks for a
                // text within the entry and counts entries to count dialogs.
                seen << texts.join(QLatin1Char('|'));
                dialog->on_closebutton_clicked();
            }
        });
        m_timer.start();
    }
    QStringList seen;

private:
    // Declared after the list, so it is destroyed first and its lambda cannot run on a list that
    // is already gone.
    QTimer m_timer;
};

class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mavix::Graphics::GetYgsCtrl()->Initialize();
        DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(folder.isValid());
        // Held as a plain pointer and not deleted on its own: the view owns it, and TearDown
        // deletes the view.
        controller = new ScriptedController();
        view = controller->getView();
        save = std::make_shared<SaveMeshCommand>(controller);
        saveAs = std::make_shared<SaveAsMeshCommand>(controller);
        // The chooser is static and this lambda captures the fixture, so it must be taken out
        // again before the fixture dies. An empty returned path stands for a cancelled dialog.
        SaveAsMeshCommand::setFileChooser(
            [this](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
                ++asked.times;
                asked.parent = parent;
                asked.caption = caption;
                asked.folder = start;
                asked.filter = filter;
                return chosen;
            });
    }

    void TearDown() override
    {
        SaveAsMeshCommand::setFileChooser({});
        if (document) {
            // The shown scene came from the document, so the view lets go of it before the
            // document is closed.
            controller->setScene3D(nullptr);
            DocumentService::GetInstance().closeDocument(document->getId());
        }
        Config().SetLastOpenedFolder(QString(), true);
        for (const Kvl::Services::MRUFile& file : Config().GetRecentFiles())
            Config().RemoveRecentFile(file.path);
        // The commands were built on the plain controller pointer, so they go before the view
        // takes the controller with it.
        save.reset();
        saveAs.reset();
        // Work still queued for the main thread gets its chance to run while the view and the
        // controller exist.
        Mavix::Core::Testing::drainMainQueue(2000);
        delete view;
    }

    // A small package opened through the service and shown by the view.
    void showDocument()
    {
        Mavix::IO::ModelData data;
        auto& mesh = data.mesh;
        const auto a = mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0.0f, 0.0f, 0.0f));
        const auto b = mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(10.0f, 0.0f, 0.0f));
        const auto c = mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0.0f, 10.0f, 0.0f));
        mesh.add_face(a, b, c);
        const QString package = QDir(folder.path()).filePath(QStringLiteral("triangle.qvm"));
        ASSERT_EQ(Mavix::IO::GetMeshIOService()->writePackage(data, package.toStdWString(), {}), Mavix::IO::eMeshSaved);
        // Minus one means that no status has come yet. The callback shares ownership of the
        // number, so a status that arrives after the wait has timed out still finds it alive.
        auto loaded = std::make_shared<std::atomic<int>>(-1);
        std::shared_ptr<Kvl::Data::KvlDocument> opened;
        ASSERT_TRUE(DocumentService::GetInstance().openDocument(
            package,
            [loaded](std::shared_ptr<Kvl::Data::KvlDocument>, Kvl::Services::DocumentStatus status) {
                *loaded = status;
            },
            {}));
        // Any status from zero up ends the wait, a failure included; the next line tells a loaded
        // document from the others.
        ASSERT_TRUE(QTest::qWaitFor([loaded] { return *loaded >= 0; }, 30000));
        ASSERT_EQ(*loaded, Kvl::Services::Loaded);
        // Keeping the document here is also what makes TearDown detach the scene and close it.
        document = DocumentService::GetInstance().getDocumentbyPath(package);
        ASSERT_TRUE(document);
        controller->setScene3D(document->getScene());
    }

    QTemporaryDir folder;
    ScriptedController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
    std::shared_ptr<SaveMeshCommand> save;
    std::shared_ptr<SaveAsMeshCommand> saveAs;
    std::shared_ptr<Kvl::Data::KvlDocument> document;
    Asked asked;
    // Empty until a test sets it, which makes the chooser act as cancelled by default.
    QString chosen;
};

TEST_F(SaveCommandsTest, IdsTextsAndStandardKeys)
{
    struct Case {
        Kvl::UiBase::CommandBase* command;
        const char* id;
        QString text;
        QString tooltip;
        QKeySequence::StandardKey key;
        QKeySequence fallback;
    };
    const Case cases[] = {
        {save.get(), "Kvl::UiToolkit::SaveMeshCommand", Kvl::Resource::String::FILE_MENU_ITEM_SAVE_TEXT,
         Kvl::Resource::String::FILE_MENU_ITEM_SAVE_TOOLTIP, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {saveAs.get(), "Kvl::UiToolkit::SaveAsMeshCommand", Kvl::Resource::String::FILE_MENU_ITEM_SAVEAS_TEXT,
         Kvl::Resource::String::FILE_MENU_ITEM_SAVEAS_TOOLTIP, QKeySequence::SaveAs,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.command->commandId(), QString::fromLatin1(c.id));
        EXPECT_EQ(c.command->text(), c.text);
        EXPECT_EQ(c.command->toolTip(), c.tooltip);
        // The platform's keys; where it binds none (the bare X server's and
        // offscreen platforms bind no "save as"), the usual one.
        const QList<QKeySequence> platformKeys = QKeySequence::keyBindings(c.key);
        EXPECT_EQ(c.command->shortcuts(), platformKeys.isEmpty() ? QList<QKeySequence>{c.fallback} : platformKeys);
        EXPECT_TRUE(c.command->commandTags().contains(Kvl::Resource::String::TAG_DOCUMENT));
        EXPECT_TRUE(c.command->commandTags().contains(Kvl::Resource::String::TAG_MESH));
        EXPECT_FALSE(c.command->isCheckable());
        EXPECT_FALSE(c.command->icon().isNull());
    }
    EXPECT_EQ(SaveMeshCommand::className(), QStringLiteral("Kvl::UiToolkit::SaveMeshCommand"));
    EXPECT_EQ(SaveAsMeshCommand::className(), QStringLiteral("Kvl::UiToolkit::SaveAsMeshCommand"));
}

TEST_F(SaveCommandsTest, SaveWithoutADocumentAsksNothingOfTheController)
{
    // The controller would answer true, so this false comes from the command itself.
    EXPECT_FALSE(save->onExecuteAsync(false));
    EXPECT_EQ(controller->saves, 0);
}

TEST_F(SaveCommandsTest, SavePassesTheControllersAnswerOnAndLetsItUseItsOwnHandlers)
{
    showDocument();
    // Both answers are tried, since a command that returned a constant would pass with just one of
    // them.
    for (const bool answer : {true, false}) {
        controller->answer = answer;
        EXPECT_EQ(save->onExecuteAsync(false), answer);
    }
    EXPECT_EQ(controller->saves, 2);
    EXPECT_FALSE(controller->handlersGiven);
}

TEST_F(SaveCommandsTest, SaveAsWithoutADocumentSaysSoAndAsksForNoTarget)
{
    DialogWatcher dialogs;
    // A usable target is ready, so an empty target list below cannot be put down to a cancelled
    // chooser.
    chosen = QDir(folder.path()).filePath(QStringLiteral("new.qvm"));
    EXPECT_FALSE(saveAs->onExecuteAsync(false));
    EXPECT_EQ(asked.times, 0);
    EXPECT_TRUE(controller->targets.isEmpty());
    // Must hold before the front entry is read below.
    ASSERT_EQ(dialogs.seen.size(), 1);
    EXPECT_TRUE(dialogs.seen.front().contains(QStringLiteral("There is no model to save.")));
}

TEST_F(SaveCommandsTest, SaveAsPassesTheChosenTargetAndTheControllersAnswer)
{
    showDocument();
    chosen = QDir(folder.path()).filePath(QStringLiteral("new.qvm"));
    for (const bool answer : {true, false}) {
        controller->answer = answer;
        EXPECT_EQ(saveAs->onExecuteAsync(false), answer);
    }
    // The second run was answered with false, yet its target arrived as well: the answer affects
    // only the return value.
    EXPECT_EQ(controller->targets, QStringList({chosen, chosen}));
    EXPECT_EQ(asked.parent, view);
    EXPECT_EQ(asked.caption, QStringLiteral("Save File As"));
    EXPECT_EQ(asked.filter, Kvl::Resource::String::FILE_FORMAT_QVM_FILTER_TEXT);
}

TEST_F(SaveCommandsTest, SaveAsCancelledSavesNothingAndChangesNoSetting)
{
    showDocument();
    const QString recent = QDir(folder.path()).filePath(QStringLiteral("recent.qvm"));
    // Gives the list an entry, so that a cancelled run would have something to disturb.
    Config().AddRecentFile(recent, false);
    const QList<Kvl::Services::MRUFile> recentBefore = Config().GetRecentFiles();
    chosen.clear();
    EXPECT_FALSE(saveAs->onExecuteAsync(false));
    // The chooser was reached, so the refusal follows from its empty answer and not from a missing
    // document.
    EXPECT_EQ(asked.times, 1);
    EXPECT_TRUE(controller->targets.isEmpty());
    EXPECT_TRUE(Config().GetLastOpenedFolder(true).isEmpty());
    ASSERT_EQ(Config().GetRecentFiles().size(), recentBefore.size());
    EXPECT_EQ(Config().GetRecentFile(0).path, recentBefore.front().path);
}

TEST_F(SaveCommandsTest, SaveAsStartsInTheRememberedFolderThenTheRecentFilesFolderThenDocuments)
{
    showDocument();
    const QString remembered = QDir(folder.path()).filePath(QStringLiteral("models"));
    const QString recentFolder = QDir(folder.path()).filePath(QStringLiteral("recent"));
    ASSERT_TRUE(QDir().mkpath(remembered));
    ASSERT_TRUE(QDir().mkpath(recentFolder));
    struct Case {
        QString lastFolder;
        QString recentFile;
        QString expected;
    };
    // Each row drops the source that won before it: with both set the remembered folder wins, with
    // only a recent file its folder is used, and with neither the documents location remains. The
    // file a.qvm is never created; its path is enough.
    const Case cases[] = {
        {remembered, QDir(recentFolder).filePath(QStringLiteral("a.qvm")), remembered},
        {QString(), QDir(recentFolder).filePath(QStringLiteral("a.qvm")), QFileInfo(recentFolder).absoluteFilePath()},
        {QString(), QString(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)},
    };
    // The chooser is still asked and notes its start folder, but the run ends as cancelled and
    // saves nothing.
    chosen.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Config().SetLastOpenedFolder(c.lastFolder, true);
        // Removes the entry of the previous row; otherwise the third row would still find a recent
        // file.
        for (const Kvl::Services::MRUFile& file : Config().GetRecentFiles())
            Config().RemoveRecentFile(file.path);
        if (!c.recentFile.isEmpty())
            Config().AddRecentFile(c.recentFile, false);
        // The folder is checked twice, as the static function computes it and as the chooser
        // receives it.
        EXPECT_EQ(SaveAsMeshCommand::startFolder(), c.expected);
        (void)saveAs->onExecuteAsync(false);
        EXPECT_EQ(asked.folder, c.expected);
    }
}

} // namespace
