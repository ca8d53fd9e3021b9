#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString kGermanSource = QStringLiteral(KVL_CATALOGUE_SOURCE_DIR "/kelvra_de.ts");
const QString kGermanCompiled = QStringLiteral(KVL_CATALOGUES "/kelvra_de.qm");

struct CatalogueEntry {
    QString context;
    QString source;
    QString translation;
    QString type; // empty once translated; "unfinished", "vanished" or "obsolete"
};

QString Name(const CatalogueEntry& entry)
{
    return entry.context + QStringLiteral(" / \"") + entry.source + QLatin1Char('"');
}

// The messages of a .ts file; empty with a reason when it does not parse.
QVector<CatalogueEntry> ReadCatalogue(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QVector<CatalogueEntry> entries;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            CatalogueEntry entry{context, {}, {}, {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    entry.type = xml.attributes().value(QLatin1String("type")).toString();
                    entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else {
                    xml.skipCurrentElement();
                }
            }
            entries.append(entry);
        }
    }
    if (xml.hasError()) {
        *problem = path + QStringLiteral(": ") + xml.errorString();
        return {};
    }
    return entries;
}

QStringList Sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

QStringList Placeholders(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%(\\d+|n)")).globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured());
    return Sorted(found);
}

// What must survive translation: placeholders, mnemonics ("&" before a
// letter), literal ampersands ("&&"), line breaks and the spaces at either end,
// which callers join texts with.
struct Shape {
    QStringList placeholders;
    int mnemonics = 0;
    int ampersands = 0;
    int breaks = 0;
    QString leading;
    QString trailing;

    bool operator==(const Shape& other) const
    {
        return placeholders == other.placeholders && mnemonics == other.mnemonics && ampersands == other.ampersands
               && breaks == other.breaks && leading == other.leading && trailing == other.trailing;
    }
};

Shape ShapeOf(const QString& text)
{
    Shape shape;
    shape.placeholders = Placeholders(text);
    QString bare = text;
    bare.remove(QRegularExpression(QStringLiteral("&[a-zA-Z]+;")));
    shape.ampersands = bare.count(QStringLiteral("&&"));
    bare.remove(QStringLiteral("&&"));
    shape.mnemonics = bare.count(QLatin1Char('&'));
    shape.breaks = text.count(QRegularExpression(QStringLiteral("<br\\s*/?>|\\n")));
    shape.leading = QRegularExpression(QStringLiteral("^\\s*")).match(text).captured();
    shape.trailing = QRegularExpression(QStringLiteral("\\s*$")).match(text).captured();
    return shape;
}

class ProgramCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        m_german = ReadCatalogue(kGermanSource, &problem);
        ASSERT_FALSE(m_german.isEmpty()) << problem.toStdString();
    }

    QVector<CatalogueEntry> m_german;
};

TEST_F(ProgramCatalogueTest, EveryGermanTextIsTranslated)
{
    for (const CatalogueEntry& entry : m_german) {
        EXPECT_TRUE(entry.type.isEmpty()) << entry.type.toStdString() << ": " << Name(entry).toStdString();
        EXPECT_FALSE(entry.translation.isEmpty()) << Name(entry).toStdString();
    }
}

TEST_F(ProgramCatalogueTest, TranslationsKeepPlaceholdersMnemonicsBreaksAndEdgeSpaces)
{
    for (const CatalogueEntry& entry : m_german)
        EXPECT_TRUE(ShapeOf(entry.translation) == ShapeOf(entry.source))
            << Name(entry).toStdString() << " -> \"" << entry.translation.toStdString() << '"';
}

// The compiled catalogue beside the program answers every text under the
// context the code asks with.
TEST_F(ProgramCatalogueTest, TheCompiledCatalogueAnswersEveryText)
{
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(kGermanCompiled)) << kGermanCompiled.toStdString();
    for (const CatalogueEntry& entry : m_german)
        EXPECT_EQ(compiled.translate(entry.context.toUtf8().constData(), entry.source.toUtf8().constData()),
                  entry.translation)
            << Name(entry).toStdString();
}

// lupdate run over today's sources into a copy of the catalogue: a text it
// finds that the catalogue lacks comes back unfinished, a text of the
// catalogue it no longer finds comes back vanished.
class ProgramCatalogueScanTest : public ProgramCatalogueTest {
protected:
    static void SetUpTestSuite()
    {
        s_problem.clear();
        s_scanned.clear();
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("kelvra_de.ts"));
        if (!QFile::copy(kGermanSource, copy)) {
            s_problem = QStringLiteral("the catalogue cannot be copied to ") + copy;
            return;
        }
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(KVL_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-recursive"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral(KVL_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
        if (!lupdate.waitForFinished(240000) || lupdate.exitStatus() != QProcess::NormalExit
            || lupdate.exitCode() != 0) {
            s_problem = QStringLiteral("lupdate failed: ") + lupdate.errorString() + QLatin1Char('\n')
                        + QString::fromUtf8(lupdate.readAll());
            return;
        }
        s_scanned = ReadCatalogue(copy, &s_problem);
    }

    void SetUp() override
    {
        ProgramCatalogueTest::SetUp();
        ASSERT_FALSE(s_scanned.isEmpty()) << s_problem.toStdString();
    }

    static QString s_problem;
    static QVector<CatalogueEntry> s_scanned;
};

QString ProgramCatalogueScanTest::s_problem;
QVector<CatalogueEntry> ProgramCatalogueScanTest::s_scanned;

TEST_F(ProgramCatalogueScanTest, TheCatalogueHoldsExactlyTheTextsOfTheSources)
{
    QStringList untranslated;
    QStringList gone;
    for (const CatalogueEntry& entry : s_scanned) {
        if (entry.type == QLatin1String("unfinished"))
            untranslated.append(Name(entry));
        else if (entry.type == QLatin1String("vanished") || entry.type == QLatin1String("obsolete"))
            gone.append(Name(entry));
    }
    EXPECT_TRUE(untranslated.isEmpty()) << "not in the catalogue (run the kvl_lupdate target and translate):\n"
                                        << untranslated.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "no longer in the sources:\n" << gone.join(QLatin1Char('\n')).toStdString();
}

// Texts the tools once could not see: built at run time, translated through a
// variable, or under a context computed in the code. One of each place.
TEST_F(ProgramCatalogueScanTest, TextsOnceHiddenFromTheToolsAreFound)
{
    QSet<QString> found;
    for (const CatalogueEntry& entry : s_scanned)
        found.insert(Name(entry));
    const std::pair<const char*, const char*> once[] = {
        {"Qanto::ConsentDialog", "Usage data"},
        {"Qanto::ConsentDialog", "Do not allow"},
        {"Kvl::UiToolkit::MeshViewControls", "Keys held down"},
        {"Kvl::UiToolkit::MeshViewControls", "Right drag"},
        {"Kvl::UiToolkit::MeshViewControls", "%1 (held)"},
        {"SampleDatasetsDialog", "Hillside Church"},
        {"Kvl::Resource::String", "um"},
        {"Kvl::Resource::String", "Exit full screen"},
        {"Kvl::Resource::String", "Lasso / Fence<br>Shortcut: Tab"},
        {"Kvl::ProgramStartup", "Kelvra cannot start: "},
    };
    for (const auto& text : once) {
        const CatalogueEntry entry{QString::fromUtf8(text.first), QString::fromUtf8(text.second), {}, {}};
        EXPECT_TRUE(found.contains(Name(entry))) << Name(entry).toStdString();
    }
}

// One translation context per text: the code takes the shared texts from
// the shared strings instead of defining them again under a class of its own.
// Forms translate in their own context and stay out.
TEST_F(ProgramCatalogueScanTest, NoSharedTextIsDefinedAgainInTheCode)
{
    const QString sharedContext = QStringLiteral("Kvl::Resource::String");
    const QSet<QString> forms = {QStringLiteral("FlyoutBaseForm"), QStringLiteral("ImageViewer"),
                                 QStringLiteral("InfoDialogForm"), QStringLiteral("InfoPanelForm"),
                                 QStringLiteral("TaskDialogForm"), QStringLiteral("TooltipExForm"),
                                 QStringLiteral("WelcomeScreen"),  QStringLiteral("PrintMaterialInfoPanelForm"),
                                 QStringLiteral("LoginDialog")};
    QSet<QString> shared;
    for (const CatalogueEntry& entry : s_scanned) {
        if (entry.context == sharedContext)
            shared.insert(entry.source);
    }
    for (const CatalogueEntry& entry : s_scanned) {
        if (entry.context == sharedContext || forms.contains(entry.context))
            continue;
        EXPECT_FALSE(shared.contains(entry.source)) << Name(entry).toStdString();
    }
}

} // namespace
