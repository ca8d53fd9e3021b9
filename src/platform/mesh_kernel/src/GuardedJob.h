#pragma once

#include <functional>

namespace Mavix::Core {

// Runs a dispatched job so that no exception escapes into the event loop or a
// pool thread; an escaping exception is logged at error level. True when the
// job returned normally.
bool RunGuardedJob(const std::function<void()>& job);

} // namespace Mavix::Core
