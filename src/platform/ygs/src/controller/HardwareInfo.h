#pragma once

#include <Mavix/Graphics/IHardwareInfo.h>

namespace Mavix::Graphics {

// Memory figures from the platform layer. Video memory needs a GL context,
// which the renderer provides; until then it is unknown (0).
class HardwareInfo final : public IHardwareInfo {
public:
    uint64_t videoMemory(int adapter = 0) const override;
    uint64_t physicalMemory() const override;
    uint64_t availableMemory() const override;
};

} // namespace Mavix::Graphics
