#include <ui_toolkit/progress/CircularItem.h>
#include <ui_toolkit/progress/CircularItemPrivate.h>
#include <ui_toolkit/progress/ProgressIndicator.h>
#include <ui_toolkit/progress/ProgressIndicatorPrivate.h>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Kvl::UiToolkit;

namespace {

// Reaches the geometry and tables of an item through its private part.
class ProbedItem : public CircularItem {
public:
    using CircularItem::CircularItem;
    CircularItemPrivate* Private() const { return d_ptr; }
    using CircularItem::SetCurrentSizeRatio;
    using CircularItem::SetCurrentSpanAngle;
};

class ProbedIndicator : public ProgressIndicator {
public:
    using ProgressIndicator::ProgressIndicator;
    QImage Render()
    {
        QImage image(size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        render(&image);
        return image;
    }
    QPropertyAnimation* Animation(const char* property) const
    {
        return QByteArray(property) == "CurrentProgress" ? d_indicator->progressAnimation : d_indicator->loopAnimation;
    }
};

bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 40;
}

struct RadiusCase {
    double sizeRatio;
    double unit;
};

class CircularItemRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(CircularItemRadius, KeepsAtLeastFourPixelsOfMargin)
{
    ProbedItem item;
    item.resize(100, 100);
    item.SetCurrentSizeRatio(GetParam().sizeRatio);
    // The outer circle of ratio 1 without gap has the radius unit as radius.
    item.Private()->CurrentInnerGapRatio = 0;
    item.Private()->UpdateGeometry(item.size(), item.rect());
    EXPECT_DOUBLE_EQ(item.Private()->outerRect.width() / 2, GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(Ratios, CircularItemRadius,
                         ::testing::Values(RadiusCase{1.0, 46}, RadiusCase{0.9, 45}, RadiusCase{0.5, 25}));

TEST(CircularItem, FullSpanDrawsAWholeRingWithoutShift)
{
    for (double span : {360.0, 359.999999}) {
        ProbedItem item;
        item.SetCriticalParams(0.9, 0, span);
        item.resize(100, 100);
        QList<QPointF> corners;
        item.Private()->SegmentPath(0, span, corners);
        EXPECT_TRUE(corners.isEmpty()) << span;
        EXPECT_EQ(item.Private()->itemPath.boundingRect().center(), item.Private()->outerRect.center()) << span;
    }
}

TEST(CircularItem, SpanAloneDoesNotRebuildTheOutline)
{
    ProbedItem item;
    item.resize(100, 100);
    const QRectF before = item.Private()->segmentPath.boundingRect();
    item.SetCurrentSpanAngle(30);
    EXPECT_EQ(item.Private()->segmentPath.boundingRect(), before);
    item.SetCurrentSizeRatio(0.9);
    EXPECT_NE(item.Private()->segmentPath.boundingRect(), before);
}

TEST(CircularItem, DisabledItemKeepsItsColours)
{
    ProbedItem item;
    item.resize(100, 100);
    item.setEnabled(false);
    QImage image(item.size(), QImage::Format_ARGB32);
    item.render(&image);
    EXPECT_EQ(item.BackColor().alpha(), 255);
    EXPECT_EQ(item.Private()->CurrentBackColor.alpha(), 255);
}

TEST(CircularItem, ShadowStartsEnabledWhileTheFlagReadsFalse)
{
    CircularItem item;
    ASSERT_NE(item.GetShadow(), nullptr);
    EXPECT_TRUE(item.GetShadow()->isEnabled());
    EXPECT_EQ(item.ShadowColor(), QColor(Qt::gray));
}

TEST(CircularItem, EachItemMeasuresCaptionsInItsOwnFont)
{
    ProbedItem small;
    ProbedItem large;
    QFont smallFont = small.Font();
    smallFont.setPixelSize(10);
    small.SetFont(smallFont);
    QFont largeFont = large.Font();
    largeFont.setPixelSize(30);
    large.SetFont(largeFont);
    EXPECT_EQ(small.Private()->CharacterWidth('W'), QFontMetrics(smallFont).size(Qt::AlignLeft, "W").width());
    EXPECT_EQ(large.Private()->CharacterWidth('W'), QFontMetrics(largeFont).size(Qt::AlignLeft, "W").width());
    EXPECT_GT(large.Private()->CharacterWidth(QChar(0xe9)), 0);
}

TEST(ProgressIndicator, ZeroResetsAtOnceAndLargerValuesAnimate)
{
    ProbedIndicator indicator;
    indicator.OnProgress(40);
    EXPECT_EQ(indicator.Animation("CurrentProgress")->state(), QAbstractAnimation::Running);
    EXPECT_EQ(indicator.Animation("CurrentProgress")->endValue().toInt(), 40);
    indicator.OnProgress(0);
    EXPECT_EQ(indicator.CurrentProgress(), 0);
    EXPECT_EQ(indicator.LoopingProgress(), 0);
}

TEST(ProgressIndicator, SameOrSmallerValueOnlyStopsTheHighlight)
{
    ProbedIndicator indicator;
    indicator.SetCurrentProgress(30);
    indicator.OnProgress(60);
    QPropertyAnimation* loop = indicator.Animation("LoopingProgress");
    ASSERT_EQ(loop->state(), QAbstractAnimation::Running);
    indicator.OnProgress(20);
    EXPECT_EQ(loop->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(indicator.Animation("CurrentProgress")->endValue().toInt(), 60);
}

TEST(ProgressIndicator, CompletedFollowsTheEndOfTheAnimationAtAHundred)
{
    ProbedIndicator indicator;
    QSignalSpy completed(&indicator, &ProgressIndicator::Completed);
    indicator.OnProgress(100);
    indicator.Animation("CurrentProgress")->setCurrentTime(800);
    EXPECT_EQ(indicator.CurrentProgress(), 100);
    EXPECT_TRUE(completed.wait(1000));
    EXPECT_EQ(completed.count(), 1);
}

TEST(ProgressIndicator, ForwardButtonAnswersALeftClickInsideOnly)
{
    ProbedIndicator indicator;
    indicator.resize(200, 200);
    indicator.show();
    indicator.SetCurrentProgress(100);
    QSignalSpy forward(&indicator, &ProgressIndicator::ProgressCompleteForward);
    const QPoint centre(99, 99);
    QTest::mouseClick(&indicator, Qt::RightButton, Qt::NoModifier, centre);
    EXPECT_EQ(forward.count(), 0);
    QTest::mousePress(&indicator, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(&indicator, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(forward.count(), 0);
    QTest::mouseRelease(&indicator, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(forward.count(), 1);

    indicator.SetShowButtonWhenComplete(false);
    QTest::mouseClick(&indicator, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(forward.count(), 1);
}

struct RingCase {
    const char* name;
    int progress;
    QVector<double> stops;
    int ringColorVectors;
    int ringBackColors;
    bool bottomBlue; // 6 o'clock lies in the filled half from 50 %
};

class ProgressIndicatorRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(ProgressIndicatorRing, FillsClockwiseFromThreeOClock)
{
    const RingCase& c = GetParam();
    ProbedIndicator indicator;
    indicator.resize(200, 200);
    QVector<QVector<QColor>> colors = indicator.RingColors();
    colors.resize(c.ringColorVectors);
    indicator.SetRingColors(colors);
    indicator.SetRingColorStops(c.stops);
    QVector<QColor> back = indicator.RingBackColors();
    back.resize(c.ringBackColors);
    indicator.SetRingBackColors(back);
    indicator.SetCurrentProgress(c.progress);
    const QImage image = indicator.Render();
    EXPECT_EQ(IsBlue(image.pixel(99, 166)), c.bottomBlue);
    EXPECT_FALSE(IsBlue(image.pixel(99, 32)));
}

INSTANTIATE_TEST_SUITE_P(Tables, ProgressIndicatorRing,
                         ::testing::Values(RingCase{"defaults", 60, {0.0, 0.6, 1.0}, 3, 4, true},
                                           RingCase{"singleStop", 60, {0.0}, 1, 4, true},
                                           RingCase{"missingBackColour", 60, {0.0, 0.6, 1.0}, 3, 3, false},
                                           RingCase{"stopsWithoutColours", 60, {0.0, 0.6}, 3, 4, false},
                                           RingCase{"nothingFilled", 0, {0.0, 0.6, 1.0}, 3, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
