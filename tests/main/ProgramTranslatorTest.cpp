#include "ProgramTranslator.h"

#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

using Kvl::InstallProgramTranslator;

const QString kCatalogues = QStringLiteral(KVL_TEST_CATALOGUES);

// The closest catalogue for the locale, or none, and what a shared text then
// reads.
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

} // namespace
