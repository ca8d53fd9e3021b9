#include "pick/Parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace Mavix::Graphics {

void ParallelFor(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body)
{
    tbb::parallel_for(tbb::blocked_range<size_t>(0, count, std::max<size_t>(1, grain)),
                      [&](const tbb::blocked_range<size_t>& range) { body(range.begin(), range.end()); });
}

} // namespace Mavix::Graphics
