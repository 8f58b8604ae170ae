"""The end-to-end fixture's GNOME desktop: a private headless GNOME Shell (gnome_session.py).

GNOME draws no title bars for Wayland clients: Qt draws its own around the game's client area
(`BRADIENT` before Qt 6.8, `ADWAITA` from Qt 6.8 on GNOME), with the buttons that a settings
portal of the fixture's own names, as GNOME's portal does. Windows, their captions, places and
focus come from the shell itself (the harness's Eval); keys from mutter's remote-desktop
interface, as evdev codes of the US keymap, through a session kept for the whole desktop; mouse
clicks from a virtual pointer of the shell's; screenshots from org.gnome.Shell.Screenshot, which
answers only a caller owning the name org.gnome.Screenshot; the clipboard from the shell's own
clipboard.
"""

import os
import threading
from typing import NamedTuple

from compositor_desktop import (UNUSED_KEY, CompositorDisplay, CompositorGameTestCase,
                                CompositorWindow)
from gnome_session import SCREEN_HEIGHT, SCREEN_WIDTH, GnomeSession
from private_bus import Gio, GLib, call, own_name
from wayland_keyboard import Keymap
from zoddle_e2e import Screenshot, desktop_environment, wait_until

# Debian's Pillow, on the path that private_bus makes sure of.
from PIL import Image


class QtTitleBar(NamedTuple):
    """Qt's own title bar where the compositor draws none, from the window's frame: the borders
    it adds around the client area (left, top, right, bottom); the centre of its close button
    from the frame's top right corner, the maximise button (and bradient's minimise button)
    following leftwards one step apart; where it shows the caption (left, top, right from the
    frame's right edge, bottom)."""

    borders: tuple
    close_from_right: int
    close_from_top: int
    button_step: int
    caption: tuple


# Qt 6.4's decoration: buttons 18 pixels square, 5 apart, the last 8 from the right edge.
BRADIENT = QtTitleBar((3, 30, 3, 3), 8 + 18 // 2, 30 // 2, 18 + 5, (35, 4, 75, 26))
# Qt 6.8's on GNOME: round buttons 24 pixels wide, 12 apart, under a 38-pixel title bar, the
# caption cut off 8 pixels before them; unlike bradient, it casts a shadow beyond the frame.
ADWAITA = QtTitleBar((1, 39, 1, 1), 12 + 24 // 2, 8 + 24 // 2, 24 + 12, (2, 4, 2 * 36 + 8, 34))
# GNOME's setting for the title bar's buttons, as its settings portal hands it to programs: a
# maximise button beside close, for the tests to press (GNOME's default shows close alone). With
# minimise too, Qt 6.8 leaves no room for the caption in the game's narrow title bar.
BUTTON_LAYOUT = "appmenu:maximize,close"
PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_SETTINGS = """<node><interface name="org.freedesktop.portal.Settings">
<method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/>
</method></interface></node>"""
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
# Each window of the shell as the tests read it. Mutter draws no title bar for a Wayland client:
# the client draws its own (what mutter 43's is_client_decorated said, which mutter 48 dropped).
WINDOWS = """global.get_window_actors().map(actor => actor.meta_window).map(w => ({
    id: w.get_id(), pid: w.get_pid(), title: w.get_title(), app_id: w.get_wm_class(),
    frame: (r => [r.x, r.y, r.width, r.height])(w.get_frame_rect()),
    buffer: (r => [r.x, r.y, r.width, r.height])(w.get_buffer_rect()),
    client_decorated: w.get_client_type() === imports.gi.Meta.WindowClientType.WAYLAND,
    maximized: w.get_maximized(),
    active: w.has_focus(), hidden: w.is_hidden()}))"""
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"


class SettingsPortal:
    """GNOME's settings portal as programs read it at start-up (GTK waits for its answer),
    served by a thread of its own, since the tests' thread runs no main loop; ended by
    close()."""

    def __init__(self, bus):
        self.context = GLib.MainContext.new()
        self.loop = GLib.MainLoop.new(self.context, False)
        self.context.push_thread_default()
        try:
            self.connection = bus.connect()
            own_name(self.connection, PORTAL)
            self.connection.register_object(
                "/org/freedesktop/portal/desktop",
                Gio.DBusNodeInfo.new_for_xml(PORTAL_SETTINGS).interfaces[0],
                self._on_call, None, None)
        finally:
            self.context.pop_thread_default()
        self.thread = threading.Thread(target=self._serve)
        self.thread.start()

    def _serve(self):
        self.context.push_thread_default()
        self.loop.run()
        self.context.pop_thread_default()

    def _on_call(self, connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(a{sa{sv}})", ({
            "org.gnome.desktop.wm.preferences": {
                "button-layout": GLib.Variant("s", BUTTON_LAYOUT)}},)))

    def close(self):
        self.loop.quit()
        self.thread.join()
        self.connection.close_sync(None)


class GnomeWindow(CompositorWindow):
    """A top-level window as the shell sees it, by mutter's window id."""

    def qt_title_bar(self):
        """The title bar Qt draws for this window: the one that casts a shadow, or bradient."""
        info = self.info()
        return ADWAITA if info["buffer"] != info["frame"] else BRADIENT

    def client_geometry(self):
        """(x, y, width, height) of the client area on the screen: the window's frame, less
        Qt's title bar and borders where Qt draws them."""
        info = self.info()
        x, y, width, height = info["frame"]
        if not info["client_decorated"]:
            return x, y, width, height
        left, top, right, bottom = self.qt_title_bar().borders
        return x + left, y + top, width - left - right, height - top - bottom

    def state(self):
        """(whether maximised in either direction, the frame's x, y, width, height)."""
        info = self.info()
        return bool(info["maximized"]), tuple(info["frame"])

    def qt_title_bar_button(self, index):
        """The centre of a button of Qt's title bar, counted from the right: 0 is close, 1
        maximise, 2 minimise (bradient only)."""
        x, y, width, _ = self.info()["frame"]
        bar = self.qt_title_bar()
        return (x + width - bar.close_from_right - index * bar.button_step,
                y + bar.close_from_top)


class GnomeDisplay(CompositorDisplay):
    """A headless GNOME Shell with a remote-desktop keyboard, ended by close()."""

    window_class = GnomeWindow

    def __init__(self, folder):
        self.folder = folder
        self.portal = None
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
            self.portal = SettingsPortal(self.session.session_bus)
            (self.remote,) = self._remote_call("/org/gnome/Mutter/RemoteDesktop",
                                               REMOTE_DESKTOP, "CreateSession", reply="(o)")
            self._remote_call(self.remote, f"{REMOTE_DESKTOP}.Session", "Start")
            # The seat gains its keyboard with the first key; a client that starts before
            # would never be given the keyboard's focus.
            self._key(UNUSED_KEY, True)
            self._key(UNUSED_KEY, False)
            self.background = self.screenshot().pixel(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)
        except BaseException:
            self.close()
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

    def _move_pointer(self, x, y):
        self._pointer(f"notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), {x}, {y})")
        # The shell tells a window that the pointer is over it only when it next updates the
        # screen after the motion: a press before that would go to whatever was there before.
        wait_until(lambda: self.eval("global.get_pointer().slice(0, 2)") == [x, y],
                   "the pointer to get there")
        self.eval(NEXT_FRAMES)

    def click(self, x, y, count=1):
        """Clicks the primary button `count` times in quick succession at (x, y)."""
        # The pointer comes from the pixel beside, as a hand moves it: Qt 6.8's title bar
        # ignores a press that follows at once on the motion that brought the pointer in.
        self._move_pointer(x - 1, y)
        self._move_pointer(x, y)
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
        if self.portal is not None:
            self.portal.close()
            self.portal = None
        self.session.close()


class GnomeGameTestCase(CompositorGameTestCase):
    """A test on a private headless GNOME Shell."""

    def make_display(self, folder):
        return GnomeDisplay(folder)
