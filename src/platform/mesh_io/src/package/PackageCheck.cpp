/*
 * Judges a package by running one Checker over a read-only map of its file. The structure is
 * tested first, and the later steps rely on it: they look entries up again without testing for
 * null. The first fault found is thrown as a CheckFailure, which ends the check, and
 * PackageCheck::run turns it into a status and a text. Large arrays are scanned in parallel where
 * they lie in the map, while the small entries are read through the zip reader one at a time.
 */
#include "package/PackageCheck.h"

#include "package/DecodedBudget.h"
#include "package/MeshConnectivityBuilder.h"
#include "package/PackageArrays.h"
#include "package/PackageInspector.h"
#include "package/PackageLayout.h"
#include "package/PackageManifest.h"
#include "package/PackageReader.h"
#include "package/PackageVersion.h"
#include "package/ParallelCrc.h"
#include "package/ParallelFor.h"

#include <Mavix/IO/ZipReader.h>

#include <QFile>
#include <QString>

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <set>

namespace Mavix::IO::Package {
namespace {

// 65536 numbers or faces, given to ParallelFor by the scans of positions and texture indices.
constexpr uint64_t kMinPerSlice = uint64_t(1) << 16;

// Carries the status and the reason from any depth of the check to PackageCheck::run, which
// catches it; it never leaves this file.
class CheckFailure {
public:
    CheckFailure(MeshStatus status, std::string why) : m_status(status), m_why(std::move(why)) {}
    MeshStatus status() const { return m_status; }
    const std::string& why() const { return m_why; }

private:
    MeshStatus m_status;
    std::string m_why;
};

// For damage only. Where the decoded budget runs out, the code throws a CheckFailure with
// eMeshOutOfMemory itself, so that a package too large to judge is not called corrupt.
[[noreturn]] void Fail(std::string why)
{
    throw CheckFailure(eMeshLoadFailed, std::move(why));
}

// Judges one package whose bytes are mapped whole; reads the arrays where
// they lie in the map and copies none of them.
class Checker {
public:
    // Keeps references and a bare pointer, so the zip, the manifest and the map must outlive the
    // checker.
    Checker(const ZipReader& zip, const PackageManifest& manifest, const unsigned char* file, uint64_t fileBytes)
        : m_zip(zip), m_manifest(manifest), m_file(file), m_fileBytes(fileBytes)
    {}

    void run() const;

private:
    const ZipEntry& arrayEntry(const char* name, uint64_t bytes) const;
    // The array's bytes in the map, once its CRC matched the manifest.
    const unsigned char* checkedArray(const char* name, uint64_t bytes) const;
    void checkStructure() const;
    void checkSmallEntries() const;
    void checkPositions() const;
    void checkFaces() const;
    void checkFaceTextures() const;
    void checkDecodedBudget() const;

    const ZipReader& m_zip;
    const PackageManifest& m_manifest;
    const unsigned char* m_file;
    uint64_t m_fileBytes;
};

const ZipEntry& Checker::arrayEntry(const char* name, uint64_t bytes) const
{
    const ZipEntry* entry = nullptr;
    const std::string problem = ArrayEntryProblem(m_zip, m_manifest, name, bytes, m_fileBytes, entry);
    if (!problem.empty())
        Fail(problem);
    // Not null here: ArrayEntryProblem sets the entry whenever it reports no problem.
    return *entry;
}

// Lets the content checks read an array without bounds tests of their own: its size and place in
// the file are proven before the first byte is touched. Call it from the main flow, not from a
// parallel slice, since it reports a mismatch by throwing.
const unsigned char* Checker::checkedArray(const char* name, uint64_t bytes) const
{
    const ZipEntry& entry = arrayEntry(name, bytes);
    const unsigned char* data = m_file + entry.dataOffset;
    // The lookup with at() cannot miss, because arrayEntry has refused a name the manifest does
    // not list.
    if (Crc32(data, entry.size) != m_manifest.entries.at(name).crc)
        Fail(std::string("CRC mismatch in ") + name);
    PackageReader::countEntryRead();
    return data;
}

// Everything that needs no entry's contents, so a cut or garbled file is
// judged before a byte of its arrays is read.
void Checker::checkStructure() const
{
    // The counts come first, as the expected array sizes are computed from them.
    if (const std::string problem = CountsProblem(m_manifest); !problem.empty())
        Fail(problem);
    for (const ExpectedArray& array : ExpectedArrays(m_manifest))
        arrayEntry(array.name, array.bytes);
    // The other direction: whatever the manifest lists must be in the zip with the same size. The
    // later steps dereference find() on the strength of this loop and the two after it.
    for (const auto& [name, listed] : m_manifest.entries) {
        const ZipEntry* entry = m_zip.find(name);
        if (!entry || entry->size != listed.size)
            Fail("listed entry missing or of the wrong size: " + name);
    }
    // Being in the zip is not enough. An unlisted texture would have no size or CRC to compare,
    // and checkSmallEntries, which walks the list, would pass it by.
    for (const PackageManifest::TextureInfo& info : m_manifest.textures) {
        const std::string name = std::string(kTexturePrefix) + info.file;
        if (!m_zip.find(name) || m_manifest.entries.count(name) == 0)
            Fail("missing or wrong-sized texture " + name);
    }
    // Both are optional, and an empty name means the package has none.
    for (const std::string& name : {m_manifest.cameras, m_manifest.thumbnail}) {
        if (!name.empty() && !m_zip.find(name))
            Fail("missing entry " + name);
        if (!name.empty() && m_manifest.entries.count(name) == 0)
            Fail("unreadable entry " + name);
    }
}

// Every listed entry besides the arrays, one at a time, against its size and
// CRC; the images must decode and the camera text be well-formed.
void Checker::checkSmallEntries() const
{
    // A set, so a picture named by several textures is decoded once.
    std::set<std::string> images;
    for (const PackageManifest::TextureInfo& info : m_manifest.textures)
        images.insert(std::string(kTexturePrefix) + info.file);
    if (!m_manifest.thumbnail.empty())
        images.insert(m_manifest.thumbnail);
    DecodedBudget budget;
    for (const auto& [name, listed] : m_manifest.entries) {
        if (name.rfind("mesh/", 0) == 0)
            continue; // the arrays are checked from the map
        const ZipEntry* entry = m_zip.find(name);
        // The budget is asked before the entry is read, so an oversized package is refused before
        // its memory is taken.
        if (!budget.take(entry->size))
            throw CheckFailure(eMeshOutOfMemory, DecodedBudget::exceeded(name));
        const std::optional<QByteArray> bytes = m_zip.readBytes(*entry, kMaxSmallEntryBytes);
        // The bytes came back only if they match the archive's CRC: that one is compared with the manifest's.
        if (!bytes || listed.size != uint64_t(bytes->size()) || listed.crc != entry->crc)
            Fail("unreadable entry " + name);
        PackageReader::countEntryRead();
        if (images.count(name) != 0 && !PackageInspector::decodes(*bytes))
            Fail(name + " does not decode");
        if (name == m_manifest.cameras && !PackageInspector::isWellFormedXml(*bytes))
            Fail("the camera text is not well-formed XML");
    }
}

void Checker::checkPositions() const
{
    const unsigned char* data = checkedArray(kPositions, m_manifest.vertices * kPositionBytes);
    // Shared by the slices, which only ever set it to false, so the order in which they finish
    // does not matter. A slice stops at its first bad value; the failure is thrown after the loop,
    // on the calling thread.
    std::atomic<bool> finite{true};
    ParallelFor(m_manifest.vertices * 3, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i) {
            float value;
            // Copied out, because an array may start at any offset in the file and the float need
            // not be aligned.
            std::memcpy(&value, data + sizeof(float) * i, sizeof(value));
            if (!std::isfinite(value)) {
                finite = false;
                return;
            }
        }
    });
    if (!finite)
        Fail("a position is not finite");
}

void Checker::checkFaces() const
{
    const unsigned char* corners = checkedArray(kFaces, m_manifest.faces * kFaceBytes);
    // Comes first, so that the two checks below get only corners that are in range and distinct
    // within their face.
    if (!MeshConnectivityBuilder::facesAreValid(corners, m_manifest.faces, m_manifest.vertices))
        Fail("a face has an index out of range or a repeated corner");
    if (!MeshConnectivityBuilder::formsMesh(corners, m_manifest.faces, m_manifest.vertices))
        Fail("faces do not form an orientable mesh (an edge is used twice the same way)");
    // The neighbour array is optional, and without it there is nothing more to compare.
    if (!m_manifest.twins)
        return;
    const unsigned char* twins = checkedArray(kTwins, m_manifest.faces * kTwinBytes);
    if (!MeshConnectivityBuilder::twinsPairUp(corners, twins, m_manifest.faces, m_manifest.vertices))
        Fail("the stored neighbours do not match the faces");
}

void Checker::checkFaceTextures() const
{
    if (!m_manifest.faceTextures)
        return;
    const unsigned char* data = checkedArray(kFaceTextures, m_manifest.faces * kFaceTextureBytes);
    // The cast cannot overflow: the manifest's parser refuses more than 32767 textures.
    const int textureCount = int(m_manifest.textures.size());
    std::atomic<bool> inRange{true};
    ParallelFor(m_manifest.faces, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            int16_t index;
            std::memcpy(&index, data + kFaceTextureBytes * f, sizeof(index));
            // With 3 textures, -1 to 2 pass and 3 fails. With none, -1 alone passes.
            if (index < -1 || index >= textureCount) {
                inRange = false;
                return;
            }
        }
    });
    if (!inRange)
        Fail("a face texture index is out of range");
}

// A load holds its textures, cameras and thumbnail at once, each texture as
// often as the manifest names it; what it could not hold it would refuse.
void Checker::checkDecodedBudget() const
{
    DecodedBudget budget;
    // Counts by use, where checkSmallEntries counts by entry: an image of 100 MB named by three
    // textures takes 100 MB there and 300 MB here. The budget is a fresh one, so the two sums do
    // not add up.
    for (const PackageManifest::TextureInfo& info : m_manifest.textures) {
        const std::string name = std::string(kTexturePrefix) + info.file;
        if (!budget.take(m_zip.find(name)->size))
            throw CheckFailure(eMeshOutOfMemory, DecodedBudget::exceeded(name));
    }
    for (const std::string& name : {m_manifest.cameras, m_manifest.thumbnail}) {
        if (!name.empty() && !budget.take(m_zip.find(name)->size))
            throw CheckFailure(eMeshOutOfMemory, DecodedBudget::exceeded(name));
    }
}

// The structure check must stay first, since the others rely on what it proved. Normals, colors
// and texture coordinates are held to their size and CRC only; their values are not looked at. The
// budget for a full load comes last, so damage found by the steps before it is what gets reported.
void Checker::run() const
{
    checkStructure();
    checkSmallEntries();
    checkPositions();
    checkFaces();
    if (m_manifest.normals)
        checkedArray(kNormals, m_manifest.vertices * kNormalBytes);
    if (m_manifest.colors)
        checkedArray(kColors, m_manifest.vertices * kColorBytes);
    if (m_manifest.uvs)
        checkedArray(kUVs, m_manifest.faces * kUVBytes);
    checkFaceTextures();
    checkDecodedBudget();
}

} // namespace

// Returns nothing only when the file cannot be opened, has changed size or cannot be mapped. Those
// cases say nothing about the package, and `why` is then left unset by this function.
std::optional<MeshStatus> PackageCheck::run(const std::wstring& path, std::string& why)
{
    ZipReader zip;
    const PackageVersionInfo version = ReadPackageVersion(zip, path);
    if (version.status != eMeshLoaded) {
        why = version.error;
        return version.status;
    }
    const std::optional<PackageManifest> manifest = PackageManifest::fromJson(version.manifestJson, why);
    if (!manifest)
        return eMeshLoadFailed;
    QFile file(QString::fromStdWString(path));
    // The entries' bounds were tested against the size the zip reader saw. A map of another length
    // would make them meaningless, so the sizes must be equal.
    if (!file.open(QIODevice::ReadOnly) || uint64_t(file.size()) != zip.fileSize())
        return std::nullopt;
    // The map lasts as long as the QFile, which outlives the checker made below.
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return std::nullopt;
    try {
        Checker(zip, *manifest, mapped, zip.fileSize()).run();
        return eMeshLoaded;
    } catch (const CheckFailure& failure) {
        why = failure.why();
        return failure.status();
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        return eMeshOutOfMemory;
    }
}

} // namespace Mavix::IO::Package
