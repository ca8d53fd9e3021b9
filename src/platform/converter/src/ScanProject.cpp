/*
 * Stores a scan project as a ZIP archive and reads it back: a JSON description, one PLY entry per
 * scan and, optionally, a finished mesh package. The description ties them together by naming each
 * scan's entry and the mesh entry, so writing and reading must agree on these names. write puts
 * the description first and then the entries it names; read checks the description before it loads
 * points, and extractMeshPackage relies on those checks before copying the mesh out. Failures
 * return false with a reason in the error string.
 */
#include "PointCloudPly.h"

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/ZipReader.h>
#include <Mavix/IO/ZipWriter.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>

#include <vector>

namespace Mavix::Converter {
namespace {

using IO::ZipReader;
using IO::ZipWriter;

// These names are part of the file format: changing one would make existing projects unreadable.
const char* const kProjectEntry = "project.json";
const char* const kMeshEntry = "mesh.qvm";
// Bounds what a damaged archive can make the reader allocate.
constexpr uint64_t kMaxProjectBytes = uint64_t(64) << 20;
// Applies to each scan entry by itself, not to the sum of all scans.
constexpr uint64_t kMaxScanBytes = uint64_t(1536) << 20;

QJsonArray toJson(const Objects::Vector3<float>& v)
{
    return QJsonArray{double(v.x), double(v.y), double(v.z)};
}

// Leaves the vector untouched unless the value is an array of exactly three numbers. A missing
// value reads as an empty array and is refused in the same way.
bool fromJson(const QJsonValue& value, Objects::Vector3<float>& v)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 3 || !a[0].isDouble() || !a[1].isDouble() || !a[2].isDouble())
        return false;
    v = Objects::Vector3<float>(float(a[0].toDouble()), float(a[1].toDouble()), float(a[2].toDouble()));
    return true;
}

// Writes the 16 numbers in the matrix's own storage order. poseFromJson fills them in the same
// order, so the two must change together.
QJsonArray poseToJson(const Objects::Matrix4<double>& pose)
{
    QJsonArray numbers;
    for (int k = 0; k < 16; ++k)
        numbers.append(pose.data()[k]);
    return numbers;
}

// Fills the matrix as it goes: if the fifth entry is not a number, the first four are already
// replaced. A caller must discard the pose on false, as readScan's caller does by dropping the
// scan.
bool poseFromJson(const QJsonValue& value, Objects::Matrix4<double>& pose)
{
    const QJsonArray numbers = value.toArray();
    if (numbers.size() != 16)
        return false;
    for (int k = 0; k < 16; ++k) {
        if (!numbers[k].isDouble())
            return false;
        pose.data()[k] = numbers[k].toDouble();
    }
    return true;
}

// Built from the index and not from the scan's name, so scans with equal names get separate
// entries. describe and writeScan both use it and must count the scans alike.
std::string scanEntryName(size_t index)
{
    return "scans/scan" + std::to_string(index) + ".ply";
}

QByteArray describe(const ScanProjectData& project)
{
    QJsonArray scans;
    for (size_t i = 0; i < project.scans.size(); ++i) {
        const ScanPointCloud& scan = project.scans[i];
        // An unnamed scan is stored as "scan0", "scan1" and so on by its position, and has that
        // name when read back.
        const std::string name = scan.name.empty() ? "scan" + std::to_string(i) : scan.name;
        scans.append(QJsonObject{{"name", QString::fromStdString(name)},
                                 {"points", QString::fromStdString(scanEntryName(i))},
                                 {"pose", poseToJson(scan.pose)}});
    }
    // The unit is stored as the enum's integer, so renumbering UnitType would change the meaning
    // of existing files. Without a mesh package "mesh" is null, which read takes as no mesh.
    QJsonObject root{{"format", "qvp"},
                     {"version", ScanProject::kVersion},
                     {"unit", int(project.unit)},
                     {"ucs", QJsonObject{{"up", toJson(project.ucsUp)}, {"front", toJson(project.ucsFront)}}},
                     {"scans", scans},
                     {"mesh", project.meshPackagePath.empty() ? QJsonValue() : QJsonValue(kMeshEntry)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Copies the package in pieces of 4 MiB, so its size does not decide how much memory is needed.
bool copyFileIntoEntry(ZipWriter& zip, const std::wstring& sourcePath, std::string& error)
{
    QFile source(QString::fromStdWString(sourcePath));
    if (!source.open(QIODevice::ReadOnly)) {
        error = "cannot read the mesh package " + source.fileName().toStdString() + ": "
                + source.errorString().toStdString();
        return false;
    }
    if (!zip.beginEntry(kMeshEntry, false)) {
        error = zip.errorString();
        return false;
    }
    std::vector<char> buffer(size_t(4) << 20);
    for (;;) {
        const qint64 got = source.read(buffer.data(), qint64(buffer.size()));
        // Tested before the count is cast to unsigned, where -1 would become a huge length. Zero
        // is the normal end of the file.
        if (got < 0) {
            error = "cannot read the mesh package " + source.fileName().toStdString();
            return false;
        }
        if (got == 0)
            break;
        if (!zip.writeToEntry(buffer.data(), uint64_t(got))) {
            error = zip.errorString();
            return false;
        }
    }
    if (!zip.endEntry()) {
        error = zip.errorString();
        return false;
    }
    return true;
}

// Hands the PLY data to the open entry as the writer delivers it. The chain stops at the first
// step that fails, and the reason is taken from the archive.
bool writeScan(ZipWriter& zip, const ScanPointCloud& scan, size_t index, std::string& error)
{
    const std::string entry = scanEntryName(index);
    const bool written =
        zip.beginEntry(entry, false)
        && PointCloudPly::write(scan, [&zip](const char* data, size_t size) { return zip.writeToEntry(data, size); })
        && zip.endEntry();
    if (!written)
        error = zip.errorString();
    return written;
}

bool parseDescription(const QByteArray& text, QJsonObject& root, std::string& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // Set before the checks, so the caller may use root only when the result is true.
    root = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = "the project description is not valid JSON: " + parseError.errorString().toStdString();
        return false;
    }
    if (root.value("format").toString() != "qvp") {
        error = "not a scan project";
        return false;
    }
    // A version that is missing or not a whole number becomes 0 and is refused below. Versions
    // from 1 up to the current one are accepted.
    const int version = root.value("version").toInt(0);
    if (version < 1) {
        error = "the scan project has no valid version";
        return false;
    }
    if (version > ScanProject::kVersion) {
        error = "the scan project needs a newer program (version " + std::to_string(version) + ")";
        return false;
    }
    return true;
}

bool readScan(const ZipReader& zip, const QJsonObject& description, bool withPoints, ScanPointCloud& scan,
              std::string& error)
{
    scan.name = description.value("name").toString().toStdString();
    // A scan without a pose keeps the default one, but a pose that is present and malformed fails
    // the read, since the scan would end up in the wrong place.
    if (description.contains("pose") && !poseFromJson(description.value("pose"), scan.pose)) {
        error = "the scan " + scan.name + " has a malformed pose";
        return false;
    }
    const std::string entry = description.value("points").toString().toStdString();
    if (entry.empty()) {
        error = "the scan " + scan.name + " names no points";
        return false;
    }
    // Without points the name, pose and entry name have still been checked, but not whether the
    // entry exists or can be read.
    if (!withPoints)
        return true;
    QByteArray ply;
    if (!zip.readEntry(entry, ply, kMaxScanBytes, error))
        return false;
    if (!PointCloudPly::read(ply, entry, scan, error)) {
        error = "the scan " + scan.name + ": " + error;
        return false;
    }
    return true;
}

} // namespace

// Looks at the last suffix only, in any case: "a.QVP" is a project, "a.qvp.zip" is not.
bool ScanProject::isScanProjectPath(const std::wstring& path)
{
    return QFileInfo(QString::fromStdWString(path)).suffix().compare(QLatin1String("qvp"), Qt::CaseInsensitive) == 0;
}

bool ScanProject::write(const ScanProjectData& project, const std::wstring& path, std::string& error)
{
    ZipWriter zip(path);
    if (!zip.open() || !zip.addDeflated(kProjectEntry, describe(project))) {
        error = zip.errorString();
        return false;
    }
    // Same order and index as in describe, so each entry gets the name the description already
    // gave it.
    for (size_t i = 0; i < project.scans.size(); ++i)
        if (!writeScan(zip, project.scans[i], i, error))
            return false;
    if (!project.meshPackagePath.empty() && !copyFileIntoEntry(zip, project.meshPackagePath, error))
        return false;
    // Success is reported only once the archive has been closed without an error.
    if (!zip.close()) {
        error = zip.errorString();
        return false;
    }
    return true;
}

// Builds the project in a local and moves it to the output at the end, so a failed read leaves the
// caller's data unchanged.
bool ScanProject::read(const std::wstring& path, ScanProjectData& out, bool withPoints, std::string& error)
{
    ZipReader zip;
    QByteArray text;
    QJsonObject root;
    if (!zip.open(path, error) || !zip.readEntry(kProjectEntry, text, kMaxProjectBytes, error)
        || !parseDescription(text, root, error))
        return false;

    ScanProjectData project;
    project.unit =
        Ostrel::Veridane::Common::UnitType(root.value("unit").toInt(Ostrel::Veridane::Common::UT_Millimeter));
    const QJsonObject ucs = root.value("ucs").toObject();
    // A missing or empty UCS keeps the defaults. If there is one, both axes must be valid; one
    // alone is refused.
    if (!ucs.isEmpty()
        && (!fromJson(ucs.value("up"), project.ucsUp) || !fromJson(ucs.value("front"), project.ucsFront))) {
        error = "the scan project has a malformed UCS";
        return false;
    }
    for (const QJsonValue& value : root.value("scans").toArray()) {
        ScanPointCloud scan;
        if (!readScan(zip, value.toObject(), withPoints, scan, error))
            return false;
        project.scans.push_back(std::move(scan));
    }
    const QString meshEntry = root.value("mesh").toString();
    project.hasMesh = !meshEntry.isEmpty();
    // Accepts only the fixed entry name, and only if the archive holds it. extractMeshPackage can
    // therefore copy that entry without looking at the name again.
    if (project.hasMesh && (meshEntry != kMeshEntry || !zip.find(kMeshEntry))) {
        error = "the scan project names a mesh package it does not hold";
        return false;
    }
    out = std::move(project);
    return true;
}

bool ScanProject::extractMeshPackage(const std::wstring& projectPath, const std::wstring& packagePath,
                                     std::string& error)
{
    ScanProjectData project;
    if (!read(projectPath, project, false, error))
        return false;
    if (!project.hasMesh) {
        error = "the scan project holds no mesh package";
        return false;
    }
    ZipReader zip;
    // Writes to a temporary file that replaces the target on commit, so an early return leaves an
    // existing file as it was.
    QSaveFile target(QString::fromStdWString(packagePath));
    if (!target.open(QIODevice::WriteOnly)) {
        error = "cannot create " + target.fileName().toStdString() + ": " + target.errorString().toStdString();
        return false;
    }
    if (!zip.open(projectPath, error) || !zip.copyEntry(kMeshEntry, target, error))
        return false;
    if (!target.commit()) {
        error = "cannot write " + target.fileName().toStdString() + ": " + target.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace Mavix::Converter
