/*
 * Checks the command that asks for a model file and hands it to the controller. The file dialog is
 * replaced by a chooser function that records what it was asked and returns the path in
 * script.answer. The start folder comes from the application's configuration, which the tests
 * share, so SetUp() empties the remembered folder and the recent files before each one. The chosen
 * path ends up in the controller's opened list and its folder in the configuration.
 */
#include "../support/CommandTestSupport.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QKeySequence>
#include <QStandardPaths>

namespace Kvl::UiToolkit::Testing {
namespace {

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

// What the dialog was asked, and the answer it gives.
struct ChooserScript {
    QString answer;
    QString caption;
    QString folder;
    QString filter;
    int asked = 0;
};

class OpenMeshCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Kvl::Services::DocumentService::GetInstance().Initialize()); }

    void SetUp() override
    {
        Config().SetLastOpenedFolder(QString(), true);
        for (const Kvl::Services::MRUFile& file : Config().GetRecentFiles())
            Config().RemoveRecentFile(file.path);
        OpenMeshCommand::setFileChooser([this](const QString& caption, const QString& folder, const QString& filter) {
            ++script.asked;
            script.caption = caption;
            script.folder = folder;
            script.filter = filter;
            return script.answer;
        });
    }
    // The chooser is static and its lambda holds this fixture's address, so it must be taken out
    // before the fixture goes.
    void TearDown() override { OpenMeshCommand::setFileChooser({}); }

    OpenMeshCommand* openCommand(ControllerFixture& fixture)
    {
        // Null if the command is not registered or is of another type.
        return dynamic_cast<OpenMeshCommand*>(fixture.controller->findCommand(OpenMeshCommand::className()));
    }

    ChooserScript script;
};

TEST_F(OpenMeshCommandTest, IsTheOpenActionWithItsIdTagsAndKeys)
{
    ControllerFixture fixture;
    OpenMeshCommand* open = openCommand(fixture);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->commandId(), QStringLiteral("Kvl::UiToolkit::OpenMeshCommand"));
    EXPECT_EQ(open->objectName(), open->commandId());
    EXPECT_EQ(open->shortcuts(), QKeySequence::keyBindings(QKeySequence::Open));
    EXPECT_EQ(open->text(), QStringLiteral("Open"));
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open a model"));
    EXPECT_FALSE(open->isCheckable());
    EXPECT_EQ(open->executionQoS(), Mavix::Core::eQoSMain);
    EXPECT_EQ(open->commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("document")}));
}

struct StartFolderCase {
    const char* name;
    QString remembered;
    QString recentFile;
    QString expected; // empty: the documents folder
};

class OpenMeshStartFolderTest : public OpenMeshCommandTest, public ::testing::WithParamInterface<StartFolderCase> {};

TEST_P(OpenMeshStartFolderTest, RememberedFolderThenRecentFileFolderThenDocuments)
{
    const StartFolderCase& c = GetParam();
    Config().SetLastOpenedFolder(c.remembered, true);
    if (!c.recentFile.isEmpty())
        Config().AddRecentFile(c.recentFile, false);
    // The documents folder depends on the machine and the user, so the case leaves it empty and it
    // is looked up here.
    const QString expected =
        c.expected.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : c.expected;
    EXPECT_EQ(OpenMeshCommand::startFolder(), expected);
}

// In the first case both sources are set and the remembered folder wins. In the second the folder
// is cut from the path, /no/such/place/b.ply giving /no/such/place, whether or not it exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenMeshStartFolderTest,
    ::testing::Values(StartFolderCase{"Remembered", "/models/last", "/recent/a.obj", "/models/last"},
                      StartFolderCase{"RecentFileEvenIfMissing", "", "/no/such/place/b.ply", "/no/such/place"},
                      StartFolderCase{"Documents", "", "", ""}),
    [](const ::testing::TestParamInfo<StartFolderCase>& info) { return std::string(info.param.name); });

TEST_F(OpenMeshCommandTest, OffersTheServicesFiltersInTheirOrder)
{
    const QStringList filters = Kvl::Services::DocumentService::GetInstance().getSupportedDocumentFilterList();
    // With a single filter the separator would go untested.
    ASSERT_GT(filters.size(), 1);
    // Two semicolons are what Qt's file dialogs expect between filters; splitting at them must
    // give back the service's list, in the same order.
    EXPECT_EQ(OpenMeshCommand::fileFilter().split(QStringLiteral(";;")), filters);
}

TEST_F(OpenMeshCommandTest, ACancelledDialogChangesNothing)
{
    ControllerFixture fixture;
    Config().SetLastOpenedFolder(QStringLiteral("/models/last"), true);
    // An empty path is how the chooser, like Qt's own file dialog, reports a cancel.
    script.answer.clear();

    EXPECT_FALSE(openCommand(fixture)->onExecute(false));
    EXPECT_EQ(script.asked, 1);
    EXPECT_EQ(script.caption, QStringLiteral("Open File"));
    EXPECT_EQ(script.folder, QStringLiteral("/models/last"));
    EXPECT_EQ(script.filter, OpenMeshCommand::fileFilter());
    EXPECT_TRUE(fixture.controller->opened.isEmpty());
    EXPECT_EQ(Config().GetLastOpenedFolder(true), QStringLiteral("/models/last"));
}

struct ChosenCase {
    const char* name;
    bool accepted;
};

class OpenMeshChosenTest : public OpenMeshCommandTest, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(OpenMeshChosenTest, TheChosenFolderIsRememberedWhateverTheOpenAnswers)
{
    QTemporaryDir dir;
    ControllerFixture fixture;
    fixture.controller->acceptsOpen = GetParam().accepted;
    // The file is never created: the command passes the path on and leaves it to the controller to
    // accept or refuse it.
    script.answer = dir.filePath(QStringLiteral("model.unknown"));

    EXPECT_EQ(openCommand(fixture)->onExecute(false), GetParam().accepted);
    EXPECT_EQ(fixture.controller->opened, QStringList{script.answer});
    // Checked for the refused open as well, so the folder is not stored only on success.
    EXPECT_EQ(Config().GetLastOpenedFolder(true), QDir(dir.path()).absolutePath());
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenMeshChosenTest,
                         ::testing::Values(ChosenCase{"Accepted", true}, ChosenCase{"Refused", false}),
                         [](const ::testing::TestParamInfo<ChosenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Kvl::UiToolkit::Testing
