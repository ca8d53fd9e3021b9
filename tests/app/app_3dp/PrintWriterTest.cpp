// The printer catalogue, the placement in the build volume and the writing of
// STL files and printer archives, through the real archive program and
// stand-ins that fail or hang.
#include "../../platform/ygs/defect/DefectFixture.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <app_3dp/ArchiveProgram.h>
#include <app_3dp/PrintTool.h>
#include <app_3dp/PrintWriter.h>
#include <app_3dp/PrinterCatalogue.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace Kvl::App3dp {
namespace {

Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> SceneOf(std::shared_ptr<Mavix::IO::ModelData> data)
{
    // The model takes over the caller's share of the data. The scene is returned by value, so the
    // caller must keep it for as long as a tool works on it.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(std::move(data));
    EXPECT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
    return scene;
}

// A closed box of the given edge in millimetres, its corner at the origin.
std::shared_ptr<Mavix::IO::ModelData> Box(float edge)
{
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, DefectTest::Vec(0, 0, 0), DefectTest::Vec(edge, edge, edge), {4, 4, 4});
    return DefectTest::Build(soup);
}

QString Script(const QTemporaryDir& dir, const char* name, const char* body)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed before anyone runs it, since Linux refuses to execute a file that is still open for
    // writing. The owner's execute bit is then set, because a newly written file has none.
    file.write(QByteArray("#!/bin/sh\n") + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QStringList Entries(const QString& folder)
{
    // Hidden entries are included so that leftover working folders show up, and sorting by name
    // allows comparison with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class PrintWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(scripts.isValid());
        // Program, time limit and probe are set through static functions and outlive a test, so
        // they are reset both before and after each one.
        ArchiveProgram::setProgramOverride(QString());
        ArchiveProgram::setTimeLimitMs(ArchiveProgram::kDefaultTimeLimitMs);
        PrintWriter::setFreeSpaceProbe({});
    }
    void TearDown() override
    {
        ArchiveProgram::setProgramOverride(QString());
        ArchiveProgram::setTimeLimitMs(ArchiveProgram::kDefaultTimeLimitMs);
        PrintWriter::setFreeSpaceProbe({});
    }

    PrintTool& toolOn(float edge, const char* make, const char* printer)
    {
        // Builds a new scene and tool on every call; a reference from an earlier call ends with
        // it. The box starts with its corner at the origin, so moveToBed has to place it before
        // bounds are checked or files written.
        scene = SceneOf(Box(edge));
        tool = std::make_unique<PrintTool>(scene.get());
        EXPECT_TRUE(tool->selectPrinter(QString::fromLatin1(make), QString::fromLatin1(printer)));
        tool->moveToBed();
        return *tool;
    }

    QTemporaryDir dir;
    QTemporaryDir scripts;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    std::unique_ptr<PrintTool> tool;
};

TEST(PrinterCatalogueTest, ShippedFileListsEveryPrinter)
{
    const PrinterCatalogue& shipped = PrinterCatalogue::Shipped();
    // Entries that cannot be used are reported as problems rather than failing the load, so an
    // empty list is what shows that none was dropped.
    EXPECT_TRUE(shipped.problems().isEmpty()) << shipped.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shipped.makes(), (QStringList{QStringLiteral("Ostrel"), QStringLiteral("Generic")}));
    const Printer* tyvo = shipped.find(QStringLiteral("Ostrel"), QStringLiteral("Tyvo"));
    // Stops here if the printer is not found, before the pointer is used.
    ASSERT_NE(tyvo, nullptr);
    EXPECT_EQ(tyvo->output, EPrinterOutput::eArchive);
    EXPECT_DOUBLE_EQ(tyvo->sizeZ, 165.0);
}

TEST(PrinterCatalogueTest, HostileEntriesAreLeftOutWithTheirReason)
{
    struct Case {
        const char* entry;
        const char* reason;
    };
    // Each entry breaks one rule. The text "3" is not converted to a number, and 20000 is refused
    // although it is finite, so the sizes have an upper limit as well.
    const Case cases[] = {
        {R"({"make":"A","name":"B","buildVolume":[1,2]})", "three numbers"},
        {R"({"make":"A","name":"B","buildVolume":[1,2,-3]})", "finite"},
        {R"({"make":"A","name":"B","buildVolume":[1,2,"3"]})", "finite"},
        {R"({"make":"A","name":"B","buildVolume":[1,2,20000]})", "finite"},
        {R"({"make":"","name":"B","buildVolume":[1,2,3]})", "make or name"},
        {R"({"make":"A","name":"B","buildVolume":[1,2,3],"unit":"furlong"})", "unit"},
        {R"({"make":"A","name":"B","buildVolume":[1,2,3],"output":"fax"})", "output"},
        {R"({"make":"A","name":"B","buildVolume":[1,2,3],"materials":[7]})", "material"},
        {R"(42)", "not an object"},
    };
    for (const Case& c : cases) {
        // A good entry comes before the bad one, so the test also shows that one bad printer does
        // not take the others with it: parse succeeds with one printer and one problem.
        const QByteArray json =
            QByteArray(R"({"version":1,"printers":[{"make":"Ok","name":"Ok","buildVolume":[1,1,1]},)") + c.entry + "]}";
        PrinterCatalogue catalogue;
        ASSERT_TRUE(catalogue.parse(json)) << c.entry;
        EXPECT_EQ(catalogue.printers().size(), 1) << c.entry;
        ASSERT_EQ(catalogue.problems().size(), 1) << c.entry;
        EXPECT_TRUE(catalogue.problems().front().contains(QLatin1String(c.reason)))
            << c.entry << ": " << catalogue.problems().front().toStdString();
    }
}

TEST(PrinterCatalogueTest, UnreadableFilesGiveAnEmptyCatalogueAndSayWhy)
{
    // From top to bottom: no text, broken JSON, another version, no list of printers, an empty
    // list, and a file one byte over the size limit.
    const QByteArray inputs[] = {"",
                                 "{",
                                 R"({"version":2,"printers":[]})",
                                 R"({"version":1})",
                                 R"({"version":1,"printers":[]})",
                                 QByteArray(PrinterCatalogue::kMaxFileBytes + 1, ' ')};
    for (const QByteArray& input : inputs) {
        PrinterCatalogue catalogue;
        QString why;
        // The text is cut to 40 characters so that the oversized input does not flood the log.
        EXPECT_FALSE(catalogue.parse(input, &why)) << input.left(40).toStdString();
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(catalogue.printers().isEmpty());
    }
}

TEST_F(PrintWriterTest, ClosedBoxIsWrittenAsStlInThePrintersUnit)
{
    PrintTool& print = toolOn(50.8f, "Generic", "Imperial Resin 5");
    const QString target = dir.filePath(QStringLiteral("box.stl"));
    const PrintOutcome outcome = PrintWriter::Print(print, target);
    ASSERT_TRUE(outcome.succeeded()) << outcome.message().toStdString();
    Mavix::IO::ModelData back;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(target.toStdWString(), back, {}, error)) << error;
    EXPECT_EQ(back.mesh.n_faces(), scene->getMainModel()->getFaceCount());
    // The limits start far outside the part, so the first vertex replaces them all.
    float lowest = 1e9f, highest = -1e9f, left = 1e9f, right = -1e9f;
    for (auto v : back.mesh.vertices()) {
        lowest = std::min(lowest, back.mesh.point(v)[2]);
        highest = std::max(highest, back.mesh.point(v)[2]);
        left = std::min(left, back.mesh.point(v)[0]);
        right = std::max(right, back.mesh.point(v)[0]);
    }
    // 50.8 mm are 2 inches, standing on the plate and centred on it.
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_NEAR(highest, 2.0f, 1e-4f);
    EXPECT_NEAR(left, -1.0f, 1e-4f);
    EXPECT_NEAR(right, 1.0f, 1e-4f);
}

TEST_F(PrintWriterTest, ModelLargerThanTheBuildVolumeIsRefusedUntilFitted)
{
    PrintTool& print = toolOn(200.0f, "Ostrel", "Tyvo");
    // Tested as a single bit, because a model this large may cross faces of the volume as well. At
    // 200 it exceeds the printer's height of 165.
    EXPECT_NE(print.boundsFlags() & eBoundsTooLarge, 0);
    const QString target = dir.filePath(QStringLiteral("big.stl"));
    const PrintOutcome refused = PrintWriter::Print(print, target);
    EXPECT_EQ(refused.result, EPrintResult::eTooLarge);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("Tyvo"))) << refused.message().toStdString();
    // Refused before anything is created, not cleaned up afterwards by the user.
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
    print.autoFit();
    EXPECT_EQ(print.boundsFlags(), 0);
    EXPECT_TRUE(PrintWriter::Print(print, target).succeeded());
}

TEST_F(PrintWriterTest, BoundsFlagsNameTheFacesTheModelCrosses)
{
    PrintTool& print = toolOn(20.0f, "Ostrel", "Tyvo");
    // The starting position must be free of flags, or the cases below could not be traced to their
    // own move.
    EXPECT_EQ(print.boundsFlags(), 0);
    struct Case {
        float x, y, z;
        uint8_t flags;
    };
    // The box is 20 wide and centred, so a move of 60 puts it at 50 to 70. Raised by 150 it
    // reaches 170, above the height of 165, and lowered by 1 it dips below the plate.
    const Case cases[] = {{60, 0, 0, eBoundsPlusX},   {-60, 0, 0, eBoundsMinusX}, {0, 60, 0, eBoundsPlusY},
                          {0, -60, 0, eBoundsMinusY}, {0, 0, 150, eBoundsTop},    {0, 0, -1, eBoundsBottom}};
    for (const Case& c : cases) {
        // Puts the box back in place first, so that each move starts from the same position and
        // does not add to the last.
        print.moveToBed();
        print.applyTransform(Hwx::Objects::ADevMatrix::Translation(Hwx::vec3<float>(c.x, c.y, c.z)));
        // Compared for equality, so a second flag raised by mistake also fails.
        EXPECT_EQ(print.boundsFlags(), c.flags) << c.x << " " << c.y << " " << c.z;
    }
    print.resetPlacement();
    double cx = 0, cy = 0, cz = 0;
    print.buildVolumeCentre(cx, cy, cz);
    // Half of the printer's height of 165.
    EXPECT_DOUBLE_EQ(cz, 82.5);
}

TEST_F(PrintWriterTest, ArchiveHoldsTheJobAndOnlyTheJobsFolderGoes)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) << "bsdtar is not installed";
    PrintTool& print = toolOn(20.0f, "Ostrel", "Tyvo");
    // A folder of the user's under the archive's own name stays as it is.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("scan")));
    // The folder has the name the job would naturally use for its own files, so a careless cleanup
    // would delete it.
    QFile mine(dir.filePath(QStringLiteral("scan/notes.txt")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    const QString target = dir.filePath(QStringLiteral("scan.tar.gz"));
    const PrintOutcome outcome = PrintWriter::Print(print, target);
    ASSERT_TRUE(outcome.succeeded()) << outcome.message().toStdString();
    // The exact list shows that the job's working folder is gone while the user's folder remains.
    EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("scan"), QStringLiteral("scan.tar.gz")}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("scan/notes.txt"))));
    QProcess list;
    list.start(QStringLiteral("bsdtar"), {QStringLiteral("-tzf"), target});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    const QString listing = QString::fromLocal8Bit(list.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QStringLiteral("./scan.stl"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("./job.json"))) << listing.toStdString();
}

// Each failure of the archive step under its own name; the job's files stay,
// nothing the user had is touched and no archive is claimed.
TEST_F(PrintWriterTest, ArchiverFailuresAreReportedAndDeleteNothing)
{
    struct Case {
        const char* name;
        const char* body; // null: no program at all
        int limitMs;
        EPrintResult result;
    };
    // In order: a program that does not exist, one that reports an error, one that outlasts its
    // limit, one that claims success without writing a file, and one that leaves a damaged
    // archive.
    const Case cases[] = {
        {"missing", nullptr, ArchiveProgram::kDefaultTimeLimitMs, EPrintResult::eArchiverMissing},
        {"failing", "echo broken >&2; exit 1", ArchiveProgram::kDefaultTimeLimitMs, EPrintResult::eArchiverFailed},
        {"hung", "sleep 30", 1000, EPrintResult::eArchiverTimedOut},
        {"silent", "exit 0", ArchiveProgram::kDefaultTimeLimitMs, EPrintResult::eArchiveMissing},
        // A gzip header and the start of the stream: only reading it back tells.
        {"truncated",
         "if [ \"$1\" = -tzf ]; then exec bsdtar \"$@\"; fi\n"
         "bsdtar \"$@\" && head -c 40 \"$2\" > \"$2.cut\" && mv \"$2.cut\" \"$2\"",
         ArchiveProgram::kDefaultTimeLimitMs, EPrintResult::eArchiveDamaged},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so files kept by one failure cannot be mistaken for those of
        // the next.
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        // The case name is also the script's file name, so each case runs its own program. For the
        // missing one the path points to a file that was not created.
        ArchiveProgram::setProgramOverride(c.body != nullptr ? Script(scripts, c.name, c.body)
                                                             : scripts.filePath(QStringLiteral("none")));
        ArchiveProgram::setTimeLimitMs(c.limitMs);
        PrintTool& print = toolOn(20.0f, "Ostrel", "Tyvo");
        const QString target = out.filePath(QStringLiteral("part.tar.gz"));
        // An archive from an earlier run already stands at the target; its content is compared
        // after the failure to show that it was not replaced.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older archive");
        old.close();
        const PrintOutcome outcome = PrintWriter::Print(print, target);
        EXPECT_EQ(outcome.result, c.result) << c.name << ": " << outcome.message().toStdString();
        EXPECT_FALSE(outcome.message().isEmpty());
        // Checked before use, because the path below is built from it.
        ASSERT_FALSE(outcome.keptFolder.isEmpty()) << c.name;
        EXPECT_TRUE(QFileInfo::exists(outcome.keptFolder + QStringLiteral("/part/part.stl"))) << c.name;
        EXPECT_TRUE(outcome.message().contains(QDir::toNativeSeparators(outcome.keptFolder))) << c.name;
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("older archive")) << c.name;
        old.close();
        // The unfinished archive beside the target must be gone even though the job's own files
        // are kept.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part"))) << c.name;
    }
}

TEST_F(PrintWriterTest, TargetWithoutRoomIsRefusedBeforeWriting)
{
    PrintTool& print = toolOn(20.0f, "Generic", "Desktop FDM 220");
    // The figure is far below what the job needs, and the two names cover both the plain STL and
    // the archive.
    PrintWriter::setFreeSpaceProbe([](const QString&) { return qint64(1000); });
    for (const char* name : {"full.stl", "full.tar.gz"}) {
        const PrintOutcome outcome = PrintWriter::Print(print, dir.filePath(QString::fromLatin1(name)));
        EXPECT_EQ(outcome.result, EPrintResult::eNoRoom) << name;
        EXPECT_TRUE(outcome.message().contains(QStringLiteral("MB"))) << outcome.message().toStdString();
    }
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

// Whether the process has ended (gone, or a zombie waiting for its reaper).
bool Ended(qint64 pid)
{
    // The second field of this file is the program name in brackets, which may itself contain
    // spaces or brackets, so the search runs from the last closing one. In "812 (sleep) Z 1" it is
    // at 10, and the state letter follows at 12.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The entry disappears once the process has been reaped, so a file that cannot be opened
    // counts as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

QList<qint64> PidsIn(const QString& path)
{
    // A file that does not exist yet gives an empty list, which lets a caller poll until the
    // script has written to it.
    QList<qint64> pids;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                pids << line.trimmed().toLongLong();
    return pids;
}

bool AllEnded(const QList<qint64>& pids)
{
    // Processes may take a moment to disappear after being killed, so the check repeats for up to
    // 5 seconds. An empty list counts as ended at once; the caller checks the number of helpers
    // first.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (std::all_of(pids.begin(), pids.end(), Ended))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// A hung archiver that started helpers of its own: the time limit and a
// cancel each end the archiver with every helper, and keep the job's files.
TEST_F(PrintWriterTest, AStoppedArchiverTakesItsHelpersWithIt)
{
    for (const bool cancelled : {false, true}) {
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const QString pids = out.filePath(QStringLiteral("helpers.pid"));
        // Each helper's process id is appended to the file as it starts. The final wait keeps the
        // shell alive, so the archiver itself hangs as well.
        const QByteArray body =
            "sleep 300 & echo $! >> '" + pids.toUtf8() + "'\nsleep 300 & echo $! >> '" + pids.toUtf8() + "'\nwait";
        ArchiveProgram::setProgramOverride(
            Script(scripts, cancelled ? "hung-cancelled" : "hung-limit", body.constData()));
        // In the cancelled round the default limit applies, so that the short one cannot end the
        // archiver first and hide whether the cancel worked.
        ArchiveProgram::setTimeLimitMs(cancelled ? ArchiveProgram::kDefaultTimeLimitMs : 1500);
        PrintTool& print = toolOn(20.0f, "Ostrel", "Tyvo");
        const QString target = out.filePath(QStringLiteral("part.tar.gz"));
        std::atomic<bool> cancel{false};
        PrintOutcome outcome;
        QElapsedTimer clock;
        clock.start();
        // Print blocks until the archiver has ended, so it runs on a thread of its own while this
        // one watches the helpers and sets the flag.
        std::thread worker([&] { outcome = PrintWriter::Print(print, target, &cancel); });
        QElapsedTimer waited;
        waited.start();
        // Both helpers must be running before the cancel, or there would be nothing to show that
        // they are ended too. The wait has its own limit in case the script does not start.
        while (PidsIn(pids).size() < 2 && waited.elapsed() < 10000)
            QThread::msleep(20);
        const QList<qint64> helpers = PidsIn(pids);
        if (cancelled)
            cancel = true;
        // Joined before any ASSERT, because returning with a running std::thread would end the
        // whole program. The join also makes the outcome ready to read here.
        worker.join();
        // Far below the 300 seconds of the helpers, so the job cannot have finished by waiting for
        // them.
        EXPECT_LT(clock.elapsed(), 10000) << "stopped within a moment";
        ASSERT_EQ(helpers.size(), 2) << "both helpers started";
        EXPECT_EQ(outcome.result, cancelled ? EPrintResult::eCancelled : EPrintResult::eArchiverTimedOut)
            << outcome.message().toStdString();
        EXPECT_TRUE(AllEnded(helpers)) << (cancelled ? "cancelled" : "timed out") << ": a helper runs on";
        ASSERT_FALSE(outcome.keptFolder.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(outcome.keptFolder + QStringLiteral("/part/part.stl")));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    }
}

// A file system that cannot tell its free space (the probe answers -1) is
// not taken for a full one: the job is written.
TEST_F(PrintWriterTest, UnknownFreeSpaceDoesNotRefuseTheJob)
{
    PrintTool& print = toolOn(20.0f, "Generic", "Desktop FDM 220");
    PrintWriter::setFreeSpaceProbe([](const QString&) { return qint64(-1); });
    const QString target = dir.filePath(QStringLiteral("unknown.stl"));
    const PrintOutcome outcome = PrintWriter::Print(print, target);
    EXPECT_TRUE(outcome.succeeded()) << outcome.message().toStdString();
    // A binary STL has 84 bytes before its first triangle, so a larger file holds more than the
    // header.
    EXPECT_GT(QFileInfo(target).size(), 84);
}

} // namespace
} // namespace Kvl::App3dp
