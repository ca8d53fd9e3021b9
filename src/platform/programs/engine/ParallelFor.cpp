/*
 * Spreads index loops over oneTBB's worker threads and returns once all work is done, so a body
 * must tolerate concurrent calls.
 */
#include "ParallelFor.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace Kvl::Engine {

void ParallelFor(size_t count, const std::function<void(size_t)>& body)
{
    tbb::parallel_for(size_t(0), count, [&body](size_t i) { body(i); });
}

void ParallelRanges(size_t count, const std::function<void(size_t, size_t)>& body)
{
    // oneTBB picks the slice bounds, so results must not depend on them; a count of 0 makes no
    // call.
    tbb::parallel_for(tbb::blocked_range<size_t>(0, count),
                      [&body](const tbb::blocked_range<size_t>& range) { body(range.begin(), range.end()); });
}

} // namespace Kvl::Engine
