"""Start-up, the error box of an unreadable picture file, and the end of the program, on X11
and on Wayland."""

import os
import re
import select
import subprocess
import time

from gnome_desktop import GnomeGameTestCase
from kde_desktop import KdeGameTestCase
from wayland_desktop import WaylandGameTestCase
from zoddle_e2e import (SIGHUP, SIGTERM, WAIT_SECONDS, GameTestCase, all_pictures, bmp_file,
                        wait_until, PICTURE_COLOURS)


def viewable_top_windows(display):
    """The children of the X root window that are on screen: frames, and openbox's menus."""
    children = re.findall(r"^\s+(0x[0-9a-f]+)", display.run("xwininfo", "-root", "-children"),
                          re.MULTILINE)
    return {child for child in children
            if "Map State: IsViewable" in display.run("xwininfo", "-id", child)}


class SessionManager:
    """The tests' X session manager (sessionmanager.cpp): orders on its input, and what its client
    did, a line each, on its output."""

    def __init__(self):
        self.process = subprocess.Popen([os.environ["ZODDLE_SESSION_MANAGER"]],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.pending = b""
        try:
            listening = self.report()
            if not listening.startswith("listening "):
                raise RuntimeError(f"the session manager did not start: {listening!r}")
        except BaseException:
            self.process.kill()
            self.process.wait()
            raise
        # The value of SESSION_MANAGER for its client.
        self.address = listening.split(" ", 1)[1]

    def report(self):
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.process.stdout], [], [], WAIT_SECONDS)
            chunk = os.read(self.process.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                raise AssertionError(f"the session manager fell silent after {self.pending!r}")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def expect(self, expected):
        seen = self.report()
        if seen != expected:
            raise AssertionError(f"the session manager reported {seen!r}, not {expected!r}")

    def order(self, order):
        self.process.stdin.write(order.encode() + b"\n")
        self.process.stdin.flush()

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


# The application title of an executable named "zoddle".
TITLE = "zoddle"
DESKTOP_ENTRY = "org.zoddle.Zoddle"


def pictures_without(*missing):
    return {name: data for name, data in all_pictures().items() if name not in missing}


class StartupScenarios:
    """Scenarios every desktop plays the same. The desktop's test case says how it shows the
    program icon (`assertProgramIcon`), tells a box (`assertIsBox`) and places the game window
    (`assertPlaced`)."""

    def assertOneBoxAlone(self, game, observe_seconds=0.5):
        """The program shows exactly one window, a box captioned with the title, and keeps the
        game window unmapped while the box is open. Returns the box."""
        box = game.wait_for_window(caption=TITLE)
        self.assertIsBox(box)
        deadline = time.monotonic() + observe_seconds
        while time.monotonic() < deadline:
            self.assertEqual([w.id for w in game.visible_windows()], [box.id])
        self.assertEqual(box.caption(), TITLE)
        return box

    def test_all_pictures_present_open_the_centred_window_without_a_box(self):
        """With every picture present the window opens as described, with no box."""
        game = self.start_game(pictures=all_pictures())
        window = game.wait_for_window(caption="Zoddle")
        self.assertEqual(len(game.visible_windows()), 1)
        self.assertPlaced(window)
        shot = self.display.screenshot()
        self.assertEqual(game.picture_on_view(window, shot), "start")
        self.assertEqual(game.slider_position(window, shot), 5)
        self.assertProgramIcon(window)

        game.keys("alt+F4")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.stderr(), "")

    def test_missing_data3_shows_one_box_before_the_window_then_the_game_plays(self):
        """A missing DATA3.bmp gives one box before the window; the game then plays."""
        game = self.start_game(pictures=pictures_without("DATA3.bmp"))
        box = self.assertOneBoxAlone(game)
        self.assertEqual(game.box_contents(box), (TITLE, "ﾌｧｲﾙ DATA3.bmp は開けません.", "OK"))
        self.save_screenshot("box")

        game.keys("Return")
        window = game.wait_for_window(caption="Zoddle")
        game.wait_for_no_window(box)
        self.assertPlaced(window)
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_down("ctrl")
        game.wait_for_slider(window, 6)
        # Pictures from the missing one on stay blank.
        self.assertEqual(game.picture_on_view(window), "blank")
        game.key_up("ctrl", "shift")
        game.wait_for_picture(window, 1)
        self.assertEqual(len(game.visible_windows()), 1)

    def test_all_pictures_missing_show_only_the_box_for_data1(self):
        """With no picture present, only the first file is reported."""
        game = self.start_game(pictures={})
        box = self.assertOneBoxAlone(game)
        self.assertEqual(game.box_contents(box), (TITLE, "ﾌｧｲﾙ DATA1.bmp は開けません.", "OK"))
        game.keys("Return")
        game.wait_for_window(caption="Zoddle")
        self.assertEqual(len(game.visible_windows()), 1)

    def test_a_bad_data2_is_reported_as_an_invalid_bitmap(self):
        """A file that is no BMP is reported as an invalid bitmap."""
        pictures = all_pictures()
        pictures["DATA2.bmp"] = b"PK" + bmp_file(PICTURE_COLOURS[2])[2:]
        game = self.start_game(pictures=pictures)
        box = self.assertOneBoxAlone(game)
        self.assertEqual(game.box_contents(box), (TITLE, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.", "OK"))
        game.keys("Return")
        game.wait_for_window(caption="Zoddle")

    def test_sigterm_and_sighup_end_the_running_game_with_status_0(self):
        """SIGTERM and SIGHUP end the running game quietly, with status 0."""
        for number in (SIGTERM, SIGHUP):
            with self.subTest(signal=number):
                game = self.start_game(pictures=all_pictures())
                game.wait_for_window(caption="Zoddle")
                game.signal(number)
                self.assertEqual(game.wait_for_exit(), 0)
                self.assertEqual(game.stderr(), "")

    def test_sighup_during_the_start_up_box_ends_with_status_0_without_the_window(self):
        """SIGHUP while the start-up box is open ends the game before its window shows."""
        game = self.start_game(pictures={})
        self.assertOneBoxAlone(game, observe_seconds=0)
        game.signal(SIGHUP)
        self.assertEndsWithoutTheGameWindow(game)

    def assertEndsWithoutTheGameWindow(self, game):
        def ended_without_game_window():
            captions = [w.caption() for w in game.visible_windows()]
            self.assertNotIn("Zoddle", captions)
            return game.process.poll() is not None

        wait_until(ended_without_game_window, "the program to end")
        self.assertEqual(game.wait_for_exit(), 0)


class StartupTest(StartupScenarios, GameTestCase):
    """On X11 with openbox."""

    def assertProgramIcon(self, window):
        # The window carries the program icon: a 32 × 32 image among the sizes it offers.
        self.assertIn("Icon (32 x 32)", window.property("_NET_WM_ICON"))

    def assertIsBox(self, window):
        self.assertTrue(window.is_dialog())

    def assertPlaced(self, window):
        self.assertFalse(window.is_dialog())
        self.assertCentred(window)

    def test_arguments_and_qt_options_in_the_environment_change_nothing(self):
        """The command line and the player's Qt options are ignored: the window looks and
        stands the same."""
        def window_as_shown(arguments=(), environment=None):
            game = self.start_game(pictures=all_pictures(), arguments=arguments,
                                   environment=environment)
            window = game.wait_for_window(caption="Zoddle")
            self.assertEqual(len(game.visible_windows()), 1)
            geometry = window.outer_geometry()
            x, y, width, height = window.client_geometry()
            shot = self.display.screenshot()
            pixels = [shot.pixel(x + i, y + j) for j in range(height) for i in range(width)]
            game.keys("alt+F4")
            self.assertEqual(game.wait_for_exit(), 0)
            return geometry, pixels

        plain = window_as_shown()
        variants = {
            # Options Qt itself would act on, and a file name the game might be taken to open.
            "arguments": {"arguments": (
                "-style", "windows", "-platform", "offscreen", "-reverse", "-geometry",
                "100x100+0+0", "-title", "Other", "--help", "DATA9.bmp")},
            "style in the environment": {"environment": {"QT_STYLE_OVERRIDE": "windows"}},
        }
        for name, variant in variants.items():
            with self.subTest(name):
                geometry, pixels = window_as_shown(**variant)
                self.assertEqual(geometry, plain[0])
                self.assertTrue(pixels == plain[1], "the window looks different")

    def test_pictures_changed_after_the_start_are_not_read_again(self):
        """The pictures are read once, at start: a file replaced or removed while the game
        runs changes nothing on view."""
        game = self.start_game(pictures=all_pictures())
        window = game.wait_for_window(caption="Zoddle")
        with open(os.path.join(game.folder, "DATA2.bmp"), "wb") as file:
            file.write(bmp_file(PICTURE_COLOURS[5]))
        os.remove(os.path.join(game.folder, "DATA3.bmp"))
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_up("shift")
        game.key_down("ctrl")
        game.wait_for_picture(window, 3)
        game.key_up("ctrl")
        game.wait_for_picture(window, 1)

    def test_a_hangup_ignored_by_whoever_started_the_game_is_ignored(self):
        """Started under nohup, the game plays on through SIGHUP; SIGTERM still ends it with
        status 0."""
        game = self.start_game(pictures=all_pictures(), program="nohup",
                               arguments=(os.environ["ZODDLE_PROGRAM"],))
        window = game.wait_for_window(caption="Zoddle")
        game.signal(SIGHUP)
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_up("shift")
        game.wait_for_picture(window, 1)
        game.signal(SIGTERM)
        self.assertEqual(game.wait_for_exit(), 0)

    def start_session_manager(self):
        manager = SessionManager()
        self.addCleanup(manager.close)
        return manager

    def test_a_saved_session_goes_on_and_a_logoff_ends_the_game_with_status_0(self):
        """Saving the session leaves the game playing; a logoff, once the session manager
        confirms it, ends the game with status 0."""
        manager = self.start_session_manager()
        game = self.start_game(pictures=all_pictures(),
                               environment={"SESSION_MANAGER": manager.address})
        window = game.wait_for_window(caption="Zoddle")
        manager.expect("registered")
        manager.order("checkpoint")
        manager.expect("saved")
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_up("shift")
        manager.order("logoff")
        manager.expect("saved")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.stderr(), "")

    def test_a_logoff_during_the_start_up_box_ends_with_status_0_without_the_window(self):
        """A logoff while the start-up box is open ends the game before its window shows."""
        manager = self.start_session_manager()
        game = self.start_game(pictures={}, environment={"SESSION_MANAGER": manager.address})
        self.assertOneBoxAlone(game, observe_seconds=0)
        manager.expect("registered")
        manager.order("logoff")
        self.assertEndsWithoutTheGameWindow(game)

    def test_every_way_of_closing_ends_with_status_0_without_a_question(self):
        """Every way of closing the window ends the game at once, with status 0."""
        def close_button(game, window):
            x, y, width, _ = window.outer_geometry()
            _, right, top, _ = window.frame_extents()
            # Openbox puts the close button last in the title bar.
            game.click(x + width - right - top // 2, y + top // 2)

        def window_menu(game, window):
            before = viewable_top_windows(self.display)
            x, y, _, _ = window.outer_geometry()
            left, _, top, _ = window.frame_extents()
            # Openbox opens the window menu from the icon at the start of the title bar. Its
            # Alt+Space does too, but a busy openbox can leave that key unhandled until the next.
            game.click(x + left + top // 2, y + top // 2)
            # Openbox takes the keyboard just before it maps its menu; a "c" typed earlier would
            # go to the game and leave the menu open.
            wait_until(lambda: viewable_top_windows(self.display) - before,
                       "openbox's window menu to open")
            game.keys("c")

        def task_list(game, window):
            # What a task list sends: the window manager's close request for the window.
            self.display.run("wmctrl", "-i", "-c", window.id, check=True)

        for close in (close_button, window_menu, task_list):
            with self.subTest(close.__name__):
                game = self.start_game(pictures=all_pictures())
                window = game.wait_for_window(caption="Zoddle")
                self.assertCentred(window)
                close(game, window)
                self.assertEqual(game.wait_for_exit(), 0)
                self.assertEqual(game.stderr(), "")


class WaylandStartupScenarios(StartupScenarios):
    """The scenarios on every Wayland compositor."""

    def assertProgramIcon(self, window):
        # Wayland has no window icons: the compositor finds the icon in the desktop entry that
        # the window's app id names.
        self.assertEqual(window.app_id(), DESKTOP_ENTRY)

    def assertIsBox(self, window):
        # xdg-shell tells no dialog from a window; the caption and the box's text tell it here.
        pass

    def assertPlaced(self, window):
        self.assertPlacedByTheCompositor(window)

    def test_a_close_request_and_alt_f4_end_with_status_0(self):
        """The compositor's close request and Alt+F4 end the game at once, with status 0."""
        def compositor_request(game, window):
            # What the title bar's close button and a task list send: xdg_toplevel.close.
            self.display.close_window(window)

        def alt_f4(game, window):
            # Sway has no binding for it, and the program closes its window itself; GNOME and
            # KDE take it and ask the window to close as its close button does.
            game.keys("alt+F4")

        for close in (compositor_request, alt_f4):
            with self.subTest(close.__name__):
                game = self.start_game(pictures=all_pictures())
                window = game.wait_for_window(caption="Zoddle")
                close(game, window)
                self.assertEqual(game.wait_for_exit(), 0)
                self.assertEqual(game.stderr(), "")


class WaylandStartupTest(WaylandStartupScenarios, WaylandGameTestCase):
    """On sway."""


class GnomeStartupTest(WaylandStartupScenarios, GnomeGameTestCase):
    """On GNOME."""


class KdeStartupTest(WaylandStartupScenarios, KdeGameTestCase):
    """On KDE Plasma."""
