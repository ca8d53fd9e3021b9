/*
 * Turns a 1.x package into a ModelData. The manifest is parsed first and decides whether to go on;
 * asking for the version stops there. Then mesh.ply is read into a temporary model, the textures
 * are collected, and the mesh is flattened to arrays, rid of bad faces and assembled again in the
 * output. One DecodedBudget is shared by the mesh text and the textures, and is charged before
 * each is unpacked. A failed read returns a status and a sentence in `error`.
 */
#include "package/LegacyPackage.h"

#include "formats/PlyReader.h"
#include "package/DecodedBudget.h"
#include "package/MeshAssembler.h"
#include "package/PackageLayout.h"
#include "package/PackageManifest.h"

#include <Mavix/IO/ZipReader.h>

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <QXmlStreamReader>

namespace Mavix::IO::Package {
namespace {

// The values here hold when the manifest leaves the element out.
struct LegacyManifest {
    int major = 1;
    int minor = 0;
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    Objects::Vector3<float> up{0, 0, 1};
    Objects::Vector3<float> front{0, -1, 0};
};

// Runs of whitespace count as one separator, so " 0  0 1 " gives three parts. `out` is overwritten
// even when a part is no number, so a caller must not use it after false.
bool ParseVector(const QString& text, Objects::Vector3<float>& out)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() != 3)
        return false;
    bool ok[3];
    out = {parts[0].toFloat(&ok[0]), parts[1].toFloat(&ok[1]), parts[2].toFloat(&ok[2])};
    return ok[0] && ok[1] && ok[2];
}

bool ParseManifest(const ZipReader& zip, LegacyManifest& manifest)
{
    std::optional<QByteArray> xml = zip.readBytes(kLegacyManifest, kMaxManifestBytes);
    if (!xml)
        return false;
    QXmlStreamReader reader(*xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("qvm"))
        return false;
    const QStringList version = reader.attributes().value(QLatin1String("version")).toString().split(QLatin1Char('.'));
    bool okMajor = false;
    bool okMinor = true;
    // "1.2" gives 1 and 2, and "1" gives minor 0. A missing attribute leaves an empty text, which
    // fails as a number and refuses the package.
    manifest.major = version.value(0).toInt(&okMajor);
    manifest.minor = version.size() > 1 ? version[1].toInt(&okMinor) : 0;
    if (!okMajor || !okMinor || manifest.major != 1 || manifest.minor < 0)
        return false;
    while (reader.readNextStartElement()) {
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        // After readElementText the reader stands on the end tag, which still carries the
        // element's name. A unit that is no number reaches UnitFromNumber as 0.
        if (reader.name() == QLatin1String("unit"))
            manifest.unit = UnitFromNumber(text.toInt());
        else if (reader.name() == QLatin1String("up") && !ParseVector(text, manifest.up))
            return false;
        else if (reader.name() == QLatin1String("front") && !ParseVector(text, manifest.front))
            return false;
    }
    // The loop ends the same way at the closing tag and at broken XML; only the error flag tells
    // them apart.
    return !reader.hasError();
}

// The 1.x mesh.ply goes through the same PLY reader as an imported file, with
// its size checks and its refusal of non-finite numbers; its per-vertex
// texture coordinates arrive on every corner.
// Its messages begin with the entry's name.
bool ReadLegacyMesh(const QByteArray& ply, ModelData& mesh, std::string& error)
{
    const std::string name = kLegacyMesh;
    return Formats::PlyReader().read(std::string_view(ply.constData(), size_t(ply.size())),
                                     std::wstring(name.begin(), name.end()), mesh, error);
}

// `faces` gets a vertex index for each corner and `uvs` one entry for each of those corners in the
// same order, so the two stay aligned.
MeshArrays ToArrays(const ModelData& model, bool withTextures)
{
    const QvmTriMesh& mesh = model.mesh;
    MeshArrays arrays;
    const auto& points = mesh.property(mesh.points_pph()).data_vector();
    arrays.positions.assign(points.begin(), points.end());
    if (model.hasNormals)
        arrays.normals.assign(mesh.vertex_normals(), mesh.vertex_normals() + mesh.n_vertices());
    if (model.hasColors)
        arrays.colors.assign(mesh.vertex_colors(), mesh.vertex_colors() + mesh.n_vertices());
    for (const auto fh : mesh.faces()) {
        for (const auto h : mesh.fh_range(fh)) {
            arrays.faces.push_back(uint32_t(mesh.to_vertex_handle(h).idx()));
            if (model.hasUVs)
                arrays.uvs.push_back(mesh.texcoord2D(h));
        }
        // No texture is chosen per face here: all point at index 0, the first one collected.
        if (withTextures)
            arrays.faceTextures.push_back(0);
    }
    return arrays;
}

} // namespace

bool LegacyPackage::readVersion(const ZipReader& zip, int& major, int& minor)
{
    LegacyManifest manifest;
    if (!ParseManifest(zip, manifest))
        return false;
    major = manifest.major;
    minor = manifest.minor;
    return true;
}

MeshStatus LegacyPackage::read(const ZipReader& zip, ModelData& out, std::string& error)
{
    LegacyManifest manifest;
    if (!ParseManifest(zip, manifest)) {
        error = "unreadable manifest.xml";
        return eMeshLoadFailed;
    }
    DecodedBudget budget;
    const ZipEntry* plyEntry = zip.find(kLegacyMesh);
    // A missing entry is not charged; it falls through to the unreadable message below.
    if (plyEntry && !budget.take(plyEntry->size)) {
        error = DecodedBudget::exceeded(kLegacyMesh);
        return eMeshOutOfMemory;
    }
    std::optional<QByteArray> ply = plyEntry ? zip.readBytes(*plyEntry, kMaxSmallEntryBytes) : std::nullopt;
    if (!ply) {
        error = "unreadable mesh.ply";
        return eMeshLoadFailed;
    }
    ModelData mesh;
    std::string plyError;
    if (!ReadLegacyMesh(*ply, mesh, plyError)) {
        error = "unreadable " + plyError;
        return eMeshLoadFailed;
    }
    // Reset only once the mesh has been read: earlier failures leave `out` as it was.
    out = ModelData();
    for (const ZipEntry& entry : zip.entries()) {
        if (entry.name.rfind(kTexturePrefix, 0) != 0 || entry.name.size() == std::string(kTexturePrefix).size())
            continue;
        if (!budget.take(entry.size)) {
            error = DecodedBudget::exceeded(entry.name);
            return eMeshOutOfMemory;
        }
        std::optional<QByteArray> bytes = zip.readBytes(entry, kMaxSmallEntryBytes);
        if (!bytes) {
            error = "unreadable " + entry.name;
            return eMeshLoadFailed;
        }
        Texture texture;
        texture.file = entry.name.substr(std::string(kTexturePrefix).size());
        texture.encoded = *bytes;
        // The first bytes decide, not the file name; anything that does not start like a JPEG is
        // taken for PNG.
        const bool jpeg = texture.encoded.startsWith("\xFF\xD8\xFF");
        texture.format = jpeg ? "jpg" : "png";
        QBuffer buffer(&texture.encoded);
        QImageReader reader(&buffer, jpeg ? "jpg" : "png");
        texture.width = reader.size().width();
        texture.height = reader.size().height();
        out.textures.push_back(std::move(texture));
    }
    // Needs the finished texture list: without textures the faces get no texture index.
    MeshArrays arrays = ToArrays(mesh, !out.textures.empty());
    const uint64_t dropped = MeshAssembler::dropBadFaces(arrays);
    // A package without faces would be no model at all: nothing to migrate.
    if (arrays.faces.empty()) {
        error = "the 1.x mesh has no valid face (" + std::to_string(dropped) + " dropped)";
        return eMeshLoadFailed;
    }
    if (!MeshAssembler::assemble(arrays, out)) {
        error = "the 1.x mesh has no valid connectivity";
        return eMeshLoadFailed;
    }
    out.unit = manifest.unit;
    out.ucsUp = manifest.up;
    out.ucsFront = manifest.front;
    return eMeshLoaded;
}

} // namespace Mavix::IO::Package
