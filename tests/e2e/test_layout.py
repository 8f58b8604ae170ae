"""The game under keyboard layouts and options the player switches to while it runs: a key plays
as what the layout makes it, not as where it sits. The scenarios run on X11 and on Wayland alike.

Keys are driven by their place on the keyboard: on X11 by their X keycode (xdotool would look a
key name up in the current layout and so press whichever key the layout gives that name), on
Wayland by the keymap's name of the place ("<CAPS>"), which the virtual keyboard sends as its
evdev code. A layout or option comes as a desktop brings it: setxkbmap on the test's display, a
new keymap uploaded by the virtual keyboard on Wayland."""

import subprocess

from wayland_desktop import WaylandGameTestCase
from wayland_keyboard import Keymap
from zoddle_e2e import GameTestCase, Window, all_pictures, wait_until


class LayoutScenarios:
    """Scenarios every desktop plays the same. The keys are named by place (`LEFT_SHIFT`,
    `LEFT_CTRL_PLACE`, ...); `use_layout` switches the layout and options while the game runs."""

    def start(self):
        game = self.start_game(pictures=all_pictures())
        window = game.wait_for_window(caption="Zoddle")
        return game, window

    def make_player_1_ready(self, game, window):
        game.key_down(self.LEFT_SHIFT)
        game.wait_for_picture(window, 2)

    def test_caps_lock_made_ctrl_scores_and_stops_when_the_option_goes(self):
        """A Caps Lock the layout makes Ctrl is player 2's key until the layout changes back."""
        game, window = self.start()
        self.use_layout("us", "ctrl:nocaps")
        self.make_player_1_ready(game, window)
        game.key_down(self.CAPS_LOCK_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up(self.CAPS_LOCK_PLACE)
        game.key_up(self.LEFT_SHIFT)
        game.wait_for_picture(window, 1)

        # Back to plain Caps Lock: with Shift held it only makes player 1 ready again, and the
        # real Ctrl that follows scores the one point.
        self.use_layout("us")
        self.make_player_1_ready(game, window)
        game.keys(self.CAPS_LOCK_PLACE)
        game.key_down(self.LEFT_CTRL_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 7)
        game.key_up(self.LEFT_CTRL_PLACE, self.LEFT_SHIFT)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 7)

    def test_ctrl_made_caps_lock_scores_nothing(self):
        """A Ctrl key the layout makes Caps Lock is no player's key."""
        game, window = self.start()
        self.use_layout("us", "ctrl:swapcaps")
        self.make_player_1_ready(game, window)
        game.key_down(self.LEFT_CTRL_PLACE)
        game.key_up(self.LEFT_CTRL_PLACE)
        # The Caps Lock key is Ctrl now; had the left Ctrl key scored, this would be the second
        # point.
        game.key_down(self.CAPS_LOCK_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up(self.CAPS_LOCK_PLACE, self.LEFT_SHIFT)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 6)

    def test_altgr_spoils_a_point(self):
        """AltGr counts as Ctrl and Alt: a key with it held scores nothing."""
        game, window = self.start()
        # German: AltGr on the right Alt place.
        self.use_layout("de")
        self.make_player_1_ready(game, window)
        game.key_down(self.RIGHT_ALT_PLACE)
        game.key_down(self.LEFT_CTRL_PLACE)
        game.key_up(self.RIGHT_ALT_PLACE)
        # Exactly Shift and Ctrl again: the letter scores the only point.
        game.keys(self.A_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up(self.LEFT_CTRL_PLACE, self.LEFT_SHIFT)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 6)


class LayoutTest(LayoutScenarios, GameTestCase):
    """On X11, where setxkbmap loads the layout on the test's display."""

    LEFT_SHIFT = "50"
    LEFT_CTRL_PLACE = "37"
    CAPS_LOCK_PLACE = "66"
    RIGHT_ALT_PLACE = "108"
    A_PLACE = "38"

    def use_layout(self, layout, options=""):
        """Loads a layout and options on the test's display, as a player's desktop does."""
        self.display.run("setxkbmap", "-layout", layout, "-option", "",
                         *(["-option", options] if options else []), check=True)

    def activate_another_window(self, game, window):
        """Opens a window of another program and gives it the keyboard."""
        other = subprocess.Popen(["xmessage", "another program"], env=self.display.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)

        def other_client():
            listed = self.display.run("xprop", "-root", "_NET_CLIENT_LIST").partition("#")[2]
            ids = [str(int(part, 16)) for part in listed.replace(",", " ").split()]
            return next((found for found in ids if found != window.id), None)

        other_window = Window(self.display, wait_until(other_client, "the other program's window"))
        game.activate(other_window)
        game.wait_until_active(other_window)

    def test_caps_lock_made_ctrl_released_in_another_window_no_longer_counts(self):
        """A layout's Ctrl released while another window is active no longer counts."""
        game, window = self.start()
        self.use_layout("us", "ctrl:nocaps")
        self.make_player_1_ready(game, window)
        game.key_down(self.CAPS_LOCK_PLACE)
        game.wait_for_slider(window, 6)
        self.activate_another_window(game, window)
        game.key_up(self.CAPS_LOCK_PLACE, self.LEFT_SHIFT)
        game.activate(window)
        game.wait_until_active(window)
        # Nothing is held now: the letter's key-up makes both players idle and scores nothing.
        game.keys(self.A_PLACE)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 6)


class WaylandLayoutTest(LayoutScenarios, WaylandGameTestCase):
    """On a Wayland compositor, where the virtual keyboard uploads the keymap of the layout and
    options, and the compositor passes it on to the game."""

    LEFT_SHIFT = "<LFSH>"
    LEFT_CTRL_PLACE = "<LCTL>"
    CAPS_LOCK_PLACE = "<CAPS>"
    RIGHT_ALT_PLACE = "<RALT>"
    A_PLACE = "<AC01>"

    def use_layout(self, layout, options=""):
        self.display.keyboard.use_keymap(Keymap.compile(layout, options))
