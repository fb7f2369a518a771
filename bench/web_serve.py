#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A static server for the browser benchmark, on 127.0.0.1 only.

    web_serve.py LOG SITE...

Serves each SITE folder on a port of its own and prints the ports, one line,
in the order of the SITEs. A file with a .gz copy beside it is sent as that
copy with Content-Encoding: gzip when the request accepts gzip, as a server
that sends precompressed files does. The headers are a static host's: type,
length, Last-Modified, an ETag answered with 304, and Cache-Control: no-cache,
so that a copy the browser already holds is asked for again and costs only its
headers. The pages are also sent cross-origin isolated, for paint times to the
microsecond; those two headers are the bench's own and not counted.

Every response is written to the socket in one piece and counted whole,
status line and headers included. LOG gets a line as each request arrives,
"S time port path", and one as its response has been written, "E time port
path status bytes asker": the bytes as sent, and who asked (page, manifest
or worker, from the request's Sec-Fetch-Dest and Referer). The server ends when its standard
input closes (the benchmark that started it has ended) or after two hours.
"""
import email.utils
import http.server
import os
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".jpg": "image/jpeg",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}
LIFETIME = 2 * 3600
# The bench's own: a page isolated from other origins is given its paint
# times to the microsecond (otherwise to 4 ms). Sent with the page, not
# counted.
ISOLATED = [("Cross-Origin-Opener-Policy", "same-origin"), ("Cross-Origin-Embedder-Policy", "require-corp")]

log_lock = threading.Lock()


def handler(folder, log):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "bench"
        sys_version = ""

        def note(self, text):
            with log_lock:
                log.write(f"{text}\n")
                log.flush()

        def send(self, status, headers, body=b"", uncounted=()):
            def head(fields):
                return "".join(f"{k}: {v}\r\n" for k, v in fields).encode("latin-1")

            status_line = f"HTTP/1.1 {status} {http.HTTPStatus(status).phrase}\r\n".encode("latin-1")
            counted = status_line + head(headers)
            self.wfile.write(counted + head(uncounted) + b"\r\n" + body)
            self.wfile.flush()
            port = self.server.server_address[1]
            size = len(counted) + 2 + len(body)
            self.note(f"E {time.monotonic():.6f} {port} {self.path} {status} {size} {self.destination()}")

        # Who asked: the service worker (its script, and what it fetches,
        # which it asks for as itself), the browser for the manifest (the
        # manifest, and its icon, asked for as the manifest), or the page.
        def destination(self):
            referrer = urllib.parse.urlsplit(self.headers.get("Referer", "")).path
            kind = self.headers.get("Sec-Fetch-Dest", "")
            if kind == "serviceworker" or referrer.endswith("/sw.js"):
                return "worker"
            if kind == "manifest" or referrer.endswith(".webmanifest"):
                return "manifest"
            return "page"

        def do_GET(self):
            port = self.server.server_address[1]
            self.note(f"S {time.monotonic():.6f} {port} {self.path}")
            name = urllib.parse.urlsplit(self.path).path.lstrip("/") or "index.html"
            path = os.path.join(folder, name)
            common = [("Server", "bench"), ("Date", email.utils.formatdate(usegmt=True))]
            if "/" in name or name.startswith(".") or not os.path.isfile(path):
                self.send(404, common + [("Content-Length", "0")])
                return
            accepts = "gzip" in self.headers.get("Accept-Encoding", "")
            packed = os.path.isfile(path + ".gz")
            sent = path + ".gz" if packed and accepts else path
            info = os.stat(sent)
            tag = f'"{int(info.st_mtime):x}-{info.st_size:x}"'
            headers = common + [
                ("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream")),
                ("Last-Modified", email.utils.formatdate(info.st_mtime, usegmt=True)),
                ("ETag", tag),
                ("Cache-Control", "no-cache"),
            ]
            if packed:
                headers.append(("Vary", "Accept-Encoding"))
            own = ISOLATED if name.endswith(".html") else ()
            if self.headers.get("If-None-Match") == tag:
                self.send(304, [h for h in headers if h[0] != "Content-Type"], uncounted=own)
                return
            with open(sent, "rb") as f:
                body = f.read()
            if sent != path:
                headers.append(("Content-Encoding", "gzip"))
            self.send(200, headers + [("Content-Length", str(len(body)))], body, own)

        def log_message(self, *args):
            pass

    return Handler


def main():
    log = open(sys.argv[1], "a")
    servers = []
    for folder in sys.argv[2:]:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler(folder, log))
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        servers.append(server)
    print(" ".join(str(s.server_address[1]) for s in servers), flush=True)
    # Ends with the benchmark, or on its own.
    reader = threading.Thread(target=sys.stdin.read, daemon=True)
    reader.start()
    reader.join(LIFETIME)


if __name__ == "__main__":
    main()
