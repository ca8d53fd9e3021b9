#include "ProgramTranslator.h"

#include "WelcomeScreen.h"

#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

using Kvl::InstallProgramTranslator;

const QString kCatalogues = QStringLiteral(KVL_CATALOGUES);

// The program's compiled catalogues: the closest one for the locale, or none,
// and what a shared text then reads.
struct TranslatorCase {
    const char* locale;
    bool installed;
    const char* exitText;
};

class ProgramTranslatorTest : public ::testing::TestWithParam<TranslatorCase> {};

TEST_P(ProgramTranslatorTest, TheSystemLanguagesCatalogueTranslatesTheSharedTexts)
{
    const TranslatorCase& c = GetParam();
    std::unique_ptr<QTranslator> translator =
        InstallProgramTranslator(QLocale(QString::fromLatin1(c.locale)), kCatalogues);
    EXPECT_EQ(translator != nullptr, c.installed);
    EXPECT_EQ(QString(Kvl::Resource::String::FILE_MENU_ITEM_EXIT_TEXT), QString::fromUtf8(c.exitText));
}

INSTANTIATE_TEST_SUITE_P(Locales, ProgramTranslatorTest,
                         ::testing::Values(TranslatorCase{"de_DE", true, "Beenden"},
                                           TranslatorCase{"de_AT", true, "Beenden"},
                                           TranslatorCase{"fr_FR", false, "Exit"}, TranslatorCase{"C", false, "Exit"}));

TEST(ProgramTranslator, AMissingFolderInstallsNothing)
{
    EXPECT_EQ(InstallProgramTranslator(QLocale(QStringLiteral("de_DE")), kCatalogues + QStringLiteral("/missing")),
              nullptr);
    EXPECT_EQ(QString(Kvl::Resource::String::FILE_MENU_ITEM_EXIT_TEXT), QStringLiteral("Exit"));
}

// As the program starts: the system language's catalogue installed before any
// window, so a window made afterwards reads in that language from its form on.
TEST(ProgramTranslator, AWindowMadeAfterTheGermanCatalogueReadsGerman)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    std::unique_ptr<QTranslator> translator = InstallProgramTranslator(QLocale(), kCatalogues);
    QLocale::setDefault(previous);
    ASSERT_NE(translator, nullptr);
    Kvl::WelcomeScreen screen(nullptr, Kvl::WelcomeContent{});
    EXPECT_EQ(screen.DontShowAgainBox()->text(), QStringLiteral("Nicht mehr anzeigen"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Nach Aktualisierungen suchen"));

    translator.reset();
    Kvl::WelcomeScreen english(nullptr, Kvl::WelcomeContent{});
    EXPECT_EQ(english.DontShowAgainBox()->text(), QStringLiteral("Don't show again"));
}

} // namespace
