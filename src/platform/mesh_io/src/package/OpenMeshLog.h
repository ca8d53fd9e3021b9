#pragma once

namespace Mavix::IO::Package {

// Sends what OpenMesh writes to its own streams (omlog, omout, omerr, by
// default the console) into the kernel log instead, once per process.
void RouteOpenMeshOutput();

} // namespace Mavix::IO::Package
