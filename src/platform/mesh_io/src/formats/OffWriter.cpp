/*
 * Writes a model as ASCII OFF, building the whole text in memory before handing it to the file
 * writer. OFF holds one texture coordinate per vertex, so the mesh is first split where corners
 * disagree, and both the counts and the face indices refer to the split vertices.
 */
#include "formats/OffWriter.h"

#include "formats/FileUnit.h"
#include "formats/FormatSupport.h"
#include "formats/SplitMesh.h"

namespace Mavix::IO::Formats {

OffWriter::OffWriter(const WriteOptions& options) : m_options(options) {}

bool OffWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    const QvmTriMesh& mesh = in.mesh;
    const SplitMesh split = splitByCornerUVs(in);
    std::string out;
    out.reserve(split.sourceVertex.size() * 40 + split.triangles.size() * 24 + 64);
    out += in.hasUVs ? "ST" : "";
    out += in.hasColors ? "C" : "";
    out += in.hasNormals ? "N" : "";
    out += "OFF\n" + unitStatement(m_options, "# ") + std::to_string(split.sourceVertex.size()) + ' '
           + std::to_string(split.triangles.size()) + " 0\n";
    const auto appendValues = [&out](const float* values, int count) {
        for (int i = 0; i < count; ++i) {
            out += ' ';
            appendFloat(out, values[i]);
        }
    };
    for (size_t i = 0; i < split.sourceVertex.size(); ++i) {
        // Several split vertices can share one source vertex; they repeat its position, normal and
        // colour and differ in `split.uvs[i]`.
        const OpenMesh::VertexHandle v(split.sourceVertex[i]);
        const OpenMesh::Vec3f p = exportedVector(mesh.point(v), m_options.yUp);
        appendFloat(out, p[0]);
        appendValues(p.data() + 1, 2);
        // Normal, colour, texture coordinate is the order OffReader expects.
        if (in.hasNormals)
            appendValues(exportedVector(mesh.normal(v), m_options.yUp).data(), 3);
        if (in.hasColors) {
            const OpenMesh::Vec4uc& c = mesh.color(v);
            // Fractions never exceed 1, so OffReader scales them back: 128 is written as about
            // 0.502 and read as 128.
            const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            appendValues(rgba, 4);
        }
        if (in.hasUVs)
            appendValues(split.uvs[i].data(), 2);
        out += '\n';
    }
    for (const std::array<int, 3>& triangle : split.triangles) {
        out += '3';
        for (int corner : triangle) {
            out += ' ';
            appendInt(out, corner);
        }
        out += '\n';
    }
    return writeFileAtomically(path, out, error);
}

} // namespace Mavix::IO::Formats
