"""The sample's content host: content_host.py WEB_ROOT. It serves the folder on loopback, and prints its address."""
import sys
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

# The one in the packaged settings. When it is taken, any other will do.
PORT = 8790


class Server(ThreadingHTTPServer):
    request_queue_size = 64


handler = partial(SimpleHTTPRequestHandler, directory=sys.argv[1])
try:
    server = Server(("127.0.0.1", PORT), handler)
except OSError:
    server = Server(("127.0.0.1", 0), handler)
print(f"http://127.0.0.1:{server.server_port}", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
