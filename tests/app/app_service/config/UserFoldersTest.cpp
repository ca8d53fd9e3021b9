/*
 * Checks the two kinds of per-user state that the manager keeps in QSettings: the last opened
 * folders and the registered sample files. The tests write and clear the same settings through
 * their own short-lived QSettings objects, so they see what is really stored and not what a
 * manager remembers. Since that store outlives a test, each test's entries are removed afterwards.
 */
#include "ConfigTestSupport.h"

#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <QSettings>
#include <QStandardPaths>

namespace Kvl::Services::ConfigTest {
namespace {

// Each call opens the user's settings anew. A temporary made here hands its changes over when it
// is destroyed, at the end of the statement, so a manager called next can see them.
QSettings UserSettings()
{
    return QSettings(QSettings::UserScope, Kvl::Resource::String::COMPANY_NAME, Kvl::Resource::String::PROJECT_NAME);
}

TEST(LastOpenedFolderTest, ModelAndImageFoldersAreKeptApart)
{
    // Cleared before the test too, because folders left by an interrupted run would break the
    // first two checks.
    UserSettings().remove(Kvl::Utilities::CFG_ELEM_GENERAL);
    ConfigManager manager;
    EXPECT_EQ(manager.GetLastOpenedFolder(true), QString());
    EXPECT_EQ(manager.GetLastOpenedFolder(false), QString());

    manager.SetLastOpenedFolder(QStringLiteral("/models"), true);
    manager.SetLastOpenedFolder(QStringLiteral("/images"), false);
    EXPECT_EQ(manager.GetLastOpenedFolder(true), QStringLiteral("/models"));
    EXPECT_EQ(manager.GetLastOpenedFolder(false), QStringLiteral("/images"));

    // Another part of the program may write the same keys: each call reads afresh.
    UserSettings().setValue(Kvl::Utilities::CFG_ELEM_GENERAL + "/"
                                + Kvl::Utilities::CFG_ELEM_LASTOPENEDMODEL_FOLDER_PATH,
                            QStringLiteral("/elsewhere"));
    EXPECT_EQ(manager.GetLastOpenedFolder(true), QStringLiteral("/elsewhere"));
    // A new manager still finds the image folder, so it was stored and not merely held in the
    // first object.
    EXPECT_EQ(ConfigManager().GetLastOpenedFolder(false), QStringLiteral("/images"));
    UserSettings().remove(Kvl::Utilities::CFG_ELEM_GENERAL);
}

class SampleFilesTest : public ConfigFolderTest {
protected:
    void TearDown() override { UserSettings().remove(ConfigManager::SampleFilesGroup()); }

    // The group may be any text, so tests can register samples out of order. The changes are
    // handed over when settings goes out of scope.
    static void Register(const char* group, const QString& path, bool isNew)
    {
        QSettings settings = UserSettings();
        settings.beginGroup(ConfigManager::SampleFilesGroup());
        settings.setValue(QStringLiteral("%1/path").arg(group), path);
        settings.setValue(QStringLiteral("%1/new").arg(group), isNew);
    }
};

TEST_F(SampleFilesTest, ExistingSamplesInTheirGroupsNumberOrder)
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(WriteFile(dataFolder + "/samples/statue.obj", "o"));
    ASSERT_TRUE(WriteFile(FilePath("absolute.obj"), "o"));
    // Registered out of order on purpose: File2 must come before File10, although sorting as text
    // would put File10 first. A relative path is resolved against the data folder. File1 and File3
    // name files that do not exist and File4 has no path, so two samples remain.
    Register("File10", FilePath("absolute.obj"), false);
    Register("File2", QStringLiteral("samples/statue.obj"), true);
    Register("File1", QStringLiteral("samples/missing.obj"), false);
    Register("File3", FilePath("gone.obj"), true);
    Register("File4", QString(), true);

    const QList<MRUFile> samples = ConfigManager().GetSampleFiles();
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[0].path, dataFolder + "/samples/statue.obj");
    EXPECT_TRUE(samples[0].isNew);
    EXPECT_EQ(samples[1].path, FilePath("absolute.obj"));
    EXPECT_FALSE(samples[1].isNew);
}

TEST_F(SampleFilesTest, NoGroupGivesNoSamples)
{
    EXPECT_TRUE(ConfigManager().GetSampleFiles().isEmpty());
}

} // namespace
} // namespace Kvl::Services::ConfigTest
