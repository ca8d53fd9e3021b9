/*
 * Finds crash dumps left in a folder and passes them, oldest first, to a registered handler.
 * SubmitPending copies the handler, deletes files past the age limit, collects the dumps that
 * still have a sidecar and calls the handler on each. The sidecar is the only record of what is
 * still to be sent: it goes when the handler returns true and stays otherwise, so the dump is
 * offered again on a later pass.
 */
#include "CrashDumpHandOver.h"

#include "Mavix/Core/ILogger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace Mavix::Core {
namespace {

constexpr int kMaxAgeDays = 30;
const QString kDumpSuffix = QStringLiteral(".dmp");
const QString kSidecarSuffix = QStringLiteral(".pending");

int RemoveExpiredFiles(const QDir& folder)
{
    const QDateTime oldestKept = QDateTime::currentDateTimeUtc().addDays(-kMaxAgeDays);
    int removed = 0;
    const QFileInfoList files = folder.entryInfoList(
        {QStringLiteral("*") + kDumpSuffix, QStringLiteral("*") + kDumpSuffix + kSidecarSuffix}, QDir::Files);
    for (const QFileInfo& file : files) {
        // Dump and sidecar are judged by their own modification times, pending or not, and only
        // files really deleted are counted.
        if (file.lastModified().toUTC() < oldestKept && QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

// Dumps whose sidecar is present, oldest first. A sidecar without its dump is
// stale and removed.
QFileInfoList PendingDumps(const QDir& folder, ILogger& logger)
{
    QFileInfoList dumps;
    const QFileInfoList sidecars =
        folder.entryInfoList({QStringLiteral("*") + kDumpSuffix + kSidecarSuffix}, QDir::Files);
    for (const QFileInfo& sidecar : sidecars) {
        // Cuts the 8 characters of the suffix: "a.dmp.pending" becomes "a.dmp".
        const QString dumpPath = sidecar.absoluteFilePath().chopped(kSidecarSuffix.size());
        const QFileInfo dump(dumpPath);
        if (dump.isFile()) {
            dumps.append(dump);
            continue;
        }
        logger.LogText(eLogWarning, L"[kernel] Crash dump missing for sidecar, removing it: "
                                        + sidecar.absoluteFilePath().toStdWString());
        QFile::remove(sidecar.absoluteFilePath());
    }
    std::sort(dumps.begin(), dumps.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.lastModified() != b.lastModified())
            return a.lastModified() < b.lastModified();
        return a.fileName() < b.fileName();
    });
    return dumps;
}

// An exception counts as a refusal, so one failing dump neither loses its sidecar nor stops the
// loop over the others.
bool HandOver(const CrashDumpHandOver::Handler& handler, const QFileInfo& dump, ILogger& logger)
{
    const std::wstring path = QDir::toNativeSeparators(dump.absoluteFilePath()).toStdWString();
    try {
        return handler(path);
    } catch (const std::exception& e) {
        logger.LogText(eLogError, L"[kernel] Crash dump handler threw for " + path + L": "
                                      + QString::fromUtf8(e.what()).toStdWString());
    } catch (...) {
        logger.LogText(eLogError, L"[kernel] Crash dump handler threw for " + path);
    }
    return false;
}

} // namespace

void CrashDumpHandOver::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

CrashDumpHandOver::Handler CrashDumpHandOver::CurrentHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handler;
}

EQvmStatus CrashDumpHandOver::SubmitPending(const QString& folderPath, ILogger& logger)
{
    // A copy, so the handler runs without m_mutex held and may itself call SetHandler; the change
    // takes effect on the next pass.
    const Handler handler = CurrentHandler();
    if (!handler)
        return eQvmNotFound;
    // Catches a handler that calls back into this method on the same thread.
    if (m_submitting)
        return eQvmBusy;
    // An empty path must stop here: QDir would take it as the current directory, and old dumps
    // there would be deleted.
    if (folderPath.isEmpty()) {
        logger.LogText(eLogError, L"[kernel] Crash dump folder cannot be created");
        return eQvmIOError;
    }
    m_submitting = true;
    const QDir folder(folderPath);
    const int expired = RemoveExpiredFiles(folder);
    if (expired > 0)
        logger.Log(eLogInfo, L"[kernel] Removed %d crash files older than %d days", expired, kMaxAgeDays);
    EQvmStatus status = eQvmSuccess;
    for (const QFileInfo& dump : PendingDumps(folder, logger)) {
        if (HandOver(handler, dump, logger)) {
            // Only the sidecar goes; the dump itself stays until it expires.
            QFile::remove(dump.absoluteFilePath() + kSidecarSuffix);
            continue;
        }
        // One refusal decides the result, even if later dumps succeed.
        status = eQvmFailure;
        logger.LogText(eLogInfo,
                       L"[kernel] Crash dump kept for the next start: " + dump.absoluteFilePath().toStdWString());
    }
    m_submitting = false;
    return status;
}

} // namespace Mavix::Core
