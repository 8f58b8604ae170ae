"""The Debian package: built by CPack, checked by lintian, installed with its dependencies,
started from its desktop entry as a desktop starts it (gio launch) on X11, on the samples or on
the player's own set, and on Wayland, and removed again. Installing needs root; it is skipped
where it cannot run without harm."""

import configparser
import ctypes
import glob
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from wayland_desktop import WaylandDisplay
from zoddle_e2e import PICTURE_COLOURS, WAIT_SECONDS, Game, GameTestCase, wait_until

PACKAGE = "zoddle"
DESKTOP_ENTRY = "/usr/share/applications/org.zoddle.Zoddle.desktop"
METAINFO = "/usr/share/metainfo/org.zoddle.Zoddle.metainfo.xml"
# Debian's place for games; a player's PATH has it.
PROGRAM = "/usr/games/zoddle"
MANUAL_PAGE = "/usr/share/man/man6/zoddle.6.gz"
PICTURES_HELPER = "/usr/games/zoddle-pictures"
# What the desktop entry runs: it starts the game on the player's own set or on the samples.
MENU_LAUNCHER = "/usr/libexec/zoddle/start-from-menu"
SAMPLES = "/usr/share/zoddle"
PR_SET_CHILD_SUBREAPER = 36


def run(*command, timeout=300, env=None):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=True,
                          env=env)


def build_package(folder):
    """The .deb that CPack makes of the build, in a new folder inside `folder`."""
    packages = tempfile.mkdtemp(dir=folder, prefix="package-")
    run("cpack", "-G", "DEB", "-B", packages, "--config", os.environ["ZODDLE_CPACK_CONFIG"])
    (deb,) = glob.glob(os.path.join(packages, "*.deb"))
    return deb


def installed(package):
    done = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True,
                          text=True)
    return "install ok installed" in done.stdout


class AdoptedProcess:
    """A process that gio started and left behind, adopted by this one as its subreaper: the
    part of subprocess.Popen that the game's driver uses."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=WAIT_SECONDS):
        try:
            wait_until(lambda: self.poll() is not None, f"process {self.pid} to end", timeout)
        except AssertionError:
            raise subprocess.TimeoutExpired(str(self.pid), timeout) from None
        return self.returncode

    def send_signal(self, number):
        if self.poll() is None:
            os.kill(self.pid, number)

    def kill(self):
        self.send_signal(signal.SIGKILL)


class LaunchedGame(Game):
    """The game as the desktop entry started it, found by its first window."""

    def __init__(self, display, pid, stderr_path):
        self.display = display
        self.folder = os.readlink(f"/proc/{pid}/cwd")
        self.stderr_path = stderr_path
        self.process = AdoptedProcess(pid)


class LintianTest(unittest.TestCase):

    def test_lintian_finds_no_error_and_no_warning(self):
        """Debian's package checker accepts the package: what it reports as an error or a
        warning is what a packager or a careful player would see as unfinished."""
        with tempfile.TemporaryDirectory(prefix="zoddle-lintian-") as folder:
            deb = build_package(folder)
            # Lintian leaves a cache file in its temporary folder: this one goes with the test.
            checked = subprocess.run(["lintian", "--fail-on", "error,warning", deb],
                                     env=dict(os.environ, TMPDIR=folder),
                                     capture_output=True, text=True, timeout=300)
        findings = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(findings, [], checked.stdout)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


class MenuTestCase(GameTestCase):
    """Starts an installed desktop entry as a desktop's menu does, on the test's X desktop."""

    def setUp(self):
        super().setUp()
        # The game that gio starts is left to this process when gio ends, to be waited for.
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "cannot become a subreaper")
        self.addCleanup(libc.prctl, PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0)
        # The player's home: no own picture folder yet.
        self.home = self.display.env["HOME"]

    def launch_from_menu(self, environment=None, entry=DESKTOP_ENTRY, program=PROGRAM):
        """Starts the desktop entry with gio launch, with the desktop's environment and
        `environment` over it; returns the game, which must be `program`, once it shows a
        window."""
        stderr, stderr_path = tempfile.mkstemp(dir=self.folder, prefix="stderr-", suffix=".txt")
        with os.fdopen(stderr, "wb") as file:
            subprocess.run(["gio", "launch", entry], stdout=subprocess.DEVNULL,
                           stderr=file, env=dict(self.display.env, **(environment or {})),
                           check=True, timeout=WAIT_SECONDS)

        def game_pid():
            found = self.display.run("xdotool", "search", "--onlyvisible", "--classname", "zoddle")
            return found.split() and self.display.run("xdotool", "getwindowpid",
                                                      found.split()[0]).strip()

        pid = int(wait_until(game_pid, "the game's first window"))
        game = LaunchedGame(self.display, pid, stderr_path)
        self.games.append(game)
        self.assertEqual(os.readlink(f"/proc/{pid}/exe"), program)
        return game


class InstalledByHandTest(MenuTestCase):

    def test_the_entry_starts_the_game_under_any_prefix(self):
        """`cmake --install` under a prefix holding what the shell and the entry's Exec key
        quote (spaces, quotes, $) gives a valid entry that starts the game from there, on the
        samples and then on the set its helper puts into the player's own folder."""
        prefix = os.path.join(self.folder, "it's \"my\" $HOME")
        build = os.path.dirname(os.environ["ZODDLE_CPACK_CONFIG"])
        run("cmake", "--install", build, "--prefix", prefix)
        entry = os.path.join(prefix, "share", "applications", os.path.basename(DESKTOP_ENTRY))
        run("desktop-file-validate", entry)
        program = os.path.join(prefix, "games", "zoddle")

        game = self.launch_from_menu(entry=entry, program=program)
        self.assertEqual(game.folder, os.path.join(prefix, "share", "zoddle"))
        self.play_one_point(game)

        run(os.path.join(prefix, "games", "zoddle-pictures"), "--samples", env=self.display.env)
        game = self.launch_from_menu(entry=entry, program=program)
        self.assertEqual(game.folder, os.path.join(self.home, ".local", "share", "zoddle",
                                                   "pictures"))
        self.play_one_point(game)

    def play_one_point(self, game):
        """The game window comes without a box, takes a point and closes."""
        window = game.wait_for_window(caption="Zoddle")
        self.assertEqual(len(game.visible_windows()), 1, "a box came up")
        game.key_down("shift", "ctrl")
        game.wait_for_slider(window, 6)
        game.key_up("ctrl", "shift")
        game.keys("alt+F4")
        self.assertEqual(game.wait_for_exit(), 0)


class PackageTest(MenuTestCase):

    def setUp(self):
        if os.geteuid() != 0 or shutil.which("apt-get") is None:
            self.skipTest("installing a package needs root and apt-get")
        if installed(PACKAGE):
            self.skipTest("zoddle is installed on this machine already; left alone")
        super().setUp()

    def install(self):
        deb = build_package(self.folder)
        self.addCleanup(run, "dpkg", "--purge", PACKAGE)
        run("apt-get", "install", "-y", "-qq", "--no-install-recommends", deb)

    def test_the_installed_package_starts_from_its_desktop_entry(self):
        """The package installs a game that plays from its desktop entry, on X11 and Wayland."""
        self.install()
        depends = run("dpkg-query", "-W", "-f=${Depends}", PACKAGE).stdout
        self.assertIn("fonts-ipafont-gothic", depends)
        self.assertIn("libqt6widgets6", depends)

        run("desktop-file-validate", DESKTOP_ENTRY)
        run("appstreamcli", "validate", "--no-net", METAINFO)
        self.assertTrue(os.path.isfile("/usr/share/icons/hicolor/256x256/apps/zoddle.png"))
        self.assertEqual(run("man", "-w", "6", "zoddle").stdout.strip(), MANUAL_PAGE)
        # The picture-set helper comes with its page and with the ImageMagick it runs.
        self.assertIn("imagemagick", depends)
        self.assertIn("Usage: zoddle-pictures", run(PICTURES_HELPER, "--help").stdout)
        self.assertEqual(run("man", "-w", "6", "zoddle-pictures").stdout.strip(),
                         "/usr/share/man/man6/zoddle-pictures.6.gz")

        entry = configparser.ConfigParser(interpolation=None)
        entry.read(DESKTOP_ENTRY)
        command = entry["Desktop Entry"]["Exec"]
        self.assertEqual(command, MENU_LAUNCHER)

        # Without an own picture folder, the menu plays the samples.
        game = self.launch_from_menu()
        self.assertEqual(game.folder, SAMPLES)
        self.play_one_point(game)

        # The same installed program natively on a Wayland compositor: the package brought Qt's
        # Wayland plugin, and the window's app id names the installed entry.
        self.assertIn("qt6-wayland", depends)
        wayland = WaylandDisplay(tempfile.mkdtemp(dir=self.folder, prefix="wayland-"))
        self.addCleanup(wayland.close)
        game = self.start_game(program=command, folder=self.folder, display=wayland)
        self.play_one_point(game, check_window=lambda window: self.assertEqual(
            window.app_id(), os.path.basename(DESKTOP_ENTRY).removesuffix(".desktop")))

    def test_the_desktop_entry_plays_the_players_own_set(self):
        """A set that the installed zoddle-pictures writes into the player's own folder, its
        path holding spaces, is what the menu entry plays; a picture missing from it or broken
        gets the game's box; --samples puts the installed samples back there."""
        self.install()
        data = os.path.join(self.home, "my data")
        own = os.path.join(data, "zoddle", "pictures")
        player = {"XDG_DATA_HOME": data}
        images = []
        for k, colour in PICTURE_COLOURS.items():
            images.append(os.path.join(self.folder, f"image {k}.png"))
            subprocess.run(["convert", "-size", "400x300", "xc:rgb({},{},{})".format(*colour),
                            images[-1]], check=True, timeout=WAIT_SECONDS)
        run(PICTURES_HELPER, *images, env=dict(self.display.env, **player))

        game = self.launch_from_menu(player)
        self.assertEqual(game.folder, own)
        window = game.wait_for_window(caption="Zoddle")
        self.assertEqual(len(game.visible_windows()), 1, "a box came up")
        for press, keys, picture in ((game.key_down, ("shift",), 2),
                                     (game.key_down, ("ctrl",), 5),
                                     (game.key_up, ("ctrl", "shift"), 1)):
            press(*keys)
            game.wait_for_picture(window, picture)
        game.keys("alt+F4")
        self.assertEqual(game.wait_for_exit(), 0)

        # A PNG file in a picture's place, then a picture missing.
        shutil.copy(images[2], os.path.join(own, "DATA3.bmp"))
        self.assertMenuStartsWithBox(player, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.")
        shutil.copy(os.path.join(SAMPLES, "DATA3.bmp"), own)
        os.remove(os.path.join(own, "DATA4.bmp"))
        self.assertMenuStartsWithBox(player, "ﾌｧｲﾙ DATA4.bmp は開けません.")

        run(PICTURES_HELPER, "--samples", env=dict(self.display.env, **player))
        for k in range(1, 6):
            with open(os.path.join(own, f"DATA{k}.bmp"), "rb") as put_back, \
                    open(os.path.join(SAMPLES, f"DATA{k}.bmp"), "rb") as sample:
                self.assertEqual(put_back.read(), sample.read(), f"DATA{k}.bmp")

    def assertMenuStartsWithBox(self, environment, message):
        """The menu entry starts the game with its error box telling `message`; after OK the
        game window comes, and closes."""
        game = self.launch_from_menu(environment)
        box = game.wait_for_window(caption="zoddle", dialog=True)
        self.assertEqual(game.box_contents(box), ("zoddle", message, "OK"))
        game.keys("Return")
        game.wait_for_window(caption="Zoddle")
        game.keys("alt+F4")
        self.assertEqual(game.wait_for_exit(), 0)

    def play_one_point(self, game, check_window=lambda window: None):
        """Checks the installed game's window, plays one point and closes the window."""
        window = game.wait_for_window(caption="Zoddle")
        self.assertEqual(len(game.visible_windows()), 1, "a box came up: a sample is unreadable")
        check_window(window)
        self.assertEqual(game.slider_position(window), 5)
        game.key_down("shift", "ctrl")
        game.wait_for_slider(window, 6)
        game.key_up("ctrl", "shift")
        game.keys("alt+F4")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.stderr(), "")


if __name__ == "__main__":
    unittest.main()
