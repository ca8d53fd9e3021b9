// The flat slider: its size, moving to a fraction, and what dragging reports.
#include <ui_toolkit/widgets/FlatSlider.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>

#include <limits>

namespace Kvl::UiToolkit {
namespace {

// Checks a slider whose inner range runs from 0 to 1000 and which is driven from two sides: by
// code, through a fraction, and by hand, through the inner QSlider. Both ways report the new step,
// but only dragging reports a fraction as well. Signal spies count the reports, and the inner
// parts are found by object name, so the tests depend on those names.
TEST(FlatSliderTest, IsTwoHundredBySixtyWithARangeOf1001Steps)
{
    FlatSlider slider{QString(), QString()};
    EXPECT_EQ(slider.size(), QSize(200, 60));
    EXPECT_EQ(slider.Width(), 200);
    EXPECT_EQ(slider.SliderMinValue(), 0);
    EXPECT_EQ(slider.SliderMaxValue(), 1000);
    // isHidden reads the label's own state; isVisible would be false for both labels as long as
    // the slider itself is not shown.
    EXPECT_TRUE(slider.findChild<QLabel*>(QStringLiteral("leftIcon"))->isHidden());
    EXPECT_TRUE(slider.findChild<QLabel*>(QStringLiteral("rightIcon"))->isHidden());
    slider.SetWidth(300);
    EXPECT_EQ(slider.width(), 300);
    EXPECT_EQ(slider.Width(), 300);
    EXPECT_EQ(slider.height(), 60);
}

TEST(FlatSliderTest, ShowsOnlyTheIconsItIsGiven)
{
    const QString icon = QStringLiteral(":/resources/images/sys_close_18.png");
    FlatSlider slider{icon, QString()};
    auto* left = slider.findChild<QLabel*>(QStringLiteral("leftIcon"));
    auto* right = slider.findChild<QLabel*>(QStringLiteral("rightIcon"));
    ASSERT_TRUE(left && right);
    EXPECT_FALSE(left->isHidden());
    EXPECT_FALSE(left->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(right->isHidden());
    EXPECT_EQ(slider.size(), QSize(200, 60));
}

TEST(FlatSliderTest, MovesToAFractionOfItsRange)
{
    struct SCase {
        double fraction;
        int value;
    };
    // The step is the fraction times 1000, rounded and kept in range: 0.0005 gives 0.5 and so step
    // 1, while 0.0004 gives 0.4 and so step 0. The huge values do not fit an int, so they must be
    // limited before the conversion.
    const SCase cases[] = {{0.5, 500},  {1.5, 1000},   {-0.2, 0},   {0.0005, 1},
                           {0.0004, 0}, {1e300, 1000}, {-1e300, 0}, {0.25, 250}};
    for (const SCase& c : cases) {
        FlatSlider slider{QString(), QString()};
        QSignalSpy steps(&slider, &FlatSlider::ValueStepChanged);
        QSignalSpy fractions(&slider, &FlatSlider::ValueChanged);
        slider.OnSliderPercentageValueMoveSliderHandle(c.fraction);
        EXPECT_EQ(slider.SliderValue(), c.value) << c.fraction;
        // A new slider stands at 0, so moving it to 0 changes nothing and reports no step.
        EXPECT_EQ(steps.count(), c.value == 0 ? 0 : 1) << c.fraction;
        EXPECT_EQ(fractions.count(), 0) << "only dragging reports fractions";
    }
}

TEST(FlatSliderTest, IgnoresANonFiniteFraction)
{
    FlatSlider slider{QString(), QString()};
    // Starting from 300 tells an ignored fraction from one that resets the slider to 0 or pushes
    // it to 1000.
    slider.OnSliderPercentageValueMoveSliderHandle(0.3);
    for (double fraction : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        slider.OnSliderPercentageValueMoveSliderHandle(fraction);
        EXPECT_EQ(slider.SliderValue(), 300);
    }
}

TEST(FlatSliderTest, DraggingReportsStepsFractionsAndTheRelease)
{
    FlatSlider slider{QString(), QString()};
    auto* inner = slider.findChild<QSlider*>(QStringLiteral("slider"));
    ASSERT_NE(inner, nullptr);
    QSignalSpy pressed(&slider, &FlatSlider::SliderPressed);
    QSignalSpy steps(&slider, &FlatSlider::ValueStepChanged);
    QSignalSpy fractions(&slider, &FlatSlider::ValueChanged);
    QSignalSpy released(&slider, &FlatSlider::SliderReleased);
    // The slider must be down before it is moved: QSlider announces a move as a drag only while it
    // is pressed.
    inner->setSliderDown(true);
    inner->setSliderPosition(250);
    inner->setSliderDown(false);
    EXPECT_EQ(pressed.count(), 1);
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps.first().first().toInt(), 250);
    ASSERT_EQ(fractions.count(), 1);
    EXPECT_DOUBLE_EQ(fractions.first().first().toDouble(), 0.25);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.first().first().toInt(), 250);
}

TEST(FlatSliderTest, AnnouncesEveryShow)
{
    FlatSlider slider{QString(), QString()};
    QSignalSpy shown(&slider, &FlatSlider::AboutToShow);
    slider.show();
    // Without this hide the second show would find the slider visible already and do nothing.
    slider.hide();
    slider.show();
    EXPECT_EQ(shown.count(), 2);
}

} // namespace
} // namespace Kvl::UiToolkit
