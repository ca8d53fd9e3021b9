#pragma once

#include <mvx_ygs_export.h>

#include <cstdint>

namespace Mavix::Graphics {

// Memory figures, in bytes; 0 when unknown.
class MVX_YGS_EXPORT IHardwareInfo {
public:
    virtual ~IHardwareInfo();
    virtual uint64_t videoMemory(int adapter = 0) const = 0;
    virtual uint64_t physicalMemory() const = 0;
    virtual uint64_t availableMemory() const = 0;
};

} // namespace Mavix::Graphics
