"""The game under keyboard layouts and options the player switches to while it runs: a key plays
as what the layout makes it, not as where it sits.

Keys are driven by their X keycode (their place on the keyboard): xdotool would look a key name
up in the current layout and so press whichever key the layout gives that name."""

from zoddle_e2e import GameTestCase, all_pictures

LEFT_SHIFT = "50"
LEFT_CTRL_PLACE = "37"
CAPS_LOCK_PLACE = "66"
RIGHT_ALT_PLACE = "108"
A_PLACE = "38"


class LayoutTest(GameTestCase):

    def start(self):
        game = self.start_game(pictures=all_pictures())
        window = game.wait_for_window(caption="Zoddle")
        return game, window

    def set_layout(self, *arguments):
        """Loads a layout or options on the test's display, as a player's desktop does."""
        self.display.run("setxkbmap", *arguments, check=True)

    def make_player_1_ready(self, game, window):
        game.key_down(LEFT_SHIFT)
        game.wait_for_picture(window, 2)

    def test_caps_lock_made_ctrl_scores_and_stops_when_the_option_goes(self):
        game, window = self.start()
        self.set_layout("-option", "ctrl:nocaps")
        self.make_player_1_ready(game, window)
        game.key_down(CAPS_LOCK_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up(CAPS_LOCK_PLACE)
        game.key_up(LEFT_SHIFT)
        game.wait_for_picture(window, 1)

        # Back to plain Caps Lock: with Shift held it only makes player 1 ready again, and the
        # real Ctrl that follows scores the one point.
        self.set_layout("-layout", "us", "-option", "")
        self.make_player_1_ready(game, window)
        game.keys(CAPS_LOCK_PLACE)
        game.key_down(LEFT_CTRL_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 7)
        game.key_up(LEFT_CTRL_PLACE, LEFT_SHIFT)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 7)

    def test_ctrl_made_caps_lock_scores_nothing(self):
        game, window = self.start()
        self.set_layout("-option", "ctrl:swapcaps")
        self.make_player_1_ready(game, window)
        game.key_down(LEFT_CTRL_PLACE)
        game.key_up(LEFT_CTRL_PLACE)
        # The Caps Lock key is Ctrl now; had the left Ctrl key scored, this would be the second
        # point.
        game.key_down(CAPS_LOCK_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up(CAPS_LOCK_PLACE, LEFT_SHIFT)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 6)

    def test_altgr_spoils_a_point(self):
        game, window = self.start()
        # German: AltGr on the right Alt place.
        self.set_layout("-layout", "de")
        self.make_player_1_ready(game, window)
        game.key_down(RIGHT_ALT_PLACE)
        game.key_down(LEFT_CTRL_PLACE)
        game.key_up(RIGHT_ALT_PLACE)
        # Exactly Shift and Ctrl again: the letter scores the only point.
        game.keys(A_PLACE)
        game.wait_for_picture(window, 5)
        game.wait_for_slider(window, 6)
        game.key_up(LEFT_CTRL_PLACE, LEFT_SHIFT)
        game.wait_for_picture(window, 1)
        self.assertEqual(game.slider_position(window), 6)
