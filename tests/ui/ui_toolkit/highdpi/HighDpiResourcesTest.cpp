/*
 * Checks that images, command icons and cursors come out sharp on a screen with two device pixels
 * to each logical one. The expected sizes are logical, and the pixmaps obtained must have twice
 * that size and a device pixel ratio of 2. Some tests walk the compiled-in resources, so an image
 * added without its double-size partner fails without being listed here. The file has its own main
 * because the high-DPI attributes must be in place before the application object is built.
 */
#include <ui_base/tool/CursorImage.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>

#include <iterator>

namespace {

using Kvl::UiBase::CursorImage;
using Kvl::UiBase::InteractiveTool;

// The images Qt and its web view bring along are not ours to vary.
bool IsOurResource(const QString& path)
{
    return !path.startsWith(QStringLiteral(":/qt-project.org/")) && !path.startsWith(QStringLiteral(":/webkit/"));
}

QStringList OurPngResources()
{
    QStringList found;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsOurResource(path) && path.endsWith(QStringLiteral(".png")))
            found << path;
    }
    return found;
}

// Reads the size of exactly the named file. QPixmap or QIcon could pick the @2x variant instead
// and hide the size of the plain one. A missing or unreadable image gives an invalid size.
QSize ImageSize(const QString& path)
{
    return QImageReader(path).size();
}

class TestTool : public InteractiveTool {
public:
    using InteractiveTool::loadCursorFromPath;
};

struct IconCase {
    const char* path;
    QSize size; // in logical pixels
};

// One image or more from each library's resource files.
const IconCase kIcons[] = {
    {":/ui_base/dialog/images/sys_message_box_info.png", QSize(44, 44)},
    {":/ui_base/dialog/images/sys_close.png", QSize(20, 20)},
    {":/resources/images/sys_down_arrow.png", QSize(10, 10)},
    {":/resources/images/sys_reset_hover.png", QSize(20, 20)},
    {":/resources/images/sys_hseparator.png", QSize(2, 32)},
    {":/resources/images/sys_close_18.png", QSize(18, 18)},
    {":/resources/images/sys_sample.png", QSize(64, 48)},
    {":/resources/images/sys_maximize_hover_18.png", QSize(18, 18)},
    {":/resources/images/sys_kelvra_logo_large.png", QSize(240, 96)},
    {":/resources/images/sys_feedback_active.png", QSize(20, 20)},
    {":/resources/images/sys_radiobutton_checked.png", QSize(13, 20)},
    {":/resources/images/sys_missing_image.png", QSize(48, 48)},
    {":/resources/images/Cursors/XjwPan.png", QSize(32, 32)},
    {":/resources/images/Cursors/XjwLookAt.png", QSize(32, 32)},
    {":/resources/images/Cursors/XjwTranslate.png", QSize(32, 32)},
};

TEST(HighDpiResources, ScreenHasRatioTwo)
{
    // The doubled sizes expected in the other tests rest on this ratio, so a wrong screen setup
    // shows up here by name.
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
}

TEST(HighDpiResources, IconsLoadTheirDoubleSizeVariant)
{
    for (const IconCase& icon : kIcons) {
        SCOPED_TRACE(icon.path);
        const QString path = QString::fromLatin1(icon.path);
        ASSERT_EQ(ImageSize(path), icon.size);
        // The size asked for is logical: 20 x 20 yields a pixmap of 40 x 40 pixels with ratio 2.
        // Without the variant there would be too few pixels to fill it.
        const QPixmap pixmap = QIcon(path).pixmap(icon.size);
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
        EXPECT_EQ(pixmap.size(), icon.size * 2);
    }
}

TEST(HighDpiResources, EveryPngHasADoubleSizePartner)
{
    const QStringList pngs = OurPngResources();
    // The libraries' resources are all there: the table's images at least.
    ASSERT_GE(pngs.size(), 2 * static_cast<int>(std::size(kIcons)));
    int pairs = 0;
    for (const QString& path : pngs) {
        // Variants are skipped as starting points and are only looked up as partners of a plain
        // image.
        if (path.endsWith(QStringLiteral("@2x.png")))
            continue;
        SCOPED_TRACE(path.toStdString());
        const QString partner = CursorImage::highDpiPath(path);
        ASSERT_TRUE(pngs.contains(partner));
        const QSize size = ImageSize(path);
        ASSERT_TRUE(size.isValid());
        EXPECT_EQ(ImageSize(partner), size * 2);
        ++pairs;
    }
    // Catches a variant that has no plain image: three pairs and one lone variant make 6 against 7
    // files.
    EXPECT_EQ(pairs * 2, pngs.size());
}

// The command icons are drawings, made at the screen's pixels rather than
// enlarged from an image of logical size.
TEST(HighDpiResources, CommandIconsAreDrawnAtTwiceTheirLogicalSize)
{
    const QString suffix = QStringLiteral("_normal.svg");
    // The normal-state drawings directly in this folder supply the list of icon names; subfolders
    // are not searched.
    QDirIterator it(QStringLiteral(":/resources/images"), {QStringLiteral("*") + suffix}, QDir::Files);
    int icons = 0;
    while (it.hasNext()) {
        // Keeps what follows the last slash and drops the 11 characters of the suffix, which
        // leaves the name that CreateIcon takes.
        const QString name = it.next().section(QLatin1Char('/'), -1).chopped(suffix.size());
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(name);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active}) {
            const QPixmap pixmap = icon.pixmap(QSize(24, 24), mode);
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
            EXPECT_EQ(pixmap.size(), QSize(48, 48));
        }
        ++icons;
    }
    // If the folder or suffix changed, the loop would find nothing and pass; this lower bound
    // prevents that.
    EXPECT_GE(icons, 20);
}

TEST(HighDpiResources, HighDpiPathNamesTheVariant)
{
    EXPECT_EQ(CursorImage::highDpiPath(QStringLiteral(":/a/b/name.png")), QStringLiteral(":/a/b/name@2x.png"));
    // The mark goes before the extension, and the dot in the folder name is left alone. A name
    // without an extension gets the mark at its end.
    EXPECT_EQ(CursorImage::highDpiPath(QStringLiteral(":/a.b/name_18.png")), QStringLiteral(":/a.b/name_18@2x.png"));
    EXPECT_EQ(CursorImage::highDpiPath(QStringLiteral("name")), QStringLiteral("name@2x"));
}

TEST(HighDpiResources, ToolCursorKeepsLogicalSizeAndHotSpot)
{
    TestTool tool;
    const QCursor cursor =
        tool.loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwPan.png"), QPoint(15, 15));
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_DOUBLE_EQ(cursor.pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(cursor.pixmap().size(), QSize(64, 64));
    // The hot spot stays in logical pixels: (15, 15) on a 32 x 32 cursor, although the pixmap
    // holds 64 x 64.
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
}

TEST(HighDpiResources, ManipulatorCursorTakesVariantOnlyAboveRatioOne)
{
    const QString path = QStringLiteral(":/resources/images/Cursors/XjwPlaneFreeOrbit.png");
    // The ratio is passed in here rather than taken from the screen, so both outcomes can be
    // checked in one run.
    const QCursor sharp = CursorImage::load(path, QPoint(1, 1), 2.0);
    EXPECT_DOUBLE_EQ(sharp.pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.pixmap().size(), QSize(64, 64));
    EXPECT_EQ(sharp.hotSpot(), QPoint(1, 1));

    // At ratio 1 the plain 32 x 32 image must be used even though a variant exists.
    const QCursor plain = CursorImage::load(path, QPoint(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(plain.pixmap().devicePixelRatio(), 1.0);
    EXPECT_EQ(plain.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(plain.hotSpot(), QPoint(1, 1));
}

TEST(HighDpiResources, CursorWithoutVariantOrImage)
{
    // An image with no @2x partner is used as it is; no image gives the arrow.
    const QPixmap plain = CursorImage::pixmap(QStringLiteral(":/resources/images/Cursors/XjwPan@2x.png"), 2.0);
    EXPECT_EQ(plain.size(), QSize(64, 64));
    EXPECT_EQ(CursorImage::load(QStringLiteral(":/no/such/cursor.png"), QPoint(1, 1)).shape(), Qt::ArrowCursor);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // As the program starts.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Lets QIcon return pixmaps larger than the logical size asked for, which the icon tests
    // depend on.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Has to come after the attributes, as Qt reads the scaling one while the application object
    // is being built.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
