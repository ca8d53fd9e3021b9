/*
 * Checks how DefaultIconProvider turns a name into image paths, builds icons from PNG or SVG files
 * and resizes them later. CreateIcon leaves the icon type and the resolved paths as properties on
 * the action it is given, and UpdateIconSize for an action works from those records, so creating
 * comes before updating. The kt_ images must be compiled into the test's resources with the sizes
 * and colours expected here, such as 16 by 16 for kt_pair. An unchanged cacheKey() is taken as
 * proof that an icon was left alone.
 */
#include <ui_base/toolkit/DefaultIconProvider.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QStringList>

using Kvl::UiBase::DefaultIconProvider;
using Kvl::UiBase::EIconType;
using Kvl::UiBase::eIconTypePng;
using Kvl::UiBase::eIconTypeSvg;

namespace {

const QString kPrefix = QStringLiteral(":/resources/images/");
// Larger than the test images. A pixmap icon is not scaled up, so asking for this size reveals the
// image's own size, such as 16 by 16 for kt_pair.
const QSize kProbe(300, 300);

QSize iconSize(const QIcon& icon)
{
    return icon.actualSize(kProbe, QIcon::Normal);
}

// Asks which images are stored for the active mode. Requesting an active pixmap would prove
// nothing, because QIcon derives one from the normal image when none is stored.
bool hasActiveImage(const QIcon& icon)
{
    return !icon.availableSizes(QIcon::Active).isEmpty();
}

// Reads the middle pixel, (12, 10) for a 24 by 20 image, away from blended edges. A null image
// gives 0, which is fully transparent and so never equals the opaque colours expected.
QRgb centre(const QIcon& icon, const QSize& size, QIcon::Mode mode, QIcon::State state = QIcon::Off)
{
    const QImage image = icon.pixmap(size, mode, state).toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

// The warnings the provider gives while it lives.
class WarningRecorder {
public:
    // The message handler is global to the process and the list is shared, so only one recorder
    // may live at a time; a second one would clear what the first has collected.
    WarningRecorder()
    {
        recorded().clear();
        m_previous = qInstallMessageHandler(&WarningRecorder::record);
    }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    // Counts the messages containing the text, not how often the text occurs in them.
    int count(const QString& text) const { return recorded().filter(text).size(); }

private:
    // Static because Qt's message handler is a plain function pointer and record() has no object
    // to store into.
    static QStringList& recorded()
    {
        static QStringList list;
        return list;
    }
    // Messages of other types are dropped and none is passed to the previous handler, so the
    // output is quiet while a recorder lives.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            recorded().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

// The type is a plain int so that a case can pass a value outside the enum, such as 7. In the
// cases, state 0 selects the normal file and state 2 the active one; type 0 is PNG and 1 is SVG.
struct ResolveCase {
    const char* name;
    int state;
    int type;
    const char* expected; // relative to the prefix; null for an empty path
};

class ResolvePathTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePathTest, FindsTheStateFileOrTakesANameWithItsExtensionAsItIs)
{
    const ResolveCase& c = GetParam();
    const QString path =
        DefaultIconProvider::ResolvePath(QString::fromLatin1(c.name), c.state, static_cast<EIconType>(c.type));
    // For kt_pair with state 2 and type 0 this expects ":/resources/images/kt_pair_active.png".
    EXPECT_EQ(path, c.expected ? kPrefix + QString::fromLatin1(c.expected) : QString());
}

// kt_solo has a normal file but no active one, and state 2 gives an empty path instead of falling
// back to the normal file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvePathTest,
    ::testing::Values(ResolveCase{"kt_pair", 0, 0, "kt_pair_normal.png"},
                      ResolveCase{"kt_pair", 2, 0, "kt_pair_active.png"}, ResolveCase{"kt_solo", 2, 0, nullptr},
                      ResolveCase{"kt_missing", 0, 0, nullptr}, ResolveCase{"kt_shape", 2, 1, "kt_shape_active.svg"},
                      // A name with its extension, in any case, is used without a check.
                      ResolveCase{"Absent.PNG", 0, 0, "Absent.PNG"}, ResolveCase{"Absent.PNG", 2, 0, "Absent.PNG"},
                      ResolveCase{"absent.svg", 2, 1, "absent.svg"},
                      // An unknown type has no extension: every name is taken as it is.
                      ResolveCase{"kt_pair", 2, 7, "kt_pair"}));

// The size (-1, -1) asks for no scaling, so the icon keeps the 16 by 16 of its files.
TEST(DefaultIconProviderTest, PairGivesNormalAndActiveImagesAndRecordsBoth)
{
    DefaultIconProvider provider;
    QAction action(nullptr);
    const QIcon icon = provider.CreateIcon(QStringLiteral("kt_pair"), &action, eIconTypePng, QSize(-1, -1));
    EXPECT_EQ(iconSize(icon), QSize(16, 16));
    EXPECT_TRUE(hasActiveImage(icon));
    EXPECT_EQ(action.property("icon_type").toInt(), 0);
    EXPECT_EQ(action.property("icon_normal_resource").toString(), kPrefix + "kt_pair_normal.png");
    EXPECT_EQ(action.property("icon_active_resource").toString(), kPrefix + "kt_pair_active.png");
}

TEST(DefaultIconProviderTest, NormalOnlyResourceGivesNoActiveImageAndNoActiveRecord)
{
    DefaultIconProvider provider;
    QAction action(nullptr);
    const QIcon icon = provider.CreateIcon(QStringLiteral("kt_solo"), &action, eIconTypePng, QSize(-1, -1));
    EXPECT_EQ(iconSize(icon), QSize(16, 16));
    EXPECT_FALSE(hasActiveImage(icon));
    EXPECT_EQ(action.property("icon_normal_resource").toString(), kPrefix + "kt_solo_normal.png");
    // The property is not set at all, as opposed to holding an empty string.
    EXPECT_FALSE(action.property("icon_active_resource").isValid());
}

// A name with its extension is resolved without a check, so both paths are recorded even though no
// image could be loaded from them.
TEST(DefaultIconProviderTest, MissingImagesGiveAnEmptyIcon)
{
    DefaultIconProvider provider;
    QAction action(nullptr);
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("kt_missing")).isNull());
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("Absent.PNG"), &action, eIconTypePng, QSize(-1, -1)).isNull());
    EXPECT_EQ(action.property("icon_normal_resource").toString(), kPrefix + "Absent.PNG");
    EXPECT_EQ(action.property("icon_active_resource").toString(), kPrefix + "Absent.PNG");
}

TEST(DefaultIconProviderTest, ANameWithDrawingsGivesAScalableIconOfBothModesInBothStates)
{
    DefaultIconProvider provider;
    const QIcon icon = provider.CreateIcon(QStringLiteral("kt_shape"));
    ASSERT_FALSE(icon.isNull());
    // Drawn anew at each size, not scaled from an image of its own size.
    EXPECT_EQ(icon.pixmap(QSize(96, 80)).size(), QSize(96, 80));
    EXPECT_EQ(icon.pixmap(QSize(24, 20)).size(), QSize(24, 20));
    // Checked buttons ask for the On state, so the drawings have to be there for both states, not
    // just for Off.
    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        EXPECT_EQ(centre(icon, QSize(24, 20), QIcon::Normal, state), qRgb(255, 0, 0));
        EXPECT_EQ(centre(icon, QSize(24, 20), QIcon::Active, state), qRgb(0, 0, 255));
    }
    // A drawn icon keeps its drawings when a toolbar resizes it.
    EXPECT_EQ(provider.UpdateIconSize(icon, QSize(48, 40)).cacheKey(), icon.cacheKey());
}

// A pixmap icon would not grow beyond its image, so getting the full 60 by 50 back points to the
// drawing. kt_pair has no drawing and falls back to its 16 by 16 image.
TEST(DefaultIconProviderTest, TheDrawingIsPreferredToTheImageAndTheImageServesWhereNoDrawingIs)
{
    DefaultIconProvider provider;
    EXPECT_EQ(provider.CreateIcon(QStringLiteral("kt_both")).pixmap(QSize(60, 50)).size(), QSize(60, 50));
    EXPECT_EQ(iconSize(provider.CreateIcon(QStringLiteral("kt_pair"))), QSize(16, 16));
    // A drawing that cannot be read gives no icon rather than a blank one.
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("kt_broken")).isNull());
}

// Without a given type the warning names both the SVG and the PNG path that were tried; with a
// type it names just one. A name that carries its extension appears without a state suffix.
TEST(DefaultIconProviderTest, ANameThatResolvesToNothingIsWarnedAboutOnce)
{
    // Made before the provider and so destroyed after it, which lets it record throughout the
    // provider's life.
    WarningRecorder warnings;
    DefaultIconProvider provider;
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("kt_nowhere_one")).isNull());
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("kt_nowhere_one")).isNull());
    EXPECT_EQ(warnings.count(QStringLiteral("\"kt_nowhere_one\"")), 1);
    EXPECT_EQ(warnings.count(QStringLiteral(":/resources/images/kt_nowhere_one_normal.svg or "
                                            ":/resources/images/kt_nowhere_one_normal.png")),
              1);

    QAction action(nullptr);
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("kt_nowhere_two.png"), &action, eIconTypePng, QSize()).isNull());
    EXPECT_TRUE(provider.CreateIcon(QStringLiteral("kt_nowhere_three"), &action, eIconTypeSvg, QSize(8, 8)).isNull());
    EXPECT_EQ(warnings.count(QStringLiteral(":/resources/images/kt_nowhere_two.png)")), 1);
    EXPECT_EQ(warnings.count(QStringLiteral(":/resources/images/kt_nowhere_three_normal.svg)")), 1);

    // Names that resolve say nothing.
    (void)provider.CreateIcon(QStringLiteral("kt_pair"));
    (void)provider.CreateIcon(QStringLiteral("kt_shape"));
    // Three unresolved names give three warnings in total: the repeated request for the first adds
    // none.
    EXPECT_EQ(warnings.count(QStringLiteral("Icon provider")), 3);
}

// An SVG has no size to be rendered at until one is given, so the first icon is empty. Its records
// on the action are enough for UpdateIconSize to render both modes at 24 by 24 afterwards.
TEST(DefaultIconProviderTest, SvgIsRenderedOnlyForAPositiveSizeAndLaterAtTheActionsSize)
{
    DefaultIconProvider provider;
    QAction action(nullptr);
    action.setIcon(provider.CreateIcon(QStringLiteral("kt_shape"), &action, eIconTypeSvg, QSize(-1, -1)));
    EXPECT_TRUE(action.icon().isNull());
    EXPECT_EQ(action.property("icon_type").toInt(), 1);

    provider.UpdateIconSize(&action, QSize(24, 24));
    EXPECT_EQ(iconSize(action.icon()), QSize(24, 24));
    EXPECT_TRUE(hasActiveImage(action.icon()));

    // Without an action there is nowhere to keep records, but a positive size still renders the
    // icon directly.
    const QIcon sized = provider.CreateIcon(QStringLiteral("kt_shape"), nullptr, eIconTypeSvg, QSize(20, 18));
    EXPECT_EQ(iconSize(sized), QSize(20, 18));
}

// Without a size the drawing's own 12 by 10 is used, and an unreadable file gives a null pixmap.
// With a size, an unreadable file gives a transparent pixmap of that size.
TEST(DefaultIconProviderTest, SvgRenderingKeepsItsOwnSizeOrGivesTransparentForUnreadableFiles)
{
    EXPECT_EQ(DefaultIconProvider::RenderSvg(kPrefix + "kt_shape_normal.svg", QSize(-1, -1)).size(), QSize(12, 10));
    EXPECT_TRUE(DefaultIconProvider::RenderSvg(kPrefix + "absent.svg", QSize(-1, -1)).isNull());
    const QImage blank = DefaultIconProvider::RenderSvg(kPrefix + "absent.svg", QSize(8, 8)).toImage();
    ASSERT_EQ(blank.size(), QSize(8, 8));
    EXPECT_EQ(qAlpha(blank.pixel(4, 4)), 0);
}

// Asking for the size the icon already has must not replace it. At 32 by 32 a new icon is made,
// scaled up from the 16 by 16 files, with its active image included.
TEST(DefaultIconProviderTest, UpdatingAPngActionToItsOwnSizeLeavesTheIconUntouched)
{
    DefaultIconProvider provider;
    QAction action(nullptr);
    action.setIcon(provider.CreateIcon(QStringLiteral("kt_pair"), &action, eIconTypePng, QSize(-1, -1)));
    const qint64 before = action.icon().cacheKey();
    provider.UpdateIconSize(&action, QSize(16, 16));
    EXPECT_EQ(action.icon().cacheKey(), before);

    provider.UpdateIconSize(&action, QSize(32, 32));
    EXPECT_NE(action.icon().cacheKey(), before);
    EXPECT_EQ(iconSize(action.icon()), QSize(32, 32));
    EXPECT_TRUE(hasActiveImage(action.icon()));
}

// The icon here was set by hand, so the action has no recorded paths to load from and must keep
// its 10 by 10 pixmap.
TEST(DefaultIconProviderTest, UpdatingANullActionOrOneWithoutRecordsDoesNothing)
{
    DefaultIconProvider provider;
    provider.UpdateIconSize(nullptr, QSize(8, 8));
    QAction action(nullptr);
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::red);
    action.setIcon(QIcon(pixmap));
    const qint64 before = action.icon().cacheKey();
    provider.UpdateIconSize(&action, QSize(8, 8));
    EXPECT_EQ(action.icon().cacheKey(), before);
}

// This overload gets just the icon, with no records, so it scales the images the icon holds.
// kt_solo must not gain an active image, although QIcon would readily derive one from the normal
// image. An empty icon stays empty.
TEST(DefaultIconProviderTest, ResizingAnIconScalesItsImagesAndKeepsOnlyItsOwnActiveImage)
{
    DefaultIconProvider provider;
    const QIcon pair = provider.CreateIcon(QStringLiteral("kt_pair"));
    EXPECT_EQ(provider.UpdateIconSize(pair, QSize(16, 16)).cacheKey(), pair.cacheKey());

    const QIcon bigger = provider.UpdateIconSize(pair, QSize(32, 32));
    EXPECT_EQ(iconSize(bigger), QSize(32, 32));
    EXPECT_TRUE(hasActiveImage(bigger));

    const QIcon solo = provider.UpdateIconSize(provider.CreateIcon(QStringLiteral("kt_solo")), QSize(8, 8));
    EXPECT_EQ(iconSize(solo), QSize(8, 8));
    EXPECT_FALSE(hasActiveImage(solo));

    const QIcon empty;
    EXPECT_TRUE(provider.UpdateIconSize(empty, QSize(8, 8)).isNull());
}

} // namespace
