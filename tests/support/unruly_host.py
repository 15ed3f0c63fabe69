"""Serves a folder on loopback: unruly_host.py ROOT FAULT_FILE. A POST is answered with its type and its body in hex.

The fault file holds a fault and, after a blank, a part of the paths that it strikes:
  404, 500   that status             >ADDRESS  a redirect
  flip       one byte is wrong       cut       the connection ends half way
  stall      it goes quiet half way  endless   the body goes on for ever
  slow       the body trickles       whole     a range is ignored
  drip       a byte every 0.5 s
"""
import itertools
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

root, fault_file = map(Path, sys.argv[1:])


class Handler(BaseHTTPRequestHandler):
    def answer(self, status, pieces=(), **headers):
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name.replace("_", "-"), value)
        self.end_headers()
        for piece in pieces:
            self.wfile.write(piece)

    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        self.answer(200, [f"{self.headers['Content-Type']} {body.hex()}".encode()])

    def do_GET(self):
        fault, part = fault_file.read_text().split(" ", 1)
        fault = fault if part in self.path else "none"
        wanted = self.headers.get("Range", "")
        os.write(1, f"GET {self.path} {wanted}\n".encode())
        file = root / self.path.split("?")[0].lstrip("/")
        if fault.startswith(">"):
            return self.answer(302, Location=fault[1:])
        if fault.isdigit() or not file.is_file():
            return self.answer(int(fault) if fault.isdigit() else 404, [b"no"])

        body, status, headers = bytearray(file.read_bytes()), 200, {}
        if wanted and fault != "whole":
            start = int(wanted.removeprefix("bytes=").rstrip("-"))
            status, headers = 206, {"Content_Range": f"bytes {start}-{len(body) - 1}/{len(body)}"}
            body = body[start:]
        if fault == "endless":
            return self.answer(status, itertools.chain([body], itertools.repeat(b" " * 65536)), **headers)
        if fault == "flip":
            body[len(body) // 2] ^= 1
        pieces = [body[: len(body) // 2]] if fault in ("cut", "stall") else [body]
        pieces = trickle(body) if fault == "slow" else drip(body) if fault == "drip" else pieces
        self.answer(status, pieces, Content_Length=len(body), **headers)
        if fault == "stall":
            self.rfile.read(1)

    def log_message(self, *_):
        pass


def trickle(body):
    for start in range(0, len(body), 4096):
        time.sleep(0.004)
        yield body[start : start + 4096]


def drip(body):
    for start in range(len(body)):
        time.sleep(0.5)
        yield body[start : start + 1]


class Server(ThreadingHTTPServer):
    request_queue_size = 128

    def handle_error(self, *_):
        pass  # Clients hang up on it all the time.


server = Server(("127.0.0.1", 0), Handler)
print(f"http://127.0.0.1:{server.server_port} ready", flush=True)
server.serve_forever()
