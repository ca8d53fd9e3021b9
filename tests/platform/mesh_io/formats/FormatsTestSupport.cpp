/*
 * Builds sample models, turns models into comparable lists of triangles and handles the temporary
 * files of the format tests. makeGridModel() creates a wavy grid with the attributes asked for;
 * after a test has written and read it, compareTriangles() can report the first difference as
 * text, or empty text if the models agree. The comparison goes through cornerTriangles(), which
 * removes differences in face order and starting corner but keeps the winding.
 */
#include "FormatsTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <tuple>

namespace Mavix::IO::FormatsTest {

QByteArray makeImage(const char* format, int width, int height, QRgb seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows by 40 per column and green by 60 per row, wrapped to 0-255: a seed red of 200
    // gives 200, 240, 24.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((qRed(seed) + 40 * x) & 255, (qGreen(seed) + 60 * y) & 255, qBlue(seed)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

namespace {

Texture makeTexture(const char* format, const std::string& file, QRgb seed)
{
    Texture texture;
    // Encoded at the same 8 by 4 size that is stated below; the two must change together.
    texture.encoded = makeImage(format, 8, 4, seed);
    texture.format = std::string(format) == "PNG" ? "png" : "jpg";
    texture.file = file;
    texture.width = 8;
    texture.height = 4;
    return texture;
}

} // namespace

ModelData makeGridModel(int attributes, int cells)
{
    ModelData model;
    QvmTriMesh& mesh = model.mesh;
    model.hasNormals = attributes & eWithNormals;
    model.hasColors = attributes & eWithColors;
    model.hasUVs = attributes & eWithUVs;
    if (attributes & eWithTextures) {
        model.textures.push_back(makeTexture("PNG", "first.png", qRgb(10, 20, 30)));
        model.textures.push_back(makeTexture("JPG", "second.jpg", qRgb(200, 100, 50)));
    }
    // Has to follow the flags and textures and precede the first vertex: the set_ calls below need
    // the mesh's attribute arrays to exist.
    MatchAttributeStorage(model);
    const int side = cells + 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float z = 0.25f * std::sin(0.9f * float(x)) * std::cos(0.7f * float(y)) + 0.1f;
            const OpenMesh::VertexHandle v =
                mesh.add_vertex(OpenMesh::Vec3f(0.5f * float(x) - 1.3f, 0.37f * float(y), z));
            if (model.hasNormals)
                mesh.set_normal(v, OpenMesh::Vec3f(0.1f * float(x), -0.2f * float(y), 1.0f).normalize());
            if (model.hasColors)
                mesh.set_color(v,
                               OpenMesh::Vec4uc(uchar(17 * x), uchar(29 * y), uchar(200 - 9 * x), uchar(255 - 3 * y)));
        }
    int faceNumber = 0;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            // Vertices are numbered row by row. With 2 cells a side, the cell at x = 1, y = 1 has
            // a = 4, b = 5, c = 7, d = 8, and its triangles 4 5 8 and 4 8 7 turn the same way and
            // share the diagonal.
            const int a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            for (const std::array<int, 3>& t : {std::array<int, 3>{a, b, d}, std::array<int, 3>{a, d, c}}) {
                const OpenMesh::FaceHandle f = mesh.add_face(OpenMesh::VertexHandle(t[0]), OpenMesh::VertexHandle(t[1]),
                                                             OpenMesh::VertexHandle(t[2]));
                // The second triangle of each cell has an odd number, so its u values move from
                // 0..0.5 to 0.5..1. Both corners on the diagonal then have two different UVs, a
                // seam, and a UV held per vertex would lose one of them.
                const float offset = faceNumber % 2 && !(attributes & eWithoutSeams) ? 0.5f : 0.0f;
                for (const OpenMesh::HalfedgeHandle h : mesh.fh_range(f)) {
                    const int v = mesh.to_vertex_handle(h).idx();
                    if (model.hasUVs)
                        mesh.set_texcoord2D(h, OpenMesh::Vec2f(float(v % side) / float(cells) * 0.5f + offset,
                                                               float(v / side) / float(cells)));
                }
                // Cycles by face number: face 0 has no texture, face 1 the first and face 2 the
                // second.
                if (WantsTextureIndices(model))
                    mesh.set_texture_index(f, attributes & eWithTextures ? (faceNumber % 3) - 1 : -1);
                ++faceNumber;
            }
        }
    return model;
}

std::vector<CornerTriangle> cornerTriangles(const ModelData& model)
{
    const QvmTriMesh& mesh = model.mesh;
    std::vector<CornerTriangle> triangles;
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        CornerTriangle t;
        int i = 0;
        for (const OpenMesh::HalfedgeHandle h : mesh.fh_range(f)) {
            const OpenMesh::VertexHandle v = mesh.to_vertex_handle(h);
            t.positions[size_t(i)] = mesh.point(v);
            t.normals[size_t(i)] = model.hasNormals ? mesh.normal(v) : OpenMesh::Vec3f(0, 0, 0);
            // An absent attribute gets a neutral value, so a model without colours compares equal
            // to one that is opaque white.
            t.colors[size_t(i)] = model.hasColors ? mesh.color(v) : OpenMesh::Vec4uc(255, 255, 255, 255);
            t.uvs[size_t(i)] = model.hasUVs ? mesh.texcoord2D(h) : OpenMesh::Vec2f(0, 0);
            ++i;
        }
        t.texture = mesh.has_face_texture_index() ? mesh.texture_index(f) : -1;
        // Start at the lexicographically smallest corner.
        const auto less = [](const OpenMesh::Vec3f& a, const OpenMesh::Vec3f& b) {
            return std::tie(a[0], a[1], a[2]) < std::tie(b[0], b[1], b[2]);
        };
        const size_t first =
            size_t(std::min_element(t.positions.begin(), t.positions.end(), less) - t.positions.begin());
        // The four arrays turn by the same step, so each corner keeps its own data. Corners A, B,
        // C with B smallest become B, C, A; the winding survives, and a flipped triangle still
        // counts as different.
        std::rotate(t.positions.begin(), t.positions.begin() + long(first), t.positions.end());
        std::rotate(t.normals.begin(), t.normals.begin() + long(first), t.normals.end());
        std::rotate(t.colors.begin(), t.colors.begin() + long(first), t.colors.end());
        std::rotate(t.uvs.begin(), t.uvs.begin() + long(first), t.uvs.end());
        triangles.push_back(t);
    }
    // Ordered on a coarse grid, so that values a text format rounded still sort alike.
    const auto key = [](const CornerTriangle& t) {
        std::array<long, 9> k{};
        // Positions count in steps of 0.001: 0.12341 and 0.12339 both give 123. A value that is
        // not finite becomes 0, as lround() has no defined result for it and the sort needs a
        // consistent order.
        for (size_t c = 0; c < 3; ++c)
            for (size_t i = 0; i < 3; ++i)
                k[3 * c + i] =
                    std::isfinite(t.positions[c][int(i)]) ? std::lround(t.positions[c][int(i)] * 1000.0f) : 0;
        return k;
    };
    std::stable_sort(triangles.begin(), triangles.end(),
                     [&key](const CornerTriangle& a, const CornerTriangle& b) { return key(a) < key(b); });
    return triangles;
}

namespace {

template<class V>
bool near(const V& a, const V& b, float tolerance)
{
    // Written as a negated <=, so a NaN on either side counts as different; a difference equal to
    // the tolerance still passes.
    for (int k = 0; k < int(a.size()); ++k)
        if (!(std::abs(float(a[k]) - float(b[k])) <= tolerance))
            return false;
    return true;
}

template<class V>
std::string text(const V& v)
{
    std::ostringstream out;
    out << "(";
    // The cast makes colour bytes print as numbers, not as characters.
    for (int k = 0; k < int(v.size()); ++k)
        out << (k ? ", " : "") << float(v[k]);
    out << ")";
    return out.str();
}

} // namespace

std::string compareTriangles(const ModelData& expected, const ModelData& actual, const CompareOptions& options)
{
    const auto e = cornerTriangles(expected), a = cornerTriangles(actual);
    if (e.size() != a.size())
        return "face count " + std::to_string(a.size()) + " instead of " + std::to_string(e.size());
    for (size_t t = 0; t < e.size(); ++t)
        for (size_t c = 0; c < 3; ++c) {
            const std::string where = "triangle " + std::to_string(t) + " corner " + std::to_string(c) + ": ";
            // Positions come first because they pair the triangles up; once they differ, the
            // attributes may belong to other corners.
            if (!near(e[t].positions[c], a[t].positions[c], options.tolerance))
                return where + "position " + text(a[t].positions[c]) + " instead of " + text(e[t].positions[c]);
            if (options.normals && !near(e[t].normals[c], a[t].normals[c], std::max(options.tolerance, 0.0f)))
                return where + "normal " + text(a[t].normals[c]) + " instead of " + text(e[t].normals[c]);
            // Colours are bytes and must match exactly, whatever the tolerance.
            if (options.colors && e[t].colors[c] != a[t].colors[c])
                return where + "colour " + text(a[t].colors[c]) + " instead of " + text(e[t].colors[c]);
            if (options.uvs && !near(e[t].uvs[c], a[t].uvs[c], options.tolerance))
                return where + "uv " + text(a[t].uvs[c]) + " instead of " + text(e[t].uvs[c]);
            if (options.textureIndices && e[t].texture != a[t].texture)
                return where + "texture " + std::to_string(a[t].texture) + " instead of "
                       + std::to_string(e[t].texture);
        }
    return {};
}

std::wstring tempPath(const QTemporaryDir& dir, const std::string& name)
{
    return dir.filePath(QString::fromStdString(name)).toStdWString();
}

bool writeBytes(const std::wstring& path, const std::string& bytes)
{
    // Binary mode keeps line ends as given, which the CR LF and binary inputs rely on. An existing
    // file is replaced.
    std::ofstream out(QString::fromStdWString(path).toStdString(), std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string readBytes(const std::wstring& path)
{
    // A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
    std::ifstream in(QString::fromStdWString(path).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> folderEntries(const QTemporaryDir& dir)
{
    // Folders and hidden files are listed too, so a leftover of either kind shows up; sorting
    // makes the result fit for comparison with a fixed list.
    std::vector<std::string> names;
    for (const QString& name :
         QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        names.push_back(name.toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Mavix::IO::FormatsTest
