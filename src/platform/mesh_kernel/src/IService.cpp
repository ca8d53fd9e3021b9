/*
 * Gives the service interface its out-of-line destructor and an empty Terminate.
 */
#include "Mavix/Core/IService.h"

namespace Mavix::Core {

IService::~IService() = default;

void IService::Terminate() {}

} // namespace Mavix::Core
