/*
 * Downloads a list of cloud files one after another inside a TaskJob and reports progress over all
 * of them. Body takes the files lock and calls Transfer, which first asks for every size and then
 * has Fetch bring each file, with retries, into a temporary folder and rename it into place. Each
 * file not cancelled yields a result, and the end of the run sets the task's error and moves the
 * job state. A second mutex guards the progress details, which the transfer callback also updates.
 */
#include "DownloadTask.h"

#include "AutoRetryTask.h"
#include "TaskJob.h"

#include <app_service/service/cloud/ICloudFileSource.h>
#include <app_service/service/jobs/MeshJobState.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QThread>
#include <QUuid>
#include <QWriteLocker>

#include <filesystem>
#include <system_error>
#include <utility>

namespace Kvl::Services {

ICloudFileSource::~ICloudFileSource() = default;

DownloadTask::Result::~Result() = default;

DownloadTask::ProgressDetails::~ProgressDetails() = default;

QString DownloadTask::ProgressDetails::ToText() const
{
    // ToDetails reads these six fields back by position, so both must change together. The text
    // must not contain the separator, or the count is no longer six and ToDetails refuses it.
    return QStringList({text, QString::number(filePercent), QString::number(fileNumber), QString::number(fileCount),
                        QString::number(bytesDone), QString::number(bytesTotal)})
        .join(ITask::PROGRESS_STRING_SEPARATOR);
}

namespace {

// Where a file is downloaded before it replaces its destination: a hidden
// folder of its own next to it (same disk), named after it, so that whatever
// a killed run left there is found and removed by the next one, and the
// destination is only ever replaced whole, by one rename.
class PartialDownload {
public:
    // For /data/mesh.obj the folder is /data/.mesh.obj.download, and the bytes go into a file
    // named content inside it.
    explicit PartialDownload(const QString& destination)
        : m_destination(destination),
          m_folder(QFileInfo(destination)
                       .absoluteDir()
                       .filePath(QLatin1Char('.') + QFileInfo(destination).fileName() + QStringLiteral(".download")))
    {}
    // Runs after success as well: the content has been renamed away by then and only the empty
    // folder is left to remove.
    ~PartialDownload() { Remove(); }
    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;

    QString FilePath() const { return QDir(m_folder).filePath(QStringLiteral("content")); }

    // Empties what an earlier run left and makes the folder anew.
    bool Make() const { return Remove() && QDir().mkpath(m_folder); }

    bool ReplaceDestination(QString& error) const
    {
        // With an error code the rename reports failure instead of throwing. toStdString yields
        // UTF-8, so u8path keeps names with non-ASCII characters intact.
        std::error_code code;
        // Replaces the destination in one step, where Qt's rename would refuse to.
        std::filesystem::rename(std::filesystem::u8path(FilePath().toStdString()),
                                std::filesystem::u8path(m_destination.toStdString()), code);
        if (code)
            error = QString::fromStdString(code.message());
        return !code;
    }

private:
    // A folder that does not exist counts as removed, which lets Make go on to create it.
    bool Remove() const { return !QFileInfo::exists(m_folder) || QDir(m_folder).removeRecursively(); }

    const QString m_destination;
    const QString m_folder;
};

} // namespace

class DownloadTaskPrivate {
public:
    DownloadTaskPrivate(DownloadTask& task, std::shared_ptr<ICloudFileSource> source)
        : task(task), source(std::move(source)), job([this](TaskJob&) { Body(); }, true)
    {
        pause = [this](int ms) { return PauseInSlices(ms); };
    }

    DownloadTask& task;
    std::shared_ptr<ICloudFileSource> source;
    DownloadTask::Limits limits;
    DownloadTask::PauseFunction pause;
    std::shared_ptr<MeshJobState> jobState;
    QReadWriteLock filesLock;
    // Each pair is the cloud file id, then the local path.
    QList<QPair<QString, QString>> files;
    // Written by the run and by the transfer's progress reports.
    QMutex detailsMutex;
    DownloadTask::ProgressDetails details;
    // The sum of the sizes of files already dealt with, to which the running transfer adds its own
    // bytes.
    quint64 bytesBefore = 0;
    // Last: its run ends before the members above go.
    mutable TaskJob job;

    bool ShouldStop() const { return job.isCanceled() || AutoRetryTask::ApplicationQuitting(); }

    bool PauseInSlices(int ms)
    {
        // Clamped because QDeadlineTimer takes -1 as never expiring.
        const QDeadlineTimer deadline(qMax(0, ms));
        while (!deadline.hasExpired()) {
            if (ShouldStop())
                return false;
            // Sleeps at most 50 ms at a time so that a stop is noticed soon: 120 ms becomes about
            // 50, 50 and 20. The lower bound of 1 keeps the loop from spinning when less than a
            // millisecond is left.
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
        }
        return !ShouldStop();
    }

    // Under detailsMutex.
    void ReportLocked()
    {
        // The total is 0 when no size is known or all files are empty; there is no percentage to
        // compute then.
        if (details.bytesTotal == 0)
            return;
        const int value = int(double(details.bytesDone) / double(details.bytesTotal) * 100.0);
        job.setProgressValueAndText(value, details.ToText());
    }

    void SetFileNumber(int number)
    {
        QMutexLocker locker(&detailsMutex);
        details.fileNumber = number;
        details.text = DownloadTask::tr("Downloading %1 of %2...").arg(number).arg(details.fileCount);
    }

    void OnTransferProgress(quint64 done, quint64 total)
    {
        // The closing report, where done equals total, is dropped: Transfer sets 100 percent
        // itself once Fetch has returned. A total of 0 would divide by zero below.
        if (total == 0 || done >= total)
            return;
        QMutexLocker locker(&detailsMutex);
        details.filePercent = int(double(done) / double(total) * 100.0);
        // With files of 40 and 60 bytes, 30 bytes into the second give 40 + 30 = 70 done: 50
        // percent of the file, 70 percent overall.
        details.bytesDone = bytesBefore + done;
        ReportLocked();
    }

    bool SignedIn() { return source->IsLoggedIn() || source->SilentLogin(); }

    // The cloud's size of the file; -1 when it could not be had.
    qint64 QuerySize(const QString& fileId, bool& stopped)
    {
        for (int query = 0; query < limits.sizeQueries; ++query) {
            qint64 size = -1;
            // A negative size counts as a failed query even when the call itself succeeded.
            if (SignedIn() && source->GetFileSize(fileId, size) && size >= 0)
                return size;
            if (!pause(limits.retryPauseMs) || ShouldStop()) {
                // Both ways out return -1; this flag tells the caller that it was a stop and not
                // an unknown size.
                stopped = true;
                return -1;
            }
        }
        return -1;
    }

    enum class EEnd { eArrived, eCanceled, eFailed };

    DownloadTask::Result Fetch(const QString& fileId, const QString& localPath, qint64 expected);
    EEnd Transfer();
    void Body();
};

// Makes up to attemptsPerFile tries at one file. It counts as done only when the transfer
// succeeded, the data was written out, the byte count matches the expected size, no stop came in
// and the rename worked. After the last try the result carries that try's error.
DownloadTask::Result DownloadTaskPrivate::Fetch(const QString& fileId, const QString& localPath, qint64 expected)
{
    DownloadTask::Result result;
    result.fileId = fileId;
    // Without a size the received bytes could not be checked for completeness, so nothing is
    // transferred.
    if (expected < 0) {
        result.errorCode = DownloadTask::Result::ECode_Failed;
        result.detail = QStringLiteral("the cloud did not tell the size of %1").arg(fileId);
        return result;
    }
    for (int attempt = 0; attempt < limits.attemptsPerFile; ++attempt) {
        if (ShouldStop()) {
            result.errorCode = DownloadTask::Result::ECode_Canceled;
            return result;
        }
        // Asked anew on each attempt; being signed out uses up an attempt and is retried after the
        // pause like a failed transfer.
        if (!source->SilentLogin()) {
            result.errorCode = DownloadTask::Result::ECode_SignedOut;
            result.detail = QStringLiteral("not signed in");
        } else {
            const PartialDownload partial(localPath);
            // Declared after the folder object and so destroyed before it: the file is closed by
            // the time the folder is removed, which Windows needs.
            QFile target(partial.FilePath());
            // A folder or file that cannot be created ends the fetch at once, without further
            // attempts.
            if (!partial.Make() || !target.open(QIODevice::WriteOnly)) {
                result.errorCode = DownloadTask::Result::ECode_Failed;
                result.detail = QStringLiteral("%1 cannot be written: %2").arg(localPath, target.errorString());
                return result;
            }
            const bool transferred =
                source->Download(fileId, target, QUuid::createUuid(),
                                 [this](quint64 done, quint64 total) { OnTransferProgress(done, total); });
            const qint64 received = target.size();
            // Writes are buffered, so a full disk may show only after Download has returned; the
            // stored error is checked as well as the flush.
            const bool flushed = target.flush() && target.error() == QFileDevice::NoError;
            // Closed before the rename, because Windows may refuse to move an open file.
            target.close();
            if (transferred && flushed && received == expected && !ShouldStop()) {
                QString error;
                if (partial.ReplaceDestination(error)) {
                    result.errorCode = DownloadTask::Result::ECode_Done;
                    result.detail.clear();
                    return result;
                }
                result.detail = QStringLiteral("%1 cannot be written: %2").arg(localPath, error);
            } else {
                result.detail = transferred ? QStringLiteral("received %1 of %2 bytes").arg(received).arg(expected)
                                            : QStringLiteral("the transfer failed");
            }
            result.errorCode = DownloadTask::Result::ECode_Failed;
        }
        // Turns the failure recorded above into a cancel when a stop was what broke the transfer
        // off.
        if (ShouldStop()) {
            result.errorCode = DownloadTask::Result::ECode_Canceled;
            return result;
        }
        // No pause follows the last attempt: three attempts have two pauses between them.
        if (attempt + 1 < limits.attemptsPerFile && !pause(limits.retryPauseMs)) {
            result.errorCode = DownloadTask::Result::ECode_Canceled;
            return result;
        }
    }
    return result;
}

void DownloadTaskPrivate::Body()
{
    // Held for the whole run, so the list cannot change under Transfer; SaveAs blocks until the
    // run is over.
    QWriteLocker locker(&filesLock);
    // Tested after the lock is obtained, since the job may have been cancelled while waiting for
    // it. The job state is not touched in that case.
    if (job.isCanceled())
        return;
    // Only a job whose mesh is in the cloud downloads; the end of any other
    // download (one already going for the job) must not move it.
    const bool moved = jobState && jobState->OnDownloadStarted();
    const EEnd end = Transfer();
    if (!moved)
        return;
    switch (end) {
    case EEnd::eArrived: (void)jobState->OnDownloadEnded(); break;
    case EEnd::eCanceled: (void)jobState->OnCancelled(); break;
    case EEnd::eFailed: (void)jobState->OnFailed(); break;
    }
}

// Under filesLock.
DownloadTaskPrivate::EEnd DownloadTaskPrivate::Transfer()
{
    // Without a sign-in no size is asked for and no per-file result is reported.
    if (!source->IsLoggedIn()) {
        task.SetErrorNumber(ITask::ETaskErrorCode_AuthenticationRequired);
        task.SetFailed();
        task.SetProgressText(DownloadTask::tr("Sign in to download the mesh."));
        return EEnd::eFailed;
    }
    QList<qint64> sizes;
    quint64 total = 0;
    bool stopped = false;
    for (const auto& file : qAsConst(files)) {
        // After a stop the remaining files get -1 without a query, which keeps sizes and files
        // matched by index.
        const qint64 size = stopped ? -1 : QuerySize(file.first, stopped);
        sizes.append(size);
        // Unknown sizes add nothing: 40, -1 and 60 make a total of 100.
        total += quint64(qMax<qint64>(0, size));
    }
    {
        QMutexLocker detailsLocker(&detailsMutex);
        details = DownloadTask::ProgressDetails();
        details.fileCount = files.size();
        details.bytesTotal = total;
        bytesBefore = 0;
    }
    bool canceled = stopped;
    bool signedOut = false;
    bool failed = false;
    for (int k = 0; k < files.size() && !canceled; ++k) {
        if (ShouldStop()) {
            canceled = true;
            break;
        }
        const QString localPath = files.at(k).second;
        QDir().mkpath(QFileInfo(localPath).absolutePath());
        SetFileNumber(k + 1);
        {
            QMutexLocker detailsLocker(&detailsMutex);
            details.filePercent = 0;
            ReportLocked();
        }
        const DownloadTask::Result result = Fetch(files.at(k).first, localPath, sizes.at(k));
        {
            QMutexLocker detailsLocker(&detailsMutex);
            // Added even when the fetch failed, so the next file starts from the right base and
            // the total is reached after the last one.
            bytesBefore += quint64(qMax<qint64>(0, sizes.at(k)));
            details.filePercent = 100;
            details.bytesDone = bytesBefore;
            ReportLocked();
        }
        // Only a cancel ends the loop. A file that failed or was refused for lack of a sign-in is
        // remembered, and the remaining files are still fetched.
        canceled = result.errorCode == DownloadTask::Result::ECode_Canceled;
        signedOut = signedOut || result.errorCode == DownloadTask::Result::ECode_SignedOut;
        failed = failed || result.errorCode == DownloadTask::Result::ECode_Failed;
        if (!canceled)
            job.reportResult(QVariant::fromValue(result));
    }
    if (!canceled && !signedOut && !failed) {
        // Called only when every file is in place; a false answer fails the run although the
        // downloads succeeded.
        failed = !task.OnFilesArrived();
        canceled = ShouldStop();
    }
    // A cancel takes precedence over a missing sign-in, and that over other failures, when several
    // apply.
    if (canceled) {
        task.SetErrorNumber(ITask::ETaskErrorCode_Canceled);
        task.SetFailed();
        return EEnd::eCanceled;
    }
    if (signedOut) {
        task.SetErrorNumber(ITask::ETaskErrorCode_AuthenticationRequired);
        task.SetFailed();
        return EEnd::eFailed;
    }
    if (failed) {
        task.SetErrorNumber(ITask::ETaskErrorCode_Unknown);
        task.SetFailed();
        return EEnd::eFailed;
    }
    return EEnd::eArrived;
}

DownloadTask::DownloadTask(std::shared_ptr<ICloudFileSource> source)
    : d(std::make_unique<DownloadTaskPrivate>(*this, std::move(source)))
{
    // The static makes the registration happen once per process, however many tasks are created.
    static const int registered = qRegisterMetaType<Result>("Kvl::Services::DownloadTask::Result");
    Q_UNUSED(registered)
}

DownloadTask::~DownloadTask()
{
    // The run uses this object and its private data, so it is ended before either is destroyed.
    d->job.CancelAndWait(-1);
}

void DownloadTask::SaveAs(const QList<QPair<QString, QString>>& files)
{
    QWriteLocker locker(&d->filesLock);
    d->files = files;
}

void DownloadTask::SetLimits(const Limits& limits)
{
    d->limits = limits;
}

void DownloadTask::SetPauseFunction(PauseFunction pause)
{
    // An empty function is ignored and the present one stays, so the run can call it unchecked.
    if (pause)
        d->pause = std::move(pause);
}

void DownloadTask::SetJobState(std::shared_ptr<MeshJobState> state)
{
    d->jobState = std::move(state);
}

std::shared_ptr<const MeshJobState> DownloadTask::JobState() const
{
    return d->jobState;
}

QFuture<QVariant> DownloadTask::GetFuture() const
{
    return d->job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> DownloadTask::GetSceneData() const
{
    return {};
}

DownloadTask::Result DownloadTask::ToResult(const QVariant& value)
{
    // A value of another type gives a default Result instead of an error.
    return value.canConvert<Result>() ? value.value<Result>() : Result();
}

bool DownloadTask::ToDetails(const QString& text, ProgressDetails& details)
{
    // Empty parts are kept so that details with an empty text still split into six.
    const QStringList parts = text.split(ITask::PROGRESS_STRING_SEPARATOR, Qt::KeepEmptyParts);
    if (parts.size() != 6)
        return false;
    // Fields are filled as they are parsed, so after a false return the details may be partly
    // overwritten and should not be used.
    details.text = parts.at(0);
    bool ok = false;
    int* const ints[] = {&details.filePercent, &details.fileNumber, &details.fileCount};
    for (int i = 0; i < 3; ++i) {
        *ints[i] = parts.at(1 + i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    quint64* const counts[] = {&details.bytesDone, &details.bytesTotal};
    for (int i = 0; i < 2; ++i) {
        *counts[i] = parts.at(4 + i).toULongLong(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

qint64 DownloadTask::GetEstimatedTimeInSec(qint64 bytes)
{
    // Assumes 1048576 bits per second: 10485760 bytes take 80 seconds. The division rounds down,
    // so fewer than 131072 bytes give 0.
    return bytes * 8 / 1048576;
}

QFuture<QVariant> DownloadTask::Run()
{
    // Set before the start because the run reports its progress as a percentage.
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

QThread* DownloadTask::GetThread() const
{
    // The thread this object belongs to as a QObject, which need not be the one the run works on.
    return thread();
}

// Accepts the files as they are; an override can do further work and return false to fail the run.
// It is called with the files lock held, so an override that calls SaveAs would deadlock.
bool DownloadTask::OnFilesArrived()
{
    return true;
}

} // namespace Kvl::Services
