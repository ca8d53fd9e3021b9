/*
 * Checks a panel that shows model, support and combined volumes in a selectable unit, together
 * with a busy indicator. The tests feed volumes in cubic millimetres through the setters and read
 * the outcome back from labels found by object name. A change of unit has to convert the stored
 * volumes again, and a reset has to bring back the initial state. Small helpers gather the three
 * value texts and compare the three unit labels, so the tests can state whole panel states.
 */
#include <common_res/String.h>
#include <ui_base/panel/PrintMaterialInfoPanel.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QMovie>
#include <QSignalSpy>

using Kvl::UiToolkit::PrintMaterialInfoPanel;

namespace {

// Unit codes as the panel takes and returns them; the tests tie 6 to the label "in³" and 7 to
// "cm³".
constexpr int kInch = 6;
constexpr int kCentimetre = 7;
constexpr int kMillimetre = 19;
// 16387.064, used to build inputs that come out as whole cubic inches.
constexpr double kCubicInchInMm3 = 25.4 * 25.4 * 25.4;

QString LabelText(const PrintMaterialInfoPanel& panel, const char* name)
{
    const auto* label = panel.findChild<QLabel*>(QString::fromLatin1(name));
    // A label that isn't found yields a text naming it, so the comparison fails with a readable
    // message instead of dereferencing null.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

struct Shown {
    QString model;
    QString support;
    QString combined;
};

Shown Values(const PrintMaterialInfoPanel& panel)
{
    return {LabelText(panel, "model_volume_value_label"), LabelText(panel, "support_volume_value_label"),
            LabelText(panel, "combined_volume_value_label")};
}

void ExpectUnitLabels(const PrintMaterialInfoPanel& panel, const QString& unit)
{
    EXPECT_EQ(LabelText(panel, "model_volume_unit_label"), unit);
    EXPECT_EQ(LabelText(panel, "support_volume_unit_label"), unit);
    EXPECT_EQ(LabelText(panel, "combined_volume_unit_label"), unit);
}

} // namespace

TEST(PrintMaterialInfoPanel, StartsEmptyInInchesWithoutBusyIndicator)
{
    PrintMaterialInfoPanel panel;
    const QString na = Kvl::Resource::String::NOT_APPLICABLE_LABEL_TEXT;
    const Shown shown = Values(panel);
    EXPECT_EQ(shown.model, na);
    EXPECT_EQ(shown.support, na);
    EXPECT_EQ(shown.combined, na);
    EXPECT_EQ(panel.Unit(), kInch);
    ExpectUnitLabels(panel, QString::fromUtf8("in³"));
    EXPECT_EQ(LabelText(panel, "title_label"), QStringLiteral("Volume info"));
    EXPECT_EQ(LabelText(panel, "model_volume_label"), QStringLiteral("Model:"));
    EXPECT_EQ(LabelText(panel, "support_volume_label"), QStringLiteral("Supports:"));
    EXPECT_EQ(LabelText(panel, "combined_volume_label"), QStringLiteral("Combined:"));
    EXPECT_EQ(panel.minimumSize(), QSize(200, 100));

    const auto* busy = panel.findChild<QLabel*>(QStringLiteral("busy_label"));
    ASSERT_NE(busy, nullptr);
    // Asks isHidden because the panel itself is not shown here: isVisible would be false for any
    // child and prove nothing.
    EXPECT_TRUE(busy->isHidden());
    ASSERT_NE(busy->movie(), nullptr);
    EXPECT_TRUE(busy->movie()->isValid());
    // The animation already runs while its label is hidden.
    EXPECT_EQ(busy->movie()->state(), QMovie::Running);
}

// One row of inputs and expected texts. The volumes are in cubic millimetres whatever the unit is.
struct VolumeCase {
    const char* name;
    int unit;
    double model; // cubic millimetres
    double support;
    const char* model_text; // "" stands for "N/A"
    const char* support_text;
    const char* combined_text;
};

class PrintMaterialVolumes : public ::testing::TestWithParam<VolumeCase> {};

// The unit is set before the volumes, so this covers conversion on input; converting volumes that
// are already stored has its own test below.
TEST_P(PrintMaterialVolumes, ShowsConvertedVolumesAndTheirSum)
{
    const VolumeCase& c = GetParam();
    auto text = [](const char* s) {
        return *s ? QString::fromLatin1(s) : Kvl::Resource::String::NOT_APPLICABLE_LABEL_TEXT;
    };
    PrintMaterialInfoPanel panel;
    panel.SetUnit(c.unit);
    panel.SetModelVolume(c.model);
    panel.SetSupportVolume(c.support);
    const Shown shown = Values(panel);
    EXPECT_EQ(shown.model, text(c.model_text));
    EXPECT_EQ(shown.support, text(c.support_text));
    EXPECT_EQ(shown.combined, text(c.combined_text));
}

// In centimetres 3000 becomes 3 and 2000 becomes 2, with a sum of 5. A volume within the tolerance
// of zero, on either side, counts as absent and shows N/A, while 2e-5 lies above it and shows a
// rounded "0". The sum follows the same rule, so one present volume is enough for a number: 0 and
// 2 give "2". Rounding goes to the nearest whole number, 2.6 to "3".
INSTANTIATE_TEST_SUITE_P(Cases, PrintMaterialVolumes,
                         ::testing::Values(VolumeCase{"NoModelVolume", kMillimetre, 0.0, 2.0, "", "2", "2"},
                                           VolumeCase{"Centimetres", kCentimetre, 3000.0, 2000.0, "3", "2", "5"},
                                           VolumeCase{"Inches", kInch, 2 * kCubicInchInMm3, kCubicInchInMm3, "2", "1",
                                                      "3"},
                                           VolumeCase{"WithinToleranceOfZero", kMillimetre, 1e-6, -1e-6, "", "", ""},
                                           VolumeCase{"JustAboveTolerance", kMillimetre, 2e-5, 0.0, "0", "", "0"},
                                           VolumeCase{"RoundsWithoutDecimals", kMillimetre, 2.6, 0.0, "3", "", "3"}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

TEST(PrintMaterialInfoPanel, UnitChangeRelabelsAndReconvertsStoredVolumes)
{
    PrintMaterialInfoPanel panel;
    panel.SetUnit(kMillimetre);
    panel.SetModelVolume(4000.0);
    panel.SetSupportVolume(1000.0);
    EXPECT_DOUBLE_EQ(panel.ModelVolume(), 4000.0);

    panel.SetUnit(kCentimetre);
    EXPECT_EQ(panel.Unit(), kCentimetre);
    ExpectUnitLabels(panel, QString::fromUtf8("cm³"));
    const Shown shown = Values(panel);
    EXPECT_EQ(shown.model, QStringLiteral("4"));
    EXPECT_EQ(shown.support, QStringLiteral("1"));
    EXPECT_EQ(shown.combined, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(panel.ModelVolume(), 4.0);
    EXPECT_DOUBLE_EQ(panel.SupportVolume(), 1.0);
}

// Unit, volumes and busy state are all moved away from their initial values first, so that each
// one shows whether Reset restores it.
TEST(PrintMaterialInfoPanel, ResetReturnsToEmptyInches)
{
    PrintMaterialInfoPanel panel;
    panel.SetUnit(kMillimetre);
    panel.SetModelVolume(10.0);
    panel.SetSupportVolume(5.0);
    panel.ShowBusy();

    panel.Reset();
    const QString na = Kvl::Resource::String::NOT_APPLICABLE_LABEL_TEXT;
    const Shown shown = Values(panel);
    EXPECT_EQ(shown.model, na);
    EXPECT_EQ(shown.support, na);
    EXPECT_EQ(shown.combined, na);
    EXPECT_EQ(panel.Unit(), kInch);
    ExpectUnitLabels(panel, QString::fromUtf8("in³"));
    EXPECT_DOUBLE_EQ(panel.ModelVolume(), 0.0);
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("busy_label"))->isHidden());
}

// Reads the label's own hidden flag, which changes even though the panel is never shown.
TEST(PrintMaterialInfoPanel, BusyIndicatorFollowsShowAndHideBusy)
{
    PrintMaterialInfoPanel panel;
    const auto* busy = panel.findChild<QLabel*>(QStringLiteral("busy_label"));
    ASSERT_NE(busy, nullptr);
    panel.ShowBusy();
    EXPECT_FALSE(busy->isHidden());
    panel.HideBusy();
    EXPECT_TRUE(busy->isHidden());
}

// Show and Hide are signals of the panel, distinct from QWidget's show() and hide(). Both counts
// are checked after each step, so a signal sent twice or at the wrong moment fails the test.
TEST(PrintMaterialInfoPanel, AnnouncesBeingShownAndHidden)
{
    PrintMaterialInfoPanel panel;
    QSignalSpy shownSpy(&panel, &PrintMaterialInfoPanel::Show);
    QSignalSpy hiddenSpy(&panel, &PrintMaterialInfoPanel::Hide);
    panel.show();
    EXPECT_EQ(shownSpy.count(), 1);
    EXPECT_EQ(hiddenSpy.count(), 0);
    panel.hide();
    EXPECT_EQ(shownSpy.count(), 1);
    EXPECT_EQ(hiddenSpy.count(), 1);
}
