/*
 * Checks the text of the style sheets, the colours and the effect of configuration on the one
 * shared Styles object. A table of member-function pointers lets a single test walk over the
 * sheets and compare their open placeholders with the expected ones, while further tests look at
 * the rules of single sheets. Some tests change the font offset of the shared object, so the
 * fixture resets it after each test and the order of the tests does not matter.
 */
#include <common_res/Fonts.h>
#include <common_res/Styles.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <limits>

namespace {

using Kvl::Resource::Styles;
using Kvl::Resource::StyleSettings;

using SheetGetter = QString (Styles::*)() const;

// Pairs a sheet's getter with its name, which is used to label failures, and with the placeholders
// it must still contain.
struct SheetCase {
    const char* name;
    SheetGetter getter;
    // The Qt placeholders ("%1", "%2", ...) the caller fills.
    QSet<QString> placeholders;
};

// A sheet is covered by the placeholder test only when it has a row here; an empty set means the
// sheet is used without arg().
const SheetCase SheetCases[] = {
    {"DialogGeneral", &Styles::DialogGeneral, {QStringLiteral("%1")}},
    {"DialogToolTip", &Styles::DialogToolTip, {}},
    {"ToolButtonSystem", &Styles::ToolButtonSystem, {QStringLiteral("%1"), QStringLiteral("%2")}},
    {"ToolButtonSystemClose", &Styles::ToolButtonSystemClose, {QStringLiteral("%1"), QStringLiteral("%2")}},
    {"ToolButtonOnToolPalette", &Styles::ToolButtonOnToolPalette, {}},
    {"MenuMain", &Styles::MenuMain, {}},
    {"Separator", &Styles::Separator, {}},
    {"AppTitle", &Styles::AppTitle, {}},
    {"MenuBlueTheme", &Styles::MenuBlueTheme, {}},
};

QStringList Placeholders(const QString& sheet)
{
    QStringList found;
    // Takes the digits greedily, so %12 counts as one placeholder and not as %1 followed by a 2.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d+")).globalMatch(sheet);
    while (it.hasNext()) {
        found << it.next().captured();
    }
    // Keeps repeats and their order, so callers can count occurrences or reduce them to a set.
    return found;
}

// Restores the shared style object's configuration after each test.
class StylesTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so an offset set by one test cannot leak into the next.
    void TearDown() override { Styles::Instance().Configure(StyleSettings{}); }
};

TEST_F(StylesTest, InstanceIsOneObject)
{
    EXPECT_EQ(&Styles::Instance(), &Styles::Instance());
    EXPECT_EQ(&Styles::Instance().Font(), &Styles::Instance().Font());
}

TEST_F(StylesTest, EverySheetHasItsPlaceholdersAndNoUnfilledToken)
{
    for (const SheetCase& sheetCase : SheetCases) {
        SCOPED_TRACE(sheetCase.name);
        const QString sheet = (Styles::Instance().*sheetCase.getter)();
        EXPECT_FALSE(sheet.isEmpty());
        // An @ in the result would be a token that was not replaced when the sheet was built.
        EXPECT_FALSE(sheet.contains(QLatin1Char('@')));
        const QStringList placeholders = Placeholders(sheet);
        // Compared as sets: a placeholder may occur several times in a sheet, but none may be
        // absent or unexpected.
        EXPECT_EQ(QSet<QString>(placeholders.begin(), placeholders.end()), sheetCase.placeholders);
    }
}

TEST_F(StylesTest, DialogGeneralTakesTheObjectNameOnce)
{
    const QString sheet = Styles::Instance().DialogGeneral();
    // Counts occurrences, unlike the set comparison above, so a second %1 would fail here.
    EXPECT_EQ(Placeholders(sheet).size(), 1);
    const QString filled = sheet.arg(QStringLiteral("flyoutDialog"));
    EXPECT_TRUE(filled.contains(QStringLiteral("#flyoutDialog {")));
    EXPECT_TRUE(Placeholders(filled).isEmpty());
}

TEST_F(StylesTest, SystemButtonsTakeNormalThenHoverImage)
{
    for (const SheetGetter getter : {&Styles::ToolButtonSystem, &Styles::ToolButtonSystemClose}) {
        // Each arg() fills the lowest-numbered placeholder left, so the first call sets %1 to the
        // normal image and the second sets %2 to the hover image.
        const QString filled = (Styles::Instance().*getter)()
                                   .arg(QStringLiteral(":/resources/images/normal.png"))
                                   .arg(QStringLiteral(":/resources/images/hover.png"));
        EXPECT_TRUE(Placeholders(filled).isEmpty());
        const int hoverRule = filled.indexOf(QStringLiteral("QToolButton:hover"));
        const int normalImage = filled.indexOf(QStringLiteral("url(:/resources/images/normal.png)"));
        const int hoverImage = filled.indexOf(QStringLiteral("url(:/resources/images/hover.png)"));
        ASSERT_GE(hoverRule, 0);
        ASSERT_GE(normalImage, 0);
        // The position tells which rule an image belongs to: text before QToolButton:hover is the
        // normal state, text after it the hover state. Swapped placeholders would fail here.
        EXPECT_LT(normalImage, hoverRule);
        EXPECT_GT(hoverImage, hoverRule);
    }
}

TEST_F(StylesTest, CloseButtonHasNoBorderAndItsOwnHover)
{
    const QString system = Styles::Instance().ToolButtonSystem();
    const QString close = Styles::Instance().ToolButtonSystemClose();
    EXPECT_TRUE(close.contains(QStringLiteral("border: none;")));
    EXPECT_FALSE(system.contains(QStringLiteral("border: none;")));
    const auto hoverBlock = [](const QString& sheet) {
        // Cuts from the hover selector up to, but not including, the next closing brace, so just
        // the body of that rule is compared.
        const int start = sheet.indexOf(QStringLiteral("QToolButton:hover"));
        return sheet.mid(start, sheet.indexOf(QLatin1Char('}'), start) - start);
    };
    EXPECT_NE(hoverBlock(system), hoverBlock(close));
}

TEST_F(StylesTest, ConfigureShiftsFontSizesOfFontsAndSheets)
{
    Styles& styles = Styles::Instance();
    ASSERT_TRUE(styles.Configure(StyleSettings{4.0}));
    // The offset is added to the nominal size: 12 + 4 = 16. The sheets below must follow the same
    // setting as the fonts.
    EXPECT_EQ(styles.Font().FontPixelSize12Value(true, QString()), 16);
    EXPECT_TRUE(styles.AppTitle().contains(QStringLiteral("font-size: 18px;")));
    EXPECT_TRUE(styles.MenuMain().contains(QStringLiteral("font-size: 16px;")));
    EXPECT_TRUE(styles.MenuMain().contains(QStringLiteral("font-family: 'Lato';")));
}

TEST_F(StylesTest, ConfigureRefusesNonFiniteOffset)
{
    Styles& styles = Styles::Instance();
    ASSERT_TRUE(styles.Configure(StyleSettings{2.0}));
    // A refused call must leave the earlier offset in force, so the size below is 12 + 2 = 14 and
    // not the default 12.
    EXPECT_FALSE(styles.Configure(StyleSettings{std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_EQ(styles.Font().FontPixelSize12Value(true, QString()), 14);
}

TEST_F(StylesTest, GivenColoursHaveTheirValues)
{
    const Styles& styles = Styles::Instance();
    EXPECT_EQ(styles.ColorActionPanelBorder(), QColor(160, 160, 160, 255));
    EXPECT_EQ(styles.Color3DWidgetBlue(), QColor(102, 174, 195, 153));
    EXPECT_EQ(styles.Color3DWidgetHighlightBlue(), QColor(81, 138, 155, 255));
    EXPECT_EQ(styles.Color3DWidgetGrayTransparent(), QColor(220, 220, 220, 153));
}

// The theme's own colour texts must parse: a mistyped one would come out black.
TEST_F(StylesTest, ThemeColoursParse)
{
    const Styles& styles = Styles::Instance();
    const QColor black(Qt::black);
    for (const QColor& color :
         {styles.ColorToolPaletteMainBack(), styles.ColorActionPanelGroupBack(),
          styles.ColorToolPaletteButtonSeparator(), styles.ColorToolButtonArrow(), styles.Color3DWidgetGray()}) {
        EXPECT_NE(color, black);
        EXPECT_EQ(color.alpha(), 255);
    }
    const QColor shadow(styles.ColorToolPaletteShadow());
    EXPECT_TRUE(shadow.isValid());
    // A shadow has to let the background through, so it must not be fully opaque.
    EXPECT_LT(shadow.alpha(), 255);
}

} // namespace
