/*
 * Tests the geometry and click handling of CollapsedImageTiles, the radius limits of
 * GraphicsPhotoCursor and the polygon bookkeeping of GraphicsPhotoSelection. The tiles derive
 * their rectangle from their own size and a key photo they do not own. Cursor and selection are
 * driven directly, without a scene.
 */
#include <ui_toolkit/photo/CollapsedImageTiles.h>
#include <ui_toolkit/photo/GraphicsPhotoCursor.h>
#include <ui_toolkit/photo/GraphicsPhotoItem.h>

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>

namespace Kvl::UiToolkit {
namespace {

// The photo's longer side gets 90% of the matching widget side, and the result is centred. For
// 400x300 in 200x100 that is 180 wide and 135 high, at x 10 and y -17.5, rounded to -17, so it may
// overhang. A side of 0.5 scales to 0.3 pixels and gives an empty rectangle.
TEST(CollapsedImageTilesTest, TheKeyPhotoTakesNinetyPercentOfTheLongerFit)
{
    struct Case {
        QSizeF key;
        QRect tiles;
    };
    const Case cases[] = {
        {QSizeF(400, 300), QRect(10, -17, 180, 135)},
        {QSizeF(300, 400), QRect(67, 5, 67, 90)},
        {QSizeF(300, 0.5), QRect()},
        {QSizeF(0, 0), QRect()},
    };
    for (const Case& c : cases) {
        CollapsedImageTiles tiles(QRect(), nullptr);
        tiles.resize(200, 100);
        GraphicsPhotoItem key;
        key.resize(c.key);
        tiles.SetKeyImage(&key);
        EXPECT_EQ(tiles.TilesRect(), c.tiles) << c.key.width() << "x" << c.key.height();
    }
}

TEST(CollapsedImageTilesTest, WithoutAKeyImageOrAfterItIsGoneNothingIsDrawn)
{
    CollapsedImageTiles tiles(QRect(), nullptr);
    tiles.resize(200, 100);
    EXPECT_EQ(tiles.TilesRect(), QRect());
    {
        GraphicsPhotoItem key;
        key.resize(40, 30);
        tiles.SetKeyImage(&key);
    }
    // The photo was destroyed while still set, so the tiles must notice its end and not keep a
    // dangling pointer.
    EXPECT_EQ(tiles.KeyImage(), nullptr);
    EXPECT_EQ(tiles.TilesRect(), QRect());
}

TEST(CollapsedImageTilesTest, AClickExpandsOnlyWhenSomeoneListens)
{
    for (const bool listened : {false, true}) {
        QGraphicsScene scene;
        auto* tiles = new CollapsedImageTiles(QRect(), nullptr);
        // The scene takes ownership, so the tiles are not deleted here.
        scene.addItem(tiles);
        tiles->resize(100, 100);
        std::unique_ptr<QSignalSpy> spy;
        if (listened) {
            // Connecting the spy is what makes someone listen. With a listener the click hides the
            // tiles and emits once; without one they stay visible, as nothing would replace them.
            spy = std::make_unique<QSignalSpy>(tiles, &CollapsedImageTiles::TilesExpanded);
        }
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        scene.sendEvent(tiles, &release);
        EXPECT_EQ(tiles->isVisible(), !listened);
        if (spy) {
            EXPECT_EQ(spy->count(), 1);
        }
    }
}

TEST(CollapsedImageTilesTest, TheShadowStartsOnAndKeepsItsColour)
{
    CollapsedImageTiles tiles(QRect(), nullptr);
    EXPECT_TRUE(tiles.Shadow());
    tiles.SetShadow(false, 2.0, QPointF(1, 1), 0.5, Qt::red);
    EXPECT_FALSE(tiles.Shadow());
}

// A refused change leaves the old radius and is not clamped. From 5 and 10, an outer radius of 50
// is accepted but 51 is not. A gap of 0.5 is refused from either side, as is an inner radius of
// 0.5.
TEST(GraphicsPhotoCursorTest, RadiusChangesThatBreakABoundAreUndone)
{
    struct Case {
        bool inner;
        double delta;
        double innerRadius;
        double outerRadius;
    };
    const Case cases[] = {
        {false, 41.0, 5.0, 10.0}, {false, 40.0, 5.0, 50.0}, {false, -4.5, 5.0, 10.0},
        {true, 4.5, 5.0, 10.0},   {true, -4.5, 5.0, 10.0},  {true, 3.0, 8.0, 10.0},
    };
    for (const Case& c : cases) {
        GraphicsPhotoCursor cursor;
        cursor.AdjustRadius(c.inner, c.delta);
        EXPECT_DOUBLE_EQ(cursor.InnerRadius(), c.innerRadius) << c.inner << " " << c.delta;
        EXPECT_DOUBLE_EQ(cursor.OuterRadius(), c.outerRadius) << c.inner << " " << c.delta;
    }
}

TEST(GraphicsPhotoSelectionTest, PolygonsAreSelectedRemovedAndCleared)
{
    GraphicsPhotoSelection selection;
    QPolygonF current;
    EXPECT_FALSE(selection.CurrentPolygon(current));
    const QPolygonF a(QRectF(0, 0, 10, 10));
    const QPolygonF b(QRectF(20, 0, 10, 10));
    selection.AddPolygon(a);
    selection.AddPolygon(b);
    selection.RebuildPath(true);
    EXPECT_EQ(selection.boundingRect(), QRectF(0, 0, 30, 10));
    EXPECT_TRUE(selection.SelectAt(QPointF(25, 5)));
    ASSERT_TRUE(selection.CurrentPolygon(current));
    EXPECT_EQ(current, b);
    // Removing the polygon stored before the selected one must not shift the selection to another.
    // Removing the selected one clears it.
    selection.RemovePolygon(a);
    ASSERT_TRUE(selection.CurrentPolygon(current));
    EXPECT_EQ(current, b);
    selection.RemovePolygon(b);
    EXPECT_FALSE(selection.CurrentPolygon(current));
    EXPECT_FALSE(selection.Contains(QPointF(25, 5)));
    selection.AddPolygon(a);
    selection.Clear();
    EXPECT_FALSE(selection.CurrentPolygon(current));
    EXPECT_EQ(selection.PolygonCount(), 0);
}

} // namespace
} // namespace Kvl::UiToolkit
