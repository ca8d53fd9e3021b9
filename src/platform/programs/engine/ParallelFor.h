#pragma once

#include <cstddef>
#include <functional>

namespace Kvl::Engine {

// Runs body(i) for every i below count on all cores. Kept apart from the
// steps: oneTBB's headers do not compile after Qt's, which define "emit".
void ParallelFor(size_t count, const std::function<void(size_t)>& body);
// Runs body(begin, end) over slices that together cover [0, count) once, on
// all cores: for bodies that keep per-slice state.
void ParallelRanges(size_t count, const std::function<void(size_t, size_t)>& body);

} // namespace Kvl::Engine
