#!/usr/bin/env python3
"""Serves the browser build (build/web) the way a web host would: gzip for browsers that take it,
the WebAssembly type for .wasm (so the browser compiles it while it downloads), and no caching of
the page so a rebuilt game is picked up on reload.

    scripts/web_serve.py --dir build/web [--host 127.0.0.1] [--port 8080]
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}
COMPRESSED = {".html", ".js", ".wasm", ".data"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    cache = {}  # path -> (mtime, size, gzip bytes)
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get("WS_WEB_QUIET") != "1":
            sys.stderr.write("serve: " + (fmt % args) + "\n")

    def do_GET(self):
        self.serve(True)

    def do_HEAD(self):
        self.serve(False)

    def serve(self, body):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name in ("", "/"):
            name = "/wildscope.html"
        # Only plain files directly in the folder: no paths outside it.
        base = os.path.basename(name)
        ext = os.path.splitext(base)[1]
        path = os.path.join(self.root, base)
        if name != "/" + base or base.startswith(".") or ext not in TYPES or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        encoding = None
        if ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            data = self.gzipped(path, data)
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def gzipped(self, path, data):
        st = os.stat(path)
        key = (st.st_mtime_ns, st.st_size)
        with self.lock:
            hit = self.cache.get(path)
            if hit and hit[0] == key:
                return hit[1]
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        with self.lock:
            self.cache[path] = (key, packed)
        return packed


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dir", required=True, help="the folder of wildscope.html")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "wildscope.html")):
        sys.exit(f"serve: {a.dir} has no wildscope.html; build it with scripts/web")
    Handler.root = a.dir
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    # The chosen port on the first line, for scripts that asked for any free one.
    print(f"serving http://{a.host}:{server.server_address[1]}/wildscope.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
