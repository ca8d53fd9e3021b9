/*
 * Defines the interface's destructor out of line, in one translation unit.
 */
#include "Mavix/Core/IProfilerSource.h"

namespace Mavix::Core {

IProfilerSource::~IProfilerSource() = default;

} // namespace Mavix::Core
