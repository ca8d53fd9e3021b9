#include "Compress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QVector>
#include <QtDebug>

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <optional>

namespace Kvl::Utilities {

namespace {

constexpr qint64 chunkSize = 64 * 1024;
constexpr uLong utf8NameFlag = 0x800;          // general-purpose bit 11: the name is UTF-8
constexpr qint64 zip64Threshold = 0xffffffffLL;

bool Fail(QString* error, const QString& message)
{
    qWarning("%s", qUtf8Printable(message));
    if (error)
        *error = message;
    return false;
}

// ---- reading -------------------------------------------------------------

struct ArchiveEntry {
    QString storedName;
    QString relativePath;   // '/'-separated, clean; empty for the folder itself
    bool isFolder = false;
};

class ZipReader {
public:
    explicit ZipReader(const QString& path) : m_file(unzOpen64(QFile::encodeName(path).constData())) {}
    ~ZipReader()
    {
        if (m_file)
            unzClose(m_file);
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    unzFile Handle() const { return m_file; }

private:
    unzFile m_file;
};

QString DecodeName(const QByteArray& raw, uLong flags)
{
    if (flags & utf8NameFlag)
        return QString::fromUtf8(raw);
    // Many archivers write UTF-8 without setting the flag; only bytes that are
    // not UTF-8 are taken as the old single-byte encoding.
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(raw.constData(), raw.size(), &state);
    return state.invalidChars == 0 ? decoded : QString::fromLatin1(raw);
}

bool IsDotsAndBlanksOnly(const QString& part)
{
    for (const QChar c : part) {
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// The entry's path inside the target folder, or nothing when the stored name
// could reach outside it. Backslashes count as separators, since archives
// made on Windows use them; components of dots and blanks only ("..",
// "...", ".. ") are refused because Windows reads them as "..".
std::optional<QString> SafeRelativePath(const QString& storedName)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.contains(QChar(0)) || name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return std::nullopt;
    QStringList kept;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (IsDotsAndBlanksOnly(part))
            return std::nullopt;
#ifdef Q_OS_WIN
        if (part.contains(QLatin1Char(':')))   // alternate data streams
            return std::nullopt;
#endif
        kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

std::optional<QByteArray> CurrentEntryName(unzFile zip, uLong& flags)
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    QByteArray raw(static_cast<int>(info.size_filename), '\0');
    if (unzGetCurrentFileInfo64(zip, &info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return std::nullopt;
    flags = info.flag;
    return raw;
}

// Reads and checks every entry name; nothing is written before all pass.
std::optional<QVector<ArchiveEntry>> ReadEntries(unzFile zip, const QString& archive, QString* error)
{
    QVector<ArchiveEntry> entries;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        uLong flags = 0;
        const auto raw = CurrentEntryName(zip, flags);
        if (!raw) {
            Fail(error, QStringLiteral("Damaged archive: %1").arg(archive));
            return std::nullopt;
        }
        ArchiveEntry entry;
        entry.storedName = DecodeName(*raw, flags);
        const auto relative = SafeRelativePath(entry.storedName);
        if (!relative) {
            Fail(error, QStringLiteral("Refused archive entry outside the target folder: %1").arg(entry.storedName));
            return std::nullopt;
        }
        entry.relativePath = *relative;
        entry.isFolder = entry.storedName.endsWith(QLatin1Char('/')) || entry.storedName.endsWith(QLatin1Char('\\'));
        entries << entry;
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        Fail(error, QStringLiteral("Damaged archive: %1").arg(archive));
        return std::nullopt;
    }
    return entries;
}

bool IsInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool CopyCurrentEntry(unzFile zip, QFile& out)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    QByteArray buffer(static_cast<int>(chunkSize), '\0');
    bool ok = true;
    for (;;) {
        const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (read == 0)
            break;
        if (read < 0 || out.write(buffer.constData(), read) != read) {
            ok = false;
            break;
        }
    }
    // Also reports a CRC mismatch once the entry has been read to its end.
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    return ok && closed;
}

// True when the deepest existing part of target, with links resolved, is the
// target folder or inside it: a link already in the folder could lead elsewhere.
bool StaysInside(const QString& target, const QString& canonicalFolder)
{
    QString existing = target;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            return false;
        existing = parent;
    }
    return IsInside(QFileInfo(existing).canonicalFilePath(), canonicalFolder);
}

bool ExtractFile(unzFile zip, const ArchiveEntry& entry, const QString& target, QString* error)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return Fail(error, QStringLiteral("Cannot create the folder of archive entry: %1").arg(entry.storedName));
    if (info.isFile())
        return true;   // existing files are kept
    if (info.exists() || info.isSymLink())
        return Fail(error, QStringLiteral("Cannot write archive entry %1: a folder or link of that name is in the way")
                               .arg(entry.storedName));
    QFile out(target);
    // NewOnly: never writes through a link or over a file made meanwhile.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Fail(error, QStringLiteral("Cannot write archive entry %1: %2").arg(entry.storedName, out.errorString()));
    const bool copied = CopyCurrentEntry(zip, out);
    out.close();
    if (!copied || out.error() != QFileDevice::NoError) {
        out.remove();
        return Fail(error, QStringLiteral("Cannot extract archive entry: %1").arg(entry.storedName));
    }
    return true;
}

bool ExtractEntry(unzFile zip, const ArchiveEntry& entry, const QString& folder, const QString& canonicalFolder,
                  QString* error)
{
    if (entry.relativePath.isEmpty())
        return true;   // the target folder itself
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + entry.relativePath);
    if (!IsInside(target, folder) || !StaysInside(target, canonicalFolder))
        return Fail(error, QStringLiteral("Refused archive entry outside the target folder: %1").arg(entry.storedName));
    if (!entry.isFolder)
        return ExtractFile(zip, entry, target, error);
    if (QDir().mkpath(target) && QFileInfo(target).isDir())
        return true;
    return Fail(error, QStringLiteral("Cannot create the folder of archive entry: %1").arg(entry.storedName));
}

// ---- writing -------------------------------------------------------------

class ZipWriter {
public:
    explicit ZipWriter(const QString& path)
        : m_file(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE))
    {
    }
    ~ZipWriter()
    {
        if (m_file)
            zipClose(m_file, nullptr);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    zipFile Handle() const { return m_file; }
    bool Close()
    {
        const bool ok = m_file && zipClose(m_file, nullptr) == ZIP_OK;
        m_file = nullptr;
        return ok;
    }

private:
    zipFile m_file;
};

zip_fileinfo EntryInfo(const QFileInfo& file)
{
    zip_fileinfo info{};
    const QDateTime modified = file.lastModified();
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date.tm_sec = static_cast<uInt>(time.second());
    info.tmz_date.tm_min = static_cast<uInt>(time.minute());
    info.tmz_date.tm_hour = static_cast<uInt>(time.hour());
    info.tmz_date.tm_mday = static_cast<uInt>(date.day());
    info.tmz_date.tm_mon = static_cast<uInt>(date.month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(date.year());
    return info;
}

bool AddFile(zipFile zip, const QFileInfo& file, QString* error)
{
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("Cannot read %1: %2").arg(file.filePath(), in.errorString()));
    const QByteArray name = file.fileName().toUtf8();
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    const zip_fileinfo info = EntryInfo(file);
    const int opened = zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                               Z_DEFAULT_STRATEGY, nullptr, 0, 0, ascii ? 0 : utf8NameFlag,
                                               file.size() >= zip64Threshold ? 1 : 0);
    if (opened != ZIP_OK)
        return Fail(error, QStringLiteral("Cannot add %1 to the archive").arg(file.filePath()));
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(chunkSize);
        ok = !chunk.isEmpty()
            && zipWriteInFileInZip(zip, chunk.constData(), static_cast<unsigned>(chunk.size())) == ZIP_OK;
    }
    const bool closed = zipCloseFileInZip(zip) == ZIP_OK;
    if (!ok || !closed)
        return Fail(error, QStringLiteral("Cannot add %1 to the archive").arg(file.filePath()));
    return true;
}

bool CheckInputs(const QStringList& files, QString* error)
{
    QSet<QString> names;
    for (const QString& path : files) {
        const QFileInfo file(path);
        if (!file.isFile())
            return Fail(error, QStringLiteral("Cannot add %1 to the archive: not a file").arg(path));
        if (names.contains(file.fileName()))
            return Fail(error, QStringLiteral("Cannot add %1 to the archive: another file has the name %2")
                                   .arg(path, file.fileName()));
        names.insert(file.fileName());
    }
    return true;
}

// The temporary file was private to the owner; the archive gets the usual permissions.
bool ReplaceFile(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    if (!QFile::rename(from, to))
        return false;
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                  | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

} // namespace

bool Compress::UnzipFile(const QString& archive, const QString& folder, QString* error)
{
    ZipReader reader(archive);
    if (!reader.Handle())
        return Fail(error, QStringLiteral("Cannot open archive: %1").arg(archive));
    const auto entries = ReadEntries(reader.Handle(), archive, error);
    if (!entries)
        return false;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return Fail(error, QStringLiteral("Cannot create the target folder: %1").arg(folder));
    const QString absoluteFolder = QDir::cleanPath(QDir(folder).absolutePath());
    const QString canonicalFolder = QDir(folder).canonicalPath();
    int status = unzGoToFirstFile(reader.Handle());
    for (const ArchiveEntry& entry : *entries) {
        if (status != UNZ_OK)
            return Fail(error, QStringLiteral("Damaged archive: %1").arg(archive));
        if (!ExtractEntry(reader.Handle(), entry, absoluteFolder, canonicalFolder, error))
            return false;
        status = unzGoToNextFile(reader.Handle());
    }
    return true;
}

bool Compress::CompressFiles(const QString& archive, const QStringList& files, QString* error)
{
    if (archive.isEmpty())
        return Fail(error, QStringLiteral("Cannot create an archive without a name"));
    if (!CheckInputs(files, error))
        return false;
    // Written next to its final place and moved there only when complete, so a
    // failure leaves no partial archive and keeps an earlier one intact.
    const QFileInfo target(archive);
    QTemporaryFile partial(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        return Fail(error, QStringLiteral("Cannot create archive %1: %2").arg(archive, partial.errorString()));
    partial.close();
    ZipWriter writer(partial.fileName());
    if (!writer.Handle())
        return Fail(error, QStringLiteral("Cannot create archive: %1").arg(archive));
    for (const QString& path : files) {
        if (!AddFile(writer.Handle(), QFileInfo(path), error))
            return false;
    }
    if (!writer.Close())
        return Fail(error, QStringLiteral("Cannot write archive: %1").arg(archive));
    if (!ReplaceFile(partial.fileName(), target.absoluteFilePath()))
        return Fail(error, QStringLiteral("Cannot write archive: %1").arg(archive));
    partial.setAutoRemove(false);
    return true;
}

} // namespace Kvl::Utilities
