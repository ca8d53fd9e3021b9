/*
 * Sums each slice of the buffer from a fresh start, then folds the partial sums together in slice
 * order.
 */
#include "package/ParallelCrc.h"

#include "package/ParallelFor.h"

#include <zlib.h>

#include <vector>

namespace Mavix::IO::Package {
namespace {

constexpr uint64_t kMinSliceBytes = uint64_t(8) << 20;

} // namespace

uint32_t Crc32(const void* data, uint64_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    const unsigned slices = ParallelSlices(size, kMinSliceBytes);
    // Each slice writes just its own element, so the threads need no lock. A 20 MiB buffer gives
    // two slices of 10 MiB.
    std::vector<uLong> partial(slices, 0);
    std::vector<uint64_t> lengths(slices, 0);
    ParallelFor(size, kMinSliceBytes, [&](uint64_t begin, uint64_t end, unsigned slice) {
        partial[slice] = crc32_z(0L, bytes + begin, size_t(end - begin));
        lengths[slice] = end - begin;
    });
    uLong crc = partial[0];
    for (unsigned slice = 1; slice < slices; ++slice)
        crc = crc32_combine(crc, partial[slice], z_off_t(lengths[slice]));
    return uint32_t(crc);
}

} // namespace Mavix::IO::Package
