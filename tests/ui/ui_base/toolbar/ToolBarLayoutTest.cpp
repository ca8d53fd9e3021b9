/*
 * Checks the geometry a toolbar gives its content: the order of buttons within a panel and of
 * panels within the toolbar, grid cells, icon sizes, separators, outlines and margins. Each test
 * creates its own toolbar on the stack, adds ranked buttons to named panels and then inspects the
 * layouts or painter paths. Tests that read pixel geometry also show the host and the toolbar and
 * call Settle() first, because the layouts have to be applied before positions mean anything.
 */
#include "ToolBarTestSupport.h"

#include <ui_base/button/ToolButton.h>
#include <ui_base/toolbar/ToolBar.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace Kvl::UiBase::Testing {
namespace {

class ToolBarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { host.resize(800, 600); }

    // A plain action button of the given rank in the named panel.
    ToolButton* Add(ToolBar& bar, const QString& group, int rank)
    {
        auto* action = new QAction(QStringLiteral("r%1").arg(rank), &host);
        return bar.AddAction(action, group, rank, true, true);
    }

    // Outlives the toolbars, which are locals of the tests. Each of them is destroyed first and
    // leaves the host's child list, so the host does not delete it again.
    QWidget host;
};

struct SizeCase {
    int width;
    int iconSide;
};

// Adds a parameter to the existing fixture. TestWithParam would bring in a second Test base, so
// the bare parameter interface is used.
class ButtonSizeTest : public ToolBarLayoutTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ButtonSizeTest, IconSizeFollowsButtonWidth)
{
    ToolBar bar(&host, Qt::TopToolBarArea);
    ToolButton* button = Add(bar, QStringLiteral("g"), 1);
    EXPECT_EQ(bar.IconSize(), QSize(24, 24));

    // The size is set after the button was added, so the checks on the button also prove that
    // existing buttons are updated.
    bar.SetButtonSize(QSize(GetParam().width, GetParam().width));

    const QSize icon(GetParam().iconSide, GetParam().iconSide);
    EXPECT_EQ(bar.IconSize(), icon);
    EXPECT_EQ(bar.ButtonIconSizeDiff(), GetParam().width - GetParam().iconSide);
    EXPECT_EQ(button->iconSize(), icon);
    EXPECT_EQ(button->size(), QSize(GetParam().width, GetParam().width));
}

// The difference between button and icon grows with the width: 24 - 19 = 5, 34 - 24 = 10, 36 - 25
// = 11, 42 - 28 = 14 and 48 - 32 = 16.
INSTANTIATE_TEST_SUITE_P(Widths, ButtonSizeTest,
                         ::testing::Values(SizeCase{24, 19}, SizeCase{34, 24}, SizeCase{36, 25}, SizeCase{42, 28},
                                           SizeCase{48, 32}));

TEST_F(ToolBarLayoutTest, ButtonsOfAPanelStandInRankOrder)
{
    ToolBar bar(&host, Qt::TopToolBarArea);
    // Added in the order 3, 1, 2, so neither appending nor prepending would give the expected
    // indexes.
    ToolButton* third = Add(bar, QStringLiteral("g"), 3);
    ToolButton* first = Add(bar, QStringLiteral("g"), 1);
    ToolButton* second = Add(bar, QStringLiteral("g"), 2);

    QLayout* layout = bar.GetPanel(QStringLiteral("g"))->layout();
    ASSERT_NE(qobject_cast<QHBoxLayout*>(layout), nullptr);
    EXPECT_EQ(layout->indexOf(first), 0);
    EXPECT_EQ(layout->indexOf(second), 1);
    EXPECT_EQ(layout->indexOf(third), 2);
}

TEST_F(ToolBarLayoutTest, ButtonWhoseNextRankIsInAnotherPanelIsAppended)
{
    ToolBar bar(&host, Qt::LeftToolBarArea);
    Add(bar, QStringLiteral("a"), 1);
    Add(bar, QStringLiteral("b"), 5);
    // The next higher rank, 5, stands in panel "b" and cannot mark a place in "a". The button
    // therefore goes to the end of "a", at index 1 after rank 1.
    ToolButton* four = Add(bar, QStringLiteral("a"), 4);

    QLayout* layout = bar.GetPanel(QStringLiteral("a"))->layout();
    ASSERT_NE(qobject_cast<QVBoxLayout*>(layout), nullptr);
    EXPECT_EQ(layout->indexOf(four), 1);
}

// The parameter tells whether the panel with the higher rank is added first; both orders must give
// the same result.
class PanelOrderTest : public ToolBarLayoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PanelOrderTest, PanelWithTheLowerRankStandsFirst)
{
    ToolBar bar(&host, Qt::TopToolBarArea);
    if (GetParam()) {
        Add(bar, QStringLiteral("five"), 5);
        Add(bar, QStringLiteral("two"), 2);
    } else {
        Add(bar, QStringLiteral("two"), 2);
        Add(bar, QStringLiteral("five"), 5);
    }

    auto* main = qobject_cast<QBoxLayout*>(bar.GetContentWidget()->layout());
    ASSERT_NE(main, nullptr);
    EXPECT_LT(main->indexOf(bar.GetPanel(QStringLiteral("two"))), main->indexOf(bar.GetPanel(QStringLiteral("five"))));
}

INSTANTIATE_TEST_SUITE_P(AddOrder, PanelOrderTest, ::testing::Bool());

struct Cell {
    int row;
    int column;
};

// Returns the button's cell, or {-1, -1} if the panel has no grid layout or does not contain the
// button.
Cell CellOf(QWidget* panel, QWidget* button)
{
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    if (grid && grid->indexOf(button) >= 0)
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
    return Cell{row, column};
}

TEST_F(ToolBarLayoutTest, GridFilledByColumnsHasItsRowsAtOnceAndPlacesByRank)
{
    ToolBar bar(2, false, &host, Qt::TopToolBarArea);
    ToolButton* one = Add(bar, QStringLiteral("g"), 1);
    QWidget* panel = bar.GetPanel(QStringLiteral("g"));
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    ASSERT_NE(grid, nullptr);
    // Checked while there is a single button: the second row must exist before anything is placed
    // in it.
    EXPECT_EQ(grid->rowCount(), 2);

    ToolButton* two = Add(bar, QStringLiteral("g"), 2);
    ToolButton* three = Add(bar, QStringLiteral("g"), 3);

    // With two rows filled column by column, a rank r lands at row (r - 1) % 2 and column (r - 1)
    // / 2. Rank 3 gives row 0, column 1.
    const std::vector<std::pair<ToolButton*, Cell>> expected = {{one, {0, 0}}, {two, {1, 0}}, {three, {0, 1}}};
    for (const auto& [button, cell] : expected) {
        EXPECT_EQ(CellOf(panel, button).row, cell.row);
        EXPECT_EQ(CellOf(panel, button).column, cell.column);
    }
}

TEST_F(ToolBarLayoutTest, GridButtonOfRankZeroTakesTheCellOfItsListPosition)
{
    ToolBar bar(3, true, &host, Qt::TopToolBarArea);
    Add(bar, QStringLiteral("g"), 0);
    // Rank 0 gives no cell of its own, so the position in the list counts: the second button has
    // index 1, which is row 0, column 1 in a grid three wide.
    ToolButton* second = Add(bar, QStringLiteral("g"), 0);

    const Cell cell = CellOf(bar.GetPanel(QStringLiteral("g")), second);
    EXPECT_EQ(cell.row, 0);
    EXPECT_EQ(cell.column, 1);
}

TEST_F(ToolBarLayoutTest, GridButtonMeetingAnOccupiedCellMovesOnInsteadOfDeletingIt)
{
    ToolBar bar(2, true, &host, Qt::TopToolBarArea);
    ToolButton* first = Add(bar, QStringLiteral("g"), 1);
    // Becomes null if the button is deleted, so the test can tell this without touching a dangling
    // pointer.
    QPointer<ToolButton> guard(first);
    // Rank 1 asks for cell (0, 0), which is taken, so the button moves to the next one in the row,
    // (0, 1).
    ToolButton* same = Add(bar, QStringLiteral("g"), 1);

    ASSERT_FALSE(guard.isNull());
    QWidget* panel = bar.GetPanel(QStringLiteral("g"));
    EXPECT_EQ(CellOf(panel, first).column, 0);
    EXPECT_EQ(CellOf(panel, same).row, 0);
    EXPECT_EQ(CellOf(panel, same).column, 1);
}

TEST_F(ToolBarLayoutTest, ToolbarFollowsItsContentAndSeparatorsSitBetweenNeighbours)
{
    host.show();
    ToolBar bar(&host, Qt::TopToolBarArea);
    bar.SetButtonSpacing(6);
    // Indexed by rank - 1, whatever the order of adding, so neighbours in the vector are
    // neighbours on screen.
    std::vector<ToolButton*> byRank(3);
    byRank[2] = Add(bar, QStringLiteral("g"), 3);
    byRank[0] = Add(bar, QStringLiteral("g"), 1);
    byRank[1] = Add(bar, QStringLiteral("g"), 2);
    bar.show();
    Settle();
    bar.AdjustToolBarSize(false);

    EXPECT_EQ(bar.size(), bar.GetContentWidget()->size());
    const QList<QPainterPath> separators = bar.GetSeparatorPaths();
    ASSERT_EQ(separators.size(), 2);
    const QPoint panelOrigin = bar.GetPanel(QStringLiteral("g"))->pos();
    for (int i = 0; i < 2; ++i) {
        // Each gap lies between the right edge of one button and the left of the next.
        const QRectF gap = separators.at(i).boundingRect();
        // QRect::right() is left + width - 1, hence the + 1 to reach the true edge. Button
        // geometry is relative to the panel, so the panel's origin is added.
        EXPECT_EQ(qRound(gap.left()), panelOrigin.x() + byRank[i]->geometry().right() + 1);
        EXPECT_EQ(qRound(gap.right()), panelOrigin.x() + byRank[i + 1]->geometry().left());
        EXPECT_EQ(qRound(gap.top()), panelOrigin.y() + byRank[i]->geometry().top() + 4);
    }
}

TEST_F(ToolBarLayoutTest, OuterCornersAreRoundedAwayFromTheDockedEdge)
{
    host.show();
    ToolBar bar(&host, Qt::BottomToolBarArea);
    Add(bar, QStringLiteral("g"), 1);
    bar.show();
    Settle();
    bar.SetRoundCorner(ToolBar::EToolBarRoundCorner_Outer, ToolBar::EToolBarRoundCorner_All, 8);

    const QPainterPath path = bar.GetBackgroundPath();
    const QRectF box = path.boundingRect();
    // An empty path contains no point at all, which would let the checks for rounded corners pass
    // for the wrong reason.
    ASSERT_FALSE(box.isEmpty());
    // A point half a pixel inside the box tells the corners apart. With radius 8 it lies 7.5 *
    // sqrt(2), about 10.6, from the arc's centre, so it is outside a rounded corner but inside a
    // square one.
    EXPECT_FALSE(path.contains(box.topLeft() + QPointF(0.5, 0.5)));
    EXPECT_FALSE(path.contains(box.topRight() + QPointF(-0.5, 0.5)));
    EXPECT_TRUE(path.contains(box.bottomLeft() + QPointF(0.5, -0.5)));
    EXPECT_TRUE(path.contains(box.bottomRight() + QPointF(-0.5, -0.5)));

    const QPainterPath panel = bar.GetPanelPath(QStringLiteral("g"));
    const QRectF panelBox = panel.boundingRect();
    // The panel was given all corners, so its bottom left is rounded although the toolbar's own,
    // on the docked edge, is square.
    EXPECT_FALSE(panel.contains(panelBox.bottomLeft() + QPointF(0.5, -0.5)));
}

TEST_F(ToolBarLayoutTest, PaintingRunsForEveryBorderKind)
{
    host.show();
    ToolBar bar(&host, Qt::TopToolBarArea);
    Add(bar, QStringLiteral("a"), 1);
    Add(bar, QStringLiteral("b"), 2);
    bar.show();
    Settle();
    // Exercises both border modes of the paint code; the resulting pixels are not compared.
    for (bool perPanel : {true, false}) {
        bar.SetBorder(2, Qt::red, perPanel);
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        bar.render(&image);
        EXPECT_FALSE(image.isNull());
    }
    bar.SetPos(QPoint(3, 4));
    EXPECT_EQ(bar.Pos(), QPoint(3, 4));
    // The background path follows the position set with SetPos() and does not start at the
    // toolbar's own origin.
    EXPECT_EQ(bar.GetBackgroundPath().boundingRect().topLeft(), QPointF(3, 4));
}

TEST_F(ToolBarLayoutTest, SpacingAndMarginSettersReachTheLayouts)
{
    ToolBar bar(&host, Qt::TopToolBarArea);
    Add(bar, QStringLiteral("g"), 1);
    bar.SetButtonSpacing(4);
    // Four different values, so that swapped sides would be noticed.
    bar.SetGroupContentMargins(QMargins(2, 3, 4, 5));
    bar.SetButtonGroupSpacing(12);
    bar.SetMainContentMargins(QMargins(6, 6, 6, 6));

    QLayout* panel = bar.GetPanel(QStringLiteral("g"))->layout();
    QLayout* main = bar.GetContentWidget()->layout();
    EXPECT_EQ(panel->spacing(), 4);
    EXPECT_EQ(panel->contentsMargins(), QMargins(2, 3, 4, 5));
    // Group spacing and main margins belong to the content widget's layout, while button spacing
    // and group margins belong to the layout of each panel.
    EXPECT_EQ(main->spacing(), 12);
    EXPECT_EQ(main->contentsMargins(), QMargins(6, 6, 6, 6));
}

} // namespace
} // namespace Kvl::UiBase::Testing
