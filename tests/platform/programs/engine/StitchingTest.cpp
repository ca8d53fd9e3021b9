// Stitching and bundle adjustment through a stand-in colmap: a script that
// answers each command as colmap does, with a canned text model.

#include "EngineTestSupport.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <map>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// Runs the stitching program Z10A1.exe and the bundle adjustment program Z10A3.exe against a shell
// script that takes colmap's place. StitchingTest writes the script and a canned model into one
// folder and points the program at them through environment variables, which also make the script
// fail, wait or log its calls. The tests then check exit codes, messages, the files left in the
// work folder, or the command lines in the log. As the script does no real work, results come from
// the canned model whatever the photos show. The variables belong to the whole test process, so
// TearDown must clear them.
bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Compares bytes with bytes: a name outside ASCII takes more UTF-8 bytes than it has
    // characters.
    return file.write(text.toUtf8()) == text.toUtf8().size();
}

// A file that cannot be opened reads as an empty string, so a check on its contents fails, while a
// comparison of a missing file before and after a run still holds.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each call is appended to $FAKE_COLMAP_LOG when set; mapper makes one model folder (a second one, 1, with
// $FAKE_COLMAP_SECOND_MODEL); model_converter and bundle_adjuster copy the canned model to their output, or
// for model 1 the one in $FAKE_COLMAP_SECOND_MODEL; $FAKE_COLMAP_FAIL names a command that fails,
// $FAKE_COLMAP_HANG one that tells its pid and database in
// $FAKE_COLMAP_PIDFILE and then waits; matches_importer copies its pair list to $FAKE_COLMAP_PAIRS.
const char* const kFakeColmap = R"(#!/bin/sh
[ -z "$FAKE_COLMAP_LOG" ] || echo "$*" >> "$FAKE_COLMAP_LOG"
command=$1; shift
if [ "$command" = "$FAKE_COLMAP_FAIL" ]; then echo "fake colmap: $command failed"; exit 1; fi
while [ $# -gt 0 ]; do
  if [ "$1" = --output_path ]; then out=$2; fi
  if [ "$1" = --database_path ]; then database=$2; fi
  if [ "$1" = --match_list_path ]; then pairs=$2; fi
  if [ "$1" = --input_path ]; then in=$2; fi
  shift
done
if [ "$command" = "$FAKE_COLMAP_HANG" ]; then
  echo "$$ $database" > "$FAKE_COLMAP_PIDFILE.tmp" && mv "$FAKE_COLMAP_PIDFILE.tmp" "$FAKE_COLMAP_PIDFILE"
  exec sleep 30
fi
case $command in
  mapper) [ -n "$FAKE_COLMAP_NO_MODEL" ] || mkdir -p "$out/0"
          [ -z "$FAKE_COLMAP_SECOND_MODEL" ] || mkdir -p "$out/1" ;;
  model_converter|bundle_adjuster)
    if [ -n "$FAKE_COLMAP_SECOND_MODEL" ] && [ "${in##*/}" = 1 ]; then cp "$FAKE_COLMAP_SECOND_MODEL"/*.txt "$out"/
    else cp "$FAKE_COLMAP_MODEL"/*.txt "$out"/; fi ;;
  matches_importer) [ -z "$FAKE_COLMAP_PAIRS" ] || cp "$pairs" "$FAKE_COLMAP_PAIRS" ;;
esac
exit 0
)";

// Photos 0 and 2 of three registered; photo 1 ("b b.jpg") not. Point 7 is
// seen twice by one photo, point 8 only by an image of no listed photo.
const char* const kCameras = "# Camera list\n1 SIMPLE_RADIAL 800 600 700.5 400 300 0.01\n";
// Each image takes two lines: its pose with camera and name, then its measurements as x, y and
// point id. Names are the link names the program makes, a four-digit list position from 0 and the
// file name, so 0002_c.jpg is the third photo. The empty line is image 3 without measurements; it
// must be there, or the next pose would be read as measurements.
const char* const kImages = "# Image list\n"
                            "1 1 0 0 0 0.5 0 2 1 0000_a.jpg\n"
                            "10 20 7\n"
                            "3 0.7071067811865476 0 0.7071067811865476 0 0 0 2 1 0002_c.jpg\n"
                            "\n"
                            "9 1 0 0 0 0 0 0 1 other.jpg\n"
                            "5 5 8\n";
// After the id come position, colour, error and then pairs of image id and measurement index.
// Point 7 lists images 1, 3 and 1 again, which must become {1, 3}. Point 8 lists only image 9,
// which is no listed photo.
const char* const kPoints = "# 3D point list\n"
                            "7 0.25 -1 3 255 128 0 0.5 1 0 3 4 1 1\n"
                            "8 1 1 1 1 2 3 0.25 9 0\n"
                            "11 2 2 2 9 9 9 1.5 3 1\n";

class StitchingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tools.isValid() && m_work.isValid());
        const QString colmap = m_tools.filePath("colmap");
        ASSERT_TRUE(WriteText(colmap, kFakeColmap));
        // Without the execute right the program could not start the script.
        QFile::setPermissions(colmap, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir().mkpath(m_tools.filePath("model")));
        ASSERT_TRUE(WriteText(m_tools.filePath("model/cameras.txt"), kCameras));
        ASSERT_TRUE(WriteText(m_tools.filePath("model/images.txt"), kImages));
        ASSERT_TRUE(WriteText(m_tools.filePath("model/points3D.txt"), kPoints));
        // The program under test inherits this environment; KVL_COLMAP tells it which colmap to
        // run.
        qputenv("KVL_COLMAP", QFile::encodeName(colmap));
        qputenv("FAKE_COLMAP_MODEL", QFile::encodeName(m_tools.filePath("model")));
        // Clears switches that may come from the shell the tests were started in and would change
        // how the script answers.
        qunsetenv("FAKE_COLMAP_FAIL");
        qunsetenv("FAKE_COLMAP_NO_MODEL");
        qunsetenv("FAKE_COLMAP_HANG");
    }
    // Runs even when a test stopped at a failed assertion, so the list also holds variables that
    // only single tests set. A new FAKE_COLMAP variable has to be added here, or it reaches the
    // tests that follow.
    void TearDown() override
    {
        for (const char* name :
             {"KVL_COLMAP", "FAKE_COLMAP_MODEL", "FAKE_COLMAP_FAIL", "FAKE_COLMAP_NO_MODEL", "FAKE_COLMAP_HANG",
              "FAKE_COLMAP_PIDFILE", "FAKE_COLMAP_LOG", "FAKE_COLMAP_PAIRS", "FAKE_COLMAP_SECOND_MODEL"})
            qunsetenv(name);
    }

    // The photos as the application lists them: native paths, one per line.
    QString ListPhotos(const QStringList& names)
    {
        QString list;
        for (const QString& name : names) {
            const QString photo = m_work.filePath(name);
            // Text is enough where the script never decodes the photo. The check is an EXPECT
            // because ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(WriteText(photo, "not really a photo"));
            list += QDir::toNativeSeparators(photo) + "\n";
        }
        EXPECT_TRUE(WriteText(m_work.filePath("images.txt"), list));
        return m_work.filePath("images.txt");
    }

    // Passes its paths with backslashes, as the application does, so every test that uses it also
    // covers their translation.
    ProgramRun Stitch()
    {
        const QString w = m_work.path().replace('/', '\\');
        return RunProgram(EngineProgram("Z10A1.exe"), {"--stitch", w + "\\stitch.txt", "--ifile", w + "\\images.txt",
                                                       "--stats", w + "\\stats.txt", "--output", w + "\\stitch.pxi"});
    }

    // The cameras of a stitch result whose image ids match the canned model's,
    // with eight points, written as pkfile.cams and pkfile.ply in the work folder.
    void WriteModelToAdjust()
    {
        // Focal length 650 and translation (0, 0, 5) differ from the canned 700.5 and (0.5, 0, 2),
        // so a test can tell whether the adjusted values were taken over.
        StitchScene scene;
        scene.cameras.push_back({1, 800, 600, 650, 400, 300, 0});
        for (int id : {1, 3}) {
            StitchImage image;
            image.id = id;
            image.camera = 1;
            image.translation = {0, 0, 5};
            image.registered = true;
            image.path = m_work.filePath(QString("p%1.jpg").arg(id));
            scene.images.push_back(image);
        }
        // Colmap's ids count from 1, so point 7 of the canned model is points[6] here and point 8
        // is points[7]. Id 11 lies beyond the eight.
        std::vector<SparsePoint> points(8);
        points[6].images = {1, 3};
        // The canned model has no normals; this one lets a test see that the adjustment carries it
        // over from the input.
        points[6].normal = {0, 0, -1};
        points[6].colour = {1, 2, 3};
        QString error;
        ASSERT_TRUE(WriteStitchFile(m_work.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
        ASSERT_TRUE(WriteSparsePoints(m_work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    }

    // Script, model and logs stay in m_tools, so that a listing of m_work shows only the inputs
    // and what the program left there.
    QTemporaryDir m_tools, m_work;
};

TEST_F(StitchingTest, TextModelBecomesTheStitchResult)
{
    // The blank in "b b.jpg" is deliberate: photo lists have one path per line and must not be
    // split at blanks.
    ListPhotos({"a.jpg", "b b.jpg", "c.jpg"});
    const ProgramRun run = Stitch();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // The canned model has three images and three points; image 9 is no listed photo, and point 8
    // goes with it.
    EXPECT_TRUE(run.output.contains("[Z10A1] 2 of 3 photos registered, 2 points")) << run.output.constData();
    // An exact list, so a leftover database or temporary file in the work folder fails the test.
    EXPECT_EQ(FolderEntries(m_work.path()), (QStringList{"a.jpg", "b b.jpg", "c.jpg", "images.txt", "stats.txt",
                                                         "stitch.groups", "stitch.obs", "stitch.pxi", "stitch.txt"}));
    // One model: one group, of the registered photos.
    EXPECT_EQ(ReadText(m_work.filePath("stitch.groups")), "KGROUPS 1\ngroup 1 1 3\n");

    StitchScene scene;
    QString error;
    ASSERT_TRUE(ReadStitchFile(m_work.filePath("stitch.txt"), scene, error)) << qPrintable(error);
    ASSERT_EQ(scene.cameras.size(), 1u);
    EXPECT_EQ(scene.cameras[0].focal, 700.5);
    EXPECT_EQ(scene.cameras[0].k1, 0.01);
    ASSERT_EQ(scene.images.size(), 3u);
    const bool registered[] = {true, false, true};
    // Camera 0 stands for none, as the second photo was not registered.
    const int cameras[] = {1, 0, 1};
    const char* names[] = {"a.jpg", "b b.jpg", "c.jpg"};
    for (size_t i = 0; i < 3; ++i) {
        // Ids follow the order of the photo list, counted from 1, and cover unregistered photos
        // too.
        EXPECT_EQ(scene.images[i].id, int(i) + 1);
        EXPECT_EQ(scene.images[i].registered, registered[i]) << i;
        EXPECT_EQ(scene.images[i].camera, cameras[i]) << i;
        EXPECT_EQ(scene.images[i].path, m_work.filePath(names[i]));
    }
    EXPECT_EQ(scene.images[0].translation, (std::array<double, 3>{0.5, 0, 2}));
    // A rotation other than the identity, compared exactly, so the text files must carry all the
    // digits of a double.
    EXPECT_EQ(scene.images[2].rotation[2], 0.7071067811865476);
    // Colmap's image 3 is photo 3; the image of no listed photo is dropped.
    ASSERT_EQ(scene.points.size(), 2u);
    EXPECT_EQ(scene.points[0].position, (std::array<double, 3>{0.25, -1, 3}));
    EXPECT_EQ(scene.points[0].colour, (std::array<int, 3>{255, 128, 0}));
    EXPECT_EQ(scene.points[0].error, 0.5);
    // Image 1 appears twice in the track and must count once.
    EXPECT_EQ(scene.points[0].images, (std::vector<int>{1, 3}));
    EXPECT_EQ(scene.points[1].images, (std::vector<int>{3}));
    // Where the photos found each kept point, in the points' order: photo 1
    // found point 7 at (10, 20); photo 3 lists no measurement of point 11.
    EXPECT_EQ(ReadText(m_work.filePath("stitch.obs")), "KOBS 1\n1 1 10 20\n0\n");

    // The text is cut at "seconds", since the time taken differs from run to run. The error is the
    // mean over the kept points, (0.5 + 1.5) / 2 = 1; with the dropped point's 0.25 it would be
    // 0.75.
    EXPECT_EQ(ReadText(m_work.filePath("stats.txt")).section("seconds", 0, 0),
              "photos 3\nregistered 2\npoints 2\nreprojection_error 1\n");
    const QString pxi = ReadText(m_work.filePath("stitch.pxi"));
    // Every listed photo has a shot, also the one without a pose.
    EXPECT_EQ(pxi.count("<SHOT"), 3);
    EXPECT_EQ(pxi.count("<CFRM cf=\"1\""), 2);
    EXPECT_EQ(pxi.count("<T x="), 2); // the stitched photos are placed
    // The path is escaped as in XML, so the comparison also holds for a folder name with an
    // ampersand.
    EXPECT_TRUE(pxi.contains(QString("<IPLN img=\"%1\"/>").arg(m_work.filePath("b b.jpg").toHtmlEscaped())));
}

// Photos left out of the largest model: colmap's own defaults map them again
// (features, every pair, mapping) in a database of their own, and the larger
// result is kept; every model colmap made is a stitch group, the kept one first.
TEST_F(StitchingTest, PhotosLeftOutAreMappedAgainAsColmapDoesAndEveryModelIsAGroup)
{
    // The second model's image ids 4, 5 and 6 match no photo numbers: its photos can only be found
    // by name, 0001_b_b.jpg being photo 2 and 0003_d.jpg photo 4.
    ASSERT_TRUE(QDir().mkpath(m_tools.filePath("second")));
    ASSERT_TRUE(WriteText(m_tools.filePath("second/cameras.txt"), kCameras));
    // Photo a is in both models: it belongs to the kept one's group.
    ASSERT_TRUE(WriteText(m_tools.filePath("second/images.txt"), "# Image list\n"
                                                                 "4 1 0 0 0 0 0 1 1 0001_b_b.jpg\n"
                                                                 "\n"
                                                                 "5 1 0 0 0 0 1 1 1 0003_d.jpg\n"
                                                                 "\n"
                                                                 "6 1 0 0 0 1 0 1 1 0000_a.jpg\n"
                                                                 "\n"));
    ASSERT_TRUE(WriteText(m_tools.filePath("second/points3D.txt"), "# 3D point list\n"));
    qputenv("FAKE_COLMAP_SECOND_MODEL", QFile::encodeName(m_tools.filePath("second")));
    qputenv("FAKE_COLMAP_LOG", QFile::encodeName(m_tools.filePath("calls.txt")));
    ListPhotos({"a.jpg", "b b.jpg", "c.jpg", "d.jpg"});
    const ProgramRun run = Stitch();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_TRUE(run.output.contains("[Z10A1] 2 of 4 photos registered")) << run.output.constData();
    EXPECT_TRUE(run.output.contains("as colmap does by default")) << run.output.constData();
    EXPECT_TRUE(run.output.contains("2 models: the photos of the 1 smaller ones are left out"))
        << run.output.constData();
    // Photo 1 is in both models but is listed only with the kept one, so the second group is 2 and
    // 4.
    EXPECT_EQ(ReadText(m_work.filePath("stitch.groups")), "KGROUPS 1\ngroup 1 1 3\ngroup 2 2 4\n");

    QStringList commands;
    // Leaves out the model conversions, so that the positions below depend only on extraction,
    // matching and mapping.
    for (const QString& call : ReadText(m_tools.filePath("calls.txt")).split('\n', Qt::SkipEmptyParts))
        if (!call.startsWith("model_converter"))
            commands << call;
    // Two rounds of three commands: 0 to 2 are the first round, 3 to 5 the one with colmap's
    // defaults. A shorter list must stop the test before it is indexed.
    ASSERT_EQ(commands.size(), 6) << qPrintable(commands.join('\n'));
    EXPECT_TRUE(commands[3].startsWith("feature_extractor")) << qPrintable(commands[3]);
    // The second round needs its own database, or it would find the features and matches of the
    // first.
    EXPECT_TRUE(commands[3].contains("defaults.db")) << qPrintable(commands[3]);
    // colmap's own choices: no bound on the features or the photo size, one camera a photo.
    for (const char* option : {"max_num_features", "max_image_size", "single_camera", "first_octave"})
        EXPECT_FALSE(commands[3].contains(option)) << option;
    EXPECT_TRUE(commands[4].startsWith("exhaustive_matcher")) << qPrintable(commands[4]);
    EXPECT_TRUE(commands[5].startsWith("mapper")) << qPrintable(commands[5]);
    // The first round's settings for global bundle adjustment must not slip into the default
    // mapping.
    EXPECT_FALSE(commands[5].contains("ba_global")) << qPrintable(commands[5]);
}

// One way for stitching to fail, with the exit code and the message it must end in.
struct FailureCase {
    const char* name;
    QStringList photos;      // listed and made
    // Empty for no failure.
    const char* failCommand; // the stand-in colmap fails at it
    // The mapper still reports success but makes no model folder, so the program has to notice the
    // missing result itself.
    bool noModel;            // the mapper maps nothing
    // When false, neither KVL_COLMAP nor PATH leads to a colmap.
    bool withColmap;
    int exitCode;
    const char* reason;
};

// Makes names only; ListPhotos creates the files.
QStringList ManyPhotos(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString("p%1.jpg").arg(i);
    return names;
}

// Adds the parameter to the fixture, so the failure cases run with the same script and folders.
class StitchingFailureTest : public StitchingTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed run must leave the work folder as it was: the photos and their list, with no partial
// result a later step could take for a good one.
TEST_P(StitchingFailureTest, ExitsWithTheReasonAndLeavesNoOutput)
{
    const FailureCase& c = GetParam();
    ListPhotos(c.photos);
    if (c.failCommand[0])
        qputenv("FAKE_COLMAP_FAIL", c.failCommand);
    if (c.noModel)
        qputenv("FAKE_COLMAP_NO_MODEL", "1");
    // Kept because the case without colmap empties PATH for the whole test process.
    const QByteArray path = qgetenv("PATH");
    if (!c.withColmap) {
        qunsetenv("KVL_COLMAP");
        qputenv("PATH", "");
    }
    const ProgramRun run = Stitch();
    // Restored right after the run: the script needs PATH to find cp and mkdir in the tests that
    // follow.
    qputenv("PATH", path);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output.constData();
    EXPECT_TRUE(run.output.contains(c.reason)) << run.output.constData();
    QStringList expected = c.photos;
    expected << "images.txt";
    // Sorted to match the listing, since "images.txt" was added last but comes before names such
    // as "p0.jpg".
    expected.sort();
    EXPECT_EQ(FolderEntries(m_work.path()), expected);
}

// Exit code 2 goes with what is wrong before colmap starts: no program, too few photos or too
// many. Code 3 means that colmap ran and gave no usable result. 251 is the first count above the
// limit of 250.
INSTANTIATE_TEST_SUITE_P(
    Cases, StitchingFailureTest,
    ::testing::Values(FailureCase{"NoColmap", {"a.jpg", "b.jpg", "c.jpg"}, "", false, false, 2, "colmap not found"},
                      FailureCase{"TwoPhotos", {"a.jpg", "b.jpg"}, "", false, true, 2, "at least 3 are needed"},
                      FailureCase{"MatcherFails",
                                  {"a.jpg", "b.jpg", "c.jpg"},
                                  "exhaustive_matcher",
                                  false,
                                  true,
                                  3,
                                  "colmap exhaustive_matcher failed"},
                      FailureCase{
                          "NothingMapped", {"a.jpg", "b.jpg", "c.jpg"}, "", true, true, 3, "no photo registered"},
                      FailureCase{"TooManyPhotos", ManyPhotos(251), "", false, true, 2, "at most 250 can be stitched"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The list names three photos but one is gone. The run must stop on it rather than stitch the
// remaining two.
TEST_F(StitchingTest, MissingPhotoIsUnreadable)
{
    ListPhotos({"a.jpg", "b.jpg", "c.jpg"});
    ASSERT_TRUE(QFile::remove(m_work.filePath("b.jpg")));
    const ProgramRun run = Stitch();
    EXPECT_EQ(run.exitCode, 2) << run.output.constData();
    EXPECT_TRUE(run.output.contains("cannot read the photo")) << run.output.constData();
    EXPECT_FALSE(QFile::exists(m_work.filePath("stitch.txt")));
}

// Running or ended (a zombie no one has reaped yet counts as ended).
bool Alive(qint64 pid)
{
    // Linux keeps a process's state in this file, which disappears once the process has been
    // reaped.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    // The state letter follows the command name, which stands in brackets and may itself hold
    // blanks or brackets, so the search runs from the last one. In "42 (sh) S 1" the bracket is at
    // index 6 and the state at 8.
    const int state = fields.lastIndexOf(')') + 2;
    // The size check covers a file that was cut short or empty because the process ended during
    // the read.
    return state < fields.size() && fields[state] != 'Z' && fields[state] != 'X';
}

// Stops the program while colmap is waiting in the matcher and checks that the child process, the
// workspace and any output are gone.
TEST_F(StitchingTest, StopEndsColmapAndRemovesTheWorkspace)
{
    ListPhotos({"a.jpg", "b.jpg", "c.jpg"});
    const QString pidFile = m_tools.filePath("colmap.pid");
    // By the time of the matcher the features are done, so a workspace with linked photos exists
    // and has to be cleaned up.
    qputenv("FAKE_COLMAP_HANG", "exhaustive_matcher");
    qputenv("FAKE_COLMAP_PIDFILE", QFile::encodeName(pidFile));
    QProcess engine;
    engine.setProcessChannelMode(QProcess::MergedChannels);
    engine.start(EngineProgram("Z10A1.exe"),
                 {"--stitch", m_work.filePath("stitch.txt"), "--ifile", m_work.filePath("images.txt"), "--stats",
                  m_work.filePath("stats.txt"), "--output", m_work.filePath("stitch.pxi")});
    ASSERT_TRUE(engine.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Polls up to 20 seconds. The script writes its pid under another name and then renames the
    // file, so once it exists it is complete.
    while (!QFile::exists(pidFile) && clock.elapsed() < 20000)
        QThread::msleep(20);
    // The script tells two things, its pid and the database path. It then replaces itself with
    // sleep through exec, so the pid stays valid.
    const QStringList told = ReadText(pidFile).trimmed().split(' ');
    ASSERT_EQ(told.size(), 2) << engine.readAll().constData();
    const qint64 colmap = told[0].toLongLong();
    // The workspace is a temporary folder of the program's own choosing; the database path is how
    // the test learns where it is.
    const QString workspace = QFileInfo(told[1]).absolutePath();
    // These two checks give the later ones their meaning: a process and a folder that never
    // existed would also count as gone.
    ASSERT_TRUE(Alive(colmap));
    ASSERT_TRUE(QFileInfo(workspace + "/images").isDir());

    engine.terminate();
    ASSERT_TRUE(engine.waitForFinished(10000));
    // SIGTERM is 15, so this is 143. The program has to catch the signal, clean up and exit by
    // itself with that code.
    EXPECT_EQ(engine.exitCode(), 128 + SIGTERM);
    clock.restart();
    // The child may take a moment to disappear after the program has ended, so it gets up to 5
    // seconds.
    while (Alive(colmap) && clock.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_FALSE(Alive(colmap));
    EXPECT_FALSE(QFileInfo::exists(workspace));
    EXPECT_EQ(FolderEntries(m_work.path()), (QStringList{"a.jpg", "b.jpg", "c.jpg", "images.txt"}));
}

// The size of the second of three photos, and whether colmap is then told to use a single camera.
struct CameraSharingCase {
    const char* name;
    QSize second; // the first photo is 64 x 48
    bool shared;
};

class StitchingCameraTest : public StitchingTest, public ::testing::WithParamInterface<CameraSharingCase> {};

// Photos of one size share one camera in the feature extraction; a set of
// several sizes keeps a camera per photo.
TEST_P(StitchingCameraTest, PhotosOfOneSizeShareOneCamera)
{
    QString list;
    // The odd one stands in the middle, so comparing only the first and last photo would not find
    // it.
    const QSize sizes[] = {QSize(64, 48), GetParam().second, QSize(64, 48)};
    for (int i = 0; i < 3; ++i) {
        QImage photo(sizes[i], QImage::Format_RGB32);
        photo.fill(Qt::gray);
        const QString path = m_work.filePath(QString("p%1.png").arg(i));
        // Real images this time, as the program has to read their sizes.
        ASSERT_TRUE(photo.save(path));
        list += path + "\n";
    }
    ASSERT_TRUE(WriteText(m_work.filePath("images.txt"), list));
    // The log receives each command line as the script was called with it.
    qputenv("FAKE_COLMAP_LOG", QFile::encodeName(m_tools.filePath("calls.txt")));
    // The canned model names other photos: only the calls matter here.
    Stitch();
    const QString calls = ReadText(m_tools.filePath("calls.txt"));
    // The first line of the log is the first call, the feature extraction.
    const QString extraction = calls.section('\n', 0, 0);
    ASSERT_TRUE(extraction.startsWith("feature_extractor")) << qPrintable(calls);
    EXPECT_EQ(extraction.contains("--ImageReader.single_camera 1"), GetParam().shared) << qPrintable(extraction);
}

// 48 x 64 is the first size turned on its side: the pixel count is equal, but it must still count
// as another size.
INSTANTIATE_TEST_SUITE_P(Sizes, StitchingCameraTest,
                         ::testing::Values(CameraSharingCase{"OneSize", QSize(64, 48), true},
                                           CameraSharingCase{"TwoSizes", QSize(48, 64), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A photo size with the extraction settings it must lead to.
struct FeatureMemoryCase {
    const char* name;
    QSize size;
    const char* firstOctave; // -1 upsamples the photo first
    int mostThreads;         // what 3 GiB holds at that size
};

// Uses the fixture for its script and log; the canned model plays no part in these checks.
class StitchingFeatureMemoryTest : public StitchingTest, public ::testing::WithParamInterface<FeatureMemoryCase> {};

// Feature extraction reads photos at most 2400 pixels large, upsamples only
// small photos and runs as many threads as its memory budget holds, so that
// 12-megapixel photos fit the machine.
TEST_P(StitchingFeatureMemoryTest, ExtractionIsBoundedByThePhotosSize)
{
    const FeatureMemoryCase& c = GetParam();
    // One image is made and saved three times, which saves time at 50 megapixels.
    QImage photo(c.size, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    QString list;
    for (int i = 0; i < 3; ++i) {
        const QString path = m_work.filePath(QString("p%1.png").arg(i));
        ASSERT_TRUE(photo.save(path));
        list += path + "\n";
    }
    ASSERT_TRUE(WriteText(m_work.filePath("images.txt"), list));
    qputenv("FAKE_COLMAP_LOG", QFile::encodeName(m_tools.filePath("calls.txt")));
    Stitch();
    const QStringList extraction =
        ReadText(m_tools.filePath("calls.txt")).section('\n', 0, 0).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(extraction.value(0), "feature_extractor");
    // Gives the word after the option's name. For a missing option indexOf is -1, so the result is
    // the first word, "feature_extractor", which fails the comparisons below and counts as 0
    // threads.
    const auto option = [&extraction](const char* name) { return extraction.value(extraction.indexOf(name) + 1); };
    EXPECT_EQ(option("--SiftExtraction.max_image_size"), "2400");
    EXPECT_EQ(option("--SiftExtraction.first_octave"), c.firstOctave);
    const int threads = option("--SiftExtraction.num_threads").toInt();
    // At least one thread has to run, however large the photos are.
    EXPECT_GE(threads, 1);
    // An upper limit, not an exact number, since a machine with few cores or little memory may use
    // fewer.
    EXPECT_LE(threads, std::min(c.mostThreads, QThread::idealThreadCount()));
    EXPECT_EQ(option("--SiftExtraction.max_num_features"), "8192"); // three photos
}

// Every pair of photos is matched: the features per photo fall as the photo
// count grows, so that the matching time grows with the count, not its square.
TEST_F(StitchingTest, FeaturesPerPhotoFallAsThePhotoCountGrows)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    // The expected numbers follow 8192 * sqrt(16 / photos), cut to a whole number and never above
    // 8192: 64 photos give 8192 * 0.5 = 4096, 100 give 8192 * 0.4 = 3276, and 3 stay at the limit.
    const struct {
        int photos;
        const char* features;
    } cases[] = {{3, "8192"}, {16, "8192"}, {64, "4096"}, {100, "3276"}, {250, "2072"}};
    for (const auto& c : cases) {
        QString list;
        for (int i = 0; i < c.photos; ++i) {
            const QString path = m_work.filePath(QString("p%1.png").arg(i));
            // The counts rise, so photos saved for a smaller count are used again.
            ASSERT_TRUE(QFileInfo::exists(path) || photo.save(path));
            list += path + "\n";
        }
        ASSERT_TRUE(WriteText(m_work.filePath("images.txt"), list));
        // The script appends to the log; without this the first line would still be the call for
        // the previous count.
        QFile::remove(m_tools.filePath("calls.txt"));
        qputenv("FAKE_COLMAP_LOG", QFile::encodeName(m_tools.filePath("calls.txt")));
        Stitch();
        const QStringList extraction =
            ReadText(m_tools.filePath("calls.txt")).section('\n', 0, 0).split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(extraction.value(0), "feature_extractor") << c.photos;
        EXPECT_EQ(extraction.value(extraction.indexOf("--SiftExtraction.max_num_features") + 1), c.features)
            << c.photos;
    }
}

// Up to 24 photos every pair is matched; beyond, colmap is given a list of
// pairs, in its link names (a blank in a file name would split a line), with
// every photo in it and none in more than 12 pairs.
TEST_F(StitchingTest, BeyondTwentyFourPhotosEachIsMatchedWithABoundedSetOfPartners)
{
    // 24 is the last count with every pair matched, 25 the first with a list, and 60 a count where
    // the limit of 12 leaves out most pairs.
    for (const int count : {24, 25, 60}) {
        QString list;
        for (int i = 0; i < count; ++i) {
            QImage photo(64, 48, QImage::Format_RGB32);
            // Each photo gets its own hue, as 37 and 360 have no common factor, so the photos are
            // not all alike when partners are chosen.
            photo.fill(QColor::fromHsv((i * 37) % 360, 200, 60 + (i * 53) % 190));
            // The blank in the name is what the check of the pair list is about.
            const QString path = m_work.filePath(QString("photo %1.png").arg(i));
            ASSERT_TRUE(photo.save(path));
            list += path + "\n";
        }
        ASSERT_TRUE(WriteText(m_work.filePath("images.txt"), list));
        QFile::remove(m_tools.filePath("calls.txt"));
        // A pair list left from the previous count would otherwise be read if the matcher wrote
        // none.
        QFile::remove(m_tools.filePath("pairs.txt"));
        qputenv("FAKE_COLMAP_LOG", QFile::encodeName(m_tools.filePath("calls.txt")));
        qputenv("FAKE_COLMAP_PAIRS", QFile::encodeName(m_tools.filePath("pairs.txt")));
        Stitch();
        // The second call in the log, cut down to its command.
        const QString matcher = ReadText(m_tools.filePath("calls.txt")).section('\n', 1, 1).section(' ', 0, 0);
        if (count <= 24) {
            EXPECT_EQ(matcher, "exhaustive_matcher") << count;
            continue;
        }
        ASSERT_EQ(matcher, "matches_importer") << count;
        std::map<QString, int> partners;
        for (const QString& line : ReadText(m_tools.filePath("pairs.txt")).split('\n', Qt::SkipEmptyParts)) {
            const QStringList names = line.split(' ');
            // Exactly two names to a line: a blank left in a name would give more.
            ASSERT_EQ(names.size(), 2) << qPrintable(line);
            for (const QString& name : names) {
                // The name must be the link name: four digits for the place in the list, then the
                // file name with its blank replaced by an underscore.
                EXPECT_TRUE(QRegularExpression("^\\d{4}_photo_\\d+\\.png$").match(name).hasMatch()) << qPrintable(name);
                ++partners[name];
            }
        }
        // The map gets an entry only for names found in the list, so its size shows that no photo
        // was left without a partner.
        EXPECT_EQ(partners.size(), size_t(count));
        for (const auto& [name, number] : partners)
            EXPECT_LE(number, 12) << qPrintable(name);
    }
}

// The thread limits come from the memory budget: 3 GiB is about 3221 MB, and at 390 MB a thread
// that holds 8 for the 12-megapixel photos. The limit of 64 for small photos leaves the number to
// the machine's cores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, StitchingFeatureMemoryTest,
    ::testing::Values(FeatureMemoryCase{"SmallPhotos", QSize(800, 600), "-1", 64},
                      // 2400 x 1800 read, 17 floats a pixel, and the decoded photo: about 390 MB a thread.
                      FeatureMemoryCase{"TwelveMegapixels", QSize(4000, 3000), "0", 8},
                      FeatureMemoryCase{"FiftyMegapixels", QSize(8660, 5774), "0", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks which values come from colmap and which stay from the input: cameras, poses and point
// positions are replaced, while photo paths, normals and the photos of each point are kept.
TEST_F(StitchingTest, BundleAdjustmentTakesBackTheAdjustedModel)
{
    WriteModelToAdjust();
    QString error;
    const QString w = m_work.path().replace('/', '\\');
    const ProgramRun run = RunProgram(EngineProgram("Z10A3.exe"), {"--cams", w + "\\pkfile.cams", "--points",
                                                                   w + "\\pkfile.ply", "--output", w, "--gpu"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // The output folder is also the input folder, so the same two names must remain, with no
    // working files beside them.
    EXPECT_EQ(FolderEntries(m_work.path()), (QStringList{"pkfile.cams", "pkfile.ply"}));
    StitchScene adjusted;
    ASSERT_TRUE(ReadStitchFile(m_work.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    // The input had 650; 700.5 is the canned model's focal length.
    EXPECT_EQ(adjusted.cameras[0].focal, 700.5);
    EXPECT_EQ(adjusted.images[0].translation, (std::array<double, 3>{0.5, 0, 2}));
    // The path is the input's own, not the image name in colmap's model.
    EXPECT_EQ(adjusted.images[0].path, m_work.filePath("p1.jpg"));
    std::vector<SparsePoint> read;
    ASSERT_TRUE(ReadSparsePoints(m_work.filePath("pkfile.ply"), read, error)) << qPrintable(error);
    // The canned model names only three points, but all eight must come back, as later steps rely
    // on their order.
    ASSERT_EQ(read.size(), 8u);
    // Colmap's point 7 is the seventh point; the others keep their place.
    EXPECT_EQ(read[6].position, (std::array<float, 3>{0.25f, -1, 3}));
    EXPECT_EQ(read[6].normal, (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(read[6].images, (std::vector<int>{1, 3}));
    // Taken over too, although point 8 is seen only by image 9, which is not part of this scene.
    EXPECT_EQ(read[7].position, (std::array<float, 3>{1, 1, 1}));
}

// The chain names the inputs relative to its working folder and gives no
// output folder: the adjusted pair replaces the inputs.
TEST_F(StitchingTest, BundleAdjustmentWithoutAnOutputFolderAdjustsInPlace)
{
    WriteModelToAdjust();
    // The file names are relative, so the working folder given last is what makes them resolve.
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A3.exe"), {"--cams", "pkfile.cams", "--points", "pkfile.ply"}, m_work.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_EQ(FolderEntries(m_work.path()), (QStringList{"pkfile.cams", "pkfile.ply"}));
    StitchScene adjusted;
    QString error;
    ASSERT_TRUE(ReadStitchFile(m_work.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    // The input had (0, 0, 5), so this shows that the file was really rewritten and not just left
    // in place.
    EXPECT_EQ(adjusted.images[0].translation, (std::array<double, 3>{0.5, 0, 2}));
}

// One way for the adjustment to fail, with or without input files.
struct AdjustmentFailureCase {
    const char* name;
    bool withInputs;
    // Empty when the missing inputs alone are the cause.
    const char* failCommand;
    int exitCode;
    const char* reason;
};

class BundleAdjustmentFailureTest : public StitchingTest,
                                    public ::testing::WithParamInterface<AdjustmentFailureCase> {};

// As inputs and outputs share their names here, a failed run must not have touched them: the
// listing and the text of the camera file stay the same.
TEST_P(BundleAdjustmentFailureTest, ExitsWithTheReasonAndLeavesTheInputsAlone)
{
    const AdjustmentFailureCase& c = GetParam();
    // Stays empty without inputs, so the program may not create anything in that case.
    QStringList expected;
    if (c.withInputs) {
        StitchScene scene;
        scene.cameras.push_back({1, 800, 600, 650, 400, 300, 0});
        scene.images.push_back({1, 1, {1, 0, 0, 0}, {0, 0, 5}, true, "p1.jpg"});
        scene.images.push_back({3, 1, {1, 0, 0, 0}, {1, 0, 5}, true, "p3.jpg"});
        std::vector<SparsePoint> points(1);
        // One point seen by both photos ties them together; without it the program would skip the
        // adjuster and the failure would not occur.
        points[0].images = {1, 3};
        QString error;
        ASSERT_TRUE(WriteStitchFile(m_work.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
        ASSERT_TRUE(WriteSparsePoints(m_work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
        expected << "pkfile.cams"
                 << "pkfile.ply";
    }
    // Without inputs this is an empty string, and the comparison at the end still holds.
    const QString cams = ReadText(m_work.filePath("pkfile.cams"));
    qputenv("FAKE_COLMAP_FAIL", c.failCommand);
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A3.exe"), {"--cams", m_work.filePath("pkfile.cams"), "--points",
                                                m_work.filePath("pkfile.ply"), "--output", m_work.path(), "--gpu"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output.constData();
    EXPECT_TRUE(run.output.contains(c.reason)) << run.output.constData();
    EXPECT_EQ(FolderEntries(m_work.path()), expected);
    EXPECT_EQ(ReadText(m_work.filePath("pkfile.cams")), cams);
}

// The exit codes follow those of stitching: 2 for inputs that cannot be read, 3 for a colmap
// command that failed.
INSTANTIATE_TEST_SUITE_P(Cases, BundleAdjustmentFailureTest,
                         ::testing::Values(AdjustmentFailureCase{"MissingInputs", false, "", 2, "cannot read"},
                                           AdjustmentFailureCase{"AdjusterFails", true, "bundle_adjuster", 3,
                                                                 "colmap bundle_adjuster failed"}),
                         [](const ::testing::TestParamInfo<AdjustmentFailureCase>& info) {
                             return std::string(info.param.name);
                         });

// Too little to adjust is not an error: the program says so, succeeds and leaves both files as
// they are, so the steps after it can go on.
TEST_F(StitchingTest, BundleAdjustmentWithTooFewObservedPhotosKeepsTheModel)
{
    // Each point seen by one photo only: nothing ties two photos together.
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 650, 400, 300, 0});
    scene.images.push_back({1, 1, {1, 0, 0, 0}, {0, 0, 5}, true, "p1.jpg"});
    scene.images.push_back({3, 1, {1, 0, 0, 0}, {1, 0, 5}, true, "p3.jpg"});
    std::vector<SparsePoint> points(2);
    // Two photos and two points, yet no point is shared, so the photos' positions relative to each
    // other could not be improved.
    points[0].images = {1};
    points[1].images = {3};
    points[1].position = {0.5f, 0.25f, 1};
    QString error;
    ASSERT_TRUE(WriteStitchFile(m_work.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
    ASSERT_TRUE(WriteSparsePoints(m_work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    // Kept as text, so that even a rewrite with other formatting would show.
    const QString cams = ReadText(m_work.filePath("pkfile.cams")), ply = ReadText(m_work.filePath("pkfile.ply"));
    // A trap: if the program called the adjuster after all, the script would fail and the exit
    // code would not be 0.
    qputenv("FAKE_COLMAP_FAIL", "bundle_adjuster");
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A3.exe"), {"--cams", m_work.filePath("pkfile.cams"), "--points",
                                                m_work.filePath("pkfile.ply"), "--output", m_work.path(), "--gpu"});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_TRUE(run.output.contains("too few observed photos")) << run.output.constData();
    EXPECT_EQ(ReadText(m_work.filePath("pkfile.cams")), cams);
    EXPECT_EQ(ReadText(m_work.filePath("pkfile.ply")), ply);
}

} // namespace
