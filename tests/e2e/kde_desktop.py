"""The end-to-end fixture's KDE Plasma desktop: a private headless KWin (kde_session.py).

KWin draws the title bar itself, so the client's surface is the client area. Windows, their
captions, places and focus come from KWin scripts, which report back over the session bus;
keys from KWin's fake input protocol, as evdev codes of the US keymap; screenshots from
org.kde.KWin.ScreenShot2, or from the sway that KWin 6 runs in without a render node; the
clipboard from wl-paste.
"""

import itertools
import json
import os
import struct
import subprocess
import time

from compositor_desktop import (UNUSED_KEY, CompositorDisplay, CompositorGameTestCase,
                                CompositorWindow)
from kde_session import SCREEN_HEIGHT, SCREEN_WIDTH, KdeSession
from private_bus import Gio, GLib, call, own_name
from wayland_keyboard import Keymap
from wayland_wire import WaylandClient, string
from zoddle_e2e import WAIT_SECONDS, Screenshot, desktop_environment

# Debian's Pillow, on the path that private_bus makes sure of.
from PIL import Image

PROBE = "org.zoddle.KWinProbe"
PROBE_INTERFACE = f"""<node><interface name="{PROBE}"><method name="Report">
<arg type="s" direction="in"/></method></interface></node>"""
# What a script calls for the windows and the active one: KWin 6 renamed KWin 5's calls.
SCRIPT_PRELUDE = """const kwin6 = typeof workspace.windowList === "function";
const windows = () => kwin6 ? workspace.windowList() : workspace.clientList();
const activeWindow = () => kwin6 ? workspace.activeWindow : workspace.activeClient;
const activate = w => { if (kwin6) workspace.activeWindow = w; else workspace.activeClient = w; };
"""
# Each window as the tests read it; the buffer is the client's surface.
WINDOWS = """windows().map(w => ({
    id: w.internalId.toString(), pid: w.pid, title: w.caption,
    app_id: w.desktopFileName, frame: [w.x, w.y, w.width, w.height],
    buffer: (r => [r.x, r.y, r.width, r.height])(w.bufferGeometry),
    active: activeWindow() === w, hidden: w.minimized,
    maximizable: w.maximizable}))"""
FAKE_INPUT_AUTHENTICATE, FAKE_INPUT_KEYBOARD_KEY = 0, 10


class KdeWindow(CompositorWindow):
    """A top-level window as KWin sees it, by its internal id."""

    def client_geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        return tuple(self.info()["buffer"])


class FakeInputKeyboard:
    """Keys through org_kde_kwin_fake_input: KWin handles them as its own keyboard's."""

    def __init__(self, socket_path):
        self.wire = WaylandClient(socket_path, WAIT_SECONDS)
        try:
            self.fake_input = self.wire.bind("org_kde_kwin_fake_input", 4)
            self.wire.send(self.fake_input, FAKE_INPUT_AUTHENTICATE,
                           string("zoddle tests") + string("end-to-end tests"))
            self.wire.roundtrip()
        except BaseException:
            self.wire.close()
            raise

    def key(self, code, pressed):
        self.wire.send(self.fake_input, FAKE_INPUT_KEYBOARD_KEY,
                       struct.pack("<II", code, 1 if pressed else 0))
        # Once KWin has answered, it has passed the key on to the focused client.
        self.wire.roundtrip()

    def close(self):
        self.wire.close()


class KdeDisplay(CompositorDisplay):
    """A headless KWin with a fake keyboard, ended by close()."""

    window_class = KdeWindow

    def __init__(self, folder):
        self.folder = folder
        self.keyboard = None
        self.session = KdeSession(log_path=os.path.join(folder, "kwin.log"))
        try:
            self.env = desktop_environment(
                **self.session.client_env, QT_QPA_PLATFORM="wayland", HOME=folder,
                XDG_RUNTIME_DIR=folder, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            self.tool_env = desktop_environment(
                WAYLAND_DISPLAY=self.session.socket, XDG_RUNTIME_DIR=folder)
            self.keymap = Keymap.us()
            self.connection = self.session.session_bus.connect()
            own_name(self.connection, PROBE)
            self.reports = []
            self.connection.register_object(
                "/", Gio.DBusNodeInfo.new_for_xml(PROBE_INTERFACE).interfaces[0],
                self._on_report, None, None)
            self.script_numbers = itertools.count()
            self.keyboard = FakeInputKeyboard(self.session.socket)
            # The first key of a new keyboard may be lost to whichever client gains the focus
            # next: tap a key no program uses before any starts.
            self.keyboard.key(UNUSED_KEY, True)
            self.keyboard.key(UNUSED_KEY, False)
            self.background = self.screenshot().pixel(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)
        except BaseException:
            self.close()
            raise

    def _on_report(self, connection, sender, path, interface, method, parameters, invocation):
        self.reports.append(parameters.unpack()[0])
        invocation.return_value(None)

    def run_script(self, body):
        """Runs a KWin script whose function `body` returns a value, and answers that value,
        through JSON."""
        name = f"zoddle-probe-{next(self.script_numbers)}"
        path = os.path.join(self.session.folder, f"{name}.js")
        with open(path, "w", encoding="utf-8") as file:
            file.write(SCRIPT_PRELUDE)
            file.write(f'callDBus("{PROBE}", "/", "{PROBE}", "Report",'
                       f" JSON.stringify((function () {{ {body} }})() ?? null));")
        self.reports.clear()
        call(self.connection, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
             "loadScript", GLib.Variant("(ss)", (path, name)), "(i)")
        try:
            call(self.connection, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start")
            deadline = time.monotonic() + WAIT_SECONDS
            context = GLib.MainContext.default()
            while not self.reports:
                if time.monotonic() > deadline:
                    raise AssertionError(f"the KWin script {name} never reported")
                if not context.iteration(False):
                    time.sleep(0.002)
        finally:
            call(self.connection, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                 "unloadScript", GLib.Variant("(s)", (name,)), "(b)")
        return json.loads(self.reports[0])

    def window_infos(self):
        return self.run_script(f"return {WINDOWS};")

    def _window_script(self, window, action):
        self.run_script(f"const w = windows().find("
                        f"w => w.internalId.toString() == {json.dumps(window.id)}); {action}")

    def key_down(self, *keys):
        for key in keys:
            self.keyboard.key(self.keymap.code(key), True)

    def key_up(self, *keys):
        for key in keys:
            self.keyboard.key(self.keymap.code(key), False)

    def activate(self, window):
        self._window_script(window, "activate(w);")

    def close_window(self, window):
        """Asks the window to close, as its close button or a task list does."""
        self._window_script(window, "w.closeWindow();")

    def run(self, *command, check=False):
        done = subprocess.run(command, env=self.tool_env, capture_output=True, text=True,
                              timeout=WAIT_SECONDS, check=check)
        return done.stdout

    def clipboard(self):
        return self.run("wl-paste", "--no-newline")

    def screenshot(self):
        if self.session.host is not None:
            return Screenshot(self.session.host.screenshot())
        read_end, write_end = os.pipe()
        try:
            (results,) = call(self.connection, "org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                              "org.kde.KWin.ScreenShot2", "CaptureWorkspace",
                              GLib.Variant("(a{sv}h)", ({}, 0)), "(a{sv})", fds=[write_end])
        finally:
            os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            data = pipe.read()
        # QImage's 32-bit formats: blue, green, red, alpha in memory order.
        image = Image.frombuffer("RGB", (results["width"], results["height"]), data, "raw",
                                 "BGRX", results["stride"], 1)
        header = f"P6\n{image.width} {image.height}\n255\n".encode()
        return Screenshot(header + image.tobytes())

    def close(self):
        if self.keyboard is not None:
            self.keyboard.close()
            self.keyboard = None
        self.session.close()


class KdeGameTestCase(CompositorGameTestCase):
    """A test on a private headless KWin."""

    def make_display(self, folder):
        return KdeDisplay(folder)
