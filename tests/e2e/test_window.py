"""The game window under real keys and mouse: the road of a point, the modifier rules as the
desktop delivers them, auto-repeat, a win, F5, and the slider. The key scenarios run on X11 and
on Wayland alike; the mouse ones on X11."""

import os
import sys
import time

from compositor_desktop import DESIGNED_CLIENT_SIZE
from gnome_desktop import GnomeGameTestCase
from kde_desktop import KdeGameTestCase
from wayland_desktop import WaylandGameTestCase
from zoddle_e2e import GameTestCase, all_pictures, wait_until


class WindowScenarios:
    """Scenarios every desktop plays the same. `assertPlaced` checks the window where the
    desktop put it."""

    def start(self):
        game = self.start_game(pictures=all_pictures())
        window = game.wait_for_window(caption="Zoddle")
        self.assertPlaced(window)
        return game, window

    def test_the_road_of_one_point(self):
        """Shift makes player 1 ready, Ctrl then scores a point, the key-up idles both."""
        game, window = self.start()
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_down("ctrl")
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up("ctrl")
        game.key_up("shift")
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 6)
        self.assertEqual(window.caption(), "Zoddle")

    def test_ctrl_first_then_shift_scores_for_player_2(self):
        """Ctrl first makes player 2 ready, Shift then scores a point for player 2."""
        game, window = self.start()
        game.key_down("ctrl")
        game.wait_for_picture(window, 3)
        game.key_down("shift")
        game.wait_for_picture(window, 4)
        game.wait_for_slider(window, 4)
        game.key_up("shift", "ctrl")
        game.wait_for_picture(window, 1)

    def test_right_shift_still_held_keeps_shift_in_the_modifier_set(self):
        """Shift counts while either Shift key is held."""
        game, window = self.start()
        game.key_down("Shift_L")
        game.wait_for_picture(window, 2)
        game.key_down("Shift_R")
        game.key_up("Shift_L")
        # Shift is still held by the right key: the key-up made nobody idle.
        game.key_down("Control_L")
        game.wait_for_slider(window, 6)
        game.keys("a")
        game.wait_for_slider(window, 7)
        game.key_up("Control_L", "Shift_R")
        game.wait_for_picture(window, 1)

    def test_shift_alt_letter_makes_nobody_ready(self):
        """A key with Alt held as well as Shift makes nobody ready."""
        game, window = self.start()
        game.key_down("Alt_L", "Shift_L")
        game.keys("a")
        game.key_up("Alt_L")
        # Exactly Shift and Ctrl now: a ready player would score.
        game.key_down("Control_L")
        game.key_up("Control_L", "Shift_L")
        # The key-up with nothing held shows the idle picture; it comes after every key above.
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 5)

    def test_a_held_letter_alone_gives_one_key_up_at_its_release(self):
        """A held key gives its key-up only when it is released."""
        game, window = self.start()
        game.key_down("a")
        # A key-up with nothing held would show the idle picture: none comes while the key
        # repeats, for a second and more (the desktops wait 600 ms or less before repeating).
        for _ in range(12):
            time.sleep(0.1)
            self.assertEqual(game.picture_on_view(window), "start")
        game.key_up("a")
        game.wait_for_picture(window, 1)

    def test_every_repetition_of_a_held_letter_scores_up_to_a_win_and_f5_resets(self):
        """Each repetition of a held key scores, up to the win; F5 resets."""
        game, window = self.start()
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_down("ctrl")
        game.wait_for_slider(window, 6)
        # With both held, each repeated key-down of the letter is a point for player 1: four
        # more reach the end, the next one wins.
        game.key_down("a")
        game.wait_for_caption(window, "1P WIN")
        game.key_up("a", "ctrl", "shift")
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 10)

        game.keys("F5")
        game.wait_for_caption(window, "Zoddle")
        game.wait_for_slider(window, 5)


class WindowTest(WindowScenarios, GameTestCase):
    """On X11 with openbox, with the mouse as well."""

    def assertPlaced(self, window):
        self.assertCentred(window)

    def test_the_x_server_sends_held_keys_no_release_before_each_repetition(self):
        """The window switches on detectable auto-repeat for its connection. Without it the
        server sends a release before every repetition, and a repetition that comes late makes
        that release look real to Qt, which then hands the game a key-up the player never made."""
        check = os.environ["ZODDLE_AUTOREPEAT_CHECK"]
        self.assertEqual(self.display.run(check, check=True).split(), ["before=0", "after=1"])

    def test_after_a_press_on_the_slider_keys_move_it_across_minimise_and_restore(self):
        """Once pressed, the slider takes its keys, also after a minimise and restore."""
        game, window = self.start()
        # Before the slider has been pressed, the arrow keys move nothing.
        game.keys("Right", "End")
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 5)

        thumb_x, thumb_y, _ = game.slider_thumb(window)
        game.click(thumb_x, thumb_y)
        game.keys("Right")
        game.wait_for_slider(window, 6)
        game.keys("Home")
        game.wait_for_slider(window, 0)
        game.keys("Page_Down")
        game.wait_for_slider(window, 2)

        self.display.xdotool("windowminimize", "--sync", window.id)
        game.activate(window)
        game.keys("Right")
        game.wait_for_slider(window, 3)
        game.keys("End")
        game.wait_for_slider(window, 10)

    def test_a_point_at_the_end_wins_and_alt_f5_resets_caption_and_slider(self):
        """A point at the end announces the win; F5 with Alt resets caption and slider."""
        game, window = self.start()
        thumb_x, thumb_y, _ = game.slider_thumb(window)
        game.click(thumb_x, thumb_y)
        game.keys("End")
        game.wait_for_slider(window, 10)
        game.key_down("shift", "ctrl")
        game.wait_for_caption(window, "1P WIN")
        game.key_up("ctrl", "shift")
        self.assertEqual(game.slider_position(window), 10)

        game.keys("alt+F5")
        game.wait_for_caption(window, "Zoddle")
        game.wait_for_slider(window, 5)

    def test_the_slider_dragged_to_its_end_stays_there_and_the_next_point_counts_from_it(self):
        """Dragged by the mouse, the thumb stands where it is let go; a point for player 2
        then moves it one step back from there."""
        game, window = self.start()
        thumb_x, thumb_y, _ = game.slider_thumb(window)
        x, _, width, _ = window.client_geometry()
        # Past the window's right edge: the slider keeps the mouse while its button is down.
        self.display.xdotool("mousemove", "--sync", str(thumb_x), str(thumb_y), "mousedown", "1",
                             "mousemove", "--sync", str(thumb_x + 20), str(thumb_y),
                             "mousemove", "--sync", str(x + width + 40), str(thumb_y),
                             "mouseup", "1")
        game.wait_for_slider(window, 10)
        game.key_down("ctrl", "shift")
        game.wait_for_slider(window, 9)
        game.key_up("shift", "ctrl")
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 9)


class WaylandWindowTest(WindowScenarios, WaylandGameTestCase):
    """On a Wayland compositor, keys only: the suite has no pointer there."""

    def assertPlaced(self, window):
        self.assertPlacedByTheCompositor(window)

    def test_sway_draws_the_title_bar(self):
        """The game's surface is its client area alone, with no title bar or border of Qt's;
        sway's title bar stands above it."""
        _, window = self.start()
        node = window.node()
        self.assertEqual((node["window_rect"]["width"], node["window_rect"]["height"]),
                         DESIGNED_CLIENT_SIZE)
        self.assertGreater(node["deco_rect"]["height"], 0)


class GnomeWindowTest(WindowScenarios, GnomeGameTestCase):
    """On GNOME, where Qt draws the title bar."""

    def assertPlaced(self, window):
        self.assertPlacedByTheCompositor(window)

    def start_resizable_window(self, program):
        """Starts a resizable window of another program, captioned "Resizable"."""
        other = self.start_game(program=program[0], arguments=program[1:])
        return other, other.wait_for_window(caption="Resizable")

    def test_no_route_maximises_the_window(self):
        """Neither the maximise button of the title bar that Qt draws, nor a double-click on
        that title bar, nor Super+Up or Alt+F10 change the window's state, size or place. Each
        route first maximises a resizable window of another program on the same desktop, so it
        is known to reach the window it is aimed at."""
        qt_window = [os.environ["ZODDLE_RESIZABLE_WINDOW"]]
        # GTK's title bar, unlike Qt 6.4's, maximises on a double-click.
        gtk_window = [sys.executable, "-B",
                      os.path.join(os.path.dirname(os.path.abspath(__file__)), "gtkwindow.py")]

        def maximise_button(window):
            self.display.click(*window.qt_title_bar_button(1))

        def double_click_on_the_title_bar(window):
            x, y, _, _ = window.state()[1]
            self.display.click(x + 40, y + 15, count=2)

        def super_up(window):
            self.display.keys("super+Up")

        def alt_f10(window):
            self.display.keys("alt+F10")

        game, window = self.start()
        for route, other_program in ((maximise_button, qt_window),
                                     (double_click_on_the_title_bar, gtk_window),
                                     (super_up, gtk_window), (alt_f10, gtk_window)):
            with self.subTest(route.__name__):
                other, other_window = self.start_resizable_window(other_program)
                route(other_window)
                wait_until(lambda: other_window.state()[0], "the other window to be maximised")
                other.stop()
                game.activate(window)
                game.wait_until_active(window)

                before = window.state()
                route(window)
                # The other window was maximised well within this time.
                time.sleep(1)
                self.assertEqual(window.state(), before)

        # The game still plays.
        game.key_down("shift")
        game.wait_for_picture(window, 2)
        game.key_up("shift")

    def test_the_title_bar_that_qt_draws_shows_the_caption(self):
        """Qt's title bar draws the caption: it changes with a win and again with F5."""
        game, window = self.start()

        def title():
            # Beside the buttons, where Qt centres the caption.
            x, y, width, _ = window.state()[1]
            left, top, right, bottom = window.qt_title_bar().caption
            shot = self.display.screenshot()
            return [shot.pixel(i, j) for j in range(y + top, y + bottom)
                    for i in range(x + left, x + width - right)]

        zoddle = title()
        self.assertGreater(len(set(zoddle)), 2, "no text in the title bar")
        game.key_down("shift", "ctrl")
        game.key_down("a")
        game.wait_for_caption(window, "1P WIN")
        game.key_up("a", "ctrl", "shift")
        wait_until(lambda: title() != zoddle, "the title bar to show the win")
        win = title()
        game.keys("F5")
        game.wait_for_caption(window, "Zoddle")
        # Qt places the same text a few pixels apart from one painting to the next.
        wait_until(lambda: title() != win, "the title bar to show the title again")

    def test_the_close_button_of_the_title_bar_that_qt_draws_ends_the_game(self):
        """Qt's title bar keeps its close button; it ends the game with status 0."""
        game, window = self.start()
        self.display.click(*window.qt_title_bar_button(0))
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.stderr(), "")


class KdeWindowTest(WindowScenarios, KdeGameTestCase):
    """On KDE Plasma, keys only."""

    def assertPlaced(self, window):
        self.assertPlacedByTheCompositor(window)

    def test_kwin_draws_the_title_bar_without_a_maximise_button(self):
        """The game's surface is its client area alone, with no title bar or border of Qt's;
        KWin's title bar stands above it, and KWin offers no maximising."""
        _, window = self.start()
        info = window.info()
        _, frame_top, _, _ = info["frame"]
        _, surface_top, surface_width, surface_height = info["buffer"]
        self.assertEqual((surface_width, surface_height), DESIGNED_CLIENT_SIZE)
        self.assertGreater(surface_top, frame_top)
        self.assertFalse(info["maximizable"])
