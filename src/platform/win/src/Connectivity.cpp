#include "Kvl/Platform/Connectivity.h"

#include "NativeCalls.h"

#include <QByteArray>
#include <QtGlobal>

#include <mutex>

namespace Kvl::Platform {

namespace {

struct OverrideState {
    std::mutex mutex;
    std::optional<bool> online;
};

OverrideState& overrideState()
{
    static OverrideState state;
    return state;
}

std::optional<bool> overrideValue()
{
    OverrideState& state = overrideState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.online;
}

// Read on every call, so that a test harness can change it while running.
std::optional<bool> environmentValue()
{
    const QByteArray forced = qgetenv("KVL_FORCE_ONLINE").trimmed();
    if (forced == "1")
        return true;
    if (forced == "0")
        return false;
    return std::nullopt;
}

} // namespace

bool IsInternetConnected()
{
    if (const std::optional<bool> forced = overrideValue())
        return *forced;
    if (const std::optional<bool> forced = environmentValue())
        return *forced;
    return Native::QueryInternetConnected();
}

void SetConnectivityOverride(std::optional<bool> online)
{
    OverrideState& state = overrideState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.online = online;
}

} // namespace Kvl::Platform
