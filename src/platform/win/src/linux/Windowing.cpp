#include "Kvl/Platform/Windowing.h"

namespace Kvl::Platform {

// X11 window managers draw no per-class shadow under menus.
bool RemoveClassDropShadow(std::uintptr_t)
{
    return false;
}

} // namespace Kvl::Platform
