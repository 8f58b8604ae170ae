"""On Wayland the game draws with the CPU alone and brings up no GL: Qt 6.4 would otherwise set
up EGL for every window (the GL driver and LLVM, some 55 MiB) only to learn whether it may draw
window decorations. The game's own buffer integration (waylandnogl/) answers that instead, where
it is built; a player's own choice of integration still wins; and where Qt draws the title bar
(GNOME), it draws the very same one as with EGL. On sway, KDE Plasma and GNOME."""

import os
import unittest

from gnome_desktop import GnomeGameTestCase
from kde_desktop import KdeGameTestCase
from wayland_desktop import WaylandGameTestCase
from zoddle_e2e import all_pictures

# What EGL brings into the process: Mesa's EGL, its GL driver and the compiler behind it.
GL_STACK = ("libEGL_mesa", "_dri.so", "libgallium", "libglapi", "libLLVM")
# The game's plugin, where the build made it (Qt 6.4 only).
PLUGIN = os.environ.get("ZODDLE_NOGL_PLUGIN", "")
PLAYERS_CHOICE = {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION": "wayland-egl"}


def mapped_files(pid):
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        fields = (line.split(maxsplit=5) for line in maps)
        return {os.path.realpath(parts[5].strip()) for parts in fields if len(parts) == 6}


class BufferScenarios:
    """Shared by every Wayland desktop."""

    def start_drawn(self, environment=None):
        game = self.start_game(pictures=all_pictures(), environment=environment)
        return game, game.wait_for_window(caption="Zoddle")

    def assertGlStack(self, game, present):
        files = mapped_files(game.pid)
        gl = sorted(path for path in files if any(part in os.path.basename(path)
                                                  for part in GL_STACK))
        if present:
            self.assertNotEqual(gl, [], "no GL was set up")
        else:
            self.assertEqual(gl, [], "GL was set up")
        if PLUGIN:
            self.assertEqual(os.path.realpath(PLUGIN) in files, not present)

    def test_the_game_sets_up_no_gl_and_says_nothing(self):
        game, _ = self.start_drawn()
        self.assertGlStack(game, present=False)
        self.assertEqual(game.stderr(), "")

    @unittest.skipUnless(PLUGIN, "Qt sets up GL only for windows that draw with it")
    def test_a_players_own_buffer_integration_wins(self):
        game, _ = self.start_drawn(PLAYERS_CHOICE)
        self.assertGlStack(game, present=True)


class WaylandBufferTest(BufferScenarios, WaylandGameTestCase):
    """On sway, which draws the title bar."""


class KdeBufferTest(BufferScenarios, KdeGameTestCase):
    """On KDE Plasma, where KWin draws the title bar."""


class GnomeBufferTest(BufferScenarios, GnomeGameTestCase):
    """On GNOME, where Qt draws the title bar."""

    def title_bar(self, window):
        """The pixels of Qt's title bar, from the window frame's top-left corner."""
        x, y, width, _ = window.info()["frame"]
        shot = self.display.screenshot()
        return [[shot.pixel(x + column, y + row) for column in range(width)]
                for row in range(window.qt_title_bar().borders[1])]

    def active_title_bar(self, game, window):
        """The title bar as Qt draws it for the active window. Qt 6.4 redraws its title bar for
        a change of focus only with the window's next paint: a key, which only the active window
        receives, brings the idle picture, and its paint the title bar of the moment."""
        self.display.keys("a")
        game.wait_for_picture(window, 1)
        return self.title_bar(window)

    def test_qt_draws_the_same_title_bar_as_with_egl(self):
        bars = []
        for environment in (None, PLAYERS_CHOICE):
            game, window = self.start_drawn(environment)
            self.assertTrue(window.info()["client_decorated"], "Qt draws no title bar")
            bars.append(self.active_title_bar(game, window))
            game.stop()
        self.assertEqual(bars[0], bars[1], "the title bar differs from the one drawn with EGL")

if __name__ == "__main__":
    unittest.main()
