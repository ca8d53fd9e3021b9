#include "Kvl/Platform/Windowing.h"

#include <windows.h>

namespace Kvl::Platform {

// The shadow is a style of the window class, so every window of the class
// loses it, which is what all menus want.
bool RemoveClassDropShadow(std::uintptr_t nativeWindowId)
{
    if (nativeWindowId == 0)
        return false;
    const HWND window = reinterpret_cast<HWND>(nativeWindowId);
    const DWORD style = GetClassLongW(window, GCL_STYLE);
    if ((style & CS_DROPSHADOW) == 0)
        return false;
    SetClassLongW(window, GCL_STYLE, static_cast<LONG>(style & ~CS_DROPSHADOW));
    return true;
}

// The desktop window manager composites every window since Windows 8.
bool IsCompositingManagerRunning()
{
    return true;
}

} // namespace Kvl::Platform
