"""A private headless GNOME Shell (mutter) on Wayland, for the tests and the benchmarks.

GNOME Shell runs with a virtual monitor on a private session bus and a private system bus
(private_bus.py), without Xwayland, with settings kept in memory (the defaults, nothing of the
developer's), in a session mode of the tests that adds one extension, gnome-harness/: it answers
org.zoddle.Harness.Eval, JavaScript run inside the shell, in the extension format of the shell's
release (GNOME 45 made extensions ES modules). Once it is up, the overview that GNOME opens at
log-in is closed and notification banners are held back, as a player would dismiss them, so that
they cover nothing.

As a script it starts the desktop, prints what its clients need as shell assignments, then
"# ready", and keeps the desktop until its input closes or it is sent SIGTERM:

    coproc gnome { exec python3 tests/e2e/gnome_session.py; }
    while read -r line <&"${gnome[0]}" && [ "$line" != "# ready" ]; do eval "$line"; done
    ...                                 # WAYLAND_DISPLAY and the session bus are exported
    kill "$gnome_PID"; wait "$gnome_PID"
"""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile

from private_bus import GLib, MessageBus, call, name_has_owner
from headless import ENDS_WITH_STARTER, run_as_script, wait_for_start

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 768
HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gnome-harness")
HARNESS_UUID = "e2e-harness@zoddle"
MODE = "zoddle-e2e"


def shell_release():
    """The major version of the installed GNOME Shell, such as 43."""
    version = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                             check=True).stdout
    return int(re.search(r"(\d+)\.", version).group(1))


def install_harness(folder):
    """The harness as an extension in `folder`, in the form this shell loads."""
    os.makedirs(folder)
    shutil.copy(os.path.join(HARNESS, "metadata.json"), folder)
    script = "extension.js" if shell_release() >= 45 else "extension-legacy.js"
    shutil.copy(os.path.join(HARNESS, script), os.path.join(folder, "extension.js"))


class GnomeSession:
    """GNOME Shell headless in a folder of its own, ended by close(). `client_env` is what a
    program needs to show its windows there."""

    def __init__(self, log_path=None):
        self.folder = tempfile.mkdtemp(prefix="zoddle-gnome-")
        self.log_path = log_path or os.path.join(self.folder, "gnome-shell.log")
        self.shell = None
        self.buses = []
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        runtime = os.path.join(self.folder, "runtime")
        data = os.path.join(self.folder, "data")
        os.mkdir(runtime, 0o700)
        os.makedirs(os.path.join(data, "gnome-shell", "modes"))
        install_harness(os.path.join(data, "gnome-shell", "extensions", HARNESS_UUID))
        with open(os.path.join(data, "gnome-shell", "modes", f"{MODE}.json"), "w") as file:
            json.dump({"parentMode": "user", "enabledExtensions": [HARNESS_UUID]}, file)
        self.system_bus = MessageBus("system", self.folder)
        self.buses.append(self.system_bus)
        self.session_bus = MessageBus("session", self.folder)
        self.buses.append(self.session_bus)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.folder,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_DATA_DIRS": f"{data}:/usr/local/share:/usr/share",
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus.address,
            "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus.address,
            "GSETTINGS_BACKEND": "memory",
            "LANG": "C.UTF-8",
        }
        with open(self.log_path, "wb") as log:
            # A session of its own: close() ends the shell with whatever it started.
            self.shell = subprocess.Popen(
                ENDS_WITH_STARTER
                + ["gnome-shell", "--headless", "--wayland", "--no-x11", f"--mode={MODE}",
                   f"--virtual-monitor={SCREEN_WIDTH}x{SCREEN_HEIGHT}"],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        self.connection = self.session_bus.connect()
        self._wait_for(lambda: name_has_owner(self.connection, "org.zoddle.Harness"),
                       "the shell and its harness")
        self.socket = os.path.join(runtime, "wayland-0")
        self._wait_for(lambda: os.path.exists(self.socket), "the shell's Wayland socket")
        # The overview opens at the end of the start-up animation.
        self._wait_for(lambda: self.eval("!Main.layoutManager._startingUp"),
                       "the end of its start-up")
        self.eval("(Main.messageTray.bannerBlocked = true, Main.overview.hide())")
        self._wait_for(lambda: self.eval("!Main.overview.visible"),
                       "the overview to close")
        self.client_env = {
            "WAYLAND_DISPLAY": self.socket,
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus.address,
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_TYPE": "wayland",
        }

    def _wait_for(self, condition, what):
        wait_for_start(self.shell, "GNOME Shell", self.log_path, condition, what)

    def eval(self, expression, timeout=10.0):
        """The value of a JavaScript expression run inside the shell (awaited when it is a
        promise), through JSON; `Main` names the shell's ui/main module."""
        (answer,) = call(self.connection, "org.zoddle.Harness", "/org/zoddle/Harness",
                         "org.zoddle.Harness", "Eval", GLib.Variant("(s)", (expression,)),
                         "(s)", timeout=timeout)
        return json.loads(answer)

    def close(self):
        if self.shell is not None:
            try:
                os.killpg(self.shell.pid, signal.SIGTERM)
                self.shell.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.shell.pid, signal.SIGKILL)
                self.shell.wait()
            except ProcessLookupError:
                self.shell.wait()
            self.shell = None
        for bus in reversed(self.buses):
            bus.close()
        self.buses = []
        shutil.rmtree(self.folder, ignore_errors=True)


if __name__ == "__main__":
    run_as_script(GnomeSession)
