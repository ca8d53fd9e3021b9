/*
 * Uploads a list of photos through a cloud sink on several threads and records how each one ended.
 * Run starts the job, whose Body settles sign-in, folder and totals, fills a queue and starts the
 * workers; a worker takes an index, obtains a permit shared by the process and lets UploadFile try
 * until the photo arrives, is given up or the run stops. An arrival passes through OnUploaded,
 * which journals it before progress and signals tell of it. Sources and destination must be set
 * before Run, because the run holds sourceLock for writing until its workers have ended.
 */
#include "UploadTask.h"

#include "AutoRetryTask.h"
#include "TaskJob.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/ICloudFileSink.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/MeshJobState.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <common_util/ConfigKeys.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QThread>
#include <QUuid>
#include <QWaitCondition>
#include <QWriteLocker>

#include <memory>
#include <utility>
#include <vector>

namespace Kvl::Services {

ICloudFileSink::~ICloudFileSink() = default;

IUploadJournal::~IUploadJournal() = default;

UploadTask::Result::~Result() = default;

UploadTask::ProgressDetails::~ProgressDetails() = default;

namespace {

void LogUpload(Mavix::Core::ELogSeverity severity, const QString& text)
{
    AppServiceLog(severity, QStringLiteral("UploadTask: ") + text);
}

// Permits for transfers in flight, shared by every upload task.
class TransferPermits {
public:
    // Made on first use, with the configured limit: a changed setting takes
    // effect at the next start.
    static TransferPermits& Instance()
    {
        static TransferPermits permits(ConfiguredLimit());
        return permits;
    }
    void SetLimit(int value)
    {
        QMutexLocker locker(&mutex);
        // At least 1: with a limit of 0, Acquire would wait until its run stops.
        limit = qMax(1, value);
        // A raised limit can admit several waiters at once. A lowered one takes no permit back:
        // with 4 in use and a new limit of 2, the next Acquire waits until three transfers have
        // ended.
        freed.wakeAll();
    }
    int Limit()
    {
        QMutexLocker locker(&mutex);
        return limit;
    }
    // False when stop() turned true before a permit was free.
    bool Acquire(const std::function<bool()>& stop)
    {
        QMutexLocker locker(&mutex);
        while (inUse >= limit) {
            if (stop())
                return false;
            // The timeout makes the loop ask stop() again, since neither a cancel nor the
            // application's quit wakes this condition.
            freed.wait(&mutex, 50);
        }
        ++inUse;
        return true;
    }
    void Release()
    {
        QMutexLocker locker(&mutex);
        --inUse;
        freed.wakeOne();
    }

private:
    explicit TransferPermits(int configured) : limit(qMax(1, configured)) {}

    static int ConfiguredLimit()
    {
        return ApplicationService::GetInstance().GetConfigManager().GetIntValue(
            Kvl::Utilities::CFG_ELEM_UPLOAD_CONNECTION_LIMIT,
            Kvl::Utilities::CFG_ELEM_UPLOAD_CONNECTION_LIMIT_DEFAULT_VALUE, IConfigManager::eSystemSettings);
    }

    QMutex mutex;
    QWaitCondition freed;
    int limit;
    int inUse = 0;
};

} // namespace

// Writes six fixed fields, and the file list as a seventh only when there is an entry for it.
// ToDetails reads the fields by position, so the order must change in both places together.
QString UploadTask::ProgressDetails::ToText() const
{
    QStringList parts = {description,
                         QString::number(percent),
                         QString::number(uploadedFileCount),
                         QString::number(fileCount),
                         QString::number(uploadedBytes),
                         QString::number(totalBytes)};
    if (!filePercents.isEmpty()) {
        QStringList entries;
        for (auto it = filePercents.cbegin(); it != filePercents.cend(); ++it)
            entries << it.key() + ITask::PROGRESS_FILEPATH_PROGRESS_SEPARATOR + QString::number(it.value());
        parts << entries.join(ITask::PROGRESS_FILEENTRY_SEPARATOR);
    }
    return parts.join(ITask::PROGRESS_STRING_SEPARATOR);
}

// The state and the steps of a run, used by the task's thread, the job and the upload threads.
// pauseMutex, progressMutex and queueMutex are each taken with neither of the others held; keep it
// so, and no lock order between them is needed.
class UploadTaskPrivate {
public:
    UploadTaskPrivate(UploadTask& task, std::shared_ptr<ICloudFileSink> sink, std::shared_ptr<IUploadJournal> journal)
        : task(task), sink(std::move(sink)), journal(std::move(journal)), job([this](TaskJob&) {
              jobState->OnUploadStarted();
              Body();
              EndJobState();
          })
    {
        pause = [this](int ms) { return PauseInSlices(ms); };
    }

    UploadTask& task;
    std::shared_ptr<ICloudFileSink> sink;
    std::shared_ptr<IUploadJournal> journal;
    UploadTask::Limits limits;
    UploadTask::PauseFunction pause;
    // Where the job stands; shared with its mesh task when one follows.
    std::shared_ptr<MeshJobState> jobState = std::make_shared<MeshJobState>();
    bool meshFollows = false;

    // Guards the members from sources to folderId. Body holds it for writing during the whole run,
    // which is why the upload threads read them without locking: taking it there would block for
    // good, as Body waits for those threads.
    mutable QReadWriteLock sourceLock;
    QStringList sources;
    QList<int> pending;
    std::shared_ptr<Kvl::Data::ISceneData> sceneData;
    QUrl destination;
    bool rename = true;
    QString folderId;

    // Pause state and the waiters for a resume.
    mutable QMutex pauseMutex;
    QWaitCondition resumed;
    bool paused = false;

    // Transfers in flight and the progress, shared by the upload threads.
    QMutex progressMutex;
    QMap<QUuid, QString> transfers;
    // Bytes sent so far by each running attempt. The entry goes when the attempt ends, so bytes of
    // a failed attempt stop counting.
    QMap<QUuid, quint64> transferBytes;
    QList<QUuid> abortedTransfers;
    UploadTask::ProgressDetails details;
    // Sizes of the photos that have arrived, including those not pending when the run began.
    quint64 confirmedBytes = 0;
    // The last report the task's own signals carried, and when.
    int announcedValue = -1;
    QElapsedTimer announcedAt;

    // The queue of the run's files and how they ended.
    QMutex queueMutex;
    // Indices into sources that no worker has taken yet.
    QList<int> queue;
    bool anyUnreadable = false;
    bool anyRetriesUsedUp = false;
    // The storage has no room: no retry helps, and no other photo is sent.
    bool refusedForRoom = false;
    QString roomMessage;
    // A photo larger than the storage takes in one upload: neither.
    bool refusedAsTooLarge = false;
    QString sizeMessage;

    // Last: its run ends before the members above go.
    mutable TaskJob job;

    bool ShouldStop() const { return job.isCanceled() || AutoRetryTask::ApplicationQuitting(); }

    // The default pause between attempts. It sleeps at most 50 ms at a time so that a stop is
    // noticed soon: 120 ms become about 50, 50 and 20. A negative time counts as 0 and only asks
    // whether to stop.
    bool PauseInSlices(int ms)
    {
        const QDeadlineTimer deadline(qMax(0, ms));
        while (!deadline.hasExpired()) {
            if (ShouldStop())
                return false;
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
        }
        return !ShouldStop();
    }

    bool IsPaused() const
    {
        QMutexLocker locker(&pauseMutex);
        return paused;
    }

    // True when the task was paused and has been resumed (or should stop).
    bool WaitWhilePaused()
    {
        QMutexLocker locker(&pauseMutex);
        if (!paused)
            return false;
        // A cancel or quit does not wake resumed, so the wait is cut into 50 ms pieces to notice
        // them.
        while (paused && !ShouldStop())
            resumed.wait(&pauseMutex, 50);
        return true;
    }

    // Under progressMutex.
    void ReportLocked(bool final = false)
    {
        quint64 inFlight = 0;
        for (quint64 bytes : qAsConst(transferBytes))
            inFlight += bytes;
        // Arrived photos count with their full size, running ones with what they have sent. With
        // 300 bytes confirmed, 100 in flight and 1000 in total, the value is 40.
        details.uploadedBytes = confirmedBytes + inFlight;
        int value =
            details.totalBytes == 0 ? 0 : int(double(details.uploadedBytes) / double(details.totalBytes) * 100.0);
        if (final) {
            value = 100;
            details.percent = 100;
        } else if (value >= 100) {
            // 100 is kept for the final report of a run in which nothing failed, so all bytes sent
            // still shows 99.
            value = 99;
        }
        const QString text = details.ToText();
        job.setProgressValueAndText(value, text);
        AnnounceLocked(value, text);
    }

    // The task's own signals carry what its future reports, as its future
    // does: a value that grew, not more often than kAnnouncesPerSecond but
    // the last, nothing once cancelled.
    void AnnounceLocked(int value, const QString& text)
    {
        static constexpr int kAnnouncesPerSecond = 25;
        if (job.isCanceled() || value <= announcedValue)
            return;
        // At 25 a second, reports less than 40 ms after the last announced one are dropped. The
        // value 100 passes regardless, or the end could go unannounced.
        if (value < 100 && announcedAt.isValid() && announcedAt.elapsed() < 1000 / kAnnouncesPerSecond)
            return;
        announcedValue = value;
        announcedAt.start();
        // Called with progressMutex held: a slot run directly from here must not call Pause or
        // Resume, which lock the same non-recursive mutex.
        task.SetProgressValue(value);
        task.SetProgressText(text);
    }

    void OnTransferProgress(const QUuid& id, const QString& path, quint64 done, quint64 total)
    {
        QMutexLocker locker(&progressMutex);
        // A late callback of an attempt that ForgetTransfer already removed must not bring its
        // bytes back into the sum.
        if (!transfers.contains(id))
            return;
        transferBytes[id] = done;
        // This is the percentage of the photo that reported last, while the value computed in
        // ReportLocked covers the whole run.
        details.percent = total == 0 ? 0 : int(double(done) / double(total) * 100.0);
        details.filePercents[path] = details.percent;
        ReportLocked();
    }

    void ForgetTransfer(const QUuid& id)
    {
        QMutexLocker locker(&progressMutex);
        transfers.remove(id);
        transferBytes.remove(id);
        abortedTransfers.removeAll(id);
    }

    // True (the photo announced, `result` filled) when the folder holds a
    // file of the photo's name and size: sent by an earlier try whose answer was lost.
    bool FoundInFolder(const QString& path, const QFileInfo& info, UploadTask::Result& result)
    {
        QString existingId;
        // No file has the size -1, so a sink that leaves the size unset cannot produce a match.
        qint64 existingSize = -1;
        if (!sink->FindFile(info.fileName(), folderId, existingId, existingSize) || existingId.isEmpty()
            || existingSize != info.size())
            return false;
        OnUploaded(path, existingId, info.size());
        result.code = UploadTask::Result::ECode_Uploaded;
        result.remoteFileId = existingId;
        result.detail.clear();
        return true;
    }

    void Body();
    // The quit leaves the job where it stood: it resumes at the next start.
    void EndJobState()
    {
        // The order matters. Body marks a run ended by the quit as failed too, so the quit must be
        // tested before Failed(), or the job would be recorded as failed instead of left to
        // resume.
        if (job.isCanceled())
            jobState->OnCancelled();
        else if (AutoRetryTask::ApplicationQuitting())
            return;
        else if (task.Failed())
            jobState->OnFailed();
        else
            jobState->OnUploadEnded(meshFollows);
    }
    void Worker();
    UploadTask::Result UploadFile(const QString& path);
    void OnUploaded(const QString& path, const QString& fileId, qint64 size);
};

void UploadTaskPrivate::Body()
{
    QWriteLocker locker(&sourceLock);
    if (job.isCanceled())
        return;
    // The outcome flags belong to one run; left over from an earlier run of the same task, they
    // would fail this one.
    anyUnreadable = false;
    anyRetriesUsedUp = false;
    refusedForRoom = false;
    roomMessage.clear();
    refusedAsTooLarge = false;
    sizeMessage.clear();
    if (!sink->IsLoggedIn()) {
        task.SetErrorNumber(ITask::ETaskErrorCode_AuthenticationRequired);
        task.SetFailed();
        task.SetProgressText(UploadTask::tr("Sign in to upload the photos."));
        return;
    }
    folderId.clear();
    const QString folderName = destination.toString();
    // An empty destination skips this step and leaves folderId empty. A folder reported as made
    // but without an id counts as refused, since the uploads need the id.
    if (!folderName.isEmpty() && (!sink->FindOrCreateFolder(folderName, rename, folderId) || folderId.isEmpty())) {
        LogUpload(Mavix::Core::eLogError, QStringLiteral("the cloud folder %1 cannot be made").arg(folderName));
        task.SetErrorNumber(ITask::ETaskErrorCode_ContentAccessDenied);
        task.SetFailed();
        task.SetProgressText(UploadTask::tr("The cloud storage refused the folder for the photos."));
        return;
    }
    // The photos' folder reaches the job's parameters on the task's thread,
    // before the next member of the group starts there.
    if (sceneData) {
        // The lambda owns copies of the scene pointer and the id, so it does not depend on the run
        // still going on. With the task as context, Qt drops the call if the task is destroyed
        // first.
        QMetaObject::invokeMethod(
            &task,
            [scene = sceneData, id = folderId] {
                if (const auto parameters = scene->GetCreationParams())
                    parameters->folderId = id;
            },
            Qt::QueuedConnection);
    }

    // Drops indices outside the list and repeats, so that no photo is queued twice: with 3
    // sources, 0, 2, 2, 7 becomes 0, 2.
    QList<int> valid;
    for (int index : qAsConst(pending)) {
        if (index >= 0 && index < sources.size() && !valid.contains(index))
            valid << index;
    }
    quint64 total = 0;
    // Photos that are not to be sent count as already there. With sizes 100, 300 and 600 and only
    // the last one queued, before is 400 of 1000 and the run starts at 40 percent.
    quint64 before = 0;
    for (int i = 0; i < sources.size(); ++i) {
        const quint64 size = quint64(qMax<qint64>(0, QFileInfo(sources.at(i)).size()));
        total += size;
        if (!valid.contains(i))
            before += size;
    }
    {
        QMutexLocker progressLocker(&progressMutex);
        details = UploadTask::ProgressDetails();
        details.fileCount = sources.size();
        details.uploadedFileCount = sources.size() - pending.size();
        details.totalBytes = total;
        details.percent = total == 0 ? 0 : int(double(before) / double(total) * 100.0);
        confirmedBytes = before;
        // Below every real value and with no valid time, so the first report of the run is
        // announced even if it is 0.
        announcedValue = -1;
        announcedAt.invalidate();
        transfers.clear();
        transferBytes.clear();
        ReportLocked();
    }
    {
        QMutexLocker queueLocker(&queueMutex);
        queue = valid;
    }
    // No more threads than files: 2 files under a limit of 4 get 2 threads. The number stays fixed
    // for the run; a limit lowered later still takes effect through the permits. With nothing to
    // send no thread starts, and the run goes straight to its final report.
    const int workers = qMin(valid.size(), TransferPermits::Instance().Limit());
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back(QThread::create([this] { Worker(); }));
        threads.back()->start();
    }
    // The threads must have ended before their QThread objects are destroyed. From here on no
    // worker is left, so the outcome flags are read without queueMutex.
    for (auto& thread : threads)
        thread->wait();

    if (!ShouldStop()) {
        QMutexLocker progressLocker(&progressMutex);
        ReportLocked(!anyUnreadable && !anyRetriesUsedUp && !refusedForRoom && !refusedAsTooLarge);
    }
    // Only the first case that holds sets the error, so a full storage hides an unreadable photo
    // in the same run.
    if (AutoRetryTask::ApplicationQuitting() && !job.isCanceled()) {
        task.SetErrorNumber(ITask::ETaskErrorCode_Canceled);
        task.SetFailed();
    } else if (refusedForRoom) {
        task.SetErrorNumber(ITask::ETaskErrorCode_ContentAccessDenied);
        task.SetFailed();
        task.SetProgressText(roomMessage.isEmpty()
                                 ? UploadTask::tr("The cloud storage has no room for the photos.")
                                 : UploadTask::tr("The cloud storage has no room for the photos: %1").arg(roomMessage));
    } else if (refusedAsTooLarge) {
        task.SetErrorNumber(ITask::ETaskErrorCode_ContentAccessDenied);
        task.SetFailed();
        task.SetProgressText(
            sizeMessage.isEmpty()
                ? UploadTask::tr("A photo is larger than the cloud storage takes in one upload.")
                : UploadTask::tr("A photo is larger than the cloud storage takes in one upload: %1").arg(sizeMessage));
    } else if (anyUnreadable) {
        task.SetErrorNumber(ITask::ETaskErrorCode_ContentNotFound);
        task.SetFailed();
        task.SetProgressText(UploadTask::tr("A photo cannot be read."));
    } else if (anyRetriesUsedUp) {
        task.SetErrorNumber(ITask::ETaskErrorCode_RetryLimitExceeded);
        task.SetFailed();
        task.SetProgressText(UploadTask::tr("The cloud storage did not take every photo; try again later."));
    }
}

// Runs on each upload thread until the queue is empty or the run should stop. Photos still queued
// at a stop get no result.
void UploadTaskPrivate::Worker()
{
    for (;;) {
        int index = -1;
        {
            QMutexLocker locker(&queueMutex);
            if (queue.isEmpty() || ShouldStop())
                return;
            index = queue.takeFirst();
        }
        // A file queued while the task is paused waits before it starts.
        WaitWhilePaused();
        if (ShouldStop())
            return;
        // One permit covers the photo with all its attempts and the pauses between them. When
        // Acquire returns false none was taken, so there is nothing to release.
        if (!TransferPermits::Instance().Acquire([this] { return ShouldStop(); }))
            return;
        const UploadTask::Result result = UploadFile(sources.at(index));
        TransferPermits::Instance().Release();
        // Results come in the order in which photos end, not in source order; localFilePath tells
        // which photo one belongs to.
        job.reportResult(QVariant::fromValue(result));
    }
}

// Checks the file, looks for it in the folder, then tries up to attemptsPerFile times. With the
// default limits that is 10 attempts with 9 pauses of 15 s between them, 135 s of waiting besides
// the transfers. The code stays ECode_Failed unless a branch sets another one.
UploadTask::Result UploadTaskPrivate::UploadFile(const QString& path)
{
    UploadTask::Result result;
    result.localFilePath = path;
    result.code = UploadTask::Result::ECode_Failed;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        result.detail = QStringLiteral("%1 cannot be read").arg(path);
        LogUpload(Mavix::Core::eLogError, result.detail);
        QMutexLocker locker(&queueMutex);
        anyUnreadable = true;
        return result;
    }
    // Sent by a run that ended before it could keep the photo: found again.
    if (FoundInFolder(path, info, result))
        return result;
    int pauseMs = limits.retryPauseMs;
    for (int attempt = 0; attempt < limits.attemptsPerFile; ++attempt) {
        if (WaitWhilePaused())
            pauseMs = limits.retryAfterResumeMs;
        if (ShouldStop()) {
            result.code = UploadTask::Result::ECode_Canceled;
            return result;
        }
        // A new id for each attempt keeps late progress of an earlier one apart and lets Pause
        // abort exactly the running transfer.
        const QUuid id = QUuid::createUuid();
        {
            QMutexLocker locker(&progressMutex);
            transfers.insert(id, path);
            transferBytes.insert(id, 0);
            details.filePercents[path] = 0;
        }
        // Pause sets its flag before it lists the transfers. One registered after that listing was
        // missed by it, but then sees the flag here and is cancelled all the same.
        if (IsPaused())
            sink->CancelUpload(id);
        QString fileId;
        bool uploaded = false;
        // Without a session the attempt is used up without a transfer, and the next one asks again
        // after the pause.
        if (sink->SilentLogin()) {
            uploaded = sink->Upload(
                path, folderId, id,
                [this, id, path](quint64 done, quint64 total) { OnTransferProgress(id, path, done, total); }, fileId);
        } else {
            LogUpload(Mavix::Core::eLogError,
                      QStringLiteral("signed out while uploading %1, attempt %2").arg(path).arg(attempt));
        }
        // Must come before OnUploaded: a photo still listed as in flight would be counted twice
        // once its size is added to confirmedBytes.
        ForgetTransfer(id);
        // Success without a file id is not taken as an arrival; the folder search below may still
        // find the photo and its id.
        if (uploaded && !fileId.isEmpty()) {
            OnUploaded(path, fileId, info.size());
            result.code = UploadTask::Result::ECode_Uploaded;
            result.remoteFileId = fileId;
            return result;
        }
        QString serverMessage;
        if (!uploaded && sink->UploadRefusedForRoom(serverMessage)) {
            result.detail = QStringLiteral("the cloud storage has no room for %1: %2").arg(path, serverMessage);
            LogUpload(Mavix::Core::eLogError, result.detail);
            // Emptying the queue keeps the workers from starting further photos, while transfers
            // already running go on to their own end.
            QMutexLocker locker(&queueMutex);
            refusedForRoom = true;
            roomMessage = serverMessage;
            queue.clear();
            return result;
        }
        if (!uploaded && sink->UploadRefusedAsTooLarge(serverMessage)) {
            result.detail = QStringLiteral("the cloud storage refused %1 as too large: %2").arg(path, serverMessage);
            LogUpload(Mavix::Core::eLogError, result.detail);
            QMutexLocker locker(&queueMutex);
            refusedAsTooLarge = true;
            sizeMessage = serverMessage;
            queue.clear();
            return result;
        }
        if (ShouldStop()) {
            result.code = UploadTask::Result::ECode_Canceled;
            return result;
        }
        // The connection may have ended after the storage kept the photo, before its answer.
        if (FoundInFolder(path, info, result))
            return result;
        if (IsPaused())
            continue; // waits for the resume, then tries again soon
        // No pause follows the last attempt. A pause that returns false means the run should stop,
        // so the photo ends as cancelled rather than failed.
        if (attempt + 1 < limits.attemptsPerFile && !pause(pauseMs)) {
            result.code = UploadTask::Result::ECode_Canceled;
            return result;
        }
    }
    result.detail = QStringLiteral("%1 was refused %2 times").arg(path).arg(limits.attemptsPerFile);
    LogUpload(Mavix::Core::eLogError, result.detail);
    QMutexLocker locker(&queueMutex);
    anyRetriesUsedUp = true;
    return result;
}

// Runs on the upload thread, for a photo just sent and for one found in the folder alike. Slots
// connected directly to the signals below therefore run on that thread too.
void UploadTaskPrivate::OnUploaded(const QString& path, const QString& fileId, qint64 size)
{
    // A journal that cannot record the photo is only logged: the photo is in the storage and still
    // counts as uploaded.
    if (journal && !journal->RecordUploaded(path, fileId, folderId))
        LogUpload(Mavix::Core::eLogError, QStringLiteral("the upload of %1 could not be kept").arg(path));
    {
        QMutexLocker locker(&progressMutex);
        confirmedBytes += quint64(qMax<qint64>(0, size));
        ++details.uploadedFileCount;
        details.filePercents[path] = 100;
        ReportLocked();
    }
    if (sceneData) {
        // Queued to the task's thread, so the scene data is changed there and not by several
        // upload threads at once. Scene data of another type is left alone.
        QMetaObject::invokeMethod(
            &task,
            [scene = sceneData, path, fileId] {
                if (auto* photos = dynamic_cast<CachedPhotoSceneData*>(scene.get()))
                    photos->SetUploadFileId(path, fileId);
            },
            Qt::QueuedConnection);
    }
    emit task.FileUploaded(path);
    task.SetLocalAndRemoteFileMap(path, QFileInfo(path).fileName(), fileId, folderId);
}

UploadTask::UploadTask(std::shared_ptr<ICloudFileSink> sink, std::shared_ptr<IUploadJournal> journal)
    : d(std::make_unique<UploadTaskPrivate>(*this, std::move(sink), std::move(journal)))
{
    // Registered once per process; queued connections that carry a Result need the type known by
    // this name.
    static const int registered = qRegisterMetaType<Result>("Kvl::Services::UploadTask::Result");
    Q_UNUSED(registered)
}

// Resume first takes back this task's aborts at the sink and wakes paused workers. The job is then
// waited for while the members still exist, because its threads use them.
UploadTask::~UploadTask()
{
    Resume();
    d->job.CancelAndWait(-1);
}

void UploadTask::ClearSourceUrls()
{
    QWriteLocker locker(&d->sourceLock);
    d->sources.clear();
    d->pending.clear();
}

// Only the listed indices are sent; the other files count as already uploaded. With 3 files in the
// list, adding 2 with the index 4 sends just the second of them.
void UploadTask::AddSourceUrls(const QStringList& files, const QList<int>& pendingIndices)
{
    QWriteLocker locker(&d->sourceLock);
    d->sources << files;
    d->pending << pendingIndices;
}

// Marks each added file as pending. The index is taken before the file is appended: with 3 files
// in the list, two more get 3 and 4.
void UploadTask::AddSourceUrls(const QStringList& files)
{
    QWriteLocker locker(&d->sourceLock);
    for (const QString& file : files) {
        d->pending << d->sources.size();
        d->sources << file;
    }
}

void UploadTask::SetSourceSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    QWriteLocker locker(&d->sourceLock);
    d->sceneData = std::move(sceneData);
}

// During a run this waits until the run has ended. It must not be called from a slot that runs
// directly on an upload thread, since the run waits for that thread in turn.
QStringList UploadTask::GetSourceUrls() const
{
    QReadLocker locker(&d->sourceLock);
    return d->sources;
}

void UploadTask::SetDestinationFolderUrl(const QUrl& url)
{
    QWriteLocker locker(&d->sourceLock);
    d->destination = url;
}

void UploadTask::SetRenameExistingDestinationFolder(bool rename)
{
    QWriteLocker locker(&d->sourceLock);
    d->rename = rename;
}

bool UploadTask::RenameExistingDestinationFolder() const
{
    QReadLocker locker(&d->sourceLock);
    return d->rename;
}

void UploadTask::SetLocalAndRemoteFileMap(const QString& localFilePath, const QString& cloudFileName,
                                          const QString& cloudFileId, const QString& cloudFolderId)
{
    emit MapFile(localFilePath, cloudFileName, cloudFileId, cloudFolderId);
}

// Takes no lock although the upload threads read the limits, so it belongs before the run.
void UploadTask::SetLimits(const Limits& limits)
{
    d->limits = limits;
}

// An empty function is ignored and the pause in use stays, so there is always one to call.
void UploadTask::SetPauseFunction(PauseFunction pause)
{
    if (pause)
        d->pause = std::move(pause);
}

// A null state keeps the task's own, so the job always has one to report to.
void UploadTask::SetJobState(std::shared_ptr<MeshJobState> state, bool meshFollows)
{
    if (state)
        d->jobState = std::move(state);
    d->meshFollows = meshFollows;
}

std::shared_ptr<const MeshJobState> UploadTask::JobState() const
{
    return d->jobState;
}

// Waits for a running upload like GetSourceUrls; during the run, MapFile carries the folder id
// with each photo.
QString UploadTask::DestinationFolderId() const
{
    QReadLocker locker(&d->sourceLock);
    return d->folderId;
}

QFuture<QVariant> UploadTask::GetFuture() const
{
    return d->job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> UploadTask::GetSceneData() const
{
    return d->sceneData;
}

bool UploadTask::IsPaused() const
{
    return d->IsPaused();
}

// Sets the flag first, so that no worker starts an attempt unnoticed, then aborts what is running.
// The sink is called after progressMutex is released, because progress callbacks need that mutex.
void UploadTask::Pause()
{
    {
        QMutexLocker locker(&d->pauseMutex);
        d->paused = true;
    }
    QList<QUuid> active;
    {
        QMutexLocker locker(&d->progressMutex);
        active = d->transfers.keys();
        d->abortedTransfers << active;
    }
    for (const QUuid& id : qAsConst(active))
        d->sink->CancelUpload(id);
}

void UploadTask::Resume()
{
    // Only this task's aborts are taken back; other tasks stay paused.
    QList<QUuid> aborted;
    {
        QMutexLocker locker(&d->progressMutex);
        // The swap empties the list under the lock, so an abort is taken back once even if Resume
        // is called again.
        aborted.swap(d->abortedTransfers);
    }
    for (const QUuid& id : qAsConst(aborted))
        d->sink->RestoreUpload(id);
    // The flag falls only after the aborts are taken back, so waiting workers start again with the
    // sink already restored. All are woken, since several may wait.
    QMutexLocker locker(&d->pauseMutex);
    d->paused = false;
    d->resumed.wakeAll();
}

void UploadTask::SetParallelUploadLimit(int limit)
{
    TransferPermits::Instance().SetLimit(limit);
}

int UploadTask::ParallelUploadLimit()
{
    return TransferPermits::Instance().Limit();
}

// Assumes 1048576 bits a second and rounds down: 10485760 bytes give 80 s, 100000 bytes give 0.
qint64 UploadTask::GetEstimatedTimeInSec(qint64 bytes)
{
    return bytes * 8 / 1048576;
}

// A value of another type gives a default Result; its empty localFilePath tells it from the result
// of a photo.
UploadTask::Result UploadTask::ToResult(const QVariant& value)
{
    return value.canConvert<Result>() ? value.value<Result>() : Result();
}

// The reverse of ToText. Fields are stored as they are read, so after false the details may be
// partly overwritten.
bool UploadTask::ToDetails(const QString& text, ProgressDetails& details)
{
    // Empty parts are kept because the description may be empty and must still hold its place.
    // Text without a file list has six parts and is refused by the count below.
    const QStringList parts = text.split(ITask::PROGRESS_STRING_SEPARATOR, Qt::KeepEmptyParts);
    if (parts.size() != 7)
        return false;
    details.description = parts.at(0);
    bool ok = false;
    int* const ints[] = {&details.percent, &details.uploadedFileCount, &details.fileCount};
    for (int i = 0; i < 3; ++i) {
        *ints[i] = parts.at(1 + i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    quint64* const counts[] = {&details.uploadedBytes, &details.totalBytes};
    for (int i = 0; i < 2; ++i) {
        *counts[i] = parts.at(4 + i).toULongLong(&ok, 10);
        if (!ok)
            return false;
    }
    details.filePercents.clear();
    for (const QString& entry : parts.at(6).split(ITask::PROGRESS_FILEENTRY_SEPARATOR, Qt::KeepEmptyParts)) {
        const QStringList fields = entry.split(ITask::PROGRESS_FILEPATH_PROGRESS_SEPARATOR, Qt::KeepEmptyParts);
        if (fields.size() != 2)
            return false;
        const int percent = fields.at(1).toInt(&ok, 10);
        if (!ok)
            return false;
        details.filePercents[fields.at(0)] = percent;
    }
    return true;
}

// The range must match ReportLocked, which reports percentages from 0 to 100.
QFuture<QVariant> UploadTask::Run()
{
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

// The thread the task object belongs to, where the queued scene data changes run; not one of the
// upload threads.
QThread* UploadTask::GetThread() const
{
    return thread();
}

} // namespace Kvl::Services
