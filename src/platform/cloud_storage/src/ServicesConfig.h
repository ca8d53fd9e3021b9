#pragma once

// The [tessly] section of platform_services.ini, read once per process:
// authN, storageN, meteringN (N 0..3) and an optional cafile.
#include <string>

namespace Tessly {

// "auth", "storage" or "metering"; "" when the entry or the file is missing.
const char* ServerAddress(const char* kind, int index);
// A certificate authority file to trust besides the system's, or "".
std::string CertificateAuthorityFile();

} // namespace Tessly
