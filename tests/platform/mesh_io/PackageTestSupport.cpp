/*
 * Builds the models and damaged packages the package tests work on, and compares what comes back.
 * MakeGridModel and MakeBowtieModel produce fixed content without any randomness, so a failure
 * repeats. CompareModels and CheckConnectivity answer with text that is empty on success, which
 * lets a failed expectation print the reason. ReadZip and WriteZip go through minizip directly
 * instead of the mesh IO service, and RewritePackage joins them: it unpacks a package into a
 * ZipContent, lets the caller alter it, renews the manifest and packs it again.
 */
#include "PackageTestSupport.h"

#include <OpenMesh/Tools/Utils/MeshCheckerT.hh>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <sstream>

namespace Mavix::IO::PackageTest {

// The seed shifts all three channels, so different seeds give different pictures of the same size.
// With seed 40, pixel (2, 1) gets red 74 + 40 = 114, green 11 + 120 = 131 and blue 40. A format Qt
// cannot write leaves the result empty.
QByteArray MakeImage(const char* format, int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(int((x * 37 + seed) % 256), int((y * 11 + seed * 3) % 256), int(seed % 256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Vertices are added row by row, so the one at column x and row y has index y * (cells + 1) + x;
// faces follow cell by cell in the same order. Tests rely on this numbering when they pick a face
// by index.
ModelData MakeGridModel(int cells, int parts)
{
    ModelData model;
    QvmTriMesh& mesh = model.mesh;
    if (parts & eTextures) {
        for (int i = 0; i < 2; ++i) {
            Texture texture;
            texture.format = i == 0 ? "png" : "jpg";
            texture.file = "diffuse_" + std::to_string(i) + "." + texture.format;
            // The two textures differ in format, width and seed, so a package that swaps them is
            // noticed.
            texture.encoded = MakeImage(i == 0 ? "PNG" : "JPG", 16 + i, 8, unsigned(40 + i));
            texture.width = 16 + i;
            texture.height = 8;
            model.textures.push_back(texture);
        }
    }
    model.hasNormals = (parts & eNormals) != 0;
    model.hasColors = (parts & eColors) != 0;
    model.hasUVs = (parts & eUVs) != 0;
    // This has to follow the flags and the texture list, and to precede the setters below:
    // OpenMesh attributes can be written only once their storage exists.
    MatchAttributeStorage(model);
    std::vector<QvmTriMesh::VertexHandle> vertices;
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            // Sines and cosines fill the low bits of the floats, so any rounding on the way
            // through the file shows up.
            const float z = std::sin(float(x) * 0.7f) * std::cos(float(y) * 0.3f);
            const auto vh = mesh.add_vertex(QvmTriMesh::Point(float(x) * 0.5f, float(y) * 0.25f, z));
            if (model.hasNormals)
                mesh.set_normal(vh, QvmTriMesh::Normal(0.1f * float(x), 0.2f, 1.0f).normalized());
            // The casts wrap at 256, for instance x = 37 gives 259 and so a red of 3, while alpha
            // stays between 200 and 249.
            if (model.hasColors)
                mesh.set_color(vh, QvmTriMesh::Color(uchar(x * 7), uchar(y * 13), uchar(x + y), uchar(200 + x % 50)));
            vertices.push_back(vh);
        }
    }
    // Vertices per row, one more than the cells. With 3 cells the cell at x = 1, y = 1 has the
    // corners a = 5, b = 6, c = 10 and d = 9.
    const int row = cells + 1;
    int face = 0;
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const auto a = vertices[size_t(y * row + x)], b = vertices[size_t(y * row + x + 1)];
            const auto c = vertices[size_t((y + 1) * row + x + 1)], d = vertices[size_t((y + 1) * row + x)];
            // Both triangles turn the same way and run along the diagonal a-c in opposite
            // directions, as OpenMesh needs for two faces that share an edge.
            for (const auto& corners : {std::array{a, b, c}, std::array{a, c, d}}) {
                const auto fh = mesh.add_face(corners[0], corners[1], corners[2]);
                int k = 0;
                // Texture coordinates belong to halfedges, so each corner of a face has its own.
                // Face 5 gets u = 0.005, 0.255 and 0.505, all with v = 1 - 5 * 0.125 = 0.375.
                for (const auto h : mesh.fh_range(fh))
                    if (model.hasUVs)
                        mesh.set_texcoord2D(h, QvmTriMesh::TexCoord2D(float(face) * 0.001f + float(k++) * 0.25f,
                                                                      1.0f - float(face % 7) * 0.125f));
                // Faces 0, 1 and 2 get -1, 0 and 1, then the cycle repeats; -1 means no texture.
                if (WantsTextureIndices(model))
                    mesh.set_texture_index(fh, (parts & eTextures) ? face % 3 - 1 : -1);
                ++face;
            }
        }
    }
    if (parts & eSettings) {
        model.unit = Ostrel::Veridane::Common::UT_Inch;
        model.ucsUp = {0, 1, 0};
        // Of unit length (0.36 + 0.64 = 1) and at right angles to the up axis, so the pair forms a
        // valid frame.
        model.ucsFront = {0.6f, 0, 0.8f};
        model.transform.data()[12] = 12.5;
        // A third has no exact binary or short decimal form, so a transform stored with too few
        // digits fails the bitwise comparison.
        model.transform.data()[1] = 1.0 / 3.0;
        model.surveyPoints.emplace_back(L"Mark \u00e9 1", Objects::Vector3<float>(1.1f, 2.2f, 3.3f),
                                        Objects::Vector3<float>(100.1f, 200.2f, -0.1f));
        // Built without the second vector, unlike the first point, so both forms of a survey point
        // are stored.
        model.surveyPoints.emplace_back(L"Base", Objects::Vector3<float>(0.1f, 0.2f, 0.3f));
        model.camerasPxi = "<?xml version=\"1.0\"?>\n<Cameras><Shot name=\"a.jpg\"/></Cameras>\n";
        model.thumbnailPng = MakeImage("PNG", 24, 16, 7);
        model.sourcePath = L"/scans/\u00fcber/model.obj";
        model.extra.insert(QStringLiteral("note"), QStringLiteral("kept"));
        model.extra.insert(QStringLiteral("count"), 3);
    }
    return model;
}

// Vertex 0 sits in the middle with one triangle to its right and one to its left. Both run
// counter-clockwise and have no edge in common.
ModelData MakeBowtieModel()
{
    ModelData model;
    QvmTriMesh& mesh = model.mesh;
    QvmTriMesh::VertexHandle v[5];
    const float points[5][3] = {{0, 0, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
    for (int i = 0; i < 5; ++i)
        v[i] = mesh.add_vertex(QvmTriMesh::Point(points[i][0], points[i][1], points[i][2]));
    mesh.add_face(v[0], v[1], v[2]);
    mesh.add_face(v[0], v[3], v[4]);
    return model;
}

namespace {

// Stricter than operator==: 0.0 and -0.0 differ, while a NaN equals its own copy. T must have no
// padding, whose bytes would be compared as well.
template<class T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Elements are matched by index, so the counts are checked before any handle of b is used.
// Elements merely marked deleted still count, which is why a mesh with deletions must be compacted
// before it comes here.
std::string CompareGeometry(const ModelData& a, const ModelData& b)
{
    const QvmTriMesh& ma = a.mesh;
    const QvmTriMesh& mb = b.mesh;
    if (ma.n_vertices() != mb.n_vertices() || ma.n_faces() != mb.n_faces())
        return "element counts differ";
    if (a.hasNormals != b.hasNormals || a.hasColors != b.hasColors || a.hasUVs != b.hasUVs)
        return "attribute flags differ";
    for (const auto vh : ma.vertices()) {
        const auto wh = mb.vertex_handle(uint(vh.idx()));
        if (!SameBytes(ma.point(vh), mb.point(wh)))
            return "position " + std::to_string(vh.idx());
        if (a.hasNormals && !SameBytes(ma.normal(vh), mb.normal(wh)))
            return "normal " + std::to_string(vh.idx());
        if (a.hasColors && !SameBytes(ma.color(vh), mb.color(wh)))
            return "colour " + std::to_string(vh.idx());
    }
    for (const auto fh : ma.faces()) {
        const auto gh = mb.face_handle(uint(fh.idx()));
        // The walk starts at the halfedge stored for each face, so a triangle whose corners are
        // rotated, (b, c, a) for (a, b, c), counts as different.
        auto ha = ma.halfedge_handle(fh);
        auto hb = mb.halfedge_handle(gh);
        for (int k = 0; k < 3; ++k) {
            if (ma.to_vertex_handle(ha).idx() != mb.to_vertex_handle(hb).idx())
                return "face " + std::to_string(fh.idx());
            if (a.hasUVs && !SameBytes(ma.texcoord2D(ha), mb.texcoord2D(hb)))
                return "uv of face " + std::to_string(fh.idx());
            ha = ma.next_halfedge_handle(ha);
            hb = mb.next_halfedge_handle(hb);
        }
        // Without textures the index means nothing and is taken as -1. The other side may have no
        // index storage at all, which is read as -1 too.
        const int ta = a.textures.empty() ? -1 : ma.texture_index(fh);
        const int tb = mb.has_face_texture_index() ? mb.texture_index(gh) : -1;
        if (ta != tb)
            return "texture index of face " + std::to_string(fh.idx());
    }
    return {};
}

} // namespace

// Stops at the first difference, geometry first. The order of the arguments matters little, except
// that the flags and textures of a decide which attributes are read.
std::string CompareModels(const ModelData& a, const ModelData& b)
{
    const std::string geometry = CompareGeometry(a, b);
    if (!geometry.empty())
        return geometry;
    if (a.textures.size() != b.textures.size())
        return "texture count";
    for (size_t i = 0; i < a.textures.size(); ++i) {
        const Texture& ta = a.textures[i];
        const Texture& tb = b.textures[i];
        if (ta.file != tb.file || ta.encoded != tb.encoded || ta.format != tb.format || ta.width != tb.width
            || ta.height != tb.height)
            return "texture " + std::to_string(i);
    }
    if (a.unit != b.unit || a.ucsUp != b.ucsUp || a.ucsFront != b.ucsFront)
        return "unit or ucs";
    if (std::memcmp(a.transform.data(), b.transform.data(), 16 * sizeof(double)) != 0)
        return "transform";
    if (a.surveyPoints != b.surveyPoints)
        return "survey points";
    if (a.camerasPxi != b.camerasPxi || a.thumbnailPng != b.thumbnailPng)
        return "cameras or thumbnail";
    if (a.sourcePath != b.sourcePath || a.extra != b.extra)
        return "source path or extra";
    return {};
}

// The checker writes each problem it finds to the log, and that text becomes the result.
std::string CheckConnectivity(const QvmTriMesh& mesh)
{
    std::ostringstream log;
    OpenMesh::Utils::MeshCheckerT<QvmTriMesh> checker(mesh);
    return checker.check(OpenMesh::Utils::MeshCheckerT<QvmTriMesh>::CHECK_ALL, log) ? std::string() : log.str();
}

// A file that cannot be opened gives the same empty array as an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

std::wstring W(const QString& path)
{
    return path.toStdWString();
}

// Returns false as soon as an entry fails; out then holds the entries read up to that point.
bool ReadZip(const QString& path, ZipContent& out)
{
    out = {};
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return false;
    bool ok = true;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && ok; rc = unzGoToNextFile(zip)) {
        // One byte less than the buffer is offered below, so even a name that fills it stays
        // terminated.
        char name[1024] = {};
        unz_file_info64 info{};
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) == UNZ_OK
             && unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok)
            break;
        QByteArray data(int(info.uncompressed_size), '\0');
        // The position moves on as data is read, so it is taken after the entry is opened and
        // before the first read.
        out.dataOffset[name] = unzGetCurrentFileZStreamPos64(zip);
        ok = unzReadCurrentFile(zip, data.data(), unsigned(data.size())) == data.size();
        // Closing reports a CRC mismatch once the whole entry has been read. The call stands
        // before ok so that the entry is closed even after a failed read.
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
        out.names.push_back(name);
        out.data[name] = data;
    }
    unzClose(zip);
    return ok;
}

// The names alone decide what is written and in which order: a name without data throws from at(),
// and data without a name is left out.
bool WriteZip(const QString& path, const ZipContent& content)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const std::string& name : content.names) {
        const QByteArray& data = content.data.at(name);
        const bool deflate =
            name == "manifest.json" || name == "manifest.xml" || name == "mesh.ply" || content.deflated.count(name) > 0;
        // Left zeroed, so no clock time enters the file and equal content gives equal bytes.
        zip_fileinfo info{};
        ok = ok
             && zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0, 0)
                    == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first in the expression because it writes the central directory and frees the
    // handle, also after an entry has failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A zip without a manifest.json is written back with the change alone. Manifest lines of entries
// that the change removes from the names stay as they were.
bool RewritePackage(const QString& path, const std::function<void(ZipContent&)>& change)
{
    ZipContent content;
    if (!ReadZip(path, content))
        return false;
    change(content);
    if (content.data.count("manifest.json")) {
        QJsonObject manifest = QJsonDocument::fromJson(content.data["manifest.json"]).object();
        QJsonObject entries = manifest.value(QStringLiteral("entries")).toObject();
        for (const std::string& name : content.names) {
            // The manifest cannot hold its own CRC, and an entry it does not list stays unlisted.
            if (name == "manifest.json" || !entries.contains(QString::fromStdString(name)))
                continue;
            const QByteArray& data = content.data[name];
            QJsonObject check;
            // JSON numbers are doubles here, which hold a 32-bit CRC exactly, while a signed int
            // would not fit values above 2147483647.
            check.insert(QStringLiteral("size"), double(data.size()));
            check.insert(QStringLiteral("crc32"),
                         double(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))));
            entries.insert(QString::fromStdString(name), check);
        }
        manifest.insert(QStringLiteral("entries"), entries);
        content.data["manifest.json"] = QJsonDocument(manifest).toJson();
    }
    return WriteZip(path, content);
}

// Hidden files are included, so a temporary file left behind by a save is seen.
std::vector<std::string> FolderEntries(const QString& folder)
{
    std::vector<std::string> names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

} // namespace Mavix::IO::PackageTest
