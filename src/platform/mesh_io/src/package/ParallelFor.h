#pragma once

#include <cstdint>
#include <functional>

namespace Mavix::IO::Package {

// How many contiguous slices ParallelFor cuts `count` items into: one per
// `minPerSlice` items, at most eight, at least one.
unsigned ParallelSlices(uint64_t count, uint64_t minPerSlice);

// Runs body(begin, end, slice) for each slice of [0, count), the slices on
// threads of their own. The cut depends only on the arguments, so per-slice
// results can be combined deterministically. When a thread cannot be started
// its slice runs on the caller's thread.
void ParallelFor(uint64_t count, uint64_t minPerSlice,
                 const std::function<void(uint64_t begin, uint64_t end, unsigned slice)>& body);

} // namespace Mavix::IO::Package
