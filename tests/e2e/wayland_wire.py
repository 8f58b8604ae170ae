"""A minimal Wayland client that speaks the wire protocol itself over a compositor's socket:
enough to bind a few globals and send requests, for the tests' input devices."""

import array
import socket
import struct
import time

DISPLAY_ID = 1


class ProtocolError(RuntimeError):
    pass


def string(text):
    """A string argument as the wire carries it."""
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class WaylandClient:
    """A connection to a compositor with its registry read: `globals` maps each interface it
    offers to (name, version). Closed by close()."""

    def __init__(self, socket_path, timeout=10.0):
        self.timeout = timeout
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(timeout)
        self.socket.connect(socket_path)
        self.received = b""
        self.next_id = 2
        self.registry = self.new_id()
        self.send(DISPLAY_ID, 1, struct.pack("<I", self.registry))
        self.globals = {}
        self.roundtrip(on_event=lambda obj, opcode, body: obj == self.registry and opcode == 0
                       and self.globals.update([self._parse_global(body)]))

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, object_id, opcode, body, fds=()):
        message = struct.pack("<IHH", object_id, opcode, 8 + len(body)) + body
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
        self.socket.sendmsg([message], ancillary)

    def bind(self, interface, version):
        """Binds the global offering `interface`, at most at `version`; returns the new id."""
        if interface not in self.globals:
            raise ProtocolError(f"the compositor offers no {interface}")
        name, offered = self.globals[interface]
        new = self.new_id()
        self.send(self.registry, 0, struct.pack("<I", name) + string(interface)
                  + struct.pack("<II", min(version, offered), new))
        return new

    @staticmethod
    def _parse_global(body):
        name, length = struct.unpack_from("<II", body)
        interface = body[8 : 8 + length - 1].decode()
        (version,) = struct.unpack_from("<I", body, 8 + length + (-length % 4))
        return interface, (name, version)

    def roundtrip(self, on_event=None):
        """Waits until the compositor has handled every request sent so far; events that come
        meanwhile go to `on_event(object_id, opcode, body)`."""
        callback = self.new_id()
        self.send(DISPLAY_ID, 0, struct.pack("<I", callback))
        deadline = time.monotonic() + self.timeout
        while True:
            while len(self.received) >= 8:
                object_id, opcode, size = struct.unpack_from("<IHH", self.received)
                if len(self.received) < size:
                    break
                body = self.received[8:size]
                self.received = self.received[size:]
                if object_id == DISPLAY_ID and opcode == 0:
                    failed, code = struct.unpack_from("<II", body)
                    message = body[12:].split(b"\0")[0].decode(errors="replace")
                    raise ProtocolError(f"object {failed}, error {code}: {message}")
                if object_id == callback:
                    return
                if on_event:
                    on_event(object_id, opcode, body)
            if time.monotonic() > deadline:
                raise ProtocolError("the compositor did not answer")
            chunk = self.socket.recv(65536)
            if not chunk:
                raise ProtocolError("the compositor closed the connection")
            self.received += chunk

    def close(self):
        self.socket.close()
