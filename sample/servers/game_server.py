#!/usr/bin/python3
"""The sample's game server, on loopback. docs/protocol.md describes what it speaks."""

import argparse
import hashlib
import hmac
import itertools
import os
import secrets
import socketserver
import struct
import time

import codec

PRIME, GENERATOR = 2**64 - 59, 5
MAX_NAME = 24
SCHEMA_FILE = os.path.join(os.path.dirname(__file__), "../Assets/LuaScripts/game/protocol/schema.lua.bytes")


def load_schema():
    source = open(SCHEMA_FILE, encoding="utf-8").read()
    return codec.Schema(source[source.index("[[") + 2:source.rindex("]]")])


SCHEMA = load_schema()


def take(stream, size):
    data = stream.read(size)
    if len(data) != size:
        raise EOFError
    return data


def power(base, exponent):
    return pow(base, exponent, PRIME).to_bytes(8, "little")


class Player(socketserver.StreamRequestHandler):
    ids = itertools.count(1001)

    def receive(self, expected=None):
        """The next request: its protocol's name, its args, and its session."""
        size, = struct.unpack(">H", take(self.rfile, 2))
        data = codec.unpack(take(self.rfile, size))
        header, used = codec.decode(SCHEMA, "package", data)
        protocol = SCHEMA.protocols[header["type"]]
        if expected and protocol["name"] != expected:
            raise ValueError(f"expected {expected}, not {protocol['name']}")
        args = codec.decode(SCHEMA, protocol["request"], data[used:])[0] if protocol["request"] else {}
        return protocol, args, header.get("session")

    def respond(self, protocol, session, result):
        if session is None:
            return
        packet = codec.encode(SCHEMA, "package", {"session": session})
        if protocol["response"]:
            packet += codec.encode(SCHEMA, protocol["response"], result)
        packet = codec.pack(packet)
        self.wfile.write(struct.pack(">H", len(packet)) + packet)

    def log_in(self):
        hello, args, session = self.receive("hello")
        private, nonce = secrets.randbelow(PRIME - 2) + 1, secrets.token_bytes(8)
        self.respond(hello, session, {"key": power(GENERATOR, private), "nonce": nonce})
        secret = power(int.from_bytes(args["key"], "little"), private)
        name = args["name"]
        expected = hmac.digest(secret, nonce + name, hashlib.sha1)
        proof, args, session = self.receive("proof")
        if not hmac.compare_digest(args.get("mac", b""), expected):
            return self.respond(proof, session, {"refusal": b"The proof is wrong."})
        if not 0 < len(name.decode(errors="replace").strip()) <= MAX_NAME:
            return self.respond(proof, session, {"refusal": b"A name has 1 to %d characters." % MAX_NAME})
        self.gold = 100
        self.respond(proof, session, {"welcome": {"id": next(self.ids), "name": name, "level": 1, "gold": self.gold,
                                                  "motd": b"Welcome to Quorlen."}})
        return True

    def answer(self, name, fields):
        if name == "echo":
            return fields
        if name == "time":
            return {"time": time.time()}
        if name == "collect":
            self.gold += 10
            return {"amount": self.gold}
        raise ValueError(f"{name} is not a request")

    def handle(self):
        try:
            if self.log_in():
                while True:
                    protocol, args, session = self.receive()
                    self.respond(protocol, session, self.answer(protocol["name"], args))
        except (EOFError, OSError, KeyError, ValueError, OverflowError, TypeError, struct.error):
            pass  # The client has left, or does not speak the protocol.


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = daemon_threads = True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=9001)
    port = parser.parse_args().port
    try:
        with Server(("127.0.0.1", port), Player) as server:
            print(f"The game server is listening on port {server.server_address[1]}", flush=True)
            server.serve_forever()
    except OSError as error:
        raise SystemExit(f"The game server cannot use port {port}: {error.strerror}")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
