#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace Qanto {

// Puts record lines into the day's file in the order they were appended.
// Append only queues the line and returns; one job at a time on the kernel's
// background class writes the queue down, so the order holds across threads.
// Taking a batch off the queue and writing it happen under one lock, which is
// what lets Flush write the rest on the caller's thread without reordering.
class UsageWriter : public std::enable_shared_from_this<UsageWriter> {
public:
    UsageWriter(QString folder, int64_t rotationBytes, int retentionDays);
    ~UsageWriter();

    UsageWriter(const UsageWriter&) = delete;
    UsageWriter& operator=(const UsageWriter&) = delete;

    // Deletes the expired files and selects today's file. False when the
    // folder cannot be created.
    bool Open();
    // The line goes to the file of the given (UTC) day.
    void Append(QByteArray line, const QDate& day);
    // Every line appended before the call is written and handed to the OS.
    void Flush();
    // Flush, then close the file.
    void Close();

    QString CurrentFile() const;
    void SetRotationBytes(int64_t bytes);

private:
    struct PendingLine {
        QByteArray line;
        QDate day;
    };

    void ScheduleJob();
    void RunJob();
    void OnJobDropped();
    void WritePending();
    void WriteLine(const PendingLine& pending);
    void SelectDay(const QDate& day);
    bool OpenCurrentFile();
    void ContinueInNextFile();

    const QString m_folder;
    const int m_retentionDays;
    std::atomic<int64_t> m_rotationBytes;

    std::mutex m_queueMutex;
    std::deque<PendingLine> m_queue;
    bool m_jobScheduled = false;

    // Guards everything below, held while a batch is written.
    mutable std::mutex m_fileMutex;
    QDate m_day;
    int m_index = 0;
    QString m_currentPath;
    QFile m_file;
    int64_t m_fileSize = 0; // without asking the file, which would flush it
};

} // namespace Qanto
