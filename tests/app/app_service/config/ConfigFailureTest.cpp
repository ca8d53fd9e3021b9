/*
 * Feeds the configuration manager one broken set of files after another and checks that each fails
 * with its exact message and leaves no trace. A table holds the file contents and the expected
 * message, and one parameterized test runs once per row. The test first loads a good
 * configuration, then writes the row's files, points the manager at them and initializes again.
 * Afterwards the files on disk must be unchanged and the manager must still answer from the good
 * configuration.
 */
#include "ConfigTestSupport.h"

#include <QStringList>

namespace Kvl::Services::ConfigTest {
namespace {

// Every broken set of files carries an upload limit far above any cap: were
// anything written back, the per-user configuration would appear.
const QByteArray kLimit = "<settings><setting key=\"uploadconnectionlimit\">1000</setting></settings>";

// One row of the table. Empty content means the file is not written, so a file that exists but
// holds nothing useful needs at least one byte, as the single space in the Empty row.
struct FailureCase {
    const char* name;
    QByteArray config;  // empty: no configuration file at all
    QByteArray uiStore; // empty: none
    QByteArray miscStore;
    // Compared in full, so the line and column in a parser message are part of the expectation.
    const char* message;
};

// The two names must match the files the test writes, ui.xml and misc.xml. This constant and the
// next are built at run time and must stay above the table that copies them.
const QByteArray kGoodStores = "<uisettings>ui.xml</uisettings><miscsettings>misc.xml</miscsettings>" + kLimit;
const QByteArray kGoodStore = StoreText("<setting key=\"k\">1</setting>");

// Rows that break one store keep the main file and the other store good, so the message can come
// from that store alone. Positions point just past the last character read: in Truncated, the
// second line is the six characters of the apps tag, which gives column 7, and in MismatchedTags
// the third line has 5 + 9 = 14 characters, which gives column 15.
const FailureCase kFailures[] = {
    {"MissingFile", "", "", "", "Invalid configuration file."},
    {"WrongRoot", "<?xml version=\"1.0\"?><config version=\"1\">" + kLimit + "</config>", "", "",
     "Invalid configuration file."},
    {"WrongVersion", "<kelvra version=\"2\">" + kLimit + "</kelvra>", "", "", "Invalid configuration file."},
    {"MissingVersion", "<kelvra>" + kLimit + "</kelvra>", "", "", "Invalid configuration file."},
    {"Truncated", "<kelvra version=\"1\">" + kLimit + "\n<apps>", "", "",
     "Failed to read configuration: Premature end of document. (line 2, column 7)"},
    {"MismatchedTags", "<kelvra version=\"1\">\n" + kLimit + "\n<log></kelvra>", "", "",
     "Failed to read configuration: Opening and ending tag mismatch. (line 3, column 15)"},
    {"SecondRoot", ConfigText(kLimit) + "<kelvra version=\"1\"/>", "", "",
     "Failed to read configuration: Extra content at end of document. (line 5, column 22)"},
    {"Empty", " ", "", "", "Failed to read configuration: Premature end of document. (line 1, column 2)"},
    {"NotUtf8", ConfigText("<cachefolder>caf\xe9</cachefolder>" + kLimit), "", "",
     "Failed to read configuration: the file is not valid UTF-8"},
    {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><kelvra version=\"1\">" + kLimit + "</kelvra>",
     "", "", "Failed to read configuration: unsupported encoding \"ISO-8859-1\" (only UTF-8 is read)"},
    {"SettingWithoutKey", ConfigText("<settings><setting>1</setting></settings>"), "", "",
     "Failed to read system configuration."},
    {"SettingTwice",
     ConfigText("<settings><setting key=\"uploadconnectionlimit\">1000</setting>"
                "<setting key=\"uploadconnectionlimit\">1000</setting></settings>"),
     "", "", "Failed to read system configuration."},
    {"OtherElementInSettings", ConfigText("<settings><minfps>10</minfps></settings>"), "", "",
     "Failed to read system configuration."},
    {"MarkupInAValue", ConfigText("<settings><setting key=\"minfps\"><b>10</b></setting></settings>"), "", "",
     "Failed to read system configuration."},
    {"SecondSettingsBlock", ConfigText(kLimit + kLimit), "", "", "Failed to read system configuration."},
    {"MalformedUiStore", ConfigText(kGoodStores), StoreText("<setting key=\"k\">1</setting"), kGoodStore,
     "Failed to read UI configuration."},
    {"UiStoreWithWrongRoot", ConfigText(kGoodStores), "<store version=\"1\"/>", kGoodStore,
     "Failed to read UI configuration."},
    {"UiStoreWithWrongVersion", ConfigText(kGoodStores), "<settings version=\"0\"/>", kGoodStore,
     "Failed to read UI configuration."},
    {"UiStoreWithADuplicate", ConfigText(kGoodStores),
     StoreText("<setting key=\"k\">1</setting><setting key=\"k\">2</setting>"), kGoodStore,
     "Failed to read UI configuration."},
    {"MalformedMiscStore", ConfigText(kGoodStores), kGoodStore, "<settings version=\"1\">",
     "Failed to read misc configuration."},
    // Sound XML, yet far bigger than any configuration: refused before it is read.
    {"HugeFile", ConfigText(kLimit) + QByteArray(5 * 1024 * 1024, ' '), "", "", "Failed to read system configuration."},
    {"HugeUiStore", ConfigText(kGoodStores),
     StoreText("<setting key=\"k\">1</setting>") + QByteArray(5 * 1024 * 1024, ' '), kGoodStore,
     "Failed to read UI configuration."},
};

class ConfigFailureTest : public ConfigFolderTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Has to return void, because ASSERT_TRUE leaves the function without a value.
    void WriteIfGiven(const QString& name, const QByteArray& content)
    {
        if (!content.isEmpty()) {
            ASSERT_TRUE(WriteFile(FilePath(name), content));
        }
    }
};

TEST_P(ConfigFailureTest, ThrowsTheDocumentedMessageAndWritesNothing)
{
    const FailureCase& c = GetParam();
    // A good configuration read first must stay in force.
    Load("<apps><app>kvl_first</app></apps>");
    // On a small machine the first read may have saved a capped limit.
    QFile::remove(UserConfigPath());

    const QString config = FilePath("broken.cfg");
    WriteIfGiven("broken.cfg", c.config);
    WriteIfGiven("ui.xml", c.uiStore);
    WriteIfGiven("misc.xml", c.miscStore);
    m_manager.SetConfigFilePath(config);

    // The second initialization, now on the broken file; the checks after it look at what it left
    // behind.
    EXPECT_EQ(InitializeError(m_manager), c.message);
    EXPECT_EQ(ReadFile(config), c.config);
    EXPECT_EQ(ReadFile(FilePath("ui.xml")), c.uiStore);
    // The 1 is the good configuration loaded first, and each file the row supplies adds one.
    // MissingFile expects 1, Truncated 2 and MalformedUiStore 4, so an extra file in the folder
    // would show.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(),
              1 + !c.config.isEmpty() + !c.uiStore.isEmpty() + !c.miscStore.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(UserConfigPath()));
    EXPECT_EQ(m_manager.GetAppNames(), QStringList{"kvl_first"});
    // The path still names the first file although SetConfigFilePath was given the broken one.
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eSystemSettings), ConfigPath());
}

// The row's name becomes the test name's suffix, so names must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace
} // namespace Kvl::Services::ConfigTest
