#!/usr/bin/python3
"""Serves a folder over plain HTTP, as any static host would: no special headers, no compression.

make web-play uses it for build-web/; the browser tests start one of their own.
"""
import argparse
import functools
import http.server
import socket
import sys
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.log_requests:
            super().log_message(format, *args)


def start(folder, host, port, log_requests=False):
    """A running server on its own thread; .server_address tells where, .shutdown() stops it."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer((host, port), handler)
    server.log_requests = log_requests
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def lan_address():
    """This machine's address on its network, for a phone on the same one (None when offline)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the route
            return probe.getsockname()[0]
    except OSError:
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--host", default="0.0.0.0", help="0.0.0.0 lets a phone on the network in")
    args = parser.parse_args()
    try:
        server = start(args.folder, args.host, args.port, log_requests=True)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port}: {error.strerror} (try PORT=...)")
    print(f"Tumbleway is served at http://127.0.0.1:{args.port}/")
    address = lan_address()
    if args.host == "0.0.0.0" and address:
        print(f"From a phone on the same network: http://{address}:{args.port}/")
        print("(Over plain http from another machine the game plays, but browsers keep full screen's")
        print(" landscape lock and tilt for https or localhost.)")
    print("Ctrl+C stops the server.")
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
