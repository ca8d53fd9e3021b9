/*
 * Builds a small textured grid in memory and writes such a model as a zip package. The mesh goes
 * through OpenMesh into a binary PLY held in memory, which is then packed beside a hand-written
 * XML manifest and, if there is one, the texture image. Positions, texture coordinates and colours
 * are parallel arrays, matched by index on both sides.
 */
#include "LegacyPackageWriter.h"

#include "PackageTestSupport.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include <sstream>

namespace Mavix::IO::PackageTest {
namespace {

struct LegacyTraits : OpenMesh::DefaultTraits {
    using TexCoord2D = OpenMesh::Vec2f;
    using Color = OpenMesh::Vec3uc;
    VertexAttributes(OpenMesh::Attributes::Color | OpenMesh::Attributes::TexCoord2D);
};
using LegacyMesh = OpenMesh::TriMesh_ArrayKernelT<LegacyTraits>;

QByteArray Vector(const OpenMesh::Vec3f& v)
{
    return QByteArray::number(double(v[0])) + ' ' + QByteArray::number(double(v[1])) + ' '
           + QByteArray::number(double(v[2]));
}

} // namespace

LegacyModel MakeLegacyGrid(int cells)
{
    LegacyModel model;
    // Vertices are stored row by row, so vertex (x, y) has index y * (cells + 1) + x, which the
    // face loop below relies on.
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            model.positions.emplace_back(float(x), float(y) * 0.5f, float((x * y) % 3) * 0.25f);
            model.uvs.emplace_back(float(x) / float(cells), float(y) / float(cells));
            model.colors.emplace_back(uchar(x * 10), uchar(y * 10), uchar(77));
        }
    }
    const int row = cells + 1;
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            // Both triangles share the diagonal and wind the same way. With two cells a side a row
            // has 3 vertices, so the first cell gives {0, 1, 4} and {0, 4, 3}.
            model.faces.push_back({y * row + x, y * row + x + 1, (y + 1) * row + x + 1});
            model.faces.push_back({y * row + x, (y + 1) * row + x + 1, (y + 1) * row + x});
        }
    }
    model.texturePng = MakeImage("PNG", 8, 8, 99);
    return model;
}

bool WriteLegacyPackage(const QString& path, const LegacyModel& model)
{
    LegacyMesh mesh;
    std::vector<LegacyMesh::VertexHandle> vertices;
    // The other two arrays need an entry for each position, as they are read with the same index.
    for (size_t i = 0; i < model.positions.size(); ++i) {
        vertices.push_back(mesh.add_vertex(model.positions[i]));
        mesh.set_texcoord2D(vertices.back(), model.uvs[i]);
        mesh.set_color(vertices.back(), model.colors[i]);
    }
    for (const auto& face : model.faces)
        mesh.add_face(vertices[size_t(face[0])], vertices[size_t(face[1])], vertices[size_t(face[2])]);
    std::ostringstream ply(std::ios::binary);
    const OpenMesh::IO::Options options =
        OpenMesh::IO::Options::Binary | OpenMesh::IO::Options::VertexColor | OpenMesh::IO::Options::VertexTexCoord;
    // A stream has no file name, so the extension passed here picks the OpenMesh writer.
    if (!OpenMesh::IO::write_mesh(mesh, ply, ".ply", options))
        return false;
    ZipContent content;
    content.names = {"manifest.xml", "mesh.ply"};
    content.data["manifest.xml"] = "<?xml version=\"1.0\"?>\n<qvm version=\"1.0\">\n  <unit>"
                                   + QByteArray::number(model.unit) + "</unit>\n  <up>" + Vector(model.up)
                                   + "</up>\n  <front>" + Vector(model.front) + "</front>\n</qvm>\n";
    const std::string bytes = ply.str();
    content.data["mesh.ply"] = QByteArray(bytes.data(), int(bytes.size()));
    if (!model.texturePng.isEmpty()) {
        content.names.push_back("textures/texture_0.png");
        content.data["textures/texture_0.png"] = model.texturePng;
    }
    return WriteZip(path, content);
}

} // namespace Mavix::IO::PackageTest
