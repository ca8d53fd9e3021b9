#pragma once

#include <cstddef>
#include <functional>

namespace Mavix::Graphics {

// Runs body over [0, count) in chunks of about `grain` items on the task
// scheduler; returns when all are done. `mostThreads` above 0 bounds the
// threads it takes, for work that must leave the rest of the machine free.
// Kept apart from Qt headers, whose keyword macros clash with the scheduler's.
void ParallelFor(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body,
                 int mostThreads = 0);

} // namespace Mavix::Graphics
