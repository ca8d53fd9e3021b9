/*
 * Moves bytes between disk and memory for the format readers and writers, and brings images, file
 * references and numbers into the forms they need. Paths come in as wide strings, pass through
 * QString for Qt's file classes and appear as UTF-8 in messages. Reading goes through a private
 * mapping, with readWholeFile as the fallback; plain writing goes through QSaveFile, whose commit
 * comes last, so an earlier failure leaves the target alone. Texture loading keeps or makes PNG or
 * JPEG bytes, and encodeTexturePng turns them into PNG on demand. Nothing is kept between calls.
 */
#include "formats/FormatSupport.h"

#include "formats/MeshTriangles.h"
#include "formats/SectionWriter.h"

#include <Mavix/Core/Kernel.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <charconv>
#include <utility>

namespace Mavix::IO::Formats {

// Paths go through Qt rather than std::filesystem: its wide-to-narrow
// conversion follows the C locale and throws on names it cannot represent.
namespace {

QString qPath(const std::wstring& path)
{
    return QString::fromStdWString(path);
}

} // namespace

std::string utf8Path(const std::wstring& path)
{
    return qPath(path).toStdString();
}

std::wstring folderOf(const std::wstring& path)
{
    return QFileInfo(qPath(path)).path().toStdWString();
}

std::wstring baseNameOf(const std::wstring& path)
{
    // Only the last suffix is cut: "part.v2.obj" gives "part.v2".
    return QFileInfo(qPath(path)).completeBaseName().toStdWString();
}

std::wstring lowerSuffixOf(const std::wstring& path)
{
    const QString suffix = QFileInfo(qPath(path)).suffix().toLower();
    // Qt gives the suffix without its dot, so the dot is put back here: "Model.OBJ" gives ".obj".
    // A name without a suffix stays empty rather than becoming a lone ".".
    return suffix.isEmpty() ? std::wstring() : (QStringLiteral(".") + suffix).toStdWString();
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& name)
{
    // An absolute `name` comes back as it is, without the folder, as QDir::filePath does.
    return QDir(qPath(folder)).filePath(qPath(name)).toStdWString();
}

bool fileExists(const std::wstring& path)
{
    return QFileInfo(qPath(path)).isFile();
}

bool readWholeFile(const std::wstring& path, std::string& bytes, std::string& error)
{
    QFile file(qPath(path));
    // Checked before opening, so that a missing path or a folder gets this message rather than the
    // system's text for a failed open.
    if (!QFileInfo(file).isFile()) {
        error = utf8Path(path) + ": no such file";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = utf8Path(path) + ": cannot open the file for reading: " + file.errorString().toStdString();
        return false;
    }
    // The size is taken once: bytes appended to the file while it is read are left out. An empty
    // file succeeds with empty `bytes`.
    const qint64 size = file.size();
    try {
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        error = utf8Path(path) + ": not enough memory to read the file";
        return false;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 chunk = file.read(bytes.data() + done, size - done);
        // A read may return less than asked for, so the loop goes on from `done`. Zero bytes
        // before `size` is reached means the file has become shorter, and that counts as a failure
        // too, or the loop would never end.
        if (chunk <= 0) {
            error = utf8Path(path) + ": reading the file failed: " + file.errorString().toStdString();
            bytes.clear();
            return false;
        }
        done += chunk;
    }
    return true;
}

bool parseMappedFile(const std::wstring& path, const MappedParse& parse,
                     const std::function<bool(std::string&& bytes)>& parseOwned, std::string& error)
{
    QFile file(QString::fromStdWString(path));
    uchar* mapped = nullptr;
    // An empty file cannot be mapped, so it takes the fallback below, as does a file that fails to
    // open; readWholeFile then supplies the message for the latter.
    if (file.open(QIODevice::ReadOnly) && file.size() > 0)
        mapped = file.map(0, file.size(), QFileDevice::MapPrivateOption);
    if (mapped == nullptr) {
        std::string bytes;
        if (!readWholeFile(path, bytes, error))
            return false;
        return parseOwned(std::move(bytes));
    }
    // This view points into the mapping, so nothing may read through it after `unmap` has run;
    // what the parse wants to keep must be copied out first.
    const std::string_view bytes(reinterpret_cast<const char*>(mapped), size_t(file.size()));
    const auto unmap = [&file, &mapped] {
        // The exchange sets `mapped` to null as it hands the pointer over, which makes a second
        // call do nothing.
        if (mapped)
            file.unmap(std::exchange(mapped, nullptr));
    };
    const bool ok = parse(bytes, unmap);
    // Covers a parse that returned without giving the mapping back, for example on an early
    // failure.
    unmap();
    return ok;
}

bool writeAllTo(QSaveFile& file, const char* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        // A write may take fewer bytes than offered, so progress follows `chunk`. With 2.5 GiB of
        // data and full writes, the calls take 1, 1 and 0.5 GiB.
        const qint64 chunk = file.write(data + written, qint64(std::min<size_t>(size - written, size_t(1) << 30)));
        if (chunk <= 0)
            return false;
        written += size_t(chunk);
    }
    return true;
}

namespace {

// Large enough that a write call costs little, small enough that the first
// piece is soon there to be written.
constexpr size_t kRecordPieceBytes = size_t(1) << 20;

// Writes the spans one after the other to a QSaveFile, which collects them in a temporary file.
// The spans are views, so the memory behind them must stay put until this returns.
bool writeSpans(const std::wstring& path, const std::vector<std::string_view>& spans, std::string& error)
{
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = utf8Path(path) + ": cannot create the file: " + file.errorString().toStdString();
        return false;
    }
    for (const std::string_view span : spans) {
        if (!writeAllTo(file, span.data(), span.size())) {
            error = utf8Path(path) + ": writing failed: " + file.errorString().toStdString();
            file.cancelWriting();
            return false;
        }
    }
    // Only the commit puts the new file in the place of the old one. It can still fail after
    // successful writes, so its result decides whether the file counts as written.
    if (!file.commit()) {
        error = utf8Path(path) + ": cannot replace the file: " + file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace

bool writeRecordsAtomically(const std::wstring& path, const std::string& head,
                            const std::vector<RecordSection>& sections, std::string& error)
{
    std::vector<FileSection> pieces;
    for (const RecordSection& section : sections) {
        // A record size of 0 is taken as 1, so that the division below is defined.
        const size_t bytes = std::max<size_t>(section.bytes, 1);
        // Whole records per piece, at least one. Records of 50 bytes give 1048576 / 50 = 20971 to
        // a piece; a record larger than 1 MiB gets a piece to itself. The lambda refers to the
        // caller's section instead of copying it, so `sections` must not change during the write.
        pieces.push_back({section.count, std::max<size_t>(kRecordPieceBytes / bytes, 1),
                          [&section, bytes](std::string& buffer, size_t begin, size_t end) {
                              const size_t size = (end - begin) * bytes;
                              // The buffer only grows, so it may be longer than this piece; the
                              // returned size tells how much of it counts.
                              if (buffer.size() < size)
                                  buffer.resize(size);
                              section.fill(buffer.data(), begin, end);
                              return size;
                          }});
    }
    return writeSectionsAtomically(path, head, pieces, error);
}

bool writeFileAtomically(const std::wstring& path, const char* data, size_t size, std::string& error)
{
    return writeSpans(path, {std::string_view(data, size)}, error);
}

bool writeFileAtomically(const std::wstring& path, const std::vector<std::string>& pieces, std::string& error)
{
    std::vector<std::string_view> spans(pieces.begin(), pieces.end());
    return writeSpans(path, spans, error);
}

void logWarning(const std::string& text)
{
    Core::Kernel::Instance().Logger()->LogText(Core::eLogWarning,
                                               L"[mesh_io] " + QString::fromStdString(text).toStdWString());
}

namespace {

bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

bool isJpeg(const QByteArray& bytes)
{
    // The length is tested first, so short input is never indexed past its end. The casts matter
    // where char is signed: there the byte 0xFF would compare as -1 and never match.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

// Asks the reader for the size alone, so the image need not be decoded in full. The size is
// invalid when the reader cannot tell it.
QSize imageSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

} // namespace

bool textureFromBytes(const QByteArray& bytes, const std::string& name, Texture& out, std::string& error)
{
    out = Texture();
    const bool png = isPng(bytes);
    if (png || isJpeg(bytes)) {
        const QSize size = imageSize(bytes);
        if (!size.isValid() || size.isEmpty()) {
            // Messages from this function begin with `name` and ": "; loadTextureFile cuts off
            // exactly that prefix, so the two must change together.
            error = name + ": the image header cannot be read";
            return false;
        }
        out.encoded = bytes;
        out.format = png ? "png" : "jpg";
        out.width = size.width();
        out.height = size.height();
    } else {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            error = name + ": not an image that can be decoded";
            return false;
        }
        QBuffer buffer(&out.encoded);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            error = name + ": the image cannot be encoded as PNG";
            return false;
        }
        out.format = "png";
        out.width = image.width();
        out.height = image.height();
    }
    out.file = name;
    // True only for re-encoded images: "wood.tga" becomes "wood.png". Bytes kept verbatim keep
    // their name, even where its suffix does not match them.
    if (!png && out.format == "png") {
        // The name should say what the bytes are after re-encoding.
        const std::string stem = QFileInfo(QString::fromStdString(name)).completeBaseName().toStdString();
        out.file = stem + ".png";
    }
    return true;
}

bool loadTextureFile(const std::wstring& path, Texture& out, std::string& error)
{
    std::string bytes;
    if (!readWholeFile(path, bytes, error))
        return false;
    // The length is passed to QByteArray as an int below, so a larger file has to be refused
    // before the cast.
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        error = utf8Path(path) + ": the image is too large";
        return false;
    }
    const std::string name = QFileInfo(qPath(path)).fileName().toStdString();
    if (!textureFromBytes(QByteArray(bytes.data(), int(bytes.size())), name, out, error)) {
        // Swaps the bare file name for the full path. For "wood.tga" the first 8 + 2 = 10
        // characters go, and the problem text remains.
        error = utf8Path(path) + ": " + error.substr(name.size() + 2);
        return false;
    }
    return true;
}

bool encodeTexturePng(const Texture& texture, QByteArray& png, std::string& error)
{
    if (isPng(texture.encoded)) {
        png = texture.encoded;
        return true;
    }
    // Pixels already decoded are used first; the encoded bytes are decoded only when there are
    // none.
    QImage image = texture.decoded;
    if (image.isNull())
        image = QImage::fromData(texture.encoded);
    if (image.isNull()) {
        error = "texture \"" + texture.file + "\" cannot be decoded";
        return false;
    }
    png.clear();
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        error = "texture \"" + texture.file + "\" cannot be encoded as PNG";
        return false;
    }
    return true;
}

std::wstring findReferencedFile(const std::string& reference, const std::vector<std::wstring>& folders)
{
    if (reference.empty())
        return {};
    // Bytes that are no UTF-8 become replacement characters.
    const QString ref = QString::fromUtf8(reference.data(), int(std::min<size_t>(reference.size(), 4096)))
                            .replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A Windows path such as "C:\tex\wood.png" is not absolute on other systems, but with its
    // slashes turned it still yields "wood.png" for the lookup by name.
    const bool absolute = QFileInfo(ref).isAbsolute();
    if (absolute && QFileInfo(ref).isFile())
        return ref.toStdWString();
    const QString fileName = QFileInfo(ref).fileName();
    // Both lookups are tried in one folder before the next, so a match by name alone in an earlier
    // folder wins over the full relative path in a later one.
    for (const std::wstring& folder : folders) {
        if (folder.empty())
            continue;
        const QDir dir(qPath(folder));
        if (!absolute && QFileInfo(dir.filePath(ref)).isFile())
            return dir.filePath(ref).toStdWString();
        if (!fileName.isEmpty() && QFileInfo(dir.filePath(fileName)).isFile())
            return dir.filePath(fileName).toStdWString();
    }
    return {};
}

void appendFloat(std::string& out, float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length. It also ignores the
    // locale, so the decimal sign is always a point.
    out.append(buffer, result.ptr);
}

void appendInt(std::string& out, int64_t value)
{
    // Room enough: the longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace Mavix::IO::Formats
