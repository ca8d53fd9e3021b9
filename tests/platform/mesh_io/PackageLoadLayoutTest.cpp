#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

// FNV-1a over the bytes of every element array the load fills: the numbering
// of vertices, halfedges and faces is part of what a loaded mesh is, since
// selections and undo records refer to it.
class LayoutHash {
public:
    template<class T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes)
            m_hash = (m_hash ^ byte) * 0x100000001b3ull;
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

// The face normal as loads once stored it; the mesh keeps none now, but the
// recorded hashes include them.
OpenMesh::Vec3f UnitNormal(const QvmTriMesh& mesh, OpenMesh::FaceHandle face)
{
    OpenMesh::Vec3f p[3];
    int k = 0;
    for (const auto vh : mesh.fv_range(face))
        p[k++ % 3] = mesh.point(vh);
    const OpenMesh::Vec3f n = OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
    const float length = n.norm();
    return length > 0 ? n / length : OpenMesh::Vec3f(0, 0, 0);
}

uint64_t HashLoadedMesh(const ModelData& model)
{
    const QvmTriMesh& mesh = model.mesh;
    LayoutHash hash;
    hash.add(uint64_t(mesh.n_vertices()));
    hash.add(uint64_t(mesh.n_edges()));
    hash.add(uint64_t(mesh.n_faces()));
    hash.add(uint8_t(model.hasNormals) | uint8_t(model.hasColors) << 1 | uint8_t(model.hasUVs) << 2);
    for (const auto vh : mesh.all_vertices()) {
        hash.add(mesh.halfedge_handle(vh).idx());
        hash.add(mesh.point(vh));
        if (model.hasNormals)
            hash.add(mesh.normal(vh));
        if (model.hasColors)
            hash.add(mesh.color(vh));
        hash.add(mesh.status(vh).bits());
    }
    for (const auto hh : mesh.all_halfedges()) {
        hash.add(mesh.to_vertex_handle(hh).idx());
        hash.add(mesh.next_halfedge_handle(hh).idx());
        hash.add(mesh.prev_halfedge_handle(hh).idx());
        hash.add(mesh.face_handle(hh).idx());
        if (model.hasUVs && !mesh.is_boundary(hh)) // a boundary halfedge has no corner to carry one
            hash.add(mesh.texcoord2D(hh));
    }
    for (const auto eh : mesh.all_edges())
        hash.add(mesh.status(eh).bits());
    for (const auto fh : mesh.all_faces()) {
        hash.add(mesh.halfedge_handle(fh).idx());
        hash.add(UnitNormal(mesh, fh));
        hash.add(mesh.has_face_texture_index() ? mesh.texture_index(fh) : -1);
        hash.add(mesh.status(fh).bits());
    }
    return hash.value();
}

struct LayoutCase {
    const char* name;
    int cells;
    int parts;
    uint64_t hash; // of the mesh as loaded by the reader that first passed this test
};

class PackageLoadLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PackageLoadLayout, LoadedArraysKeepTheirNumbering)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("layout.qvm"));
    ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(GetParam().cells, GetParam().parts), W(path), {}),
              eMeshSaved);
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(HashLoadedMesh(loaded), GetParam().hash) << std::hex << HashLoadedMesh(loaded);
}

// The large grids have enough faces for every parallel pass to run in several slices.
const LayoutCase kLayoutCases[] = {
    {"SmallGeometry", 5, 0, 0xde46f74b99d1d256ull},
    {"SmallEverything", 6, eEverything, 0x0cb03e7a2af1d70aull},
    {"LargeGeometry", 230, 0, 0x1c8e55431fdd6ee1ull},
    {"LargeUVsAndTextures", 260, eUVs | eTextures | eNormals | eColors, 0x62c47bd14ac4fb81ull},
};

INSTANTIATE_TEST_SUITE_P(Grids, PackageLoadLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
