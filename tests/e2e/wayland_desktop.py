"""The end-to-end fixture's Wayland desktop: a headless sway with no Xwayland.

Sway refuses to run as root, so it runs as the unprivileged user `nobody` with a runtime folder
of its own; the program and the tools, run as the test's user, reach it by the absolute path of
its socket. Sway floats and centres a window whose size is fixed, and draws its title bar itself.

Keys come from a virtual keyboard (wayland_keyboard.py), created before any program starts;
windows, titles, app ids, geometry and the focus come from `swaymsg -t get_tree`; screenshots
from grim; the clipboard from wl-paste.
"""

import glob
import json
import os
import shutil
import signal
import subprocess
import tempfile

from wayland_keyboard import VirtualKeyboard
from zoddle_e2e import (SCREEN_HEIGHT, SCREEN_WIDTH, WAIT_SECONDS, DesktopTestCase, Screenshot,
                        desktop_environment, wait_until)

NOBODY = 65534
# The game window's client area at 96 pixels per inch.
DESIGNED_CLIENT_SIZE = (197, 175)
# What sway shows where no window is.
BACKGROUND = (63, 63, 63)
SWAY_CONFIG = f"""xwayland disable
output HEADLESS-1 resolution {SCREEN_WIDTH}x{SCREEN_HEIGHT}
"""


class WaylandWindow:
    """A top-level window as sway's tree shows it, by its container id."""

    def __init__(self, display, container_id):
        self.display = display
        self.id = container_id

    def node(self):
        for node in self.display.window_nodes():
            if node["id"] == self.id:
                return node
        raise AssertionError(f"window {self.id} is gone")

    def caption(self):
        """The title, or "" once the window is gone (as X11 answers for a gone window)."""
        try:
            return self.node()["name"] or ""
        except AssertionError:
            return ""

    def app_id(self):
        return self.node()["app_id"]

    def is_floating(self):
        return self.node()["type"] == "floating_con"

    def client_geometry(self):
        """(x, y, width, height) of the client's surface on the screen."""
        node = self.node()
        outer, inner = node["rect"], node["window_rect"]
        return outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"]


class WaylandDisplay:
    """A headless sway with a virtual keyboard, ended by close()."""

    def __init__(self, folder):
        self.folder = folder
        self.keyboard = None
        self.sway = None
        # The compositor's own runtime folder, which `nobody` must be able to reach.
        self.runtime = tempfile.mkdtemp(prefix="zoddle-sway-")
        os.chown(self.runtime, NOBODY, NOBODY)
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as file:
            file.write(SWAY_CONFIG)
        os.chown(config, NOBODY, NOBODY)
        self.ipc_socket = os.path.join(self.runtime, "ipc.sock")
        sway_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.runtime,
            "XDG_RUNTIME_DIR": self.runtime,
            "SWAYSOCK": self.ipc_socket,
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
            "LANG": "C.UTF-8",
        }
        self.tool_env = desktop_environment(XDG_RUNTIME_DIR=folder, SWAYSOCK=self.ipc_socket)
        try:
            with open(os.path.join(folder, "sway.log"), "wb") as log:
                # A session of its own: close() ends sway with everything it started.
                self.sway = subprocess.Popen(
                    ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                     "sway", "--config", config],
                    env=sway_env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                    start_new_session=True)
            self.socket = wait_until(self._wayland_socket, "sway's Wayland socket")
            wait_until(lambda: "HEADLESS-1" in self.swaymsg("get_outputs"), "sway's output")
            self.tool_env["WAYLAND_DISPLAY"] = self.socket
            self.env = desktop_environment(
                WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland", HOME=folder,
                XDG_RUNTIME_DIR=folder, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            # The first key of a new keyboard may be lost to whichever client gains the focus
            # next: tap a key no program uses before any starts.
            self.keyboard = VirtualKeyboard(self.socket, timeout=WAIT_SECONDS)
            self.keyboard.keys("<FK24>")
        except BaseException:
            self.close()
            raise

    def _wayland_socket(self):
        if self.sway.poll() is not None:
            raise AssertionError(f"sway ended with status {self.sway.returncode}; "
                                 f"see {self.folder}/sway.log")
        sockets = [path for path in glob.glob(os.path.join(self.runtime, "wayland-*"))
                   if not path.endswith(".lock")]
        return sockets[0] if sockets else None

    def swaymsg(self, kind, *command):
        done = subprocess.run(["swaymsg", "-r", "-t", kind, *command], env=self.tool_env,
                              capture_output=True, text=True, timeout=WAIT_SECONDS)
        return done.stdout

    def run(self, *command, check=False):
        done = subprocess.run(command, env=self.tool_env, capture_output=True, text=True,
                              timeout=WAIT_SECONDS, check=check)
        return done.stdout

    def window_nodes(self):
        """Every client window in sway's tree, tiled or floating."""
        found = []

        def visit(node):
            if node.get("pid") is not None:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                visit(child)

        visit(json.loads(self.swaymsg("get_tree")))
        return found

    def windows_of(self, pid):
        return [WaylandWindow(self, node["id"]) for node in self.window_nodes()
                if node["pid"] == pid and node.get("visible")]

    def active_window_id(self):
        focused = [node["id"] for node in self.window_nodes() if node.get("focused")]
        return focused[0] if focused else None

    def wait_until_drawn(self, window):
        """Sway lists a window in its tree before it has drawn it at the place the tree gives:
        waits until the screen shows the window there, every corner of it, twice in a row."""
        seen = []

        def drawn():
            geometry = window.client_geometry()
            shot = self.screenshot()
            x, y, width, height = geometry
            corners = [shot.pixel(x + i, y + j) for i in (0, width - 1) for j in (0, height - 1)]
            seen.append(geometry if BACKGROUND not in corners else None)
            return len(seen) >= 2 and seen[-1] is not None and seen[-1] == seen[-2]

        wait_until(drawn, f"window {window.id} to be drawn")

    def keys(self, *keys):
        self.keyboard.keys(*keys)

    def key_down(self, *keys):
        self.keyboard.key_down(*keys)

    def key_up(self, *keys):
        self.keyboard.key_up(*keys)

    def click(self, x, y):
        raise NotImplementedError("no pointer on the Wayland desktop")

    def activate(self, window):
        self.swaymsg("command", f"[con_id={window.id}] focus")

    def close_window(self, window):
        """Asks the window to close, as its close button or a task list does."""
        self.swaymsg("command", f"[con_id={window.id}] kill")

    def clipboard(self):
        return self.run("wl-paste", "--no-newline")

    def screenshot(self):
        ppm = subprocess.run(["grim", "-t", "ppm", "-"], env=self.tool_env, capture_output=True,
                             check=True, timeout=WAIT_SECONDS).stdout
        return Screenshot(ppm)

    def close(self):
        if self.keyboard is not None:
            self.keyboard.close()
            self.keyboard = None
        if self.sway is not None and self.sway.poll() is None:
            os.killpg(self.sway.pid, signal.SIGTERM)
            try:
                self.sway.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        if self.sway is not None:
            # Whatever is left of the session goes too.
            try:
                os.killpg(self.sway.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.sway.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


class WaylandGameTestCase(DesktopTestCase):
    """A test on a private headless Wayland compositor."""

    def make_display(self, folder):
        return WaylandDisplay(folder)

    def assertPlacedByTheCompositor(self, window):
        """The compositor placed the window wholly on the screen, floating at the size the
        window fixed (sway floats a window that cannot be resized)."""
        self.assertTrue(window.is_floating(), "sway tiled the window: its size is not fixed")
        x, y, width, height = window.client_geometry()
        self.assertEqual((width, height), DESIGNED_CLIENT_SIZE)
        self.assertTrue(0 <= x and x + width <= SCREEN_WIDTH and 0 <= y
                        and y + height <= SCREEN_HEIGHT, f"the window stands at {(x, y)}")
