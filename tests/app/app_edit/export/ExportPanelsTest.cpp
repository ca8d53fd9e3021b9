// The export panels without a model: templates read from a settings file,
// the template link, the face-count and quad-count ranges, and an export that
// has nothing to export with.
#include <app_edit/export/ExportDecimationFlyout.h>
#include <app_edit/export/ExportFlyout.h>
#include <app_edit/export/ExportOBJQuadFlyout.h>
#include <app_edit/export/ExportPNGFlyout.h>
#include <app_edit/export/ExportTemplate.h>
#include <app_edit/export/ExportTemplateFlyout.h>
#include <app_edit/export/ExportTextureFlyout.h>
#include <app_edit/export/ExportVideoFlyout.h>
#include <app_service/service/documents/ExportParameters.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace Kvl::AppEdit {
namespace {

// Checks the export panels and the template reader with no model or view behind them. The template
// tests write a small settings file to a temporary folder, read it through readExportTemplates and
// compare names or values. The panel tests build a flyout, set its widgets and look at what
// fillParameters or the target getters hand out. A refusal shows as a null parameter object with a
// reason, or as a parameter struct left untouched. The map below holds the formats the reader
// accepts; a template naming another format is dropped.
const QMap<QString, QString> kFormats{{"OBJ", "o"}, {"OBJ(Quads)", "q"}, {"FBX", "f"}, {"STL", "s"},
                                      {"QVP", "v"}, {"PLY", "p"},        {"XYZ", "x"}, {"PTS", "t"}};

QString Template(const QString& name, const QString& format, const QString& counts, const QString& more = {})
{
    // The place markers are out of order on purpose of the layout: %4, the extra elements, stands
    // before %3, the counts. The four-argument arg() replaces them in one pass, so a percent sign
    // inside an argument is not taken for a marker.
    return QStringLiteral("<exporttemplate><name>%1</name><format>%2</format>%4"
                          "<targetfacecount>%3</targetfacecount></exporttemplate>")
        .arg(name, format, counts, more);
}

// Valid counts have to fall strictly from large to small, as 500K, 100K, 20K do here, so a case
// using them can fail only for another reason.
const QString kCounts = QStringLiteral("<large>500K</large><medium>100K</medium><small>20K</small>");

struct ReadCase {
    const char* what;
    QString section;
    bool read;
    QStringList names;
};

// Each case is one settings text, whether reading it succeeds, and the titles expected afterwards.
// A title is the template's name and format joined as "name - format".
class TemplateReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TemplateReading, KeepsTheValidTemplatesInFileOrder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kelvra_app.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().section.toUtf8());
    // Closing flushes the text to disk; the reader opens the same path on its own.
    file.close();

    // The list starts with one default entry, which tells the two outcomes apart: a failed read
    // must leave it there, and a successful one must replace it, even when no template in the
    // section is valid.
    QList<ExportTemplate> templates{ExportTemplate()};
    EXPECT_EQ(readExportTemplates(templates, kFormats, path), GetParam().read);
    if (!GetParam().read) {
        EXPECT_EQ(templates.size(), 1) << "a failed read leaves the list alone";
        return;
    }
    QStringList names;
    for (const ExportTemplate& entry : templates)
        names << entry.name;
    EXPECT_EQ(names, GetParam().names);
}

const auto Doc = [](const QString& inner) {
    return "<settings><exporttemplates>" + inner + "</exporttemplates></settings>";
};

// Reading fails only for broken XML or a missing section; a section whose templates are all
// dropped still reads as true with an empty list. "Web - fbx" repeats "Web - FBX" when case is
// ignored, so the first one stays. Equal counts (5K, 5K) and a missing small count both drop the
// template. A comment ends the reading: between A and B it leaves just A, and in first place it
// leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateReading,
    ::testing::Values(ReadCase{"not xml", "<settings><exporttemplates>", false, {}},
                      ReadCase{"no section", "<settings/>", false, {}},
                      ReadCase{"one", Doc(Template("Game engine", "FBX", kCounts)), true, {"Game engine - FBX"}},
                      ReadCase{"same title in two cases",
                               Doc(Template("Web", "FBX", kCounts) + Template("Web", "fbx", kCounts)
                                   + Template("Web", "OBJ", kCounts)),
                               true,
                               {"Web - FBX", "Web - OBJ"}},
                      ReadCase{"counts not falling",
                               Doc(Template("A", "OBJ", "<large>5K</large><medium>5K</medium><small>1K</small>")
                                   + Template("B", "OBJ", "<large>5K</large><medium>2K</medium>")),
                               true,
                               {}},
                      ReadCase{"unknown format", Doc(Template("A", "DAE", kCounts)), true, {}},
                      ReadCase{"comment between templates",
                               Doc(Template("A", "OBJ", kCounts) + "<!-- x -->" + Template("B", "OBJ", kCounts)),
                               true,
                               {"A - OBJ"}},
                      ReadCase{"comment first", Doc("<!-- x -->" + Template("A", "OBJ", kCounts)), true, {}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "not xml" becomes
        // "not_xml". Two descriptions must not become the same name. The cast matters because
        // isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ExportTemplateValues, ReadsCountsMapsAndAxes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kelvra_app.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Doc(Template("Game engine", "FBX", "<large>1.5m</large><medium>0.5M</medium><small>20k</small>",
                            "<y-up>TRUE</y-up><diffuse-maps>true</diffuse-maps><map-size>2048</map-size>"
                            "<hyperlink>https://example.org/x</hyperlink>"))
                   .toUtf8());
    file.close();
    QList<ExportTemplate> templates;
    ASSERT_TRUE(readExportTemplates(templates, kFormats, path));
    ASSERT_EQ(templates.size(), 1);
    const ExportTemplate& t = templates.first();
    // The suffix counts in either case and may follow a fraction: "1.5m" is 1.5 times 1,000,000,
    // and "20k" is 20 times 1,000.
    EXPECT_EQ(t.largeFaceCount, 1500000);
    EXPECT_EQ(t.mediumFaceCount, 500000);
    EXPECT_EQ(t.smallFaceCount, 20000);
    // The flag was written as "TRUE", so its case does not matter either. Elements absent from the
    // text keep a default: normalMaps ends false and keepTextures true.
    EXPECT_TRUE(t.parameters.yUp);
    EXPECT_TRUE(t.parameters.diffuseMaps);
    EXPECT_FALSE(t.parameters.normalMaps);
    EXPECT_EQ(t.parameters.mapWidth, 2048);
    // The y-up flag also has to show in the coordinate system type.
    EXPECT_EQ(t.parameters.coordSysType, 1);
    EXPECT_TRUE(t.parameters.keepTextures);
}

// The shipped templates are valid, and the program finds them where it
// stands, so the Export flyout's quick export does not open empty.
TEST(ExportTemplateValues, TheShippedTemplatesAreReadWhereTheProgramIs)
{
    // This read names the file in the source tree. The titles and the count of two are fixed
    // below, so a change to the shipped templates has to be matched here.
    QList<ExportTemplate> shipped;
    ASSERT_TRUE(
        readExportTemplates(shipped, kFormats, QStringLiteral(KVL_TEST_DATA_DIR "/../../src/main/kelvra_app.cfg")));
    ASSERT_EQ(shipped.size(), 2);
    EXPECT_EQ(shipped.at(0).name, QStringLiteral("Game engine - FBX"));
    EXPECT_EQ(shipped.at(1).name, QStringLiteral("Web viewer - OBJ"));
    for (const ExportTemplate& t : shipped) {
        EXPECT_GT(t.largeFaceCount, t.mediumFaceCount);
        EXPECT_GT(t.mediumFaceCount, t.smallFaceCount);
        EXPECT_GT(t.smallFaceCount, 0);
    }
    // Without a path the reader looks in its default place. The same titles in the same order show
    // that the file found there matches the one in the source tree.
    QList<ExportTemplate> found;
    ASSERT_TRUE(readExportTemplates(found, kFormats));
    ASSERT_EQ(found.size(), shipped.size());
    for (int k = 0; k < found.size(); ++k)
        EXPECT_EQ(found.at(k).name, shipped.at(k).name);
}

// The link comes from a settings file: markup in it stays text, and only web
// links become anchors.
TEST(ExportTemplateLink, IsEscapedAndOnlyWebLinksAreAnchors)
{
    // The braces matter: with parentheses the line would declare a function instead of a font
    // metrics object. The width of 1000 leaves room for the whole address in the visible text.
    const QFontMetrics metrics{QFont()};
    const QString web = exportTemplateLinkHtml("https://example.org/a?b=1&c=\"2\"", metrics, 1000);
    // The two places are escaped differently. In the href a quote becomes %22, while in the
    // visible text it becomes &quot; and the scheme is left out. The ampersand is &amp; in both.
    EXPECT_TRUE(web.startsWith("<a href=\"https://example.org/a?b=1&amp;c=%222%22\"")) << web.toStdString();
    EXPECT_TRUE(web.contains(">example.org/a?b=1&amp;c=&quot;2&quot;</a>")) << web.toStdString();

    // The quote and bracket would end the href attribute and start an image element if they were
    // copied as they are.
    const QString injected = exportTemplateLinkHtml("http://x\"><img src=y>", metrics, 1000);
    EXPECT_FALSE(injected.contains("<img")) << injected.toStdString();

    for (const char* other : {"file:///etc/passwd", "javascript:alert(1)", "custom-app://run"}) {
        const QString html = exportTemplateLinkHtml(other, metrics, 1000);
        EXPECT_FALSE(html.contains("<a ")) << other;
    }
}

// Without a template nothing is selected, and an export in template mode is
// refused instead of running without a target.
TEST(ExportTemplatePanel, WithoutTemplatesNothingIsChosenAndTheExportIsRefused)
{
    ExportTemplateFlyout panel(nullptr, {});
    EXPECT_EQ(panel.currentTemplate(), nullptr);
    EXPECT_FALSE(panel.selectTemplate(0));
    EXPECT_EQ(panel.targetFaceCount(), 0);

    // No template file at all (the shipped one lies beside the program).
    QTemporaryDir folder;
    // The override has to be in place before the flyout is constructed, and it is reset right
    // after, before the parameters are built. The test thus counts on the templates being read
    // during construction. Resetting it keeps the missing file from outlasting this test.
    Testing::SetExportTemplateFile(folder.filePath(QStringLiteral("none.cfg")));
    ExportFlyout flyout(eExportKindTemplate, nullptr);
    Testing::SetExportTemplateFile(QString());
    QString why;
    EXPECT_EQ(flyout.buildExportParameters(&why), nullptr);
    EXPECT_FALSE(why.isEmpty());
}

// Button 2 stands for the large count. Its 900,000,000 faces exceed the limit, so the target
// handed to an export is kMaximumFaceCount, while the tool tip still tells the template's own
// number, 900.0M.
TEST(ExportTemplatePanel, CapsTheCountAndShowsItUncapped)
{
    ExportTemplate big;
    big.name = "Big - OBJ";
    big.largeFaceCount = 900000000;
    big.mediumFaceCount = 1000;
    big.smallFaceCount = 10;
    ExportTemplateFlyout panel(nullptr, {big});
    ASSERT_TRUE(panel.selectTemplate(0));
    panel.qualityButton(2)->setChecked(true);
    EXPECT_EQ(panel.targetFaceCount(), ExportTemplateFlyout::kMaximumFaceCount);
    EXPECT_TRUE(panel.qualityButton(2)->toolTip().startsWith("900.0M"))
        << panel.qualityButton(2)->toolTip().toStdString();
}

// Nothing to count: no ratio that is not a number, and nothing to apply.
TEST(ExportDecimationPanel, WithoutFacesTheRatioIsZeroAndTheTargetInvalid)
{
    // Both ways of setting a target are tried, the slider and the typed count. With no faces a
    // plain division would give NaN, which compares unequal to 0.0, so the exact comparison below
    // would catch it.
    ExportDecimationFlyout panel(nullptr);
    panel.show();
    panel.setSliderPosition(10);
    panel.setTypedFaceCount("500");
    EXPECT_EQ(panel.faceCount(), 0);
    EXPECT_EQ(panel.decimationRatio(), 0.0);
    EXPECT_FALSE(panel.isTargetValid());
}

// Where a typed count lies against the engine's accepted range.
enum class QuadEntry { Bottom, Top, Middle, BelowBottom, Partial, Empty };

// The entry is named by its place in the range and not by a number, because the limits are known
// only once the panel exists.
struct QuadCase {
    QuadEntry entry;
    bool exported;
};

class QuadCount : public ::testing::TestWithParam<QuadCase> {};

// A partial or emptied entry stays in the field (the validator lets it) but
// never reaches an export.
TEST_P(QuadCount, OnlyCountsInsideTheRangeAreExported)
{
    ExportOBJQuadFlyout panel;
    // The limits are asked from the panel, so the cases follow if the range is changed.
    const int bottom = panel.minimumCount();
    const int top = panel.maximumCount();
    ASSERT_LT(bottom, top);
    EXPECT_TRUE(panel.hasAcceptableCount()) << "the initial count is exportable";
    QString text;
    switch (GetParam().entry) {
    case QuadEntry::Bottom: text = QString::number(bottom); break;
    case QuadEntry::Top: text = QString::number(top); break;
    case QuadEntry::Middle: text = QString::number((bottom + top) / 2); break;
    case QuadEntry::BelowBottom: text = QString::number(bottom - 1); break;
    // Integer division drops the last two digits, like a count the user has only begun to type.
    case QuadEntry::Partial: text = QString::number(bottom / 100); break;
    // The text stays null. QString treats null and empty as equal, so the comparison with the
    // field's text still holds.
    case QuadEntry::Empty: break;
    }
    panel.faceCountEdit()->setText(text);
    EXPECT_EQ(panel.faceCountEdit()->text(), text);
    Kvl::Services::OBJQuadExportParameters parameters;
    // The value -7 is a marker no valid entry can give. If it is still there after a refusal,
    // fillParameters has not written to the target.
    parameters.targetFaceCount = -7;
    EXPECT_EQ(panel.fillParameters(parameters), GetParam().exported);
    EXPECT_EQ(parameters.targetFaceCount, GetParam().exported ? text.toInt() : -7);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuadCount,
                         ::testing::Values(QuadCase{QuadEntry::Bottom, true}, QuadCase{QuadEntry::Top, true},
                                           QuadCase{QuadEntry::Middle, true}, QuadCase{QuadEntry::BelowBottom, false},
                                           QuadCase{QuadEntry::Partial, false}, QuadCase{QuadEntry::Empty, false}));

// The first two fields are indices into the panel's combo boxes, and the rest are the expected
// settings. The width stands for the height too, as maps are square.
struct TextureCase {
    int mode;
    int sizeEntry;
    int width;
    bool multiple;
    bool diffuse;
    bool keep;
    bool none;
};

class TextureChoice : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TextureChoice, FillsTheMapSettings)
{
    ExportTextureFlyout panel(nullptr);
    panel.textureSizeComboBox()->setCurrentIndex(GetParam().sizeEntry);
    panel.textureModeComboBox()->setCurrentIndex(GetParam().mode);
    Kvl::Services::OBJExportParameters p;
    panel.fillParameters(p);
    EXPECT_EQ(p.mapWidth, GetParam().width);
    EXPECT_EQ(p.mapHeight, GetParam().width);
    EXPECT_EQ(p.multipleMaps, GetParam().multiple);
    EXPECT_EQ(p.diffuseMaps, GetParam().diffuse);
    EXPECT_EQ(p.keepTextures, GetParam().keep);
    EXPECT_EQ(p.noMaps, GetParam().none);
}

// Exactly one of diffuse, keep and none is true in each case, following modes 0, 1 and 2. Size
// entries 0 and 1 both give 8192 and differ in allowing multiple maps. Entry 3 gives 2048 in mode
// 0 but 1024 in modes 1 and 2.
INSTANTIATE_TEST_SUITE_P(Cases, TextureChoice,
                         ::testing::Values(TextureCase{0, 0, 8192, true, true, false, false},
                                           TextureCase{0, 1, 8192, false, true, false, false},
                                           TextureCase{0, 3, 2048, false, true, false, false},
                                           TextureCase{1, 3, 1024, false, false, true, false},
                                           TextureCase{2, 3, 1024, false, false, false, true}));

struct ImageCase {
    int entry; // 0 8192, 1 4096, 2 2048, 3 1024
    QSize view;
    QSize image;
};

class ImageSize : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageSize, GoesToTheLongerSideAndKeepsTheViewsProportions)
{
    ExportPNGFlyout panel(nullptr, nullptr, nullptr);
    // The pixel size is read from the entry's data, not from its label or index.
    EXPECT_EQ(panel.sizeComboBox()->currentData().toInt(), 2048) << "2048 at start";
    panel.sizeComboBox()->setCurrentIndex(GetParam().entry);
    EXPECT_EQ(panel.imageSizeFor(GetParam().view), GetParam().image);
}

// The chosen size goes to the longer side and the other side is scaled by the view: 2048 * 900 /
// 1600 = 1152. The result is cut, not rounded: 2048 * 700 / 1000 = 1433.6 gives 1433. A square
// view gets the full size on both sides.
INSTANTIATE_TEST_SUITE_P(Cases, ImageSize,
                         ::testing::Values(ImageCase{2, {1600, 900}, {2048, 1152}},
                                           ImageCase{2, {900, 1600}, {1152, 2048}},
                                           ImageCase{2, {1000, 700}, {2048, 1433}},
                                           ImageCase{0, {500, 500}, {8192, 8192}}));

// Without a view there is no camera path: the export is refused rather than
// run with no key frame.
TEST(ExportVideoPanel, DefaultsAndNoPathWithoutAView)
{
    // Filling the parameters works without a view and gives the panel's defaults, but with an
    // empty list of key frames. The refusal comes later, when the flyout builds the export, and it
    // must carry a reason.
    ExportVideoFlyout panel(nullptr, nullptr);
    Kvl::Services::AVIExportParameters parameters;
    panel.fillParameters(parameters);
    EXPECT_EQ(parameters.videoWidth, 1920);
    EXPECT_EQ(parameters.videoHeight, 1080);
    EXPECT_EQ(parameters.durationSeconds, 15);
    EXPECT_EQ(parameters.backgroundColor, QColor(Qt::white));
    EXPECT_TRUE(parameters.watermark);
    EXPECT_TRUE(parameters.keyFrames.isEmpty());
    EXPECT_EQ(panel.resolutionType(), 1);

    ExportFlyout flyout(eExportKindVideo, nullptr);
    QString why;
    EXPECT_EQ(flyout.buildExportParameters(&why), nullptr);
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
} // namespace Kvl::AppEdit
