// An OBJ text large enough that the reader hands its pages back while it
// parses gives the mesh the same text gives when the reader only borrows it.
#include "FormatsTestSupport.h"
#include "formats/ObjReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// A grid of side x side vertices with colours, texture coordinates, normals
// and a material that changes every few rows: some 70 MB of text.
std::string LargeGrid(int side)
{
    std::string text = "mtllib grid.mtl\n";
    // Reserves the estimated size once, so the text is not copied again and again as it grows.
    text.reserve(size_t(side) * size_t(side) * 170);
    char line[400];
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            std::snprintf(line, sizeof line, "v %.5f %.5f %+.6f %.3f %.3f 0.5\nvt %.5f %.5f\nvn 0 %.4f 1\n",
                          0.01 * column, 0.01 * row, 0.001 * ((row * 7 + column * 3) % 11), (column % 7) / 6.0,
                          (row % 5) / 4.0, column / double(side), row / double(side), (column % 13) / 13.0);
            text += line;
        }
        // Faces join a row to the one above it, which row 0 does not have.
        if (row == 0)
            continue;
        // Rows 1 to 3 are red, 4 to 7 blue, 8 to 11 red again.
        text += row % 8 < 4 ? "usemtl red\n" : "usemtl blue\n";
        for (int column = 1; column < side; ++column) {
            // `column` starts at 1, so these are already 1-based OBJ numbers: for side 640, row 1
            // and column 1 they are 1, 2, 642 and 641. Each vertex has its own texture coordinate
            // and normal, so one number serves for all three indices.
            const int a = (row - 1) * side + column, b = a + 1, c = a + side + 1, d = a + side;
            std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b,
                          b, b, c, c, c, a, a, a, c, c, c, d, d, d);
            text += line;
        }
    }
    return text;
}

// Exact comparison in mesh order. It reads normals, colours, texture indices and texture
// coordinates without asking whether they exist, so both meshes must carry them, as those made
// from LargeGrid do.
bool SameMesh(const ModelData& left, const ModelData& right)
{
    const QvmTriMesh& a = left.mesh;
    const QvmTriMesh& b = right.mesh;
    // The counts must agree before the loops, which use handles of `a` to look into `b`.
    if (a.n_vertices() != b.n_vertices() || a.n_faces() != b.n_faces() || left.hasUVs != right.hasUVs
        || left.hasNormals != right.hasNormals || left.hasColors != right.hasColors
        || left.textures.size() != right.textures.size())
        return false;
    for (const OpenMesh::VertexHandle v : a.vertices())
        if (a.point(v) != b.point(v) || a.normal(v) != b.normal(v) || a.color(v) != b.color(v))
            return false;
    for (const OpenMesh::FaceHandle f : a.faces()) {
        if (a.texture_index(f) != b.texture_index(f))
            return false;
        // Both meshes hold triangles, so the two iterators end together. They begin at each face's
        // first halfedge, so the starting corner has to match as well.
        for (auto ha = a.cfh_iter(f), hb = b.cfh_iter(f); ha.is_valid() && hb.is_valid(); ++ha, ++hb)
            if (a.to_vertex_handle(*ha) != b.to_vertex_handle(*hb) || a.texcoord2D(*ha) != b.texcoord2D(*hb))
                return false;
    }
    return true;
}

TEST(ObjReaderLargeText, OwnedTextAndMappedFileGiveTheMeshOfBorrowedText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeBytes(tempPath(dir, "grid.mtl"), "newmtl red\nmap_Kd red.png\nnewmtl blue\nmap_Kd blue.png\n"));
    ASSERT_TRUE(writeBytes(tempPath(dir, "red.png"), makeImage("PNG", 4, 4, qRgb(200, 10, 10)).toStdString()));
    ASSERT_TRUE(writeBytes(tempPath(dir, "blue.png"), makeImage("PNG", 4, 4, qRgb(10, 10, 200)).toStdString()));
    const std::string text = LargeGrid(640);
    // Guards the purpose of the test: a smaller grid would still pass, but might no longer be
    // large enough for pages to be handed back during parsing.
    ASSERT_GT(text.size(), size_t(64) << 20);
    const std::wstring path = tempPath(dir, "grid.obj");
    const Formats::ObjReader reader{Formats::ReadOptions()};
    ModelData borrowed;
    ModelData owned;
    std::string error;
    // A string_view lends the text to the reader, while the temporary copy in the next call is
    // given away. `text` itself must stay intact, since it is written to disk further down.
    ASSERT_TRUE(reader.read(std::string_view(text), path, borrowed, error)) << error;
    ASSERT_TRUE(reader.read(std::string(text), path, owned, error)) << error;
    // There are 639 cells in each direction with two triangles each, 816642 in all. This and the
    // texture count make sure that the comparisons below are not between two meshes that both lack
    // faces or images.
    EXPECT_EQ(owned.mesh.n_faces(), size_t(2 * 639 * 639));
    EXPECT_EQ(owned.textures.size(), size_t(2));
    EXPECT_TRUE(SameMesh(owned, borrowed));
    // Mapped, the pages go behind the count as well as behind the parse.
    ASSERT_TRUE(writeBytes(path, text));
    ModelData mapped;
    ASSERT_TRUE(reader.readFile(path, mapped, error)) << error;
    EXPECT_TRUE(SameMesh(mapped, borrowed));
}

} // namespace
