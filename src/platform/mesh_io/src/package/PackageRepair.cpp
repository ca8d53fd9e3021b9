/*
 * Rebuilds a damaged package from whatever can still be read. repair opens the zip, falling back
 * to an index made from local headers, and Salvage turns its entries into a ModelData. Positions
 * and faces are required; the other arrays are cut to the counts those two leave, and textures are
 * loaded before the face texture indices that refer to them. Only then is the original copied
 * aside and the model written over it by PackageWriter, which gathers the twins anew from the
 * mesh. One DecodedBudget is shared by textures, thumbnail and cameras, in that order.
 */
#include "package/PackageRepair.h"

#include "package/DecodedBudget.h"
#include "package/MeshAssembler.h"
#include "package/PackageInspector.h"
#include "package/PackageLayout.h"
#include "package/PackageLog.h"
#include "package/PackageManifest.h"
#include "package/PackageWriter.h"
#include "package/ParallelCrc.h"

#include <Mavix/IO/ZipReader.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Mavix::IO::Package {
namespace {

// 64 GiB. The cast matters: 64 << 30 does not fit in an int.
constexpr uint64_t kMaxSalvagedArrayBytes = uint64_t(64) << 30;

// One entry's data with the verdict whether it is exactly as written.
struct Salvaged {
    bool present = false;
    // Positions and faces are used when merely present; the attribute arrays also need this flag.
    bool intact = false; // complete and its CRC as the manifest (or the archive) states
    std::vector<unsigned char> bytes;
};

// Holds references only, so the reader and the manifest optional must outlive it; in Salvage all
// three are locals declared in that order.
class Salvager {
public:
    Salvager(const ZipReader& zip, const std::optional<PackageManifest>& manifest) : m_zip(zip), m_manifest(manifest) {}

    Salvaged take(const std::string& name) const
    {
        Salvaged result;
        const ZipEntry* entry = m_zip.find(name);
        // Arrays are stored, so a genuine one is never larger than the file.
        if (!entry || entry->method != ZipEntry::eStored || entry->size > kMaxSalvagedArrayBytes
            || entry->size > m_zip.fileSize())
            return result;
        // Allocated only after the size checks above, so a damaged size field cannot ask for more
        // memory than the file has bytes.
        result.bytes.resize(entry->size);
        if (!m_zip.read(*entry, result.bytes.data()))
            return result.bytes.clear(), result;
        result.present = true;
        uint32_t expectedCrc = entry->crc;
        uint64_t expectedSize = entry->size;
        // The manifest's size and CRC take precedence over the archive's own, so an entry that
        // agrees with its zip header but not with the manifest is not intact. Without a manifest,
        // or for an unlisted name, the zip header decides.
        if (m_manifest) {
            const auto listed = m_manifest->entries.find(name);
            if (listed != m_manifest->entries.end()) {
                expectedCrc = listed->second.crc;
                expectedSize = listed->second.size;
            }
        }
        result.intact = !entry->truncated && expectedSize == entry->size
                        && Crc32(result.bytes.data(), result.bytes.size()) == expectedCrc;
        return result;
    }

private:
    const ZipReader& m_zip;
    const std::optional<PackageManifest>& m_manifest;
};

// Whole elements of a (possibly truncated) array, at most `limit`.
template<class T>
std::vector<T> WholeElements(const Salvaged& data, uint64_t elementBytes, uint64_t limit)
{
    // Integer division drops a partial last element. With 100 bytes, 12-byte elements and a limit
    // of 1000, count is 8, so 96 bytes are copied; for uint32_t that gives 24 values. elementBytes
    // must be a multiple of sizeof(T).
    const uint64_t count = std::min<uint64_t>(data.bytes.size() / elementBytes, limit);
    std::vector<T> out(count * (elementBytes / sizeof(T)));
    if (count > 0)
        std::memcpy(out.data(), data.bytes.data(), count * elementBytes);
    return out;
}

// An attribute array is kept only when it is intact and covers the elements kept.
template<class T>
std::vector<T> TrustedPrefix(const Salvaged& data, uint64_t elementBytes, uint64_t count)
{
    // An intact array that is too short is refused as a whole, because elements are matched to
    // vertices or faces by position alone.
    if (!data.intact || data.bytes.size() < count * elementBytes)
        return {};
    return WholeElements<T>(data, elementBytes, count);
}

// True for an empty vector, so absent normals pass and are dealt with by the caller's empty()
// test.
bool AllFinite(const std::vector<OpenMesh::Vec3f>& values)
{
    for (const OpenMesh::Vec3f& v : values)
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
            return false;
    return true;
}

std::optional<PackageManifest> SalvageManifest(const ZipReader& zip)
{
    std::optional<QByteArray> json = zip.readBytes(kManifest, kMaxManifestBytes);
    std::string ignored;
    // A missing, oversized or unparsable manifest all give nullopt; the reason is discarded
    // because the salvage goes on without one.
    return json ? PackageManifest::fromJson(*json, ignored) : std::nullopt;
}

// A whole small entry when it fits what is left of the budget.
std::optional<QByteArray> TakeSmall(const ZipReader& zip, const std::string& name, DecodedBudget& budget)
{
    const ZipEntry* entry = zip.find(name);
    // The budget is charged from the entry's stated size before anything is read, so an entry that
    // does not fit is never unpacked.
    if (!entry || !budget.take(entry->size))
        return std::nullopt;
    return zip.readBytes(*entry, kMaxSmallEntryBytes);
}

// Textures that decode, in their old order; `renumber` maps old indices to new ones or -1.
std::vector<Texture> SalvageTextures(const ZipReader& zip, const std::optional<PackageManifest>& manifest,
                                     DecodedBudget& budget, std::vector<int>& renumber)
{
    std::vector<std::string> names;
    if (manifest) {
        // Face texture indices count in the manifest's texture order. Without a manifest the
        // archive order stands in for it, which is the same order in packages written by
        // PackageWriter.
        for (const PackageManifest::TextureInfo& info : manifest->textures)
            names.push_back(info.file);
    } else {
        const std::string prefix = kTexturePrefix;
        for (const ZipEntry& entry : zip.entries())
            if (entry.name.size() > prefix.size() && entry.name.rfind(prefix, 0) == 0)
                names.push_back(entry.name.substr(prefix.size()));
    }
    std::vector<Texture> textures;
    for (const std::string& name : names) {
        std::optional<QByteArray> bytes = TakeSmall(zip, kTexturePrefix + name, budget);
        if (!bytes || !PackageInspector::decodes(*bytes)) {
            // Each name adds exactly one slot, even when its texture is lost, so that old indices
            // still line up. If the second of three textures fails, renumber is {0, -1, 1}: faces
            // with index 2 move to 1 and those with index 1 lose their texture.
            renumber.push_back(-1);
            continue;
        }
        renumber.push_back(int(textures.size()));
        Texture texture;
        texture.file = name;
        texture.encoded = std::move(*bytes);
        texture.format = texture.encoded.startsWith("\xFF\xD8\xFF") ? "jpg" : "png";
        textures.push_back(std::move(texture));
    }
    return textures;
}

void SalvageSettings(const std::optional<PackageManifest>& manifest, ModelData& out)
{
    // Without a manifest the model keeps the defaults of ModelData for all of these.
    if (!manifest)
        return;
    out.unit = manifest->unit;
    out.ucsUp = {manifest->up[0], manifest->up[1], manifest->up[2]};
    out.ucsFront = {manifest->front[0], manifest->front[1], manifest->front[2]};
    std::copy(manifest->transform.begin(), manifest->transform.end(), out.transform.data());
    out.surveyPoints = manifest->surveyPoints;
    out.sourcePath = manifest->sourcePath;
    out.extra = manifest->extra;
}

bool Salvage(const ZipReader& zip, ModelData& out, std::string& report)
{
    const std::optional<PackageManifest> manifest = SalvageManifest(zip);
    const Salvager salvager(zip, manifest);
    const Salvaged positions = salvager.take(kPositions);
    const Salvaged faces = salvager.take(kFaces);
    if (!positions.present || !faces.present) {
        report = "no positions or no faces left";
        return false;
    }
    MeshArrays arrays;
    // The manifest's counts cap how many elements are taken; without it only the format's maximum
    // does. A truncated array yields fewer.
    const uint64_t vertexLimit = manifest ? manifest->vertices : kMaxVertices;
    const uint64_t faceLimit = manifest ? manifest->faces : kMaxFaces;
    arrays.positions = WholeElements<OpenMesh::Vec3f>(positions, kPositionBytes, vertexLimit);
    arrays.faces = WholeElements<uint32_t>(faces, kFaceBytes, faceLimit);
    // From here on the kept counts, not the manifest's, size every attribute. If 800 of 1000
    // positions survive, an intact normal array is cut to its first 800.
    const uint64_t vertices = arrays.positions.size();
    const uint64_t faceCount = arrays.faces.size() / 3;
    const Salvaged normals = salvager.take(kNormals);
    arrays.normals = TrustedPrefix<OpenMesh::Vec3f>(normals, kNormalBytes, vertices);
    if (!AllFinite(arrays.normals))
        arrays.normals.clear();
    // Normals are recomputed only when there is a sign that the package had them: an entry that
    // could be read, or the manifest's flag. A package without normals stays without.
    const bool recomputeNormals = arrays.normals.empty() && (normals.present || (manifest && manifest->normals));
    arrays.colors = TrustedPrefix<OpenMesh::Vec4uc>(salvager.take(kColors), kColorBytes, vertices);
    arrays.uvs = TrustedPrefix<OpenMesh::Vec2f>(salvager.take(kUVs), kUVBytes, faceCount);
    std::vector<int> renumber;
    DecodedBudget budget;
    out.textures = SalvageTextures(zip, manifest, budget, renumber);
    arrays.faceTextures = TrustedPrefix<int16_t>(salvager.take(kFaceTextures), kFaceTextureBytes, faceCount);
    // Translates old texture indices through renumber, which SalvageTextures must have filled by
    // now. Negative or out-of-range indices become -1, meaning no texture.
    for (int16_t& index : arrays.faceTextures)
        index = int16_t(index >= 0 && size_t(index) < renumber.size() ? renumber[size_t(index)] : -1);
    // With textures but no usable indices, every face is explicitly given no texture rather than a
    // guessed one.
    if (arrays.faceTextures.empty() && !out.textures.empty())
        arrays.faceTextures.assign(faceCount, -1);

    // Runs after all per-vertex and per-face arrays are set, as it works on the whole set. It may
    // leave no face, hence the empty() test that follows.
    const uint64_t dropped = MeshAssembler::dropBadFaces(arrays);
    if (arrays.faces.empty() || !MeshAssembler::assemble(arrays, out)) {
        report = "no face could be salvaged";
        return false;
    }
    // Needs the mesh that assemble has just put into out.
    if (recomputeNormals) {
        ComputeVertexNormals(out);
    }
    // The thumbnail and cameras are optional: one that is over budget, unreadable or malformed is
    // left out and the repair still succeeds.
    std::optional<QByteArray> thumbnail = TakeSmall(zip, kThumbnail, budget);
    if (thumbnail && PackageInspector::decodes(*thumbnail))
        out.thumbnailPng = std::move(*thumbnail);
    std::optional<QByteArray> cameras = TakeSmall(zip, kCameras, budget);
    if (cameras && PackageInspector::isWellFormedXml(*cameras))
        out.camerasPxi = std::move(*cameras);
    SalvageSettings(manifest, out);
    report = std::to_string(out.mesh.n_faces()) + " faces kept, " + std::to_string(dropped) + " dropped"
             + (manifest ? "" : ", manifest rebuilt") + (recomputeNormals ? ", normals recomputed" : "");
    return true;
}

// The salvage reads what it can in one go; the write of the result tells its
// two phases (geometry, then textures and thumbnail), each from 0 to 1. The
// repair's caller hears one fraction across all three.
class RepairFraction {
public:
    explicit RepairFraction(const ProgressFn& progress) : m_progress(progress) {}

    void salvaged() const { tell(kSalvageShare); }
    ProgressFn writer() const
    {
        // The lambda captures this, so the RepairFraction must live until the write is over. It
        // always returns true, so the caller's answer cannot abort a repair.
        return [this](MeshStatus code, float value) {
            // A NaN or infinite value counts as 0, since std::clamp would let a NaN through.
            const float phase = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
            const float within =
                code == eMeshWriteProgress ? kGeometryShare + (1.0f - kGeometryShare) * phase : kGeometryShare * phase;
            // The end of the geometry phase gives 0.3 + 0.7 * 0.9 = 0.93; halfway through the
            // textures, within is 0.95 and the result 0.965.
            tell(kSalvageShare + (1.0f - kSalvageShare) * within);
            return true;
        };
    }

private:
    static constexpr float kSalvageShare = 0.3f;
    static constexpr float kGeometryShare = 0.9f;

    void tell(float fraction) const
    {
        // Lower values are swallowed so the caller never sees the fraction go back; equal ones are
        // passed on.
        if (m_progress && fraction >= m_told) {
            m_told = fraction;
            (void)m_progress(eMeshProgress, fraction);
        }
    }

    const ProgressFn& m_progress;
    // Mutable because tell is reached through const methods.
    mutable float m_told = 0.0f;
};

} // namespace

std::wstring PackageRepair::backupPath(const std::wstring& path)
{
    std::wstring candidate = path + L".bak";
    // Only probes for a free name and creates nothing.
    for (int i = 1; QFileInfo::exists(QString::fromStdWString(candidate)); ++i)
        candidate = path + L".bak" + std::to_wstring(i);
    return candidate;
}

bool PackageRepair::repair(const std::wstring& path, std::string& report, const ProgressFn& progress)
{
    const RepairFraction fraction(progress);
    try {
        if (!QFileInfo(QString::fromStdWString(path)).isFile() || PackageInspector::isLegacy(path)) {
            report = "not a 2.x package file";
            return false;
        }
        ZipReader zip;
        // The second attempt serves files whose central directory is lost or damaged, such as ones
        // cut off at the end.
        if (!zip.open(path) && !zip.open(path, ZipReader::EIndex::eLocalHeaders)) {
            report = "no zip entries found";
            return false;
        }
        ModelData model;
        if (!Salvage(zip, model, report))
            return false;
        fraction.salvaged();
        // The backup is made only once the salvage has worked, so a hopeless file gets no stray
        // copy, and before the write that replaces the original.
        const std::wstring backup = backupPath(path);
        // QFile::copy refuses to overwrite an existing file, so an earlier backup cannot be lost
        // here.
        if (!QFile::copy(QString::fromStdWString(path), QString::fromStdWString(backup))) {
            report = "cannot keep a backup of the original";
            return false;
        }
        std::string error;
        // The model is already in memory, and the writer replaces the path only on its final
        // commit. When it fails before that, the damaged original stays in place and the backup
        // remains too.
        if (PackageWriter::write(model, path, fraction.writer(), error) != eMeshSaved) {
            report = "cannot write the repaired package: " + error;
            return false;
        }
        LogPackage(Core::eLogInfo, L"Repaired " + path + L": " + QString::fromStdString(report).toStdWString());
        // The rewritten file is checked from disk, and that verdict is the result. The report
        // keeps the salvage summary either way.
        return PackageInspector::isSound(path, error);
    } catch (const std::bad_alloc&) {
        report = "out of memory";
        return false;
    }
}

} // namespace Mavix::IO::Package
