/*
 * Carries out one print in stages that each return early on failure: the fit check, an estimate of
 * the bytes needed against the free space, then either a single STL or a print job that is packed
 * into archives. The target's name alone picks between the two. Packing goes through a temporary
 * file per archive, and the job's folder is removed only after the last archive has its final
 * name. The one state shared between calls is the free-space probe, guarded by a mutex because
 * prints may run on any thread.
 */
#include "PrintWriter.h"

#include "ArchiveProgram.h"
#include "PrintTool.h"
#include "ShellHollower.h"

#include <Kvl/Platform/FileSystem.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <mutex>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;

namespace {

// A binary STL starts with an 80-byte header and a 4-byte face count; each face then takes twelve
// 4-byte floats and a 2-byte attribute, 50 bytes.
constexpr qint64 kStlHeaderBytes = 84;
constexpr qint64 kStlFaceBytes = 50;
constexpr qint64 kSpareBytes = 1 << 20;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

std::mutex g_probeMutex;
PrintWriter::FreeSpaceProbe g_probe;

// The probe runs with the mutex held, so it must not call setFreeSpaceProbe() itself. The
// platform's unsigned count is capped before the cast; a huge one would otherwise turn negative
// and read as unknown.
qint64 FreeBytes(const QString& folder)
{
    {
        std::lock_guard<std::mutex> lock(g_probeMutex);
        if (g_probe)
            return g_probe(folder);
    }
    const std::optional<std::uint64_t> free = Kvl::Platform::FreeDiskBytes(folder.toStdWString());
    return free ? qint64(std::min<std::uint64_t>(*free, std::uint64_t(std::numeric_limits<qint64>::max()))) : -1;
}

// Counts 1024 * 1024 bytes to the megabyte, with one decimal: 1148744 bytes give "1.1".
QString Megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / kBytesPerMegabyte, 'f', 1);
}

// For the target "cube.tar.gz" and a folder "arm" the name is "cube-Parts-arm" plus the archive
// extension, in the target's folder. The last three characters are cut unchecked, so the target
// must have passed IsArchiveTarget().
QString PartArchiveName(const QString& target, const QString& folder)
{
    QString stem = QFileInfo(target).fileName();
    stem.chop(QStringLiteral(".gz").size());
    if (stem.endsWith(QStringLiteral(".tar")))
        stem.chop(QStringLiteral(".tar").size());
    return QFileInfo(target).absoluteDir().filePath(stem + QStringLiteral("-Parts-") + QFileInfo(folder).fileName()
                                                    + String::FILE_EXTENSION_WITH_DOT_TAR_GZ);
}

} // namespace

// An empty function brings back the platform's own query.
void PrintWriter::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    g_probe = std::move(probe);
}

bool PrintWriter::IsArchiveTarget(const QString& path)
{
    return QFileInfo(path).fileName().endsWith(QStringLiteral(".gz"));
}

// For 1000 faces the STL takes 84 + 50 * 1000 = 50084 bytes; an archive doubles that to 100168,
// and the spare megabyte makes it 1148744.
qint64 PrintWriter::NeededBytes(quint64 faceCount, bool archive)
{
    const qint64 stl = kStlHeaderBytes + kStlFaceBytes * qint64(faceCount);
    // The job's STL and the archive (at most about as large) side by side.
    return (archive ? 2 * stl : stl) + kSpareBytes;
}

PrintOutcome PrintWriter::Print(const PrintTool& tool, const QString& target, const std::atomic<bool>* cancel)
{
    PrintOutcome fits = tool.checkFits();
    fits.target = target;
    if (!fits.succeeded())
        return fits;
    const bool archive = IsArchiveTarget(target);
    const QString folder = QFileInfo(target).absolutePath();
    quint64 faces = tool.modelNode()->getFaceCount();
    if (archive) {
        // The shells of one part as large as the model; several smaller parts share about as much.
        double sx = 0, sy = 0, sz = 0;
        tool.modelSize(sx, sy, sz);
        HollowSettings hollow;
        hollow.wallMm = tool.jobSettings().hollowThicknessMm;
        hollow.infill = tool.jobSettings().generateInfill;
        // Adds nothing for a solid job, as the bound is 0 when the wall is 0. The longest side
        // stands in for all three, which keeps the estimate on the high side.
        faces += ShellHollower::MostShellFaces(std::max({sx, sy, sz}), hollow);
    }
    const qint64 needed = NeededBytes(faces, archive);
    const qint64 available = FreeBytes(folder);
    // A file system that cannot tell its free space is not taken for a full one.
    if (available >= 0 && available < needed) {
        PrintOutcome outcome;
        outcome.target = target;
        outcome.result = EPrintResult::eNoRoom;
        outcome.detail = String::PRINT_FAILED_NO_ROOM_TEXT.arg(QDir::toNativeSeparators(folder), Megabytes(needed),
                                                               Megabytes(available));
        return outcome;
    }
    if (!archive)
        return tool.writeStl(target);
    QStringList folders;
    QString created;
    PrintOutcome job = tool.writePrintJob(target, folders, created);
    if (!job.succeeded())
        return job;
    return PackJob(folders, created, target, cancel);
}

// A single part is packed under the target's own name, several get one archive each, named after
// their folders. If a later part fails, the archives already moved into place stay there.
PrintOutcome PrintWriter::PackJob(const QStringList& folders, const QString& createdFolder, const QString& target,
                                  const std::atomic<bool>* cancel)
{
    // Every failure passes through here, so that the caller learns which folder still holds the
    // job's files.
    auto keep = [&createdFolder, &target](PrintOutcome outcome) {
        outcome.target = target;
        outcome.keptFolder = createdFolder;
        return outcome;
    };
    const QString program = ArchiveProgram::Locate();
    if (program.isEmpty()) {
        PrintOutcome missing;
        missing.result = EPrintResult::eArchiverMissing;
        return keep(missing);
    }
    QStringList written;
    QStringList parts;
    for (const QString& folder : folders) {
        if (!folder.isEmpty())
            parts.append(folder);
    }
    const bool onePart = parts.size() == 1;
    for (const QString& folder : parts) {
        const QString archive = onePart ? QFileInfo(target).absoluteFilePath() : PartArchiveName(target, folder);
        // Packed beside the target first, so that a failure leaves an older file of that name alone.
        const QString partial = archive + QStringLiteral(".part");
        // Clears what an interrupted run may have left; usually there is no such file, so the
        // result is ignored.
        QFile::remove(partial);
        PrintOutcome packed = ArchiveProgram::Pack(program, folder, partial, cancel);
        // QFile::rename() does not overwrite, so an older archive has to go first. If it cannot be
        // removed, the outcome turns into a failure and the rename below is skipped.
        if (packed.succeeded() && QFileInfo::exists(archive) && !QFile::remove(archive)) {
            packed.result = EPrintResult::eArchiveMissing;
            packed.detail = String::PRINT_FAILED_ARCHIVE_MISSING_TEXT.arg(QDir::toNativeSeparators(archive));
        }
        if (packed.succeeded() && !QFile::rename(partial, archive)) {
            packed.result = EPrintResult::eArchiveMissing;
            packed.detail = String::PRINT_FAILED_ARCHIVE_MISSING_TEXT.arg(QDir::toNativeSeparators(archive));
        }
        if (!packed.succeeded()) {
            // Only the incomplete archive of this run goes; the job's files stay.
            QFile::remove(partial);
            return keep(packed);
        }
        written.append(archive);
    }
    // Every archive is in place: the folder this job created, and nothing else, goes.
    if (!createdFolder.isEmpty())
        QDir(createdFolder).removeRecursively();
    PrintOutcome done;
    done.target = target;
    // With one part the target already names the file, so the list stays empty.
    if (!onePart)
        done.written = written;
    return done;
}

} // namespace Kvl::App3dp
