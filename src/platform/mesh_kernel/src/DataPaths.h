#pragma once

#include "Mavix/Core/EDataPath.h"

#include <QString>

namespace Mavix::Core {

// The folder for a data-path kind; the user data folder (and the log folder
// inside it) is created on first use. Empty when it cannot be resolved.
QString ResolveDataPath(EDataPath which);

} // namespace Mavix::Core
