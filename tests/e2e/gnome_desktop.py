"""The end-to-end fixture's GNOME desktop: a private headless GNOME Shell (gnome_session.py).

GNOME draws no title bars for Wayland clients: Qt draws its own around the game's client area
(`QT_TITLE_BAR`). Windows, their captions, places and focus come from the shell itself (the
harness's Eval); keys from mutter's remote-desktop interface, as evdev codes of the US keymap,
through a session kept for the whole desktop; mouse clicks from a virtual pointer of the
shell's; screenshots from org.gnome.Shell.Screenshot, which answers only a caller owning the
name org.gnome.Screenshot; the clipboard from the shell's own clipboard.
"""

import os

from compositor_desktop import (UNUSED_KEY, CompositorDisplay, CompositorGameTestCase,
                                CompositorWindow)
from gnome_session import SCREEN_HEIGHT, SCREEN_WIDTH, GnomeSession
from private_bus import GLib, call, own_name
from wayland_keyboard import Keymap
from zoddle_e2e import Screenshot, desktop_environment, wait_until

# Debian's Pillow, on the path that private_bus makes sure of.
from PIL import Image

# What Qt's own title bar and borders (its bradient decoration) add around the client area
# where the compositor draws none: left, top, right, bottom.
QT_TITLE_BAR = (3, 30, 3, 3)

# Where Qt's title bar has its buttons: 18 pixels square, 5 apart, the last 8 from the
# frame's right edge, in the order minimise, maximise, close.
QT_BUTTON_SIZE, QT_BUTTON_SPACING, QT_BUTTONS_RIGHT_MARGIN = 18, 5, 8
# A pointer of the shell's own, made once: the remote-desktop pointer moves to absolute places
# only over a screen cast.
POINTER = """(globalThis.zoddlePointer ??= imports.gi.Clutter.get_default_backend()
    .get_default_seat().create_virtual_device(imports.gi.Clutter.InputDeviceType.POINTER_DEVICE))"""
# Resolves once the shell has drawn two more frames.
NEXT_FRAMES = """new Promise(done => {
    let frames = 0;
    const id = global.stage.connect('after-paint', () => {
        if (++frames < 2) {
            global.stage.queue_redraw();
            return;
        }
        global.stage.disconnect(id);
        done(true);
    });
    global.stage.queue_redraw();
})"""
# Each window of the shell as the tests read it.
WINDOWS = """global.get_window_actors().map(actor => actor.meta_window).map(w => ({
    id: w.get_id(), pid: w.get_pid(), title: w.get_title(), app_id: w.get_wm_class(),
    frame: (r => [r.x, r.y, r.width, r.height])(w.get_frame_rect()),
    client_decorated: w.is_client_decorated(), maximized: w.get_maximized(),
    active: w.has_focus(), hidden: w.is_hidden()}))"""
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"


class GnomeWindow(CompositorWindow):
    """A top-level window as the shell sees it, by mutter's window id."""

    def client_geometry(self):
        """(x, y, width, height) of the client area on the screen: the window's frame, less
        Qt's title bar and borders where Qt draws them."""
        info = self.info()
        x, y, width, height = info["frame"]
        if not info["client_decorated"]:
            return x, y, width, height
        left, top, right, bottom = QT_TITLE_BAR
        return x + left, y + top, width - left - right, height - top - bottom

    def state(self):
        """(whether maximised in either direction, the frame's x, y, width, height)."""
        info = self.info()
        return bool(info["maximized"]), tuple(info["frame"])

    def qt_title_bar_button(self, index):
        """The centre of a button of Qt's title bar, counted from the right: 0 is close, 1
        maximise, 2 minimise."""
        x, y, width, _ = self.info()["frame"]
        right = x + width - QT_BUTTONS_RIGHT_MARGIN - index * (QT_BUTTON_SIZE + QT_BUTTON_SPACING)
        return right - QT_BUTTON_SIZE // 2, y + QT_TITLE_BAR[1] // 2


class GnomeDisplay(CompositorDisplay):
    """A headless GNOME Shell with a remote-desktop keyboard, ended by close()."""

    window_class = GnomeWindow

    def __init__(self, folder):
        self.folder = folder
        self.session = GnomeSession(log_path=os.path.join(folder, "gnome-shell.log"))
        try:
            self.env = desktop_environment(
                **self.session.client_env, QT_QPA_PLATFORM="wayland", HOME=folder,
                XDG_RUNTIME_DIR=folder, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            self.keymap = Keymap.us()
            # The remote-desktop session and the screenshot name last as long as this
            # connection.
            self.connection = self.session.session_bus.connect()
            own_name(self.connection, "org.gnome.Screenshot")
            (self.remote,) = self._remote_call("/org/gnome/Mutter/RemoteDesktop",
                                               REMOTE_DESKTOP, "CreateSession", reply="(o)")
            self._remote_call(self.remote, f"{REMOTE_DESKTOP}.Session", "Start")
            # The seat gains its keyboard with the first key; a client that starts before
            # would never be given the keyboard's focus.
            self._key(UNUSED_KEY, True)
            self._key(UNUSED_KEY, False)
            self.background = self.screenshot().pixel(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)
        except BaseException:
            self.session.close()
            raise

    def _remote_call(self, path, interface, method, arguments=None, reply=None):
        return call(self.connection, REMOTE_DESKTOP, path, interface, method, arguments, reply)

    def _key(self, code, pressed):
        self._remote_call(self.remote, f"{REMOTE_DESKTOP}.Session", "NotifyKeyboardKeycode",
                          GLib.Variant("(ub)", (code, pressed)))

    def eval(self, expression):
        return self.session.eval(expression)

    def window_infos(self):
        return self.eval(WINDOWS)

    def key_down(self, *keys):
        for key in keys:
            self._key(self.keymap.code(key), True)

    def key_up(self, *keys):
        for key in keys:
            self._key(self.keymap.code(key), False)

    def _pointer(self, action):
        self.eval(f"(pointer => pointer.{action})({POINTER})")

    def _button(self, pressed):
        state = "PRESSED" if pressed else "RELEASED"
        self._pointer(f"notify_button(imports.gi.GLib.get_monotonic_time(), "
                      f"imports.gi.Clutter.BUTTON_PRIMARY, imports.gi.Clutter.ButtonState.{state})")

    def click(self, x, y, count=1):
        """Clicks the primary button `count` times in quick succession at (x, y)."""
        self._pointer(f"notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), {x}, {y})")
        # The shell tells a window that the pointer is over it only when it next updates the
        # screen after the motion: a press before that would go to whatever was there before.
        wait_until(lambda: self.eval("global.get_pointer().slice(0, 2)") == [x, y],
                   "the pointer to get there")
        self.eval(NEXT_FRAMES)
        for _ in range(count):
            self._button(True)
            self._button(False)

    def activate(self, window):
        self.eval(f"global.display.list_all_windows().find(w => w.get_id() == {window.id})"
                  f".activate(global.get_current_time())")

    def close_window(self, window):
        """Asks the window to close, as its close button or a task list does."""
        self.eval(f"global.display.list_all_windows().find(w => w.get_id() == {window.id})"
                  f".delete(global.get_current_time())")

    def clipboard(self):
        return self.eval("new Promise(done => imports.gi.St.Clipboard.get_default().get_text("
                         "imports.gi.St.ClipboardType.CLIPBOARD, (_, text) => done(text ?? \"\")))")

    def screenshot(self):
        path = os.path.join(self.session.folder, "screenshot.png")
        success, _ = call(self.connection, "org.gnome.Shell.Screenshot",
                          "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                          "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)")
        if not success:
            raise AssertionError("GNOME Shell took no screenshot")
        with Image.open(path) as image:
            rgb = image.convert("RGB")
        header = f"P6\n{rgb.width} {rgb.height}\n255\n".encode()
        return Screenshot(header + rgb.tobytes())

    def close(self):
        self.session.close()


class GnomeGameTestCase(CompositorGameTestCase):
    """A test on a private headless GNOME Shell."""

    def make_display(self, folder):
        return GnomeDisplay(folder)
