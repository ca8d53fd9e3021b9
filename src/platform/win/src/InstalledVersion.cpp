#include "Kvl/Platform/Registry.h"

namespace Kvl::Platform {

std::wstring InstalledBuildVersion()
{
    // The installer records the version in the machine hive of the 64-bit view.
    std::wstring version;
    if (!ReadRegistryString(L"HKEY_LOCAL_MACHINE\\Software\\Ostrel\\Ostrel Kelvra\\R1.0\\ProductSpecific",
                            L"BuildVersion", version, RegistryView::View64))
        return {};
    return version;
}

} // namespace Kvl::Platform
