#pragma once

#include <cstdint>
#include <functional>

namespace Mavix::IO::Package {

// How many contiguous slices ParallelFor cuts `count` items into: one per
// `minPerSlice` items, at most 32, at least one.
unsigned ParallelSlices(uint64_t count, uint64_t minPerSlice);

// Runs body(begin, end, slice) for each slice of [0, count) on up to eight
// threads, the caller's among them, each taking the next slice when it is
// done with one. The cut depends only on the arguments, so per-slice results
// can be combined deterministically. When a thread cannot be started the
// others take its slices.
void ParallelFor(uint64_t count, uint64_t minPerSlice,
                 const std::function<void(uint64_t begin, uint64_t end, unsigned slice)>& body);

} // namespace Mavix::IO::Package
