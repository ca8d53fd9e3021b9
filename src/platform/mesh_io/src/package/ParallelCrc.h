#pragma once

#include <cstdint>

namespace Mavix::IO::Package {

// CRC-32 (zip's) of a buffer; large buffers are split over several threads
// and the partial sums combined, so checking an array costs little next to
// reading it.
uint32_t Crc32(const void* data, uint64_t size);

} // namespace Mavix::IO::Package
