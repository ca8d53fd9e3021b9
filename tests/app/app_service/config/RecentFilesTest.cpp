/*
 * Exercises the recent-files list that ConfigManager keeps in the user's settings, and the
 * notifications it sends on changes. Tests put a list straight into QSettings, change it through
 * the manager, then compare the stored entries with the events a recording delegate collected. A
 * probe key under the first entry tells whether the list was rewritten or left alone. The list
 * outlives a manager object, so the fixture clears it before and after each test.
 */
#include "ConfigTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <thread>
#include <vector>

namespace Kvl::Services::ConfigTest {
namespace {

using Kvl::Utilities::CFG_ELEM_MRU;

// Notes every notification; called from any thread.
class RecordingMRU : public MRUProtocol {
public:
    // One text per call, such as "loaded /d/a", lets a single list comparison check kind, path and
    // order together.
    void fileLoaded(const QString& path) override { Note("loaded " + path); }
    void fileClosed(const QString& path) override { Note("closed " + path); }
    void fileSaved(const QString& path) override { Note("saved " + path); }

    // Returns a copy taken under the lock, so a caller can go through it while other threads still
    // add events.
    QStringList Events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }

private:
    void Note(const QString& event)
    {
        QMutexLocker lock(&m_mutex);
        m_events.append(event);
    }

    // Mutable so that the const reader Events can lock it too.
    mutable QMutex m_mutex;
    QStringList m_events;
};

// QSettings cannot be copied; returning the unnamed object works because C++17 builds it directly
// in the caller. Objects opened on the same location within one process see each other's changes
// at once, which lets tests look at what the manager wrote.
QSettings UserSettings()
{
    return QSettings(QSettings::UserScope, Kvl::Resource::String::COMPANY_NAME, Kvl::Resource::String::PROJECT_NAME);
}

// Derives from plain testing::Test and does not call Initialize: the recent-files functions are
// used without any configuration file.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by all tests of the run, so entries of an earlier one could
        // otherwise show up here.
        ClearList();
        m_manager.setDelegate(m_recorder, false);
    }

    void TearDown() override
    {
        // The recorder is detached first, then the queued jobs run, and the list is cleared last,
        // so that nothing run by the queue can leave entries behind.
        m_manager.setDelegate(std::shared_ptr<MRUProtocol>(), false);
        // The broadcasts also queue main-thread jobs; run them before the next test.
        Mavix::Core::Testing::drainMainQueue(5000);
        ClearList();
    }

    static void ClearList()
    {
        QSettings settings = UserSettings();
        // Removing a group name also removes the keys below it, so all entries and the probe
        // disappear in one call.
        settings.remove(CFG_ELEM_MRU);
    }

    // Writes the list straight into the settings, as an earlier run left it.
    static void Seed(const QList<MRUFile>& files)
    {
        QSettings settings = UserSettings();
        // Stored entries count from 1, list positions from 0: files[0] goes to File1. Older
        // entries are not removed, so the list should be empty before seeding.
        for (int i = 0; i < files.size(); ++i) {
            settings.setValue(QStringLiteral("%1/File%2/path").arg(CFG_ELEM_MRU).arg(i + 1), files[i].path);
            settings.setValue(QStringLiteral("%1/File%2/new").arg(CFG_ELEM_MRU).arg(i + 1), files[i].isNew);
        }
    }

    // A key that any rewrite of the list removes.
    static void PlaceProbe() { UserSettings().setValue(CFG_ELEM_MRU + "/File1/probe", 1); }
    // True means that no rewrite took place, which comparing the entries could not show when old
    // and new lists are equal.
    static bool ProbeSurvived() { return UserSettings().contains(CFG_ELEM_MRU + "/File1/probe"); }

    ConfigManager m_manager;
    std::shared_ptr<RecordingMRU> m_recorder = std::make_shared<RecordingMRU>();
};

MRUFile Entry(const char* path, bool isNew = false)
{
    return MRUFile{QString::fromUtf8(path), isNew};
}

// Entries as "path" or "path (new)", for comparisons with readable failures.
QString Text(const MRUFile& file)
{
    // The flag becomes part of the text, so comparing "/d/b (new)" with "/d/b" fails on the flag
    // alone.
    return file.path + (file.isNew ? QStringLiteral(" (new)") : QString());
}

QStringList Text(const QList<MRUFile>& files)
{
    QStringList texts;
    for (const MRUFile& file : files)
        texts.append(Text(file));
    return texts;
}

struct AddCase {
    const char* name;
    QList<MRUFile> before;
    // Applied after seeding, so it can be lower than the number of stored entries.
    int maxCount;
    MRUFile added;
    // Must not be empty where rewritten is true, because the test takes the announced path from
    // its first entry.
    QList<MRUFile> after;
    bool rewritten; // and announced
};

// Adding a listed path moves it to the front with the new flag: b loses its flag when it is added
// again without it. "/d/x/../b//" is cleaned to "/d/b" and so matches the existing entry instead
// of adding a second one. With a maximum of 3, adding n to a, b, c drops c. Adding the first entry
// again with the same flag changes nothing and sends nothing.
const AddCase kAdds[] = {
    {"FirstEntry", {}, 10, Entry("/d/a"), {Entry("/d/a")}, true},
    {"NewEntryGoesFirst",
     {Entry("/d/a"), Entry("/d/b")},
     10,
     Entry("/d/c"),
     {Entry("/d/c"), Entry("/d/a"), Entry("/d/b")},
     true},
    {"ExistingEntryMovesFirst",
     {Entry("/d/a"), Entry("/d/b", true), Entry("/d/c")},
     10,
     Entry("/d/b"),
     {Entry("/d/b"), Entry("/d/a"), Entry("/d/c")},
     true},
    {"FirstWithTheSameFlagIsLeftAlone",
     {Entry("/d/a", true), Entry("/d/b")},
     10,
     Entry("/d/a", true),
     {Entry("/d/a", true), Entry("/d/b")},
     false},
    {"FirstWithAnotherFlagChangesOnlyTheFlag",
     {Entry("/d/a"), Entry("/d/b")},
     10,
     Entry("/d/a", true),
     {Entry("/d/a", true), Entry("/d/b")},
     true},
    {"PathIsCleaned", {Entry("/d/a"), Entry("/d/b")}, 10, Entry("/d/x/../b//"), {Entry("/d/b"), Entry("/d/a")}, true},
    {"ListIsCapped",
     {Entry("/d/a"), Entry("/d/b"), Entry("/d/c")},
     3,
     Entry("/d/n"),
     {Entry("/d/n"), Entry("/d/a"), Entry("/d/b")},
     true},
    {"LowerCapDropsTheRest",
     {Entry("/d/a"), Entry("/d/b"), Entry("/d/c")},
     2,
     Entry("/d/a", true),
     {Entry("/d/a", true), Entry("/d/b")},
     true},
};

class RecentFileAddTest : public RecentFilesTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(RecentFileAddTest, UpdatesTheListAndAnnouncesAChange)
{
    const AddCase& c = GetParam();
    Seed(c.before);
    // Placed after seeding and before the change, so that its loss can be put down to
    // AddRecentFile.
    PlaceProbe();
    m_manager.SetMaxRecentFiles(c.maxCount);

    m_manager.AddRecentFile(c.added.path, c.added.isNew);

    EXPECT_EQ(Text(m_manager.GetRecentFiles()), Text(c.after));
    EXPECT_EQ(ProbeSurvived(), !c.rewritten);
    // The announced path is the cleaned one from the list, not the text passed in; an add that
    // changes nothing announces nothing.
    const QStringList announced = c.rewritten ? QStringList{"loaded " + c.after.front().path} : QStringList();
    EXPECT_EQ(m_recorder->Events(), announced);
    // Nothing beyond the maximum is left behind in the settings.
    EXPECT_FALSE(UserSettings().contains(QStringLiteral("%1/File%2/path").arg(CFG_ELEM_MRU).arg(c.maxCount + 1)));
}

INSTANTIATE_TEST_SUITE_P(Cases, RecentFileAddTest, ::testing::ValuesIn(kAdds),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST_F(RecentFilesTest, RelativePathsAreStoredAbsolute)
{
    m_manager.AddRecentFile(QStringLiteral("sub/../model.obj"), false);
    // The path is completed from the current working directory, and the part that leads into sub
    // and back is removed.
    const QString expected = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("model.obj")));
    EXPECT_EQ(Text(m_manager.GetRecentFiles()), Text((QList<MRUFile>{MRUFile{expected, false}})));
    EXPECT_EQ(m_recorder->Events(), QStringList{"loaded " + expected});
}

TEST_F(RecentFilesTest, AnEmptyPathIsIgnored)
{
    Seed({Entry("/d/a")});
    PlaceProbe();
    // Covers an empty path for adding and a blank one for removing; neither may rewrite the list
    // or send an event.
    m_manager.AddRecentFile(QString(), true);
    m_manager.RemoveRecentFile(QStringLiteral(" "));
    EXPECT_TRUE(ProbeSurvived());
    EXPECT_TRUE(m_recorder->Events().isEmpty());
}

TEST_F(RecentFilesTest, RemoveRewritesOnlyWhenThePathIsListed)
{
    Seed({Entry("/d/a"), Entry("/d/b", true), Entry("/d/c")});
    PlaceProbe();
    m_manager.RemoveRecentFile(QStringLiteral("/d/missing"));
    EXPECT_TRUE(ProbeSurvived());

    // The path is cleaned before the search, so "/d/./a" finds "/d/a". The other entries keep
    // their order and flags, and a removal sends no event.
    m_manager.RemoveRecentFile(QStringLiteral("/d/./a"));
    EXPECT_FALSE(ProbeSurvived());
    EXPECT_EQ(Text(m_manager.GetRecentFiles()), Text((QList<MRUFile>{Entry("/d/b", true), Entry("/d/c")})));
    EXPECT_TRUE(m_recorder->Events().isEmpty());
}

TEST_F(RecentFilesTest, GetRecentFileStopsAtTheMaximumAndTheListsEnd)
{
    Seed({Entry("/d/a"), Entry("/d/b", true), Entry("/d/c")});
    m_manager.SetMaxRecentFiles(2);
    EXPECT_EQ(m_manager.GetMaxRecentFiles(), 2);
    EXPECT_EQ(Text(m_manager.GetRecentFile(0)), Text(Entry("/d/a")));
    EXPECT_EQ(Text(m_manager.GetRecentFile(1)), Text(Entry("/d/b", true)));
    // The settings do hold a third entry, but index 2 lies beyond the maximum of 2, so an empty
    // MRUFile comes back, as it does for -1.
    EXPECT_EQ(Text(m_manager.GetRecentFile(2)), Text(MRUFile()));
    EXPECT_EQ(Text(m_manager.GetRecentFile(-1)), Text(MRUFile()));
    EXPECT_EQ(m_manager.GetRecentFiles().size(), 2);

    // Lowering the maximum hid the third entry without deleting it: once the maximum is 30, index
    // 2 yields /d/c again. From index 3 on, the end of the list is the limit.
    m_manager.SetMaxRecentFiles(30);
    EXPECT_EQ(Text(m_manager.GetRecentFile(2)), Text(Entry("/d/c")));
    EXPECT_EQ(Text(m_manager.GetRecentFile(3)), Text(MRUFile()));
    EXPECT_EQ(Text(m_manager.GetRecentFile(29)), Text(MRUFile()));
}

TEST_F(RecentFilesTest, MaximumStartsAtTheDefaultAndIsNeverNegative)
{
    EXPECT_EQ(m_manager.GetMaxRecentFiles(), ConfigManager::DefaultMaxRecentFiles);
    // A negative maximum becomes 0, and adding a file then leaves the list empty.
    m_manager.SetMaxRecentFiles(-3);
    EXPECT_EQ(m_manager.GetMaxRecentFiles(), 0);
    m_manager.AddRecentFile(QStringLiteral("/d/a"), false);
    EXPECT_TRUE(m_manager.GetRecentFiles().isEmpty());
}

TEST_F(RecentFilesTest, ClosedAndSavedFilesAreAnnounced)
{
    m_manager.announceFileClosed(QStringLiteral("/d/a"));
    m_manager.announceFileSaved(QStringLiteral("/d/b"));
    // Both calls are passed on by the time they return, in the order they were made.
    EXPECT_EQ(m_recorder->Events(), (QStringList{"closed /d/a", "saved /d/b"}));
}

// Without one lock around each read-modify-write, concurrent writers would
// overwrite each other's lists.
TEST_F(RecentFilesTest, ConcurrentChangesAreNeverLost)
{
    constexpr int kThreads = 8;
    constexpr int kFilesPerThread = 12;
    QList<MRUFile> old;
    for (int i = 0; i < 10; ++i)
        old.append(MRUFile{QStringLiteral("/old/%1").arg(i), false});
    Seed(old);
    // The maximum is 8 * 12 + 10 = 106, enough for all new and old entries together, so a missing
    // path cannot be blamed on the cap.
    m_manager.SetMaxRecentFiles(kThreads * kFilesPerThread + old.size());

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes t while the threads
        // run.
        threads.emplace_back([this, t] {
            for (int i = 0; i < kFilesPerThread; ++i)
                m_manager.AddRecentFile(QStringLiteral("/new/%1-%2").arg(t).arg(i), (i % 2) == 0);
        });
    }
    // Removes the seeded entries while the others add, so both kinds of change compete. The list
    // is captured by reference and outlives the thread, which is joined below.
    threads.emplace_back([this, &old] {
        for (const MRUFile& file : old)
            m_manager.RemoveRecentFile(file.path);
    });
    for (std::thread& thread : threads)
        thread.join();

    QStringList listed;
    for (const MRUFile& file : m_manager.GetRecentFiles())
        listed.append(file.path);
    QStringList expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kFilesPerThread; ++i)
            expected.append(QStringLiteral("/new/%1-%2").arg(t).arg(i));
    }
    // The order depends on how the threads interleave, so both lists are sorted and just their
    // contents are compared.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    // Each of the 96 adds has its own path and so announces once; the ten removals add no events.
    EXPECT_EQ(m_recorder->Events().size(), kThreads * kFilesPerThread);
}

} // namespace
} // namespace Kvl::Services::ConfigTest
