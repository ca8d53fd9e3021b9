#pragma once

namespace Mavix::IO::Package {

// Sends what OpenMesh writes to its own streams (omlog, omout, omerr, by
// default the console) into the kernel log instead, from the first call to
// the end of the process.
void RouteOpenMeshOutput();

} // namespace Mavix::IO::Package
