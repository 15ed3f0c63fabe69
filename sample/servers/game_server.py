#!/usr/bin/python3
"""The sample's game server, on loopback. docs/protocol.md describes what it speaks."""

import argparse
import hashlib
import hmac
import io
import itertools
import secrets
import socketserver
import struct
import time

PRIME, GENERATOR = 2**64 - 59, 5
NUMBER, DOUBLE, BLOCK, LIST = range(4)
MAX_NAME = 24

# Each type's fields, in the order of their tags from 1 on.
SCHEMA = {
    "Hello": [("name", "string"), ("key", "string")],
    "Challenge": [("key", "string"), ("nonce", "string")],
    "Proof": [("mac", "string")],
    "Verdict": [("welcome", "Welcome"), ("refusal", "string")],
    "Welcome": [("id", "integer"), ("name", "string"), ("level", "integer"), ("gold", "integer"),
                ("motd", "string")],
    "Request": [("id", "integer"), ("kind", "string"), ("fields", "Fields")],
    "Reply": [("id", "integer"), ("fields", "Fields"), ("error", "string")],
    "Fields": [("text", "string"), ("amount", "integer"), ("time", "double")],
}
FORMS = {"integer": NUMBER, "double": DOUBLE}


def take(stream, size):
    data = stream.read(size)
    if len(data) != size:
        raise EOFError
    return data


def number(value):
    return bytes([value]) if value < 128 else bytes([value & 127 | 128]) + number(value >> 7)


def take_number(stream):
    value = 0
    for shift in range(0, 64, 7):
        byte = take(stream, 1)[0]
        value |= (byte & 127) << shift
        if byte < 128:
            return value
    raise ValueError("a number is too long")


def encode(kind, value):
    if kind == "integer":
        return number(value << 1 ^ value >> 63)
    if kind == "double":
        return struct.pack("<d", value)
    if kind == "string":
        return number(len(value)) + value
    body, last = b"", 0
    for tag, (name, field_kind) in enumerate(SCHEMA[kind], 1):
        if name in value:
            body += number((tag - last - 1) << 2 | FORMS.get(field_kind, BLOCK)) + encode(field_kind, value[name])
            last = tag
    return encode("string", body)


def decode(kind, stream):
    if kind == "integer":
        folded = take_number(stream)
        return folded >> 1 ^ -(folded & 1)
    if kind == "double":
        return struct.unpack("<d", take(stream, 8))[0]
    block = take(stream, take_number(stream))
    if kind == "string":
        return block
    record, tag, body = {}, 0, io.BytesIO(block)
    while body.tell() < len(block):
        gap, form = divmod(take_number(body), 4)
        tag += gap + 1
        if tag <= len(SCHEMA[kind]):
            name, field_kind = SCHEMA[kind][tag - 1]
            record[name] = decode(field_kind, body)
        else:
            decode({NUMBER: "integer", DOUBLE: "double"}.get(form, "string"), body)
    return record


def pack(data):
    packed = number(len(data))
    for is_zero, group in itertools.groupby(data, lambda byte: byte == 0):
        run = bytes(group)
        for start in range(0, len(run), 128):
            piece = run[start:start + 128]
            packed += bytes([127 + len(piece)]) if is_zero else bytes([len(piece) - 1]) + piece
    return packed


def unpack(packed):
    stream, data = io.BytesIO(packed), b""
    size = take_number(stream)
    while len(data) < size:
        run = take(stream, 1)[0]
        data += bytes(run - 127) if run >= 128 else take(stream, run + 1)
    return data


def power(base, exponent):
    return pow(base, exponent, PRIME).to_bytes(8, "little")


class Player(socketserver.StreamRequestHandler):
    ids = itertools.count(1001)

    def send(self, kind, **record):
        frame = pack(encode(kind, record))
        self.wfile.write(struct.pack(">H", len(frame)) + frame)

    def receive(self, kind):
        size, = struct.unpack(">H", take(self.rfile, 2))
        return decode(kind, io.BytesIO(unpack(take(self.rfile, size))))

    def log_in(self):
        hello = self.receive("Hello")
        private, nonce = secrets.randbelow(PRIME - 2) + 1, secrets.token_bytes(8)
        self.send("Challenge", key=power(GENERATOR, private), nonce=nonce)
        secret = power(int.from_bytes(hello["key"], "little"), private)
        name = hello["name"]
        expected = hmac.digest(secret, nonce + name, hashlib.sha1)
        if not hmac.compare_digest(self.receive("Proof")["mac"], expected):
            return self.send("Verdict", refusal=b"The proof is wrong.")
        if not 0 < len(name.decode(errors="replace").strip()) <= MAX_NAME:
            return self.send("Verdict", refusal=b"A name has 1 to %d characters." % MAX_NAME)
        self.gold = 100
        self.send("Verdict", welcome={"id": next(self.ids), "name": name, "level": 1, "gold": self.gold,
                                      "motd": b"Welcome to Quorlen."})
        return True

    def answer(self, kind, fields):
        if kind == b"echo":
            return {"fields": fields}
        if kind == b"time":
            return {"fields": {"time": time.time()}}
        if kind == b"collect":
            self.gold += 10
            return {"fields": {"amount": self.gold}}
        return {"error": b"No such request."}

    def handle(self):
        try:
            if self.log_in():
                while True:
                    request = self.receive("Request")
                    self.send("Reply", id=request["id"], **self.answer(request["kind"], request.get("fields", {})))
        except (EOFError, OSError, KeyError, ValueError, OverflowError, struct.error):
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
