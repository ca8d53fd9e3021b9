#!/usr/bin/env python3
"""close_window.py <pid>

Closes the front window of the program with that process id, as a user
would with a window's close button: a WM_DELETE_WINDOW message, the one a
window manager sends. A shown modal dialog blocks every other window of the
program, so it is closed first; otherwise the main window: the viewable
top-level window of the process that has a title and is transient for no
other window. Exits 0 when the message was sent, 1 when the process has no
such window (yet), 2 without a display.
"""
import ctypes
import ctypes.util
import sys

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


CLIENT_MESSAGE = 33
IS_VIEWABLE = 2
ANY_PROPERTY_TYPE = 0
SUCCESS = 0

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                   Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


def property_items(display, window, atom):
    """The property's items (32-bit items as longs, 8-bit ones as bytes); None when unset."""
    kind, size, count, after = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                              ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                              ctypes.byref(data)) != SUCCESS or not data.value:
        return None
    try:
        if kind.value == 0:
            return None
        if size.value == 32:
            return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[:count.value])
        return ctypes.string_at(data, count.value)
    finally:
        x11.XFree(data)


def main():
    pid = int(sys.argv[1])
    display = x11.XOpenDisplay(None)
    if not display:
        print("no display", file=sys.stderr)
        return 2
    atom = lambda name: x11.XInternAtom(display, name, 0)
    root = x11.XDefaultRootWindow(display)
    root_back, parent = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    x11.XQueryTree(display, root, ctypes.byref(root_back), ctypes.byref(parent), ctypes.byref(children),
                   ctypes.byref(count))
    windows = [children[i] for i in range(count.value)]
    if children:
        x11.XFree(children)
    main_window = None
    modal = None
    for window in windows:
        attributes = XWindowAttributes()
        if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
            continue
        if attributes.map_state != IS_VIEWABLE or attributes.override_redirect:
            continue
        if property_items(display, window, atom(b"_NET_WM_PID")) != [pid]:
            continue
        # WM_NAME only: for an untitled window Qt still puts the program's
        # name into _NET_WM_NAME.
        title = property_items(display, window, atom(b"WM_NAME"))
        if not title:
            continue
        if atom(b"_NET_WM_STATE_MODAL") in (property_items(display, window, atom(b"_NET_WM_STATE")) or []):
            modal = (window, title)  # the last one is on top
        elif not property_items(display, window, atom(b"WM_TRANSIENT_FOR")) and main_window is None:
            main_window = (window, title)
    target = modal or main_window
    if target is None:
        x11.XCloseDisplay(display)
        return 1
    chosen, title = target
    print("closing 0x%x %s" % (chosen, title.decode("utf-8", "replace")))
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = chosen
    event.xclient.message_type = atom(b"WM_PROTOCOLS")
    event.xclient.format = 32
    event.xclient.data[0] = atom(b"WM_DELETE_WINDOW")
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, chosen, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
