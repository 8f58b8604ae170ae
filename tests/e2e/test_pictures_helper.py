"""scripts/zoddle-pictures and the player's own picture folder.

A set made from PNG, JPEG, GIF, WebP and TIFF images is played by the real game, each picture at
its moment. The helper hands ImageMagick only raster images, told by their content, and refuses
anything else unread. Without a folder it writes into the player's own picture folder, where the
menu entry's launcher (app/desktop/start-from-menu.in, with a stand-in for the game that says
where it was started) looks for a set."""

import os
import shlex
import shutil
import struct
import subprocess
import tempfile
import unittest

from zoddle_e2e import WAIT_SECONDS, GameTestCase, wait_until

SOURCE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HELPER = os.path.join(SOURCE_ROOT, "scripts", "zoddle-pictures")
LAUNCHER_TEMPLATE = os.path.join(SOURCE_ROOT, "app", "desktop", "start-from-menu.in")
SAMPLES = os.path.realpath(os.path.join(SOURCE_ROOT, "resources", "samples"))

# By picture number: the image's colour and its file, of various kinds and shapes, so that each
# is scaled and cropped differently on its way to 200 × 150.
SOURCES = {
    1: ((30, 60, 220), "idle.png", "640x480"),
    2: ((20, 180, 40), "player1-ready.jpg", "300x400"),
    3: ((200, 40, 200), "player2-ready.gif", "90x60"),
    4: ((40, 200, 200), "player2-scores.webp", "1000x300"),
    5: ((150, 80, 10), "player1-scores.tiff", "200x150"),
}
# JPEG and lossy WebP move a solid colour by a few steps.
TOLERANCE = 8
# Points of the view, from its visible top-left corner, that each picture must fill.
POINTS = ((10, 10), (100, 70), (180, 130))

REFUSED = "is not a PNG, JPEG, GIF, WebP, BMP or TIFF image; it is left unread"
SET = [f"DATA{k}.bmp" for k in range(1, 6)]


def make_image(path, colour, size="64x48", kind=None):
    """A solid image; its format from `kind` (an ImageMagick coder) or the file's extension."""
    target = f"{kind}:{path}" if kind else path
    subprocess.run(["convert", "-size", size, "xc:rgb({},{},{})".format(*colour), "-quality", "95",
                    target], check=True, timeout=WAIT_SECONDS)


def contents(folder):
    """Each entry of `folder`, hidden ones too, by name, with a file's bytes."""
    found = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as file:
                found[name] = file.read()
        else:
            found[name] = "not a file"
    return found


def middle_colour(path):
    """The (red, green, blue) in the middle of a 24-bit BMP file the helper wrote."""
    with open(path, "rb") as file:
        data = file.read()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    assert (header, width, height, bits) == (40, 200, 150, 24), (header, width, height, bits)
    blue, green, red = data[offset + 75 * 600 + 100 * 3:][:3]
    return red, green, blue


class HelperTestCase(unittest.TestCase):
    """A fresh folder, and the helper run in it with no more environment than is given."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zoddle-helper-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def helper(self, *arguments, environment=None):
        return subprocess.run([HELPER, *arguments], cwd=self.folder, capture_output=True,
                              text=True, timeout=WAIT_SECONDS * 3,
                              env={"PATH": os.environ["PATH"], **(environment or {})})

    def assertNear(self, colour, expected, what):
        self.assertTrue(all(abs(a - b) <= TOLERANCE for a, b in zip(colour, expected)),
                        f"{what}: {colour} is not near {expected}")


class RasterOnlyTest(HelperTestCase):

    def test_anything_but_a_raster_image_is_refused_unread_and_the_folder_kept(self):
        """Drawings and scripts that would make ImageMagick read another local file, and text
        under a picture's name, are refused by name; the old set stays as it was."""
        secret = self.path("secret.png")
        make_image(secret, (255, 0, 0))
        cases = {
            "an SVG drawing using a local file": (
                "drawing.svg", '<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="48">'
                f'<image xlink:href="{secret}" width="64" height="48"/></svg>\n'),
            "an SVG drawing named as a PNG": (
                "drawing.png", '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">'
                f'<image href="file://{secret}" width="64" height="48"/></svg>\n'),
            "an MVG drawing using a local file": (
                "drawing.mvg", f"viewbox 0 0 64 48\nimage over 0,0 64,48 '{secret}'\n"),
            "an MSL script reading a local file": (
                "script.msl", f'<?xml version="1.0"?>\n<image><read filename="{secret}"/>'
                '</image>\n'),
            "a PostScript page": ("page.ps", "%!PS\n/Times findfont 20 scalefont setfont\n"
                                  "10 10 moveto (run) show showpage\n"),
            "a text file named as a PNG": ("notes.png", "my holiday pictures\n"),
            "an empty file": ("empty.gif", ""),
        }
        good = []
        for k in (1, 2, 4, 5):
            good.append(self.path(f"good{k}.png"))
            make_image(good[-1], (0, 0, 255))
        target = self.path("set")
        os.mkdir(target)
        old = {name: f"old picture {name}".encode() for name in SET}
        for name, content in old.items():
            with open(os.path.join(target, name), "wb") as file:
                file.write(content)

        for condition, (name, text) in cases.items():
            with self.subTest(condition):
                bad = self.path(name)
                with open(bad, "w") as file:
                    file.write(text)
                result = self.helper(*good[:2], bad, *good[2:], target)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(result.stderr, f"zoddle-pictures: image 3, {bad}, {REFUSED}\n")
                self.assertEqual(result.stdout, "")
                self.assertEqual(contents(target), old)

        # Refused before the player's own folder is even made.
        home = self.path("home")
        os.mkdir(home)
        result = self.helper(*good[:2], self.path("notes.png"), *good[2:],
                             environment={"HOME": home})
        self.assertEqual(result.returncode, 1)
        self.assertEqual(os.listdir(home), [])

    def test_an_image_is_read_by_what_it_holds_whatever_its_name(self):
        """BMP, PNG, JPEG, GIF and TIFF images under misleading names or none become the five
        pictures, each in its own colour."""
        images = [  # name, coder, colour
            ("photo.png", "BMP", (200, 30, 30)),
            ("drawing.svg", "PNG", (30, 200, 30)),
            ("camera", "JPEG", (30, 30, 200)),
            ("notes.txt", "GIF", (200, 200, 30)),
            ("page.ps", "TIFF", (30, 200, 200)),
        ]
        for name, kind, colour in images:
            make_image(self.path(name), colour, kind=kind)
        target = self.path("set")
        os.mkdir(target)
        result = self.helper(*[self.path(name) for name, _, _ in images], target)
        self.assertEqual(result.returncode, 0, result.stderr)
        for k, (name, kind, colour) in enumerate(images, start=1):
            self.assertNear(middle_colour(os.path.join(target, f"DATA{k}.bmp")), colour,
                            f"DATA{k}.bmp from a {kind} image named {name}")


class OwnFolderTest(HelperTestCase):

    def setUp(self):
        super().setUp()
        self.home = self.path("home with 'spaces'")
        os.mkdir(self.home)
        self.own = os.path.join(self.home, ".local", "share", "zoddle", "pictures")
        self.images = []
        for k in range(1, 6):
            self.images.append(self.path(f"image{k}.png"))
            make_image(self.images[-1], (40 * k, 0, 0))
        # The launcher as the package installs it, with the game replaced by `pwd`.
        with open(LAUNCHER_TEMPLATE, encoding="utf-8") as file:
            launcher = file.read()
        self.launcher = self.path("start-from-menu")
        with open(self.launcher, "w", encoding="utf-8") as file:
            file.write(launcher.replace("@ZODDLE_SAMPLES@", shlex.quote(SAMPLES))
                       .replace("@ZODDLE_PROGRAM@", shlex.quote(shutil.which("pwd"))))
        os.chmod(self.launcher, 0o755)

    def menu_start_folder(self, environment):
        """Where the menu entry's launcher starts the game."""
        done = subprocess.run([self.launcher], cwd=self.folder, capture_output=True, text=True,
                              timeout=WAIT_SECONDS, check=True,
                              env={"PATH": os.environ["PATH"], **environment})
        return os.path.realpath(done.stdout.rstrip("\n"))

    def test_without_a_folder_the_set_goes_where_the_menu_entry_looks(self):
        """XDG_DATA_HOME names the folder when it is an absolute path, spaces and all; unset,
        empty or relative, ~/.local/share does. The menu entry plays the set the helper wrote."""
        elsewhere = self.path("my data")
        cases = {
            "XDG_DATA_HOME absolute": ({"XDG_DATA_HOME": elsewhere},
                                       os.path.join(elsewhere, "zoddle", "pictures")),
            "XDG_DATA_HOME unset": ({}, self.own),
            "XDG_DATA_HOME empty": ({"XDG_DATA_HOME": ""}, self.own),
            "XDG_DATA_HOME relative": ({"XDG_DATA_HOME": "relative data"}, self.own),
        }
        for condition, (variables, own) in cases.items():
            with self.subTest(condition):
                environment = {"HOME": self.home, **variables}
                self.assertEqual(self.menu_start_folder(environment), SAMPLES)
                result = self.helper(*self.images, environment=environment)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(f"wrote {own}/DATA5.bmp from {self.images[4]}\n", result.stdout)
                self.assertIn("The menu entry Zoddle plays these pictures", result.stdout)
                self.assertEqual(sorted(os.listdir(own)), SET)
                self.assertEqual(self.menu_start_folder(environment), os.path.realpath(own))
                shutil.rmtree(os.path.dirname(own))
                # Not relative to the working folder either.
                self.assertFalse(os.path.exists(self.path("relative data")))

    def test_any_one_of_the_five_pictures_makes_the_folder_the_players_set(self):
        """The menu entry plays the own folder when it holds any of DATA1.bmp to DATA5.bmp in
        any letter case, even a broken one (the game's box tells of it), and the samples when
        it holds none, or is missing."""
        cases = {
            "a missing folder": (None, SAMPLES),
            "an empty folder": ([], SAMPLES),
            "other files only": (["notes.txt", "DATA6.bmp", "DATA1.png"], SAMPLES),
            "one picture of the five": (["DATA4.bmp"], self.own),
            "a name in another letter case": (["data2.BMP"], self.own),
            "a link to nowhere": ([("DATA1.bmp", "link")], self.own),
            "a folder in a picture's place": ([("DATA3.bmp", "folder")], self.own),
        }
        for condition, (entries, expected) in cases.items():
            with self.subTest(condition):
                shutil.rmtree(os.path.join(self.home, ".local"), ignore_errors=True)
                if entries is not None:
                    os.makedirs(self.own)
                for entry in entries or []:
                    name, kind = entry if isinstance(entry, tuple) else (entry, "file")
                    path = os.path.join(self.own, name)
                    if kind == "link":
                        os.symlink(self.path("gone.bmp"), path)
                    elif kind == "folder":
                        os.mkdir(path)
                    else:
                        open(path, "wb").close()
                self.assertEqual(self.menu_start_folder({"HOME": self.home}),
                                 os.path.realpath(expected))

    def test_the_samples_can_be_put_back(self):
        """--samples replaces the own set with the sample pictures, or fills a folder given."""
        environment = {"HOME": self.home}
        self.assertEqual(self.helper(*self.images, environment=environment).returncode, 0)
        samples = contents(SAMPLES)
        result = self.helper("--samples", environment=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"wrote {self.own}/DATA1.bmp from {SAMPLES}/DATA1.bmp\n", result.stdout)
        self.assertEqual(contents(self.own), samples)

        folder = self.path("-samples here")
        os.mkdir(folder)
        result = self.helper("--samples", os.path.basename(folder), environment=environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(contents(folder), samples)

        result = self.helper("--samples", folder, folder, environment=environment)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--samples takes at most one folder", result.stderr)

    def test_without_a_home_a_folder_must_be_given(self):
        """With neither HOME nor an absolute XDG_DATA_HOME there is no own folder to write to."""
        for variables in ({}, {"XDG_DATA_HOME": "relative"}):
            with self.subTest(variables):
                result = self.helper(*self.images, environment=variables)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "zoddle-pictures: no folder given, and HOME is"
                                 " not set to find your own\n")
                self.assertFalse(os.path.exists(self.path("relative")))

    def test_help_tells_of_the_own_folder_and_the_samples(self):
        """--help names the own folder, the menu entry and --samples."""
        result = self.helper("--help")
        self.assertEqual(result.returncode, 0)
        for text in ("$XDG_DATA_HOME/zoddle/pictures", "~/.local/share/zoddle/pictures",
                     "The menu entry Zoddle plays", "--samples [FOLDER]", "whatever its name"):
            self.assertIn(text, result.stdout)


class PicturesHelperTest(GameTestCase):

    def make_picture_set(self):
        """Runs the helper on five images made here; returns the folder holding the set."""
        sources = []
        for number, (colour, name, size) in sorted(SOURCES.items()):
            path = os.path.join(self.folder, name)
            make_image(path, colour, size)
            sources.append(path)
        work = os.path.join(self.folder, "set")
        os.mkdir(work)
        result = subprocess.run([HELPER, *sources, work], capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(work)), SET)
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
        """A set made from PNG, JPEG, GIF, WebP and TIFF images starts without a box, and every
        moment of a bout shows its own picture."""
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


if __name__ == "__main__":
    unittest.main()
