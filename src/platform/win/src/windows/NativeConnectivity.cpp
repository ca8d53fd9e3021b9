/*
 * Asks WinINet for the connection state and drops the detail flags.
 */
#include "../NativeCalls.h"

#include <windows.h>
#include <wininet.h>

namespace Kvl::Platform::Native {

bool QueryInternetConnected()
{
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

} // namespace Kvl::Platform::Native
