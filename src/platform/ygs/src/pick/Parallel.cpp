/*
 * Splits an index range into pieces, runs the body on them through TBB and returns once all are
 * done.
 */
#include "pick/Parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>

namespace Mavix::Graphics {

void ParallelFor(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body, int mostThreads)
{
    const auto run = [&] {
        // A grain of 0 is raised to 1, as TBB requires a positive grain size.
        tbb::parallel_for(tbb::blocked_range<size_t>(0, count, std::max<size_t>(1, grain)),
                          [&](const tbb::blocked_range<size_t>& range) { body(range.begin(), range.end()); });
    };
    if (mostThreads <= 0) {
        run();
        return;
    }
    // A limit needs an arena of its own.
    tbb::task_arena arena(mostThreads);
    arena.execute(run);
}

} // namespace Mavix::Graphics
