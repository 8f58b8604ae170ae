"""Players' own pictures: the README's ImageMagick recipes and scripts/zoddle-pictures make files
the game reads, and ImageMagick's default output is refused as the README warns.

Every file made here is read back with the game's own reader (tests/pictures/pictureprobe.cpp).
Environment (set by CTest): ZODDLE_PICTURE_PROBE, ZODDLE_PICTURES_HELPER, ZODDLE_README.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

PROBE = os.environ.get("ZODDLE_PICTURE_PROBE", "")
HELPER = os.environ.get("ZODDLE_PICTURES_HELPER", "")
README = os.environ.get("ZODDLE_README", "")

RED, LIME, BLUE, YELLOW, WHITE = "FF0000", "00FF00", "0000FF", "FFFF00", "FFFFFF"
BOTTOM_COLOURS = {1: "FF00FF", 2: "00FFFF", 3: "808080", 4: "000000", 5: "FF8000"}

# The source images are 400 × 200: four 100-pixel bands (red, lime, blue, yellow) over the top
# half, one colour over the bottom half. Stretched to 200 × 150 the bands are 50 pixels wide and
# the halves 75 rows high; cropped, the picture is scaled to 300 × 150 and its middle 200 columns
# kept, so the bands start at -50, 25, 100 and 175. The points lie well inside each area, clear
# of the blur that scaling and JPEG put at the edges, and columns 37-40 and 160-162 tell the two
# layouts apart.
STRETCHED = {(40, 30): RED, (75, 30): LIME, (125, 30): BLUE, (160, 30): YELLOW}
CROPPED = {(12, 30): RED, (37, 30): LIME, (162, 30): BLUE, (188, 30): YELLOW}
BOTTOM_POINT = (100, 120)

# JPEG changes solid colours by a few steps.
TOLERANCE = 12
INVALID_BITMAP = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"


def make_image(path, bottom=WHITE):
    subprocess.run(
        ["convert", "-size", "100x100", "xc:#" + RED, "xc:#" + LIME, "xc:#" + BLUE,
         "xc:#" + YELLOW, "+append", "(", "-size", "400x100", "xc:#" + bottom, ")", "-append",
         "-quality", "95", path],
        check=True)


def probe(path, points=()):
    """What the game's reader makes of a file: (width, height, {point: colour}), or the player's
    message when it refuses the file."""
    result = subprocess.run([PROBE, path] + [f"{x},{y}" for x, y in points],
                            capture_output=True, text=True, encoding="utf-8")
    lines = result.stdout.splitlines()
    if result.returncode == 1:
        return lines[0]
    if result.returncode != 0:
        raise AssertionError(f"pictureprobe failed on {path}: {result.stderr}")
    width, height = map(int, lines[0].split())
    colours = {}
    for line in lines[1:]:
        point, colour = line.split()
        x, y = map(int, point.split(","))
        colours[(x, y)] = colour
    return width, height, colours


def contents(folder):
    """Each file in `folder` by name, with its bytes."""
    found = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            found[name] = file.read()
    return found


def readme_commands(program):
    """The `<program> ...` lines of the README's section on players' own pictures."""
    with open(README, encoding="utf-8") as file:
        text = file.read()
    section = re.search(r"^## Your own pictures$(.*?)^## ", text, re.M | re.S)
    if not section:
        raise AssertionError("the README has no section \"Your own pictures\"")
    return re.findall(rf"^{program} .*$", section.group(1), re.M)


def python_with_pillow():
    """A Python that has Pillow: this one, or Debian's own (python3-pil)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(python) and subprocess.run(
                [python, "-c", "import PIL"], capture_output=True).returncode == 0:
            return python
    return None


class PictureFilesTestCase(unittest.TestCase):

    def setUp(self):
        for name, value in (("ZODDLE_PICTURE_PROBE", PROBE), ("ZODDLE_PICTURES_HELPER", HELPER),
                            ("ZODDLE_README", README)):
            self.assertTrue(value, f"{name} is not set")
        self.folder = tempfile.mkdtemp(prefix="zoddle-own-pictures-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def assertNear(self, colour, expected, where):
        got = [int(colour[i:i + 2], 16) for i in (0, 2, 4)]
        wanted = [int(expected[i:i + 2], 16) for i in (0, 2, 4)]
        self.assertTrue(all(abs(g - w) <= TOLERANCE for g, w in zip(got, wanted)),
                        f"{where}: {colour} is not near {expected}")

    def assertGamePicture(self, path, expected):
        """The game reads `path` without a message, at 200 × 150, with the expected colours."""
        read = probe(path, expected)
        self.assertIsInstance(read, tuple, f"the game refuses {path}: {read}")
        width, height, colours = read
        self.assertEqual((width, height), (200, 150), path)
        for point, colour in expected.items():
            self.assertNear(colours[point], colour, f"{os.path.basename(path)} at {point}")


class ReadmeRecipeTest(PictureFilesTestCase):

    def test_readme_commands_make_pictures_the_game_reads_from_png_and_jpeg(self):
        """The README's stretched and cropped commands, run as written on a PNG and a JPEG,
        make 200 × 150 pictures that the game reads and draws with the photo's layout."""
        commands = readme_commands("convert")
        self.assertEqual(len(commands), 2, "expected the stretched and the cropped command")
        for source in ("photo.png", "photo.jpg"):
            make_image(self.path(source))
            for command, layout in zip(commands, (STRETCHED, CROPPED)):
                with self.subTest(source=source, command=command):
                    run = self.path("run")
                    os.mkdir(run)
                    shutil.copy(self.path(source), run)
                    subprocess.run(command.replace("photo.jpg", source), shell=True, cwd=run,
                                   check=True)
                    self.assertGamePicture(os.path.join(run, "DATA1.bmp"),
                                           {**layout, BOTTOM_POINT: WHITE})
                    shutil.rmtree(run)

    @unittest.skipUnless(python_with_pillow(), "needs Pillow (python3-pil)")
    def test_readme_pillow_one_liner_makes_a_picture_the_game_reads(self):
        """The README's Python line crops a JPEG to 200 × 150 in a file the game reads."""
        commands = readme_commands("python3")
        self.assertEqual(len(commands), 1, "expected the one Pillow line")
        make_image(self.path("photo.jpg"))
        python = python_with_pillow()
        subprocess.run([python] + shlex.split(commands[0])[1:], cwd=self.folder, check=True)
        self.assertGamePicture(self.path("DATA1.bmp"), {**CROPPED, BOTTOM_POINT: WHITE})

    def test_imagemagicks_default_bmp_is_refused_as_an_invalid_bitmap(self):
        """Plain `convert photo.png DATA1.bmp` writes a 124-byte header, which the game refuses
        with the message the README explains."""
        make_image(self.path("photo.png"))
        subprocess.run(["convert", "photo.png", "DATA1.bmp"], cwd=self.folder, check=True)
        self.assertEqual(probe(self.path("DATA1.bmp")), INVALID_BITMAP)


class PicturesHelperTest(PictureFilesTestCase):

    def make_sources(self):
        """Five images, PNG and JPEG in turn, told apart by the colour of their bottom half."""
        sources = []
        for k in range(1, 6):
            name = self.path(f"source{k}." + ("png" if k % 2 else "jpg"))
            make_image(name, BOTTOM_COLOURS[k])
            sources.append(name)
        return sources

    def helper(self, *arguments):
        return subprocess.run([HELPER, *arguments], capture_output=True, text=True)

    def test_helper_writes_the_five_pictures_in_the_order_given(self):
        """Five images become DATA1.bmp to DATA5.bmp in that order, cropped to 200 × 150, and
        the helper says what it wrote."""
        sources = self.make_sources()
        target = self.path("set")
        os.mkdir(target)
        result = self.helper(*sources, target)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(target)), [f"DATA{k}.bmp" for k in range(1, 6)])
        for k in range(1, 6):
            self.assertIn(f"DATA{k}.bmp from {sources[k - 1]}", result.stdout)
            self.assertGamePicture(os.path.join(target, f"DATA{k}.bmp"),
                                   {**CROPPED, BOTTOM_POINT: BOTTOM_COLOURS[k]})

    def test_helper_writes_into_the_players_own_folder_by_default(self):
        """Without a folder the pictures go into the player's own picture folder, made anew."""
        sources = self.make_sources()
        home = self.path("home")
        os.mkdir(home)
        result = subprocess.run([HELPER, *sources], cwd=self.folder, capture_output=True,
                                text=True, env={"PATH": os.environ["PATH"], "HOME": home})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertGamePicture(os.path.join(home, ".local/share/zoddle/pictures/DATA5.bmp"),
                               {BOTTOM_POINT: BOTTOM_COLOURS[5]})

    def test_bad_input_writes_nothing_and_says_why(self):
        """Each bad call fails with a message and leaves the folder exactly as it was: an old
        picture set stays whole, and no working files are left behind."""
        sources = self.make_sources()
        target = self.path("set")
        os.mkdir(target)
        with open(self.path("broken.png"), "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\nnot a picture beyond its first bytes")
        with open(self.path("plain-file"), "w") as file:
            file.write("not a folder")
        cases = [
            ("a missing image", [*sources[:2], self.path("gone.png"), *sources[3:], target],
             ["image 3", "does not exist"]),
            ("a broken image", [*sources[:4], self.path("broken.png"), target],
             ["image 5", "cannot be read as a picture"]),
            ("four images", [*sources[:4]], ["was given 4 argument"]),
            ("seven arguments", [*sources, target, target], ["was given 7 argument"]),
            ("a missing folder", [*sources, self.path("nowhere")], ["does not exist"]),
            ("a file for a folder", [*sources, self.path("plain-file")], ["is not a folder"]),
            ("an empty folder name", [*sources, ""], ["folder's name is empty"]),
        ]
        for condition, arguments, message in cases:
            with self.subTest(condition):
                old = {f"DATA{k}.bmp": f"old picture {k}".encode() for k in range(1, 6)}
                for name, content in old.items():
                    with open(os.path.join(target, name), "wb") as file:
                        file.write(content)
                result = self.helper(*arguments)
                self.assertNotEqual(result.returncode, 0)
                for fragment in message:
                    self.assertIn(fragment, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertEqual(contents(target), old)

    def test_names_image_magick_would_read_more_into_are_taken_as_they_stand(self):
        """Names holding what ImageMagick takes for a frame number (%d) or a format (png:),
        and a folder whose name starts with a dash, are files and folders like any other."""
        cases = {
            "a frame number in an image's name": ("20%d off.png", "set"),
            "a format in an image's name": ("png:plain.png", "set"),
            "a backslash in an image's name": ("back\\cslash.png", "set"),
            "a dash starting an image's name": ("-dash.png", "set"),
            "a dash starting the folder's name": ("plain.png", "-set"),
            "a frame number in the folder's name": ("plain.png", "50%d set"),
        }
        for condition, (image, folder) in cases.items():
            with self.subTest(condition):
                work = tempfile.mkdtemp(dir=self.folder)
                make_image(os.path.join(work, "source.png"), BOTTOM_COLOURS[3])
                os.rename(os.path.join(work, "source.png"), os.path.join(work, image))
                os.mkdir(os.path.join(work, folder))
                result = subprocess.run([HELPER, "--", *[image] * 5, folder], cwd=work,
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(f"DATA5.bmp from {image}\n", result.stdout)
                self.assertEqual(sorted(os.listdir(os.path.join(work, folder))),
                                 [f"DATA{k}.bmp" for k in range(1, 6)])
                self.assertGamePicture(os.path.join(work, folder, "DATA3.bmp"),
                                       {BOTTOM_POINT: BOTTOM_COLOURS[3]})

    def test_an_old_picture_that_cannot_be_replaced_leaves_the_old_set_whole(self):
        """In a shared folder, another user's DATA3.bmp cannot be replaced: the helper says so
        and replaces none of the five, though it could have replaced the first two."""
        if os.geteuid() != 0 or shutil.which("setpriv") is None:
            self.skipTest("needs root to act as two users")
        shared = self.path("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        os.chmod(self.folder, 0o755)
        sources = self.make_sources()
        for source in sources:
            os.chmod(source, 0o644)
        # Where nobody can run it: the clone may lie in root's own folder.
        helper = self.path("zoddle-pictures")
        shutil.copy(HELPER, helper)
        os.chmod(helper, 0o755)
        nobody = 65534
        old = {}
        for k in range(1, 6):
            name = os.path.join(shared, f"DATA{k}.bmp")
            with open(name, "wb") as file:
                file.write(f"old picture {k}".encode())
            if k != 3:
                os.chown(name, nobody, nobody)
            old[f"DATA{k}.bmp"] = f"old picture {k}".encode()
        result = subprocess.run(
            ["setpriv", f"--reuid={nobody}", f"--regid={nobody}", "--clear-groups", helper,
             *sources, shared], capture_output=True, text=True, env={"PATH": os.environ["PATH"]})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("cannot replace", result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertEqual(contents(shared), old)

    def test_a_folder_that_cannot_be_written_is_reported(self):
        """A folder that takes no new files (/proc, even for root) stops the helper."""
        result = self.helper(*self.make_sources(), "/proc")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("cannot write in the folder /proc", result.stderr)

    def test_help_explains_the_call(self):
        """--help gives the call and what becomes of each image."""
        result = self.helper("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("IMAGE1 IMAGE2 IMAGE3 IMAGE4 IMAGE5 [FOLDER]", result.stdout)
        for k in range(1, 6):
            self.assertIn(f"DATA{k}.bmp", result.stdout)


if __name__ == "__main__":
    unittest.main()
