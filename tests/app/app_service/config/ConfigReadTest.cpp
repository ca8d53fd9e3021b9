/*
 * Writes small XML files into a temporary folder, lets a ConfigManager read them and compares what
 * its getters return. The typed getter suites cross a table of stored texts with the three stores,
 * so a conversion rule is checked against the main file as well as the two separate store files.
 * Other tests cover the sections of the main file, path resolution and the shipped files. Getters
 * see file content once Load has written kelvra.cfg and run Initialize, so the files it refers to
 * are written before that call.
 */
#include "ConfigTestSupport.h"

#include <common_util/ConfigKeys.h>

#include <QCoreApplication>
#include <QStringList>

#include <tuple>

namespace Kvl::Services::ConfigTest {
namespace {

using EStore = IConfigManager::SettingType;

// Has to equal the key spelled out in the XML of LoadWithValue; with a different name the lookups
// would miss and yield defaults.
const QString kKey = QStringLiteral("probe");

// Writes the value into the chosen store only; the two other stores hold a
// decoy under the same key, so a getter that reads the wrong store fails.
class StoreValueTest : public ConfigFolderTest {
protected:
    // The text goes into the XML unescaped, so a case may hold entities, CDATA or comments, and a
    // literal < or & must be escaped by the case itself. A null text leaves the key out of the
    // chosen store while the decoys stay in the other two, which exposes a getter that falls back
    // to another store.
    void LoadWithValue(EStore store, const char* stored)
    {
        // With the UI store and "42", ui.xml gets 42 under the key, while misc.xml and the main
        // file's settings get the decoy.
        const auto entries = [&](EStore which) -> QByteArray {
            if (which != store)
                return "<setting key=\"probe\">decoy</setting>";
            // Null and "" differ here: null writes no entry, "" writes an entry with empty text.
            // The leading QByteArray makes + join text, as two char pointers cannot be added.
            return stored ? QByteArray("<setting key=\"probe\">") + stored + "</setting>" : QByteArray();
        };
        // Both store files must exist before Load, which initializes the manager at once.
        ASSERT_TRUE(WriteFile(FilePath("ui.xml"), StoreText(entries(IConfigManager::eUISettings))));
        ASSERT_TRUE(WriteFile(FilePath("misc.xml"), StoreText(entries(IConfigManager::eMiscSettings))));
        // The system store has no file of its own: its entries sit in the settings section of
        // kelvra.cfg.
        Load("<uisettings>ui.xml</uisettings><miscsettings>misc.xml</miscsettings><settings>"
             + entries(IConfigManager::eSystemSettings) + "</settings>");
    }
};

// Shared by the four typed suites. Combine pairs each store with each case, so the nine bool cases
// give 27 tests.
const auto kStores =
    ::testing::Values(IConfigManager::eSystemSettings, IConfigManager::eUISettings, IConfigManager::eMiscSettings);

struct BoolCase {
    const char* stored; // null: the key is missing
    // Differs from the expected value wherever the text should convert, so a getter that merely
    // hands back the default fails.
    bool defaultValue;
    bool expected;
};

// The fixture derives from plain testing::Test, so the parameter support has to be mixed in
// through WithParamInterface.
class BoolValueTest : public StoreValueTest, public ::testing::WithParamInterface<std::tuple<EStore, BoolCase>> {};

TEST_P(BoolValueTest, ConvertsOrGivesTheDefault)
{
    const auto& [store, c] = GetParam();
    LoadWithValue(store, c.stored);
    EXPECT_EQ(m_manager.GetBoolValue(kKey, c.defaultValue, store), c.expected);
}

// Case and surrounding blanks do not matter, and 1 and 0 count as true and false. "yes" is no bool
// here; it is tried with both defaults, so a fixed answer to unreadable text fails one of the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoolValueTest,
    ::testing::Combine(kStores, ::testing::Values(BoolCase{"true", false, true}, BoolCase{"FALSE", true, false},
                                                  BoolCase{" 1 ", false, true}, BoolCase{"0", true, false},
                                                  BoolCase{"yes", true, true}, BoolCase{"yes", false, false},
                                                  BoolCase{"", true, true}, BoolCase{nullptr, true, true},
                                                  BoolCase{nullptr, false, false})));

struct IntCase {
    const char* stored;
    int defaultValue;
    int expected;
};

class IntValueTest : public StoreValueTest, public ::testing::WithParamInterface<std::tuple<EStore, IntCase>> {};

TEST_P(IntValueTest, ConvertsOrGivesTheDefault)
{
    const auto& [store, c] = GetParam();
    LoadWithValue(store, c.stored);
    EXPECT_EQ(m_manager.GetIntValue(kKey, c.defaultValue, store), c.expected);
}

// Line breaks around -7 are trimmed. "4.5" gives the default 5 instead of being cut to 4, and
// 99999999999 gives the default 3 because it exceeds 2147483647, the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(Cases, IntValueTest,
                         ::testing::Combine(kStores,
                                            ::testing::Values(IntCase{"42", 0, 42}, IntCase{"\n  -7\n", 0, -7},
                                                              IntCase{"x", 5, 5}, IntCase{"4.5", 5, 5},
                                                              IntCase{"99999999999", 3, 3}, IntCase{nullptr, 9, 9})));

struct RealCase {
    const char* stored;
    double defaultValue;
    double expected;
};

class RealValueTest : public StoreValueTest, public ::testing::WithParamInterface<std::tuple<EStore, RealCase>> {};

TEST_P(RealValueTest, ConvertsOrGivesTheDefault)
{
    const auto& [store, c] = GetParam();
    LoadWithValue(store, c.stored);
    // Allows a few units in the last place, as exact equality is too strict for parsed doubles.
    EXPECT_DOUBLE_EQ(m_manager.GetRealValue(kKey, c.defaultValue, store), c.expected);
}

// The decimal sign is a point whatever the locale, so "1,5" yields the default 2.0. "inf" must
// yield the default too, although string-to-double conversions commonly accept it; the getter has
// to give back a finite number.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealValueTest,
    ::testing::Combine(kStores, ::testing::Values(RealCase{"10.5", 0.0, 10.5}, RealCase{"1e3", 0.0, 1000.0},
                                                  RealCase{"-3", 0.0, -3.0}, RealCase{"1,5", 2.0, 2.0},
                                                  RealCase{"inf", 2.0, 2.0}, RealCase{nullptr, 10.0, 10.0})));

struct StringCase {
    const char* stored;
    const char* defaultValue;
    const char* expected;
};

class StringValueTest : public StoreValueTest, public ::testing::WithParamInterface<std::tuple<EStore, StringCase>> {};

TEST_P(StringValueTest, GivesTheTrimmedTextOrTheDefault)
{
    const auto& [store, c] = GetParam();
    LoadWithValue(store, c.stored);
    EXPECT_EQ(m_manager.GetStringValue(kKey, QString::fromUtf8(c.defaultValue), store), QString::fromUtf8(c.expected));
}

// Trimming affects the ends alone: the spaces between the 204s survive. Entities are decoded and
// CDATA is joined to the text before it, giving "a <b> & <c>". An empty entry counts as a present
// value and gives "", not "d", whereas the bool getter answers empty text with its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringValueTest,
    ::testing::Combine(kStores, ::testing::Values(StringCase{"AUTO", "d", "AUTO"},
                                                  StringCase{"  204, 204, 204, 255\n", "d", "204, 204, 204, 255"},
                                                  StringCase{"a &lt;b&gt; &amp; <![CDATA[<c>]]>", "d", "a <b> & <c>"},
                                                  StringCase{"<!-- note -->x", "d", "x"}, StringCase{"", "d", ""},
                                                  StringCase{nullptr, "d", "d"})));

TEST_F(ConfigFolderTest, GettersGiveDefaultsBeforeInitializeAndForAnUnknownStore)
{
    // Any number outside the three stores used in this file would serve; the cast lets it through
    // the enum type.
    const auto unknown = static_cast<IConfigManager::SettingType>(7);
    // These three checks must stay ahead of Load, because they describe a manager that has read
    // nothing yet. GoogleTest builds a new fixture for each test, so no earlier test has
    // initialized it.
    EXPECT_EQ(m_manager.GetIntValue(kKey, 3, IConfigManager::eSystemSettings), 3);
    EXPECT_FALSE(m_manager.IsDebugEnabled());
    EXPECT_TRUE(m_manager.GetAppNames().isEmpty());

    Load("<settings><setting key=\"probe\">5</setting></settings>");
    EXPECT_EQ(m_manager.GetIntValue(kKey, 3, unknown), 3);
    EXPECT_EQ(m_manager.GetStringValue(kKey, QStringLiteral("d"), unknown), QStringLiteral("d"));
    // Shows that the file was read and holds 5, so the defaults above come from the unknown store
    // and not from a failed load.
    EXPECT_EQ(m_manager.GetIntValue(kKey, 3, IConfigManager::eSystemSettings), 5);
}

struct SectionCase {
    const char* sections;
    int serverConfig;
    int quadEngine;
    bool debug;
};

class SectionTest : public ConfigFolderTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionTest, ReadsServerQuadEngineAndDebug)
{
    const SectionCase& c = GetParam();
    Load(c.sections);
    EXPECT_EQ(m_manager.GetServerConfig(), c.serverConfig);
    // Server 0 is the default server, so a rejected number also reports the default: 3 falls back
    // to 0 and gives true, 2 gives false.
    EXPECT_EQ(m_manager.IsDefaultServer(), c.serverConfig == 0);
    EXPECT_EQ(m_manager.GetQuadEngine(), c.quadEngine);
    EXPECT_EQ(m_manager.IsDebugEnabled(), c.debug);
}

// Server numbers 1 and 2 are taken; -1, 3 and plain text fall back to 0. Debug depends on the
// element being there and not on its text, so "false" inside it still turns debugging on. It has
// to be a direct child of the root: inside a comment or the log section it does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionTest,
    ::testing::Values(SectionCase{"", 0, 0, false}, SectionCase{"<serverconfig>2</serverconfig>", 2, 0, false},
                      SectionCase{"<serverconfig> 1 </serverconfig>", 1, 0, false},
                      SectionCase{"<serverconfig>-1</serverconfig>", 0, 0, false},
                      SectionCase{"<serverconfig>3</serverconfig>", 0, 0, false},
                      SectionCase{"<serverconfig>x</serverconfig>", 0, 0, false},
                      SectionCase{"<quadengine>7</quadengine>", 0, 7, false},
                      SectionCase{"<quadengine>x</quadengine>", 0, 0, false}, SectionCase{"<quadengine/>", 0, 0, false},
                      SectionCase{"<debug/>", 0, 0, true}, SectionCase{"<debug>false</debug>", 0, 0, true},
                      SectionCase{"<debug><on/></debug>", 0, 0, true}, SectionCase{"<!-- <debug/> -->", 0, 0, false},
                      SectionCase{"<log><debug/></log>", 0, 0, false}));

TEST_F(ConfigFolderTest, AppNamesKeepTheirOrder)
{
    // Five app elements lead to three names: the empty one is skipped and the one in an unknown
    // section is ignored, as is the plugin element. Blanks around kvl_a are trimmed.
    Load("<apps>\n  <app>kvl_b</app>\n  <app> kvl_a </app>\n  <app/>\n  <plugin>x</plugin>\n  <app>kvl_c</app>\n</apps>"
         "<unknownsection><app>kvl_d</app></unknownsection>");
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ(m_manager.GetAppNames(), (QStringList{"kvl_b", "kvl_a", "kvl_c"}));
}

struct LevelCase {
    const char* level; // null: no <level>
    int expected;
};

class LogLevelTest : public ConfigFolderTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LogLevelTest, MapsNamesAndNumbersToTheSixLevels)
{
    const LevelCase& c = GetParam();
    // A null level still writes a log section, so this case tests a missing level inside an
    // existing section.
    Load(c.level ? QByteArray("<log><level>") + c.level + "</level></log>" : QByteArray("<log/>"));
    EXPECT_EQ(m_manager.GetLogConfig().level, c.expected);
}

// Names match in any case, and the ends of the range, 0 and 50000, are accepted as numbers. The
// remaining inputs all end at 20000, the value of info: 25000 between two levels, 60000 and -1
// outside the range, an unknown word and a missing level.
INSTANTIATE_TEST_SUITE_P(Cases, LogLevelTest,
                         ::testing::Values(LevelCase{"trace", 0}, LevelCase{"DEBUG", 10000}, LevelCase{"info", 20000},
                                           LevelCase{"Warning", 30000}, LevelCase{"error", 40000},
                                           LevelCase{"fatal", 50000}, LevelCase{"0", 0}, LevelCase{"25000", 20000},
                                           LevelCase{"50000", 50000}, LevelCase{"60000", 20000}, LevelCase{"-1", 20000},
                                           LevelCase{"loud", 20000}, LevelCase{nullptr, 20000}));

TEST_F(ConfigFolderTest, LogConfigHoldsFolderFileAndPattern)
{
    Load("<log><folder>logs</folder><file> run.log </file><pattern>[%l] %v</pattern></log>");
    const LogConfig log = m_manager.GetLogConfig();
    // The folder is turned into a full path, while the file name is just trimmed and stays a bare
    // name.
    EXPECT_EQ(log.folder, Folder() + "/logs");
    EXPECT_EQ(log.fileName, QStringLiteral("run.log"));
    EXPECT_EQ(log.pattern, QStringLiteral("[%l] %v"));

    // Initializes the same manager a second time; values from the first file must be gone, not
    // carried over.
    Load("");
    EXPECT_EQ(m_manager.GetLogConfig().folder, QString());
    EXPECT_EQ(m_manager.GetLogConfig().fileName, QString());
}

TEST_F(ConfigFolderTest, RelativePathsResolveAgainstTheFilesFolder)
{
    ASSERT_TRUE(WriteFile(FilePath("stores/ui.xml"), StoreText("<setting key=\"k\">ui</setting>")));
    ASSERT_TRUE(WriteFile(FilePath("misc.xml"), StoreText("<setting key=\"k\">misc</setting>")));
    // The misc store is given as an absolute path and must be used as it stands; the other three
    // are relative and start at the folder of kelvra.cfg.
    Load("<cachefolder>cache/../scenes</cachefolder>"
         "<uisettings>stores/ui.xml</uisettings>"
         "<miscsettings>"
         + Folder().toUtf8()
         + "/misc.xml</miscsettings>"
           "<help>../help</help>");
    EXPECT_EQ(m_manager.GetCacheFolder(), Folder() + "/scenes");
    // The path climbs out of the folder, so the expected text is cleaned as well: /tmp/x/../help
    // becomes /tmp/help.
    EXPECT_EQ(m_manager.GetHelpPath(), QDir::cleanPath(Folder() + "/../help"));
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eUISettings), Folder() + "/stores/ui.xml");
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eMiscSettings), Folder() + "/misc.xml");
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eSystemSettings), ConfigPath());
    EXPECT_EQ(m_manager.GetStringValue("k", "d", IConfigManager::eUISettings), QStringLiteral("ui"));
    EXPECT_EQ(m_manager.GetStringValue("k", "d", IConfigManager::eMiscSettings), QStringLiteral("misc"));
}

TEST_F(ConfigFolderTest, UnnamedAndMissingStoresAreEmpty)
{
    Load("<uisettings>absent.xml</uisettings>");
    // A store that is named but absent still reports its resolved path, while one that is not
    // named reports an empty path. Both answer lookups with the default.
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eUISettings), Folder() + "/absent.xml");
    EXPECT_EQ(m_manager.GetIntValue("k", 4, IConfigManager::eUISettings), 4);
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eMiscSettings), QString());
    EXPECT_EQ(m_manager.GetIntValue("k", 4, IConfigManager::eMiscSettings), 4);
    EXPECT_EQ(m_manager.GetCacheFolder(), QString());
    // Looking for a missing store must not create its file.
    EXPECT_FALSE(QFileInfo::exists(FilePath("absent.xml")));
}

TEST_F(ConfigFolderTest, ARelativeConfigurationPathIsTakenFromTheProgramFolder)
{
    // No path has been set yet, so this is the built-in location. The test stays off Initialize
    // and looks at the path alone.
    EXPECT_EQ(m_manager.GetConfigFilePath(),
              QCoreApplication::applicationDirPath() + "/" + Kvl::Utilities::GLOBAL_CFG_FILE);
    m_manager.SetConfigFilePath(QStringLiteral("sub/../other.cfg"));
    EXPECT_EQ(m_manager.GetConfigFilePath(), QCoreApplication::applicationDirPath() + "/other.cfg");
}

// The files shipped beside the program must start it and leave every value
// at its built-in default.
TEST_F(ConfigFolderTest, ShippedFilesReadAndKeepTheBuiltInDefaults)
{
    const QDir shipped(QStringLiteral(KVL_SHIPPED_CONFIG_DIR));
    // Works on copies, because Initialize may write to the file it reads and the shipped files
    // must stay as they are.
    for (const char* name : {"kelvra.cfg", "kelvra_ui.xml", "kelvra_misc.xml"})
        ASSERT_TRUE(WriteFile(FilePath(name), ReadFile(shipped.filePath(name)))) << name;
    const QByteArray original = ReadFile(ConfigPath());
    // Load cannot be used here: it would overwrite the copied kelvra.cfg with generated text.
    m_manager.SetConfigFilePath(ConfigPath());
    ASSERT_EQ(InitializeError(m_manager), "");

    // Only apps that are built may be named: any other is an error at every start.
    EXPECT_EQ(m_manager.GetAppNames(), QStringList({QStringLiteral("kvl_app_create"), QStringLiteral("kvl_app_3dp")}));
    EXPECT_TRUE(m_manager.IsDefaultServer());
    EXPECT_FALSE(m_manager.IsDebugEnabled());
    EXPECT_EQ(m_manager.GetLogConfig().level, 20000);
    using namespace Kvl::Utilities;
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eUISettings), FilePath("kelvra_ui.xml"));
    EXPECT_EQ(m_manager.GetStorePath(IConfigManager::eMiscSettings), FilePath("kelvra_misc.xml"));
    // Here -1 serves as a marker: it comes back if the shipped file leaves the key out, and a real
    // entry would replace it.
    EXPECT_EQ(m_manager.GetIntValue(CFG_ELEM_TOOLPANEL_BUTTON_SIZE, -1, IConfigManager::eUISettings), -1);
    EXPECT_EQ(m_manager.GetIntValue(CFG_ELEM_SPIKE_ANGLE, -1, IConfigManager::eMiscSettings), -1);
    EXPECT_EQ(m_manager.GetIntValue(CFG_ELEM_BRUSH_SELECTION_MAX_RINGS, -1, IConfigManager::eSystemSettings), -1);
    // Only a pool of fewer than eight threads makes the limit of 4 change.
    if (ReadFile(ConfigPath()) != original) {
        // If the file was rewritten, the new limit must have been stored in it. A missing key
        // would return the default 4 and fail the comparison.
        EXPECT_LT(m_manager.GetIntValue(CFG_ELEM_UPLOAD_CONNECTION_LIMIT, 4, IConfigManager::eSystemSettings), 4);
    }
}

} // namespace
} // namespace Kvl::Services::ConfigTest
