/*
 * Hands out the application kernel's logger, asking the service for it on each call.
 */
#include "ReconstructionLog.h"

#include <Mavix/Core/Kernel.h>
#include <app_service/service/ApplicationService.h>

namespace Kvl::AppCreate {

Mavix::Core::ILogger* ReconstructionLogger()
{
    return Kvl::Services::ApplicationService::GetInstance().Kernel().Logger();
}

} // namespace Kvl::AppCreate
