"""What a screen reader follows of a bout, through the real AT-SPI stack: the roles and names of
the window, the picture view and the score slider, and the events of a point, a win and F5.

The module runs its own session bus (dbus-run-session) with the accessibility bus switched on,
and registers its AT-SPI listeners before any game starts: a program only sends the events
that someone listens for, and learns of listeners when it starts. AT-SPI is reached through
pyatspi (Debian's python3-pyatspi), which connects once per process, so the one session serves
every test of the module.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from zoddle_e2e import WAIT_SECONDS, GameTestCase, all_pictures, wait_until

try:
    import gi
except ImportError:
    # A private interpreter (such as pyenv's) does not see Debian's Python packages.
    sys.path.append("/usr/lib/python3/dist-packages")
    import gi

NAME_CHANGE = "object:property-change:accessible-name"
VALUE_CHANGE = "object:property-change:accessible-value"


class AccessibilitySession:
    """A session bus with the accessibility bus enabled, and an AT-SPI client on it that records
    the name and value events of every program."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="zoddle-a11y-")
        self.bus = None
        try:
            self.start()
        except BaseException:
            # The module's tear-down does not run when its set-up fails.
            self.end()
            raise

    def start(self):
        self.env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.folder)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                         "AT_SPI_BUS_ADDRESS"):
            self.env.pop(variable, None)
        # The bus lasts as long as the command it runs, which waits for its input to close.
        self.bus = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat'],
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        self.address = self.bus.stdout.readline().strip()
        if not self.address:
            raise RuntimeError("dbus-run-session gave no bus address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
             "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
             "org.a11y.Status", "IsEnabled", "<true>"],
            env=self.env, check=True, capture_output=True, timeout=WAIT_SECONDS)

        # The AT-SPI client finds its bus through the environment when it first connects, and
        # would look on a display's root window first.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        for variable in ("AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
            os.environ.pop(variable, None)
        gi.require_version("Atspi", "2.0")
        import pyatspi
        from gi.repository import GLib

        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        for kind in (NAME_CHANGE, VALUE_CHANGE):
            pyatspi.Registry.registerEventListener(self.record, kind)

    def close(self):
        for kind in (NAME_CHANGE, VALUE_CHANGE):
            self.pyatspi.Registry.deregisterEventListener(self.record, kind)
        self.end()

    def end(self):
        """Ends the session bus and removes the folder the session's services wrote into."""
        if self.bus is not None:
            self.bus.stdin.close()
            try:
                self.bus.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.bus.kill()
                self.bus.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def record(self, event):
        # Read at once: by the time a test looks, the name may have changed again.
        source = event.source
        value = source.queryValue().currentValue if event.type == VALUE_CHANGE else None
        self.events.append((source.get_process_id(), event.type, source.getRoleName(),
                            source.name, value))

    def pump(self):
        while self.context.iteration(False):
            pass

    def listen_for(self, seconds):
        """Takes in whatever arrives for `seconds`: for checks that nothing more comes."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump()
            time.sleep(0.02)

    def wait_until(self, condition, what, timeout=WAIT_SECONDS):
        """Polls `condition` while the AT-SPI client takes in its messages."""

        def pumped():
            self.pump()
            return condition()

        return wait_until(pumped, what, timeout)

    def application(self, pid):
        """The program's application object on the desktop, once it has registered."""

        def registered():
            for application in self.pyatspi.Registry.getDesktop(0):
                if application is not None and application.get_process_id() == pid:
                    return application
            return None

        return self.wait_until(registered, f"the application of process {pid}")


session = None


def setUpModule():
    global session
    session = AccessibilitySession()


def tearDownModule():
    session.close()


def child_with_role(parent, role):
    found = [child for child in parent if child.getRoleName() == role]
    if len(found) != 1:
        raise AssertionError(f"{len(found)} children with role {role!r} under {parent.name!r}")
    return found[0]


class AccessibilityTest(GameTestCase):

    def setUp(self):
        super().setUp()
        self.display.env["DBUS_SESSION_BUS_ADDRESS"] = session.address
        session.pump()
        session.events.clear()

    def start(self):
        self.game = self.start_game(pictures=all_pictures())
        application = session.application(self.game.pid)
        self.window = self.game.wait_for_window(caption="Zoddle")
        return application

    def heard(self, kind, role):
        """(name, value) of each event of the kind from the game's object with the role."""
        return [(name, value) for pid, event_kind, event_role, name, value in session.events
                if pid == self.game.pid and event_kind == kind and event_role == role]

    def wait_to_hear(self, kind, role, count):
        """Waits until the game has sent `count` events of the kind for the role; returns them."""
        return session.wait_until(lambda: len(self.heard(kind, role)) >= count and
                                  self.heard(kind, role),
                                  f"{count} {kind} events of the {role}")

    def test_the_window_its_picture_view_and_its_slider_are_described(self):
        """A screen reader finds the captioned frame, the named picture and the score slider."""
        application = self.start()
        self.assertEqual(application.name, "zoddle")
        frame = child_with_role(application, "frame")
        self.assertEqual(frame.name, "Zoddle")
        self.assertEqual(frame.childCount, 2)
        image = child_with_role(frame, "image")
        self.assertEqual(image.name, "Start picture")
        slider = child_with_role(frame, "slider")
        self.assertEqual(slider.name, "Score")
        value = slider.queryValue()
        self.assertEqual((value.minimumValue, value.currentValue, value.maximumValue),
                         (0, 5, 10))
        # The reader's questions leave the game as it was: keys still reach it.
        self.game.keys("shift+a")
        self.game.wait_for_picture(self.window, 1)
        self.assertEqual(image.name, "Both players idle")

    def test_a_point_a_win_and_f5_are_heard(self):
        """Each change of moment, score and caption in a bout is announced once."""
        self.start()
        # A point for player 1; the repeated ready key shows the same picture and says nothing.
        self.game.key_down("shift")
        self.wait_to_hear(NAME_CHANGE, "image", 1)
        self.game.keys("a", "a")
        self.game.key_down("ctrl")
        self.wait_to_hear(VALUE_CHANGE, "slider", 1)
        self.assertEqual(self.wait_to_hear(NAME_CHANGE, "image", 2),
                         [("Player 1 ready", None), ("Player 1 scores", None)])
        self.assertEqual(self.heard(VALUE_CHANGE, "slider"), [("Score", 6)])
        self.game.key_up("ctrl", "shift")
        self.assertEqual(self.wait_to_hear(NAME_CHANGE, "image", 3)[2],
                         ("Both players idle", None))

        # Points up to 10, then the win; one more point at 10 says nothing new.
        self.game.key_down("shift", "ctrl")
        for points, key in enumerate("aaa", start=3):
            self.wait_to_hear(VALUE_CHANGE, "slider", points - 1)
            self.game.keys(key)
        self.wait_to_hear(VALUE_CHANGE, "slider", 5)
        self.game.keys("a")
        self.assertEqual(self.wait_to_hear(NAME_CHANGE, "frame", 1), [("1P WIN", None)])
        self.game.keys("a")
        self.game.key_up("ctrl", "shift")
        # Ready, a point, idle: the points that show the same picture again add nothing, and
        # nothing comes after the idle picture. (Names are read as the events arrive, so a
        # quick change may show under the name that followed it: only the count is sure.)
        self.wait_to_hear(NAME_CHANGE, "image", 6)
        session.listen_for(0.5)
        self.assertEqual(len(self.heard(NAME_CHANGE, "image")), 6)
        self.assertEqual(self.heard(NAME_CHANGE, "frame"), [("1P WIN", None)])
        self.assertEqual([value for _, value in self.heard(VALUE_CHANGE, "slider")],
                         [6, 7, 8, 9, 10])

        # F5 gives back the title and the slider's middle, each said once.
        self.game.keys("F5")
        self.wait_to_hear(NAME_CHANGE, "frame", 2)
        self.wait_to_hear(VALUE_CHANGE, "slider", 6)
        self.game.wait_for_caption(self.window, "Zoddle")
        session.listen_for(0.5)
        self.assertEqual(self.heard(NAME_CHANGE, "frame"), [("1P WIN", None), ("Zoddle", None)])
        self.assertEqual(self.heard(VALUE_CHANGE, "slider")[5:], [("Score", 5)])

    def test_a_move_by_hand_is_heard(self):
        """A move of the slider by the mouse is announced with the new score."""
        self.start()
        x, y, width, height = self.window.client_geometry()
        # A click on the channel right of the thumb pages it two positions up.
        self.game.click(x + width - 8, y + height * 160 // 175)
        self.assertEqual(self.wait_to_hear(VALUE_CHANGE, "slider", 1), [("Score", 7)])


if __name__ == "__main__":
    unittest.main()
