/*
 * Computes vertex normals from the surrounding faces; the bulk version runs the single-vertex one
 * over index ranges in parallel, reading the mesh without locking, so the caller must keep it
 * unchanged meanwhile.
 */
#include "model/VertexNormals.h"

#include "pick/Parallel.h"

#include <cmath>

namespace Mavix::Graphics {

OpenMesh::Vec3f AreaWeightedVertexNormal(const IO::QvmTriMesh& mesh, IO::QvmTriMesh::VertexHandle vertex)
{
    OpenMesh::Vec3f sum(0.0f, 0.0f, 0.0f);
    for (const auto face : mesh.vf_range(vertex)) {
        OpenMesh::Vec3f corners[3] = {OpenMesh::Vec3f(0.0f, 0.0f, 0.0f), OpenMesh::Vec3f(0.0f, 0.0f, 0.0f),
                                      OpenMesh::Vec3f(0.0f, 0.0f, 0.0f)};
        int k = 0;
        for (const auto corner : mesh.fv_range(face)) {
            if (k < 3)
                corners[k] = mesh.point(corner);
            ++k;
        }
        // The cross product is twice as long as the face's area, so faces of area 1 and 3 weigh 1
        // to 3.
        if (k == 3)
            sum += (corners[1] - corners[0]) % (corners[2] - corners[0]);
    }
    const float length = sum.norm();
    // Prevents division by zero and keeps NaN or infinity out of the result.
    if (length > 0.0f && std::isfinite(length))
        return sum / length;
    return OpenMesh::Vec3f(0.0f, 0.0f, 0.0f);
}

void AreaWeightedVertexNormals(const IO::QvmTriMesh& mesh, std::vector<float>& normals)
{
    normals.assign(mesh.n_vertices() * 3, 0.0f);
    ParallelFor(mesh.n_vertices(), 4096, [&](size_t begin, size_t end) {
        // Each index writes its own three floats, so ranges need no lock.
        for (size_t i = begin; i != end; ++i) {
            const OpenMesh::Vec3f n = AreaWeightedVertexNormal(mesh, IO::QvmTriMesh::VertexHandle{int(i)});
            normals[3 * i] = n[0];
            normals[3 * i + 1] = n[1];
            normals[3 * i + 2] = n[2];
        }
    });
}

} // namespace Mavix::Graphics
