#pragma once

#include <Mavix/IO/MeshStatus.h>

#include <functional>

namespace Mavix::Graphics {

class QvmScene;

// Load and write reports of a scene, called on the worker doing the work:
// (scene, model id or 0, code, value: a fraction for progress codes, else 0).
using SceneCallback = std::function<void(QvmScene* scene, int modelId, Mavix::IO::MeshStatus code, float value)>;

} // namespace Mavix::Graphics
