/*
 * Drives a controller's open, close, load-end and progress entry points directly and checks what
 * the user would notice: the dialogs recorded by the answerer, the outstanding-IO flag and the
 * paints of the view. The fixture gives each test its own folder, controller and view. The dialog
 * tests act first, then let the event loop and the main queue run through settle, and only then
 * count dialogs. The repaint test replaces the operation's clock with a global second count, so
 * its result does not hang on real time.
 */
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/document/MeshDocumentOperation.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <thread>

using DocumentTest::DialogAnswerer;
using DocumentTest::TestController;
using Kvl::Services::DocumentStatus;

namespace {

class DocumentStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mavix::Graphics::GetYgsCtrl()->Initialize();
        Kvl::Services::DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(folder.isValid());
        controller = new TestController();
        view = controller->getView();
    }

    void TearDown() override
    {
        // Work still queued for the main thread runs while the view exists; deleting the view
        // first could leave that work with a dangling pointer.
        Mavix::Core::Testing::drainMainQueue(2000);
        delete view;
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        // The local QFile closes when the method returns, which flushes the bytes, so a caller can
        // open the path straight away.
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Waits up to three seconds for the expected number of dialogs and drops the result, since the
    // callers check the count themselves. With 0 expected the first wait ends at once, so the
    // queue drain and the last 60 ms are what give an unwanted dialog time to appear.
    void settle(DialogAnswerer& answerer, int expectedDialogs)
    {
        (void)QTest::qWaitFor([&] { return answerer.seen.size() >= expectedDialogs; }, 3000);
        Mavix::Core::Testing::drainMainQueue(2000);
        QTest::qWait(60);
    }

    QTemporaryDir folder;
    TestController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
};

TEST_F(DocumentStateTest, OpenAndCloseAreRefusedSilentlyWhileIOIsOutstanding)
{
    DialogAnswerer answerer;
    const QString path = write("cube.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // No job runs here: the flag alone has to cause both refusals.
    controller->setIOInProgress(true);
    bool closed = false;
    EXPECT_FALSE(controller->openFile(path));
    EXPECT_FALSE(controller->closeFile([&closed] { closed = true; }));
    settle(answerer, 0);
    EXPECT_TRUE(answerer.seen.isEmpty());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(controller->isIOInProgress());
    controller->setIOInProgress(false);
    EXPECT_FALSE(controller->isIOInProgress());
}

TEST_F(DocumentStateTest, ChecksRunInOrderEachWithItsWarning)
{
    const QString unsupported = write("notes.txt", "text");
    const QString unreadable = write("locked.obj", "v 0 0 0\n");
    // An empty permission set takes away every read bit, so an ordinary user cannot open the file.
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    // Bind the super-user too: no converter can read a folder, and a pipe
    // would hold its reader for good.
    const QString folderNamedAsMesh = QDir(folder.path()).filePath("folder.obj");
    ASSERT_TRUE(QDir().mkpath(folderNamedAsMesh));
    const QString pipe = QDir(folder.path()).filePath("pipe.stl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* warning;
    };
    // The first row breaks two rules, being absent and having the .txt ending, and expects the
    // existence warning: that check must come before the one on the format.
    const Case cases[] = {
        {QDir(folder.path()).filePath("missing.txt"), "File does not exist."},
        {unsupported, "Mesh format is not supported."},
        {unreadable, "File is not readable."},
        {folderNamedAsMesh, "File is not readable."},
        {pipe, "File is not readable."},
    };
    for (const Case& row : cases) {
        // Permissions do not bind the super-user: the unreadable row needs another one.
        if (row.path == unreadable && QFileInfo(unreadable).isReadable())
            continue;
        DialogAnswerer answerer;
        EXPECT_FALSE(controller->openFile(row.path)) << row.path.toStdString();
        settle(answerer, 1);
        ASSERT_EQ(answerer.seen.size(), 1) << row.path.toStdString();
        EXPECT_TRUE(answerer.seen.first().contains(row.warning)) << answerer.seen.first().toStdString();
    }
    EXPECT_FALSE(controller->isIOInProgress());
}

TEST_F(DocumentStateTest, CloseWithoutDocumentRunsTheCallbackAtOnce)
{
    DialogAnswerer answerer;
    bool closed = false;
    EXPECT_TRUE(controller->closeFile([&closed] { closed = true; }));
    // Checked before settle turns the event loop, so a callback that was merely queued would fail
    // here.
    EXPECT_TRUE(closed);
    settle(answerer, 0);
    EXPECT_TRUE(answerer.seen.isEmpty());
}

// The service reports the end of a load on its own threads: the controller
// takes it to the main thread, clears its flag and says what went wrong.
TEST_F(DocumentStateTest, LoadEndsReportedOnAWorkerGiveTheirMessageOnTheMainThread)
{
    struct Case {
        DocumentStatus status;
        const char* message; // empty: no dialog
    };
    const Case cases[] = {
        {Kvl::Services::VersionNotSupported, "Mesh version not supported."},
        {Kvl::Services::UpdateRequired, "This mesh requires an update to the latest version of Kelvra."},
        {Kvl::Services::LoadAborted, ""},
        {Kvl::Services::LoadFailed, "Unable to load mesh."},
        {Kvl::Services::SaveFailed, "Unable to load mesh."},
    };
    for (const Case& row : cases) {
        DialogAnswerer answerer;
        controller->setIOInProgress(true);
        // The main thread sits in join and handles no events meanwhile, so the handler must hand
        // its work over without waiting for it. The join also keeps the captured row valid for the
        // worker.
        std::thread worker([this, &row] { controller->openCompletionHandler(nullptr, row.status); });
        worker.join();
        const int expected = row.message[0] == '\0' ? 0 : 1;
        settle(answerer, expected);
        EXPECT_FALSE(controller->isIOInProgress()) << int(row.status);
        ASSERT_EQ(answerer.seen.size(), expected) << int(row.status);
        if (expected == 1) {
            EXPECT_TRUE(answerer.seen.first().contains(row.message)) << answerer.seen.first().toStdString();
        }
    }
}

int64_t g_seconds = 0;

// A plain function, handed to setClock by address, has no captures; the second it returns
// therefore lives in a global.
int64_t TestSeconds()
{
    return g_seconds;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Returning false passes the event on, so the view still paints as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

// Progress during a load repaints the view at most once a calendar second.
TEST_F(DocumentStateTest, LoadProgressRepaintsAtMostOnceASecond)
{
    struct DrivenClock {
        DrivenClock() { Kvl::UiToolkit::MeshDocumentOperation::setClock(&TestSeconds); }
        // Runs also when an ASSERT leaves the test early, so later tests do not inherit this
        // clock.
        ~DrivenClock() { Kvl::UiToolkit::MeshDocumentOperation::setClock(nullptr); }
    } clock;
    view->resize(320, 240);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Lets the paints caused by showing the window pass before counting starts.
    QTest::qWait(100);
    PaintCounter counter;
    view->installEventFilter(&counter);
    struct Case {
        int64_t second;
        int paints;
    };
    // Only a second later than the last one painted counts: 100 paints once, 101 paints again, 99
    // lies behind 101 and paints nothing, 103 paints although 102 was skipped.
    const Case cases[] = {{100, 1}, {100, 0}, {100, 0}, {101, 1}, {101, 0}, {99, 0}, {103, 1}};
    for (const Case& row : cases) {
        g_seconds = row.second;
        const int before = counter.paints;
        controller->progressHandler(nullptr, Kvl::Services::LoadProgress, 0.5f);
        QTest::qWait(30);
        EXPECT_EQ(counter.paints - before, row.paints) << "second " << row.second;
    }
    view->removeEventFilter(&counter);
}

TEST_F(DocumentStateTest, EscWithNothingOutstandingIsNotConsumed)
{
    EXPECT_FALSE(controller->onEsc());
}

} // namespace
