#include <common_res/Styles.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QVector>

#include <MainResources.h>
#include <cmath>

namespace {

using Kvl::Resource::Styles;

// Relative luminance and contrast ratio as the web's accessibility rules
// define them; 4.5 is their minimum for normal text.
double Channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color)
{
    return 0.2126 * Channel(color.red()) + 0.7152 * Channel(color.green()) + 0.0722 * Channel(color.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of the property in the sheet's first rule (its resting state).
QString FirstRuleValue(const QString& sheet, const QString& property)
{
    const QString rule = sheet.section(QLatin1Char('}'), 0, 0);
    const QRegularExpression pattern(QStringLiteral("(?:^|[;{\\s])%1\\s*:\\s*([^;]+);").arg(property));
    return pattern.match(rule).captured(1).trimmed();
}

// Every ground the program's style sheet paints behind the pages and the
// frame, and the theme's own.
QVector<QColor> Backgrounds()
{
    Kvl::RegisterMainResources();
    QVector<QColor> grounds = Styles::Instance().CaptionBackgrounds();
    const QString sheet = Read(QStringLiteral(":/qss/default.qss"));
    const QRegularExpression pattern(QStringLiteral("background-color\\s*:\\s*(rgba?\\([^)]*\\))"));
    for (auto match = pattern.globalMatch(sheet); match.hasNext();)
        grounds.append(Styles::ColorFromString(match.next().captured(1)));
    return grounds;
}

struct CaptionCase {
    const char* name;
    QString (Styles::*sheet)() const;
};

class CaptionContrastTest : public ::testing::TestWithParam<CaptionCase> {};

// The title once was light grey on nothing, over the editor's white.
TEST_P(CaptionContrastTest, ReadsOnEveryGroundItCanStandOn)
{
    const QString sheet = (Styles::Instance().*GetParam().sheet)();
    const QString colorText = FirstRuleValue(sheet, QStringLiteral("color"));
    const QString groundText = FirstRuleValue(sheet, QStringLiteral("background-color"));
    ASSERT_TRUE(colorText.startsWith(QLatin1String("rgb"))) << sheet.toStdString();
    const QColor color = Styles::ColorFromString(colorText);
    const QColor ground = Styles::ColorFromString(groundText);
    // A ground of its own that hides what lies below; otherwise every ground shows through.
    const QVector<QColor> grounds =
        groundText.startsWith(QLatin1String("rgb")) && ground.alpha() == 255 ? QVector<QColor>{ground} : Backgrounds();
    ASSERT_GE(grounds.size(), 1);
    for (const QColor& behind : grounds)
        EXPECT_GE(Contrast(color, behind), 4.5) << colorText.toStdString() << " on " << behind.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(TitleBar, CaptionContrastTest,
                         ::testing::Values(CaptionCase{"Title", &Styles::AppTitle},
                                           CaptionCase{"MenuItems", &Styles::MenuMain},
                                           CaptionCase{"SignIn", &Styles::MenuBlueTheme}),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

TEST(CaptionGrounds, TakeInTheEditorsLightAndDarkThemesAndThePages)
{
    const QVector<QColor> grounds = Backgrounds();
    EXPECT_TRUE(grounds.contains(QColor(255, 255, 255)));
    EXPECT_TRUE(grounds.contains(QColor(51, 51, 51)));
    EXPECT_TRUE(grounds.contains(QColor(72, 72, 75))) << "the dashboard page of the program's style sheet";
}

// The window buttons stand on the title's ground; their marks were once light
// grey on the editor's white and a dark grey cross on the dashboard's grey.
// 3 is the accessibility rules' minimum for the parts of a control.
TEST(WindowButtonMarks, ReadOnTheirOwnGround)
{
    const QColor ground = Styles::Instance().ColorCaptionBack();
    for (const char* name : {"fullscreen", "minimize", "maximize", "restore", "window_close"}) {
        for (const char* state : {"", "_hover"}) {
            const QString path = QStringLiteral(":/resources/images/sys_%1%2_18.png").arg(name, state);
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.alpha() < 128)
                        continue;
                    ++ink;
                    EXPECT_GE(Contrast(pixel, ground), 3.0) << path.toStdString();
                }
            EXPECT_GT(ink, 8) << path.toStdString() << " draws no mark";
        }
    }
}

} // namespace
