#include "package/ParallelFor.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace Mavix::IO::Package {
namespace {

constexpr unsigned kMaxSlices = 8;

} // namespace

unsigned ParallelSlices(uint64_t count, uint64_t minPerSlice)
{
    const uint64_t wanted = count / std::max<uint64_t>(minPerSlice, 1);
    return unsigned(std::clamp<uint64_t>(wanted, 1, kMaxSlices));
}

void ParallelFor(uint64_t count, uint64_t minPerSlice,
                 const std::function<void(uint64_t begin, uint64_t end, unsigned slice)>& body)
{
    const unsigned slices = ParallelSlices(count, minPerSlice);
    const auto range = [count, slices](unsigned slice) {
        return std::make_pair(count * slice / slices, count * (slice + 1) / slices);
    };
    std::vector<std::thread> workers;
    std::vector<unsigned> inline_;
    workers.reserve(slices);
    for (unsigned slice = 1; slice < slices; ++slice) {
        const auto [begin, end] = range(slice);
        try {
            workers.emplace_back(body, begin, end, slice);
        } catch (const std::system_error&) {
            inline_.push_back(slice);
        }
    }
    const auto [begin, end] = range(0);
    body(begin, end, 0);
    for (unsigned slice : inline_) {
        const auto [from, to] = range(slice);
        body(from, to, slice);
    }
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace Mavix::IO::Package
