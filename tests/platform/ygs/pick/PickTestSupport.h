/*
 * Builds the small worlds the picking tests run on: triangle meshes of known shape, a scene around
 * a model, a render node from a list of positions, and a camera looking straight down. A typical
 * test makes a mesh, wraps it in a model and a scene, projects a world point to a pixel, and picks
 * there with the same view. Face winding matters, as some tests tell front faces from back faces.
 */
#pragma once

// Meshes, scenes and cameras shared by the picking tests.
#include "camera/CameraMath.h"
#include "pick/NodePlacement.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/ModelData.h>

#include <cmath>
#include <memory>
#include <vector>

namespace PickTest {

using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Mavix::Objects::Vector3;
using Vec3 = Vector3<float>;

// Adds quad abcd as two counter-clockwise triangles.
inline void AddQuad(QvmTriMesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    // Each quad brings its own four vertices, so quads that touch still share none.
    const auto va = mesh.add_vertex({a.x, a.y, a.z}), vb = mesh.add_vertex({b.x, b.y, b.z});
    const auto vc = mesh.add_vertex({c.x, c.y, c.z}), vd = mesh.add_vertex({d.x, d.y, d.z});
    mesh.add_face(va, vb, vc);
    mesh.add_face(va, vc, vd);
}

// An n x n grid of unit squares over (0, 0)..(n, n) at height z, facing +z.
inline std::shared_ptr<ModelData> MakeGrid(int n, float z)
{
    auto data = std::make_shared<ModelData>();
    std::vector<QvmTriMesh::VertexHandle> v;
    // Vertices are laid row by row, so the one at (x, y) has index y * (n + 1) + x.
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            v.push_back(data->mesh.add_vertex({float(x), float(y), z}));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // For n = 2 the cell at (1, 1) takes a = 4, b = 5, c = 8, d = 7. Cells follow the same
            // row order with two faces each, 2 * n * n in all.
            const auto a = v[size_t(y * (n + 1) + x)], b = v[size_t(y * (n + 1) + x + 1)];
            const auto c = v[size_t((y + 1) * (n + 1) + x + 1)], d = v[size_t((y + 1) * (n + 1) + x)];
            data->mesh.add_face(a, b, c);
            data->mesh.add_face(a, c, d);
        }
    }
    return data;
}

// A UV sphere of the radius about the origin, faces outwards.
inline std::shared_ptr<ModelData> MakeSphere(float radius, int rings, int segments)
{
    auto data = std::make_shared<ModelData>();
    auto& mesh = data->mesh;
    const float pi = 3.14159265358979f;
    const auto top = mesh.add_vertex({0, 0, radius});
    std::vector<QvmTriMesh::VertexHandle> v;
    // These rings lie between the poles, which are single vertices, so rings must be at least 2
    // and segments at least 3 for a closed surface.
    for (int r = 1; r < rings; ++r) {
        const float theta = pi * float(r) / float(rings);
        for (int s = 0; s < segments; ++s) {
            const float phi = 2.0f * pi * float(s) / float(segments);
            v.push_back(mesh.add_vertex({radius * std::sin(theta) * std::cos(phi),
                                         radius * std::sin(theta) * std::sin(phi), radius * std::cos(theta)}));
        }
    }
    const auto bottom = mesh.add_vertex({0, 0, -radius});
    // Ring numbers start at 1, and s wraps: with 96 segments, s = 96 is column 0 again, which
    // closes the seam without duplicate vertices.
    auto at = [&](int ring, int s) { return v[size_t((ring - 1) * segments + (s % segments))]; };
    for (int s = 0; s < segments; ++s) {
        mesh.add_face(top, at(1, s), at(1, s + 1));
        for (int r = 1; r + 1 < rings; ++r) {
            mesh.add_face(at(r, s), at(r + 1, s), at(r + 1, s + 1));
            mesh.add_face(at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
        mesh.add_face(at(rings - 1, s), bottom, at(rings - 1, s + 1));
    }
    return data;
}

// A scene holding the model, which it adds as its main model item.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> SceneWith(Mavix::Graphics::QvmModel* model)
{
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene);
    scene->addSceneItem(model, Mavix::Graphics::eSceneItemModel);
    return scene;
}

// A camera above (0.5..2, 0.5..2) looking straight down -z.
inline Mavix::Graphics::ViewState TopView(const Vec3& target = Vec3(1, 1, 0), float height = 10.0f)
{
    Mavix::Graphics::ViewState view;
    view.width = 400;
    view.height = 300;
    // The target projects to the middle of the image, pixel (200, 150), with world +x to the right
    // and +y up.
    view.view = Mavix::Graphics::CameraMath::LookAt(target + Vec3(0, 0, height), target, Vec3(0, 1, 0));
    view.projection = Mavix::Graphics::CameraMath::Perspective(0.8f, view.width / view.height, 0.1f, 100.0f);
    return view;
}

// Returns false and leaves x and y untouched when the point can't be projected, so callers must
// check the result.
inline bool Pixel(const Mavix::Graphics::ViewState& view, const Vec3& world, float& x, float& y)
{
    double px = 0, py = 0;
    if (!Mavix::Graphics::CameraMath::ProjectToPixel(view.view, view.projection, view.width, view.height,
                                                     world.toDouble(), px, py))
        return false;
    x = float(px);
    y = float(py);
    return true;
}

// A node with the geometry, in a fresh reference.
inline Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>
MakeNode(Hwx::Graphics::ARenderNode::Geometry::Primitive primitive, const std::vector<Hwx::vec3<float>>& positions)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    auto geometry = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    geometry->primitive = primitive;
    geometry->positions = positions;
    node->setGeometry(geometry);
    return node;
}

} // namespace PickTest
