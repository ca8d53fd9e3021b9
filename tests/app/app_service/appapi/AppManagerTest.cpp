// The app manager against real plug-in libraries built next to this test (see
// plugins/): which apps it loads, in what order it initialises and terminates
// them (read from the journal the test apps write), and what it logs (read
// from the kernel's log file).

#include "FakeConfigManager.h"

#include <Mavix/Core/Kernel.h>
#include <app_service/appapi/AppManager.h>
#include <ui_base/IApp.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>

#include <KernelTestLog.h>
#include <memory>
#include <ostream>

// Readable failure messages for the Qt types compared below.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Kvl::Services::AppManager;
using Kvl::UiBase::CmdsViewController;
using Kvl::UiBase::CommandBase;
using Kvl::UiBase::IApp;

// Base names of the test libraries; AppManager::PluginFileName adds the platform's prefix and
// suffix. kGood, kSecond and kSilent initialise successfully, kFailing does not, and kSilent
// contributes no commands.
const QString kGood = QStringLiteral("kvl_test_app_good");
const QString kSecond = QStringLiteral("kvl_test_app_second");
const QString kFailing = QStringLiteral("kvl_test_app_failing");
const QString kSilent = QStringLiteral("kvl_test_app_silent");
const QString kPlain = QStringLiteral("kvl_test_app_plain");
const QString kNotPlugin = QStringLiteral("kvl_test_app_notplugin");
const QString kMissing = QStringLiteral("kvl_test_app_missing");

const QString kIncompatible = QStringLiteral("App does not have a compatible interface.");

QString TestAppFolder()
{
    return QStringLiteral(KVL_TEST_APP_FOLDER);
}

// Gives a journal line in the form the test apps write it: Line("Initialize", kGood) is
// "Initialize kvl_test_app_good".
QString Line(const char* call, const QString& app)
{
    return QLatin1String(call) + QLatin1Char(' ') + app;
}

// Turns a number into the same made-up pointer that a test app returns as a command. It may be
// compared but never dereferenced.
CommandBase* Tag(quintptr value)
{
    return reinterpret_cast<CommandBase*>(value);
}

// Each test gets a fresh journal folder, configuration and uninitialised manager. Tests fill
// config.appNames after the manager is built, which works because the manager asks the
// configuration during Initialize().
class AppManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(journalFolder.isValid());
        // The test apps look the variable up at each call, so it has to be set before the first
        // library is initialised.
        qputenv("KVL_TEST_APP_JOURNAL", QFile::encodeName(journalFolder.filePath(QStringLiteral("journal.txt"))));
        ASSERT_TRUE(KernelTestLog::Configure());
        // The kernel's log may already hold text from earlier tests. Its length is remembered so
        // that NewLog() returns only what was added since.
        logStart = KernelTestLog::Read().size();
        manager->SetPluginFolder(TestAppFolder());
    }

    // The calls the test apps received since the test began.
    QStringList Journal() const
    {
        QFile file(journalFolder.filePath(QStringLiteral("journal.txt")));
        // The file comes into being with the first journalled call, so a missing file means that
        // no app was called and gives an empty list.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // What the kernel logged since the test began.
    QString NewLog() const { return KernelTestLog::Read().mid(logStart); }

    // Builds a further manager without initialising it. It shares the fixture's config, so the new
    // names replace the ones the fixture's manager would read as well.
    std::unique_ptr<AppManager> NewManager(const QStringList& names)
    {
        config.appNames = names;
        auto other = std::make_unique<AppManager>(config);
        other->SetPluginFolder(TestAppFolder());
        return other;
    }

    // Declared first: the apps still write to the journal while the manager is destroyed.
    QTemporaryDir journalFolder;
    // Also declared before the manager, which refers to it and is therefore destroyed first.
    FakeConfigManager config;
    std::unique_ptr<AppManager> manager = std::make_unique<AppManager>(config);
    int logStart = 0;
};

TEST_F(AppManagerTest, LoadsTheConfiguredAppsInListOrderAndInitialisesEach)
{
    config.appNames = QStringList{kGood, kSecond};

    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);

    const QList<IApp*> apps = manager->GetApps();
    ASSERT_EQ(apps.size(), 2);
    EXPECT_NE(apps[0], nullptr);
    EXPECT_NE(apps[1], nullptr);
    EXPECT_NE(apps[0], apps[1]);
    EXPECT_EQ(manager->GetApp(kGood), apps[0]);
    EXPECT_EQ(manager->GetAppByName(kSecond), apps[1]);
    EXPECT_EQ(manager->GetApp(QStringLiteral("unknown")), nullptr);
    EXPECT_EQ(Journal(), QStringList({Line("Initialize", kGood), Line("Initialize", kSecond)}));
}

TEST_F(AppManagerTest, FailingAppTakesThePartialStartDownAgain)
{
    // The failing app stands third, with one that would succeed behind it, so the journal shows
    // both the take-down of the earlier two and that the start goes no further.
    config.appNames = QStringList{kGood, kSecond, kFailing, kSilent};

    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmFailure);

    // The failed app is not terminated, the one after it never initialised.
    EXPECT_EQ(Journal(),
              QStringList({Line("Initialize", kGood), Line("Initialize", kSecond), Line("Initialize", kFailing),
                           Line("Terminate", kGood), Line("Terminate", kSecond)}));
    EXPECT_TRUE(manager->GetApps().isEmpty());
    EXPECT_EQ(manager->GetApp(kGood), nullptr);
    EXPECT_TRUE(NewLog().contains(QStringLiteral("App \"%1\" failed to initialise").arg(kFailing)));

    // Nothing is left to terminate, by Terminate or by the destructor.
    manager->Terminate();
    // Runs the destructor now, while the journal can still be checked. The count stays at the five
    // lines above: three Initialize and two Terminate.
    manager.reset();
    EXPECT_EQ(Journal().size(), 5);
}

TEST_F(AppManagerTest, SecondInitializeReturnsTheFirstResultWithoutLoadingOrInitialisingAgain)
{
    // Covers a successful and a failed start: a failure is remembered as well, and the failing app
    // is not tried a second time.
    for (const QStringList& names : {QStringList{kGood, kSecond}, QStringList{kFailing}}) {
        SCOPED_TRACE(names.join(QLatin1Char(',')).toStdString());
        manager = NewManager(names);
        const Mavix::Core::EQvmStatus first = manager->Initialize();
        const QList<IApp*> apps = manager->GetApps();
        // The journal keeps growing over both passes, so the second call is checked against a
        // snapshot and not against a fixed list.
        const QStringList journal = Journal();

        EXPECT_EQ(manager->Initialize(), first);

        EXPECT_EQ(manager->GetApps(), apps);
        EXPECT_EQ(Journal(), journal);
        manager->Terminate();
    }
}

TEST_F(AppManagerTest, DuplicateEntryOfOneLibraryIsSkipped)
{
    // Qt hands out one plug-in instance per library, so without the skip the same object would be
    // listed and initialised twice.
    config.appNames = QStringList{kGood, kGood};

    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);

    EXPECT_EQ(manager->GetApps().size(), 1);
    EXPECT_EQ(Journal(), QStringList({Line("Initialize", kGood)}));
}

// One library that cannot serve as an app, with the text the log must contain for it.
struct SkippedCase {
    const char* title;
    QString name;
    QString logged;
};

class AppManagerSkipTest : public AppManagerTest, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(AppManagerSkipTest, LibraryThatIsNoAppIsLoggedAndSkipped)
{
    // The unusable library comes first, so the good app can only be loaded if the manager carries
    // on after it.
    config.appNames = QStringList{GetParam().name, kGood};

    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);

    EXPECT_EQ(manager->GetApps(), QList<IApp*>({manager->GetApp(kGood)}));
    EXPECT_EQ(manager->GetApp(GetParam().name), nullptr);
    EXPECT_EQ(Journal(), QStringList({Line("Initialize", kGood)}));
    EXPECT_TRUE(NewLog().contains(GetParam().logged)) << NewLog().toStdString();
}

// The first library is a proper Qt plug-in with a different interface, so it gets the interface
// message; the other two already fail to load as plug-ins.
INSTANTIATE_TEST_SUITE_P(
    Libraries, AppManagerSkipTest,
    ::testing::Values(SkippedCase{"OtherInterface", kPlain, kIncompatible},
                      SkippedCase{"NoQtPlugin", kNotPlugin, QStringLiteral("Cannot load app \"%1\"").arg(kNotPlugin)},
                      SkippedCase{"Missing", kMissing, QStringLiteral("Cannot load app \"%1\"").arg(kMissing)}),
    [](const ::testing::TestParamInfo<SkippedCase>& info) { return std::string(info.param.title); });

// Names that must never reach the file system. For each name a working app
// library is put where the plain joining of folder and file name would lead
// (checked by loading it that way), so that a name let through would load.
class AppManagerRefusedNameTest : public AppManagerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The base goes first because it points the manager at the real test folder, which the
        // last line here replaces.
        AppManagerTest::SetUp();
        ASSERT_TRUE(layout.isValid());
        // The plug-in folder lies one level below the layout's root, so a name that climbs out of
        // it by one level still ends inside the temporary folder.
        pluginFolder = layout.filePath(QStringLiteral("plugins"));
        ASSERT_TRUE(QDir().mkpath(pluginFolder));
        manager->SetPluginFolder(pluginFolder);
    }

    // Creates the folders of the path as written (so that "x/.." resolves) and
    // copies the good app to where the path leads; only inside the layout.
    bool PlantAppAt(const QString& rawPath) const
    {
        const QString root = QDir(layout.path()).absolutePath();
        // Resolves ".." by text alone, which gives the place where the copy must lie. The slash
        // added to the root in the next check keeps out a sibling such as "/tmp/ab" when the root
        // is "/tmp/a".
        const QString target = QDir::cleanPath(rawPath);
        if (!target.startsWith(root + QLatin1Char('/')))
            return false;
        QString folder = root;
        // Takes the folders between the root and the file name. With root "/t" and path
        // "/t/plugins/sub/a.so" the last slash is at 14, so mid(3, 11) gives "plugins/sub".
        const QString rawFolders =
            rawPath.mid(root.size() + 1, rawPath.lastIndexOf(QLatin1Char('/')) - root.size() - 1);
        // Walks the unresolved path, since on Unix "x/.." can only be opened if "x" exists, even
        // though the two cancel out.
        for (const QString& part : rawFolders.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            folder += QLatin1Char('/') + part;
            // The result is ignored on purpose: mkdir also returns false for a folder that already
            // exists, such as "plugins" or any "..".
            QDir().mkdir(folder);
        }
        return QFile::copy(QDir(TestAppFolder()).filePath(AppManager::PluginFileName(kGood)), target);
    }

    QTemporaryDir layout;
    QString pluginFolder;
};

TEST_P(AppManagerRefusedNameTest, NameIsRefusedLoggedAndNeverLoaded)
{
    // The names are UTF-8 bytes, which matters for the one with an accented letter.
    const QString name = QString::fromUtf8(GetParam());
    const QString naivePath = QDir(pluginFolder).absolutePath() + QLatin1Char('/') + AppManager::PluginFileName(name);
    ASSERT_TRUE(PlantAppAt(naivePath)) << naivePath.toStdString();
    QPluginLoader naive(naivePath);
    // The control step: the planted library does load as an app from this path, so an empty app
    // list later can only come from the name being refused.
    ASSERT_NE(qobject_cast<IApp*>(naive.instance()), nullptr) << naive.errorString().toStdString();
    // Releases the control's hold on the library, so that the manager would have to load it by
    // itself.
    naive.unload();
    config.appNames = QStringList{name};

    // A refused name is skipped like an unusable library and does not fail the start.
    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);

    EXPECT_TRUE(manager->GetApps().isEmpty());
    EXPECT_TRUE(Journal().isEmpty());
    EXPECT_TRUE(NewLog().contains(QStringLiteral("Refused app name \"%1\"").arg(name))) << NewLog().toStdString();
}

// Covers climbing out, subfolders with either slash, a leading slash, a name with its suffix, the
// empty name, and a space, hyphen or non-ASCII letter. In the last one the escape \xa9 ends at
// "s", which is no hex digit; a letter from a to f there would become part of it.
INSTANTIATE_TEST_SUITE_P(Names, AppManagerRefusedNameTest,
                         ::testing::Values("../kvl_test_app_good", "x/../../kvl_test_app_good", "sub/kvl_test_app_good",
                                           "sub\\kvl_test_app_good", "/kvl_test_app_good", "kvl_test_app_good.so", "",
                                           "kvl test", "kvl-test", "kvl_t\xc3\xa9st"));

TEST_F(AppManagerTest, NoPluginFolderGivesErrorLoadsNothingAndCanBeRetried)
{
    config.appNames = QStringList{kGood};
    manager->SetPluginFolder(QDir(journalFolder.path()).filePath(QStringLiteral("no-such-folder")));

    // This is eQvmError, not the eQvmFailure of an app that fails to initialise. It is not
    // remembered either, so the second Initialize() below does the full work once the folder
    // exists.
    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmError);
    EXPECT_TRUE(manager->GetApps().isEmpty());
    EXPECT_TRUE(Journal().isEmpty());
    EXPECT_TRUE(NewLog().contains(QStringLiteral("Cannot create a plug-in loader for app \"%1\"").arg(kGood)));

    manager->SetPluginFolder(TestAppFolder());
    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(Journal(), QStringList({Line("Initialize", kGood)}));
}

TEST_F(AppManagerTest, EmptyAppListSucceedsWithoutAnyFolder)
{
    // The folder does not exist, yet the start succeeds, because without an app no library has to
    // be looked for.
    manager->SetPluginFolder(QDir(journalFolder.path()).filePath(QStringLiteral("no-such-folder")));

    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);
    EXPECT_TRUE(manager->GetApps().isEmpty());
    EXPECT_TRUE(manager->createCommands(nullptr).isEmpty());
}

TEST_F(AppManagerTest, CreateCommandsJoinsEachAppsCommandsInListOrder)
{
    // The app without commands stands in the middle, so it must neither end the joining nor leave
    // a gap.
    config.appNames = QStringList{kGood, kSilent, kSecond};
    manager->Initialize();
    // A made-up address that is only passed through. Each app journals it in hexadecimal, which is
    // why the lines below end in "c0de".
    const auto controller = reinterpret_cast<CmdsViewController*>(quintptr{0xc0de});

    const QList<CommandBase*> commands = manager->createCommands(controller);

    EXPECT_EQ(commands, QList<CommandBase*>({Tag(0x1001), Tag(0x2001), Tag(0x2002)}));
    // Skips the three Initialize lines, one per configured app.
    EXPECT_EQ(Journal().mid(3), QStringList({Line("createCommands", kGood) + QStringLiteral(" c0de"),
                                             Line("createCommands", kSilent) + QStringLiteral(" c0de"),
                                             Line("createCommands", kSecond) + QStringLiteral(" c0de")}));
}

TEST_F(AppManagerTest, CreateCommandsIsEmptyWhenTheAppsContributeNone)
{
    config.appNames = QStringList{kSilent};
    ASSERT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);

    EXPECT_TRUE(manager->createCommands(nullptr).isEmpty());
}

TEST_F(AppManagerTest, TerminateTerminatesEachAppOnceInListOrderAndUnloads)
{
    config.appNames = QStringList{kGood, kSecond};
    manager->Initialize();

    manager->Terminate();
    // The second call must find nothing to do; otherwise the journal would hold two more lines.
    manager->Terminate();

    EXPECT_EQ(Journal().mid(2), QStringList({Line("Terminate", kGood), Line("Terminate", kSecond)}));
    EXPECT_TRUE(manager->GetApps().isEmpty());
    EXPECT_EQ(manager->GetApp(kGood), nullptr);
    EXPECT_TRUE(manager->createCommands(nullptr).isEmpty());
}

TEST_F(AppManagerTest, InitializeAfterTerminateLoadsAndInitialisesAgain)
{
    config.appNames = QStringList{kGood};
    manager->Initialize();
    // Terminate() also clears the remembered result. Without it the next Initialize() would only
    // return the earlier success and load nothing.
    manager->Terminate();

    EXPECT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);

    EXPECT_NE(manager->GetApp(kGood), nullptr);
    EXPECT_EQ(Journal(), QStringList({Line("Initialize", kGood), Line("Terminate", kGood), Line("Initialize", kGood)}));
}

TEST_F(AppManagerTest, DestructorTerminatesOnlyWhenTerminateWasNotCalled)
{
    // The manager is a temporary and dies at the end of this statement, so its Terminate line is
    // already in the journal when the next line reads it.
    NewManager({kGood})->Initialize();
    EXPECT_EQ(Journal(), QStringList({Line("Initialize", kGood), Line("Terminate", kGood)}));

    auto terminated = NewManager({kSecond});
    terminated->Initialize();
    terminated->Terminate();
    terminated.reset();
    // Leaves out the two lines of the first manager. A destructor that terminated again would add
    // a third line here.
    EXPECT_EQ(Journal().mid(2), QStringList({Line("Initialize", kSecond), Line("Terminate", kSecond)}));
}

TEST(AppManagerFilesTest, PluginFileNameAddsThePlatformsPrefixAndSuffix)
{
#if defined(Q_OS_WIN)
    const QString expected = QStringLiteral("App_1.dll");
#elif defined(Q_OS_DARWIN)
    const QString expected = QStringLiteral("libApp_1.dylib");
#else
    const QString expected = QStringLiteral("libApp_1.so");
#endif
    EXPECT_EQ(AppManager::PluginFileName(QStringLiteral("App_1")), expected);
    // The counterpart of the refused names: letters, a digit and an underscore are accepted.
    EXPECT_TRUE(AppManager::IsSafeAppName(QStringLiteral("App_1")));
}

TEST(AppManagerFilesTest, PluginFolderDefaultsToTheProgramsFolder)
{
    FakeConfigManager config;
    AppManager manager(config);

    EXPECT_EQ(manager.GetPluginFolder(), QCoreApplication::applicationDirPath());
}

} // namespace
