#!/usr/bin/env python3
"""One of the end-to-end suite's headless Wayland desktops, with the keyboard its tests type on,
for scripts/bench:

    headlessdesktop.py sway|kde|gnome

Prints what a program needs to show its windows there as shell assignments, then "# ready", and
keeps the desktop until its input closes or a signal ends it. A desktop as players have it has a
keyboard, whose map the compositor sends every program as it starts and the program compiles: a
desktop without one would spare the start-up that work.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from gnome_desktop import GnomeDisplay  # noqa: E402  (after the suite's folder is on the path)
from headless import run_as_script  # noqa: E402
from kde_desktop import KdeDisplay  # noqa: E402
from wayland_desktop import WaylandDisplay  # noqa: E402

DISPLAYS = {"sway": WaylandDisplay, "kde": KdeDisplay, "gnome": GnomeDisplay}
# What a desktop session tells its programs; the rest of their environment is the benchmark's.
CLIENT_VARIABLES = ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                    "KDE_SESSION_VERSION", "XDG_SESSION_TYPE")


class Desktop:
    """The desktop `name` in a folder of its own, ended by close()."""

    def __init__(self, name):
        self.folder = tempfile.mkdtemp(prefix=f"zoddle-bench-{name}-")
        try:
            self.display = DISPLAYS[name](self.folder)
        except BaseException:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise
        self.client_env = {name: self.display.env[name] for name in CLIENT_VARIABLES
                           if name in self.display.env}

    def close(self):
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in DISPLAYS:
        sys.exit(__doc__)
    run_as_script(lambda: Desktop(sys.argv[1]))
