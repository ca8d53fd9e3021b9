// The engine's command lines as the local reconstruction builds them.

#include <app_create/reconstruction/EngineCommandLines.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace Kvl::AppCreate;

// The path holds a space and an asterisk, the character FillTemplate splits at, so each
// expectation built on this folder also checks that a folder name cannot break one argument in
// two.
const QString kFolder = QStringLiteral("/data/my photos/proj*x_caches");

// Gives the one argument behind the first occurrence of the option. The list is empty when the
// option is missing or stands last, so a lost option shows up as a failed comparison and not as an
// index out of range.
QStringList After(const QStringList& arguments, const QString& option)
{
    const int at = arguments.indexOf(option);
    return at < 0 ? QStringList() : arguments.mid(at + 1, 1);
}

// Surface 5 and resolution 8 come back as `--smooth 5` and `--subdivide 8` at full quality. The
// draft expects `--smooth 10`, which tells a fixed draft value from one taken out of the project.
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
    // The split comes first and drops the empty pieces of the doubled and the trailing asterisk,
    // leaving `--visib` and `%1/v.ply`. Then %1 becomes `a*b c`; filling before splitting would
    // cut that value at its own asterisk.
    EXPECT_EQ(FillTemplate(QStringLiteral("--visib**%1/v.ply*"), {QStringLiteral("a*b c")}),
              (QStringList{"--visib", "a*b c/v.ply"}));
    // Put-in text is not read again for markers.
    EXPECT_EQ(FillTemplate(QStringLiteral("%1*%2"), {QStringLiteral("%2"), QStringLiteral("x")}),
              (QStringList{"%2", "x"}));
}

TEST(EngineCommandLinesTest, RunsHaveOneArgumentListPerProgram)
{
    // A program and its arguments share an index in two separate lists, so both lengths must grow
    // together: 10 for the plain run, 13 for the extended one.
    EXPECT_EQ(EngineExecutables(false).size(), 10);
    EXPECT_EQ(EngineExecutables(true).size(), 13);
    EXPECT_EQ(BuildStepArguments(Project(7), kFolder, false).size(), 10);
    EXPECT_EQ(BuildStepArguments(Project(7), kFolder, true).size(), 13);
    // The extended run starts the same program at two neighbouring indices, so a file name alone
    // does not tell which step is meant.
    EXPECT_EQ(EngineExecutables(true).at(10).fileName(), QStringLiteral("Z10B7.exe"));
    EXPECT_EQ(EngineExecutables(true).at(11).fileName(), QStringLiteral("Z10B7.exe"));
    EXPECT_EQ(StepBaseName(EngineExecutables(false).first()), QStringLiteral("Z10A1"));
}

TEST(EngineCommandLinesTest, QualityEightIsTheDraftQuality)
{
    // Whole lists are compared, so qualities 7 and 8 may not differ in a single argument, and
    // checking 7 below covers both.
    EXPECT_EQ(BuildStepArguments(Project(8), kFolder, false), BuildStepArguments(Project(7), kFolder, false));
    const QList<QStringList> draft = BuildStepArguments(Project(7), kFolder, false);
    EXPECT_EQ(After(draft.at(1), "--decimate"), QStringList{"250"});
    // The project's surface of 5 is passed over here.
    EXPECT_EQ(After(draft.at(6), "--smooth"), QStringList{"10"});
    EXPECT_EQ(After(draft.at(7), "--tolerance"), QStringList{"0.5"});
    // The draft starts from level 1, where full quality reads level 0.
    EXPECT_EQ(After(draft.at(7), "--input"), QStringList{kFolder + "/refined_1.ply"});
    EXPECT_EQ(draft.at(9).last(), QStringLiteral("--draft"));
}

TEST(EngineCommandLinesTest, FullQualityTakesTheProjectsSurfaceAndResolution)
{
    // Quality 9 leaves the draft branch: `--decimate` goes from 250 to 10000 and the project's own
    // surface and resolution count.
    const QList<QStringList> full = BuildStepArguments(Project(9), kFolder, false);
    EXPECT_EQ(After(full.at(1), "--decimate"), QStringList{"10000"});
    EXPECT_EQ(After(full.at(6), "--smooth"), QStringList{"5"});
    EXPECT_EQ(After(full.at(6), "--subdivide"), QStringList{"8"});
    EXPECT_EQ(After(full.at(7), "--input"), QStringList{kFolder + "/refined_0.ply"});
    EXPECT_FALSE(full.at(9).contains("--draft"));
}

TEST(EngineCommandLinesTest, OptionsAndThePackageWriterLine)
{
    // A draft project, so that the package writer's line has to carry `--draft` together with the
    // other options set here.
    LocalReconstructProject project = Project(7);
    project.smartCrop = true;
    project.generateTextures = false;
    project.packageSize = 2048;
    const QList<QStringList> steps = BuildStepArguments(project, kFolder, false);
    EXPECT_EQ(steps.at(4).last(), QStringLiteral("--smartcrop"));
    const QStringList& writer = steps.at(9);
    // Stops the test before the next check would compute a negative start index from a line that
    // is too short.
    ASSERT_GE(writer.size(), 2);
    // The order counts: `--draft` stays the last argument even when `--convert` is present.
    EXPECT_EQ(writer.mid(writer.size() - 2), (QStringList{"--convert", "--draft"}));
    // The package is named after the project and lies directly in the working folder: name "proj"
    // gives proj.qvm.
    EXPECT_EQ(After(writer, "--output"), QStringList{kFolder + "/proj.qvm"});
    EXPECT_EQ(After(writer, "--size"), QStringList{"2048"});
    // No photo folder: the photos linked into the working folder.
    EXPECT_EQ(After(writer, "--photodir"), QStringList{QDir::toNativeSeparators(kFolder)});
    project.photoDir = QStringLiteral("/retouched");
    // The arguments are built again because the lists above were made before the photo folder was
    // set.
    EXPECT_EQ(After(BuildStepArguments(project, kFolder, false).at(9), "--photodir"), QStringList{"/retouched"});
}

TEST(EngineCommandLinesTest, SimplificationRetriesTakeTheCoarserLevels)
{
    const QList<QStringList> retries = SimplificationRetryArguments(kFolder);
    // An assertion and not an expectation, since the loop reads indices 0 to 2. Level 0 is not
    // among the retries; it is the input of the full-quality run.
    ASSERT_EQ(retries.size(), 3);
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(After(retries.at(level - 1), "--input"),
                  QStringList{kFolder + QString("/refined_%1.ply").arg(level)});
}

} // namespace

namespace {

// One folder layout to be created in a temporary tree. Paths are relative with forward slashes,
// and the name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct EngineLayoutCase {
    const char* name;
    // Relative to the tree: the running program's folder, the files that make
    // the layout, and where the first engine program and the package writer lie.
    const char* running;
    QStringList files;
    const char* engineFolder;
    const char* packageWriter;
};

class EngineLayoutTest : public ::testing::TestWithParam<EngineLayoutCase> {};

// Makes an empty file with its parent folders. It returns void because the ASSERT macros leave the
// function with a plain return, which ends this helper but not the test that called it.
void Touch(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has no content, so the owner's execute bit is what lets isExecutable() hold on
    // Unix; the bits already set are kept.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The machine check, the availability check and the run all ask this one
// place, so the program found in a build tree is the one found installed.
TEST_P(EngineLayoutTest, FindsTheEngineWhereTheLayoutPutsIt)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QDir root(tree.path());
    for (const QString& file : GetParam().files)
        Touch(root.filePath(file));
    const QString running = root.filePath(QLatin1String(GetParam().running));
    // The lookup starts from the folder of the running program, not from the program's file.
    EXPECT_EQ(EngineFolderFor(running), root.filePath(QLatin1String(GetParam().engineFolder)));
    for (bool extended : {false, true}) {
        const QList<QFileInfo> programs = EngineExecutablesFor(running, extended);
        EXPECT_EQ(programs.first().absoluteFilePath(),
                  root.filePath(QLatin1String(GetParam().engineFolder) + QStringLiteral("/Z10A1.exe")));
        for (const QFileInfo& program : programs)
            EXPECT_TRUE(program.isExecutable()) << program.absoluteFilePath().toStdString();
    }
    // The package writer lies outside the Reconstruction folder. It is last in the plain list
    // only; the extended list goes on with further programs.
    EXPECT_EQ(EngineExecutablesFor(running, false).last().absoluteFilePath(),
              root.filePath(QLatin1String(GetParam().packageWriter)));
}

// With helpers "bin" this gives bin/Reconstruction/Z10A1.exe and ten more in that folder, then
// bin/Z10B1.exe and bin/qvmconverter.exe beside it. A program added to the engine's lists needs
// its name here, or the executable check fails.
QStringList EngineFiles(const QString& helpers)
{
    QStringList files;
    for (const char* name :
         {"Z10A1", "Z10A2", "Z10A3", "Z10A4", "Z10A5", "Z10A6", "Z10A7", "Z10A8", "Z10A9", "Z10B6", "Z10B7"})
        files << helpers + QStringLiteral("/Reconstruction/") + QLatin1String(name) + QStringLiteral(".exe");
    files << helpers + QStringLiteral("/Z10B1.exe") << helpers + QStringLiteral("/qvmconverter.exe");
    return files;
}

// In the first layout the engine lies below the running program's folder. In the second the lookup
// must go from usr/bin across to usr/libexec/kelvra.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EngineLayoutTest,
    ::testing::Values(EngineLayoutCase{"BuildTree", "bin", EngineFiles(QStringLiteral("bin")) << "bin/kelvra.cfg",
                                       "bin/Reconstruction", "bin/Z10B1.exe"},
                      // The GNU layout of the package: the program in bin, its
                      // helper programs in libexec, its shipped data in share.
                      EngineLayoutCase{"Installed", "usr/bin",
                                       EngineFiles(QStringLiteral("usr/libexec/kelvra"))
                                           << "usr/bin/kelvra"
                                           << "usr/share/kelvra/kelvra.cfg",
                                       "usr/libexec/kelvra/Reconstruction", "usr/libexec/kelvra/Z10B1.exe"}),
    [](const ::testing::TestParamInfo<EngineLayoutCase>& info) { return std::string(info.param.name); });

} // namespace
