/*
 * Converts a package manifest to and from JSON. Writing is one pass over the fields. Reading first
 * settles the format and version, then takes each member through a small reader that tests its
 * type and range and reports failure as false, which fromJson turns into an error text. Some
 * members may be missing and then keep a default, while ucs, the mesh counts and the entry list
 * are required.
 */
#include "package/PackageManifest.h"

#include "package/PackageLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cmath>

namespace Mavix::IO::Package {
namespace {

// Up to here a double, the only number JSON values are read as, holds each whole number exactly;
// beyond it neighbours merge.
constexpr double kMaxExactInteger = 9007199254740992.0; // 2^53

QString VersionText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

// Takes one to three parts: "2" reads as 2.0 and "2.1.7" as 2.1, the third part being ignored
// unparsed. A value that is not a string turns into an empty text, whose single part is no number,
// so it fails. The outputs may be changed even when the result is false.
bool ParseVersionText(const QJsonValue& value, int& major, int& minor)
{
    const QStringList parts = value.toString().split(QLatin1Char('.'));
    if (parts.size() < 1 || parts.size() > 3)
        return false;
    bool okMajor = false;
    // Starts true because the minor part may be absent.
    bool okMinor = true;
    major = parts[0].toInt(&okMajor);
    minor = parts.size() > 1 ? parts[1].toInt(&okMinor) : 0;
    return okMajor && okMinor && major >= 0 && minor >= 0;
}

// A float widens to double without loss, so ReadNumbers gets the same value back when it narrows
// it.
QJsonArray FloatArray(const float* values, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(double(values[i]));
    return array;
}

// Needs an array of exactly `count` numbers; a missing value, a longer array or a string inside it
// fails. Elements before the bad one are already written by then, so the caller must discard `out`
// on failure.
template<class T>
bool ReadNumbers(const QJsonValue& value, T* out, int count)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!array[i].isDouble())
            return false;
        out[i] = T(array[i].toDouble());
    }
    return true;
}

// Reads a whole number from 0 to `limit`, the limit included. With a limit of 1048576, that number
// passes, while 1048577, 2.5, -1 and "7" as a string fail.
bool ReadCount(const QJsonValue& value, uint64_t limit, uint64_t& out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    // The range is settled before the cast below, which is undefined for a double that does not
    // fit.
    if (!(number >= 0) || number > kMaxExactInteger || std::floor(number) != number || number > double(limit))
        return false;
    out = uint64_t(number);
    return true;
}

// A plain relative name without folders, dots-only parts or control characters.
bool IsSafeFileName(const QString& name)
{
    // The length is counted in UTF-16 units, not in bytes.
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    return true;
}

// A missing or null list means no points and succeeds. One bad point fails the whole list, with
// the points before it already in `out`.
bool ReadSurveyPoints(const QJsonValue& value, std::vector<Objects::SurveyPoint>& out)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray())
        return false;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject point = item.toObject();
        float unitless[3];
        float reference[3];
        if (!item.isObject() || !point.value(QLatin1String("label")).isString()
            || !ReadNumbers(point.value(QLatin1String("unitless")), unitless, 3)
            || !ReadNumbers(point.value(QLatin1String("reference")), reference, 3))
            return false;
        out.emplace_back(point.value(QLatin1String("label")).toString().toStdWString(),
                         Objects::Vector3<float>(unitless[0], unitless[1], unitless[2]),
                         Objects::Vector3<float>(reference[0], reference[1], reference[2]));
    }
    return true;
}

// A missing or null list means no textures. The order is kept and so are repeated names, because
// faces refer to textures by their position in this list.
bool ReadTextures(const QJsonValue& value, std::vector<PackageManifest::TextureInfo>& out)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray() || uint64_t(value.toArray().size()) > kMaxTextures)
        return false;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject texture = item.toObject();
        const QString file = texture.value(QLatin1String("file")).toString();
        uint64_t width = 0;
        uint64_t height = 0;
        // The file name becomes part of an entry name, so it may not hold a separator. Width and
        // height end at 1048576, which keeps the casts to int below exact.
        if (!IsSafeFileName(file) || !ReadCount(texture.value(QLatin1String("width")), 1u << 20, width)
            || !ReadCount(texture.value(QLatin1String("height")), 1u << 20, height))
            return false;
        out.push_back({file.toStdString(), int(width), int(height)});
    }
    return true;
}

// Unlike the other lists this one is required, since the sizes and CRCs of a package's entries are
// checked against it.
bool ReadEntries(const QJsonValue& value, std::map<std::string, PackageManifest::EntryCheck>& out)
{
    if (!value.isObject())
        return false;
    const QJsonObject entries = value.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject check = it.value().toObject();
        uint64_t size = 0;
        uint64_t crc = 0;
        // An item that is no object reads as an empty one, and its missing size is refused here.
        if (!ReadCount(check.value(QLatin1String("size")), uint64_t(1) << 52, size)
            || !ReadCount(check.value(QLatin1String("crc32")), 0xFFFFFFFFu, crc))
            return false;
        out[it.key().toStdString()] = {size, uint32_t(crc)};
    }
    return true;
}

// A missing or null name leaves `out` empty, which stands for "no such entry". An empty string in
// the file is therefore an error and not a second way to say the same.
bool ReadOptionalEntryName(const QJsonValue& value, std::string& out)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString() || value.toString().isEmpty())
        return false;
    out = value.toString().toStdString();
    return true;
}

} // namespace

// Writes the fields as they are, without testing them; the ranges are enforced on reading. The
// entry sizes and CRCs must be filled in before the call, as fromJson refuses a manifest without a
// valid entry list.
QByteArray PackageManifest::toJson() const
{
    QJsonObject root;
    root.insert(QLatin1String("format"), QLatin1String("qvm"));
    root.insert(QLatin1String("version"), VersionText(versionMajor, versionMinor));
    root.insert(QLatin1String("minReaderVersion"), VersionText(minReaderMajor, minReaderMinor));
    root.insert(QLatin1String("generator"), QString::fromStdString(generator));
    root.insert(QLatin1String("unit"), int(unit));
    QJsonObject ucs;
    ucs.insert(QLatin1String("up"), FloatArray(up.data(), 3));
    ucs.insert(QLatin1String("front"), FloatArray(front.data(), 3));
    root.insert(QLatin1String("ucs"), ucs);
    QJsonArray matrix;
    for (double value : transform)
        matrix.append(value);
    root.insert(QLatin1String("transform"), matrix);
    QJsonArray points;
    for (const Objects::SurveyPoint& point : surveyPoints) {
        QJsonObject item;
        item.insert(QLatin1String("label"), QString::fromStdWString(point.getLabel()));
        const Objects::Vector3<float>& u = point.getUnitlessCoordinate();
        const Objects::Vector3<float>& r = point.getReferenceCoordinate();
        const float unitless[3] = {u.x, u.y, u.z};
        const float reference[3] = {r.x, r.y, r.z};
        item.insert(QLatin1String("unitless"), FloatArray(unitless, 3));
        item.insert(QLatin1String("reference"), FloatArray(reference, 3));
        points.append(item);
    }
    root.insert(QLatin1String("surveyPoints"), points);
    QJsonObject mesh;
    // JSON numbers are doubles here. The counts fromJson accepts are at most 2^31, far within what
    // a double holds exactly.
    mesh.insert(QLatin1String("vertices"), double(vertices));
    mesh.insert(QLatin1String("faces"), double(faces));
    mesh.insert(QLatin1String("normals"), normals);
    mesh.insert(QLatin1String("colors"), colors);
    mesh.insert(QLatin1String("uvs"), uvs);
    mesh.insert(QLatin1String("faceTextures"), faceTextures);
    // Written only when set: reading takes a missing flag as false, so leaving it out loses
    // nothing.
    if (twins)
        mesh.insert(QLatin1String("twins"), twins);
    root.insert(QLatin1String("mesh"), mesh);
    QJsonArray textureList;
    for (const TextureInfo& texture : textures) {
        QJsonObject item;
        item.insert(QLatin1String("file"), QString::fromStdString(texture.file));
        item.insert(QLatin1String("width"), texture.width);
        item.insert(QLatin1String("height"), texture.height);
        textureList.append(item);
    }
    root.insert(QLatin1String("textures"), textureList);
    QJsonObject checks;
    for (const auto& [name, check] : entries) {
        QJsonObject item;
        item.insert(QLatin1String("size"), double(check.size));
        item.insert(QLatin1String("crc32"), double(check.crc));
        checks.insert(QString::fromStdString(name), item);
    }
    root.insert(QLatin1String("entries"), checks);
    // An empty name becomes null, which ReadOptionalEntryName reads back as no entry.
    root.insert(QLatin1String("cameras"), cameras.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(cameras)));
    root.insert(QLatin1String("thumbnail"),
                thumbnail.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(thumbnail)));
    root.insert(QLatin1String("sourcePath"), QString::fromStdWString(sourcePath));
    root.insert(QLatin1String("extra"), extra);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Reads only the format mark and the versions, so a caller can judge a package's version without
// the rest of the manifest being valid. Use the outputs only when it returns true.
bool PackageManifest::readVersion(const QByteArray& json, int& major, int& minor, int& minReaderMajor,
                                  int& minReaderMinor)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String("qvm")
        || !ParseVersionText(root.value(QLatin1String("version")), major, minor))
        return false;
    // Without a stated minimum, the package's own version is the minimum.
    const QJsonValue minimum = root.value(QLatin1String("minReaderVersion"));
    // Only a missing member counts as unstated. A null or malformed one goes through the parser
    // and fails.
    if (minimum.isUndefined()) {
        minReaderMajor = major;
        minReaderMinor = minor;
        return true;
    }
    return ParseVersionText(minimum, minReaderMajor, minReaderMinor);
}

// Compares with each known unit instead of casting, so a number from the file cannot become an
// enum value that does not exist: anything else gives UT_Unknown.
Ostrel::Veridane::Common::UnitType UnitFromNumber(int number)
{
    namespace Common = Ostrel::Veridane::Common;
    for (const Common::UnitType unit : {Common::UT_Meter, Common::UT_Foot, Common::UT_Inch, Common::UT_Centimeter,
                                        Common::UT_Millimeter, Common::UT_Micrometer})
        if (number == unit)
            return unit;
    return Common::UT_Unknown;
}

// Fills a local manifest and returns it only when each test has passed, so what a failed reader
// left half written is never seen. `error` names the first bad member and is not touched on
// success.
std::optional<PackageManifest> PackageManifest::fromJson(const QByteArray& json, std::string& error)
{
    PackageManifest manifest;
    if (!readVersion(json, manifest.versionMajor, manifest.versionMinor, manifest.minReaderMajor,
                     manifest.minReaderMinor)) {
        error = "manifest is not a package manifest";
        return std::nullopt;
    }
    // Parsed a second time without a test: readVersion has just shown that the same bytes are a
    // valid JSON object.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    manifest.generator = root.value(QLatin1String("generator")).toString().toStdString();
    // A missing or non-integer unit falls back to millimetres, but a number that matches no known
    // unit becomes UT_Unknown.
    manifest.unit = UnitFromNumber(root.value(QLatin1String("unit")).toInt(Ostrel::Veridane::Common::UT_Millimeter));
    const QJsonObject ucs = root.value(QLatin1String("ucs")).toObject();
    const QJsonObject mesh = root.value(QLatin1String("mesh")).toObject();
    const QJsonValue transform = root.value(QLatin1String("transform"));
    // Required: without a ucs object both values are undefined, and ReadNumbers refuses them.
    if (!ReadNumbers(ucs.value(QLatin1String("up")), manifest.up.data(), 3)
        || !ReadNumbers(ucs.value(QLatin1String("front")), manifest.front.data(), 3)) {
        error = "manifest: bad ucs";
        return std::nullopt;
    }
    // Optional, and when absent the manifest keeps its initial transform. When present it must
    // have all 16 numbers, null being refused.
    if (!transform.isUndefined() && !ReadNumbers(transform, manifest.transform.data(), 16)) {
        error = "manifest: bad transform";
        return std::nullopt;
    }
    if (!ReadSurveyPoints(root.value(QLatin1String("surveyPoints")), manifest.surveyPoints)) {
        error = "manifest: bad survey points";
        return std::nullopt;
    }
    // The limits keep later sums small: 2^31 faces times 24 bytes, the largest array element, is
    // far from overflowing 64 bits.
    if (!ReadCount(mesh.value(QLatin1String("vertices")), kMaxVertices, manifest.vertices)
        || !ReadCount(mesh.value(QLatin1String("faces")), kMaxFaces, manifest.faces)) {
        error = "manifest: bad mesh counts";
        return std::nullopt;
    }
    // A flag that is missing or not a boolean reads as false, so the array it stands for is simply
    // not expected.
    manifest.normals = mesh.value(QLatin1String("normals")).toBool();
    manifest.colors = mesh.value(QLatin1String("colors")).toBool();
    manifest.uvs = mesh.value(QLatin1String("uvs")).toBool();
    manifest.faceTextures = mesh.value(QLatin1String("faceTextures")).toBool();
    manifest.twins = mesh.value(QLatin1String("twins")).toBool();
    if (!ReadTextures(root.value(QLatin1String("textures")), manifest.textures)) {
        error = "manifest: bad texture list";
        return std::nullopt;
    }
    if (!ReadEntries(root.value(QLatin1String("entries")), manifest.entries)) {
        error = "manifest: bad entry list";
        return std::nullopt;
    }
    if (!ReadOptionalEntryName(root.value(QLatin1String("cameras")), manifest.cameras)
        || !ReadOptionalEntryName(root.value(QLatin1String("thumbnail")), manifest.thumbnail)) {
        error = "manifest: bad cameras or thumbnail member";
        return std::nullopt;
    }
    // These two cannot fail: a missing or mistyped member gives an empty path or an empty object.
    manifest.sourcePath = root.value(QLatin1String("sourcePath")).toString().toStdWString();
    manifest.extra = root.value(QLatin1String("extra")).toObject();
    return manifest;
}

} // namespace Mavix::IO::Package
