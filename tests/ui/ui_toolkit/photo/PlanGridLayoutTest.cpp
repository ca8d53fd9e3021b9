/*
 * Checks how a plan grid places a key image and the groups around it, first as bare row and column
 * counts and then with real tiles in a scene. The Grid helper adds tiles to both the scene and the
 * layout, starts a pass and runs events until the animation ends. Bounds, pile and key image mode
 * are set before the pass, and positions, scales and visibility are read after it. Some tests call
 * GenerateLayout directly to look at the state while tiles still move. The last ones cover
 * borders, bounds and the lifetime of the cover widget.
 */
#include <ui_toolkit/photo/GraphicsPhotoItem.h>
#include <ui_toolkit/photo/GroupedPhotoItemBorder.h>
#include <ui_toolkit/photo/PlanGridLayout.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

// The first row holds the group sizes that go in, the second the counts expected back.
struct CountsCase {
    int top, bottom, left, right;
    int columns, leftColumns, rightColumns, leftRows, rightRows, bandRows, topRows;
};

class PlanGridCountsTest : public ::testing::TestWithParam<CountsCase> {};

TEST_P(PlanGridCountsTest, SideColumnsRowsAndWideningFollowTheGroupSizes)
{
    const CountsCase& c = GetParam();
    const PlanGridCounts counts = PlanGridCounts::For(c.top, c.bottom, c.left, c.right);
    EXPECT_EQ(counts.columns, c.columns);
    EXPECT_EQ(counts.leftColumns, c.leftColumns);
    EXPECT_EQ(counts.rightColumns, c.rightColumns);
    EXPECT_EQ(counts.leftRows, c.leftRows);
    EXPECT_EQ(counts.rightRows, c.rightRows);
    EXPECT_EQ(counts.bandRows, c.bandRows);
    EXPECT_EQ(counts.topRows, c.topRows);
}

// In these rows the band is as tall as the taller side group, and the top rows are the top items
// divided by the columns, rounded up. In the first, nine left items in 3 columns make 3 rows and
// two right items in 1 column make 2, so the band has 3. Thirty top items in 8 columns need 4
// rows.
INSTANTIATE_TEST_SUITE_P(Groups, PlanGridCountsTest,
                         ::testing::Values(
                             // top bottom left right | C L R Lrows Rrows band top rows
                             CountsCase{4, 4, 9, 2, 7, 3, 1, 3, 2, 3, 1}, CountsCase{30, 0, 1, 1, 8, 2, 2, 1, 1, 1, 4},
                             CountsCase{5, 0, 0, 0, 3, 0, 0, 0, 0, 0, 2}, CountsCase{0, 0, 2, 9, 7, 1, 3, 2, 3, 3, 0},
                             CountsCase{20, 0, 4, 1, 8, 4, 1, 1, 1, 1, 3},
                             CountsCase{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}));

// A scene of photo tiles of one size, laid out by a plan grid.
struct Grid {
    // Declared first and so destroyed last: the layout goes while the tiles, which the scene owns,
    // still exist.
    QGraphicsScene scene;
    PlanGridLayout layout;
    std::vector<GraphicsPhotoItem*> items;

    // The scene takes ownership of the tile. The layout gets a reference, and items keeps a plain
    // pointer for looking at it later.
    GraphicsPhotoItem* Add(ERegion region, const QSizeF& size = QSizeF(40, 30))
    {
        auto* item = new GraphicsPhotoItem;
        item->resize(size);
        scene.addItem(item);
        layout.AppendItem(*item, region);
        items.push_back(item);
        return item;
    }

    // Does one pass and waits for its animation, at most five seconds. A timeout is not reported
    // here, so a test that depends on the end has to check IsAnimating itself.
    void Run()
    {
        QPoint unused;
        layout.GenerateLayout(unused);
        QElapsedTimer timer;
        timer.start();
        while (layout.IsAnimating() && timer.elapsed() < 5000) {
            QTest::qWait(5);
        }
    }
};

// Nine tiles on the left and two on the right make seven columns; count
// tiles go to the region, and the grid is laid out without spacing.
std::vector<GraphicsPhotoItem*> LayOutInSevenColumns(Grid& grid, ERegion region, int count)
{
    // Nine left and two right tiles give 3 and 1 side columns, and 3 more for the key image make
    // 7. With no horizontal spacing, neighbouring columns are exactly one slot width apart.
    grid.Add(ERegion_KeyImage);
    for (int i = 0; i < 9; ++i) {
        grid.Add(ERegion_Left);
    }
    for (int i = 0; i < 2; ++i) {
        grid.Add(ERegion_Right);
    }
    std::vector<GraphicsPhotoItem*> added;
    for (int i = 0; i < count; ++i) {
        added.push_back(grid.Add(region));
    }
    grid.layout.SetBoundsRect(QRectF(0, 0, 2000, 1200));
    grid.layout.SetKeyImageMode(false);
    grid.layout.SetHorizontalSpacing(0);
    grid.Run();
    return added;
}

TEST(PlanGridLayoutTest, FiveTopItemsInSevenColumnsStartAtColumnOne)
{
    Grid grid;
    const std::vector<GraphicsPhotoItem*> top = LayOutInSevenColumns(grid, ERegion_Top, 5);
    ASSERT_EQ(grid.layout.LastCounts().columns, 7);
    const double slot = grid.layout.LastSlotSize().width();
    ASSERT_GT(slot, 0);
    // Five tiles in seven columns leave two free, one on each side, so the row starts at column 1.
    // Column 0 is therefore one slot to the left of the first tile, and tile 4 is expected at x0 +
    // 5 slots.
    const double x0 = top.front()->pos().x() - slot;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(top[i]->pos().x(), x0 + (i + 1) * slot, 1e-6) << i;
        EXPECT_TRUE(top[i]->isVisible());
    }
}

TEST(PlanGridLayoutTest, ALastRowOfThreeInSevenColumnsStartsAtColumnTwo)
{
    Grid grid;
    const std::vector<GraphicsPhotoItem*> bottom = LayOutInSevenColumns(grid, ERegion_Bottom, 10);
    const double slot = grid.layout.LastSlotSize().width();
    const double x0 = bottom.front()->pos().x();
    // Ten tiles fill a row of seven and leave three. (7 - 3) / 2 = 2, so tile 7, the first of the
    // second row, starts two slots in from the full row's first tile.
    EXPECT_NEAR(bottom[7]->pos().x(), x0 + 2 * slot, 1e-6);
    EXPECT_GT(bottom[7]->pos().y(), bottom[0]->pos().y());
}

TEST(PlanGridLayoutTest, SmallOrNegativeAreasTerminateWithEmptyTargets)
{
    // Areas smaller than a single 40 x 30 tile in one or both directions, an empty one and one
    // with a negative width. Reaching the checks at all shows that the search for a fitting size
    // ended.
    const QRectF areas[] = {QRectF(0, 0, 10, 10), QRectF(0, 0, 30, 40), QRectF(0, 0, 500, 20), QRectF(0, 0, 0, 0),
                            QRectF(0, 0, -50, 100)};
    for (const QRectF& area : areas) {
        Grid grid;
        grid.Add(ERegion_KeyImage);
        for (int i = 0; i < 12; ++i) {
            grid.Add(i % 2 ? ERegion_Top : ERegion_Left);
        }
        grid.layout.SetBoundsRect(area);
        grid.layout.SetKeyImageMode(false);
        grid.Run();
        // Spacing worked out from too little room could turn negative; it has to stay at zero or
        // above.
        EXPECT_GE(grid.layout.HorizontalSpacing(), 0.0);
        EXPECT_GE(grid.layout.VerticalSpacing(), 0.0);
        EXPECT_FALSE(grid.layout.IsAnimating());
    }
}

TEST(PlanGridLayoutTest, AnEmptyKeyRegionDoesNotFail)
{
    // Both modes have to cope with having no key tile to place or to scale.
    for (const bool keyMode : {false, true}) {
        Grid grid;
        for (int i = 0; i < 4; ++i) {
            grid.Add(ERegion_Top);
        }
        grid.layout.SetBoundsRect(QRectF(0, 0, 800, 600));
        grid.layout.SetKeyImageMode(keyMode);
        grid.Run();
        EXPECT_EQ(grid.layout.GetCount(ERegion_KeyImage), 0u);
    }
}

TEST(PlanGridLayoutTest, AKeyImageWithoutSideGroupsKeepsABandOfItsOwn)
{
    Grid grid;
    GraphicsPhotoItem* key = grid.Add(ERegion_KeyImage);
    // With no left or right tiles the side rows count as zero, so the key image would get no
    // height if the band came from them alone.
    grid.Add(ERegion_Top);
    grid.layout.SetBoundsRect(QRectF(0, 0, 800, 600));
    grid.layout.SetKeyImageMode(false);
    grid.Run();
    EXPECT_GT(key->scale(), 0.0);
    // 1.0 is the scale of an untouched item, so any other value proves that the layout really
    // sized the key tile.
    EXPECT_NE(key->scale(), 1.0);
}

TEST(PlanGridLayoutTest, ALayoutAskedForDuringAnAnimationRunsOnceAfterIt)
{
    Grid grid;
    grid.Add(ERegion_KeyImage);
    grid.Add(ERegion_Top);
    grid.layout.SetBoundsRect(QRectF(0, 0, 800, 600));
    grid.layout.SetPileRect(QRectF(0, 0, 20, 20));
    grid.layout.SetKeyImageMode(false);
    // Sent once for each pass, so its count tells a pass that ran from one that was just asked
    // for.
    QSignalSpy passes(&grid.layout, &PlanGridLayout::RecalcImageFrameSizes);
    QPoint unused;
    grid.layout.GenerateLayout(unused);
    ASSERT_TRUE(grid.layout.IsAnimating());
    // Requests made during an animation are merged into a single later pass. These two leave the
    // count at 1, and the one from Run below joins them, so the total is 2 and not 4.
    grid.layout.GenerateLayout(unused);
    grid.layout.GenerateLayout(unused);
    EXPECT_EQ(passes.count(), 1);
    grid.Run();
    QElapsedTimer timer;
    timer.start();
    // The postponed pass may start after the first animation has ended, so a pause between the two
    // must not end the wait; both the count and the idle state are needed.
    while ((passes.count() < 2 || grid.layout.IsAnimating()) && timer.elapsed() < 5000) {
        QTest::qWait(5);
    }
    EXPECT_EQ(passes.count(), 2);
}

TEST(PlanGridLayoutTest, ViewsAreDisabledWhileItemsMove)
{
    Grid grid;
    QGraphicsView view(&grid.scene);
    grid.Add(ERegion_KeyImage);
    grid.Add(ERegion_Top);
    grid.layout.SetBoundsRect(QRectF(0, 0, 800, 600));
    grid.layout.SetKeyImageMode(false);
    QPoint unused;
    grid.layout.GenerateLayout(unused);
    // Checked before any event runs: the views are disabled by GenerateLayout itself, not by a
    // later animation step.
    EXPECT_FALSE(view.isEnabled());
    grid.Run();
    EXPECT_TRUE(view.isEnabled());
}

TEST(PlanGridLayoutTest, KeyImageModeHidesTheOthersAtTheEndOrAtOnce)
{
    Grid grid;
    GraphicsPhotoItem* key = grid.Add(ERegion_KeyImage);
    GraphicsPhotoItem* other = grid.Add(ERegion_Top);
    grid.layout.SetBoundsRect(QRectF(0, 0, 800, 600));
    grid.layout.SetPileRect(QRectF(10, 10, 26, 26));
    grid.layout.SetKeyImageMode(false);
    grid.Run();
    ASSERT_TRUE(other->isVisible());
    grid.layout.SetKeyImageMode(true);
    QPoint unused;
    grid.layout.GenerateLayout(unused);
    // On the change to key image mode the other tiles are still seen moving to the pile, and are
    // hidden when the animation ends.
    EXPECT_TRUE(other->isVisible());
    grid.Run();
    EXPECT_FALSE(other->isVisible());
    // The key image fills 0.8 of the bounds: 800 * 0.8 / 40 = 16. The height gives the same, 600 *
    // 0.8 / 30.
    EXPECT_NEAR(key->scale(), 800 * 0.8 / 40, 1e-9);
    // Shown again by hand while the mode stays on. This pass has no change of mode to animate, so
    // the tile is hidden and put on the pile before GenerateLayout returns, 3 units in from the
    // pile's corner at (10, 10).
    other->show();
    grid.layout.GenerateLayout(unused);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->pos(), QPointF(13, 13));
}

TEST(PlanGridLayoutTest, BordersOutlineTheirGroupsTargets)
{
    Grid grid;
    grid.Add(ERegion_KeyImage);
    grid.Add(ERegion_Top);
    GroupedPhotoItemBorder border;
    grid.layout.AddBorder(ERegion_Top, &border);
    grid.layout.SetBoundsRect(QRectF(0, 0, 800, 600));
    grid.layout.SetKeyImageMode(false);
    grid.Run();
    // The group has a single tile, so a border wider than one slot must enclose the whole target
    // with some room around it.
    EXPECT_GT(border.rect().width(), grid.layout.LastSlotSize().width());
    EXPECT_EQ(border.type(), QGraphicsItem::UserType + 1);
}

TEST(PlanGridLayoutTest, ItemsGrowTheBoundsAndClearingResetsThem)
{
    PlanGridLayout layout;
    GraphicsPhotoItem item;
    item.resize(100, 50);
    layout.AppendItem(item, ERegion_Left);
    // The same tile is added twice on purpose: the layout does not filter duplicates, so the count
    // is 2.
    layout.PrependItem(item, ERegion_Left);
    EXPECT_EQ(layout.GetCount(ERegion_Left), 2u);
    // The bounds grow to 0.8 of the largest tile, 100 x 50 giving 80 x 40, and adding the tile
    // again does not enlarge them.
    EXPECT_EQ(layout.GetBoundingRect(), QRectF(0, 0, 80, 40));
    layout.ClearItems();
    EXPECT_EQ(layout.GetCount(ERegion_Left), 0u);
    EXPECT_EQ(layout.GetBoundingRect(), QRectF());
}

TEST(PlanGridLayoutTest, TheCoverGoesWithTheCallersWidgetAndIsMadeAgainForTheNext)
{
    auto layout = std::make_unique<PlanGridLayout>();
    auto owner = std::make_unique<QWidget>();
    layout->CreateImageCoverWidget(owner.get());
    ASSERT_NE(layout->ImageCoverWidget(), nullptr);
    // The cover is a child of the caller's widget and is deleted with it. The layout has to notice
    // this and return null, and setting a geometry with no cover must do nothing.
    owner.reset();
    EXPECT_EQ(layout->ImageCoverWidget(), nullptr);
    layout->SetImageCoverGeometry(QRect(0, 0, 10, 10));

    QWidget next;
    layout->CreateImageCoverWidget(&next);
    ASSERT_NE(layout->ImageCoverWidget(), nullptr);
    EXPECT_EQ(layout->ImageCoverWidget()->parentWidget(), &next);
    // The layout takes its cover along when it is destroyed first, so the surviving widget keeps
    // no leftover child.
    layout.reset();
    EXPECT_TRUE(next.findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace Kvl::UiToolkit
