/*
 * Reads configurations whose upload connection limit may be too high, too low, missing or not a
 * number, and checks both the value in use and the bytes left on disk. The pool size is set before
 * a manager is initialised, because initialising computes the cap and makes the write. One
 * parameterised suite covers the arithmetic of the cap. A second one compares a hand-formatted
 * per-user file before and after the rewrite. On Linux, two more tests make that write fail
 * through a process-wide file-size limit and check that the capped value still applies in memory.
 */
#include "ConfigTestSupport.h"

#include <common_util/ConfigKeys.h>

#include <QThreadPool>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

namespace Kvl::Services::ConfigTest {
namespace {

using Kvl::Utilities::CFG_ELEM_UPLOAD_CONNECTION_LIMIT;

// The cap depends on the global pool's size, so each test fixes that size.
class UploadLimitTest : public ConfigFolderTest {
protected:
    // The global pool is shared by the whole process, so its size is kept here and put back in
    // TearDown. Otherwise the size one test chose would decide the cap in the next.
    void SetUp() override { m_threads = QThreadPool::globalInstance()->maxThreadCount(); }
    void TearDown() override { QThreadPool::globalInstance()->setMaxThreadCount(m_threads); }

    // The size is set before InitializeError, since the cap is taken from the pool at that point.
    // A failed ASSERT in here ends this helper and marks the test as failed, but the test body
    // itself goes on.
    void ReadWithThreads(int threads, const QByteArray& text)
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        ASSERT_TRUE(WriteFile(ConfigPath(), text));
        m_manager.SetConfigFilePath(ConfigPath());
        ASSERT_EQ(InitializeError(m_manager), "");
    }

    // The fallback of -1 is no valid limit, so an entry that was never set fails the comparison
    // and cannot pass for a real value.
    int Limit() const
    {
        return m_manager.GetIntValue(CFG_ELEM_UPLOAD_CONNECTION_LIMIT, -1, IConfigManager::eSystemSettings);
    }

    int m_threads = 0;
};

// One stored value with one pool size. The expected limit is the smaller of the stored value and
// half the threads, but at least 1; a missing or unreadable value counts as 4.
struct LimitCase {
    const char* stored; // null: no entry
    int threads;
    int expected;
    // True when the limit in use differs from what was stored, or from the 4 that stands in for a
    // missing entry.
    bool written;
};

class UploadLimitValueTest : public UploadLimitTest, public ::testing::WithParamInterface<LimitCase> {};

// A changed limit goes to the per-user configuration; the shipped file is
// never written.
TEST_P(UploadLimitValueTest, IsCappedAtHalfThePoolAndSavedForTheUserOnlyWhenChanged)
{
    const LimitCase& c = GetParam();
    // A null case leaves the whole element out, which is different from storing an empty one. The
    // minfps entry beside it is a neighbour that has to survive, and it is read back at the end.
    const QByteArray entry =
        c.stored ? QByteArray("<setting key=\"uploadconnectionlimit\">") + c.stored + "</setting>" : QByteArray();
    const QByteArray original = ConfigText("<settings>" + entry + "<setting key=\"minfps\">12</setting></settings>");
    ReadWithThreads(c.threads, original);

    EXPECT_EQ(Limit(), c.expected);
    EXPECT_EQ(ReadFile(ConfigPath()), original);
    EXPECT_EQ(QFileInfo::exists(UserConfigPath()), c.written);
    // The new per-user file holds the changed limit and nothing else: minfps is not copied from
    // the shipped file. The comparison is exact, so indentation and the final line break count
    // too.
    if (c.written) {
        EXPECT_EQ(ReadFile(UserConfigPath()),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n  <settings>\n"
                  "    <setting key=\"uploadconnectionlimit\">"
                      + QByteArray::number(c.expected) + "</setting>\n  </settings>\n</kelvra>\n");
    }

    // A second manager starts from the files alone, so it shows that what was saved can be read
    // again and gives the same limit. It must also still find minfps, which stands in the shipped
    // file.
    ConfigManager reread;
    reread.SetConfigFilePath(ConfigPath());
    ASSERT_EQ(InitializeError(reread), "");
    EXPECT_EQ(reread.GetIntValue(CFG_ELEM_UPLOAD_CONNECTION_LIMIT, 4, IConfigManager::eSystemSettings), c.expected);
    EXPECT_EQ(reread.GetIntValue(QStringLiteral("minfps"), 0, IConfigManager::eSystemSettings), 12);
}

// With 8 threads the cap is 4, so 100 becomes 4 and is saved, while 3 stays. No entry means 4:
// that fits 8 threads and writes nothing, but 4 threads lower it to 2, which is saved. 0 and -5
// are raised to 1. One thread halves to 0, so 6 becomes 1 and not 0. The text x gives 4 and is
// saved, because the stored text was not that number.
INSTANTIATE_TEST_SUITE_P(Cases, UploadLimitValueTest,
                         ::testing::Values(LimitCase{"100", 8, 4, true}, LimitCase{"3", 8, 3, false},
                                           LimitCase{"4", 16, 4, false}, LimitCase{nullptr, 8, 4, false},
                                           LimitCase{nullptr, 4, 2, true}, LimitCase{"0", 8, 1, true},
                                           LimitCase{"-5", 8, 1, true}, LimitCase{"6", 1, 1, true},
                                           LimitCase{"x", 16, 4, true}));

// The whole per-user file before and after the rewrite. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct LayoutCase {
    const char* name;
    QByteArray before;
    QByteArray after;
};

// With two pool threads the cap is 1. The per-user file is rewritten in
// place: only the entry's text may change.
const LayoutCase kLayouts[] = {
    {"EntryReplacedInPlace",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80 -->\n"
     "<kelvra version=\"1\">\n  <settings>\n    <!-- keep me -->\n"
     "    <setting key='uploadconnectionlimit' >\n      9 <!-- old -->\n    </setting>  <!-- trailing -->\n"
     "  </settings>\n</kelvra>\n",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80 -->\n"
     "<kelvra version=\"1\">\n  <settings>\n    <!-- keep me -->\n"
     "    <setting key=\"uploadconnectionlimit\">1</setting>  <!-- trailing -->\n"
     "  </settings>\n</kelvra>\n"},
    {"EmptyEntryReplaced",
     "<kelvra version=\"1\"><settings><setting key=\"uploadconnectionlimit\"/></settings></kelvra>",
     "<kelvra version=\"1\"><settings><setting key=\"uploadconnectionlimit\">1</setting></settings></kelvra>"},
    {"EntryAddedToTheBlock",
     "<kelvra version=\"1\">\n  <settings>\n    <setting key=\"minfps\">10</setting>\n  </settings>\n</kelvra>\n",
     "<kelvra version=\"1\">\n  <settings>\n    <setting key=\"minfps\">10</setting>\n"
     "    <setting key=\"uploadconnectionlimit\">1</setting>\n  </settings>\n</kelvra>\n"},
    {"EmptyBlockExpanded", "<kelvra version=\"1\">\n\t<settings/>\n</kelvra>\n",
     "<kelvra version=\"1\">\n\t<settings>\n\t\t<setting key=\"uploadconnectionlimit\">1</setting>\n\t</settings>\n"
     "</kelvra>\n"},
    {"BlockAdded", "<kelvra version=\"1\">\n  <debug/>\n</kelvra>",
     "<kelvra version=\"1\">\n  <debug/>\n  <settings>\n    <setting key=\"uploadconnectionlimit\">1</setting>\n"
     "  </settings>\n</kelvra>"},
    {"EmptyRootExpanded", "<!-- c -->\n<kelvra version=\"1\"/>\n",
     "<!-- c -->\n<kelvra version=\"1\">\n  <settings>\n    <setting key=\"uploadconnectionlimit\">1</setting>\n"
     "  </settings>\n</kelvra>\n"},
    {"ByteOrderMarkAndCrLfKept", "\xEF\xBB\xBF<kelvra version=\"1\">\r\n  <settings>\r\n  </settings>\r\n</kelvra>\r\n",
     "\xEF\xBB\xBF<kelvra version=\"1\">\r\n  <settings>\r\n    <setting key=\"uploadconnectionlimit\">1</setting>\r\n"
     "  </settings>\r\n</kelvra>\r\n"},
};

class UploadLimitLayoutTest : public UploadLimitTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UploadLimitLayoutTest, RewritesOnlyTheEntryOfThePerUserFile)
{
    // The per-user file must exist before the configuration is read, or a new one would be created
    // and no layout would be there to preserve.
    ASSERT_TRUE(WriteFile(UserConfigPath(), GetParam().before));
    // The shipped 8 is above the cap as well, so layouts without an entry of their own also end at
    // 1 and need one added.
    const QByteArray shipped = ConfigText("<settings><setting key=\"uploadconnectionlimit\">8</setting></settings>");
    ReadWithThreads(2, shipped);
    EXPECT_EQ(Limit(), 1);
    EXPECT_EQ(ReadFile(UserConfigPath()), GetParam().after);
    EXPECT_EQ(ReadFile(ConfigPath()), shipped);
    // The folder listing shows that the rewrite leaves no temporary or backup file beside the
    // configuration.
    EXPECT_EQ(QDir(QFileInfo(UserConfigPath()).path()).entryList(QDir::Files), QStringList{"kelvra.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Cases, UploadLimitLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

#ifdef Q_OS_LINUX
// Root may write read-only files, so permissions alone cannot make the write
// fail in a test run as root. A file-size limit stops every writer, root
// included: with SIGXFSZ ignored, writing past it fails with EFBIG.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, because its default action ends the
    // process. Just the soft limit changes; the hard one stays, so the destructor can raise the
    // soft limit again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Undone in reverse order: restoring the handler first would leave a moment in which a write
    // past the low limit could end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // Tests assert this first, since without the limit the write could succeed and the test would
    // show nothing about failure.
    bool IsActive() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

// The per-user file asks for 100 and 8 threads allow 4. When saving fails, the manager must still
// report 4, raise no error and leave the file with its old 100.
TEST_F(UploadLimitTest, AFileThatCannotBeWrittenKeepsItsValueAndTheCapStillHolds)
{
    const QByteArray original = ConfigText("<settings><setting key=\"uploadconnectionlimit\">100</setting></settings>");
    ASSERT_TRUE(WriteFile(ConfigPath(), ConfigText("")));
    ASSERT_TRUE(WriteFile(UserConfigPath(), original));
    ASSERT_TRUE(QFile::setPermissions(UserConfigPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QThreadPool::globalInstance()->setMaxThreadCount(8);
    m_manager.SetConfigFilePath(ConfigPath());
    {
        // Eight bytes is less than any configuration text here, so the write cannot complete. The
        // limit covers the whole process, so it is held for the initialisation alone and the
        // fixture files are written before it.
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsActive());
        EXPECT_EQ(InitializeError(m_manager), "");
    }
    EXPECT_EQ(Limit(), 4);
    EXPECT_EQ(ReadFile(UserConfigPath()), original);
    EXPECT_EQ(QDir(QFileInfo(UserConfigPath()).path()).entryList(QDir::Files), QStringList{"kelvra.cfg"});
}

// Here the 100 comes from the shipped file and there is no per-user file yet. The failed save must
// not leave an empty or partial one, which a later start would read.
TEST_F(UploadLimitTest, APerUserFileThatCannotBeCreatedLeavesNothingBehind)
{
    const QByteArray original = ConfigText("<settings><setting key=\"uploadconnectionlimit\">100</setting></settings>");
    ASSERT_TRUE(WriteFile(ConfigPath(), original));
    QThreadPool::globalInstance()->setMaxThreadCount(8);
    m_manager.SetConfigFilePath(ConfigPath());
    {
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsActive());
        EXPECT_EQ(InitializeError(m_manager), "");
    }
    EXPECT_EQ(Limit(), 4);
    EXPECT_EQ(ReadFile(ConfigPath()), original);
    EXPECT_FALSE(QFileInfo::exists(UserConfigPath()));
}
#endif

} // namespace
} // namespace Kvl::Services::ConfigTest
