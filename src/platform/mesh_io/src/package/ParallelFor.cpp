#include "package/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace Mavix::IO::Package {
namespace {

// More slices than threads: a thread the system holds back delays a pass by
// one small slice, not by an eighth of the work, on a busy machine.
constexpr unsigned kMaxSlices = 32;
constexpr unsigned kMaxThreads = 8;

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
    std::atomic<unsigned> next{0};
    const auto work = [&] {
        for (unsigned slice = next.fetch_add(1); slice < slices; slice = next.fetch_add(1))
            body(count * slice / slices, count * (slice + 1) / slices, slice);
    };
    std::vector<std::thread> workers;
    const unsigned threads = std::min(slices, kMaxThreads);
    workers.reserve(threads);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads there are take the slices
        }
    }
    work();
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace Mavix::IO::Package
