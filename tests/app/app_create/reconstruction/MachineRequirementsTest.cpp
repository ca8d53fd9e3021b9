/*
 * Checks how a machine's figures are turned into a list of missed requirements, how that list
 * reaches the user, and how the figures are measured. The verdict tests change a machine that just
 * passes and hand it straight to the report function. The message and photo limit tests put their
 * figures in place through InjectedFigures and read what was shown from a MessageRecorder, so both
 * must exist before the check or the click. Two tests measure the real machine instead and can
 * therefore hold it to loose bounds only.
 */
#include "../CreateTestSupport.h"

#include <app_create/local/PhotoLimitFlyout.h>
#include <app_create/pages/AState.h>
#include <app_create/reconstruction/EngineCommandLines.h>
#include <app_create/reconstruction/MachineRequirements.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace Kvl::AppCreate::Testing {
namespace {

// One change to a machine that just passes, and the report it must lead to. The change edits the
// figures in place; what it leaves alone stays at the threshold.
struct VerdictCase {
    const char* name;
    std::function<void(MachineFigures&)> change;
    // The numbered items, in order; none for a machine that passes.
    QStringList items;
    // A line with the measured value, looked for anywhere in the report. One is enough even when
    // several requirements are missed.
    QString detail;
};

class MachineVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(MachineVerdict, ListsExactlyTheMissedRequirements)
{
    MachineFigures figures = ThresholdMachine();
    GetParam().change(figures);
    const QString report = MachineRequirementsReport(figures);
    // A passing machine gives an empty report, without even the heading, so the comparison below
    // would not fit it.
    if (GetParam().items.isEmpty()) {
        EXPECT_TRUE(report.isEmpty()) << report.toStdString();
        return;
    }
    // The numbers count the missed items, not the requirements: with three cores the report starts
    // with "1. 4 or more processor cores" although memory comes before it in the full list. Each
    // item brings its own line end.
    QString expected = QStringLiteral("Minimum specifications:\n");
    for (int i = 0; i < GetParam().items.size(); ++i)
        expected += QString::number(i + 1) + QStringLiteral(". ") + GetParam().items.at(i);
    EXPECT_TRUE(report.startsWith(expected)) << report.toStdString();
    EXPECT_TRUE(report.contains(GetParam().detail)) << report.toStdString();
}

// 64 bits wide, so that products such as 500 * kGiB do not overflow.
const quint64 kGiB = 1ull << 30;

// The cases one byte below a limit show that amounts are rounded down to whole gigabytes: free
// disk space just short of 10GB is reported as 9GB. A disk whose space is unknown is not counted
// as a missed requirement.
INSTANTIATE_TEST_SUITE_P(
    Figures, MachineVerdict,
    ::testing::Values(
        VerdictCase{"AtEveryThreshold", [](MachineFigures&) {}, {}, {}},
        VerdictCase{"WellAbove",
                    [](MachineFigures& f) {
                        f.systemMemoryBytes = 64 * kGiB;
                        f.processorCount = 32;
                        f.openGlMajor = 4;
                        // Version 4.0 passes although its minor number is below the 3 of 3.3, so
                        // the major number has to be compared first.
                        f.openGlMinor = 0;
                        f.freeDiskBytes = 500 * kGiB;
                    },
                    {},
                    {}},
        VerdictCase{"OneByteTooLittleMemory",
                    [](MachineFigures& f) { f.systemMemoryBytes = MachineThresholds::kSystemMemoryBytes - 1; },
                    {"16GB or more system RAM\n"},
                    "Current System Memory available: 15GB \n"},
        VerdictCase{"EightGigabytes",
                    [](MachineFigures& f) { f.systemMemoryBytes = 8 * kGiB; },
                    {"16GB or more system RAM\n"},
                    "Current System Memory available: 8GB \n"},
        VerdictCase{"ThreeCores",
                    [](MachineFigures& f) { f.processorCount = 3; },
                    {"4 or more processor cores\n"},
                    "Processor cores: 3 \n"},
        VerdictCase{"OpenGl32",
                    [](MachineFigures& f) { f.openGlMinor = 2; },
                    {"OpenGL 3.3 or later\n"},
                    "OpenGL version: 3.2 \n"},
        VerdictCase{"NoOpenGl",
                    [](MachineFigures& f) {
                        f.openGlMajor = 0;
                        f.openGlMinor = 0;
                        // Without a renderer the report says that no graphics card was found and
                        // gives no version number.
                        f.openGlRenderer.clear();
                    },
                    {"OpenGL 3.3 or later\n"},
                    "Current graphics card: none found \n"},
        VerdictCase{"DiskNearlyFull",
                    [](MachineFigures& f) { f.freeDiskBytes = MachineThresholds::kFreeDiskBytes - 1; },
                    {"10GB or more free disk space\n"},
                    "Free disk space in /tmp: 9GB \n"},
        VerdictCase{"DiskSpaceUnknown", [](MachineFigures& f) { f.freeDiskBytes.reset(); }, {}, {}},
        VerdictCase{"NoEngine",
                    [](MachineFigures& f) { f.enginePresent = false; },
                    {"The reconstruction engine installed with the program\n"},
                    "Engine program not found: /opt/engine/Z10A1.exe \n"},
        VerdictCase{"EverythingMissed",
                    [](MachineFigures& f) {
                        f.systemMemoryBytes = 0;
                        f.processorCount = 1;
                        f.openGlMajor = 2;
                        // Zero is a measured value and counts as too little, unlike the empty
                        // optional of the unknown disk.
                        f.freeDiskBytes = 0;
                        f.enginePresent = false;
                    },
                    {"16GB or more system RAM\n", "4 or more processor cores\n", "OpenGL 3.3 or later\n",
                     "10GB or more free disk space\n", "The reconstruction engine installed with the program\n"},
                    "Current System Memory available: 0GB \n"}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

TEST(MachineCheck, ShowsOneErrorNamingWhatIsMissingAndRefuses)
{
    MachineFigures figures = ThresholdMachine();
    figures.processorCount = 2;
    // CheckMachineRequirements takes no figures as an argument, so these must be in place before
    // it is called.
    InjectedFigures injected(figures);
    MessageRecorder recorder;
    EXPECT_FALSE(CheckMachineRequirements(static_cast<QWidget*>(nullptr)));
    // Ends the test here if nothing was recorded, because first() must not be called on an empty
    // list.
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().kind, EMessageKind::eError);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("System requirements not met!\n"));
    EXPECT_TRUE(recorder.messages.first().text.contains(QStringLiteral("1. 4 or more processor cores\n")));
}

TEST(MachineCheck, PassesSilentlyAtTheThresholds)
{
    // The limits are inclusive: a machine exactly at them is accepted, and no message appears.
    InjectedFigures injected(ThresholdMachine());
    MessageRecorder recorder;
    EXPECT_TRUE(CheckMachineRequirements(static_cast<QWidget*>(nullptr)));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST(MachineCheck, MeasuresThisMachine)
{
    // Measures the computer the test runs on, so the bounds hold for any machine able to run it.
    const MachineFigures figures = SystemMachineFigures().Measure();
    EXPECT_GT(figures.systemMemoryBytes, 0u);
    EXPECT_GE(figures.processorCount, 1);
    // The optional is dereferenced next, which needs a value; on failure the folder that was
    // measured is printed.
    ASSERT_TRUE(figures.freeDiskBytes.has_value()) << figures.workFolder.toStdString();
    EXPECT_GT(*figures.freeDiskBytes, 0u);
    EXPECT_FALSE(figures.enginePath.isEmpty());
    // Where the run looks for its first program.
    EXPECT_EQ(figures.enginePath, EngineExecutables(false).first().absoluteFilePath());
}

TEST(MachineCheck, MeasuresTheDiskWhereThePhotosComeFromNotTheTemporaryFolder)
{
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    // The remembered folder outlives this test's objects, so it is read here and put back below.
    const QString before = RetrieveMruFolder();
    // Takes the path of a photo and remembers its folder. The photo itself is never created.
    StoreMruFolder(QDir(photos.path()).filePath(QStringLiteral("IMG_0001.jpg")));
    const MachineFigures figures = SystemMachineFigures().Measure();
    // Put back before the expectations, so a failed one cannot leave the temporary folder
    // remembered. If nothing was remembered before, the home folder takes its place, since a photo
    // path needs some folder.
    StoreMruFolder(QDir(before.isEmpty() ? QDir::homePath() : before).filePath(QStringLiteral("IMG_0001.jpg")));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(figures.workFolder).canonicalPath(), QDir(photos.path()).canonicalPath());
    EXPECT_TRUE(figures.freeDiskBytes.has_value());
}

TEST(PhotoLimitBoost, WarnsOnlyWhenSwitchedOnBelowTheBoostedMinimumAndBoostsAnyway)
{
    MachineFigures figures = ThresholdMachine();
    // Video memory sits exactly at its limit, so system memory is the one shortfall and must be
    // item 1.
    figures.videoMemoryBytes = PhotoLimitFlyout::kVideoMemoryBytes;
    figures.systemMemoryBytes = 16 * (1ull << 30);
    InjectedFigures injected(figures);
    MessageRecorder recorder;
    PhotoLimitFlyout flyout(nullptr);
    // Connected before the first click, so that both signals are counted.
    QSignalSpy toggled(&flyout, &PhotoLimitFlyout::toggleLimit);
    auto* box = flyout.findChild<QCheckBox*>(QStringLiteral("photo_limit_checkBox"));
    ASSERT_NE(box, nullptr);

    // Switching on with too little memory shows one warning and still sends toggleLimit(true): the
    // message informs but does not refuse.
    box->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().kind, EMessageKind::eWarning);
    EXPECT_TRUE(recorder.messages.first().text.startsWith(
        QStringLiteral("Minimum specifications:\n1. 64GB or more system RAM\n")));
    EXPECT_FALSE(recorder.messages.first().text.contains(QStringLiteral("video RAM")));
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());

    // Switching off adds no message, so the count stays at 1, but the signal is sent with false.
    box->click();
    EXPECT_EQ(recorder.messages.size(), 1);
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_FALSE(toggled.at(1).at(0).toBool());
}

TEST(PhotoLimitBoost, NamesBothShortfallsGraphicsFirst)
{
    MachineFigures figures = ThresholdMachine();
    // One byte below each limit is enough for both items to appear.
    figures.videoMemoryBytes = PhotoLimitFlyout::kVideoMemoryBytes - 1;
    figures.systemMemoryBytes = PhotoLimitFlyout::kSystemMemoryBytes - 1;
    const QString report = PhotoLimitFlyout::BoostReport(figures);
    EXPECT_TRUE(report.startsWith(QStringLiteral(
        "Minimum specifications:\n1. Graphics card with 4GB or more video RAM\n2. 64GB or more system RAM\n")));
    // The measured values follow the order of the items. The 58GB belongs to a value one byte
    // under the limit, so the limit compared against is lower than the 64GB named in the text.
    EXPECT_LT(report.indexOf(QStringLiteral("Current graphics card")),
              report.indexOf(QStringLiteral("Current System Memory available: 58GB")));
    // Exactly at both limits the report is empty, so the boost limits are inclusive too.
    figures.videoMemoryBytes = PhotoLimitFlyout::kVideoMemoryBytes;
    figures.systemMemoryBytes = PhotoLimitFlyout::kSystemMemoryBytes;
    EXPECT_TRUE(PhotoLimitFlyout::BoostReport(figures).isEmpty());
}

} // namespace
} // namespace Kvl::AppCreate::Testing
