"""Private D-Bus message buses for the headless desktops, and GLib's D-Bus client (Debian's
python3-gi) for talking to them.

A desktop gets a session bus of its own and, where its compositor wants one (GNOME), a system
bus of its own too: a copy of the system bus configuration listening on a socket in the
desktop's folder, without service activation (the machine's system services are not ours to
start, and the desktop goes on without those it does not find).
"""

import os
import re
import select
import subprocess
import sys

from headless import ENDS_WITH_STARTER

try:
    import gi
except ImportError:
    # A private interpreter (such as pyenv's) does not see Debian's Python packages.
    sys.path.append("/usr/lib/python3/dist-packages")
    import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402  (after the version is chosen)

SYSTEM_CONFIG = "/usr/share/dbus-1/system.conf"
START_SECONDS = 10.0


def _private_system_config(socket_path):
    """The system bus configuration, listening on `socket_path`, run by the caller in the
    foreground, with no service activation."""
    with open(SYSTEM_CONFIG, encoding="utf-8") as file:
        config = file.read()
    for element in ("user", "pidfile", "servicehelper"):
        config = re.sub(rf"<{element}>[^<]*</{element}>", "", config)
    for element in ("fork", "syslog", "standard_system_servicedirs"):
        config = config.replace(f"<{element}/>", "")
    return re.sub(r"<listen>[^<]*</listen>", f"<listen>unix:path={socket_path}</listen>",
                  config)


class MessageBus:
    """A dbus-daemon, "session" or "system", on a socket in `folder`; ended by close()."""

    def __init__(self, kind, folder):
        socket_path = os.path.join(folder, f"{kind}-bus")
        if kind == "system":
            config = os.path.join(folder, "system-bus.conf")
            with open(config, "w", encoding="utf-8") as file:
                file.write(_private_system_config(socket_path))
            command = ["dbus-daemon", f"--config-file={config}"]
        else:
            command = ["dbus-daemon", "--session", f"--address=unix:path={socket_path}"]
        self.process = subprocess.Popen(
            ENDS_WITH_STARTER + command + ["--nofork", "--nopidfile", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        ready, _, _ = select.select([self.process.stdout], [], [], START_SECONDS)
        self.address = self.process.stdout.readline().decode().strip() if ready else ""
        if not self.address:
            self.close()
            raise AssertionError(f"the private {kind} bus did not start: "
                                 f"{self.process.stderr.read().decode(errors='replace')}")

    def connect(self):
        """A new connection of this process to the bus."""
        return Gio.DBusConnection.new_for_address_sync(
            self.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()


def call(connection, name, path, interface, method, arguments=None, reply=None, fds=None,
         timeout=START_SECONDS):
    """Calls a D-Bus method and returns its reply unpacked into a tuple; `reply` is the
    reply's signature, such as "(s)", `fds` the file descriptors sent along."""
    reply_type = GLib.VariantType(reply) if reply else None
    milliseconds = int(timeout * 1000)
    if fds:
        # The list sends duplicates: the caller still owns and closes its descriptors.
        fd_list = Gio.UnixFDList.new()
        for fd in fds:
            fd_list.append(fd)
        result, _ = connection.call_with_unix_fd_list_sync(
            name, path, interface, method, arguments, reply_type, Gio.DBusCallFlags.NONE,
            milliseconds, fd_list, None)
    else:
        result = connection.call_sync(name, path, interface, method, arguments, reply_type,
                                      Gio.DBusCallFlags.NONE, milliseconds, None)
    return result.unpack() if result is not None else ()


def name_has_owner(connection, name):
    return call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                "(b)")[0]


def own_name(connection, name):
    """Takes a well-known name on the bus for `connection`, or fails."""
    DO_NOT_QUEUE, PRIMARY_OWNER = 4, 1
    (answer,) = call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus", "RequestName",
                     GLib.Variant("(su)", (name, DO_NOT_QUEUE)), "(u)")
    if answer != PRIMARY_OWNER:
        raise AssertionError(f"could not own the bus name {name}")
