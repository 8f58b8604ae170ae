"""What the GNOME and KDE desktops of the end-to-end fixture share: key combinations made of
single key events, waiting until a new window is on the screen, and where the compositor
placed the game window."""

from zoddle_e2e import (SCREEN_HEIGHT, SCREEN_WIDTH, DesktopTestCase, KeyCombinations,
                        wait_until)

# The game window's client area at 96 pixels per inch.
DESIGNED_CLIENT_SIZE = (197, 175)
# An evdev key no program here uses: F24.
UNUSED_KEY = 194


class CompositorWindow:
    """A top-level window as its compositor lists it (the display's `window_infos`), by id."""

    def __init__(self, display, window_id):
        self.display = display
        self.id = window_id

    def info(self):
        for window in self.display.window_infos():
            if window["id"] == self.id:
                return window
        raise AssertionError(f"window {self.id} is gone")

    def caption(self):
        """The title, or "" once the window is gone."""
        try:
            return self.info()["title"] or ""
        except AssertionError:
            return ""

    def app_id(self):
        return self.info()["app_id"]


class CompositorDisplay(KeyCombinations):
    """A desktop whose subclass lists its windows (`window_infos`: id, pid, title, app_id,
    hidden, active of each) as `window_class`, sends single keys (`key_down`, `key_up`), takes
    screenshots and has read the colour of the empty desktop into `background`."""

    def windows_of(self, pid):
        return [self.window_class(self, window["id"]) for window in self.window_infos()
                if window["pid"] == pid and not window["hidden"]]

    def active_window_id(self):
        active = [window["id"] for window in self.window_infos() if window["active"]]
        return active[0] if active else None

    def wait_until_drawn(self, window):
        """A compositor lists a window before it has drawn it: waits until the screen shows
        the window's client area, every corner of it, at the same place twice in a row."""
        seen = []

        def drawn():
            x, y, width, height = geometry = window.client_geometry()
            shot = self.screenshot()
            corners = [shot.pixel(x + i, y + j) for i in (0, width - 1) for j in (0, height - 1)]
            seen.append(geometry if self.background not in corners else None)
            return len(seen) >= 2 and seen[-1] is not None and seen[-1] == seen[-2]

        wait_until(drawn, f"window {window.id} to be drawn")

    def click(self, x, y):
        raise NotImplementedError("no pointer on this desktop")


class CompositorGameTestCase(DesktopTestCase):
    def assertPlacedByTheCompositor(self, window):
        """The compositor placed the window wholly on the screen, at the size the window
        fixed."""
        x, y, width, height = window.client_geometry()
        self.assertEqual((width, height), DESIGNED_CLIENT_SIZE)
        self.assertTrue(0 <= x and x + width <= SCREEN_WIDTH and 0 <= y
                        and y + height <= SCREEN_HEIGHT, f"the window stands at {(x, y)}")
