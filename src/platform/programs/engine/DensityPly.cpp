/*
 * Builds a PLY in memory from a mesh plus one float per vertex and writes it in one go, and reads
 * that float column back from such a file. The reader first walks the text header into a
 * VertexLayout, then uses its stride and offset to pick the one column out of the binary block, so
 * other scalar properties around it do no harm. Failures come back as false with a reason in
 * `error`.
 */
#include "DensityPly.h"

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <string>

namespace Kvl::Engine {
namespace {

// The trailing space belongs to the prefix: the number starts right after it. Writer and parser
// share this constant, so they must change together.
constexpr const char* kSpacingComment = "comment kvl_point_spacing ";
// Bounds both the header scan and a single line, so that a large file without line breaks or
// "end_header" is not read whole.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;

// The overloads put out raw four-byte values, matching the "float" and "int" types that the header
// declares.
void Append(QByteArray& out, float value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value); // the targets are little-endian
    out.append(bytes, sizeof bytes);
}

void Append(QByteArray& out, int value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof bytes);
}

// What the header says about the vertex element.
struct VertexLayout {
    size_t count = 0;
    // Bytes of one vertex record: the sum of its property sizes, without padding.
    size_t stride = 0;
    // Byte offset inside a vertex record, or -1 while no float property named "density" has been
    // seen.
    long densityOffset = -1;
    bool binary = false;
    double spacing = 0;
    qint64 dataStart = 0;
};

// Zero stands for any type without a fixed size known here. That includes "list", whose length
// varies and would make a constant stride impossible.
size_t ScalarSize(const QByteArray& type)
{
    if (type == "char" || type == "uchar" || type == "int8" || type == "uint8")
        return 1;
    if (type == "short" || type == "ushort" || type == "int16" || type == "uint16")
        return 2;
    if (type == "int" || type == "uint" || type == "float" || type == "int32" || type == "uint32" || type == "float32")
        return 4;
    if (type == "double" || type == "float64")
        return 8;
    return 0;
}

// On success the file stands at the first byte after the header, from where ReadDensityPly goes on
// reading. Properties x, y, z, density give offset 12 and stride 16; with normals before the
// density it is 24 and 28.
bool ParseHeader(QFile& file, VertexLayout& layout, QString& error)
{
    bool inVertex = false, seenVertex = false;
    while (file.pos() < kMaxHeaderBytes) {
        const QByteArray line = file.readLine(kMaxHeaderBytes).trimmed();
        // At the end of the file the position no longer advances, so without this the loop would
        // not end. A blank line in the middle of the header is passed over.
        if (line.isEmpty() && file.atEnd())
            break;
        const QList<QByteArray> words = line.simplified().split(' ');
        if (line == "end_header") {
            layout.dataStart = file.pos();
            if (!seenVertex) {
                error = "a PLY without vertices";
                return false;
            }
            return true;
        }
        if (line.startsWith(kSpacingComment)) {
            bool ok = false;
            layout.spacing = line.mid(int(std::strlen(kSpacingComment))).toDouble(&ok);
            // Zero is accepted, and is also what remains when the comment is absent. The finite
            // check is needed because the text may parse as infinity or not-a-number.
            if (!ok || !std::isfinite(layout.spacing) || layout.spacing < 0) {
                error = "bad point spacing";
                return false;
            }
        } else if (words.value(0) == "format") {
            layout.binary = words.value(1) == "binary_little_endian";
        } else if (words.value(0) == "element") {
            // Only the first element's layout matters: the vertices come first.
            inVertex = !seenVertex && words.value(1) == "vertex";
            // Turns false again at the next element, which keeps the face properties out of the
            // vertex stride.
            if (inVertex) {
                seenVertex = true;
                bool ok = false;
                layout.count = size_t(words.value(2).toULongLong(&ok));
                if (!ok) {
                    error = "bad vertex count";
                    return false;
                }
            } else if (!seenVertex) {
                error = "the vertices are not the first element";
                return false;
            }
        } else if (words.value(0) == "property" && inVertex) {
            const size_t size = ScalarSize(words.value(1));
            if (size == 0) {
                error = "a vertex property of unsupported type";
                return false;
            }
            // The size test keeps out "float64", which also starts with "float". The offset is the
            // stride before this property is added to it.
            if (words.value(2) == "density" && size == 4 && words.value(1).startsWith("float"))
                layout.densityOffset = long(layout.stride);
            layout.stride += size;
        }
    }
    error = "no end of header";
    return false;
}

} // namespace

// The count is checked first because the distances are indexed by vertex number below.
bool WriteDensityPly(const Mavix::IO::ModelData& model, const PointDistances& distances, const QString& path,
                     QString& error)
{
    const auto& mesh = model.mesh;
    if (distances.perVertex.size() != mesh.n_vertices()) {
        error = "one distance per vertex is needed";
        return false;
    }
    // Header and vertex records both follow this one flag; if they disagreed, every later offset
    // would be wrong.
    const bool normals = model.hasNormals && mesh.has_vertex_normals();
    QByteArray out;
    out += "ply\nformat binary_little_endian 1.0\n";
    // Nine significant digits, so the spacing comes back rounded: a third is written as
    // 0.333333333.
    out += kSpacingComment + QByteArray::number(distances.medianSpacing, 'g', 9) + "\n";
    out += "element vertex " + QByteArray::number(qulonglong(mesh.n_vertices())) + "\n";
    out += "property float x\nproperty float y\nproperty float z\n";
    if (normals)
        out += "property float nx\nproperty float ny\nproperty float nz\n";
    out += "property float density\n";
    out += "element face " + QByteArray::number(qulonglong(mesh.n_faces())) + "\n";
    out += "property list uchar int vertex_indices\nend_header\n";
    // The values must go out in the order in which the header lists the properties.
    for (auto vertex : mesh.vertices()) {
        const auto& p = mesh.point(vertex);
        Append(out, p[0]), Append(out, p[1]), Append(out, p[2]);
        if (normals) {
            const auto& n = mesh.normal(vertex);
            Append(out, n[0]), Append(out, n[1]), Append(out, n[2]);
        }
        Append(out, distances.perVertex[size_t(vertex.idx())]);
    }
    // A face is one count byte and three ints, 13 bytes in all, so the fixed 3 relies on
    // triangles.
    for (auto face : mesh.faces()) {
        out.append(char(3));
        for (auto vertex : mesh.fv_range(face))
            Append(out, vertex.idx());
    }
    QFile file(path);
    // The flush brings a failure to write buffered data to light here, where it can still be
    // reported. After a failed write the file may be left truncated or partial.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush()) {
        error = QString("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Use `out` only when this returns true and `found` is true: a bad distance halfway leaves it
// partly filled.
bool ReadDensityPly(const QString& path, size_t vertexCount, PointDistances& out, bool& found, QString& error)
{
    found = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    VertexLayout layout;
    if (!ParseHeader(file, layout, error))
        return false;
    // Comes before the format and count checks, so even a text PLY without distances is no error.
    if (layout.densityOffset < 0)
        return true;
    if (!layout.binary) {
        error = "distances are read from binary little-endian files only";
        return false;
    }
    if (layout.count != vertexCount) {
        error = "the distances do not match the vertices";
        return false;
    }
    // Checked against the file before anything is allocated.
    const qint64 available = file.size() - layout.dataStart;
    // Dividing avoids the overflow that multiplying a huge header count could cause, and makes the
    // products below fit. With 1600 bytes and a stride of 16, 100 vertices pass and 101 are
    // refused.
    if (layout.stride == 0 || layout.count > size_t(available) / layout.stride) {
        error = "the vertex data is shorter than the header says";
        return false;
    }
    const QByteArray block = file.read(qint64(layout.count * layout.stride));
    if (size_t(block.size()) != layout.count * layout.stride) {
        error = "the vertex data could not be read";
        return false;
    }
    out.perVertex.resize(layout.count);
    for (size_t i = 0; i < layout.count; ++i) {
        float value = 0;
        // Copied bytewise because the offset need not be a multiple of four when smaller
        // properties come first.
        std::memcpy(&value, block.constData() + i * layout.stride + size_t(layout.densityOffset), sizeof value);
        if (!std::isfinite(value) || value < 0) {
            error = "a distance is not a finite number";
            return false;
        }
        out.perVertex[i] = value;
    }
    out.medianSpacing = layout.spacing;
    found = true;
    return true;
}

} // namespace Kvl::Engine
