#pragma once

// Small models the tool tests measure and turn.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/ModelData.h>

#include <memory>

namespace ToolTest {

// The square from (-1, -1, 0) to (1, 1, 0), facing +Z, in two triangles.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> SquareModel()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    const auto a = mesh.add_vertex({-1.0f, -1.0f, 0.0f});
    const auto b = mesh.add_vertex({1.0f, -1.0f, 0.0f});
    const auto c = mesh.add_vertex({1.0f, 1.0f, 0.0f});
    const auto d = mesh.add_vertex({-1.0f, 1.0f, 0.0f});
    mesh.add_face(a, b, c);
    mesh.add_face(a, c, d);
    return Mavix::Graphics::QvmModel::create(data);
}

} // namespace ToolTest
