/*
 * Checks how dashboard thumbnails lay out, paint and answer the mouse, and how the list models and
 * the delegate pass data and events on to them. A test typically paints an item with PaintItem,
 * sends it a Mouse event through editorEvent, then reads pixels, control flags, the tooltip or the
 * emitted signal. The pixel positions rest on the default 178 x 160 cell: a margin of 10, then a
 * picture of 158 x 100 above the text. Two pieces of state are shared between tests: the single
 * DashboardThumbnailButtonManager, which lists controls by thumbnail, and the task manager set in
 * DashboardUtil.
 */
#include "FakeTasks.h"
#include "ListsTestSupport.h"

#include <app_dashboard/DashboardButtonPainter.h>
#include <app_dashboard/DashboardListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardProgressBarPainter.h>
#include <app_dashboard/DashboardThumbnail.h>
#include <app_dashboard/DashboardThumbnailButtonManager.h>
#include <app_dashboard/DashboardThumbnailControls.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_dashboard/DashboardUtil.h>
#include <app_service/service/jobs/SceneCacheItem.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolTip>

namespace Kvl::AppDashboard::Testing {
namespace {

using namespace Kvl::UiBase;

// The base's protected layout and picture, for the tests.
class ProbeThumbnail : public DashboardThumbnailBase {
public:
    using DashboardThumbnailBase::DashboardThumbnailBase;
    using DashboardThumbnailBase::GetInnerRect;
    // Gives the picture after cropping and scaling, so a test can check it without painting the
    // item.
    QPixmap Scaled() const { return m_scaledPixmap; }
    // The cell less the margin of 10 on each side, so 178 x 160 gives 158 x 140.
    QSize Inner() const { return m_innerSize; }
    // Hands the control over to the item and, through it, to the button manager's list. Take the
    // raw pointer before the move if the test still needs the control; it is good only while the
    // item lives.
    void Adopt(std::unique_ptr<SThumbnailControlBase> control) { AdoptControl(std::move(control)); }
};

// Three bands of colour across (columns) or down (rows) the image.
QPixmap Bands(QSize size, int first, int second, bool columns)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int at = columns ? x : y;
            // The bounds are half open: "first" is the first green index and "second" the first
            // blue one. 121 and 279 therefore colour 121..278 green, which is 158 columns.
            image.setPixel(x, y, at < first ? qRgb(255, 0, 0) : at < second ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
        }
    }
    return QPixmap::fromImage(image);
}

// The limits leave room for small colour shifts from scaling. An image without pixels passes too,
// so check the size before relying on the answer.
bool AllGreen(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() < 200 || c.red() > 60 || c.blue() > 60)
                return false;
        }
    }
    return true;
}

// The cell loses 10 pixels on each side, which leaves 158 x 140. The picture takes the upper 100
// rows and the text the remaining 40, so the text starts at 10 + 100 = 110.
TEST(DashboardThumbnailBaseTest, DefaultCellLaysOutPictureAboveTextBox)
{
    ProbeThumbnail item;
    const QRect cell(QPoint(0, 0), DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE);
    EXPECT_EQ(QSize(178, 160), item.SizeHint());
    EXPECT_EQ(QRect(10, 10, 158, 140), item.GetInnerRect(cell));
    EXPECT_EQ(QRect(10, 10, 158, 100), item.GetPixmapRect(cell));
    EXPECT_EQ(QRect(10, 110, 158, 40), item.GetTextRect(cell));
}

// The picture is cut to the area's shape around its centre, then scaled.
TEST(DashboardThumbnailBaseTest, PictureKeepsItsCentralPartAtTheAreaSize)
{
    // The green band is exactly the part that should survive the cut. For 400 x 100 the full
    // height stays with 158 columns, and (400 - 158) / 2 = 121 go on the left. For 100 x 400 the
    // full width stays with 100 * 100 / 158, about 63 rows, starting near (400 - 63) / 2 = 168.
    struct Case {
        QSize source;
        int first;
        int second;
        bool columns;
    };
    // 400 x 100 keeps columns 121..278; 100 x 400 keeps rows 168..230.
    for (const Case& c : {Case{{400, 100}, 121, 279, true}, Case{{100, 400}, 168, 231, false}}) {
        ProbeThumbnail item;
        item.SetPixmap(Bands(c.source, c.first, c.second, c.columns));
        // Setting a picture does not by itself mark it as loaded.
        EXPECT_FALSE(item.IsPixmapLoaded());
        const QImage scaled = item.Scaled().toImage();
        EXPECT_EQ(QSize(158, 100), scaled.size());
        // The outer two pixels are left out because scaling may blend red or blue into the edge of
        // the green band.
        EXPECT_TRUE(AllGreen(scaled.copy(2, 2, 154, 96))) << c.source.width() << "x" << c.source.height();
    }
}

// The inner size follows each new size hint, here 220 - 20 by 200 - 20. The scaled picture does
// not: it stays at 158 x 100, the size it was given under the old layout.
TEST(DashboardThumbnailBaseTest, NewSizeRelaysOutButKeepsThePictureScaledBefore)
{
    ProbeThumbnail item;
    item.SetPixmap(Bands({400, 100}, 121, 279, true));
    // Setting the size the item already has must leave the layout as it was.
    item.SetSizeHint(item.SizeHint());
    EXPECT_EQ(QSize(158, 140), item.Inner());
    item.SetSizeHint(QSize(220, 200));
    EXPECT_EQ(QSize(200, 180), item.Inner());
    EXPECT_EQ(QSize(158, 100), item.Scaled().size());
}

// The black background shows where the base item paints nothing: (50, 130) lies in the text box
// and (5, 5) in the margin. Only (50, 50), inside the picture area, takes the light grey.
TEST(DashboardThumbnailBaseTest, PlainItemPaintsOnlyItsPictureArea)
{
    ProbeThumbnail item;
    const QImage painted = PaintItem(item, Qt::black);
    EXPECT_EQ(QColor(250, 250, 250), painted.pixelColor(50, 50));
    EXPECT_EQ(QColor(Qt::black), painted.pixelColor(50, 130));
    EXPECT_EQ(QColor(Qt::black), painted.pixelColor(5, 5));
}

TEST(DashboardThumbnailBaseTest, ConstructionSetsTheToolTipFontSize)
{
    QFont font = QToolTip::font();
    // An odd size goes in first, so that the match below can only come from the constructor
    // writing to the tooltip font. That font belongs to the whole application, so the change
    // outlasts the item.
    font.setPixelSize(31);
    QToolTip::setFont(font);
    ProbeThumbnail item;
    EXPECT_EQ(item.Font().pixelSize(), QToolTip::font().pixelSize());
}

TEST(DashboardThumbnailControlsTest, AnchorsFollowThePositionTable)
{
    // A QRect built from two points includes both, so this one is 178 x 120 with right() at 177
    // and bottom() at 119. The expected anchors count from those values.
    const QRect area(QPoint(0, 0), QPoint(177, 119));
    struct Case {
        int position;
        QSize size;
        QPoint topLeft;
    };
    // Edges are inset by 5 and centres use the integer centre (88, 59). TopRight gives x = 177 - 5
    // - 20 = 152, Bottom gives y = 119 - 5 - 20 = 94, and the 32-pixel Center control starts at 88
    // - 16 = 72 and 59 - 16 = 43.
    for (const Case& c :
         {Case{Center, {32, 32}, {72, 43}}, Case{TopRight, {20, 20}, {152, 5}}, Case{TopLeft, {20, 20}, {5, 5}},
          Case{TopLeftAlias, {20, 20}, {5, 5}}, Case{BottomRight, {20, 20}, {152, 94}},
          Case{Bottom, {20, 20}, {78, 94}}, Case{Left, {20, 20}, {5, 49}}}) {
        SThumbnailControlBase control(EThumbnailAction_Delete, c.size, c.position, QString(), false);
        control.UpdateRect(area);
        EXPECT_EQ(QRect(c.topLeft, c.size), control.rect) << c.position;
    }
    // A position outside the table has no anchor: the offset is added to wherever the rectangle
    // already is. Two updates with an offset of 3 end at 6, so repeated calls add up for such a
    // control.
    SThumbnailControlBase stray(EThumbnailAction_Delete, {20, 20}, 42, QString(), false, QPoint(3, 0));
    stray.UpdateRect(area);
    stray.UpdateRect(area);
    EXPECT_EQ(QPoint(6, 0), stray.rect.topLeft());
}

TEST(DashboardThumbnailButtonManagerTest, ThumbnailWithoutControlsHandlesNothing)
{
    DashboardThumbnailButtonManager& manager = DashboardThumbnailButtonManager::Instance();
    ProbeThumbnail item;
    // Starts at a real action rather than NoAction, so the last check shows that a miss leaves the
    // output argument untouched.
    EThumbnailAction action = EThumbnailAction_Pause;
    auto move = Mouse(QEvent::MouseMove, {10, 10});
    EXPECT_FALSE(manager.editorEvent(move.get(), &item, action));
    EXPECT_FALSE(manager.HitTest(&item, {10, 10}, action));
    EXPECT_EQ(EThumbnailAction_Pause, action);
}

// Covers the life of a control in the manager's list: registered by adoption, kept to one entry
// when added again, and dropped when its thumbnail is destroyed.
TEST(DashboardThumbnailButtonManagerTest, ControlsAreListedOnceAndLeaveWithTheirThumbnail)
{
    DashboardThumbnailButtonManager& manager = DashboardThumbnailButtonManager::Instance();
    auto item = std::make_unique<ProbeThumbnail>();
    // The last argument creates this button disabled, which the hit tests below depend on.
    auto first = std::make_unique<SThumbnailActionButton>(EThumbnailAction_Pause, QPixmap(), QPixmap(), QSize(32, 32),
                                                          Center, QStringLiteral("a"), false, true);
    auto second = std::make_unique<SThumbnailActionButton>(EThumbnailAction_Resume, QPixmap(), QPixmap(), QSize(32, 32),
                                                           Center, QStringLiteral("b"), false);
    // Ownership moves to the item below, so these pointers are taken first and must not be used
    // after item.reset().
    SThumbnailControlBase* firstRaw = first.get();
    SThumbnailControlBase* secondRaw = second.get();
    item->Adopt(std::move(first));
    item->Adopt(std::move(second));
    // "first" is already listed through Adopt. Adding it again must not create a second entry, and
    // the list then reads second, first.
    manager.AddControl(item.get(), firstRaw);
    QList<SThumbnailControlBase*> controls;
    ASSERT_TRUE(manager.GetControls(item.get(), controls));
    EXPECT_EQ((QList<SThumbnailControlBase*>{secondRaw, firstRaw}), controls);

    // Hit tests ignore disabled; overlapping controls answer in list order.
    firstRaw->visible = secondRaw->visible = true;
    // Both controls are 32 x 32 and centred, so they cover the same square and (88, 59) hits both.
    // Resume answers while it is visible because it stands earlier in the list; once it is hidden,
    // Pause answers although it is disabled.
    manager.UpdateControlRects(item.get(), QRect(0, 0, 178, 120));
    EThumbnailAction action = EThumbnailAction_NoAction;
    ASSERT_TRUE(manager.HitTest(item.get(), {88, 59}, action));
    EXPECT_EQ(EThumbnailAction_Resume, action);
    secondRaw->visible = false;
    ASSERT_TRUE(manager.HitTest(item.get(), {88, 59}, action));
    EXPECT_EQ(EThumbnailAction_Pause, action);

    // Saved before the reset because the manager is asked by address after the thumbnail is gone.
    const DashboardThumbnailBase* address = item.get();
    item.reset();
    EXPECT_FALSE(manager.HasEntry(address));
}

// One event sent to two stacked buttons. The first four fields set up the case, while "tooltip"
// and "action" are the results expected from the painter.
struct PainterCase {
    QString name;
    QEvent::Type type;
    bool firstDisabled;
    bool secondVisible;
    QString tooltip;
    EThumbnailAction action;
};

class ButtonPainterTest : public ::testing::TestWithParam<PainterCase> {};

// Runs one mouse event through the painter with both buttons under the pointer, so the outcome
// depends on their order, visibility and disabled state alone.
TEST_P(ButtonPainterTest, HoversTipsAndClicks)
{
    const PainterCase& c = GetParam();
    SThumbnailActionButton first(EThumbnailAction_Pause, QPixmap(), QPixmap(), {20, 20}, Center, "first", false,
                                 c.firstDisabled);
    SThumbnailActionButton second(EThumbnailAction_Delete, QPixmap(), QPixmap(), {20, 20}, Center, "second", false);
    first.visible = true;
    second.visible = c.secondVisible;
    // The same rectangle for both, so that the event at (10, 10) lies inside each of them.
    first.rect = second.rect = QRect(0, 0, 20, 20);
    QList<SThumbnailActionButton*> buttons{&first, &second};
    QString tooltip;
    EThumbnailAction action = EThumbnailAction_NoAction;
    DashboardButtonPainter painter;
    auto event = Mouse(c.type, {10, 10});
    EXPECT_TRUE(painter.editorEvent(event.get(), buttons, tooltip, action));
    EXPECT_EQ(c.tooltip, tooltip);
    EXPECT_EQ(c.action, action);
    // Moves and releases mark the button under the pointer as hovered, even a disabled one. A
    // double click does not.
    EXPECT_EQ(c.type != QEvent::MouseButtonDblClick, first.hovered);
}

// On a move the later button's tooltip wins. A release stops at the first enabled button, so with
// "first" disabled it falls through to "second" and returns Delete. If the disabled button is the
// only visible one, its tooltip is still given but no action. The names become part of the test
// names, so keep them unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPainterTest,
    ::testing::Values(
        PainterCase{"move_both", QEvent::MouseMove, false, true, "second", EThumbnailAction_NoAction},
        PainterCase{"release_first", QEvent::MouseButtonRelease, false, true, "first", EThumbnailAction_Pause},
        PainterCase{"release_disabled", QEvent::MouseButtonRelease, true, true, "second", EThumbnailAction_Delete},
        PainterCase{"release_disabled_alone", QEvent::MouseButtonRelease, true, false, "first",
                    EThumbnailAction_NoAction},
        PainterCase{"double_click", QEvent::MouseButtonDblClick, false, true, "", EThumbnailAction_NoAction}),
    [](const ::testing::TestParamInfo<PainterCase>& info) { return info.param.name.toStdString(); });

// A key event carries no position, so nothing can be under the pointer. The hover flag starts as
// true to show that the painter clears it, even on a button that is always visible.
TEST(ButtonPainterTest, EventWithoutPointerLeavesAlwaysVisibleButtonsUnhovered)
{
    SThumbnailActionButton resume(EThumbnailAction_Resume, QPixmap(), QPixmap(), {20, 20}, Center, "r", true);
    resume.visible = true;
    resume.hovered = true;
    resume.rect = QRect(0, 0, 20, 20);
    QList<SThumbnailActionButton*> buttons{&resume};
    QString tooltip;
    EThumbnailAction action = EThumbnailAction_NoAction;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    DashboardButtonPainter().editorEvent(&key, buttons, tooltip, action);
    EXPECT_FALSE(resume.hovered);
    EXPECT_TRUE(tooltip.isEmpty());
}

// The progress bar shaded into a 40 x 10 bar; the label sits far right.
QImage Bar(int progress, ENubeoTaskStatus status, QSize size = {40, 10})
{
    // Starting from full transparency, each pixel's alpha afterwards is exactly the shade the bar
    // has put there.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DashboardProgressBarPainter bar;
    // A transparent label, placed 50 pixels beyond the right edge, keeps text out of the pixels
    // the test reads.
    bar.labelBackgroundColor = Qt::transparent;
    bar.labelTextColor = Qt::transparent;
    bar.paint(&painter, image.rect(), QRect(size.width() + 50, 0, 1, 1), progress, status);
    // Painting has to end before the image is handed out, since a QPainter must not be active on
    // an image that is moved or copied away.
    painter.end();
    return image;
}

// Alpha 180 marks the part still to do, 100 the part done, and 0 no shade at all. A finished item
// has none. An upload lightens from the bottom: at 15 % row 7 is still dark while row 9 is light.
// Cloud processing instead starts at an even 100 and clears a growing sector.
TEST(DashboardProgressBarPainterTest, ShadesByStatusAndProgress)
{
    EXPECT_EQ(0, Bar(50, ENubeoTaskStatus_Finished).pixelColor(20, 5).alpha());
    EXPECT_EQ(180, Bar(0, ENubeoTaskStatus_Uploading).pixelColor(20, 2).alpha());
    EXPECT_EQ(100, Bar(100, ENubeoTaskStatus_Uploading).pixelColor(20, 9).alpha());
    EXPECT_EQ(100, Bar(100, ENubeoTaskStatus_Downloading).pixelColor(20, 0).alpha());
    EXPECT_EQ(180, Bar(0, ENubeoTaskStatus_Downloading).pixelColor(20, 9).alpha());
    // 15 % of a 10-row bar keeps 9 rows dark.
    const QImage fifteen = Bar(15, ENubeoTaskStatus_Uploading);
    EXPECT_EQ(180, fifteen.pixelColor(2, 7).alpha());
    EXPECT_EQ(100, fifteen.pixelColor(2, 9).alpha());
    // A quarter swept uncovers twelve to three o'clock only.
    const QImage quarter = Bar(25, ENubeoTaskStatus_CloudProcessing, {40, 40});
    EXPECT_EQ(0, quarter.pixelColor(30, 8).alpha());
    EXPECT_EQ(100, quarter.pixelColor(8, 8).alpha());
    EXPECT_EQ(100, quarter.pixelColor(30, 32).alpha());
    EXPECT_EQ(100, Bar(0, ENubeoTaskStatus_CloudProcessing, {40, 40}).pixelColor(30, 8).alpha());
}

// Walks the base model through its roles, its bounds, the single hovered entry and the view size,
// using two local thumbnails.
TEST(DashboardListModelBaseTest, AnswersRolesHoverAndBounds)
{
    DashboardListModelBase model;
    QSharedPointer<DashboardThumbnailBase> first;
    QSharedPointer<DashboardThumbnailBase> second;
    ASSERT_TRUE(model.AddThumbnail(new DashboardThumbnail({"/a.qvm", false}, QPixmap()), first));
    ASSERT_TRUE(model.AddThumbnail(new DashboardThumbnail({"/b.qvm", false}, QPixmap()), second));
    // A valid parent has no children, as this is a flat list. Only the call without a parent
    // counts the entries.
    EXPECT_EQ(0, model.rowCount(model.index(0)));
    EXPECT_EQ(2, model.rowCount());
    const QVariant display = model.data(model.index(1), Qt::DisplayRole);
    ASSERT_TRUE(display.canConvert<QSharedPointer<DashboardThumbnailBase>>());
    EXPECT_EQ(second, display.value<QSharedPointer<DashboardThumbnailBase>>());
    // Looking up an unregistered name gives an unknown type, so equality shows that the pointer
    // type is registered under its full name, namespaces included.
    EXPECT_EQ(QMetaType::type("QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase>"), display.userType());
    EXPECT_EQ(QVariant::String, model.data(model.index(0), Qt::ToolTipRole).type());
    EXPECT_FALSE(model.data(model.index(0), Qt::EditRole).isValid());
    EXPECT_TRUE(model.ThumbnailAt(-1).isNull());
    // With two entries, row 2 is the first one past the end. Both ends answer with a null pointer
    // rather than failing.
    EXPECT_TRUE(model.ThumbnailAt(2).isNull());

    EXPECT_TRUE(model.Hover(second.data()));
    EXPECT_TRUE(second->IsHovered());
    // Returns false when hover is switched off, so the result tells whether an entry is hovered
    // now and not whether the call found one.
    EXPECT_FALSE(model.Hover(second.data(), false));
    EXPECT_FALSE(second->IsHovered());
    DashboardThumbnail stranger({"/c.qvm", false}, QPixmap());
    model.Hover(first.data());
    // Hovering a thumbnail the model does not hold still clears the previous hover.
    EXPECT_FALSE(model.Hover(&stranger));
    EXPECT_FALSE(first->IsHovered());

    // SetViewSize only stores the size; the entries keep the invalid QSize(-1, -1) until
    // UpdateThumbnailViewSizes hands it to them. Both calls are needed, in this order.
    model.SetViewSize({640, 480});
    EXPECT_EQ(QSize(-1, -1), first->ViewSize());
    model.UpdateThumbnailViewSizes({});
    EXPECT_EQ(QSize(640, 480), first->ViewSize());

    ProbeThumbnail base;
    // The qualified name calls the base version directly. The thumbnail lives on the stack and is
    // not in the list, so the model must neither remove an entry nor take it over.
    model.DashboardListModelBase::RemoveThumbnail(&base);
    EXPECT_EQ(2u, model.ThumbnailCount());
}

// Without a picture of its own the item shows a default one uncropped. Columns 12 and 165 lie just
// inside the picture area, which spans 10..167, so they show the bars beside it.
TEST(DashboardThumbnailTest, DefaultPictureShowsWholeOnATransparentMargin)
{
    DashboardThumbnail item({"/gone.obj", false}, QPixmap());
    const QImage painted = PaintItem(item);
    // The letterbox margin shows the area's background at the picture's sides.
    EXPECT_EQ(QColor(250, 250, 250), painted.pixelColor(12, 60));
    EXPECT_EQ(QColor(250, 250, 250), painted.pixelColor(165, 60));
}

TEST(DashboardThumbnailTest, ToolTipShowsThePathOnlyOverTheName)
{
    DashboardThumbnail item({"/models/bust.qvm", false}, QPixmap());
    // No tooltip exists until a mouse move has been handled.
    EXPECT_TRUE(item.GetTooltip().isEmpty());
    (void)PaintItem(item);
    // Read after painting, and asserted non-empty, because the centre of an empty rectangle would
    // make the later move meaningless.
    const QRect name = item.TextBounds();
    ASSERT_FALSE(name.isEmpty());
    const QStyleOptionViewItem option = CellOption(item);
    auto overPicture = Mouse(QEvent::MouseMove, {60, 40});
    item.editorEvent(overPicture.get(), option, QModelIndex());
    EXPECT_TRUE(item.GetTooltip().isEmpty());
    auto overName = Mouse(QEvent::MouseMove, name.center());
    item.editorEvent(overName.get(), option, QModelIndex());
    EXPECT_EQ(QStringLiteral("/models/bust.qvm"), item.GetTooltip());
}

TEST(DashboardThumbnailTest, CloseControlOfAHoveredItemAsksForRemoval)
{
    // Serves only to supply a valid index, so the test can check that the signal carries the same
    // one.
    QStandardItemModel host(1, 1);
    const QModelIndex index = host.index(0, 0);
    DashboardThumbnail item({"/models/bust.qvm", true}, QPixmap());
    QSignalSpy actions(&item, &DashboardThumbnail::TaskAction);
    item.OnHover(true);
    (void)PaintItem(item);
    const QStyleOptionViewItem option = CellOption(item);
    // The middle of the 20-pixel close button: margin 10 plus width 158, less the inset of 5 and
    // half the button, gives x = 153. From the top, 10 + 5 + 10 gives y = 25.
    const QPoint close(10 + 158 - 5 - 10, 10 + 5 + 10);
    // A double click must do nothing here, or one gesture could ask for the removal more than
    // once. The release is what triggers it.
    auto doubleClick = Mouse(QEvent::MouseButtonDblClick, close);
    EXPECT_FALSE(item.editorEvent(doubleClick.get(), option, index));
    EXPECT_EQ(0, actions.count());
    auto release = Mouse(QEvent::MouseButtonRelease, close);
    EXPECT_TRUE(item.editorEvent(release.get(), option, index));
    ASSERT_EQ(1, actions.count());
    EXPECT_EQ(index, actions.at(0).at(0).value<QModelIndex>());
    EXPECT_EQ(ELocalTaskAction_Remove, actions.at(0).at(1).value<ELocalTaskAction>());
}

// Equality looks at the path alone: a and b differ in their flag and are equal, while c differs
// only in letter case and is not. The comparison with a cloud item is checked from both sides,
// since each class brings its own.
TEST(DashboardThumbnailTest, SamePathIsEqualAndLocalNeverEqualsCloud)
{
    DashboardThumbnail a({"/m/a.qvm", false}, QPixmap());
    DashboardThumbnail b({"/m/a.qvm", true}, QPixmap());
    DashboardThumbnail c({"/m/A.qvm", false}, QPixmap());
    DashboardNubeoThumbnail cloud(CloudScene("id", "t", "a"), 100);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == cloud);
    EXPECT_FALSE(cloud == a);
}

TEST(DashboardThumbnailTest, NewEntryDrawsTheRibbonAtTheTopLeft)
{
    // The two items differ only in the flag that marks a new entry, so any difference between the
    // images comes from the ribbon.
    const QImage plain = PaintItem(DashboardThumbnail({"/m/a.qvm", false}, QPixmap()));
    const QImage marked = PaintItem(DashboardThumbnail({"/m/a.qvm", true}, QPixmap()));
    // Three pixels in and 26 down from the picture's corner. The ribbon is recognised by blue
    // exceeding red by more than 40, not by an exact colour.
    const QColor ribbon = marked.pixelColor(13, 36);
    EXPECT_GT(ribbon.blue(), ribbon.red() + 40);
    // Beyond its 63 pixels and below its 30 rows the picture shows as without it.
    EXPECT_EQ(plain.pixelColor(10 + 66, 14), marked.pixelColor(10 + 66, 14));
    EXPECT_EQ(plain.pixelColor(13, 10 + 33), marked.pixelColor(13, 10 + 33));
}

TEST(DashboardListModelTest, PrependsFindsExactlyAndRemovesOnlyWhenConfirmed)
{
    // Declared before the model, so it is destroyed after it and the pointer the model was given
    // stays valid.
    QWidget view;
    DashboardListModel model(&view);
    QSharedPointer<DashboardThumbnailBase> added;
    for (const char* path : {"/m/a.qvm", "/m/b.qvm", "/m/c.qvm"})
        model.PrependThumbnail(new DashboardThumbnail({path, false}, QPixmap()), added);
    auto pathAt = [&model](int row) {
        return qobject_cast<DashboardThumbnail*>(model.ThumbnailAt(row).data())->FilePath();
    };
    // Each entry goes in front, so adding a, b, c gives the rows c, b, a. That puts b at row 1,
    // the index used in the signals below.
    EXPECT_EQ(QStringLiteral("/m/c.qvm"), pathAt(0));
    EXPECT_EQ(QStringLiteral("/m/a.qvm"), pathAt(2));
    QSharedPointer<DashboardThumbnailBase> found;
    EXPECT_FALSE(model.FindThumbnail(QStringLiteral("/m/B.qvm"), found));
    ASSERT_TRUE(model.FindThumbnail(QStringLiteral("/m/b.qvm"), found));

    QSignalSpy removed(&model, &DashboardListModelBase::ThumbnailRemoved);
    // The raw pointer stays usable after the removal because "found" still shares ownership of the
    // thumbnail.
    auto* b = qobject_cast<DashboardThumbnail*>(found.data());
    for (const QString& answer : {QStringLiteral("No"), QString()}) {
        // The answer has to be arranged before the signal is emitted: the question is asked and
        // answered inside the emit, and the count is checked straight after it.
        AnswerNextDialog(answer);
        emit b->TaskAction(model.index(1), ELocalTaskAction_Remove);
        EXPECT_EQ(3u, model.ThumbnailCount());
    }
    EXPECT_EQ(0, removed.count());
    QString asked;
    AnswerNextDialog(QStringLiteral("Yes"), &asked);
    emit b->TaskAction(model.index(1), ELocalTaskAction_Remove);
    EXPECT_EQ(2u, model.ThumbnailCount());
    ASSERT_EQ(1, removed.count());
    // The signal carries the path of the removed entry, which by then is no longer in the list.
    EXPECT_EQ(QStringLiteral("/m/b.qvm"), removed.at(0).at(0).toString());
    EXPECT_TRUE(asked.contains(QStringLiteral("NOT be deleted")));

    // Entries that left with RemoveAll no longer reach the model.
    const QSharedPointer<DashboardThumbnailBase> kept = model.ThumbnailAt(0);
    model.RemoveAll();
    emit qobject_cast<DashboardThumbnail*>(kept.data())->TaskAction(model.index(0), ELocalTaskAction_Remove);
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

// Three rows cover the ways an item can fall outside the delegate's care: plain text, a pointer of
// the right type that is null, and a disabled thumbnail.
TEST(DashboardThumbnailDelegateTest, ForwardsToThumbnailsAndLeavesOtherItemsAlone)
{
    QStandardItemModel model(3, 1);
    model.setData(model.index(0, 0), QStringLiteral("plain text"));
    model.setData(model.index(1, 0), QVariant::fromValue(QSharedPointer<DashboardThumbnailBase>()));
    auto disabled = QSharedPointer<DashboardThumbnailBase>(new DashboardThumbnail({"/m/a.qvm", false}, QPixmap()));
    disabled->SetEnabled(false);
    // The model stores a share of the same thumbnail, so a later SetEnabled on "disabled" shows
    // through the row without setting the data again.
    model.setData(model.index(2, 0), QVariant::fromValue(disabled));
    DashboardThumbnailDelegate delegate;
    // The reference for default behaviour. The using declaration makes the protected editorEvent
    // callable, so both delegates can be given the same event.
    struct OpenStyled : QStyledItemDelegate {
        using QStyledItemDelegate::editorEvent;
    } styled;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 178, 160);
    EXPECT_EQ(styled.sizeHint(option, model.index(0, 0)), delegate.sizeHint(option, model.index(0, 0)));
    EXPECT_EQ(styled.sizeHint(option, model.index(1, 0)), delegate.sizeHint(option, model.index(1, 0)));
    // A disabled thumbnail still decides its own size. Only its events go to the default handling.
    EXPECT_EQ(QSize(178, 160), delegate.sizeHint(option, model.index(2, 0)));
    QSignalSpy updates(&delegate, &DashboardThumbnailDelegate::RequestUpdate);
    auto move = Mouse(QEvent::MouseMove, {20, 20});
    EXPECT_EQ(styled.editorEvent(move.get(), &model, option, model.index(2, 0)),
              delegate.editorEvent(move.get(), &model, option, model.index(2, 0)));
    EXPECT_EQ(0, updates.count());
    // The same event on the same row now reaches the thumbnail and asks for one repaint.
    disabled->SetEnabled(true);
    delegate.editorEvent(move.get(), &model, option, model.index(2, 0));
    EXPECT_EQ(1, updates.count());
}

// The cloud thumbnail's text and controls follow status, progress and pause.
class DashboardNubeoThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override { DashboardUtil::SetTaskManager(&manager); }
    // The manager is a member of the fixture, so its address must be withdrawn before the fixture
    // is destroyed.
    void TearDown() override { DashboardUtil::SetTaskManager(nullptr); }

    // Lists a mesh task for the scene, which makes the scene count as being processed in the
    // cloud. Call it before building the thumbnail, as the constructor already reads the status.
    QSharedPointer<DrivenMeshTask> RunMesh(std::shared_ptr<Kvl::Data::ISceneData> scene)
    {
        auto task = QSharedPointer<DrivenMeshTask>::create(std::move(scene));
        manager.tasks << task;
        return task;
    }

    // Paints first and then reads the flags, so the answer is the state after a paint. The ids
    // come in the manager's list order, which the comparisons rely on.
    static QList<EThumbnailAction> Visible(const DashboardNubeoThumbnail& item)
    {
        (void)PaintItem(item);
        QList<SThumbnailControlBase*> controls;
        DashboardThumbnailButtonManager::Instance().GetControls(&item, controls);
        QList<EThumbnailAction> ids;
        for (const SThumbnailControlBase* control : controls) {
            if (control->visible)
                ids << control->id;
        }
        return ids;
    }

    ListedTaskManager manager;
};

// A scene without an id counts as an upload. At progress 0 it is still preparing, and pausing
// swaps Pause for Resume while Cancel stays. With progress 40 and no pause the text names the
// scene.
TEST_F(DashboardNubeoThumbnailTest, UploadReadsPreparingThenPausedWithTheResumeControl)
{
    auto scene = CloudScene(QString(), "t1", "Bust");
    DashboardNubeoThumbnail item(scene, 0);
    EXPECT_EQ(ENubeoTaskStatus_Uploading, item.Status());
    EXPECT_EQ(QStringLiteral("Preparing to upload..."), item.DisplayedText());
    EXPECT_EQ((QList<EThumbnailAction>{EThumbnailAction_Pause, EThumbnailAction_Cancel}), Visible(item));
    item.SetPaused(true);
    EXPECT_EQ(QStringLiteral("Paused"), item.DisplayedText());
    EXPECT_EQ((QList<EThumbnailAction>{EThumbnailAction_Resume, EThumbnailAction_Cancel}), Visible(item));
    item.SetPaused(false);
    item.SetProgress(40);
    EXPECT_EQ(QStringLiteral("Uploading Bust"), item.DisplayedText());
}

// Progress 1 reads as waiting in the queue and 37 as processing. Going on to 100 finishes the
// item, swaps its controls and sets the newly finished mark that brings the ribbon.
TEST_F(DashboardNubeoThumbnailTest, ProcessingReadsQueueThenPercentAndFinishesWithTheRibbon)
{
    auto scene = CloudScene("scene-1", "t1", "Bust");
    auto task = RunMesh(scene);
    DashboardNubeoThumbnail item(scene, 1);
    EXPECT_EQ(ENubeoTaskStatus_CloudProcessing, item.Status());
    EXPECT_EQ(QStringLiteral("Waiting in queue..."), item.DisplayedText());
    item.SetProgress(37);
    EXPECT_EQ(QStringLiteral("Processing Bust"), item.DisplayedText());
    item.SetProgress(100);
    EXPECT_EQ(ENubeoTaskStatus_Finished, item.Status());
    EXPECT_TRUE(item.IsNewlyFinished());
    EXPECT_EQ((QList<EThumbnailAction>{EThumbnailAction_Delete, EThumbnailAction_Download}), Visible(item));
    const QImage painted = PaintItem(item);
    const QColor ribbon = painted.pixelColor(10 + 100, 25);
    EXPECT_GT(ribbon.blue(), ribbon.red() + 40);
}

// A jump from 1 straight to 100 is refused: progress stays at 1 and the status does not change.
// The test before passes through 37 first, and there 100 is accepted.
TEST_F(DashboardNubeoThumbnailTest, FinishRightAfterQueueingIsNotTaken)
{
    auto scene = CloudScene("scene-1", "t1", "Bust");
    auto task = RunMesh(scene);
    DashboardNubeoThumbnail item(scene, 1);
    item.SetProgress(100);
    EXPECT_EQ(ENubeoTaskStatus_CloudProcessing, item.Status());
    EXPECT_EQ(1, item.Progress());
    EXPECT_FALSE(item.IsNewlyFinished());
}

TEST_F(DashboardNubeoThumbnailTest, CloseControlAsksByStatus)
{
    struct Case {
        ENubeoTaskStatus status;
        int progress;
        bool running;
        // An int rather than the enum, so that it can also hold -1.
        int expected; // -1: nothing
    };
    for (const Case& c : {Case{ENubeoTaskStatus_Uploading, 10, false, ENubeoTaskAction_CancelUpload},
                          Case{ENubeoTaskStatus_CloudProcessing, 40, true, ENubeoTaskAction_CancelProcessing},
                          Case{ENubeoTaskStatus_Finished, 100, false, ENubeoTaskAction_Delete},
                          Case{ENubeoTaskStatus_Failed, 100, false, ENubeoTaskAction_Delete},
                          Case{ENubeoTaskStatus_Downloading, 40, false, -1}}) {
        // Without this the task from the processing case would still be listed and could turn a
        // later case into processing.
        manager.tasks.clear();
        const QString id = c.status == ENubeoTaskStatus_Uploading ? QString() : QStringLiteral("s");
        auto scene = CloudScene(id, "t", "Bust");
        if (c.running)
            RunMesh(scene);
        DashboardNubeoThumbnail item(scene, c.progress);
        item.SetStatus(c.status);
        // Working out the status again must not undo a failure, which the assertion below
        // confirms.
        if (c.status == ENubeoTaskStatus_Failed)
            item.UpdateStatus();
        ASSERT_EQ(c.status, item.Status());
        QSignalSpy actions(&item, &DashboardNubeoThumbnail::TaskAction);
        item.OnHover(true);
        SThumbnailControlBase* close = nullptr;
        DashboardThumbnailButtonManager::Instance().GetControl(&item, EThumbnailAction_Delete, close);
        ASSERT_NE(nullptr, close);
        // Both close controls (delete and cancel) share the corner.
        (void)PaintItem(item);
        // The same point is clicked in each case, so the status alone decides which request goes
        // out. During a download the click asks for nothing.
        auto release = Mouse(QEvent::MouseButtonRelease, QPoint(10 + 158 - 15, 20));
        item.editorEvent(release.get(), CellOption(item), QModelIndex());
        if (c.expected < 0) {
            EXPECT_EQ(0, actions.count()) << c.status;
        } else {
            ASSERT_EQ(1, actions.count()) << c.status;
            EXPECT_EQ(c.expected, actions.at(0).at(1).value<ENubeoTaskAction>()) << c.status;
        }
    }
}

// An item built from a cache entry starts as syncing, even though its status is Finished. Until
// that is switched off, hovering brings up no controls and the text says "Syncing" before the
// name.
TEST_F(DashboardNubeoThumbnailTest, SyncingHidesControlsAndShowsTheBadge)
{
    Kvl::Services::SceneCacheItem cached;
    cached.sceneData = CloudScene("s", "t", "Bust");
    cached.progress = 100;
    cached.status = ENubeoTaskStatus_Finished;
    DashboardNubeoThumbnail item(cached);
    EXPECT_TRUE(item.IsSyncing());
    EXPECT_EQ(QStringLiteral("Syncing Bust"), item.DisplayedText());
    item.OnHover(true);
    EXPECT_TRUE(Visible(item).isEmpty());
    const QImage painted = PaintItem(item);
    // The badge sits at the lower right: the picture ends at column 167 and row 109, and 17 pixels
    // in from there gives (150, 92).
    EXPECT_NE(QColor(250, 250, 250), painted.pixelColor(10 + 157 - 17, 10 + 99 - 17));
    item.SetSyncing(false);
    EXPECT_EQ(QStringLiteral("Bust"), item.DisplayedText());
}

// The tooltip is HTML, so markup in a scene's name has to be escaped or it would be rendered. A
// scene without a name gets no tooltip, and an unknown size shows as dashes.
TEST_F(DashboardNubeoThumbnailTest, ToolTipTableEscapesTheNameAndMarksAnUnknownSize)
{
    DashboardNubeoThumbnail bare(CloudScene("s", "t", QString()), 100);
    EXPECT_TRUE(bare.GetTooltip().isEmpty());
    DashboardNubeoThumbnail item(CloudScene("s", "t", "<b>x</b>"), 100);
    const QString tip = item.GetTooltip();
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>x")));
    EXPECT_TRUE(tip.contains(QStringLiteral("<td>---</td>")));
}

// When both scenes have an id, only the id counts: a equals b despite different second values, and
// a differs from d although both have "t1". The second value decides when one id is missing, as
// with c.
TEST_F(DashboardNubeoThumbnailTest, EqualityByIdThenTaskIndependentIdAndClampedProgress)
{
    DashboardNubeoThumbnail a(CloudScene("same", "t1", "a"), 100);
    DashboardNubeoThumbnail b(CloudScene("same", "t2", "b"), 100);
    DashboardNubeoThumbnail c(CloudScene(QString(), "t1", "c"), 100);
    DashboardNubeoThumbnail d(CloudScene("other", "t1", "d"), 100);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a == d);
    a.SetProgress(150);
    EXPECT_EQ(100, a.Progress());
    a.SetProgress(-5);
    EXPECT_EQ(0, a.Progress());
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
