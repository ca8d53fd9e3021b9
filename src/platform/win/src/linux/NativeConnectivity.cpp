#include "../NativeCalls.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Kvl::Platform::Native {

namespace {

bool isUsableInterface(const ifaddrs& entry)
{
    if (!entry.ifa_addr)
        return false;
    const int family = entry.ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6)
        return false;
    const unsigned int flags = entry.ifa_flags;
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

} // namespace

// An interface other than loopback that is up, running and has an address is
// the closest local sign of a network; no packet is sent.
bool QueryInternetConnected()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next)
        connected = isUsableInterface(*entry);
    freeifaddrs(list);
    return connected;
}

} // namespace Kvl::Platform::Native
