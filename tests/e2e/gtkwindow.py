"""A resizable GTK window, captioned "Resizable", for the tests on GNOME: GTK's title bar
maximises on a double-click, where Qt 6.4's does not. It runs until it is killed."""

import private_bus  # noqa: F401  (puts Debian's python3-gi on the path)

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402  (after the version is chosen)

window = Gtk.Window(title="Resizable")
window.set_default_size(300, 200)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
