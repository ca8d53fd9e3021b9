#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <app_service/service/DocumentService.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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
        Mavix::Core::Testing::drainMainQueue(2000);
        delete view;
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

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
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    struct Case {
        QString path;
        const char* warning;
    };
    const Case cases[] = {
        {QDir(folder.path()).filePath("missing.txt"), "File does not exist."},
        {unsupported, "Mesh format is not supported."},
        {unreadable, "File is not readable."},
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

TEST_F(DocumentStateTest, EscWithNothingOutstandingIsNotConsumed)
{
    EXPECT_FALSE(controller->onEsc());
}

} // namespace
