#include "model/VertexNormals.h"

#include "pick/Parallel.h"

#include <cmath>

namespace Mavix::Graphics {

void AreaWeightedVertexNormals(const IO::QvmTriMesh& mesh, std::vector<float>& normals)
{
    normals.assign(mesh.n_vertices() * 3, 0.0f);
    ParallelFor(mesh.n_vertices(), 4096, [&](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            OpenMesh::Vec3f sum(0.0f, 0.0f, 0.0f);
            for (const auto face : mesh.vf_range(IO::QvmTriMesh::VertexHandle{int(i)})) {
                OpenMesh::Vec3f corners[3] = {OpenMesh::Vec3f(0.0f, 0.0f, 0.0f), OpenMesh::Vec3f(0.0f, 0.0f, 0.0f),
                                              OpenMesh::Vec3f(0.0f, 0.0f, 0.0f)};
                int k = 0;
                for (const auto corner : mesh.fv_range(face)) {
                    if (k < 3)
                        corners[k] = mesh.point(corner);
                    ++k;
                }
                if (k == 3)
                    sum += (corners[1] - corners[0]) % (corners[2] - corners[0]);
            }
            const float length = sum.norm();
            if (length > 0.0f && std::isfinite(length))
                sum /= length;
            else
                sum = OpenMesh::Vec3f(0.0f, 0.0f, 0.0f);
            normals[3 * i] = sum[0];
            normals[3 * i + 1] = sum[1];
            normals[3 * i + 2] = sum[2];
        }
    });
}

} // namespace Mavix::Graphics
