#include "Kvl/Platform/Windowing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace Kvl::Platform {

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// One connection of this layer's own, so that it needs nothing of the
// toolkit's, opened at the first question and kept with the selection's atom:
// every panel asks when it is built, and each question is then one round trip.
struct CompositingProbe {
    std::unique_ptr<xcb_connection_t, ConnectionCloser> connection;
    xcb_atom_t selection = XCB_ATOM_NONE;
};

bool OpenProbe(const char* display, CompositingProbe& probe)
{
    int screen = 0;
    probe.connection.reset(xcb_connect(display, &screen));
    if (!probe.connection || xcb_connection_has_error(probe.connection.get()))
        return false;
    // The selection "_NET_WM_CM_S<screen>" is held by a compositing manager
    // for as long as it runs on that screen.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(probe.connection.get(), 0, static_cast<uint16_t>(name.size()), name.c_str());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(probe.connection.get(), cookie, nullptr), &std::free);
    if (!atom)
        return false;
    probe.selection = atom->atom;
    return true;
}

// The selection's owner, or 0 when nobody holds it.
xcb_window_t CompositingSelectionOwner(const CompositingProbe& probe)
{
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(probe.connection.get(), probe.selection);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(probe.connection.get(), cookie, nullptr), &std::free);
    return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

// X11 window managers draw no per-class shadow under menus.
bool RemoveClassDropShadow(std::uintptr_t)
{
    return false;
}

bool IsCompositingManagerRunning()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return true;
    static std::mutex guard;
    static CompositingProbe probe;
    const std::lock_guard<std::mutex> lock(guard);
    if (probe.selection == XCB_ATOM_NONE && !OpenProbe(display, probe))
        return true;
    if (xcb_connection_has_error(probe.connection.get())) {
        // The server went away (or restarted): ask a new connection next time.
        probe = CompositingProbe();
        return true;
    }
    return CompositingSelectionOwner(probe) != XCB_WINDOW_NONE;
}

} // namespace Kvl::Platform
