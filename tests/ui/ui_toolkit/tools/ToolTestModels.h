#pragma once

// Small models the tool tests measure, turn and select in, and the camera they
// look at them with.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/ModelData.h>
#include <ui_toolkit/meshview/MeshView.h>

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

// A perspective camera on the +Z axis at eyeZ looking at the origin, +Y up.
inline void LookDownTheZAxis(Kvl::UiToolkit::MeshView& view, double eyeZ)
{
    Vistrel::CameraParameters camera;
    camera.eye = Vistrel::Vector3(0, 0, eyeZ);
    camera.target = Vistrel::Vector3(0, 0, 0);
    camera.up = Vistrel::Vector3(0, 1, 0);
    camera.pivot = camera.target;
    camera.perspective = true;
    view.getCameraController()->setCameraParameters(camera);
}

} // namespace ToolTest
