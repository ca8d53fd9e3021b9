#include "ParallelFor.h"

#include <tbb/parallel_for.h>

namespace Kvl::Engine {

void ParallelFor(size_t count, const std::function<void(size_t)>& body)
{
    tbb::parallel_for(size_t(0), count, [&body](size_t i) { body(i); });
}

} // namespace Kvl::Engine
