/*
 * Checks the accessible name given to tool buttons: a table runs text and tooltip pairs through
 * the naming function, and three further tests tie a button to an action. Those three use real
 * widgets, so they need a running QApplication.
 */
#include <ui_base/button/AccessibleName.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include <memory>

namespace Kvl::UiBase {
namespace {

struct NameCase {
    const char* text;
    const char* toolTip;
    const char* name;
};

class AccessibleNameForTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccessibleNameForTest, TextWithoutMnemonicsElseTheToolTipsFirstPlainLine)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(AccessibleNameFor(QString::fromUtf8(c.text), QString::fromUtf8(c.toolTip)), QString::fromUtf8(c.name));
}

// Button text wins once its mnemonic markers are gone: "&Open" gives "Open", and the escaped "&&"
// leaves one "&". Blank text, even two spaces, falls back to the tooltip, which is cut at its
// first break or newline, stripped of tags and has its entities decoded. With both empty the name
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, AccessibleNameForTest,
    ::testing::Values(NameCase{"Zoom", "Zoom<br>Shortcut: Z held + left drag", "Zoom"}, NameCase{"&Open", "", "Open"},
                      NameCase{"Fish && Chips", "", "Fish & Chips"},
                      NameCase{"", "Fit to view<br>Shortcut: Home", "Fit to view"},
                      NameCase{"", "Orbit gimbal<BR/>Shortcut: G", "Orbit gimbal"},
                      NameCase{"", "<html><head/><body><p>Zoom in<br />Shortcut: +</p></body></html>", "Zoom in"},
                      NameCase{"", "Save &amp; close\nmore", "Save & close"}, NameCase{"  ", "Back", "Back"},
                      NameCase{"", "", ""}));

TEST(NameAfterActionTest, FollowsTheActionsTextWhenItChanges)
{
    QToolButton button;
    QAction action(QStringLiteral("Pan"), nullptr);
    NameAfterAction(&button, &action);
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Pan"));
    action.setText(QStringLiteral("Verschieben"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Verschieben"));
}

TEST(NameAfterActionTest, AButtonOutlivingItsActionKeepsItsLastName)
{
    QToolButton button;
    auto action = std::make_unique<QAction>(QStringLiteral("Orbit"), nullptr);
    NameAfterAction(&button, action.get());
    // The action dies first here, so the name must be held by the button itself.
    action.reset();
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Orbit"));
}

TEST(NameAfterActionTest, NullsAreIgnored)
{
    QToolButton button;
    QAction action(QStringLiteral("Pan"), nullptr);
    NameAfterAction(&button, nullptr);
    NameAfterAction(nullptr, &action);
    EXPECT_TRUE(button.accessibleName().isEmpty());
}

} // namespace
} // namespace Kvl::UiBase
