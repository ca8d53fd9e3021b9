/*
 * Checks what the sign-in menu shows for a given user name and what its buttons ask of the current
 * cloud session. The menu tests drive it through SetSignInStatus or button clicks, then read back
 * visibility, text and size, or the request counters of a fake session. The current session is
 * state shared beyond the menu, so a test that needs one installs it for its own scope.
 */
#include "FrameTestSupport.h"

#include <common_res/String.h>
#include <ui_toolkit/frame/NubeoSigninMenu.h>

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace Kvl::UiToolkit {
namespace {

using Testing::FakeCloudSession;
using Testing::ScopedCurrentSession;

struct TruncateCase {
    int length;
    QString expected;
};

class TruncateTest : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateTest, KeepsFortyCharactersAndMarksTheCut)
{
    // The letters cycle, so a cut in the wrong place changes the text. Index 39 gives 39 % 26 =
    // 13, the letter n, which is also the last one in kForty.
    QString name;
    for (int i = 0; i < GetParam().length; ++i)
        name.append(QChar(QLatin1Char('a' + i % 26)));
    EXPECT_EQ(NubeoSigninMenu::TruncateText(name), GetParam().expected);
}

const QString kForty = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmn");

// The cases sit on both sides of the limit: 40 characters come back unchanged, while 41 become the
// first 40 plus three dots, 43 in all.
INSTANTIATE_TEST_SUITE_P(Lengths, TruncateTest,
                         ::testing::Values(TruncateCase{0, QString()}, TruncateCase{1, QStringLiteral("a")},
                                           TruncateCase{39, kForty.left(39)}, TruncateCase{40, kForty},
                                           TruncateCase{41, kForty + QStringLiteral("...")},
                                           TruncateCase{120, kForty + QStringLiteral("...")}));

TEST(NubeoSigninMenuTest, StartsSignedOutWithTheSignInButtonAlone)
{
    NubeoSigninMenu menu(QStringLiteral("Nubeo"), nullptr, nullptr);
    menu.show();
    const auto signIn = menu.GetMenuBarItem(Kvl::Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT);
    const auto user = menu.GetMenuBarItem(NubeoSigninMenu::USER_ITEM_NAME);
    ASSERT_TRUE(signIn);
    ASSERT_TRUE(user);
    EXPECT_TRUE(signIn->isVisible());
    EXPECT_FALSE(user->isVisible());
    // The menu shrinks to the one button on show, so a hidden button must not add to its size.
    EXPECT_EQ(menu.size(), signIn->size());
}

TEST(NubeoSigninMenuTest, SignedInShowsTheTruncatedNameAndBackOnSignOut)
{
    NubeoSigninMenu menu(QStringLiteral("Nubeo"), nullptr, nullptr);
    menu.show();
    const QString longName = kForty + QStringLiteral("xyz");
    menu.SetSignInStatus(longName);
    const auto signIn = menu.GetMenuBarItem(Kvl::Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT);
    const auto user = menu.GetMenuBarItem(NubeoSigninMenu::USER_ITEM_NAME);
    EXPECT_FALSE(signIn->isVisible());
    EXPECT_TRUE(user->isVisible());
    EXPECT_EQ(user->text(), kForty + QStringLiteral("..."));
    // Only the button's text is cut; the menu keeps all 43 characters of the name.
    EXPECT_EQ(menu.UserName(), longName);
    EXPECT_EQ(menu.size(), user->size());

    // An empty name puts the menu back into its signed-out state.
    menu.SetSignInStatus(QString());
    EXPECT_TRUE(signIn->isVisible());
    EXPECT_FALSE(user->isVisible());
    EXPECT_EQ(menu.size(), signIn->size());
}

TEST(NubeoSigninMenuTest, ButtonsReachTheCurrentSession)
{
    FakeCloudSession session;
    ScopedCurrentSession current(&session);
    NubeoSigninMenu menu(QStringLiteral("Nubeo"), nullptr, nullptr);
    menu.show();
    menu.GetMenuBarItem(Kvl::Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT)->click();
    EXPECT_EQ(session.signInRequests, 1);

    menu.SetSignInStatus(QStringLiteral("ada"));
    QList<QAction*> entries;
    for (QMenu* dropDown : menu.findChildren<QMenu*>())
        entries += dropDown->actions();
    QAction* signOut = nullptr;
    for (QAction* action : entries) {
        if (action->text() == Kvl::Resource::String::NUBEO_SIGN_OUT_BUTTON_TEXT)
            signOut = action;
    }
    // Stops the test here if no drop-down holds the entry, since the next line dereferences the
    // pointer.
    ASSERT_NE(signOut, nullptr);
    signOut->trigger();
    EXPECT_EQ(session.signOutRequests, 1);
}

TEST(NubeoSigninMenuTest, ButtonsReachASessionInstalledAfterTheMenu)
{
    // The menu exists before the session does, so the click only arrives if the menu looks the
    // session up when clicked rather than when built.
    NubeoSigninMenu menu(QStringLiteral("Nubeo"), nullptr, nullptr);
    menu.show();
    FakeCloudSession session;
    ScopedCurrentSession current(&session);
    menu.GetMenuBarItem(Kvl::Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT)->click();
    EXPECT_EQ(session.signInRequests, 1);
    // The entry is triggered without a user name having been set, so the request does not depend
    // on what the menu shows.
    for (QMenu* dropDown : menu.findChildren<QMenu*>()) {
        for (QAction* action : dropDown->actions()) {
            if (action->text() == Kvl::Resource::String::NUBEO_SIGN_OUT_BUTTON_TEXT)
                action->trigger();
        }
    }
    EXPECT_EQ(session.signOutRequests, 1);
}

TEST(NubeoSigninMenuTest, WithoutASessionTheButtonsDoNothing)
{
    NubeoSigninMenu menu(QStringLiteral("Nubeo"), nullptr, nullptr);
    menu.GetMenuBarItem(Kvl::Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT)->click();
    SUCCEED();
}

TEST(NubeoSigninMenuTest, ADestroyedSessionIsNoLongerCurrent)
{
    auto session = std::make_unique<FakeCloudSession>();
    ScopedCurrentSession current(session.get());
    NubeoSigninMenu menu(QStringLiteral("Nubeo"), nullptr, nullptr);
    // The scope object still exists here, so it is the end of the session itself that has to clear
    // the current pointer. The click that follows would otherwise reach a deleted object.
    session.reset();
    EXPECT_EQ(ICloudSession::Current(), nullptr);
    menu.GetMenuBarItem(Kvl::Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT)->click();
}

} // namespace
} // namespace Kvl::UiToolkit
