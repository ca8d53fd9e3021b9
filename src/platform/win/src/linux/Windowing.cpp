#include "Kvl/Platform/Windowing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Kvl::Platform {

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The owner of the selection "_NET_WM_CM_S<screen>", which a compositing
// manager holds for as long as it runs on that screen; 0 when nobody holds it.
xcb_window_t CompositingSelectionOwner(xcb_connection_t* connection, int screen)
{
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom)
        return XCB_WINDOW_NONE;
    const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(connection, atom->atom);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
    return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

// X11 window managers draw no per-class shadow under menus.
bool RemoveClassDropShadow(std::uintptr_t)
{
    return false;
}

// A connection of its own, so that this layer needs nothing of the toolkit's;
// asked once per window that cares, which costs one round trip.
bool IsCompositingManagerRunning()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return true;
    int screen = 0;
    std::unique_ptr<xcb_connection_t, ConnectionCloser> connection(xcb_connect(display, &screen));
    if (!connection || xcb_connection_has_error(connection.get()))
        return true;
    return CompositingSelectionOwner(connection.get(), screen) != XCB_WINDOW_NONE;
}

} // namespace Kvl::Platform
