#include "HardwareInfo.h"

#include <Kvl/Platform/SystemInfo.h>

namespace Mavix::Graphics {

uint64_t HardwareInfo::videoMemory(int) const
{
    return 0;
}

uint64_t HardwareInfo::physicalMemory() const
{
    return Kvl::Platform::PhysicalMemoryBytes();
}

uint64_t HardwareInfo::availableMemory() const
{
    return Kvl::Platform::AvailableMemoryBytes();
}

} // namespace Mavix::Graphics
