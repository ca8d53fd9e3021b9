#pragma once

#include <cstdint>

namespace Mavix::Graphics::SceneRegistry {

// Counts the scenes alive, for the profiler snapshot.
void noteCreated();
void noteDestroyed();
int64_t liveScenes();

} // namespace Mavix::Graphics::SceneRegistry
