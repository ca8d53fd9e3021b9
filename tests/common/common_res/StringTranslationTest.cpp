#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace {

namespace Str = Kvl::Resource::String;

// A catalogue in memory: answers only for the texts' context, as a compiled
// catalogue would.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> table) : m_table(std::move(table)) {}

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (QLatin1String(context) != QLatin1String("Kvl::Resource::String"))
            return QString();
        return m_table.value(QString::fromUtf8(sourceText));
    }

    bool isEmpty() const override { return m_table.isEmpty(); }

private:
    QHash<QString, QString> m_table;
};

// Installs the translator for one test and takes it away again, so the other
// tests read the English sources.
class StringTranslationTest : public ::testing::Test {
protected:
    StringTranslationTest()
        : m_translator({{QStringLiteral("Cancel"), QStringLiteral("Abbrechen")},
                        {QStringLiteral("STL Files"), QStringLiteral("STL-Dateien")},
                        {QStringLiteral("Importing the %1."), QStringLiteral("%1 wird importiert.")},
                        {QStringLiteral("toolpanel"), QStringLiteral("Werkzeugleiste")}})
    {}

    void SetUp() override { ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator)); }
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

private:
    TableTranslator m_translator;
};

// The constants were initialised long before this translator existed.
TEST_F(StringTranslationTest, TextsReadInTheLanguageOfTheTranslatorInstalledLater)
{
    EXPECT_EQ(QString(Str::CANCEL_BUTTON_TEXT), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Str::CANCEL_BUTTON_TEXT, QStringLiteral("Abbrechen"));
    EXPECT_EQ(Str::MSG_IMPORTING_FORMAT.arg(QStringLiteral("OBJ")), QStringLiteral("OBJ wird importiert."));
    EXPECT_EQ(QStringLiteral("[") + Str::CANCEL_BUTTON_TEXT, QStringLiteral("[Abbrechen"));
}

TEST_F(StringTranslationTest, FilterTranslatesItsDescriptionAndKeepsItsPattern)
{
    EXPECT_EQ(Str::FILE_FORMAT_STL_DESC_TEXT, QStringLiteral("STL-Dateien"));
    EXPECT_EQ(Str::FILE_FORMAT_STL_FILTER_TEXT, QStringLiteral("STL-Dateien (*.stl *.stlb *.stla)"));
}

TEST_F(StringTranslationTest, TextsTheCatalogueLacksStayEnglish)
{
    EXPECT_EQ(Str::OK_BUTTON_TEXT, QStringLiteral("Ok"));
}

// Ids and names key lookups and settings: never translated.
TEST_F(StringTranslationTest, IdsStayFixed)
{
    EXPECT_EQ(Str::COMMAND_TOOLPANEL_GROUP_ID, QStringLiteral("toolpanel"));
}

// Command tags key the command contexts: a catalogue that happens to
// translate the same words leaves them as they are.
TEST(StringTagTest, CommandTagsAreNeverTranslated)
{
    TableTranslator translator({{QStringLiteral("edit"), QStringLiteral("bearbeiten")},
                                {QStringLiteral("selection"), QStringLiteral("Auswahl")}});
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(Str::TAG_EDIT, QStringLiteral("edit"));
    EXPECT_EQ(Str::TAG_SELECTION, QStringLiteral("selection"));
    QCoreApplication::removeTranslator(&translator);
}

TEST(StringTranslationRemovedTest, TextsReturnToEnglishOnceTheTranslatorIsRemoved)
{
    TableTranslator translator({{QStringLiteral("Cancel"), QStringLiteral("Abbrechen")}});
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    ASSERT_EQ(Str::CANCEL_BUTTON_TEXT, QStringLiteral("Abbrechen"));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(Str::CANCEL_BUTTON_TEXT, QStringLiteral("Cancel"));
}

} // namespace
