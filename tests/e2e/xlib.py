"""The few X calls that xdotool cannot make, through libX11 and libXtst.

The close box: with no window manager there is no frame to click, so the
harness sends the WM_DELETE_WINDOW message a window manager sends when its
close box is clicked; Wine turns it into SC_CLOSE, as Windows does for the
close box. The rest serves the measurements, which need key presses and title
reads without starting a process for each.
"""

import ctypes
import ctypes.util

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _Event(ctypes.Union):
    # XEvent is a union padded to 24 longs.
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_CURRENT_TIME = 0
_ANY_PROPERTY_TYPE = 0


class Connection:
    """One connection to an X display, closed with the object's with-block."""

    def __init__(self, display_name):
        self._display = _x11.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open X display {display_name}")
        self._net_wm_name = _x11.XInternAtom(self._display, b"_NET_WM_NAME", 0)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        _x11.XCloseDisplay(self._display)

    def request_close(self, window):
        """Asks the window to close, as a window manager's close box does."""
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = _x11.XInternAtom(self._display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = _x11.XInternAtom(self._display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = _CURRENT_TIME
        _x11.XSendEvent(self._display, window, 0, 0, ctypes.byref(event))
        _x11.XFlush(self._display)

    def press_key(self, keysym_name):
        """Presses and releases one key through XTEST, like xdotool key."""
        keysym = _x11.XStringToKeysym(keysym_name.encode())
        keycode = _x11.XKeysymToKeycode(self._display, keysym)
        if not keycode:
            raise ValueError(f"no key for {keysym_name}")
        _xtst.XTestFakeKeyEvent(self._display, keycode, 1, _CURRENT_TIME)
        _xtst.XTestFakeKeyEvent(self._display, keycode, 0, _CURRENT_TIME)
        _x11.XFlush(self._display)

    def window_name(self, window):
        """The window's _NET_WM_NAME, which Wine keeps equal to its title."""
        actual_type = ctypes.c_ulong()
        actual_format = ctypes.c_int()
        count = ctypes.c_ulong()
        remaining = ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = _x11.XGetWindowProperty(
            self._display, window, self._net_wm_name, 0, 4096, 0, _ANY_PROPERTY_TYPE,
            ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(count),
            ctypes.byref(remaining), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            return ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        finally:
            _x11.XFree(data)
