/*
 * Checks how configuration files in the system and user folders are laid over the shipped
 * kelvra.cfg. The fixture's environment variables point the search at subfolders of the test's own
 * folder, WriteOverrides fills these, and Load then writes the base file and initializes the
 * manager. The order matters, since an override written after Load would not be seen by that run.
 * A broken override is logged and passed over, while a broken base file makes Initialize fail.
 */
#include "ConfigTestSupport.h"
#include "KernelTestLog.h"

#include <common_util/ConfigKeys.h>

#include <QStringList>

namespace Kvl::Services::ConfigTest {
namespace {

using Kvl::Utilities::CFG_ELEM_UPLOAD_CONNECTION_LIMIT;

// The shipped file, then system-b, system-a (the more important system
// folder) and the user's file: a later file replaces the single values it
// gives and leaves the others.
class ConfigOverrideTest : public ConfigFolderTest {
protected:
    // Empty text means that no file is written, which is not the same as an empty file. The
    // function returns void because the ASSERT macros leave it with a plain return.
    void WriteOverrides(const QByteArray& systemB, const QByteArray& systemA, const QByteArray& user)
    {
        if (!systemB.isEmpty()) {
            ASSERT_TRUE(WriteFile(SystemConfigPath('b'), systemB));
        }
        if (!systemA.isEmpty()) {
            ASSERT_TRUE(WriteFile(SystemConfigPath('a'), systemA));
        }
        if (!user.isEmpty()) {
            ASSERT_TRUE(WriteFile(UserConfigPath(), user));
        }
    }

    // The default "-" is a value that no file here uses, so a missing key can be told from a
    // stored one.
    QString System(const QString& key) const
    {
        return m_manager.GetStringValue(key, QStringLiteral("-"), IConfigManager::eSystemSettings);
    }
};

TEST_F(ConfigOverrideTest, LaterFilesReplaceSingleValuesInXdgOrder)
{
    // Key a is set by the base file and system-b, so b wins; key b is set by both system folders,
    // so system-a wins; key c is set by all three overrides, so the user's value wins.
    WriteOverrides(ConfigText("<settings><setting key=\"a\">b</setting><setting key=\"b\">b</setting>"
                              "<setting key=\"c\">b</setting></settings><serverconfig>1</serverconfig>"
                              "<apps><app>kvl_system</app></apps>"),
                   ConfigText("<settings><setting key=\"b\">a</setting><setting key=\"c\">a</setting></settings>"
                              "<log><level>error</level></log><cachefolder>cache</cachefolder>"),
                   ConfigText("<settings><setting key=\"c\">user</setting></settings><quadengine>3</quadengine>"
                              "<debug/>"));
    Load("<apps><app>kvl_first</app><app>kvl_second</app></apps>"
         "<log><folder>logs</folder><file>k.log</file><level>info</level></log><serverconfig>2</serverconfig>"
         "<cachefolder>shipped-cache</cachefolder><help>help</help>"
         "<settings><setting key=\"minfps\">10</setting><setting key=\"a\">shipped</setting></settings>");

    EXPECT_EQ(System("minfps"), "10");
    EXPECT_EQ(System("a"), "b");
    EXPECT_EQ(System("b"), "a");
    EXPECT_EQ(System("c"), "user");
    // The list of apps is replaced as a whole: one name from system-b removes both names of the
    // base file.
    EXPECT_EQ(m_manager.GetAppNames(), QStringList{"kvl_system"});
    EXPECT_EQ(m_manager.GetServerConfig(), 1);
    EXPECT_EQ(m_manager.GetQuadEngine(), 3);
    EXPECT_TRUE(m_manager.IsDebugEnabled());
    // The log section is merged field by field. Folder and file name come from the base file, and
    // the level alone changes from info to error.
    const LogConfig log = m_manager.GetLogConfig();
    EXPECT_EQ(log.folder, FilePath("logs"));
    EXPECT_EQ(log.fileName, "k.log");
    EXPECT_EQ(log.level, Mavix::Core::eLogError);
    // A relative path in an override is taken from that file's folder.
    EXPECT_EQ(m_manager.GetCacheFolder(), FilePath("system-a/kelvra/cache"));
    EXPECT_EQ(m_manager.GetHelpPath(), FilePath("help"));
    // The system store keeps the base file's path, even though overrides supplied some of its
    // values.
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eSystemSettings), ConfigPath());
}

TEST_F(ConfigOverrideTest, AnOverrideCanNameTheUiStore)
{
    // The store lies beside the user's kelvra.cfg, where its relative name is resolved. The base
    // folder has no ui.xml, so resolving it there would give "-".
    ASSERT_TRUE(WriteFile(FilePath("user/kelvra/ui.xml"), StoreText("<setting key=\"k\">mine</setting>")));
    WriteOverrides({}, {}, ConfigText("<uisettings>ui.xml</uisettings>"));
    Load("");
    EXPECT_EQ(m_manager.GetStringValue("k", "-", IConfigManager::eUISettings), "mine");
}

TEST_F(ConfigOverrideTest, NoOverridesReadTheShippedFileAlone)
{
    // The override folders do not exist in this test, and Load still requires Initialize to
    // succeed.
    Load("<settings><setting key=\"a\">shipped</setting></settings><serverconfig>2</serverconfig>");
    EXPECT_EQ(System("a"), "shipped");
    EXPECT_EQ(m_manager.GetServerConfig(), 2);
}

struct BrokenCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* name;
    QByteArray text;
};

// Each text breaks one rule: unclosed elements, a version other than 1, a root that is not kelvra,
// a key given twice, a lone 0xE9 byte that is not valid UTF-8. WrongVersion is well-formed and
// sets server 1, so applying it by mistake would show against the expected 2. The hex escape ends
// at the < because that is no hex digit.
const BrokenCase kBroken[] = {
    {"Malformed", "<kelvra version=\"1\"><settings>"},
    {"WrongVersion", "<kelvra version=\"2\"><serverconfig>1</serverconfig></kelvra>"},
    {"WrongRoot", "<settings version=\"1\"/>"},
    {"SettingTwice", ConfigText("<settings><setting key=\"a\">x</setting><setting key=\"a\">y</setting></settings>")},
    {"NotUtf8", ConfigText("<cachefolder>caf\xe9</cachefolder>")},
};

class BrokenOverrideTest : public ConfigOverrideTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenOverrideTest, IsLoggedAndSkippedAndNeverWritten)
{
    // Logging has to be set up before Load, or the messages about skipped files would not be
    // captured.
    ASSERT_TRUE(KernelTestLog::Configure());
    const QByteArray& broken = GetParam().text;
    WriteOverrides({}, broken, broken);
    // Far above any cap: a write-back would have to change a file.
    Load("<settings><setting key=\"a\">shipped</setting><setting key=\"uploadconnectionlimit\">1000</setting>"
         "</settings><serverconfig>2</serverconfig>");

    EXPECT_EQ(System("a"), "shipped");
    EXPECT_EQ(m_manager.GetServerConfig(), 2);
    // The limit of 1000 must have been lowered, which gives Initialize a value to write back. The
    // byte comparisons below prove that the write did not land in a broken override.
    EXPECT_LT(m_manager.GetIntValue(CFG_ELEM_UPLOAD_CONNECTION_LIMIT, 0, IConfigManager::eSystemSettings), 1000);
    EXPECT_EQ(ReadFile(UserConfigPath()), broken);
    EXPECT_EQ(ReadFile(SystemConfigPath('a')), broken);
    const QString log = KernelTestLog::Read();
    EXPECT_TRUE(log.contains(QStringLiteral("Configuration override %1 is skipped").arg(UserConfigPath())));
    EXPECT_TRUE(log.contains(QStringLiteral("Configuration override %1 is skipped").arg(SystemConfigPath('a'))));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenOverrideTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(ConfigOverrideTest, ABrokenShippedFileStaysFatalWhateverTheOverrides)
{
    WriteOverrides({}, ConfigText(""), ConfigText("<serverconfig>1</serverconfig>"));
    // Written directly, because Load produces a valid document and asserts success. Both overrides
    // are valid, so the error can come from the base file alone.
    ASSERT_TRUE(WriteFile(ConfigPath(), "<kelvra version=\"2\"/>"));
    m_manager.SetConfigFilePath(ConfigPath());
    EXPECT_EQ(InitializeError(m_manager), "Invalid configuration file.");
}

} // namespace
} // namespace Kvl::Services::ConfigTest
