"""The Debian package: built by CPack, checked by lintian, installed with its dependencies,
started as the desktop entry starts it on X11 and on Wayland, and removed again. Installing needs
root; it is skipped where it cannot run without harm."""

import configparser
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from wayland_desktop import WaylandDisplay
from zoddle_e2e import GameTestCase

PACKAGE = "zoddle"
DESKTOP_ENTRY = "/usr/share/applications/org.zoddle.Zoddle.desktop"
METAINFO = "/usr/share/metainfo/org.zoddle.Zoddle.metainfo.xml"
# Debian's place for games; a player's PATH has it.
PROGRAM = "/usr/games/zoddle"
MANUAL_PAGE = "/usr/share/man/man6/zoddle.6.gz"
PICTURES_HELPER = "/usr/games/zoddle-pictures"


def run(*command, timeout=300):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=True)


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


class PackageTest(GameTestCase):

    def setUp(self):
        if os.geteuid() != 0 or shutil.which("apt-get") is None:
            self.skipTest("installing a package needs root and apt-get")
        if installed(PACKAGE):
            self.skipTest("zoddle is installed on this machine already; left alone")
        super().setUp()

    def test_the_installed_package_starts_from_its_desktop_entry(self):
        """The package installs a game that plays from its desktop entry, on X11 and Wayland."""
        deb = build_package(self.folder)
        self.addCleanup(run, "dpkg", "--purge", PACKAGE)
        run("apt-get", "install", "-y", "-qq", "--no-install-recommends", deb)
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
        program = entry["Desktop Entry"]["Exec"]
        folder = entry["Desktop Entry"]["Path"]
        self.assertEqual(program, PROGRAM)
        self.play_one_point(program, folder, self.display)

        # The same installed program natively on a Wayland compositor: the package brought Qt's
        # Wayland plugin, and the window's app id names the installed entry.
        self.assertIn("qt6-wayland", depends)
        wayland = WaylandDisplay(tempfile.mkdtemp(dir=self.folder, prefix="wayland-"))
        self.addCleanup(wayland.close)
        self.play_one_point(program, folder, wayland, check_window=lambda window: self.assertEqual(
            window.app_id(), os.path.basename(DESKTOP_ENTRY).removesuffix(".desktop")))

    def play_one_point(self, program, folder, display, check_window=lambda window: None):
        """Starts the installed program on `display`, checks its window, plays one point and
        closes the window."""
        game = self.start_game(program=program, folder=folder, display=display)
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
