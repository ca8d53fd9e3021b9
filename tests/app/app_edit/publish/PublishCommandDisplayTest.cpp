// Publishing from the editor under a display: the "Publish to gallery"
// command with its consent and confirmation, the sign-in against the
// development server, the panel's screenshot and the gallery's answer, with
// pictures of the flyout and of the success dialog taken off the X screen
// into artifacts/app_edit of the build folder.
#include "../../app_service/cloud/PhotoSceneServerFixture.h"
#include "../../app_service/cloud/ProgramSessionSupport.h"
#include "../support/EditorDisplayFixture.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_edit/publish/PublishTermsOfService.h>
#include <app_edit/publish/PublishToGalleryCommand.h>
#include <app_edit/publish/PublishToGalleryFlyout.h>
#include <app_edit/publish/PublishToVyzoCommand.h>
#include <app_service/cloud/GalleryWebApiWrapper.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace Kvl::AppEdit {
namespace {

using Gallery = Kvl::Services::GalleryWebApiWrapper;
using Kvl::Services::CloudPlatformSession;
using Kvl::Services::CloudService;

// The session belongs to the process-wide CloudService, so its sign-in state outlives a single
// test. SignIn() builds on this and returns at once when an earlier test left the account signed
// in.
CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

// The widget as the X screen shows it.
QImage FromScreen(const QWidget& widget)
{
    // The pause lets pending painting reach the screen. grabWindow with window 0 copies the screen
    // itself at the widget's global position, so a window lying over the widget appears in the
    // picture too. That is why the widget must be visible and in front when this is called.
    Kvl::TestSupport::Pump(100);
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), widget.width(), widget.height()).toImage();
}

// How the person answers the publication's questions.
struct Answers {
    // The tests fill this struct by position: Answers{true, false, true} means consent given,
    // publication refused, sign-in accepted. Changing the order of the fields would change what
    // those tests answer and would still compile.
    bool consent = true; // Submit, else Cancel
    bool publish = true; // Yes, else No
    bool signIn = true;  // signs in with the account, else cancels
};

// Answers every dialog shown while it lives and notes which came: "consent",
// "confirm", "signin", or "message:" with the dialog's texts. A message is
// pictured under `pictureName` when set, and "Launch Gallery" is pressed.
class DialogAnswerer {
public:
    // Answers come from a timer because the dialogs hold up the call that opens them: in the
    // viewer test trigger() returns with the question already answered. Timer ticks still arrive
    // in such a nested event loop. The object must therefore exist before the action that raises a
    // dialog, and two of them must not live at once, or both would answer.
    DialogAnswerer(const Answers& answers, const Kvl::TestSupport::CloudSeedAccount& account)
        : m_answers(answers), m_account(account)
    {
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }

    // Entries stand in the order the dialogs were answered. A launched message leaves two entries,
    // so a successful publication with the consent already kept gives "confirm", "message:..." and
    // "launched:...".
    QStringList seen;
    // Used up by the first message: AnswerTaskDialog clears it after the picture, so a later
    // message does not overwrite the file.
    QString pictureName;
    // Pictures of the consent and of the question, once each, when set.
    QString questionsPictureName;

private:
    void Tick()
    {
        // FromScreen() pumps events while a dialog is being answered, so the timer can fire again
        // inside a running Tick. The guard drops that inner tick, which would otherwise answer the
        // same dialog a second time. It also means that no dialog is answered until the current
        // Tick has returned.
        if (m_busy)
            return;
        m_busy = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            // The consent and the task dialogs are told apart by type, the sign-in window by its
            // object name. A visible window that matches none of the three is left alone.
            if (auto* consent = qobject_cast<PublishTermsOfService*>(widget))
                AnswerConsent(*consent);
            else if (auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(widget))
                AnswerTaskDialog(*dialog);
            else if (widget->objectName() == QLatin1String("osws_login_dialog"))
                AnswerSignIn(*widget);
        }
        m_busy = false;
    }

    // Acts on a window only once it has stood a tick, so that it is painted.
    bool Settled(QWidget& widget)
    {
        // The first tick that sees a window only remembers it, and the next one, about 30 ms
        // later, lets the caller act. One window is remembered at a time, so another window asking
        // in between starts the wait again.
        if (m_standing != &widget) {
            m_standing = &widget;
            return false;
        }
        // Forgotten once it may be acted on, so that the same dialog object shown again has to
        // stand a tick again.
        m_standing = nullptr;
        return true;
    }

    void AnswerConsent(PublishTermsOfService& dialog)
    {
        if (!Settled(dialog))
            return;
        seen << QStringLiteral("consent");
        KeepQuestion(dialog, QStringLiteral("-consent"));
        if (m_answers.consent) {
            // The box is ticked before the button is pressed because click() does nothing on a
            // disabled button, and the consent has to be given by the time it is submitted.
            dialog.findChild<QCheckBox*>(QStringLiteral("chkbox_tac"))->setChecked(true);
            dialog.findChild<QPushButton*>(QStringLiteral("button_submit"))->click();
        } else {
            dialog.findChild<QPushButton*>(QStringLiteral("button_cancel"))->click();
        }
    }

    void AnswerTaskDialog(Kvl::UiBase::TaskDialog& dialog)
    {
        if (!Settled(dialog))
            return;
        // The question's widget has no meta-object of its own: found by name.
        if (dialog.findChild<QWidget*>(QStringLiteral("PublishToGalleryTermsOfUse")) != nullptr) {
            seen << QStringLiteral("confirm");
            KeepQuestion(dialog, QStringLiteral("-confirm"));
            ClickButton(dialog, m_answers.publish ? QStringLiteral("Yes") : QStringLiteral("No"));
            return;
        }
        // The texts of all non-empty labels are joined in the order findChildren returns them:
        // labels "A", "" and "B" give "message:A|B". Tests look for a sentence with contains(), so
        // further labels in the dialog do not disturb them.
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        seen << QStringLiteral("message:") + texts.join(QLatin1Char('|'));
        // Taken before any button is pressed, while the dialog is still on the screen.
        if (!pictureName.isEmpty()) {
            Kvl::TestSupport::Keep(FromScreen(dialog), pictureName);
            pictureName.clear();
        }
        // A message that offers a launch button is left through it, which is how the links reach
        // LinkCatcher. A message without one, such as a cancellation or a failure, falls through
        // to the close button below.
        for (const QString& launch : {QStringLiteral("Launch Gallery"), QStringLiteral("Launch Vyzo")}) {
            if (ClickButton(dialog, launch)) {
                seen << QStringLiteral("launched:") + launch;
                return;
            }
        }
        dialog.on_closebutton_clicked();
    }

    void AnswerSignIn(QWidget& dialog)
    {
        if (!Settled(dialog))
            return;
        seen << QStringLiteral("signin");
        // Cancelling leaves both fields untouched. Otherwise the account's credentials are filled
        // in before the button is pressed, so the dialog performs a real sign-in against the
        // server.
        if (!m_answers.signIn) {
            dialog.findChild<QPushButton*>(QStringLiteral("osws_cancel"))->click();
            return;
        }
        dialog.findChild<QLineEdit*>(QStringLiteral("osws_email"))->setText(m_account.email);
        dialog.findChild<QLineEdit*>(QStringLiteral("osws_password"))->setText(m_account.password);
        dialog.findChild<QPushButton*>(QStringLiteral("osws_signin"))->click();
    }

    void KeepQuestion(QWidget& dialog, const QString& suffix)
    {
        // Each suffix is pictured once per answerer. With "publish-to-gallery" as the name, the
        // files are "publish-to-gallery-consent" and "publish-to-gallery-confirm", and the
        // question of a second publication leaves the first picture as it is.
        if (questionsPictureName.isEmpty() || m_questionsKept.contains(suffix))
            return;
        m_questionsKept << suffix;
        Kvl::TestSupport::Keep(FromScreen(dialog), questionsPictureName + suffix);
    }

    static bool ClickButton(QWidget& dialog, const QString& text)
    {
        // The text must match exactly and the button must be visible, so a hidden "Launch Gallery"
        // does not count as offered. False tells the caller that nothing was pressed.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == text) {
                button->click();
                return true;
            }
        }
        return false;
    }

    Answers m_answers;
    Kvl::TestSupport::CloudSeedAccount m_account;
    QTimer m_timer;
    // A QPointer turns null when its window is destroyed, so a new dialog created at the same
    // address is not taken for one that has already stood a tick.
    QPointer<QWidget> m_standing;
    QStringList m_questionsKept;
    bool m_busy = false;
};

} // namespace

// Takes the links the panel hands the desktop instead of a browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so it has to stay a
    // slot called "open" that takes a QUrl. Renaming it would still compile, but no link would
    // arrive here.
    void open(const QUrl& url) { opened << url; }
};

namespace {

class PublishCommandDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    PublishCommandDisplayTest() : EditorDisplayFixture(QSize(1200, 800)) {}

    // One server for the binary: the storage library reads its addresses once a process.
    static void SetUpTestSuite()
    {
        // The server has to be running before the session is initialised, because its addresses
        // are read at that point and kept for the life of the process. The tests share it and
        // nothing here empties it between them, so each test publishes under a title of its own.
        s_server = new Kvl::Services::Test::PhotoSceneServer();
        QString error;
        ASSERT_TRUE(s_server->Start({}, error)) << error.toStdString();
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(Session().Initialize());
    }

    static void TearDownTestSuite()
    {
        // The sign-out comes first, while the server is still there to answer it.
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in the base class only returns from the base's SetUp. Without the check
        // below, this function would go on with an editor that was never set up.
        EditorDisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        Gallery::SetAddressesForTesting(s_server->server.BaseUrl(), s_server->server.BaseUrl());
        // Only https links are diverted to the catcher. The viewer test receives a link that
        // starts with the development server's address, so that server has to be reached over
        // https.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
        // The consent lives in QSettings, which outlasts a test and even the process. Each test
        // starts without it and calls GiveConsent() when the consent question is not its subject.
        ForgetConsent();
        ASSERT_TRUE(SignIn());
        open(bunnyPackage());
        publish = qobject_cast<PublishToGalleryCommand*>(command(PublishToGalleryCommand::className()));
        ASSERT_NE(publish, nullptr);
    }

    void TearDown() override
    {
        // The handler refers to the member `links`, which is destroyed with the fixture right
        // after this, so it has to be taken out first.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // Set back here as well as at the end of the failure test, because an ASSERT that fails
        // there leaves the test before it restores the addresses.
        Gallery::SetAddressesForTesting(s_server->server.BaseUrl(), s_server->server.BaseUrl());
        EditorDisplayFixture::TearDown();
    }

    static bool SignIn()
    {
        if (Session().IsLoggedIn())
            return true;
        // A sign-out revokes its token in the background; it ends before the next sign-in.
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
        Mavix::Core::Testing::drainMainQueue(5000);
        std::wstring errorText;
        // Two steps in a fixed order: the web services first take the password, then the session
        // logs in on top of that. If the first step fails, the second is not tried and false is
        // returned.
        return Ostrel::WebServices::WebServicesManager::GetInstance().LoginWithPassword(
                   s_server->server.account.email.toStdWString(), s_server->server.account.password.toStdWString(),
                   errorText)
               && Session().Login(false);
    }

    static QString ConsentKey()
    {
        return Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/') + Kvl::Utilities::CFG_ELEM_PUBLISH_TO_VYZO_TOS;
    }
    // The key is removed, not set to false: the tests take a missing key to mean that no consent
    // was given, and check it with contains().
    static void ForgetConsent() { QSettings().remove(ConsentKey()); }
    static void GiveConsent() { QSettings().setValue(ConsentKey(), true); }

    // Opens the flyout and waits for its screenshot.
    void begin()
    {
        // The spy is created before the command is triggered, so a screenshot taken while
        // trigger() still runs is counted. The ASSERTs in this helper end only the helper, not the
        // test that called it.
        QSignalSpy shot(publish->panel(), &PublishToGalleryFlyout::ScreenshotTaken);
        publish->trigger();
        Settle();
        Kvl::UiBase::FlyoutBase* frame = publish->flyout();
        ASSERT_NE(frame, nullptr);
        if (!frame->isVisible()) {
            frame->show();
            Settle();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shot.isEmpty(); }, kWaitMs));
        EXPECT_TRUE(shot.first().at(0).toBool()) << "the view was photographed";
    }

    QPushButton* applyButton() const
    {
        return publish->flyout()->findChild<QPushButton*>(QStringLiteral("apply_button"));
    }
    QLineEdit* titleEdit() const
    {
        return publish->panel()->findChild<QLineEdit*>(QStringLiteral("lineEdit_projecttitle"));
    }

    // Presses "Publish to gallery" and lets the answered questions and what
    // follows them run for `settleMs`, or until the publication has ended.
    void press(QSignalSpy& ended, int settleMs = 1500)
    {
        // The slot is called directly, so it runs whatever state the button is in. The result of
        // the wait is dropped on purpose: when a question is refused no end ever comes, and the
        // full 1.5 seconds pass as the time in which nothing may happen.
        publish->flyout()->on_apply_button_clicked();
        (void)QTest::qWaitFor([&] { return !ended.isEmpty(); }, settleMs);
    }

    static QList<Gallery::ProjectLink> ProjectsTitled(const QString& title)
    {
        // Filtering by title keeps out the projects that other tests left on the shared server.
        QList<Gallery::ProjectLink> found;
        Gallery gallery;
        for (const Gallery::ProjectLink& project : gallery.GetExistingProjects()) {
            if (project.info.title == title)
                found << project;
        }
        return found;
    }

    static Kvl::Services::Test::PhotoSceneServer* s_server;
    PublishToGalleryCommand* publish = nullptr;
    LinkCatcher links;
};

Kvl::Services::Test::PhotoSceneServer* PublishCommandDisplayTest::s_server = nullptr;

TEST_F(PublishCommandDisplayTest, APublicationFromTheEditorAppearsInTheGallery)
{
    EXPECT_EQ(publish->text(), QStringLiteral("Publish to gallery"));
    EXPECT_EQ(command(PublishToVyzoCommand::className()), nullptr) << "the gallery's by default, never both";
    DialogAnswerer answerer(Answers{}, s_server->server.account);
    answerer.pictureName = QStringLiteral("publish-to-gallery-success");
    answerer.questionsPictureName = QStringLiteral("publish-to-gallery");
    begin();
    PublishToGalleryFlyout* panel = publish->panel();
    // CoverPicture() gives the path of the screenshot, which is loaded here. In a 1280 by 720
    // picture, (640, 360) is the centre and (2, 2) lies in a corner; equal colours there would
    // mean a view photographed without its model.
    const QImage cover(panel->CoverPicture());
    ASSERT_FALSE(cover.isNull());
    EXPECT_EQ(cover.size(), QSize(1280, 720));
    EXPECT_EQ(qAlpha(cover.pixel(0, 0)), 255) << "the screenshot lies on white";
    EXPECT_NE(cover.pixel(640, 360), cover.pixel(2, 2)) << "the model is in the picture";

    EXPECT_FALSE(applyButton()->isEnabled()) << "no title yet";
    QTest::keyClicks(titleEdit(), QStringLiteral("Bunny from the editor"));
    EXPECT_TRUE(applyButton()->isEnabled());
    panel->findChild<QLineEdit*>(QStringLiteral("lineEdit_tags"))->setText(QStringLiteral("grid, flat"));
    Kvl::TestSupport::Keep(FromScreen(*publish->flyout()), QStringLiteral("publish-to-gallery-flyout"));

    QSignalSpy started(panel, &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(panel, &PublishToGalleryFlyout::PublishCompleted);
    // The disabled state lasts only while the publication runs, so it is sampled inside the wait's
    // condition. Checked after the wait, the command might already be enabled again.
    bool offWhilePublishing = false;
    publish->flyout()->on_apply_button_clicked();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!started.isEmpty() && ended.isEmpty() && !publish->isEnabled())
                offWhilePublishing = true;
            return !ended.isEmpty();
        },
        kWaitMs));
    ASSERT_TRUE(ended.first().at(0).toBool()) << panel->LastResult().details.toStdString();
    EXPECT_TRUE(offWhilePublishing) << "the publish command is off while it runs";
    // Three entries are enough to wait for, although the fourth is read below: the message and its
    // launch are noted within one Tick, and this condition is not evaluated until that Tick has
    // returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 3; }, 10000));
    EXPECT_EQ(answerer.seen.mid(0, 2), (QStringList{QStringLiteral("consent"), QStringLiteral("confirm")}));
    EXPECT_TRUE(answerer.seen.at(2).contains(QStringLiteral("Model has been published successfully.")))
        << answerer.seen.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(answerer.seen.value(3), QStringLiteral("launched:Launch Gallery"));
    EXPECT_TRUE(QSettings().value(ConsentKey()).toBool()) << "the consent is kept";

    const QList<Gallery::ProjectLink> projects = ProjectsTitled(QStringLiteral("Bunny from the editor"));
    ASSERT_EQ(projects.size(), 1);
    // No category is chosen in this test, so 1 is the form's default. The tags arrive split at the
    // comma but not trimmed: "grid, flat" becomes "grid" and " flat".
    EXPECT_EQ(projects[0].info.categoryId, 1);
    EXPECT_EQ(projects[0].info.tags, (QStringList{QStringLiteral("grid"), QStringLiteral(" flat")}));
    EXPECT_FALSE(projects[0].imageUrl.isEmpty()) << "the screenshot is the cover";
    // "Launch Gallery" opens the project, signed for the browser.
    ASSERT_EQ(links.opened.size(), 1);
    // The query is cut from the opened link but not from the project's, so the address the gallery
    // lists has to be without a query for the two to match.
    EXPECT_EQ(links.opened[0].adjusted(QUrl::RemoveQuery), QUrl(projects[0].url));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !publish->flyout()->isVisible() && publish->isEnabled(); }, 10000))
        << "the flyout closes and the command returns";

    // The next publication asks only whether to publish.
    answerer.seen.clear();
    begin();
    QTest::keyClicks(titleEdit(), QStringLiteral("Second grid"));
    // A new spy is needed because `ended` still holds the first publication's signal and would end
    // the wait at once.
    QSignalSpy endedAgain(panel, &PublishToGalleryFlyout::PublishCompleted);
    publish->flyout()->on_apply_button_clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !endedAgain.isEmpty(); }, kWaitMs));
    EXPECT_EQ(answerer.seen.value(0), QStringLiteral("confirm"));
}

// A refused consent or a "No" to the question publishes nothing and keeps
// the flyout open; only an accepted consent is kept.
TEST_F(PublishCommandDisplayTest, ARefusedQuestionPublishesNothing)
{
    // In the first row the refused consent ends the matter, so the publish answer is never used
    // and "confirm" is not expected. In the second the consent stays kept although the publication
    // itself is refused.
    const struct {
        bool consent;
        bool publish;
        QStringList asked;
        bool consentKept;
    } cases[] = {
        {false, true, {QStringLiteral("consent")}, false},
        {true, false, {QStringLiteral("consent"), QStringLiteral("confirm")}, true},
    };
    begin();
    // The button that opens the flyout, as the action panel's would.
    Kvl::UiBase::ToolButton button;
    publish->flyout()->SetToolButton(&button);
    QTest::keyClicks(titleEdit(), QStringLiteral("Never published"));
    for (const auto& c : cases) {
        // Makes the rounds independent: a consent kept by one would silence the consent question
        // in the next.
        ForgetConsent();
        DialogAnswerer answerer(Answers{c.consent, c.publish, true}, s_server->server.account);
        QSignalSpy started(publish->panel(), &PublishToGalleryFlyout::PublishInitiated);
        QSignalSpy ended(publish->panel(), &PublishToGalleryFlyout::PublishCompleted);
        press(ended);
        EXPECT_EQ(answerer.seen, c.asked);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(QSettings().contains(ConsentKey()), c.consentKept);
        EXPECT_TRUE(publish->flyout()->isVisible()) << "the flyout stays open";
        EXPECT_TRUE(publish->isEnabled());
        // The questions' clicks were kept from the button only while they were asked.
        EXPECT_FALSE(button.IsClickedHandlerSuppressed());
    }
    // Refused once, asked again.
    ForgetConsent();
    DialogAnswerer answerer(Answers{false, true, true}, s_server->server.account);
    QSignalSpy ended(publish->panel(), &PublishToGalleryFlyout::PublishCompleted);
    press(ended);
    EXPECT_EQ(answerer.seen, QStringList{QStringLiteral("consent")});
    EXPECT_TRUE(ProjectsTitled(QStringLiteral("Never published")).isEmpty());
    // The button is a local of this test while the flyout belongs to the fixture, so the flyout
    // has to let go of it before it is destroyed.
    publish->flyout()->SetToolButton(nullptr);
}

// Signed out, Apply asks for the sign-in first: cancelled, nothing happens
// and nothing is told; signed in against the server, the publication goes on.
TEST_F(PublishCommandDisplayTest, SignedOutAsksToSignInFirst)
{
    // With the consent already kept, the confirmation is the first question, and the expected
    // lists contain just "confirm" and "signin".
    GiveConsent();
    ASSERT_TRUE(Session().Logout());
    ASSERT_FALSE(Session().IsLoggedIn());
    begin();
    QTest::keyClicks(titleEdit(), QStringLiteral("Signed in on the way"));
    QSignalSpy started(publish->panel(), &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(publish->panel(), &PublishToGalleryFlyout::PublishCompleted);
    {
        // The inner scope ends this answerer before the next one is created. Were both alive, the
        // first would go on cancelling the sign-in that the second is meant to complete.
        DialogAnswerer answerer(Answers{true, true, false}, s_server->server.account);
        press(ended);
        EXPECT_EQ(answerer.seen, (QStringList{QStringLiteral("confirm"), QStringLiteral("signin")}));
        EXPECT_TRUE(started.isEmpty());
        EXPECT_FALSE(Session().IsLoggedIn());
        EXPECT_TRUE(publish->flyout()->isVisible());
    }
    DialogAnswerer answerer(Answers{}, s_server->server.account);
    press(ended, kWaitMs);
    // The same spy covers both rounds, so a size of one also shows that the cancelled round never
    // reported an end.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended.first().at(0).toBool()) << publish->panel()->LastResult().details.toStdString();
    EXPECT_TRUE(Session().IsLoggedIn());
    EXPECT_EQ(answerer.seen.mid(0, 2), (QStringList{QStringLiteral("confirm"), QStringLiteral("signin")}));
    EXPECT_EQ(ProjectsTitled(QStringLiteral("Signed in on the way")).size(), 1);
}

// The flyout's Cancel shows only while a publication runs; pressed, it stops
// the publication: told as cancelled (no error), nothing in the gallery, the
// command back and the Cancel hidden again.
TEST_F(PublishCommandDisplayTest, TheFlyoutsCancelStopsTheRunningPublication)
{
    GiveConsent();
    begin();
    auto* cancel = publish->flyout()->findChild<QPushButton*>(QStringLiteral("cancel_button"));
    ASSERT_NE(cancel, nullptr);
    // isHidden() tells whether the button itself was hidden, apart from whether its parents are
    // shown. That keeps the check about the button and not about the flyout.
    EXPECT_TRUE(cancel->isHidden()) << "nothing to cancel yet";
    QTest::keyClicks(titleEdit(), QStringLiteral("Cancelled bunny"));
    DialogAnswerer answerer(Answers{}, s_server->server.account);
    answerer.pictureName = QStringLiteral("publish-to-gallery-cancelled");
    PublishToGalleryFlyout* panel = publish->panel();
    QSignalSpy started(panel, &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(panel, &PublishToGalleryFlyout::PublishCompleted);
    publish->flyout()->on_apply_button_clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, kWaitMs));
    // From here until the click the publication has to be still running. The picture taken below
    // alone lets 100 ms pass, so steps added in between eat into that time.
    ASSERT_TRUE(ended.isEmpty()) << "the bunny is still being packed or sent";
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(panel->IsPublishing());
    Kvl::TestSupport::Keep(FromScreen(*publish->flyout()), QStringLiteral("publish-to-gallery-publishing"));
    EXPECT_FALSE(applyButton()->isEnabled());
    EXPECT_FALSE(titleEdit()->isEnabled()) << "the form is the running publication's";
    // A real mouse click, unlike the direct slot call used for Apply, also goes through the
    // button's enabled state and its connection.
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, kWaitMs));
    EXPECT_FALSE(ended.first().at(0).toBool());
    EXPECT_TRUE(panel->LastResult().cancelled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 2; }, 10000));
    EXPECT_EQ(answerer.seen.at(0), QStringLiteral("confirm"));
    EXPECT_TRUE(answerer.seen.at(1).contains(QStringLiteral("Publication cancelled.")))
        << answerer.seen.join(QLatin1Char('/')).toStdString();
    EXPECT_FALSE(answerer.seen.at(1).contains(QStringLiteral("Failed")));
    EXPECT_TRUE(ProjectsTitled(QStringLiteral("Cancelled bunny")).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return publish->isEnabled(); }, 10000)) << "the command returns";
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(titleEdit()->isEnabled());
}

// A gallery that answers with an error: its reason is shown and nothing is published.
TEST_F(PublishCommandDisplayTest, AServerFailureIsShownWithItsReason)
{
    GiveConsent();
    // The server keeps running and the account stays signed in; only the path is one it does not
    // serve. The failure therefore comes from the gallery's answer and not from the sign-in.
    Gallery::SetAddressesForTesting(s_server->server.BaseUrl() + QStringLiteral("/gone"),
                                    s_server->server.BaseUrl() + QStringLiteral("/gone"));
    begin();
    QTest::keyClicks(titleEdit(), QStringLiteral("Not there"));
    DialogAnswerer answerer(Answers{}, s_server->server.account);
    answerer.pictureName = QStringLiteral("publish-to-gallery-failure");
    QSignalSpy started(publish->panel(), &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(publish->panel(), &PublishToGalleryFlyout::PublishCompleted);
    publish->flyout()->on_apply_button_clicked();
    // The wait is for the message and not for an end signal, since the publication is refused
    // before it starts and `started` stays empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 2; }, kWaitMs));
    EXPECT_EQ(answerer.seen.at(0), QStringLiteral("confirm"));
    EXPECT_TRUE(answerer.seen.at(1).contains(QStringLiteral("Failed to publish model.")));
    EXPECT_TRUE(answerer.seen.at(1).contains(QStringLiteral("Server connection lost.")))
        << answerer.seen.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(applyButton()->isEnabled()) << "Apply is offered again";
    // The addresses are put back before the gallery is asked. At the failing address the list
    // would come back empty in any case and prove nothing.
    Gallery::SetAddressesForTesting(s_server->server.BaseUrl(), s_server->server.BaseUrl());
    EXPECT_TRUE(ProjectsTitled(QStringLiteral("Not there")).isEmpty());
}

// The viewer variant: one click, the same questions, no flyout, and the
// viewer service's link offered under "Launch Vyzo".
TEST_F(PublishCommandDisplayTest, TheViewerVariantPublishesInOneClick)
{
    // The editor carries only the gallery command by default, as the first test checks, so the
    // viewer's command is added by hand.
    auto* viewer = qobject_cast<PublishToVyzoCommand*>(
        editor->addCommand(new PublishToVyzoCommand(editor, QStringLiteral("publish"))));
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isCheckable());
    EXPECT_EQ(viewer->text(), publish->text());
    EXPECT_TRUE(viewer->panel()->IsPublishToVyzo());
    GiveConsent();
    QSignalSpy started(viewer->panel(), &PublishToGalleryFlyout::PublishInitiated);
    QSignalSpy ended(viewer->panel(), &PublishToGalleryFlyout::PublishCompleted);
    {
        DialogAnswerer refused(Answers{true, false, true}, s_server->server.account);
        viewer->trigger();
        // Compared without waiting: trigger() returns only after the question has been answered.
        EXPECT_EQ(refused.seen, QStringList{QStringLiteral("confirm")});
        Settle();
        EXPECT_TRUE(started.isEmpty()) << "No publishes nothing";
    }
    DialogAnswerer answerer(Answers{}, s_server->server.account);
    viewer->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, kWaitMs));
    ASSERT_TRUE(ended.first().at(0).toBool()) << viewer->panel()->LastResult().details.toStdString();
    EXPECT_FALSE(viewer->flyout()->isVisible()) << "the flyout is never opened";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 3; }, 10000));
    EXPECT_EQ(answerer.seen.at(0), QStringLiteral("confirm"));
    EXPECT_TRUE(answerer.seen.at(1).contains(QStringLiteral("Model has been published successfully.")));
    EXPECT_EQ(answerer.seen.at(2), QStringLiteral("launched:Launch Vyzo"));
    // One link in all, so the refused round opened nothing. It leads to the viewer's configure
    // page and not to a gallery project.
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_TRUE(
        links.opened[0].toString().startsWith(s_server->server.BaseUrl() + QStringLiteral("/viewer/configure/")))
        << links.opened[0].toString().toStdString();
}

} // namespace
} // namespace Kvl::AppEdit

#include "PublishCommandDisplayTest.moc"
