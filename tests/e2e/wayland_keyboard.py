"""Real key events on a Wayland compositor: a client of zwp_virtual_keyboard_v1 that speaks the
Wayland wire protocol itself (wayland_wire.py) over the compositor's socket.

It uploads a real XKB keymap (a layout as `xkbcli compile-keymap` builds it, the US one unless
told, with optional XKB options such as "ctrl:nocaps"; another may follow while programs run)
and sends evdev key codes from that keymap, so the program sees the key codes a physical keyboard
gives. The compositor keeps no modifier state for a virtual
keyboard, so after each key the client sends the modifiers itself: the state libxkbcommon derives
from the keymap for the keys pressed so far, as a compositor does for a physical keyboard (Control
while a key the keymap makes Ctrl is held, Lock from one press of Caps Lock to the next, AltGr's
Mod5 although only its virtual modifier names it).

Keys are named by the keysym of their first level ("a", "F5", "Return", "Shift_R"), by the
shorthands "shift", "ctrl" and "alt" for the left keys, or by the keymap's key name ("<CAPS>").
"""

import ctypes
import os
import re
import struct
import subprocess
import time

from wayland_wire import ProtocolError, WaylandClient
from zoddle_e2e import KeyCombinations, desktop_environment

SHORTHANDS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L"}
KEYMAP_FORMAT_XKB_V1 = 1
PRESSED, RELEASED = 1, 0


class Keymap:
    """An XKB keymap in text form with what the driver needs of it: evdev codes by key name and
    by keysym, and the real modifier mask of each key."""

    def __init__(self, text):
        self.text = text
        self.codes = {name: int(code) - 8 for name, code in
                      re.findall(r"^\s*<(\w+)>\s*=\s*(\d+);", text, re.MULTILINE)}
        self.by_keysym = {}
        for name, body in re.findall(r"^\s*key <(\w+)>\s*\{(.*?)\};", text,
                                     re.MULTILINE | re.DOTALL):
            symbols = re.search(r"(?:\A|=)\s*\[\s*([^,\]\s]+)", body)
            if symbols and name in self.codes:
                self.by_keysym.setdefault(symbols.group(1), self.codes[name])

    @classmethod
    def us(cls, options=None):
        return cls.compile("us", options)

    @classmethod
    def compile(cls, layout, options=None):
        command = ["xkbcli", "compile-keymap", "--layout", layout]
        if options:
            command += ["--options", options]
        # xkbcli fills in what it is not told from XKB_DEFAULT_* in its environment.
        return cls(subprocess.run(command, capture_output=True, text=True, check=True,
                                  env=desktop_environment(),
                                  timeout=10).stdout)

    def code(self, key):
        """The evdev code of a key named as the module says."""
        if key.startswith("<") and key.endswith(">"):
            return self.codes[key[1:-1]]
        key = SHORTHANDS.get(key, key)
        if key not in self.by_keysym:
            raise KeyError(f"no key gives {key!r} in this keymap")
        return self.by_keysym[key]


class XkbState:
    """libxkbcommon's state of a keymap under the keys pressed and released so far."""

    # From xkbcommon.h.
    MODS_DEPRESSED, MODS_LATCHED, MODS_LOCKED = 1, 2, 4
    LAYOUT_EFFECTIVE = 128
    EVDEV_OFFSET = 8
    _library = None

    def __init__(self, keymap, held_codes=()):
        xkb = self._xkb()
        context = xkb.xkb_context_new(0)
        compiled = xkb.xkb_keymap_new_from_string(context, keymap.text.encode(), 1, 0)
        xkb.xkb_context_unref(context)
        if not compiled:
            raise ValueError("libxkbcommon cannot read the keymap")
        self.state = xkb.xkb_state_new(compiled)
        xkb.xkb_keymap_unref(compiled)
        for code in held_codes:
            self.update(code, PRESSED)

    @classmethod
    def _xkb(cls):
        if cls._library is None:
            xkb = ctypes.CDLL("libxkbcommon.so.0")
            pointer, u32 = ctypes.c_void_p, ctypes.c_uint32
            for name, result, arguments in (
                    ("xkb_context_new", pointer, [ctypes.c_int]),
                    ("xkb_context_unref", None, [pointer]),
                    ("xkb_keymap_new_from_string", pointer,
                     [pointer, ctypes.c_char_p, ctypes.c_int, ctypes.c_int]),
                    ("xkb_keymap_unref", None, [pointer]),
                    ("xkb_state_new", pointer, [pointer]),
                    ("xkb_state_unref", None, [pointer]),
                    ("xkb_state_update_key", ctypes.c_int, [pointer, u32, ctypes.c_int]),
                    ("xkb_state_serialize_mods", u32, [pointer, ctypes.c_int]),
                    ("xkb_state_serialize_layout", u32, [pointer, ctypes.c_int])):
                function = getattr(xkb, name)
                function.restype, function.argtypes = result, arguments
            cls._library = xkb
        return cls._library

    def update(self, code, state):
        # PRESSED and RELEASED are libxkbcommon's key directions too.
        self._xkb().xkb_state_update_key(self.state, code + self.EVDEV_OFFSET, state)

    def modifiers(self):
        """(depressed, latched, locked, group) as the modifiers request takes them."""
        xkb = self._xkb()
        return tuple(xkb.xkb_state_serialize_mods(self.state, part)
                     for part in (self.MODS_DEPRESSED, self.MODS_LATCHED, self.MODS_LOCKED)) + (
            xkb.xkb_state_serialize_layout(self.state, self.LAYOUT_EFFECTIVE),)

    def close(self):
        self._xkb().xkb_state_unref(self.state)


class VirtualKeyboard(KeyCombinations):
    """A virtual keyboard on the compositor's seat, closed by close()."""

    def __init__(self, socket_path, keymap=None, timeout=10.0):
        self.keymap = keymap or Keymap.us()
        self.state = XkbState(self.keymap)
        self.wire = WaylandClient(socket_path, timeout)
        self.held = []
        self.started = time.monotonic()
        if "zwp_virtual_keyboard_manager_v1" not in self.wire.globals:
            self.wire.close()
            raise ProtocolError("the compositor offers no virtual keyboards")
        seat = self.wire.bind("wl_seat", 1)
        manager = self.wire.bind("zwp_virtual_keyboard_manager_v1", 1)
        self.keyboard = self.wire.new_id()
        self.wire.send(manager, 0, struct.pack("<II", seat, self.keyboard))
        self._upload_keymap()
        self.wire.roundtrip()

    # Keys.

    def key_down(self, *keys):
        for key in keys:
            self._key(self.keymap.code(key), PRESSED)

    def key_up(self, *keys):
        for key in keys:
            self._key(self.keymap.code(key), RELEASED)

    def use_keymap(self, keymap):
        """Uploads another keymap, as a desktop does when the player switches layout or
        options: the compositor passes it on to the focused client before the next key."""
        self.keymap = keymap
        self.state.close()
        # Keys held through the change stay held, as on a compositor's own keyboard.
        self.state = XkbState(keymap, self.held)
        self._upload_keymap()
        self.wire.roundtrip()

    def close(self):
        try:
            for code in reversed(list(self.held)):
                self._key(code, RELEASED)
            self.wire.send(self.keyboard, 3, b"")
            self.wire.roundtrip()
        except (OSError, ProtocolError):
            pass
        finally:
            self.state.close()
            self.wire.close()

    def _key(self, code, state):
        milliseconds = int((time.monotonic() - self.started) * 1000) & 0xFFFFFFFF
        self.wire.send(self.keyboard, 1, struct.pack("<III", milliseconds, code, state))
        if state == PRESSED and code not in self.held:
            self.held.append(code)
            self.state.update(code, state)
        elif state == RELEASED and code in self.held:
            self.held.remove(code)
            self.state.update(code, state)
        self.wire.send(self.keyboard, 2, struct.pack("<IIII", *self.state.modifiers()))
        # Once the compositor has answered, it has passed the key on to the focused client.
        self.wire.roundtrip()

    def _upload_keymap(self):
        data = self.keymap.text.encode() + b"\0"
        descriptor = os.memfd_create("zoddle-keymap", os.MFD_CLOEXEC)
        try:
            os.write(descriptor, data)
            self.wire.send(self.keyboard, 0,
                           struct.pack("<II", KEYMAP_FORMAT_XKB_V1, len(data)), fds=[descriptor])
        finally:
            os.close(descriptor)
