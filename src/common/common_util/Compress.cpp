#include "Compress.h"

#include <Kvl/Platform/FileSystem.h>
#include <Mavix/IO/ZipEntry.h>
#include <Mavix/IO/ZipReader.h>
#include <Mavix/IO/ZipWriter.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextCodec>
#include <QVector>
#include <QtDebug>

#include <optional>
#include <string>

namespace Kvl::Utilities {

namespace {

using Mavix::IO::ZipEntry;
using Mavix::IO::ZipReader;
using Mavix::IO::ZipWriter;

bool Fail(QString* error, const QString& message)
{
    qWarning("%s", qUtf8Printable(message));
    if (error)
        *error = message;
    return false;
}

// ---- reading -------------------------------------------------------------

struct ArchiveEntry {
    const ZipEntry* zipEntry = nullptr;
    QString storedName;
    QString relativePath; // '/'-separated, clean; empty for the folder itself
    bool isFolder = false;
};

// Bytes an extraction may still write.
struct Budget {
    quint64 remaining = 0;
};

// Bytes 0x80 to 0xFF of IBM code page 437, the zip format's own encoding of
// names written without the UTF-8 flag; the lower half is ASCII.
const char16_t kIbm437UpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

QString FromIbm437(const QByteArray& raw)
{
    QString text;
    text.reserve(raw.size());
    for (const char c : raw) {
        const unsigned char byte = static_cast<unsigned char>(c);
        text += byte < 0x80 ? QChar(byte) : QChar(kIbm437UpperHalf[byte - 0x80]);
    }
    return text;
}

QString DecodeName(const QByteArray& raw, uint16_t flags)
{
    if (flags & ZipEntry::kUtf8NameFlag)
        return QString::fromUtf8(raw);
    // Many archivers write UTF-8 without setting the flag; only bytes that are
    // not UTF-8 are taken as the format's code page.
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(raw.constData(), raw.size(), &state);
    return state.invalidChars == 0 ? decoded : FromIbm437(raw);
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
        if (part.contains(QLatin1Char(':'))) // alternate data streams
            return std::nullopt;
#endif
        kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

// Reads and checks every entry against the names and the limits; nothing is
// written before all pass.
std::optional<QVector<ArchiveEntry>> ReadEntries(const ZipReader& zip, const QString& archive,
                                                 const UnzipLimits& limits, quint64& declaredBytes, QString* error)
{
    const std::vector<ZipEntry>& zipEntries = zip.entries();
    if (zipEntries.size() > size_t(qMax(limits.maxEntries, 0))) {
        Fail(error, QStringLiteral("Refused archive %1: it holds %2 entries, more than %3")
                        .arg(archive)
                        .arg(zipEntries.size())
                        .arg(limits.maxEntries));
        return std::nullopt;
    }
    QVector<ArchiveEntry> entries;
    declaredBytes = 0;
    for (const ZipEntry& zipEntry : zipEntries) {
        ArchiveEntry entry;
        entry.zipEntry = &zipEntry;
        entry.storedName = DecodeName(QByteArray::fromStdString(zipEntry.name), zipEntry.flags);
        const auto relative = SafeRelativePath(entry.storedName);
        if (!relative) {
            Fail(error, QStringLiteral("Refused archive entry outside the target folder: %1").arg(entry.storedName));
            return std::nullopt;
        }
        entry.relativePath = *relative;
        entry.isFolder = entry.storedName.endsWith(QLatin1Char('/')) || entry.storedName.endsWith(QLatin1Char('\\'));
        declaredBytes = zipEntry.size > ~quint64(0) - declaredBytes ? ~quint64(0) : declaredBytes + zipEntry.size;
        entries << entry;
    }
    if (declaredBytes > quint64(qMax<qint64>(limits.maxTotalBytes, 0))) {
        Fail(error, QStringLiteral("Refused archive %1: it expands to %2 bytes, more than %3")
                        .arg(archive)
                        .arg(declaredBytes)
                        .arg(limits.maxTotalBytes));
        return std::nullopt;
    }
    return entries;
}

bool HasRoomFor(const QString& folder, quint64 bytes, QString* error)
{
    // An unknown figure is not a full disk: the extraction then finds out.
    const std::optional<std::uint64_t> available = Kvl::Platform::FreeDiskBytes(folder.toStdWString());
    if (!available || bytes <= *available)
        return true;
    return Fail(error, QStringLiteral("Cannot extract into %1: the archive needs %2 bytes, the disk has %3 free")
                           .arg(folder)
                           .arg(bytes)
                           .arg(quint64(*available)));
}

bool IsInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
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

bool ExtractFile(const ZipReader& zip, const ArchiveEntry& entry, const QString& target, Budget& budget, QString* error)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return Fail(error, QStringLiteral("Cannot create the folder of archive entry: %1").arg(entry.storedName));
    if (info.isFile())
        return true; // existing files are kept
    if (info.exists() || info.isSymLink())
        return Fail(error, QStringLiteral("Cannot write archive entry %1: a folder or link of that name is in the way")
                               .arg(entry.storedName));
    QFile out(target);
    // NewOnly: never writes through a link or over a file made meanwhile.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Fail(error,
                    QStringLiteral("Cannot write archive entry %1: %2").arg(entry.storedName, out.errorString()));
    std::string reason;
    const bool copied = zip.copyEntry(*entry.zipEntry, out, budget.remaining, reason);
    out.close();
    if (!copied || out.error() != QFileDevice::NoError) {
        out.remove();
        return Fail(error, QStringLiteral("Cannot extract archive entry %1: %2")
                               .arg(entry.storedName, copied ? out.errorString() : QString::fromStdString(reason)));
    }
    budget.remaining -= qMin<quint64>(budget.remaining, quint64(out.size()));
    return true;
}

bool ExtractEntry(const ZipReader& zip, const ArchiveEntry& entry, const QString& folder,
                  const QString& canonicalFolder, Budget& budget, QString* error)
{
    if (entry.relativePath.isEmpty())
        return true; // the target folder itself
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + entry.relativePath);
    if (!IsInside(target, folder) || !StaysInside(target, canonicalFolder))
        return Fail(error, QStringLiteral("Refused archive entry outside the target folder: %1").arg(entry.storedName));
    if (!entry.isFolder)
        return ExtractFile(zip, entry, target, budget, error);
    if (QDir().mkpath(target) && QFileInfo(target).isDir())
        return true;
    return Fail(error, QStringLiteral("Cannot create the folder of archive entry: %1").arg(entry.storedName));
}

// ---- writing -------------------------------------------------------------

bool AddFile(ZipWriter& zip, const QFileInfo& file, QString* error)
{
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("Cannot read %1: %2").arg(file.filePath(), in.errorString()));
    if (!zip.addDeflated(file.fileName().toStdString(), in, file.lastModified()))
        return Fail(error, QStringLiteral("Cannot add %1 to the archive: %2")
                               .arg(file.filePath(), QString::fromStdString(zip.errorString())));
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

} // namespace

bool Compress::UnzipFile(const QString& archive, const QString& folder, QString* error)
{
    return UnzipFile(archive, folder, UnzipLimits(), error);
}

bool Compress::UnzipFile(const QString& archive, const QString& folder, const UnzipLimits& limits, QString* error)
{
    ZipReader reader;
    if (!reader.open(archive.toStdWString()))
        return Fail(error, QStringLiteral("Cannot open archive: %1").arg(archive));
    quint64 declaredBytes = 0;
    const auto entries = ReadEntries(reader, archive, limits, declaredBytes, error);
    if (!entries)
        return false;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return Fail(error, QStringLiteral("Cannot create the target folder: %1").arg(folder));
    if (!HasRoomFor(folder, declaredBytes, error))
        return false;
    const QString absoluteFolder = QDir::cleanPath(QDir(folder).absolutePath());
    const QString canonicalFolder = QDir(folder).canonicalPath();
    Budget budget{quint64(qMax<qint64>(limits.maxTotalBytes, 0))};
    for (const ArchiveEntry& entry : *entries) {
        if (!ExtractEntry(reader, entry, absoluteFolder, canonicalFolder, budget, error))
            return false;
    }
    return true;
}

bool Compress::CompressFiles(const QString& archive, const QStringList& files, QString* error)
{
    if (archive.isEmpty())
        return Fail(error, QStringLiteral("Cannot create an archive without a name"));
    if (!CheckInputs(files, error))
        return false;
    // The writer fills a temporary file beside the target and renames it over
    // the target on close; until then an earlier archive stays as it was.
    ZipWriter writer(QFileInfo(archive).absoluteFilePath().toStdWString());
    if (!writer.open())
        return Fail(
            error,
            QStringLiteral("Cannot create archive %1: %2").arg(archive, QString::fromStdString(writer.errorString())));
    for (const QString& path : files) {
        if (!AddFile(writer, QFileInfo(path), error))
            return false;
    }
    if (!writer.close())
        return Fail(
            error,
            QStringLiteral("Cannot write archive %1: %2").arg(archive, QString::fromStdString(writer.errorString())));
    return true;
}

} // namespace Kvl::Utilities
