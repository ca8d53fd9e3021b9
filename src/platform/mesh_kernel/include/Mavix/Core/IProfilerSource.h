#pragma once

#include "mvx_mesh_kernel_export.h"

#include <string>

namespace Mavix::Core {

// Supplies the state stored with every profiler waypoint, e.g.
// L"frames=1234 lastFrameMs=8.1 gpuMB=212". Called on the thread of the waypoint.
class MVX_MESH_KERNEL_EXPORT IProfilerSource {
public:
    virtual ~IProfilerSource();
    virtual std::wstring ProfilerSnapshot() const = 0;
};

} // namespace Mavix::Core
