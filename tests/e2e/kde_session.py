"""A private headless KDE Plasma compositor, KWin on Wayland, for the tests and the benchmarks.

KWin runs with a virtual output on a private session bus (private_bus.py), without Xwayland and
without the lock screen, with the default settings. Debian's kwin_wayland carries a file
capability (to raise its own scheduling limits) that keeps it from starting where the process
may not gain capabilities, as in a container: a plain copy of the program, without it, runs
anywhere. Two switches open what KWin otherwise keeps for the programs of the Plasma desktop:
its screenshots (org.kde.KWin.ScreenShot2) and the fake input protocol the tests type with.
KWin 6 takes screenshots only when it composites with OpenGL, which it does only on a DRM render
node: without one, KWin 6 runs as the one window of a headless sway (HostSway), whose
screenshots show what KWin composited.

As a script it starts the desktop, prints what its clients need as shell assignments, then
"# ready", and keeps the desktop until its input closes or it is sent SIGTERM:

    coproc kde { exec python3 tests/e2e/kde_session.py; }
    while read -r line <&"${kde[0]}" && [ "$line" != "# ready" ]; do eval "$line"; done
    ...                                 # WAYLAND_DISPLAY and the session bus are exported
    kill "$kde_PID"; wait "$kde_PID"
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile

from headless import ENDS_WITH_STARTER, run_as_script, wait_for_start
from private_bus import GLib, MessageBus, call, name_has_owner

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 768
KWIN = "/usr/bin/kwin_wayland"
# sway runs as nobody, in a folder of its own that it can reach.
NOBODY = 65534
# What sway shows where no window is.
SWAY_BACKGROUND = (63, 63, 63)


class HostSway:
    """A headless sway whose one window, borderless, fills its screen; ended by close()."""

    def __init__(self, log_path):
        self.runtime = tempfile.mkdtemp(prefix="zoddle-kde-host-")
        os.chown(self.runtime, NOBODY, NOBODY)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as file:
            file.write(f"xwayland disable\ndefault_border none\n"
                       f"output HEADLESS-1 resolution {SCREEN_WIDTH}x{SCREEN_HEIGHT}\n")
        self.socket = os.path.join(self.runtime, "wayland-1")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.runtime,
            "XDG_RUNTIME_DIR": self.runtime,
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
            "LANG": "C.UTF-8",
        }
        with open(log_path, "wb") as log:
            self.sway = subprocess.Popen(
                ENDS_WITH_STARTER + ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                                     "--clear-groups", "sway", "--config", config],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        try:
            wait_for_start(self.sway, "sway", log_path, lambda: os.path.exists(self.socket),
                           "its Wayland socket")
        except BaseException:
            self.close()
            raise

    def screenshot(self):
        """The screen as a binary PPM image."""
        return subprocess.run(["grim", "-t", "ppm", "-"], capture_output=True, check=True,
                              env={"WAYLAND_DISPLAY": self.socket}).stdout

    def close(self):
        try:
            os.killpg(self.sway.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.sway.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


def can_take_screenshots(kwin):
    """Whether `kwin` takes screenshots on a screen of its own: KWin 5 always does."""
    version = subprocess.run([kwin, "--version"], capture_output=True, text=True).stdout
    return int(re.search(r"(\d+)\.", version).group(1)) < 6 or bool(glob.glob("/dev/dri/renderD*"))


class KdeSession:
    """KWin headless in a folder of its own, ended by close(). `client_env` is what a program
    needs to show its windows there."""

    def __init__(self, log_path=None):
        self.folder = tempfile.mkdtemp(prefix="zoddle-kde-")
        self.log_path = log_path or os.path.join(self.folder, "kwin.log")
        self.kwin = None
        self.host = None
        self.session_bus = None
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        kwin = os.path.join(self.folder, "kwin_wayland")
        # A copy has no file capability.
        shutil.copyfile(KWIN, kwin)
        os.chmod(kwin, 0o755)
        screen = ["--virtual"]
        if not can_take_screenshots(kwin):
            self.host = HostSway(os.path.join(os.path.dirname(self.log_path), "sway.log"))
            screen = ["--wayland-display", self.host.socket]
        self.session_bus = MessageBus("session", self.folder)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.folder,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus.address,
            "LANG": "C.UTF-8",
            "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1",
            "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1",
        }
        with open(self.log_path, "wb") as log:
            # A session of its own: close() ends KWin with whatever it started.
            self.kwin = subprocess.Popen(
                ENDS_WITH_STARTER
                + [kwin, *screen, "--width", str(SCREEN_WIDTH), "--height",
                   str(SCREEN_HEIGHT), "--socket", "wayland-0", "--no-lockscreen"],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        self.connection = self.session_bus.connect()
        self.socket = os.path.join(runtime, "wayland-0")
        self._wait_for(lambda: os.path.exists(self.socket), "its Wayland socket")
        self._wait_for(lambda: name_has_owner(self.connection, "org.kde.KWin"),
                       "its D-Bus interface")
        if self.host is None:
            self._wait_for(self._takes_screenshots, "its screenshots")
        else:
            self._wait_for(lambda: self.host.screenshot()[-3:] != bytes(SWAY_BACKGROUND),
                           "its screen in sway")
        self.client_env = {
            "WAYLAND_DISPLAY": self.socket,
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus.address,
            "XDG_CURRENT_DESKTOP": "KDE",
            "KDE_SESSION_VERSION": "5",
            "XDG_SESSION_TYPE": "wayland",
        }

    def _takes_screenshots(self):
        # The screenshot interface comes with KWin's effects, once its compositing runs.
        try:
            (description,) = call(self.connection, "org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                  "org.freedesktop.DBus.Introspectable", "Introspect",
                                  reply="(s)")
        except GLib.Error:
            return False
        return "org.kde.KWin.ScreenShot2" in description

    def _wait_for(self, condition, what):
        wait_for_start(self.kwin, "KWin", self.log_path, condition, what)

    def close(self):
        if self.kwin is not None:
            try:
                os.killpg(self.kwin.pid, signal.SIGTERM)
                self.kwin.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.kwin.pid, signal.SIGKILL)
                self.kwin.wait()
            except ProcessLookupError:
                self.kwin.wait()
            self.kwin = None
        if self.host is not None:
            self.host.close()
            self.host = None
        if self.session_bus is not None:
            self.session_bus.close()
            self.session_bus = None
        shutil.rmtree(self.folder, ignore_errors=True)


if __name__ == "__main__":
    run_as_script(KdeSession)
