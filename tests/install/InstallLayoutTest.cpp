/*
 * Checks how InstallFolder finds the plugin, helper and data folders from the program's own
 * folder. The tests build small trees in a temporary folder, and the place of kelvra.cfg decides
 * the layout: beside the program it means a build folder, where everything is together; under
 * share/kelvra next to bin it means an installed tree. A last test asks about the running test
 * program itself.
 */
#include <Kvl/Platform/InstallLayout.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Kvl::Platform::EInstallFolder;
using Kvl::Platform::InstallFolder;
using Kvl::Platform::IsInstalledLayout;

class InstallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    // Returns a cleaned path so that it can be compared as text with the results. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QString MakeFolder(const QString& relative) const
    {
        EXPECT_TRUE(QDir(m_root.path()).mkpath(relative));
        return QDir::cleanPath(m_root.filePath(relative));
    }

    // Opening for writing creates an empty file but no folders, so MakeFolder has to come first
    // for the same path.
    void Touch(const QString& relative) const
    {
        QFile file(m_root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    std::wstring Folder(EInstallFolder which, const QString& programFolder) const
    {
        return InstallFolder(which, programFolder.toStdWString());
    }

    QTemporaryDir m_root;
};

TEST_F(InstallLayoutTest, BuildFolderKeepsEverythingNextToTheProgram)
{
    const QString bin = MakeFolder("build/bin");
    Touch("build/bin/kelvra.cfg");
    EXPECT_FALSE(IsInstalledLayout(bin.toStdWString()));
    for (EInstallFolder which : {EInstallFolder::ePlugins, EInstallFolder::eHelperPrograms, EInstallFolder::eData})
        EXPECT_EQ(Folder(which, bin), bin.toStdWString());
}

TEST_F(InstallLayoutTest, InstalledTreeFollowsTheInstallFolders)
{
    const QString bin = MakeFolder("prefix/bin");
    MakeFolder("prefix/share/kelvra");
    Touch("prefix/share/kelvra/kelvra.cfg");
    // Asserted, since the folders checked below make sense only once the tree counts as installed.
    ASSERT_TRUE(IsInstalledLayout(bin.toStdWString()));

    const QString prefix = QDir::cleanPath(m_root.filePath("prefix"));
    EXPECT_EQ(QString::fromStdWString(Folder(EInstallFolder::eData, bin)), prefix + "/share/kelvra");
    // The test never creates libexec/kelvra, so this path is worked out from the prefix without
    // needing the folder to exist.
    EXPECT_EQ(QString::fromStdWString(Folder(EInstallFolder::eHelperPrograms, bin)), prefix + "/libexec/kelvra");
    // The plugin folder below the prefix is fixed when the tests are built, through this macro.
    EXPECT_EQ(QString::fromStdWString(Folder(EInstallFolder::ePlugins, bin)),
              prefix + "/" + QStringLiteral(KVL_EXPECTED_PLUGINDIR));
}

// A copy of the program with its own configuration beside it (as the
// program's tests start it) stays a build-folder layout inside any tree.
TEST_F(InstallLayoutTest, ConfigurationNextToTheProgramWins)
{
    const QString bin = MakeFolder("prefix/bin");
    MakeFolder("prefix/share/kelvra");
    Touch("prefix/share/kelvra/kelvra.cfg");
    // This file is the one difference from the installed tree above, and it alone turns the answer
    // around.
    Touch("prefix/bin/kelvra.cfg");
    EXPECT_FALSE(IsInstalledLayout(bin.toStdWString()));
    EXPECT_EQ(Folder(EInstallFolder::eHelperPrograms, bin), bin.toStdWString());
}

TEST_F(InstallLayoutTest, FolderWithoutAnyConfigurationIsTheProgramFolder)
{
    const QString bin = MakeFolder("alone");
    EXPECT_FALSE(IsInstalledLayout(bin.toStdWString()));
    EXPECT_EQ(Folder(EInstallFolder::eData, bin), bin.toStdWString());
    // An empty program folder gives an empty result, not a path relative to the current directory.
    EXPECT_TRUE(InstallFolder(EInstallFolder::eData, std::wstring()).empty());
}

// The test program runs from the build folder, beside the shipped configuration.
TEST(InstallLayoutRunningProgramTest, BuildFolderOfTheTestItself)
{
    // Without a second argument the folder is taken from the running program.
    const std::wstring folder = InstallFolder(EInstallFolder::ePlugins);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(QFile::exists(QDir(QString::fromStdWString(folder)).filePath("kelvra.cfg")));
}

} // namespace
