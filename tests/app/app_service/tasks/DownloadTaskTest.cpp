// The download task against a storage in memory: files arrive whole or not
// at all, an existing file is only ever replaced by a complete one, and every
// wait ends.
#include "FakeTask.h"

#include <app_service/service/cloud/ICloudFileSource.h>
#include <app_service/service/tasks/DownloadTask.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QIODevice>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <FileSupport.h>
#include <atomic>
#include <memory>

using Kvl::Services::DownloadTask;
using Kvl::Services::ITask;
using Kvl::Services::TaskManager;
using Kvl::Tests::WaitFor;
using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;

namespace {

// Plays the cloud for one run: contents decides which ids exist, claimedSizes which size is
// reported and brokenTransfers how many transfers stop halfway. The counters are atomic because
// the run may reach them from another thread than the test's.
class FakeSource : public Kvl::Services::ICloudFileSource {
public:
    bool loggedIn = true;
    QMap<QString, QByteArray> contents;
    // The size the cloud claims, when it differs from the content.
    QMap<QString, qint64> claimedSizes;
    // Transfers that break halfway before one succeeds.
    QMap<QString, int> brokenTransfers;
    std::atomic<int> sizeQueries{0};
    std::atomic<int> downloads{0};
    std::function<void()> onSizeQuery;

    bool IsLoggedIn() override { return loggedIn; }
    bool SilentLogin() override { return loggedIn; }
    bool GetFileSize(const QString& fileId, qint64& size) override
    {
        ++sizeQueries;
        // Called before the lookup, so a test can act, for instance cancel, while the query is
        // still open.
        if (onSizeQuery)
            onSizeQuery();
        // An id without content has no size however often it is asked for, and size is left
        // untouched.
        if (!contents.contains(fileId))
            return false;
        size = claimedSizes.value(fileId, contents.value(fileId).size());
        return true;
    }
    bool Download(const QString& fileId, QIODevice& target, const QUuid&, const Progress& progress) override
    {
        ++downloads;
        const QByteArray content = contents.value(fileId);
        // Integer division: 5 bytes would go as 2 and then 3. The one progress report comes
        // between the halves, so 300 bytes report 150 of 300 and the end is not reported from
        // here.
        const qint64 half = content.size() / 2;
        target.write(content.left(half));
        progress(quint64(half), quint64(content.size()));
        // Checked after the first half is written, so a broken transfer leaves partial data for
        // the task to deal with. A count of 2 fails two downloads and lets the third through.
        if (brokenTransfers.value(fileId) > 0) {
            --brokenTransfers[fileId];
            return false;
        }
        target.write(content.mid(half));
        return true;
    }
};

struct DownloadRun {
    QList<DownloadTask::Result> results;
    bool failed = false;
    int errorCode = 0;
    int progress = 0;
    QString progressText;
    std::vector<int> pauses;
};

// Runs one download task through a manager of its own, waits for its end and copies everything the
// tests look at, so that nothing has to be read from the task afterwards.
DownloadRun RunDownload(std::shared_ptr<FakeSource> source, const QList<QPair<QString, QString>>& files,
                        std::function<void(DownloadTask&)> whileRunning = {})
{
    auto task = QSharedPointer<DownloadTask>::create(source);
    task->SaveAs(files);
    // Shared with the pause function, so the list lives as long as either side still needs it.
    auto pauses = std::make_shared<std::vector<int>>();
    // Returns at once instead of waiting, with false once the future is canceled. The task is
    // captured as a plain pointer, since a strong one inside a function the task holds would keep
    // the task alive for good.
    task->SetPauseFunction([pauses, task = task.data()](int ms) {
        pauses->push_back(ms);
        return !task->GetFuture().isCanceled();
    });
    TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    // The task has been handed to the manager by now, so the run may already be ahead of this
    // call.
    if (whileRunning)
        whileRunning(*task);
    // Waits for both the future and the manager, as the task is done for the manager only when it
    // leaves the running count. An EXPECT is used because gtest's ASSERT macros need a function
    // that returns void.
    EXPECT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 20000));
    DownloadRun run;
    for (int i = 0; i < future.resultCount(); ++i)
        run.results << DownloadTask::ToResult(future.resultAt(i));
    run.failed = task->Failed();
    run.errorCode = task->ErrorCode();
    run.progress = future.progressValue();
    run.progressText = future.progressText();
    run.pauses = *pauses;
    return run;
}

// Names the files in a folder beyond the expected ones, which is how a partial file that was not
// cleaned up shows. Subfolders are not listed.
QStringList LeftOvers(const QString& folder, const QStringList& expected)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

} // namespace

TEST(DownloadTaskTest, FilesArriveInOrderWithTheirProgress)
{
    QTemporaryDir dir;
    auto source = std::make_shared<FakeSource>();
    source->contents = {{"a", QByteArray(100, 'a')}, {"b", QByteArray(300, 'b')}};
    // The folder "deep" does not exist yet, so the task has to create it.
    const DownloadRun run =
        RunDownload(source, {{"a", dir.filePath("deep/one.qvm")}, {"b", dir.filePath("deep/two.qvm")}});
    ASSERT_EQ(run.results.size(), 2);
    EXPECT_EQ(run.results.at(0).fileId, "a");
    EXPECT_EQ(run.results.at(0).errorCode, 0);
    EXPECT_EQ(run.results.at(1).errorCode, 0);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(ReadFile(dir.filePath("deep/one.qvm")), QByteArray(100, 'a'));
    EXPECT_EQ(ReadFile(dir.filePath("deep/two.qvm")), QByteArray(300, 'b'));
    EXPECT_EQ(run.progress, 100);
    DownloadTask::ProgressDetails details;
    ASSERT_TRUE(DownloadTask::ToDetails(run.progressText, details));
    EXPECT_EQ(details.fileNumber, 2);
    EXPECT_EQ(details.fileCount, 2);
    // Bytes are summed over all files of the run: 100 + 300 = 400, while the file number stays at
    // the last file.
    EXPECT_EQ(details.bytesDone, 400u);
    EXPECT_EQ(details.bytesTotal, 400u);
    EXPECT_TRUE(LeftOvers(dir.filePath("deep"), {"one.qvm", "two.qvm"}).isEmpty());
}

TEST(DownloadTaskTest, AnExistingFileIsReplacedOnlyByAWholeOne)
{
    // The downloads column counts transfers, and a file gets three at the most. Two broken ones
    // still leave room for the whole one; a transfer that reports success with 1000 bytes where
    // 5000 were announced counts as failed and is tried again like a broken one.
    struct Case {
        const char* name;
        std::function<void(FakeSource&)> script;
        qint32 code;
        bool replaced;
        int downloads;
    };
    const Case cases[] = {
        {"whole", [](FakeSource&) {}, 0, true, 1},
        {"broken twice, then whole", [](FakeSource& s) { s.brokenTransfers["m"] = 2; }, 0, true, 3},
        {"always broken", [](FakeSource& s) { s.brokenTransfers["m"] = 100; }, 203, false, 3},
        {"shorter than the cloud said", [](FakeSource& s) { s.claimedSizes["m"] = 5000; }, 203, false, 3},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString local = dir.filePath("mesh.qvm");
        // Content that differs from the cloud's shows whether the file was touched.
        ASSERT_TRUE(WriteFile(local, "the old mesh"));
        auto source = std::make_shared<FakeSource>();
        source->contents = {{"m", QByteArray(1000, 'n')}};
        c.script(*source);
        const DownloadRun run = RunDownload(source, {{"m", local}});
        ASSERT_EQ(run.results.size(), 1) << c.name;
        EXPECT_EQ(run.results.first().errorCode, c.code) << c.name;
        EXPECT_EQ(ReadFile(local), c.replaced ? QByteArray(1000, 'n') : QByteArray("the old mesh")) << c.name;
        EXPECT_EQ(source->downloads.load(), c.downloads) << c.name;
        EXPECT_EQ(run.failed, c.code != 0) << c.name;
        if (c.code != 0) {
            EXPECT_FALSE(run.results.first().detail.isEmpty()) << c.name;
            // The file's own code stays in its result; the task as a whole reports the general
            // one.
            EXPECT_EQ(run.errorCode, int(ITask::ETaskErrorCode_Unknown)) << c.name;
        }
        EXPECT_TRUE(LeftOvers(dir.path(), {"mesh.qvm"}).isEmpty()) << c.name;
    }
}

TEST(DownloadTaskTest, SignedOutAtTheStartFailsWithoutResults)
{
    auto source = std::make_shared<FakeSource>();
    // The fake answers the silent sign-in from this flag too, so no way to sign in is left and the
    // run ends before the first size query.
    source->loggedIn = false;
    QTemporaryDir dir;
    const DownloadRun run = RunDownload(source, {{"m", dir.filePath("x")}});
    EXPECT_TRUE(run.results.isEmpty());
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.errorCode, int(ITask::ETaskErrorCode_AuthenticationRequired));
    EXPECT_EQ(source->sizeQueries.load(), 0);
}

TEST(DownloadTaskTest, ASizeThatNeverComesEndsTheFileNotTheWait)
{
    auto source = std::make_shared<FakeSource>();
    QTemporaryDir dir;
    const DownloadRun run = RunDownload(source, {{"missing", dir.filePath("x")}});
    ASSERT_EQ(run.results.size(), 1);
    EXPECT_EQ(run.results.first().errorCode, 203);
    // The number of size queries is bounded by the task's limits. Once they are used up the file
    // gets an error result and no transfer is tried.
    EXPECT_EQ(source->sizeQueries.load(), DownloadTask::Limits().sizeQueries);
    EXPECT_EQ(source->downloads.load(), 0);
    EXPECT_TRUE(run.failed);
}

TEST(DownloadTaskTest, ACancelDuringTheSizePassDownloadsNothing)
{
    auto source = std::make_shared<FakeSource>();
    std::atomic<DownloadTask*> running{nullptr};
    // The lambda refers to locals of this test, which stay valid because RunDownload waits for the
    // run to end before it returns.
    source->onSizeQuery = [&] {
        // The run may ask before the test has the task in hand.
        for (int i = 0; i < 5000 && !running; ++i)
            QThread::msleep(1);
        if (running)
            running.load()->GetFuture().cancel();
    };
    QTemporaryDir dir;
    const DownloadRun run =
        RunDownload(source, {{"missing", dir.filePath("x")}}, [&](DownloadTask& task) { running = &task; });
    // Without the cancel the missing size would have left one result with an error, as in the test
    // above; an empty list shows that the cancel ended the run first.
    EXPECT_TRUE(run.results.isEmpty());
    EXPECT_EQ(source->downloads.load(), 0);
}

TEST(DownloadTaskTest, ProgressTextsReadBackAndEstimates)
{
    DownloadTask::ProgressDetails details;
    details.text = "Downloading 1 of 2...";
    details.filePercent = 40;
    details.fileNumber = 1;
    details.fileCount = 2;
    details.bytesDone = 1048576;
    details.bytesTotal = 5242880;
    EXPECT_EQ(details.ToText(), "Downloading 1 of 2...;;40;;1;;2;;1048576;;5242880");
    DownloadTask::ProgressDetails read;
    ASSERT_TRUE(DownloadTask::ToDetails(details.ToText(), read));
    EXPECT_EQ(read.bytesTotal, 5242880u);
    // Exactly six fields are accepted: this text has five and the next one seven.
    EXPECT_FALSE(DownloadTask::ToDetails("a;;1;;2;;3;;4", read));
    EXPECT_FALSE(DownloadTask::ToDetails("a;;1;;2;;3;;4;;5;;6", read));
    // Fields are written as they are read, up to the first bad one. The third, "x", is no number,
    // so text and percent are taken over, while the file count keeps its 9 although the text holds
    // a 3 there.
    DownloadTask::ProgressDetails partial;
    partial.fileCount = 9;
    EXPECT_FALSE(DownloadTask::ToDetails("s;;7;;x;;3;;4;;5", partial));
    EXPECT_EQ(partial.text, "s");
    EXPECT_EQ(partial.filePercent, 7);
    EXPECT_EQ(partial.fileNumber, 0);
    EXPECT_EQ(partial.fileCount, 9);
    // Both results fit 131072 bytes a second, rounded down: 1048576 / 131072 = 8, and 100000 /
    // 131072 is about 0.76, which gives 0.
    EXPECT_EQ(DownloadTask::GetEstimatedTimeInSec(1048576), 8);
    EXPECT_EQ(DownloadTask::GetEstimatedTimeInSec(100000), 0);
    // A variant that holds no result converts to a default one, whose code 0 looks like success.
    EXPECT_EQ(DownloadTask::ToResult(QVariant(5)).errorCode, 0);
}
