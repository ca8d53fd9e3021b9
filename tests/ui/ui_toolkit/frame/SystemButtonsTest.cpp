/*
 * Drives the full screen, minimise, maximise and close buttons of a window and checks that buttons
 * and window stay in step. Clicks change the window's state, and changes of that state, whatever
 * caused them, come back as new images, accessible names and an enabled or disabled Escape
 * shortcut. Most tests use a fixture that shows a window of known geometry first, since returning
 * to that geometry is much of what is checked. Where a state change has to travel through events,
 * the test runs the event loop briefly before it looks.
 */
#include "FrameTestSupport.h"

#include <ui_toolkit/frame/SystemButtons.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

namespace Kvl::UiToolkit {
namespace {

using Testing::CountingMainWindow;

// Answers for the shared texts' context only, as the program's catalogue
// holds them.
class SharedTextsTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        static const QHash<QString, QString> table = {
            {QStringLiteral("Full screen"), QStringLiteral("Vollbild")},
            {QStringLiteral("Exit full screen"), QStringLiteral("Vollbild beenden")},
            {QStringLiteral("Leave full screen"), QStringLiteral("Vollbild verlassen")},
            {QStringLiteral("Minimize"), QStringLiteral("Minimieren")},
            {QStringLiteral("Maximize"), QStringLiteral("Maximieren")},
            {QStringLiteral("Restore"), QStringLiteral("Wiederherstellen")},
            {QStringLiteral("Close"), QStringLiteral("Schließen")},
        };
        // A null string tells Qt that this translator has no answer, so a name looked up under
        // another context would stay English and fail the test.
        if (QLatin1String(context) != QLatin1String("Kvl::Resource::String"))
            return QString();
        // A source text that is not in the table also gives a null string, and Qt then falls back
        // to the source text.
        return table.value(QString::fromUtf8(source));
    }

    // A translator with no catalogue loaded counts as empty, and installTranslator returns false
    // for an empty one. The test asserts that installing succeeds.
    bool isEmpty() const override { return false; }
};

// The window is a member and the buttons are its child, so the window deletes them and the fixture
// must not.
struct ButtonsFixture {
    CountingMainWindow window;
    SystemButtons* buttons = nullptr;

    ButtonsFixture()
    {
        // Set before the window is shown, so that the tests have a known normal geometry to
        // compare with after maximising or full screen.
        window.setGeometry(150, 120, 640, 420);
        auto* central = new QWidget;
        window.setCentralWidget(central);
        // Host inside the window, as the panel's host would be.
        buttons = new SystemButtons(&window, central);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// A shown window that hosts its own buttons.
template<class Window>
struct SelfHostedFixture {
    Window window;
    // Has to stay below the window: it is built from the window's address, and members are
    // destroyed in reverse order, so the buttons go before the window they refer to.
    SystemButtons buttons{&window, &window};

    explicit SelfHostedFixture(const QSize& size)
    {
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(SystemButtonsTest, FourFixedButtonsInOrderWithTheirImages)
{
    ButtonsFixture f;
    // The host passed in was the central widget, yet the buttons end up as a child of the window
    // itself.
    EXPECT_EQ(f.buttons->parentWidget(), &f.window);
    const QList<QToolButton*> all = {f.buttons->FullScreenButton(), f.buttons->MinimizeButton(),
                                     f.buttons->MaximizeButton(), f.buttons->CloseButton()};
    // Starts below zero so that the first button may sit at x = 0; from then on each button must
    // lie strictly to the right of the one before.
    int lastX = -1;
    for (QToolButton* button : all) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(24, 24));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_GT(button->x(), lastX);
        lastX = button->x();
    }
    EXPECT_TRUE(f.buttons->MaximizeButton()->styleSheet().contains("sys_maximize_18.png"));
    EXPECT_TRUE(f.buttons->MaximizeButton()->styleSheet().contains("sys_maximize_hover_18.png"));
    // The window's close cross is drawn light for the title's ground; the
    // dialogs' close images are dark, for their light grounds.
    EXPECT_TRUE(f.buttons->CloseButton()->styleSheet().contains("sys_window_close_18.png"));
    EXPECT_TRUE(f.buttons->CloseButton()->styleSheet().contains("sys_window_close_hover_18.png"));
    // The shortcut is enabled only while the window is in full screen.
    EXPECT_FALSE(f.buttons->EscapeShortcut()->isEnabled());
}

TEST(SystemButtonsTest, ImagesFollowTheWindowChangedByAnyMeans)
{
    ButtonsFixture f;
    // The window is changed directly, not through a button, so the new image shows that the
    // buttons follow the window's state and not their own clicks.
    f.window.showMaximized();
    // Gives the event loop time to deliver the state change before the style sheet is read.
    QTest::qWait(10);
    EXPECT_TRUE(f.buttons->MaximizeButton()->styleSheet().contains("sys_restore_18.png"));
    f.window.showNormal();
    QTest::qWait(10);
    EXPECT_TRUE(f.buttons->MaximizeButton()->styleSheet().contains("sys_maximize_18.png"));
    f.window.showFullScreen();
    QTest::qWait(10);
    EXPECT_TRUE(f.buttons->FullScreenButton()->styleSheet().contains("sys_fullscreen_restore_18.png"));
    EXPECT_TRUE(f.buttons->EscapeShortcut()->isEnabled());
}

TEST(SystemButtonsTest, MaximiseButtonTogglesThroughTheMainWindowsGeometryKeeping)
{
    ButtonsFixture f;
    const QRect normal = f.window.geometry();
    f.buttons->MaximizeButton()->click();
    EXPECT_TRUE(f.window.isMaximized());
    // Maximising through the button has to store the normal geometry, because the second click
    // restores from it.
    EXPECT_TRUE(f.window.SavedNormalGeometry().isValid());
    f.buttons->MaximizeButton()->click();
    EXPECT_FALSE(f.window.isMaximized());
    EXPECT_EQ(f.window.geometry(), normal);
}

// The names are the shared texts: the one catalogue entry of each translates
// them, in every state of the window.
TEST(SystemButtonsTest, AccessibleNamesAreTheSharedTextsInTheInstalledLanguage)
{
    SharedTextsTranslator translator;
    // Installed before the buttons are built, so the names they start with are already translated.
    // The fixture lives in an inner block and is gone before the translator is removed.
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    {
        ButtonsFixture f;
        EXPECT_EQ(f.buttons->FullScreenButton()->accessibleName(), QStringLiteral("Vollbild"));
        EXPECT_EQ(f.buttons->MinimizeButton()->accessibleName(), QStringLiteral("Minimieren"));
        EXPECT_EQ(f.buttons->MaximizeButton()->accessibleName(), QStringLiteral("Maximieren"));
        EXPECT_EQ(f.buttons->CloseButton()->accessibleName(), QStringLiteral("Schließen"));
        EXPECT_EQ(f.buttons->EscapeShortcut()->whatsThis(), QStringLiteral("Vollbild verlassen"));
        // The same button carries a different text in each state, so the names have to be read
        // again after the window changes.
        f.buttons->MaximizeButton()->click();
        ASSERT_TRUE(f.window.isMaximized());
        EXPECT_EQ(f.buttons->MaximizeButton()->accessibleName(), QStringLiteral("Wiederherstellen"));
        f.buttons->FullScreenButton()->click();
        QTest::qWait(20);
        ASSERT_TRUE(f.window.isFullScreen());
        EXPECT_EQ(f.buttons->FullScreenButton()->accessibleName(), QStringLiteral("Vollbild beenden"));
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST(SystemButtonsTest, MaximiseThenFullScreenThenEscapeReturnsToTheSavedNormalGeometry)
{
    ButtonsFixture f;
    const QRect normal = f.window.geometry();
    f.buttons->MaximizeButton()->click();
    f.buttons->FullScreenButton()->click();
    ASSERT_TRUE(f.window.isFullScreen());
    ASSERT_TRUE(f.buttons->EscapeShortcut()->isEnabled());

    // The focus lies in a line edit in the central widget, so Escape has to work from elsewhere in
    // the window and not just from the buttons.
    auto* edit = new QLineEdit(f.window.centralWidget());
    edit->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(f.window.isFullScreen());
    // Leaving full screen goes straight to the normal geometry and does not stop at the maximised
    // state that came before.
    EXPECT_FALSE(f.window.isMaximized());
    EXPECT_EQ(f.window.geometry(), normal);
    EXPECT_FALSE(f.buttons->EscapeShortcut()->isEnabled());
}

TEST(SystemButtonsTest, EscapeDoesNothingOutsideFullScreen)
{
    ButtonsFixture f;
    f.buttons->MaximizeButton()->click();
    ASSERT_TRUE(f.window.isMaximized());
    // With the shortcut disabled, Escape must not be taken as a wish to restore a maximised
    // window.
    QTest::keyClick(&f.window, Qt::Key_Escape);
    EXPECT_TRUE(f.window.isMaximized());
}

TEST(SystemButtonsTest, FullScreenButtonTogglesAndReportsOnceToAWindowThatIsAlsoTheHost)
{
    SelfHostedFixture<CountingMainWindow> f(QSize(500, 300));
    CountingMainWindow& window = f.window;
    SystemButtons& buttons = f.buttons;
    QSignalSpy reports(&buttons, &SystemButtons::ShowFullScreen);
    // Showing the window may already have produced reports, so the count starts afresh here.
    window.fullScreenReports = 0;
    buttons.UpdateButtonStats();
    EXPECT_EQ(reports.count(), 1);
    // The window is passed both as the window and as the host. It must still hear of one update
    // once, not once for each role.
    EXPECT_EQ(window.fullScreenReports, 1);

    buttons.FullScreenButton()->click();
    EXPECT_TRUE(window.isFullScreen());
    buttons.FullScreenButton()->click();
    EXPECT_FALSE(window.isFullScreen());
}

TEST(SystemButtonsTest, PlainMainWindowsAreMaximisedButNotMinimised)
{
    SelfHostedFixture<QMainWindow> f(QSize(400, 300));
    QMainWindow& window = f.window;
    SystemButtons& buttons = f.buttons;
    // On a plain QMainWindow the minimise button has no effect, while maximising and restoring
    // still work.
    buttons.MinimizeButton()->click();
    EXPECT_FALSE(window.isMinimized());
    buttons.MaximizeButton()->click();
    EXPECT_TRUE(window.isMaximized());
    buttons.MaximizeButton()->click();
    EXPECT_FALSE(window.isMaximized());
}

TEST(SystemButtonsTest, CloseButtonClosesTheWindow)
{
    ButtonsFixture f;
    f.buttons->CloseButton()->click();
    // Closing only hides the window here, as it is a member of the fixture and lives until the
    // test ends.
    EXPECT_FALSE(f.window.isVisible());
}

TEST(SystemButtonsTest, ButtonsOutlivingTheirWindowDoNothing)
{
    auto window = std::make_unique<QMainWindow>();
    // The host is a separate widget outside the window, so deleting the window leaves the buttons
    // alive with nothing to act on.
    QWidget host;
    SystemButtons buttons(window.get(), &host);
    window.reset();
    // Each call would touch the deleted window if the buttons kept a plain pointer to it; getting
    // to the end is the whole check.
    buttons.MaximizeButton()->click();
    buttons.FullScreenButton()->click();
    buttons.OnExitFullscreen();
    buttons.CloseButton()->click();
    buttons.UpdateButtonStats();
    SUCCEED();
}

} // namespace
} // namespace Kvl::UiToolkit

namespace Kvl::UiToolkit {
namespace {

TEST(SystemButtonsTest, FullScreenAndBackKeepsTheNormalGeometry)
{
    ButtonsFixture f;
    const QRect normal = f.window.geometry();
    // The second round catches an error that builds up, such as a normal geometry saved wrongly on
    // the way out of the first. The round number is printed on failure.
    for (int round = 0; round < 2; ++round) {
        f.buttons->FullScreenButton()->click();
        QTest::qWait(20);
        ASSERT_TRUE(f.window.isFullScreen());
        f.buttons->FullScreenButton()->click();
        QTest::qWait(20);
        EXPECT_FALSE(f.window.isFullScreen());
        EXPECT_EQ(f.window.geometry(), normal) << round;
    }
}

} // namespace
} // namespace Kvl::UiToolkit
