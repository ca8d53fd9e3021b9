/*
 * Registers the application fonts once for the suite, then checks through Qt's font matching that
 * the main family resolves and that three common families fall back to their substitutes. The font
 * database needs a QGuiApplication, so one must exist before the suite runs.
 */
#include <common_res/Fonts.h>

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

using Kvl::Resource::Fonts;

class FontRegistrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registered = Fonts::RegisterApplicationFonts(); }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static bool registered;
};

bool FontRegistrationTest::registered = false;

TEST_F(FontRegistrationTest, MainFamilyResolves)
{
    ASSERT_TRUE(registered);
    const Fonts fonts;
    EXPECT_TRUE(QFontDatabase().hasFamily(fonts.MainFontFamily()));
    // QFont only repeats the requested name; QFontInfo reports the family that was really matched.
    EXPECT_EQ(QFontInfo(QFont(fonts.MainFontFamily())).family(), fonts.MainFontFamily());
}

TEST_F(FontRegistrationTest, MissingFamiliesSubstitute)
{
    const struct {
        const char* family;
        const char* substitute;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Calibri", "Carlito"},
        {"Segoe UI", "Open Sans"},
    };
    for (const auto& substitution : cases) {
        SCOPED_TRACE(substitution.family);
        const QString substitute = QString::fromLatin1(substitution.substitute);
        // Case is ignored because Qt can store substitute names in lower case.
        EXPECT_EQ(QFont::substitute(QString::fromLatin1(substitution.family)).compare(substitute, Qt::CaseInsensitive),
                  0);
        // Qt turns to a substitute only when the requested family is absent, so this expects a
        // machine without these three fonts.
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(substitution.family))).family(), substitute);
    }
}

TEST_F(FontRegistrationTest, RegisteringTwiceIsHarmless)
{
    ASSERT_TRUE(registered);
    EXPECT_TRUE(Fonts::RegisterApplicationFonts());
    // A single entry shows that the second call did not stack another substitute on Arial.
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial")).size(), 1);
}

} // namespace
