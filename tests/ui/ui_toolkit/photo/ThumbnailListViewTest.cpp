/*
 * Checks the list view's icon grid setup, its resize and leave signals, and the lookup of the item
 * under the cursor, which falls back to the first row.
 */
#include <ui_toolkit/photo/ThumbnailListView.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace Kvl::UiToolkit {
namespace {

TEST(ThumbnailListViewTest, AnEmptyOrMissingModelAnswersFalseAndLeavesTheOutputs)
{
    ThumbnailListView view;
    // Starts as true so that a call that wrote to it before failing would be noticed.
    bool onItem = true;
    QModelIndex index;
    EXPECT_FALSE(view.FindHoveredModelIndex(onItem, index));
    QStandardItemModel model;
    view.setModel(&model);
    EXPECT_FALSE(view.FindHoveredModelIndex(onItem, index));
    EXPECT_TRUE(onItem);
    EXPECT_FALSE(index.isValid());
}

TEST(ThumbnailListViewTest, ACursorOffEveryItemGivesTheFirstItem)
{
    ThumbnailListView view;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("a")));
    model.appendRow(new QStandardItem(QStringLiteral("b")));
    view.setModel(&model);
    view.resize(200, 200);
    view.move(500, 500);
    // Puts the cursor well away from the view, so no row can be under it. The call still succeeds
    // with row 0, and onItem tells this fallback from a real hit.
    QCursor::setPos(0, 0);
    bool onItem = true;
    QModelIndex index;
    EXPECT_TRUE(view.FindHoveredModelIndex(onItem, index));
    EXPECT_FALSE(onItem);
    EXPECT_EQ(index, model.index(0, 0));
}

TEST(ThumbnailListViewTest, IsSetUpAsAUniformIconGridAndReportsResizeAndLeave)
{
    ThumbnailListView view;
    EXPECT_EQ(view.viewMode(), QListView::IconMode);
    EXPECT_TRUE(view.uniformItemSizes());
    EXPECT_EQ(view.spacing(), 0);
    EXPECT_TRUE(view.hasMouseTracking());
    QSignalSpy resized(&view, &ThumbnailListView::ViewResized);
    QSignalSpy left(&view, &ThumbnailListView::Unhighlight);
    view.resize(120, 80);
    view.show();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    // Showing the view may add resize events of its own, so the exact number is left open. The
    // leave event is sent once by hand and has to give exactly one signal.
    EXPECT_GE(resized.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

} // namespace
} // namespace Kvl::UiToolkit
