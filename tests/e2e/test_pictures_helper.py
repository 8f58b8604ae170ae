"""A picture set made by scripts/zoddle-pictures from everyday PNG and JPEG images is played by
the real game: no error box, and each of the five pictures on view at its moment."""

import os
import subprocess

from zoddle_e2e import WAIT_SECONDS, GameTestCase, wait_until

HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "zoddle-pictures")

# By picture number: the image's colour and its file, of various kinds and shapes, so that each
# is scaled and cropped differently on its way to 200 × 150.
SOURCES = {
    1: ((30, 60, 220), "idle.png", "640x480"),
    2: ((20, 180, 40), "player1-ready.jpg", "300x400"),
    3: ((200, 40, 200), "player2-ready.png", "90x60"),
    4: ((40, 200, 200), "player2-scores.jpg", "1000x300"),
    5: ((150, 80, 10), "player1-scores.png", "200x150"),
}
# JPEG moves a solid colour by a step or two.
TOLERANCE = 8
# Points of the view, from its visible top-left corner, that each picture must fill.
POINTS = ((10, 10), (100, 70), (180, 130))


class PicturesHelperTest(GameTestCase):

    def make_picture_set(self):
        """Runs the helper on five images made here; returns the folder holding the set."""
        sources = []
        for number, (colour, name, size) in sorted(SOURCES.items()):
            path = os.path.join(self.folder, name)
            subprocess.run(["convert", "-size", size, "xc:rgb({},{},{})".format(*colour),
                            "-quality", "95", path], check=True, timeout=WAIT_SECONDS)
            sources.append(path)
        work = os.path.join(self.folder, "set")
        os.mkdir(work)
        result = subprocess.run([HELPER, *sources, work], capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(work)), [f"DATA{k}.bmp" for k in range(1, 6)])
        return work

    def wait_for_colour(self, game, window, number):
        """Waits until the view shows picture `number`: its colour at every point."""
        expected = SOURCES[number][0]
        seen = []

        def shows():
            shot = self.display.screenshot()
            x, y, _, _ = window.client_geometry()
            seen[:] = [shot.pixel(x + dx, y + dy) for dx, dy in POINTS]
            return all(all(abs(a - b) <= TOLERANCE for a, b in zip(pixel, expected))
                       for pixel in seen)

        try:
            wait_until(shows, f"picture {number}")
        except AssertionError:
            self.fail(f"picture {number} {expected} never came; the view shows {seen}")

    def test_the_helpers_pictures_are_played_without_a_box(self):
        """The set starts without a box, and every moment of a bout shows its own picture."""
        game = self.start_game(folder=self.make_picture_set())
        window = game.wait_for_window(caption="Zoddle")
        self.assertFalse(window.is_dialog())
        self.assertEqual(len(game.visible_windows()), 1)

        # Player 1 gets ready and scores, both go idle; player 2 gets ready and scores.
        steps = ((game.key_down, ("shift",), 2), (game.key_down, ("ctrl",), 5),
                 (game.key_up, ("ctrl", "shift"), 1), (game.key_down, ("ctrl",), 3),
                 (game.key_down, ("shift",), 4), (game.key_up, ("shift", "ctrl"), 1))
        for press, keys, number in steps:
            press(*keys)
            self.wait_for_colour(game, window, number)
        self.save_screenshot("idle")
        # No box came up at any time.
        self.assertEqual(len(game.visible_windows()), 1)

        game.keys("alt+F4")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.stderr(), "")
