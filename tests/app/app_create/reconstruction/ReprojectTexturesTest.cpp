// Texture reprojection's run around the engine, headless: the package's
// cameras are read alone and handed to the engine as stitch.pxi, the two
// programs get their command lines, and every failure (no cameras, a missing
// program, an exit code, a cancel, no sound package) ends the run with its
// reason and leaves neither the working folder nor a new package. The engine
// here is shell scripts that this test writes beside itself: the test
// program's folder is where the run looks for the engine.

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_create/local/PhotoProjectionFlyout.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/QvmPackageLoader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <thread>

namespace {

using namespace Kvl::AppCreate;

// The second photo name holds a non-ASCII character, and the tests compare this text byte for
// byte, so a change of encoding or a rewrite of the XML on its way to the engine would show. Its
// two SHOT elements are the count the loader test expects.
const QByteArray kCameras =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<PELX>\n<SHOT i=\"0\" ci=\"0\" w=\"800\" h=\"600\">\n<IPLN img=\"photo_00.jpg\"/>\n"
    "<CFRM cf=\"1\" fovx=\"50\" ppx=\"0.5\" ppy=\"0.5\"/>\n</SHOT>\n"
    "<SHOT i=\"1\" ci=\"0\" w=\"800\" h=\"600\">\n<IPLN img=\"ph\xc3\xb6to_01.jpg\"/>\n</SHOT>\n"
    "</PELX>\n";

// A small sheet, with the camera text or without.
bool WritePackage(const QString& path, const QByteArray& cameras)
{
    Mavix::IO::ModelData model;
    Mavix::IO::MatchAttributeStorage(model);
    auto& mesh = model.mesh;
    // The four corners of a unit square, split along the diagonal from a to c into two triangles
    // with the same winding.
    const auto a = mesh.add_vertex({0, 0, 0}), b = mesh.add_vertex({1, 0, 0});
    const auto c = mesh.add_vertex({1, 1, 0}), d = mesh.add_vertex({0, 1, 0});
    mesh.add_face(a, b, c);
    mesh.add_face(a, c, d);
    // An empty array makes a package with a mesh that LoadCamerasData must refuse.
    model.camerasPxi = cameras;
    return Mavix::IO::GetMeshIOService()->writePackage(model, path.toStdWString(), {}) == Mavix::IO::eMeshSaved;
}

// Hidden entries are listed too, so a leftover dot folder cannot escape the before and after
// comparisons. Sorting by name keeps those comparisons free of the order in which the file system
// lists entries.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened reads as empty, so a script that never wrote its record fails the
// caller's comparison.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The engine's two programs as scripts; `decimate` and `writer` are their bodies.
class FakeEngine {
public:
    // Both paths are fixed by the test program's folder, so two test processes started from the
    // same folder would overwrite each other's scripts. The first program lies in the
    // Reconstruction subfolder, the second directly beside the test.
    FakeEngine()
    {
        const QDir program(QCoreApplication::applicationDirPath());
        program.mkpath(QStringLiteral("Reconstruction"));
        m_decimate = program.filePath(QStringLiteral("Reconstruction/Z10A2.exe"));
        m_writer = program.filePath(QStringLiteral("Z10B1.exe"));
    }
    // Just the scripts are removed; the Reconstruction folder stays.
    ~FakeEngine()
    {
        QFile::remove(m_decimate);
        QFile::remove(m_writer);
    }
    void Write(const QByteArray& decimate, const QByteArray& writer) const
    {
        WriteScript(m_decimate, decimate);
        WriteScript(m_writer, writer);
    }
    void RemoveWriter() const { QFile::remove(m_writer); }

private:
    // ASSERT_TRUE needs a function returning void. It leaves this function alone, so a failed
    // write marks the test as failed while its caller goes on.
    static void WriteScript(const QString& path, const QByteArray& body)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + body + "\n");
        // The file has to be closed before it is run, since Linux refuses to execute a file that
        // is open for writing. The permissions then add the execute bit, without which the script
        // could not start.
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString m_decimate, m_writer;
};

// gtest builds a new fixture for each test, so every test starts with its own folders, package and
// engine object. The scripts do not exist until the test calls m_engine.Write().
class ReprojectTexturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cancel flag is static and shared by all runs in the process, so one left set by an
        // earlier test could end the next run.
        LocalReconstruct::sCancel = false;
        ASSERT_TRUE(m_models.isValid() && m_photos.isValid() && m_keep.isValid());
        // The space in the file name shows whether the path reaches the writer as one argument.
        m_package = QDir(m_models.path()).filePath(QStringLiteral("my scan.qvm"));
        ASSERT_TRUE(WritePackage(m_package, kCameras));
        m_project.name = QStringLiteral("myscan_reproject");
        m_project.packagePath = m_package;
        m_project.resultPath = m_models.path();
        m_project.photoDir = m_photos.path();
    }
    // This runs even when a failed ASSERT ends the test early, so a cancelled run does not leave
    // the flag set.
    void TearDown() override { LocalReconstruct::sCancel = false; }

    // The decimation keeps its stitch.pxi and the writer its arguments in the
    // test's own folder; the writer copies its input package to its output.
    QByteArray KeepStitch() const
    {
        // The script runs in the run's working folder, where stitch.pxi must already lie. It
        // creates pkfile.cams, the file the writer is later given, and the "&&" turns a failed
        // copy into a failing exit code.
        return "cp stitch.pxi '" + QDir(m_keep.path()).filePath("stitch.pxi").toUtf8() + "' && touch pkfile.cams";
    }
    QByteArray CopyingWriter() const
    {
        // Printing one argument per line keeps a path with spaces on a single line. In the
        // writer's command line $2 is the value of --input and $5 that of --output, so the copy
        // leaves a readable package at the new path.
        return "printf '%s\\n' \"$@\" > '" + QDir(m_keep.path()).filePath("writer.txt").toUtf8()
               + "' && cp \"$2\" \"$5\"";
    }

    FakeEngine m_engine;
    // The scripts' records go to m_keep because the listing of m_models is compared before and
    // after a run, and a stray file there would look like something the run left behind.
    QTemporaryDir m_models, m_photos, m_keep;
    QString m_package;
    LocalReconstructProject m_project;
};

TEST_F(ReprojectTexturesTest, TheLoaderReadsTheCamerasAloneAndRefusesPackagesWithout)
{
    Kvl::Services::QvmPackageLoader loader;
    // The counter belongs to the class and not to this loader, so the test compares the difference
    // and not the absolute number.
    const uint64_t before = Mavix::IO::MeshIOService::entryReads();
    const std::shared_ptr<CpelxDocument> document = loader.LoadCamerasData(m_package.toStdWString());
    ASSERT_TRUE(document) << loader.LastError();
    EXPECT_EQ(loader.CamerasText(), kCameras);
    EXPECT_EQ(Mavix::IO::MeshIOService::entryReads() - before, 1u) << "only the camera entry is read";
    ASSERT_NE(document->getProject(), nullptr);
    EXPECT_EQ(document->getProject()->getShotCount(), 2u);

    const QString bare = QDir(m_models.path()).filePath("bare.qvm");
    ASSERT_TRUE(WritePackage(bare, QByteArray()));
    // The file is a readable package, but without camera text. It must give a null document and a
    // reason, as opposed to the damaged and missing files below, where just the null result is
    // checked.
    EXPECT_FALSE(loader.LoadCamerasData(bare.toStdWString()));
    EXPECT_FALSE(loader.LastError().empty());
    const QString text = QDir(m_models.path()).filePath("text.qvm");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a package");
    file.close();
    EXPECT_FALSE(loader.LoadCamerasData(text.toStdWString()));
    EXPECT_FALSE(loader.LoadCamerasData(L"/nonexistent/model.qvm"));
}

TEST_F(ReprojectTexturesTest, WritesTheCamerasAsStitchResultAndANewPackageBesideTheOld)
{
    m_engine.Write(KeepStitch(), CopyingWriter());
    const QStringList before = Entries(m_models.path());
    LocalReconstruct run(m_project);
    std::vector<int> progress;
    // The run works in this thread, so the lambda is called directly and the list is complete when
    // the run returns.
    QObject::connect(&run, &LocalReconstruct::ProgressUpdated, [&](int p) { progress.push_back(p); });
    ASSERT_TRUE(run.ReprojectTexturesToQvmOnly()) << qPrintable(run.FailureReason());

    // A successful run replaces resultPath, which was the target folder, with the full path of the
    // new package. The project's name changes along with it.
    const QString result = run.getProject().resultPath;
    const QFileInfo info(result);
    EXPECT_EQ(info.absolutePath(), QFileInfo(m_models.path()).absoluteFilePath());
    EXPECT_FALSE(result.contains("//"));
    EXPECT_TRUE(info.fileName().startsWith("myscan_reproject_")) << qPrintable(result);
    EXPECT_TRUE(info.fileName().endsWith(".qvm"));
    EXPECT_EQ(run.getProject().name + ".qvm", info.fileName());
    // Appending the new name to the old listing matches the sorted order, since the space in "my
    // scan.qvm" sorts before the "s" of "myscan_reproject_".
    EXPECT_EQ(Entries(m_models.path()), QStringList(before) << info.fileName()) << "no working folder is left";

    // The package writer: the old package, the cameras file, the new path, the size and the photos.
    const QStringList args = QString::fromUtf8(ReadAll(QDir(m_keep.path()).filePath("writer.txt"))).split('\n');
    // This guards the at() calls below. The split adds an empty last entry for the final line
    // break, so 12 entries mean at least 11 arguments.
    ASSERT_GE(args.size(), 12);
    EXPECT_EQ(args.mid(0, 2), QStringList({"--input", m_package}));
    EXPECT_TRUE(args.at(2).endsWith("/pkfile.cams"));
    // The fixture sets no size, so 4096 is the default of LocalReconstructProject.
    EXPECT_EQ(args.mid(3, 6), QStringList({"--output", result, "--size", "4096", "--photodir", m_photos.path()}));
    EXPECT_EQ(args.at(9), "--verbose");

    // The cameras went to the engine as the package keeps them (UTF-8).
    EXPECT_EQ(ReadAll(QDir(m_keep.path()).filePath("stitch.pxi")), kCameras);

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 100);
    // Repeated values are allowed, but progress must not step back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// An empty script body selects the fixture's working script, so each case spells out just the part
// that goes wrong.
struct FailureCase {
    const char* what;
    bool camerasInPackage;
    bool writerPresent;
    QByteArray decimate, writer;
    const char* reasonHolds; // empty: no reason is due
};

// The parameter interface adds GetParam() to the same fixture, so the cases share its folders,
// package and scripts.
class ReprojectFailureTest : public ReprojectTexturesTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReprojectFailureTest, FailsWithItsReasonAndLeavesNothing)
{
    const FailureCase& c = GetParam();
    if (!c.camerasInPackage) {
        // The package is overwritten at the same path, before the listing is taken, so the change
        // is not counted as something the run left.
        ASSERT_TRUE(WritePackage(m_package, QByteArray()));
    }
    m_engine.Write(c.decimate.isEmpty() ? KeepStitch() : c.decimate, c.writer.isEmpty() ? CopyingWriter() : c.writer);
    if (!c.writerPresent)
        m_engine.RemoveWriter();
    const QStringList before = Entries(m_models.path());
    LocalReconstruct run(m_project);
    EXPECT_FALSE(run.ReprojectTexturesToQvmOnly()) << c.what;
    // Just a part of the reason is compared, so the wording around it may change.
    EXPECT_TRUE(run.FailureReason().contains(QString::fromUtf8(c.reasonHolds)))
        << c.what << ": " << qPrintable(run.FailureReason());
    EXPECT_EQ(Entries(m_models.path()), before) << c.what << ": no package and no working folder are left";
    // The path turns into a file name on success alone; after a failure the project still names
    // the folder it was given.
    EXPECT_EQ(run.getProject().resultPath, m_models.path()) << c.what;
}

// The writer that copies and then exits with 4 leaves a sound package that the run must delete.
// Those that write nothing or junk exit with 0, so the run has to check the package and not trust
// the exit code. The last one kills its own shell by a signal, which must be told as a crash and
// not as an exit code.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReprojectFailureTest,
    ::testing::Values(FailureCase{"no cameras", false, true, {}, {}, "keeps no cameras"},
                      FailureCase{"missing writer", true, false, {}, {}, "Z10B1.exe is missing"},
                      FailureCase{"decimation fails",
                                  true,
                                  true,
                                  "echo 'no cameras here' >&2; exit 3",
                                  {},
                                  "Z10A2 (1 of 2) failed with exit code 3"},
                      FailureCase{"writer fails after writing",
                                  true,
                                  true,
                                  {},
                                  "cp \"$2\" \"$5\"; exit 4",
                                  "Z10B1 (2 of 2) failed with exit code 4"},
                      FailureCase{"writer writes no package", true, true, {}, "exit 0", "no sound model"},
                      FailureCase{
                          "writer writes a broken package", true, true, {}, "echo broken > \"$5\"", "no sound model"},
                      FailureCase{"writer crashes", true, true, {}, "kill -SEGV $$", "Z10B1 (2 of 2) crashed"}));

TEST_F(ReprojectTexturesTest, RefusesAnEmptyOrMissingPhotoFolderOrModelBeforeRunningAnything)
{
    // The first program would leave the file "ran", so its absence at the end shows that no
    // refused project got as far as the engine.
    m_engine.Write("touch '" + QDir(m_keep.path()).filePath("ran").toUtf8() + "'", CopyingWriter());
    const QStringList before = Entries(m_models.path());
    for (const auto& change : std::vector<std::function<void(LocalReconstructProject&)>>{
             [](LocalReconstructProject& p) { p.photoDir.clear(); },
             [](LocalReconstructProject& p) { p.photoDir = "/nonexistent/photos"; },
             [](LocalReconstructProject& p) { p.packagePath = "/nonexistent/model.qvm"; },
             [](LocalReconstructProject& p) { p.name.clear(); }}) {
        // Each change is made to a fresh copy, so exactly one field is bad in each round and the
        // refusal can be put down to it.
        LocalReconstructProject project = m_project;
        change(project);
        LocalReconstruct run(project);
        EXPECT_FALSE(run.ReprojectTexturesToQvmOnly());
        EXPECT_FALSE(run.FailureReason().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(m_keep.path()).filePath("ran")));
    EXPECT_EQ(Entries(m_models.path()), before);
}

TEST_F(ReprojectTexturesTest, ACancelEndsTheRunningProgramAndTheNextNeverStarts)
{
    const QString started = QDir(m_keep.path()).filePath("started");
    const QString second = QDir(m_keep.path()).filePath("second");
    // The 30 second sleep is far longer than the 5 seconds allowed below, so a run that waited for
    // the program to end by itself would fail the test.
    m_engine.Write("touch '" + started.toUtf8() + "'; sleep 30; touch pkfile.cams",
                   "touch '" + second.toUtf8() + "'; cp \"$2\" \"$5\"");
    const QStringList before = Entries(m_models.path());
    LocalReconstruct run(m_project);
    std::vector<int> progress;
    // The signal is emitted in the worker thread while run belongs to this one. A queued call
    // would wait for an event loop that is not running here and leave the list empty. The list is
    // read after waitForFinished(), when the worker no longer writes to it.
    QObject::connect(
        &run, &LocalReconstruct::ProgressUpdated, &run, [&](int p) { progress.push_back(p); }, Qt::DirectConnection);
    QFuture<bool> future = QtConcurrent::run([&run] { return run.ReprojectTexturesToQvmOnly(); });
    // Waits up to 500 times 10 ms, about 5 seconds, until the script has really started. An
    // earlier cancel would test a run that had not reached the engine.
    for (int i = 0; i < 500 && !QFileInfo::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(QFileInfo::exists(started));
    QElapsedTimer clock;
    clock.start();
    LocalReconstruct::sCancel = true;
    future.waitForFinished();
    EXPECT_LT(clock.elapsed(), 5000) << "the running program is ended, not waited for";
    EXPECT_FALSE(future.result());
    // A cancel is no failure to explain: the run returns false with an empty reason.
    EXPECT_TRUE(run.FailureReason().isEmpty()) << qPrintable(run.FailureReason());
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(Entries(m_models.path()), before);
    ASSERT_FALSE(progress.empty());
    // Nothing may be reported after the cancel, so the list ends at the value from the first
    // program's stage.
    EXPECT_EQ(progress.back(), 4);
}

TEST(PhotoProjectionFlyoutTest, TheProjectTakesTheModelsFolderAndItsNameWithoutSpaces)
{
    const struct {
        const char *path, *folder, *name;
    } cases[] = {{"C:/data/my scan.qvm", "C:/data", "myscan_reproject"},
                 {"D:\\work\\a.b.qvm", "D:\\work", "a.b_reproject"},
                 {"/home/me/models/head.qvm", "/home/me/models", "head_reproject"},
                 {"/home/me/no extension", "/home/me", "noextension_reproject"},
                 {"/home/me/.hidden", "/home/me", ".hidden_reproject"},
                 {"plain.qvm", "", "plain_reproject"}};
    // The folder is what stands before the last slash or backslash. The name drops its last
    // extension alone, so "a.b.qvm" gives "a.b", and a leading dot does not count as one, so
    // ".hidden" stays whole. Spaces go from the name, while packagePath keeps the path as given. A
    // bare file name gives an empty folder.
    for (const auto& c : cases) {
        const LocalReconstructProject project = PhotoProjectionFlyout::ProjectFor(c.path, "/photos");
        EXPECT_EQ(project.resultPath, c.folder) << c.path;
        EXPECT_EQ(project.name, c.name) << c.path;
        EXPECT_EQ(project.packagePath, c.path);
        EXPECT_EQ(project.photoDir, "/photos");
        EXPECT_EQ(project.packageSize, 4096);
        EXPECT_EQ(project.quality, 9);
    }
}

} // namespace
