// The update check against the development server's installer list: a newer
// build (full installer or patch), the same build, a spoiled list and a list
// whose links lead elsewhere; and the dialog that shows the outcome.
#include "CloudDevServerSupport.h"
#include "UpdateDialogSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <Mavix/Core/Dispatch.h>
#include <app_dashboard/CheckForUpdatesDialog.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/VersionUpdateNotification.h>
#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace Kvl::AppDashboard {
namespace {

using Kvl::TestSupport::CloudDevServer;

// One row of the list table: what the server answers, which build is installed, and what the check
// must make of the two. A null `list` and an empty one differ: null keeps the seed's list, while
// "" serves a file with nothing in it.
struct ListCase {
    const char* name;
    // The list the server answers; null: the installers of its seed.
    const char* list;
    const char* installed;
    // Empty when the list can't be read as a version, which is how a failed check shows.
    const char* latest;     // expected latest version
    const char* linkSuffix; // expected tail of the chosen link; null: the fallback link
};

const char* const kFallback = "https://downloads.example.test/kelvra";
// Longer than any answer the server holds back.
constexpr int kAnswerMs = 15000;

// Polls until the condition holds, running the event loop between looks so that network answers
// and timers can proceed. The condition is tested before the clock, so one that comes true during
// the last wait still counts as met.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

class UpdateCheckTest : public ::testing::TestWithParam<ListCase> {
protected:
    // Prepares the server once for the suite, without starting it; Serve() starts it for each test
    // or round. The services file, the certificate and the connectivity override are process-wide,
    // so they are in place before the first notifier is made.
    static void SetUpTestSuite()
    {
        s_server = new CloudDevServer(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
        // The three entries are the version, the full installer and the patch, in the order the
        // lists of the table below use.
        s_server->seedExtras =
            QJsonObject{{"installers", QJsonArray{"2.4.0.117", "Kelvra-2.4.0.117.sfx", "Kelvra-2.4.0.117.msp"}}};
        QString error;
        ASSERT_TRUE(s_server->Prepare(error)) << error.toStdString();
        // The deployment's settings hold the key the installer list is checked with.
        const QString ini = s_server->Folder() + QStringLiteral("/platform_services.ini");
        ASSERT_TRUE(s_server->WriteServicesIni(ini));
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Adds the server's certificate to the default configuration, so that requests made with
        // that default accept the server's own certificate.
        configuration.addCaCertificates(s_server->CertificatePath());
        QSslConfiguration::setDefaultConfiguration(configuration);
        // Fixes the connectivity answer for the suite, and TearDownTestSuite() lifts it again with
        // nullopt.
        Kvl::Platform::SetConnectivityOverride(true);
    }
    static void TearDownTestSuite()
    {
        Kvl::Platform::SetConnectivityOverride(std::nullopt);
        delete s_server;
        s_server = nullptr;
        QCoreApplication::setApplicationVersion(QString());
    }
    // Runs even when an ASSERT has left the test early. The tests that serve once per round also
    // stop the server themselves, since the next Serve() starts it anew.
    void TearDown() override { s_server->Stop(); }

    // Serves `list` (or the seed's) at the installer list's address, with the
    // further server arguments; the address.
    QString Serve(const char* list, QStringList arguments = {})
    {
        // This tests the pointer and not the text, so "" comes in here too: zero bytes written
        // equal a length of zero. The file closes at the end of the block, which puts its content
        // on disk before the server starts.
        if (list) {
            QFile file(m_folder.filePath(QStringLiteral("installers.txt")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(list) == qint64(qstrlen(list)));
            arguments << QStringLiteral("--answer") << QStringLiteral("/updates/installers.txt=") + file.fileName();
        }
        QString error;
        EXPECT_TRUE(s_server->Start(arguments, error)) << error.toStdString();
        return s_server->BaseUrl() + QStringLiteral("/updates/installers.txt");
    }

    static CloudDevServer* s_server;
    // New for each test. It is removed after TearDown() has stopped the server that answers from
    // it.
    QTemporaryDir m_folder;
};

CloudDevServer* UpdateCheckTest::s_server = nullptr;

TEST_P(UpdateCheckTest, ChoosesTheDownloadForTheInstalledBuild)
{
    const ListCase& c = GetParam();
    // The application version stands for the installed build, so it is set before the notifier is
    // asked.
    QCoreApplication::setApplicationVersion(QLatin1String(c.installed));
    VersionUpdateNotification notifier(nullptr, Serve(c.list), QLatin1String(kFallback));
    QString link;
    EXPECT_EQ(notifier.fetchLatestVersionAndUrl(link), QLatin1String(c.latest));
    EXPECT_EQ(notifier.getInstalledVersion(), QLatin1String(c.installed));
    if (c.linkSuffix) {
        // The lists name bare files, which are resolved against the list's own address:
        // "Kelvra-2.4.1.7.msp" becomes the server's "/updates/Kelvra-2.4.1.7.msp".
        EXPECT_TRUE(link.startsWith(s_server->BaseUrl())) << link.toStdString();
        EXPECT_TRUE(link.endsWith(QLatin1String(c.linkSuffix))) << link.toStdString();
    } else {
        EXPECT_EQ(link, QLatin1String(kFallback));
    }
    // After a fetch, the link to open is the very link the fetch handed out, fallback included.
    EXPECT_EQ(notifier.LinkToOpen(), link);
    const QString text = Resource::String::DASHBOARD_DOWNLOAD_NEWEST_VERSION_TEXT;
    EXPECT_EQ(notifier.NotificationText(), *c.latest ? text + QStringLiteral(" (%1)").arg(c.latest) : text);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UpdateCheckTest,
    ::testing::Values(ListCase{"NewerMinor", nullptr, "2.3.9.5", "2.4.0.117", "/updates/Kelvra-2.4.0.117.sfx"},
                      ListCase{"Same", nullptr, "2.4.0.3", "2.4.0.117", nullptr},
                      ListCase{"InstalledNewer", nullptr, "2.5.0.1", "2.4.0.117", nullptr},
                      ListCase{"OneStepBehind", "2.4.1.7\nKelvra-2.4.1.7.sfx\r\nKelvra-2.4.1.7.msp\n", "2.4.0.9",
                               "2.4.1.7", "/updates/Kelvra-2.4.1.7.msp"},
                      ListCase{"TwoStepsBehind", "  2.4.2.7 \nKelvra-2.4.2.7.sfx\nKelvra-2.4.2.7.msp\n", "2.4.0.9",
                               "2.4.2.7", "/updates/Kelvra-2.4.2.7.sfx"},
                      ListCase{"Malformed", "<html><body>Service unavailable</body></html>\n", "2.3.0.1", "", nullptr},
                      ListCase{"VersionWithALetter", "2.x.1\nKelvra-2.x.1.sfx\n", "2.3.0.1", "", nullptr},
                      ListCase{"Empty", "", "2.3.0.1", "", nullptr},
                      ListCase{"LinksElsewhere",
                               "9.0.0\nhttps://elsewhere.example/Kelvra-9.sfx\nfile:///tmp/Kelvra-9.msp\n", "2.3.0.1",
                               "9.0.0", nullptr},
                      ListCase{"PlainHttpLink", "9.0.0\nhttp://127.0.0.1/Kelvra-9.sfx\n", "2.3.0.1", "9.0.0", nullptr}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The dashboard's "Check for Updates..." dialog offers the download of a
// newer build, and only then; the same build is told to be up to date.
TEST_F(UpdateCheckTest, TheDashboardsDialogOffersOnlyANewerBuild)
{
    struct Case {
        const char* installed;
        bool offered;
    };
    for (const Case c : {Case{"2.3.9.5", true}, Case{"2.4.0.3", false}}) {
        QCoreApplication::setApplicationVersion(QLatin1String(c.installed));
        DashboardMainState state(nullptr);
        state.SetVersionNotification(new VersionUpdateNotification(nullptr, Serve(nullptr), QLatin1String(kFallback)));
        // The list is read without waiting.
        Testing::UpdateDialogReader dialog;
        // The reader exists before the dialog is asked for, so it is there whenever the dialog
        // opens. The call returns before the list has come, hence the wait that follows.
        state.showVersionDialog();
        EXPECT_TRUE(WaitFor([&] { return dialog.seen; }, kAnswerMs));
        s_server->Stop();
        ASSERT_TRUE(dialog.seen) << c.installed;
        EXPECT_EQ(dialog.offered, c.offered) << c.installed;
        // The latest version is shown in both rounds, even where no download is offered.
        EXPECT_EQ(dialog.latest, QStringLiteral("2.4.0.117"));
    }
}

// A list changed after signing, or not signed, is refused: the dialog says
// so, and offers no download.
TEST_F(UpdateCheckTest, TheDashboardsDialogTellsOfARefusedList)
{
    // The null round is the control: the same setup with an untouched list must be accepted. The
    // cast is needed because a bare nullptr has a type of its own, and the braced list must deduce
    // one type for its elements.
    for (const char* fault : {"tampered", "unsigned", static_cast<const char*>(nullptr)}) {
        const std::string name = fault ? fault : "signed";
        QCoreApplication::setApplicationVersion(QStringLiteral("2.3.9.5"));
        DashboardMainState state(nullptr);
        auto* notifier = new VersionUpdateNotification(
            nullptr,
            Serve(nullptr,
                  fault ? QStringList{QStringLiteral("--fault"), QStringLiteral("/updates/installers.txt=") + fault}
                        : QStringList{}),
            QLatin1String(kFallback));
        state.SetVersionNotification(notifier);
        Testing::UpdateDialogReader dialog;
        state.showVersionDialog();
        EXPECT_TRUE(WaitFor([&] { return dialog.seen; }, kAnswerMs)) << name;
        s_server->Stop();
        ASSERT_TRUE(dialog.seen) << name;
        // The refusal is asked of the notifier as well as read from the dialog, so a list that
        // merely failed to arrive wouldn't pass for a refused one.
        EXPECT_EQ(notifier->ListRefused(), fault != nullptr) << name;
        EXPECT_EQ(dialog.offered, fault == nullptr) << name;
        EXPECT_EQ(dialog.buttonText,
                  (fault ? Resource::String::UPDATE_CHECK_REFUSED_TEXT : Resource::String::UPDATE_CHECK_UPDATE_TEXT)
                      .toString())
            << name;
    }
}

// The page tells of a newer build by itself, once, with the notification
// whose click opens the download; the same build is not told about.
TEST_F(UpdateCheckTest, TheDashboardShowsTheNotificationOnlyForANewerBuild)
{
    struct Case {
        const char* installed;
        bool shown;
    };
    // Here the second build equals the listed one in all four numbers.
    for (const Case c : {Case{"2.3.9.5", true}, Case{"2.4.0.117", false}}) {
        QCoreApplication::setApplicationVersion(QLatin1String(c.installed));
        QStackedWidget window;
        auto* controller = new DashboardVC(); // the view owns it
        // A QPointer turns null once the view is deleted, so it can't be left dangling.
        QPointer<DashboardView> view = controller->getView();
        ASSERT_TRUE(view->Initialize(&window));
        auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
        ASSERT_NE(state, nullptr);
        auto* notifier = new VersionUpdateNotification(controller, Serve(nullptr), QLatin1String(kFallback));
        // The notifier has to be set before CheckForNewerBuild(), so that the check asks this
        // server's list.
        state->SetVersionNotification(notifier);
        window.addWidget(view);
        window.resize(1000, 700);
        window.show();
        state->CheckForNewerBuild();
        EXPECT_TRUE(WaitFor([&] { return !state->IsAwaitingAnswers(); }, kAnswerMs));
        // The answer being in doesn't mean the page has changed yet. The main queue is drained and
        // events run a little longer before the label is looked for.
        Mavix::Core::Testing::drainMainQueue(2000);
        QTest::qWait(100);
        auto* label = view->findChild<QLabel*>(QStringLiteral("notification_label"));
        // A label that was never made and one that is hidden both count as not shown.
        EXPECT_EQ(label != nullptr && label->isVisible(), c.shown) << c.installed;
        if (c.shown && label != nullptr) {
            EXPECT_EQ(label->text(), notifier->NotificationText());
            EXPECT_TRUE(label->text().contains(QStringLiteral("2.4.0.117")));
        }
        s_server->Stop();
        // The view goes while the window still lives. A deleted widget leaves its parent, so the
        // window doesn't delete it again.
        delete view.data();
    }
}

// A list that is slow to come holds neither the page nor the menu's dialog:
// both ask and return, and the notification and the dialog follow the answer.
TEST_F(UpdateCheckTest, ASlowListHoldsNothing)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.9.5"));
    QStackedWidget window;
    auto* controller = new DashboardVC(); // the view owns it
    QPointer<DashboardView> view = controller->getView();
    ASSERT_TRUE(view->Initialize(&window));
    auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
    ASSERT_NE(state, nullptr);
    // The fault keeps the list back, which leaves time to ask several times before the answer.
    const QString list = Serve(nullptr, {QStringLiteral("--fault"), QStringLiteral("/updates/installers.txt=slow")});
    state->SetVersionNotification(new VersionUpdateNotification(controller, list, QLatin1String(kFallback)));
    window.addWidget(view);
    window.resize(1000, 700);
    window.show();

    QElapsedTimer clock;
    clock.start();
    // Three requests in a row, one for the page and two for the dialog. Together they must return
    // within 500 ms, well short of the 2000 ms the answer is shown to take further down.
    state->CheckForNewerBuild();
    state->showVersionDialog();
    state->showVersionDialog();
    EXPECT_LT(clock.elapsed(), 500) << "the check waited for the list";
    // The event loop hasn't run since the requests, so the answer can't have been handled yet.
    EXPECT_TRUE(state->IsAwaitingAnswers());
    int dialogs = 0;
    // Keeps one dialog from being counted at each tick. As a QPointer it clears itself when that
    // dialog is destroyed, so a later dialog at the same address would still count as new.
    QPointer<CheckForUpdatesDialog> last;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CheckForUpdatesDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == last)
            return;
        last = dialog;
        ++dialogs;
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label_latest"))->text(), QStringLiteral("2.4.0.117"));
        // Closing the dialog makes room for a second one, which would then become the active modal
        // widget and be counted.
        dialog->reject();
    });
    look.start(20);
    ASSERT_TRUE(WaitFor([&] { return dialogs > 0; }, kAnswerMs));
    // The clock has run since before the first request, so this proves that the list really was
    // late and the short return above was no accident of a fast answer.
    EXPECT_GE(clock.elapsed(), 2000);
    // With a look every 20 ms, this leaves about fifteen more chances to find a second dialog.
    QTest::qWait(300);
    EXPECT_EQ(dialogs, 1) << "asked twice while the list was read, one dialog follows";
    auto* label = view->findChild<QLabel*>(QStringLiteral("notification_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("2.4.0.117")));
    s_server->Stop();
    delete view.data();
}

TEST(UpdateCheckNoServerTest, AnUnreachableListIsAFailedCheck)
{
    // Nothing is expected to listen on port 1, so the request fails without a server of the test.
    // No fixture cleans up here, so the version is reset at the end by hand.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.0"));
    VersionUpdateNotification notifier(nullptr, QStringLiteral("https://127.0.0.1:1/updates/installers.txt"),
                                       QStringLiteral("file:///etc/passwd"));
    QString link;
    EXPECT_TRUE(notifier.fetchLatestVersionAndUrl(link).isEmpty());
    // With a web address as the fallback, a failed check still leaves that address to open, as the
    // "Malformed" row shows. A file: address leaves nothing.
    EXPECT_TRUE(notifier.LinkToOpen().isEmpty()) << "a fallback that is no web address is never opened";
    QCoreApplication::setApplicationVersion(QString());
}

// What SetVersions() is given, and the button's text and state that must follow. The text is held
// by pointer to the resource and turned into a string only when the test compares it.
struct DialogCase {
    const char* installed;
    const char* latest;
    bool offered;
    const Resource::Text* text;
    bool enabled;
};

class CheckForUpdatesDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(CheckForUpdatesDialogTest, ShowsBothVersionsAndTheOutcome)
{
    const DialogCase& c = GetParam();
    CheckForUpdatesDialog dialog;
    dialog.SetVersions(QLatin1String(c.installed), QLatin1String(c.latest), c.offered);
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("update_button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), c.text->toString());
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label_installed"))->text(), QLatin1String(c.installed));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label_latest"))->text(), QLatin1String(c.latest));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
}

// An empty version on either side means a failed check, even when `offered` is true, as in the
// second row. The third row shows that the dialog doesn't compare versions itself: 1.2.4 is newer
// than 1.2.3, yet with `offered` false it reports being up to date.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CheckForUpdatesDialogTest,
    ::testing::Values(DialogCase{"1.2.3", "", false, &Resource::String::UPDATE_CHECK_FAILED_TEXT, false},
                      DialogCase{"", "1.2.3", true, &Resource::String::UPDATE_CHECK_FAILED_TEXT, false},
                      DialogCase{"1.2.3", "1.2.4", false, &Resource::String::UPDATE_CHECK_UP_TO_DATE_TEXT, false},
                      DialogCase{"1.2.3", "1.2.4", true, &Resource::String::UPDATE_CHECK_UPDATE_TEXT, true}));

TEST(CheckForUpdatesDialogButtonsTest, UpdateEmitsOnceAndBothButtonsReject)
{
    CheckForUpdatesDialog dialog;
    dialog.SetVersions(QStringLiteral("1.2.3"), QStringLiteral("1.2.4"), true);
    QSignalSpy update(&dialog, &CheckForUpdatesDialog::Update);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("update_button"))->click();
    EXPECT_EQ(update.count(), 1);
    // The update button rejects the dialog as well, so it is the Update signal, and not the result
    // code, that tells of the choice.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // Rejecting only hides the dialog, so the same object can be shown again for the close button.
    // The count staying at 1 shows that closing emits no Update.
    dialog.show();
    dialog.findChild<QToolButton*>(QStringLiteral("close_button"))->click();
    EXPECT_EQ(update.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace Kvl::AppDashboard
