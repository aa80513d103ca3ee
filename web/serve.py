#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 for playing and testing it in a browser.

usage: serve.py BUILD_FOLDER GAMES_FOLDER [PORT]

The build folder is served at the root; /games/ is served from the source tree's games
folder, so a scene or replay edited there needs no rebuild. Below a game's feeds/ folder
the server answers as the game's own sample-feed server does: /a/b also finds a/b.json, and
"${samples}" in a JSON file reads as the feeds' own address on this server. Nothing outside
the two folders is served. A PORT of 0 (the default: 8080) takes any free port.
"""

import http.server
import pathlib
import sys
import urllib.parse

SAMPLES = b"${samples}"


class Handler(http.server.SimpleHTTPRequestHandler):
    build = None
    games = None

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".svg": "image/svg+xml",
        ".replay": "text/plain",
    }

    def target(self, path):
        """The file a request path names, or None when it lies outside both folders."""
        relative = urllib.parse.unquote(urllib.parse.urlsplit(path).path).lstrip("/")
        root = self.build
        if relative == "games" or relative.startswith("games/"):
            root, relative = self.games, relative[len("games"):].lstrip("/")
        target = (root / relative).resolve()
        if target != root and root not in target.parents:
            return None
        return target

    def translate_path(self, path):
        target = self.target(path)
        if target is None:
            return str(self.build / "outside")  # never reached: send_head refuses first
        if not target.exists() and "/feeds/" in "/" + path.lstrip("/"):
            with_json = target.with_name(target.name + ".json")
            if with_json.is_file():
                return str(with_json)
        return str(target)

    def send_head(self):
        if self.target(self.path) is None:
            self.send_error(404, "File not found")
            return None
        path = pathlib.Path(self.translate_path(self.path))
        in_feeds = "/feeds/" in urllib.parse.urlsplit(self.path).path
        if not (in_feeds and path.suffix == ".json" and path.is_file()):
            return super().send_head()
        feeds_path = urllib.parse.urlsplit(self.path).path
        feeds_path = feeds_path[: feeds_path.index("/feeds/") + len("/feeds")]
        base = "http://%s%s" % (self.headers.get("Host", "127.0.0.1"), feeds_path)
        body = path.read_bytes().replace(SAMPLES, base.encode())
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Body(body)

    def end_headers(self):
        # A fresh build is always what the browser gets.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # the sample spreadsheets' addresses carry a key: requests are not logged


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().splitlines()[2])
    Handler.build = pathlib.Path(sys.argv[1]).resolve()
    Handler.games = pathlib.Path(sys.argv[2]).resolve()
    port = int(sys.argv[3]) if len(sys.argv) == 4 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print("serving the game at http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
