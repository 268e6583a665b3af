#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1 for a player or a test to open.

The page as scripts/web builds it runs on one thread and needs nothing of the server but the files.
A page built with threads (BOSSDASH_WEB_THREADS=ON, which adds bossdash.worker.js) needs
SharedArrayBuffer, which browsers give only to a cross-origin isolated page: for that page every
answer carries the isolation headers. Only loopback is listened on.

    web-serve.py FOLDER [PORT]     (PORT 0, the default, takes a free one; the address is printed)
"""
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".webm": "video/webm",
    }

    isolated = False

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # A rebuilt page is what the next load gets.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if "-q" not in sys.argv:
            super().log_message(format, *args)


def main():
    args = [a for a in sys.argv[1:] if a != "-q"]
    if not args:
        sys.exit(__doc__)
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 0
    PageHandler.isolated = os.path.isfile(os.path.join(folder, "bossdash.worker.js"))
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Serving {folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
