/*
 * Queues record lines and writes them to the file of their day, moving to a numbered continuation
 * when the size limit is reached. Append starts a background job unless one is pending; the job,
 * Flush and Close all drain the queue through WritePending. The file mutex is taken before the
 * queue mutex, and code holding the queue mutex must not ask for the file mutex, or two threads
 * could deadlock.
 */
#include "UsageWriter.h"

#include "QantoLog.h"
#include "UsageFiles.h"

#include <Mavix/Core/Dispatch.h>

#include <QDateTime>
#include <QDir>

#include <utility>

namespace Qanto {
namespace {

// Travels with a queued job. The kernel drops unstarted jobs when it shuts
// down; the writer must then learn that no job is on its way any more.
class JobToken {
public:
    JobToken(std::shared_ptr<UsageWriter> writer, void (UsageWriter::*onDropped)())
        : m_writer(std::move(writer)), m_onDropped(onDropped)
    {}
    ~JobToken()
    {
        // The body runs before m_writer is released, so the writer is still alive for this call.
        if (!m_ran)
            ((*m_writer).*m_onDropped)();
    }
    JobToken(const JobToken&) = delete;
    JobToken& operator=(const JobToken&) = delete;

    UsageWriter& Writer() { return *m_writer; }
    void MarkRan() { m_ran = true; }

private:
    std::shared_ptr<UsageWriter> m_writer;
    void (UsageWriter::*m_onDropped)();
    std::atomic<bool> m_ran{false};
};

} // namespace

UsageWriter::UsageWriter(QString folder, int64_t rotationBytes, int retentionDays)
    : m_folder(std::move(folder)), m_retentionDays(retentionDays), m_rotationBytes(rotationBytes)
{}

// A queued job shares ownership of the writer, so this can't run while a job still needs it.
UsageWriter::~UsageWriter()
{
    Close();
}

bool UsageWriter::Open()
{
    if (!QDir().mkpath(m_folder)) {
        QantoLog(Mavix::Core::eLogError, QStringLiteral("cannot create the usage folder %1").arg(m_folder));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_fileMutex);
    SelectDay(QDateTime::currentDateTimeUtc().date());
    return true;
}

void UsageWriter::Append(QByteArray line, const QDate& day)
{
    bool schedule = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back({std::move(line), day});
        // The flag is read and set under the lock that guards the queue, so of several threads
        // appending at once only one schedules the job.
        schedule = !m_jobScheduled;
        m_jobScheduled = true;
    }
    if (schedule)
        ScheduleJob();
}

void UsageWriter::Flush()
{
    WritePending();
}

void UsageWriter::Close()
{
    WritePending();
    std::lock_guard<std::mutex> lock(m_fileMutex);
    m_file.close();
}

QString UsageWriter::CurrentFile() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_currentPath;
}

void UsageWriter::SetRotationBytes(int64_t bytes)
{
    // Atomic, so the caller needn't wait for a batch being written; the next line written sees the
    // new limit.
    m_rotationBytes = bytes;
}

// The writer must be owned by a shared_ptr, or shared_from_this() throws. JobToken can't be
// copied, so the lambda shares it, and its destructor runs when the last copy goes. A refused job
// is marked as run too: otherwise the token would clear m_jobScheduled on leaving, perhaps after
// another thread had set it again.
void UsageWriter::ScheduleJob()
{
    auto token = std::make_shared<JobToken>(shared_from_this(), &UsageWriter::OnJobDropped);
    const bool accepted = Mavix::Core::dispatchAsync(
        [token] {
            token->MarkRan();
            token->Writer().RunJob();
        },
        Mavix::Core::eQoSBackground);
    if (accepted)
        return;
    // Without the background class (the kernel has shut down) the caller
    // writes: slower for it, but nothing recorded is lost.
    token->MarkRan();
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        QantoLog(Mavix::Core::eLogWarning, QStringLiteral("the background queue refused the writer; writing inline"));
    RunJob();
}

void UsageWriter::RunJob()
{
    for (;;) {
        WritePending();
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Checking for an empty queue and clearing the flag share one lock. A line appended before
        // it is written by the next round; one appended after it finds the flag clear and
        // schedules a new job.
        if (m_queue.empty()) {
            m_jobScheduled = false;
            return;
        }
    }
}

void UsageWriter::OnJobDropped()
{
    // The queued lines stay for the next Append or Flush.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_jobScheduled = false;
}

void UsageWriter::WritePending()
{
    std::lock_guard<std::mutex> fileLock(m_fileMutex);
    std::deque<PendingLine> batch;
    {
        // Held only for the swap, so Append never waits for the disk.
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        batch.swap(m_queue);
    }
    for (const PendingLine& pending : batch)
        WriteLine(pending);
    if (m_file.isOpen() && !m_file.flush()) {
        QantoLog(Mavix::Core::eLogError, QStringLiteral("cannot write %1").arg(m_currentPath));
    }
}

void UsageWriter::WriteLine(const PendingLine& pending)
{
    // The line's own day counts, not the clock, so a line queued before midnight still goes to the
    // earlier day's file.
    if (pending.day != m_day)
        SelectDay(pending.day);
    if (!m_file.isOpen() && !OpenCurrentFile())
        return;
    // The extra byte is the line end. With a limit of 100 and 90 bytes in the file, a 9-byte line
    // fits exactly; a 10-byte line goes to the next file.
    const int64_t needed = pending.line.size() + 1;
    // A line larger than the limit still gets a file of its own.
    if (m_fileSize > 0 && m_fileSize + needed > m_rotationBytes) {
        ContinueInNextFile();
        if (!m_file.isOpen())
            return;
    }
    const int64_t written = m_file.write(pending.line + '\n');
    if (written > 0)
        m_fileSize += written;
    if (written != needed) {
        QantoLog(Mavix::Core::eLogError,
                 QStringLiteral("a usage record was lost writing %1: %2").arg(m_currentPath, m_file.errorString()));
    }
}

// Resumes at the day's last file, so a restart appends to it instead of starting another. The file
// is only opened for the first line, so a session without records creates none.
void UsageWriter::SelectDay(const QDate& day)
{
    m_file.close();
    m_day = day;
    m_index = UsageFiles::LastIndexOfDay(m_folder, day);
    m_currentPath = QDir(m_folder).filePath(UsageFiles::FileName(day, m_index));
    UsageFiles::DeleteExpired(m_folder, day, m_retentionDays);
}

bool UsageWriter::OpenCurrentFile()
{
    m_file.setFileName(m_currentPath);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // Counts what earlier sessions wrote, so the limit applies to the whole file.
        m_fileSize = m_file.size();
        return true;
    }
    QantoLog(Mavix::Core::eLogError,
             QStringLiteral("cannot open %1, a usage record was lost: %2").arg(m_currentPath, m_file.errorString()));
    return false;
}

void UsageWriter::ContinueInNextFile()
{
    m_file.close();
    ++m_index;
    m_currentPath = QDir(m_folder).filePath(UsageFiles::FileName(m_day, m_index));
    // On failure the file stays closed and the index advanced; the next line tries the same name
    // again.
    OpenCurrentFile();
}

} // namespace Qanto
