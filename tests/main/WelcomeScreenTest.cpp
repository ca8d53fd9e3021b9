#include <common_util/ConfigKeys.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <WelcomeScreen.h>

namespace {

using Kvl::WelcomeContent;
using Kvl::WelcomeScreen;

WelcomeContent AllLinks()
{
    WelcomeContent content;
    content.resourcesLink = content.videosLink = content.forumLink = true;
    return content;
}

// What a button shows of its text: "&&" is one ampersand, a lone "&" marks a mnemonic.
QString ShownText(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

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
        WelcomeScreen screen(nullptr, AllLinks());
        EXPECT_FALSE(screen.DontShowAgainBox()->isChecked());
    }
    StoreDontShow(true);
    WelcomeScreen screen(nullptr, AllLinks());
    EXPECT_TRUE(screen.DontShowAgainBox()->isChecked());
}

TEST_F(WelcomeScreenTest, TheCrossStoresTheBoxAndAnnouncesTheClose)
{
    for (const bool ticked : {true, false}) {
        WelcomeScreen screen(nullptr, AllLinks());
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
    WelcomeScreen screen(nullptr, AllLinks());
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
    WelcomeScreen screen(nullptr, AllLinks());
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
    WelcomeScreen screen(nullptr, AllLinks());
    screen.show();
    for (const QSize size : {screen.size(), screen.size() + QSize(120, 40)}) {
        screen.setFixedSize(size);
        QApplication::processEvents();
        EXPECT_EQ(screen.CloseButton()->geometry().topLeft(), QPoint(screen.width() - 31, 10));
    }
}

TEST_F(WelcomeScreenTest, ShowsItsThreePagesStartingWithTheWelcome)
{
    WelcomeScreen screen(nullptr, AllLinks());
    ASSERT_EQ(screen.Tabs()->count(), 3);
    EXPECT_EQ(screen.Tabs()->currentIndex(), 0);
    EXPECT_EQ(screen.Tabs()->tabText(0), QStringLiteral("WELCOME"));
    EXPECT_EQ(screen.Tabs()->tabText(1), QStringLiteral("GETTING STARTED"));
    EXPECT_EQ(screen.Tabs()->tabText(2), QStringLiteral("MOUSE CONTROLS"));
    EXPECT_EQ(screen.DontShowAgainBox()->text(), QStringLiteral("Don't show again"));
}

TEST_F(WelcomeScreenTest, TheLinkButtonsShowTheirTextsWholeAndHaveNoMnemonic)
{
    WelcomeScreen screen(nullptr, AllLinks());
    const struct {
        const char* button;
        const char* shown;
    } links[] = {{"resources_button", "LEARNING RESOURCES"},
                 {"videos_button", "VIDEOS & TUTORIALS"},
                 {"forum_button", "WEBSITE / FORUM"}};
    for (const auto& link : links) {
        auto* button = screen.findChild<QPushButton*>(QLatin1String(link.button));
        ASSERT_NE(button, nullptr) << link.button;
        EXPECT_EQ(ShownText(button->text()), QLatin1String(link.shown));
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << link.button;
    }
}

struct LinksCase {
    const char* name;
    bool resources;
    bool videos;
    bool forum;
};

class WelcomeLinksTest : public WelcomeScreenTest, public ::testing::WithParamInterface<LinksCase> {};

// A link without an address is not shown; with none the links page goes.
TEST_P(WelcomeLinksTest, ShowsOnlyTheLinksThatHaveAnAddress)
{
    const LinksCase& c = GetParam();
    WelcomeContent content;
    content.resourcesLink = c.resources;
    content.videosLink = c.videos;
    content.forumLink = c.forum;
    WelcomeScreen screen(nullptr, content);
    screen.show();
    const bool any = c.resources || c.videos || c.forum;
    ASSERT_EQ(screen.Tabs()->count(), any ? 3 : 2);
    EXPECT_EQ(screen.Tabs()->tabText(1), any ? QStringLiteral("GETTING STARTED") : QStringLiteral("MOUSE CONTROLS"));
    screen.Tabs()->setCurrentIndex(1);
    const struct {
        const char* button;
        bool shown;
    } links[] = {{"resources_button", c.resources}, {"videos_button", c.videos}, {"forum_button", c.forum}};
    for (const auto& link : links)
        EXPECT_EQ(screen.findChild<QPushButton*>(QLatin1String(link.button))->isVisible(), any && link.shown)
            << link.button;
}

INSTANTIATE_TEST_SUITE_P(Links, WelcomeLinksTest,
                         ::testing::Values(LinksCase{"All", true, true, true}, LinksCase{"None", false, false, false},
                                           LinksCase{"OnlyVideos", false, true, false},
                                           LinksCase{"ResourcesAndForum", true, false, true}),
                         [](const ::testing::TestParamInfo<LinksCase>& info) { return info.param.name; });

// The tab bar used to be wider than the dialog, its last tab cut off.
TEST_F(WelcomeScreenTest, EveryTabLiesWithinTheDialog)
{
    WelcomeScreen screen(nullptr, AllLinks());
    screen.show();
    QApplication::processEvents();
    QTabBar* bar = screen.Tabs()->tabBar();
    ASSERT_EQ(bar->count(), 3);
    for (int index = 0; index < bar->count(); ++index) {
        const QRect tab(bar->mapTo(&screen, bar->tabRect(index).topLeft()), bar->tabRect(index).size());
        EXPECT_TRUE(screen.rect().contains(tab))
            << index << ": " << tab.x() << "," << tab.y() << " " << tab.width() << "x" << tab.height() << " in "
            << screen.width() << "x" << screen.height();
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(index))) << index;
    }
    EXPECT_TRUE(screen.rect().contains(QRect(screen.Tabs()->mapTo(&screen, QPoint()), screen.Tabs()->size())));
}

// The getting-started page: the links in a column on the left, its picture
// in a column of its own 15 pixels to their right, drawn on the page.
TEST_F(WelcomeScreenTest, TheGettingStartedPageShowsItsPictureRightOfTheLinks)
{
    WelcomeScreen screen(nullptr, AllLinks());
    screen.show();
    screen.Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* picture = screen.findChild<QLabel*>(QStringLiteral("getting_started_picture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isVisible());
    const QPixmap shown = picture->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size() / shown.devicePixelRatio(), QSize(420, 270));
    QWidget* page = screen.Tabs()->currentWidget();
    ASSERT_EQ(page->objectName(), QStringLiteral("getting_started_tab"));
    const QRect pictureArea(picture->mapTo(page, QPoint()), picture->size());
    EXPECT_TRUE(page->rect().contains(pictureArea));
    for (const char* name : {"resources_button", "videos_button", "forum_button"}) {
        auto* button = screen.findChild<QPushButton*>(QLatin1String(name));
        const QRect area(button->mapTo(page, QPoint()), button->size());
        EXPECT_GE(pictureArea.left() - area.right() - 1, 15) << name;
        EXPECT_GT(area.width(), button->fontMetrics().horizontalAdvance(button->text().remove('&'))) << name;
    }
    // On the page as drawn: the picture's blue in its column, none under the links.
    const QImage drawn = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto blue = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                count += c.blue() > c.red() + 80 && c.blue() > 140 ? 1 : 0; // not the links' teal
            }
        return count;
    };
    EXPECT_GT(blue(pictureArea), pictureArea.width() * pictureArea.height() / 5);
    EXPECT_EQ(blue(QRect(0, 0, pictureArea.left() - 15, page->height())), 0);
}

TEST_F(WelcomeScreenTest, TheMouseControlsPageListsTheControlsItIsGiven)
{
    WelcomeContent content = AllLinks();
    content.mouseControls = {{"Right drag", "Orbit about the point under the cursor"}, {"Wheel", "Zoom & more"}};
    WelcomeScreen screen(nullptr, content);
    auto* text = screen.findChild<QLabel*>(QStringLiteral("mouse_controls_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), WelcomeScreen::ControlsText(content.mouseControls));
    EXPECT_TRUE(text->text().contains(QStringLiteral("Zoom &amp; more")));
    EXPECT_TRUE(text->text().contains(QStringLiteral("Right drag")));
}

} // namespace
