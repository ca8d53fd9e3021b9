// The engine's command lines as the local reconstruction builds them.

#include <app_create/EngineCommandLines.h>

#include <gtest/gtest.h>

#include <QDir>

namespace {

using namespace Kvl::AppCreate;

// Compares the argument lists built for the engine's programs as plain text; no program is
// started. Project supplies the settings, BuildStepArguments turns them and a folder into one list
// per step, and a test picks a step by its index and reads an option's value with After. The blank
// and the asterisk in this folder name matter: the asterisk is also the template separator, so a
// path filled in before the split would fall into two arguments.
const QString kFolder = QStringLiteral("/data/my photos/proj*x_caches");

// Looks at the first occurrence of the option only. A missing option and one with nothing after it
// both give an empty list, so the comparison fails cleanly instead of reading past the end.
QStringList After(const QStringList& arguments, const QString& option)
{
    const int at = arguments.indexOf(option);
    return at < 0 ? QStringList() : arguments.mid(at + 1, 1);
}

// Surface 5 and resolution 8 come back as --smooth 5 and --subdivide 8 at full quality, while the
// draft has its own --smooth 10.
LocalReconstructProject Project(int quality)
{
    LocalReconstructProject project;
    project.name = QStringLiteral("proj");
    project.quality = quality;
    project.surface = 5;
    project.resolution = 8;
    return project;
}

TEST(EngineCommandLinesTest, TemplatesSplitBeforeFillingSoValuesStayOneArgument)
{
    // The template splits at each asterisk into "--visib", an empty piece, "%1/v.ply" and another
    // empty piece. The empty ones are dropped, and only then is %1 filled in.
    EXPECT_EQ(FillTemplate(QStringLiteral("--visib**%1/v.ply*"), {QStringLiteral("a*b c")}),
              (QStringList{"--visib", "a*b c/v.ply"}));
    // Put-in text is not read again for markers.
    EXPECT_EQ(FillTemplate(QStringLiteral("%1*%2"), {QStringLiteral("%2"), QStringLiteral("x")}),
              (QStringList{"%2", "x"}));
}

TEST(EngineCommandLinesTest, RunsHaveOneArgumentListPerProgram)
{
    EXPECT_EQ(EngineExecutables(false).size(), 10);
    EXPECT_EQ(EngineExecutables(true).size(), 13);
    EXPECT_EQ(BuildStepArguments(Project(7), kFolder, false).size(), 10);
    EXPECT_EQ(BuildStepArguments(Project(7), kFolder, true).size(), 13);
    // The list has an entry per run, not per distinct program, so one file name may stand at two
    // indexes.
    EXPECT_EQ(EngineExecutables(true).at(10).fileName(), QStringLiteral("Z10B7.exe"));
    EXPECT_EQ(EngineExecutables(true).at(11).fileName(), QStringLiteral("Z10B7.exe"));
    EXPECT_EQ(StepBaseName(EngineExecutables(false).first()), QStringLiteral("Z10A1"));
}

TEST(EngineCommandLinesTest, QualityEightIsTheDraftQuality)
{
    EXPECT_EQ(BuildStepArguments(Project(8), kFolder, false), BuildStepArguments(Project(7), kFolder, false));
    const QList<QStringList> draft = BuildStepArguments(Project(7), kFolder, false);
    EXPECT_EQ(After(draft.at(1), "--decimate"), QStringList{"250"});
    EXPECT_EQ(After(draft.at(6), "--smooth"), QStringList{"10"});
    EXPECT_EQ(After(draft.at(7), "--tolerance"), QStringList{"0.5"});
    // The draft starts from refined_1.ply, full quality from refined_0.ply.
    EXPECT_EQ(After(draft.at(7), "--input"), QStringList{kFolder + "/refined_1.ply"});
    EXPECT_EQ(draft.at(9).last(), QStringLiteral("--draft"));
}

TEST(EngineCommandLinesTest, FullQualityTakesTheProjectsSurfaceAndResolution)
{
    const QList<QStringList> full = BuildStepArguments(Project(9), kFolder, false);
    EXPECT_EQ(After(full.at(1), "--decimate"), QStringList{"10000"});
    EXPECT_EQ(After(full.at(6), "--smooth"), QStringList{"5"});
    EXPECT_EQ(After(full.at(6), "--subdivide"), QStringList{"8"});
    EXPECT_EQ(After(full.at(7), "--input"), QStringList{kFolder + "/refined_0.ply"});
    EXPECT_FALSE(full.at(9).contains("--draft"));
}

TEST(EngineCommandLinesTest, OptionsAndThePackageWriterLine)
{
    LocalReconstructProject project = Project(7);
    project.smartCrop = true;
    project.generateTextures = false;
    project.packageSize = 2048;
    const QList<QStringList> steps = BuildStepArguments(project, kFolder, false);
    EXPECT_EQ(steps.at(4).last(), QStringLiteral("--smartcrop"));
    const QStringList& writer = steps.at(9);
    ASSERT_GE(writer.size(), 2);
    EXPECT_EQ(writer.mid(writer.size() - 2), (QStringList{"--convert", "--draft"}));
    EXPECT_EQ(After(writer, "--output"), QStringList{kFolder + "/proj.qvm"});
    EXPECT_EQ(After(writer, "--size"), QStringList{"2048"});
    // No photo folder: the photos linked into the working folder.
    EXPECT_EQ(After(writer, "--photodir"), QStringList{QDir::toNativeSeparators(kFolder)});
    project.photoDir = QStringLiteral("/retouched");
    EXPECT_EQ(After(BuildStepArguments(project, kFolder, false).at(9), "--photodir"), QStringList{"/retouched"});
}

TEST(EngineCommandLinesTest, SimplificationRetriesTakeTheCoarserLevels)
{
    const QList<QStringList> retries = SimplificationRetryArguments(kFolder);
    // Stops here on a wrong count, because the loop reads indexes 0 to 2 for levels 1 to 3.
    ASSERT_EQ(retries.size(), 3);
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(After(retries.at(level - 1), "--input"),
                  QStringList{kFolder + QString("/refined_%1.ply").arg(level)});
}

} // namespace
