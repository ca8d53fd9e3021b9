#include <common_util/ConfigKeys.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <WelcomeScreen.h>

namespace {

using Kvl::WelcomeScreen;

void StoreDontShow(const QVariant& value)
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    if (value.isValid())
        settings.setValue(Kvl::Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, value);
    else
        settings.remove(Kvl::Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN);
    settings.endGroup();
}

QVariant StoredDontShow()
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    return settings.value(Kvl::Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN);
}

class WelcomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override { StoreDontShow(QVariant()); }
    void TearDown() override { StoreDontShow(QVariant()); }
};

TEST_F(WelcomeScreenTest, TheBoxStartsAsStored)
{
    {
        WelcomeScreen screen(nullptr);
        EXPECT_FALSE(screen.DontShowAgainBox()->isChecked());
    }
    StoreDontShow(true);
    WelcomeScreen screen(nullptr);
    EXPECT_TRUE(screen.DontShowAgainBox()->isChecked());
}

TEST_F(WelcomeScreenTest, TheCrossStoresTheBoxAndAnnouncesTheClose)
{
    for (const bool ticked : {true, false}) {
        WelcomeScreen screen(nullptr);
        QSignalSpy closed(&screen, &WelcomeScreen::closed);
        screen.show();
        screen.DontShowAgainBox()->setChecked(ticked);
        QTest::mouseClick(screen.CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(StoredDontShow(), QVariant(ticked));
    }
}

// Escape must end in closed() like the cross, or the main window's frame
// stays disabled; it stores nothing.
TEST_F(WelcomeScreenTest, EscapeHidesWithoutStoringAndStillAnnouncesTheClose)
{
    WelcomeScreen screen(nullptr);
    QSignalSpy closed(&screen, &WelcomeScreen::closed);
    QSignalSpy shown(&screen, &WelcomeScreen::shown);
    screen.show();
    screen.DontShowAgainBox()->setChecked(true);
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(StoredDontShow().isValid());

    screen.show();
    EXPECT_EQ(shown.count(), 2);
    screen.close();
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(WelcomeScreenTest, EachLinkButtonRaisesItsSignalOnceAndTheDialogStays)
{
    WelcomeScreen screen(nullptr);
    screen.show();
    const struct {
        const char* button;
        void (WelcomeScreen::*signal)();
    } links[] = {{"resources_button", &WelcomeScreen::on_resources_button_clicked},
                 {"videos_button", &WelcomeScreen::on_videos_button_clicked},
                 {"forum_button", &WelcomeScreen::on_forum_button_clicked}};
    for (const auto& link : links) {
        QSignalSpy spy(&screen, link.signal);
        auto* button = screen.findChild<QPushButton*>(QLatin1String(link.button));
        ASSERT_NE(button, nullptr) << link.button;
        button->click();
        EXPECT_EQ(spy.count(), 1) << link.button;
        EXPECT_TRUE(screen.isVisible());
    }
}

TEST_F(WelcomeScreenTest, TheCrossKeepsItsPlaceInsideTheTopRightCorner)
{
    WelcomeScreen screen(nullptr);
    screen.show();
    for (const QSize size : {screen.size(), screen.size() + QSize(120, 40)}) {
        screen.setFixedSize(size);
        QApplication::processEvents();
        EXPECT_EQ(screen.CloseButton()->geometry().topLeft(), QPoint(screen.width() - 31, 10));
    }
}

TEST_F(WelcomeScreenTest, ShowsItsThreePagesStartingWithTheWelcome)
{
    WelcomeScreen screen(nullptr);
    ASSERT_EQ(screen.Tabs()->count(), 3);
    EXPECT_EQ(screen.Tabs()->currentIndex(), 0);
    EXPECT_EQ(screen.Tabs()->tabText(0), QStringLiteral("WELCOME"));
    EXPECT_EQ(screen.Tabs()->tabText(1), QStringLiteral("GETTING STARTED"));
    EXPECT_EQ(screen.Tabs()->tabText(2), QStringLiteral("MOUSE CONTROLS"));
    EXPECT_EQ(screen.DontShowAgainBox()->text(), QStringLiteral("Don't show again"));
}

} // namespace
