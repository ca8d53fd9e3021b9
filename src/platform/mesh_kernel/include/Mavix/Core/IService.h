#pragma once

#include "Mavix/Core/EQvmStatus.h"
#include "mvx_mesh_kernel_export.h"

namespace Mavix::Core {

// Base of apps and app managers. The virtual slot order (destructor,
// Initialize, Terminate) is relied on by plug-ins built separately.
class MVX_MESH_KERNEL_EXPORT IService {
public:
    virtual ~IService();
    virtual EQvmStatus Initialize() = 0;
    virtual void Terminate();
};

} // namespace Mavix::Core
