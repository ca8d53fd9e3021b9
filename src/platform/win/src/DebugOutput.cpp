#include "Kvl/Platform/DebugOutput.h"

#include "NativeCalls.h"

#include <mutex>
#include <utility>

namespace Kvl::Platform {

namespace {

struct SinkState {
    std::recursive_mutex mutex;
    std::function<void(const char*)> sink;
};

SinkState& sinkState()
{
    static SinkState state;
    return state;
}

} // namespace

void DebugOutput(const char* text)
{
    if (!text)
        return;
    SinkState& state = sinkState();
    // Held while writing so that a sink being replaced is never called after
    // SetDebugOutputSink returns, and lines from several threads do not mix.
    // Recursive, so a sink that itself reports through here cannot deadlock.
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    if (state.sink)
        state.sink(text);
    else
        Native::WriteDebugText(text);
}

void SetDebugOutputSink(std::function<void(const char*)> sink)
{
    SinkState& state = sinkState();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

} // namespace Kvl::Platform
