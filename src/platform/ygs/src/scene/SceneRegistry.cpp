/*
 * Keeps one atomic count of scenes, raised by noteCreated and lowered by noteDestroyed; relaxed
 * order suffices because the count guards no other data.
 */
#include "SceneRegistry.h"

#include <atomic>

namespace Mavix::Graphics::SceneRegistry {
namespace {
std::atomic<int64_t> g_liveScenes{0};
}

void noteCreated()
{
    g_liveScenes.fetch_add(1, std::memory_order_relaxed);
}

void noteDestroyed()
{
    g_liveScenes.fetch_sub(1, std::memory_order_relaxed);
}

int64_t liveScenes()
{
    return g_liveScenes.load(std::memory_order_relaxed);
}

} // namespace Mavix::Graphics::SceneRegistry
