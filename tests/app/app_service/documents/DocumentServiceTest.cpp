/*
 * Drives the document service through real files in a temporary folder and checks the statuses it
 * reports, the bytes it leaves on disk and the documents it then knows. A test starts an operation
 * with a Recorder's handlers, waits for the completion, and compares the final statuses with the
 * expected list, so a missing or doubled answer fails. The fixture puts a recording delegate into
 * the application-wide configuration manager, closes opened documents afterwards and drains the
 * main queue. The tests at the end need no files: they ask about names and filter lists alone.
 */
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/MRUProtocol.h>
#include <app_service/service/config/IConfigManager.h>

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace Kvl::Services::DocumentTest {
namespace {

// Notes the recent-file announcements.
class RecordingMRU : public MRUProtocol {
public:
    void fileLoaded(const QString& path) override { Note(QStringLiteral("loaded ") + path); }
    void fileClosed(const QString& path) override { Note(QStringLiteral("closed ") + path); }
    void fileSaved(const QString& path) override { Note(QStringLiteral("saved ") + path); }

    QStringList events() const
    {
        // Returns a copy taken under the lock, so a test can walk the list while another thread
        // may still add an announcement.
        QMutexLocker lock(&m_mutex);
        return m_events;
    }

private:
    void Note(const QString& event)
    {
        QMutexLocker lock(&m_mutex);
        m_events << event;
    }
    // Guards m_events; mutable because the const reader events() has to lock it too.
    mutable QMutex m_mutex;
    QStringList m_events;
};

// GoogleTest builds a new fixture for each test, so the folder, the id list and the recorder start
// fresh. The application service is reached through GetInstance() and is not rebuilt with them,
// which is why TearDown has to undo what a test left there.
class DocumentServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs without a usable folder.
        ASSERT_TRUE(m_folder.isValid());
        ApplicationService::GetInstance().GetConfigManager().setDelegate(m_mru, false);
    }

    void TearDown() override
    {
        // Ids are closed without checking the result: a test may have closed its document itself,
        // and a second close just answers false.
        for (const QString& id : m_opened)
            Service().closeDocument(id);
        // The delegate is removed after the closes and before the queue is drained, so the
        // configuration manager does not keep this test's recorder for the next one. The folder
        // still exists at this point; it goes when the fixture is destroyed.
        ApplicationService::GetInstance().GetConfigManager().setDelegate(std::shared_ptr<MRUProtocol>(), false);
        Mavix::Core::Testing::drainMainQueue(5000);
    }

    // Only joins the folder and the name. QDir::filePath does not clean the result, so a name such
    // as "sub/../grid.qvm" keeps its dots, which the test of path forms depends on.
    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // The path names a file (existing or not) in the test's folder.
    bool InFolder(const QString& p) const
    {
        // Only the parent folders are resolved, so the file itself may be absent, as after a
        // failed conversion. Resolving both sides keeps the comparison true when the temporary
        // folder is reached through a symbolic link. A file in a subfolder does not count.
        return QDir(QFileInfo(p).absolutePath()).canonicalPath() == QDir(m_folder.path()).canonicalPath();
    }

    // Writes a grid package of 2 * gridSize * gridSize faces: 128 for the default 8, 80000 for
    // 200. The canonical path is returned because tests compare it directly with the document's
    // own path; it is empty if the file was not written.
    QString package(const QString& name, int gridSize = 8)
    {
        const QString p = path(name);
        EXPECT_TRUE(WritePackage(p, gridSize));
        return QFileInfo(p).canonicalFilePath();
    }

    // Opens and waits until loaded, and notes the id so that TearDown closes the document. The
    // result may be null, so callers assert on it before use.
    std::shared_ptr<Kvl::Data::KvlDocument> open(const QString& p)
    {
        auto document = OpenLoaded(p);
        if (document)
            m_opened << document->getId();
        return document;
    }

    // Saves as the target and waits for the outcome.
    DocumentStatus saveAs(const std::shared_ptr<Kvl::Data::KvlDocument>& document, const QString& target)
    {
        Recorder recorder;
        EXPECT_TRUE(
            Service().saveAsDocument(document->getId(), target, nullptr, recorder.completion(), recorder.progress()));
        EXPECT_TRUE(recorder.waitForCompletion());
        // Anything reported before the final answer must be plain save progress.
        for (const Recorder::Event& e : recorder.events()) {
            if (!e.final) {
                EXPECT_EQ(e.status, SaveProgress);
            }
        }
        const std::vector<DocumentStatus> finals = recorder.finals();
        EXPECT_EQ(finals.size(), 1u);
        // A function that returns a value cannot use the fatal ASSERT macros, so a save without an
        // answer needs a stand-by result. ExportFailed is a status no caller expects, so the
        // caller's own check fails as well.
        return finals.empty() ? ExportFailed : finals.front();
    }

    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
    // Ids of documents to close in TearDown. Tests that call openDocument directly add theirs by
    // hand.
    QStringList m_opened;
    std::shared_ptr<RecordingMRU> m_mru = std::make_shared<RecordingMRU>();
};

TEST_F(DocumentServiceTest, OpenReportsProgressReadyAndOneLoaded)
{
    const QString p = package(QStringLiteral("grid.qvm"));
    Recorder recorder;
    ASSERT_TRUE(Service().openDocument(p, recorder.completion(), recorder.progress()));
    ASSERT_TRUE(recorder.waitForCompletion());
    const auto document = recorder.document();
    ASSERT_TRUE(document);
    m_opened << document->getId();

    int ready = 0;
    for (const Recorder::Event& e : recorder.events()) {
        if (e.final)
            continue;
        // Before the final answer an opener may see progress and the ready report, nothing else.
        // The ready report must come exactly once and carry the value 0, which the counter below
        // checks.
        ASSERT_TRUE(e.status == LoadProgress || e.status == LoadReady) << DocumentStatusName(e.status).toStdString();
        if (e.status == LoadReady) {
            ++ready;
            EXPECT_EQ(e.value, 0.0f);
        }
    }
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Loaded});
    // The final status has to be the last event: no progress may follow it.
    EXPECT_TRUE(recorder.events().back().final);
    EXPECT_TRUE(document->isSceneLoaded());
    EXPECT_EQ(document->getFilePath(), p);
    // The document must be found by each of its keys: path, scene and id. A null scene is an
    // allowed question and finds nothing.
    EXPECT_TRUE(Service().isDocumentOpen(p));
    EXPECT_EQ(Service().getDocumentbyScene(document->getScene()), document);
    EXPECT_EQ(Service().getDocumentbyID(document->getId()), document);
    EXPECT_FALSE(Service().getDocumentbyScene(nullptr));
    EXPECT_TRUE(m_mru->events().contains(QStringLiteral("loaded ") + p));
}

TEST_F(DocumentServiceTest, OpeningAnOpenFileUnderAnotherPathFormAnswersAtOnce)
{
    const QString p = package(QStringLiteral("grid.qvm"));
    const auto document = open(p);
    ASSERT_TRUE(document);
    // The subfolder has to exist, since a path through "sub/.." only resolves to the file if "sub"
    // is really there.
    QDir(m_folder.path()).mkdir(QStringLiteral("sub"));
    const QString otherForm = path(QStringLiteral("sub/../grid.qvm"));

    Recorder again;
    // There is no wait after this call on purpose: the checks read the recorder straight away, so
    // an answer delivered later would fail the test.
    ASSERT_TRUE(Service().openDocument(otherForm, again.completion(), again.progress()));
    // Delivered on this thread, before the call returned.
    EXPECT_EQ(again.finals(), std::vector<DocumentStatus>{Loaded});
    // The single event is the final one: an already loaded file gives no progress and no ready
    // report a second time.
    EXPECT_EQ(again.events().size(), 1u);
    EXPECT_EQ(again.document(), document);
    EXPECT_EQ(Service().getDocumentbyPath(otherForm), document);
}

TEST_F(DocumentServiceTest, OpenRefusesWhatIsNoReadablePackageWithoutCallingHandlers)
{
    const QString obj = path(QStringLiteral("mesh.obj"));
    ASSERT_TRUE(WriteBytes(obj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    QDir(m_folder.path()).mkdir(QStringLiteral("folder.qvm"));
    // Four different reasons for a refusal: a readable mesh of another format, a package name
    // without a file, a folder with the package suffix, and an empty path.
    const QStringList refused{obj, path(QStringLiteral("missing.qvm")), path(QStringLiteral("folder.qvm")), QString()};
    for (const QString& p : refused) {
        Recorder recorder;
        // A refusal is the false return value alone. The caller must not wait for a completion
        // then, because no handler is called.
        EXPECT_FALSE(Service().openDocument(p, recorder.completion(), recorder.progress())) << p.toStdString();
        EXPECT_TRUE(recorder.events().empty()) << p.toStdString();
    }
}

// An unreadable package is damaged: the one who opened it may try a repair.
TEST_F(DocumentServiceTest, UnreadablePackageEndsDamaged)
{
    const QString p = path(QStringLiteral("garbage.qvm"));
    // The name and the existence of the file are enough for the open to be accepted; the 4096
    // bytes of "x" are found unreadable only during the load, so the failure arrives through the
    // completion.
    ASSERT_TRUE(WriteBytes(p, QByteArray(4096, 'x')));
    Recorder recorder;
    ASSERT_TRUE(Service().openDocument(p, recorder.completion(), recorder.progress()));
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{LoadDamaged});
    // The failed load still hands over a document, one without a loaded scene. It has to be closed
    // like a loaded one, hence its id is noted.
    ASSERT_TRUE(recorder.document());
    m_opened << recorder.document()->getId();
    EXPECT_FALSE(recorder.document()->isSceneLoaded());
}

TEST_F(DocumentServiceTest, CloseForgetsTheDocumentOnceAndAnnouncesIt)
{
    const QString p = package(QStringLiteral("grid.qvm"));
    const auto document = open(p);
    ASSERT_TRUE(document);
    // Only an id closes a document. The path is refused even though a document with that path is
    // open, and the checks below show that the refused calls did not use up the close.
    EXPECT_FALSE(Service().closeDocument(p)) << "a path is no document id";
    EXPECT_FALSE(Service().closeDocument(QString()));
    EXPECT_TRUE(Service().closeDocument(document->getId()));
    EXPECT_FALSE(Service().isDocumentOpen(p));
    // The test's own shared pointer keeps the document alive after the close, so its scene and id
    // can still be used to ask the service.
    EXPECT_FALSE(Service().getDocumentbyScene(document->getScene()));
    EXPECT_FALSE(Service().closeDocument(document->getId()));
    EXPECT_TRUE(m_mru->events().contains(QStringLiteral("closed ") + p));
}

TEST_F(DocumentServiceTest, CloseDuringALoadAnswersTheLoadExactlyOnce)
{
    // 200 squares a side make 80000 faces, so the load has some work to do when the close arrives.
    const QString p = package(QStringLiteral("big.qvm"), 200);
    Recorder recorder;
    ASSERT_TRUE(Service().openDocument(p, recorder.completion(), recorder.progress()));
    // The document is registered as soon as openDocument has returned true, so it can be found by
    // path, and closed, before its load ends.
    const auto document = Service().getDocumentbyPath(p);
    ASSERT_TRUE(document);
    ASSERT_TRUE(Service().closeDocument(document->getId()));
    ASSERT_TRUE(recorder.waitForCompletion());
    // Let any late report of the scene arrive; it must not answer again.
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 30000);
    const std::vector<DocumentStatus> finals = recorder.finals();
    ASSERT_EQ(finals.size(), 1u);
    // Close and load race, and nothing holds the load back here, so either may win: an aborted
    // load and a finished one are both right. What is fixed is the count of one.
    EXPECT_TRUE(finals.front() == LoadAborted || finals.front() == Loaded);
}

TEST_F(DocumentServiceTest, CloseDuringASaveReportsWhatTheWriteDid)
{
    const QString p = package(QStringLiteral("big.qvm"), 200);
    // A folder that is a regular file: no write succeeds there, not even as root.
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("blocker")), "not a folder"));
    struct Case {
        const char* target;
        DocumentStatus status;
        long long faces; // of the target afterwards; -1: it does not read
    };
    // Both cases open the same package; the second can do so because the first has closed its
    // document. The first target must hold the whole grid of 80000 faces, the second must not read
    // at all.
    for (const Case& c : {Case{"copy.qvm", Saved, 2 * 200 * 200}, Case{"blocker/copy.qvm", SaveNotWritable, -1}}) {
        SCOPED_TRACE(c.target);
        const auto document = open(p);
        ASSERT_TRUE(document);
        const QString target = path(QString::fromLatin1(c.target));
        Recorder recorder;
        // The hold is set before the save starts, so the first progress report is caught. Waiting
        // for that report proves the write has begun, and the close falls between it and the
        // release. Both cases depend on a progress report, also the one whose target cannot be
        // written.
        recorder.holdProgress(true);
        ASSERT_TRUE(
            Service().saveAsDocument(document->getId(), target, nullptr, recorder.completion(), recorder.progress()));
        ASSERT_TRUE(recorder.waitForProgress());

        ASSERT_TRUE(Service().closeDocument(document->getId()));
        recorder.holdProgress(false);
        ASSERT_TRUE(recorder.waitForCompletion());
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 30000);

        // The write was under way: it ends, and the one answer says how.
        EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{c.status});
        EXPECT_EQ(PackageFaces(target), c.faces);
        // A successful save-as normally moves the document to the new path. Here the document is
        // already closed, so neither the old nor the new path may count as open.
        EXPECT_FALSE(Service().isDocumentOpen(target));
        EXPECT_FALSE(Service().isDocumentOpen(p));
    }
}

TEST_F(DocumentServiceTest, SecondOperationWhileOneIsInFlightIsRefused)
{
    const QString p = package(QStringLiteral("big.qvm"), 200);
    Recorder recorder;
    // Held progress keeps the load in flight for as long as the two refused calls need. Without it
    // the load could end first and the calls would be accepted.
    recorder.holdProgress(true);
    ASSERT_TRUE(Service().openDocument(p, recorder.completion(), recorder.progress()));
    ASSERT_TRUE(recorder.waitForProgress());
    const auto document = Service().getDocumentbyPath(p);
    ASSERT_TRUE(document);
    // Noted before the further assertions, so that the document is closed even if one of them ends
    // the test early.
    m_opened << document->getId();

    Recorder refused;
    EXPECT_FALSE(Service().saveAsDocument(document->getId(), path(QStringLiteral("copy.qvm")), nullptr,
                                          refused.completion(), refused.progress()));
    // An open of a file that is still loading is refused, while an open of a loaded one answers at
    // once with Loaded.
    EXPECT_FALSE(Service().openDocument(p, refused.completion(), refused.progress()));
    recorder.holdProgress(false);
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Loaded});
    // Checked after the load has completed, so a handler called late by a refused operation would
    // show up as well.
    EXPECT_TRUE(refused.events().empty());
}

TEST_F(DocumentServiceTest, SaveAsGivesThePackageSuffixAndMovesThePath)
{
    const QString p = package(QStringLiteral("grid.qvm"));
    const auto document = open(p);
    ASSERT_TRUE(document);
    const QString target = path(QStringLiteral("copy.obj"));
    const QString written = path(QStringLiteral("copy.qvm"));

    EXPECT_EQ(saveAs(document, target), Saved);
    // The foreign suffix is replaced, not extended: "copy.obj" is written as "copy.qvm". The
    // canonical path is taken after the save because it is empty while the file does not exist.
    EXPECT_EQ(document->getFilePath(), QFileInfo(written).canonicalFilePath());
    EXPECT_FALSE(QFileInfo::exists(target));
    // 2 * 8 * 8 faces of the default grid.
    EXPECT_EQ(PackageFaces(written), 128);
    EXPECT_TRUE(Service().isDocumentOpen(written));
    EXPECT_FALSE(Service().isDocumentOpen(p));
    EXPECT_TRUE(m_mru->events().contains(QStringLiteral("saved ") + document->getFilePath()));

    // Saving again writes to the document's own (new) path.
    Recorder recorder;
    ASSERT_TRUE(Service().saveDocument(document->getId(), nullptr, recorder.completion(), recorder.progress()));
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Saved});
}

TEST_F(DocumentServiceTest, WriteReportsGoToTheDocumentWhoseSceneWrites)
{
    const auto first = open(package(QStringLiteral("first.qvm")));
    const auto second = open(package(QStringLiteral("second.qvm")));
    ASSERT_TRUE(first && second);
    // Whichever has the higher id: the other must stay untouched.
    const auto& saved = first->getId() < second->getId() ? second : first;
    const auto& other = saved == first ? second : first;
    const QString otherPath = other->getFilePath();

    EXPECT_EQ(saveAs(saved, path(QStringLiteral("renamed.qvm"))), Saved);
    EXPECT_EQ(saved->getFilePath(), QFileInfo(path(QStringLiteral("renamed.qvm"))).canonicalFilePath());
    EXPECT_EQ(other->getFilePath(), otherPath);
    EXPECT_EQ(Service().getDocumentbyPath(otherPath), other);
}

TEST_F(DocumentServiceTest, SaveRefusalsCallNoHandler)
{
    const auto document = open(package(QStringLiteral("grid.qvm")));
    ASSERT_TRUE(document);
    Recorder recorder;
    EXPECT_FALSE(
        Service().saveAsDocument(document->getId(), QString(), nullptr, recorder.completion(), recorder.progress()));
    EXPECT_FALSE(Service().saveAsDocument(QStringLiteral("{no-such-id}"), path(QStringLiteral("x.qvm")), nullptr,
                                          recorder.completion(), recorder.progress()));
    EXPECT_FALSE(
        Service().saveDocument(QStringLiteral("{no-such-id}"), nullptr, recorder.completion(), recorder.progress()));
    // One recorder serves the empty target and both unknown ids, so a handler called by any of the
    // three fails here.
    EXPECT_TRUE(recorder.events().empty());
}

TEST_F(DocumentServiceTest, UnwritableTargetKeepsThePathAndAnnouncesNoSave)
{
    const QString p = package(QStringLiteral("grid.qvm"));
    const auto document = open(p);
    ASSERT_TRUE(document);
    // A folder that is a regular file: no write succeeds there, not even as root.
    const QString blocker = path(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteBytes(blocker, "not a folder"));

    EXPECT_EQ(saveAs(document, blocker + QStringLiteral("/copy.qvm")), SaveNotWritable);
    EXPECT_EQ(document->getFilePath(), p);
    // A failed save leaves the document registered under its old path, so it can be saved again
    // elsewhere.
    EXPECT_TRUE(Service().isDocumentOpen(p));
    // The list may well hold the announcement of the load; only entries for a save are wrong.
    for (const QString& event : m_mru->events()) {
        EXPECT_FALSE(event.startsWith(QStringLiteral("saved "))) << event.toStdString();
    }
}

TEST_F(DocumentServiceTest, SaveInterruptedByAFullDiskLeavesTheOldFileIntact)
{
    const QString p = package(QStringLiteral("grid.qvm"), 60);
    const auto document = open(p);
    ASSERT_TRUE(document);
    const QByteArray before = ReadBytes(p);
    // Makes sure the 60 by 60 grid is large enough for the test: with more than 16 KiB to write,
    // the 8 KiB limit is hit in the middle of the file and not after its end.
    ASSERT_GT(before.size(), 16 * 1024);

    // The process may write no file beyond 8 KiB: the write fails part-way,
    // as on a full disk. (Without the signal ignored, the process would end.)
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    tight.rlim_cur = 8 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The target is the document's own file, the case in which a broken write could cost the user
    // data. saveAs uses no fatal assertions, so control comes back here and the limit and signal
    // handler are restored before anything is checked.
    const DocumentStatus status = saveAs(document, p);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(status == SaveFailed || status == SaveNotWritable) << DocumentStatusName(status).toStdString();
    EXPECT_EQ(ReadBytes(p), before);
    EXPECT_EQ(document->getFilePath(), p);
    // The original must be the only file listed, with no partly written one beside it.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("grid.qvm")});
}

TEST_F(DocumentServiceTest, ConvertsTheScanNextToItselfAndOpensTheResult)
{
    const QString scan = path(QStringLiteral("bunny.ply"));
    // The scan is copied because the result is placed beside its source, and the shared test data
    // must stay as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), scan));
    Recorder recorder;
    // An empty target lets the service choose the name: the scan's folder and base name with the
    // package suffix, here "bunny.qvm".
    ASSERT_TRUE(Service().convertDocument(scan, QString(), recorder.status()));
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Converted});
    const QString converted = path(QStringLiteral("bunny.qvm"));
    EXPECT_GT(PackageFaces(converted), 1000);
    const auto document = open(converted);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isSceneLoaded());
    // The scan is written Y up and says nothing of it; its scene stands it up
    // that way, the front facing +Z, so that the view frames it upright.
    EXPECT_EQ(document->getScene()->getUCSUp(), Mavix::Objects::Vector3<float>(0, 1, 0));
    EXPECT_EQ(document->getScene()->getUCSFront(), Mavix::Objects::Vector3<float>(0, 0, 1));
    // Only the package is left beside the scan: no working files.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("bunny.ply"), QStringLiteral("bunny.qvm")}));
}

// A mesh exported from here comes back in the frame it left in, in millimetres:
// PLY and OBJ state the frame, an FBX its axes and unit.
TEST_F(DocumentServiceTest, ConvertedExportsKeepTheFrameTheyWereWrittenIn)
{
    struct Case {
        const char* name;
        bool yUp;
        Mavix::Objects::Vector3<float> up;
    };
    // PLY, OBJ and FBX are written both ways up and must come back so. STL and OFF are written Z
    // up only, and Z up is what reading them has to give.
    const Case cases[] = {{"z.ply", false, {0, 0, 1}}, {"y.ply", true, {0, 1, 0}},  {"z.obj", false, {0, 0, 1}},
                          {"y.obj", true, {0, 1, 0}},  {"z.stl", false, {0, 0, 1}}, {"z.fbx", false, {0, 0, 1}},
                          {"y.fbx", true, {0, 1, 0}},  {"z.off", false, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = path(QString::fromLatin1(c.name));
        Mavix::IO::Formats::WriteOptions options;
        options.yUp = c.yUp;
        std::string error;
        ASSERT_TRUE(Mavix::IO::Formats::writeMesh(*MakeGrid(2), source.toStdWString(), options, error)) << error;
        Recorder recorder;
        // The suffix is appended to the full name, so "z.ply" and "z.obj" get packages of their
        // own, "z.ply.qvm" and "z.obj.qvm". The local variable hides the fixture's package()
        // helper within the loop.
        const QString package = source + QStringLiteral(".qvm");
        ASSERT_TRUE(Service().convertDocument(source, package, recorder.status()));
        ASSERT_TRUE(recorder.waitForCompletion());
        ASSERT_EQ(recorder.finals(), std::vector<DocumentStatus>{Converted});
        Mavix::IO::ModelData data;
        // The package is read straight from the disk, so the check is on what was stored, and no
        // document is opened that would have to be closed.
        ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(package.toStdWString(), data, {}), Mavix::IO::eMeshLoaded);
        EXPECT_EQ(data.ucsUp, c.up);
        EXPECT_EQ(data.unit, Ostrel::Veridane::Common::UT_Millimeter);
    }
}

// A mesh exported here for a model in inches holds inches and says so; opened,
// it has the model's size in millimetres and shows inches again.
TEST_F(DocumentServiceTest, AnExportInInchesOpensInTheModelsSizeAndUnit)
{
    struct Case {
        const char* name;
        Ostrel::Veridane::Common::UnitType unit; // shown after opening
    };
    const Case cases[] = {{"in.obj", Ostrel::Veridane::Common::UT_Inch},
                          {"in.ply", Ostrel::Veridane::Common::UT_Inch},
                          {"in.stl", Ostrel::Veridane::Common::UT_Inch},
                          {"in.off", Ostrel::Veridane::Common::UT_Inch},
                          {"in.fbx", Ostrel::Veridane::Common::UT_Inch}};
    const std::shared_ptr<Mavix::IO::ModelData> grid = MakeGrid(2);
    // Size of the bounding box along each axis. The corners start far outside any test mesh, so
    // the first vertex replaces them; a mesh without vertices would give about -2e30 and fail the
    // comparison.
    const auto extent = [](const Mavix::IO::ModelData& data) {
        OpenMesh::Vec3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        for (auto v : data.mesh.vertices()) {
            lo.minimize(data.mesh.point(v));
            hi.maximize(data.mesh.point(v));
        }
        return hi - lo;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = path(QString::fromLatin1(c.name));
        Mavix::IO::Formats::WriteOptions options;
        // The grid is in millimetres and the file in inches, so an edge of 25.4 is written as 1
        // and must be 25.4 again after the conversion.
        options.unit = Ostrel::Veridane::Common::UT_Inch;
        std::string error;
        ASSERT_TRUE(Mavix::IO::Formats::writeMesh(*grid, source.toStdWString(), options, error)) << error;
        Recorder recorder;
        const QString package = source + QStringLiteral(".qvm");
        ASSERT_TRUE(Service().convertDocument(source, package, recorder.status()));
        ASSERT_TRUE(recorder.waitForCompletion());
        ASSERT_EQ(recorder.finals(), std::vector<DocumentStatus>{Converted});
        Mavix::IO::ModelData data;
        ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(package.toStdWString(), data, {}), Mavix::IO::eMeshLoaded);
        EXPECT_EQ(data.unit, c.unit);
        const OpenMesh::Vec3f opened = extent(data), made = extent(*grid);
        // The tolerance is relative above a size of 1 and absolute below: 0.005 for an extent of
        // 50, 0.0001 for a flat axis of 0. Rounding between the units passes, while a missed
        // factor of 25.4 does not.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(opened[k], made[k], 1e-4f * std::max(1.0f, made[k])) << k;
    }
}

TEST_F(DocumentServiceTest, ConvertingTheSameScanAgainTakesAFreeNameBesideIt)
{
    const QString scan = path(QStringLiteral("bunny.ply"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), scan));
    const QString first = path(QStringLiteral("bunny.qvm"));
    // Takes the default name in advance. The content need not be a package: that a file has the
    // name is enough to make the service choose another.
    ASSERT_TRUE(WriteBytes(first, "the user's own file"));

    // The default target never replaces a file the user did not choose.
    QStringList packages;
    // The first run finds "bunny.qvm" taken and uses "bunny-1.qvm"; that result then takes its
    // name, so the second run moves on to "bunny-2.qvm".
    for (const char* expected : {"bunny-1.qvm", "bunny-2.qvm"}) {
        SCOPED_TRACE(expected);
        Recorder recorder;
        QString package;
        // The chosen path is filled in by the time the call returns, so a caller can show it while
        // the conversion still runs. The name is checked before the wait for that reason.
        ASSERT_TRUE(Service().convertDocument(scan, QString(), recorder.status(), &package));
        EXPECT_EQ(QFileInfo(package).fileName(), QString::fromLatin1(expected));
        EXPECT_TRUE(InFolder(package));
        ASSERT_TRUE(recorder.waitForCompletion());
        EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Converted});
        packages << package;
    }
    EXPECT_EQ(ReadBytes(first), QByteArray("the user's own file"));
    for (const QString& package : packages) {
        const auto document = open(package);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->isSceneLoaded());
    }
}

TEST_F(DocumentServiceTest, AFailedConversionToAFreeNameLeavesNoFileBehind)
{
    const QString broken = path(QStringLiteral("broken.ply"));
    // The header promises 99999 vertices and the file ends there. The conversion is therefore
    // accepted by name and fails when it reads.
    ASSERT_TRUE(WriteBytes(broken, "ply\nformat binary_little_endian 1.0\nelement vertex 99999\nend_header\n"));
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("broken.qvm")), "the user's own file"));

    Recorder recorder;
    QString package;
    ASSERT_TRUE(Service().convertDocument(broken, QString(), recorder.status(), &package));
    ASSERT_TRUE(recorder.waitForCompletion());

    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{ConversionFailed});
    // The chosen name is reported although the conversion fails later, so a caller must look at
    // the status before using the path. The folder listing below shows that no such file remains.
    EXPECT_EQ(QFileInfo(package).fileName(), QStringLiteral("broken-1.qvm"));
    EXPECT_TRUE(InFolder(package));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("broken.ply"), QStringLiteral("broken.qvm")}));
}

TEST_F(DocumentServiceTest, ConversionRefusalsAndFailures)
{
    Recorder missing;
    EXPECT_FALSE(Service().convertDocument(path(QStringLiteral("missing.ply")), QString(), missing.status()));
    const QString current = package(QStringLiteral("current.qvm"));
    EXPECT_FALSE(Service().convertDocument(current, QString(), missing.status())) << "needs no conversion";
    // One recorder covers both refusals, the missing source and the package that is already in the
    // current format. Neither may call the handler.
    EXPECT_TRUE(missing.events().empty());

    // A source that does not read: one failure, and the existing target stays.
    const QString broken = path(QStringLiteral("broken.ply"));
    ASSERT_TRUE(WriteBytes(broken, "ply\nformat binary_little_endian 1.0\nelement vertex 99999\nend_header\n"));
    const QByteArray before = ReadBytes(current);
    Recorder failing;
    // Here the caller names an existing file as the target, so no free name is looked for. A
    // failed conversion must still leave its bytes as they were.
    ASSERT_TRUE(Service().convertDocument(broken, current, failing.status()));
    ASSERT_TRUE(failing.waitForCompletion());
    // Waits for background work to end before the statuses are counted and the target is read, so
    // a second report or a late write would be caught.
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 30000);
    EXPECT_EQ(failing.finals(), std::vector<DocumentStatus>{ConversionFailed});
    EXPECT_EQ(ReadBytes(current), before);
}

// Names the C locale cannot represent: the whole way from the scan to the
// opened package keeps them, and the conversion ends with a status.
struct NonAsciiCase {
    const char* folder;
    const char* scan;
    const char* package;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class NonAsciiPathTest : public DocumentServiceTest, public ::testing::WithParamInterface<NonAsciiCase> {};

TEST_P(NonAsciiPathTest, ScanConvertsAndThePackageOpens)
{
    const NonAsciiCase& c = GetParam();
    // Creates the folder if needed and also succeeds for ".", which already exists.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QString::fromUtf8(c.folder)));
    const QString folder = path(QString::fromUtf8(c.folder));
    const QString scan = QDir(folder).filePath(QString::fromUtf8(c.scan));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), scan));
    const QString package = QDir(folder).filePath(QString::fromUtf8(c.package));

    Recorder recorder;
    ASSERT_TRUE(Service().convertDocument(scan, package, recorder.status()));
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Converted});
    EXPECT_GT(PackageFaces(package), 1000);
    const auto document = open(package);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isSceneLoaded());
    // The name must survive the whole way unchanged, including the canonical path the document
    // holds.
    EXPECT_EQ(QFileInfo(document->getFilePath()).fileName(), QString::fromUtf8(c.package));
}

// The three cases put the non-ASCII bytes into both file names, the package name only, and the
// folder only, so a failure points to the part that was lost. When adding names, note that a hex
// escape takes in any hex digits that follow it; a letter from a to f right after one needs a
// split literal.
INSTANTIATE_TEST_SUITE_P(Names, NonAsciiPathTest,
                         ::testing::Values(NonAsciiCase{".", "Hasen-\xc3\xbc.ply", "Hasen-\xc3\xbc.qvm"},
                                           NonAsciiCase{".", "bunny.ply", "\xc3\xbc.qvm"},
                                           NonAsciiCase{"Gr\xc3\xb6\xc3\x9f\xe3\x81\x86", "bunny.ply", "bunny.qvm"}));

// One path and the three answers expected for it. The type is empty where the path is not
// supported.
struct TypeCase {
    const char* path;
    bool supported;
    const char* type;
    bool conversionRequired;
};

class DocumentTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The paths lie in a folder that does not exist, so an answer that needed the file would come out
// wrong.
TEST_P(DocumentTypeTest, AnswersFromTheNameAlone)
{
    const TypeCase& c = GetParam();
    const QString p = QString::fromUtf8(c.path);
    EXPECT_EQ(Service().isDocumentTypeSupported(p), c.supported);
    // The type is a lower-case format name and not the suffix as written: "a.OBJ" gives "obj", and
    // "a.stlb" and "a.stla" both give "stl". A bare "stl" without a dot has no suffix and gives an
    // empty type.
    EXPECT_EQ(Service().getSupportedDocumentType(p), QString::fromUtf8(c.type));
    // Being supported and needing conversion are separate questions: "a.txt" is not supported and
    // still answers true here. Among the cases only a package name and the empty path answer
    // false, so callers have to ask for support as well.
    EXPECT_EQ(Service().isConversionRequired(p), c.conversionRequired);
}

// Suffixes are matched whole: a part of an extension ("st", "p") is no format.
INSTANTIATE_TEST_SUITE_P(
    Paths, DocumentTypeTest,
    ::testing::Values(TypeCase{"/no/such/a.OBJ", true, "obj", true}, TypeCase{"/no/such/a.stlb", true, "stl", true},
                      TypeCase{"/no/such/a.stla", true, "stl", true}, TypeCase{"/no/such/a.qvp", true, "qvp", true},
                      TypeCase{"/no/such/a.ply", true, "ply", true}, TypeCase{"/no/such/a.QVM", true, "qvm", false},
                      TypeCase{"/no/such/a.off", true, "off", true}, TypeCase{"/no/such/a.OFF", true, "off", true},
                      TypeCase{"/no/such/a.qvm.bak", false, "", true}, TypeCase{"/no/such/a.txt", false, "", true},
                      TypeCase{"/no/such/a.st", false, "", true}, TypeCase{"/no/such/a.p", false, "", true},
                      TypeCase{"stl", false, "", true}, TypeCase{"", false, "", false}));

TEST(DocumentFilterTest, ListsEveryFormatInNameOrder)
{
    EXPECT_EQ(Service().getSupportedDocumentTypeList(), (QStringList{"fbx", "obj", "off", "ply", "qvm", "qvp", "stl"}));
    // The combined entry comes first, followed by one entry for each of the seven types in the
    // order of the list above. STL brings three patterns, so the combined entry holds nine.
    EXPECT_EQ(Service().getSupportedDocumentFilterList(),
              (QStringList{"All Supported Files (*.fbx *.obj *.off *.ply *.qvm *.qvp *.stl *.stlb *.stla)",
                           "FBX Files (*.fbx)", "OBJ Files (*.obj)", "OFF Files (*.off)",
                           "PLY Files - mesh only (*.ply)", "Ostrel Kelvra Model (*.qvm)",
                           "Ostrel Lidora Project Files (*.qvp)", "STL Files (*.stl *.stlb *.stla)"}));
}

TEST(DocumentFilterTest, FollowsTheGivenNames)
{
    EXPECT_EQ(Service().getDocumentFilterList({"qvm"}),
              (QStringList{"All Supported Files (*.qvm)", "Ostrel Kelvra Model (*.qvm)"}));
    // The given order is kept, both in the entries and inside the combined pattern: "stl" before
    // "fbx", although the full list is sorted by name.
    EXPECT_EQ(Service().getDocumentFilterList({"stl", "fbx"}),
              (QStringList{"All Supported Files (*.stl *.stlb *.stla *.fbx)", "STL Files (*.stl *.stlb *.stla)",
                           "FBX Files (*.fbx)"}));
    // Unknown names give no entry, and with none left the combined entry is dropped too. The
    // result is an empty list, the same as for no names at all.
    EXPECT_EQ(Service().getDocumentFilterList({"jpg", "nothing"}), QStringList());
    EXPECT_EQ(Service().getDocumentFilterList({}), QStringList());
}

} // namespace
} // namespace Kvl::Services::DocumentTest
