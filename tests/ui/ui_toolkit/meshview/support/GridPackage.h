#pragma once

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <vector>

namespace MeshViewTest {

// A flat grid of 2 x cells x cells triangles written straight as a package
// named <name>.qvm in the folder, large enough that reading it back takes a
// noticeable time; its canonical path.
inline QString GridPackage(const QString& folder, const QString& name, int cells)
{
    Mavix::IO::ModelData data;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> vertices;
    vertices.reserve(size_t(cells + 1) * size_t(cells + 1));
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
            vertices.push_back(data.mesh.add_vertex({float(x), float(y), float((x * y) % 7) * 0.1f}));
    const auto at = [&](int x, int y) { return vertices[size_t(y) * size_t(cells + 1) + size_t(x)]; };
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            data.mesh.add_face(at(x, y), at(x + 1, y), at(x + 1, y + 1));
            data.mesh.add_face(at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    }
    const QString package = QDir(folder).filePath(name + ".qvm");
    if (Mavix::IO::GetMeshIOService()->writePackage(data, package.toStdWString(), {}) != Mavix::IO::eMeshSaved)
        return QString();
    return QFileInfo(package).canonicalFilePath();
}

} // namespace MeshViewTest
