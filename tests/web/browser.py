"""Headless Chromium driven through the DevTools protocol, with nothing beyond Python's standard
library: a local web server for a folder, the browser with a fresh profile, and a small WebSocket
client for the protocol's messages.

    with Site(folder) as site, Browser() as browser:
        page = browser.open(site.url("index.html"), 960, 640)
        page.evaluate("1 + 1")
"""

import base64
import functools
import http.server
import io
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request


class Failure(Exception):
    pass


# ---- the local server

class _Handler(http.server.SimpleHTTPRequestHandler):
    """Sends FILE.gz in place of FILE, marked as gzip, to a browser that takes it, as a server set
    up for precompressed files does."""
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".js": "text/javascript", ".pack": "application/octet-stream",
                             ".json": "application/json", ".webmanifest": "application/manifest+json"})
    cache = "no-store"

    def log_message(self, *args):
        pass

    def send_head(self):
        if self.server.down:
            # As good as no server: the connection drops without an answer.
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return None
        # A held file is sent only once the test lets it go.
        for word, gate in list(self.server.held.items()):
            if word in self.path:
                gate.wait(120)
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        zipped = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(zipped) and os.path.isfile(path):
            with open(zipped, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return io.BytesIO(body)
        return super().send_head()

    def end_headers(self):
        # Every load of the page must fetch the build as it is now.
        self.send_header("Cache-Control", self.cache)
        super().end_headers()


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    held = {}
    down = False

    def handle_error(self, request, client_address):
        # A reload drops the downloads under way; that is no fault of the page.
        pass


class Site:
    """Serves a folder on 127.0.0.1 on a free port while in a with-block."""

    def __init__(self, folder):
        handler = functools.partial(_Handler, directory=folder)
        self.server = _Server(("127.0.0.1", 0), handler)
        self.server.held = {}
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def down(self):
        """Every request from now on goes unanswered, as with the server gone."""
        self.server.down = True

    def up(self):
        self.server.down = False

    def hold(self, word):
        """Requests whose path has the word wait until release(word)."""
        self.server.held[word] = threading.Event()

    def release(self, word):
        gate = self.server.held.pop(word, None)
        if gate:
            gate.set()

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


# ---- a WebSocket client, as much as the protocol needs

class _Socket:
    def __init__(self, url):
        match = re.match(r"ws://([^/:]+):(\d+)(/.*)", url)
        if not match:
            raise Failure("unexpected DevTools address " + url)
        host, port, path = match.group(1), int(match.group(2)), match.group(3)
        self.sock = socket.create_connection((host, port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        request = ("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, host, port, key))
        self.sock.sendall(request.encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Failure("the browser closed the DevTools connection")
            reply += chunk
        head, self.buffer = reply.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise Failure("DevTools refused the connection: " + head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise Failure("the browser closed the DevTools connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise Failure("the browser closed the DevTools connection")
            if opcode in (0x9, 0xA):
                continue
            message += payload
            if first & 0x80:
                return message.decode()

    def close(self):
        self.sock.close()


# ---- the browser

def chromium_path():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Page:
    """One tab, spoken to through its own DevTools connection."""

    def __init__(self, ws_url):
        self.ws = _Socket(ws_url)
        self.next_id = 0
        self.events = []
        self.console = []
        self.exceptions = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == mine:
                if "error" in message:
                    raise Failure("%s failed: %s" % (method, message["error"]))
                return message.get("result", {})
            self._note(message)

    def _note(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
            self.console.append((message["params"]["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text")))
        elif method:
            self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise Failure("page script failed: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls a page expression until it is truthy; returns its value."""
        end = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > end:
                raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
            time.sleep(0.05)

    def touch(self, kind, x, y):
        """A one-finger touch event at CSS pixel x, y (kind: touchStart, touchMove, touchEnd)."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def close(self):
        self.ws.close()


class Browser:
    """Debian's Chromium, headless, with a fresh profile, for a with-block."""

    def __init__(self, extra_flags=()):
        self.path = chromium_path()
        if not self.path:
            raise Failure("no chromium on PATH (scripts/install-deps installs it)")
        self.profile = tempfile.mkdtemp(prefix="bm-chromium-")
        flags = ["--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--disable-gpu", "--no-default-browser-check"]
        # Chromium's sandbox cannot start as root; as anyone else it stays on.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)
        self.log_path = os.path.join(self.profile, "chromium.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([self.path] + flags + ["about:blank"], stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.port = self._devtools_port()

    def _devtools_port(self):
        end = time.monotonic() + 30
        active = os.path.join(self.profile, "DevToolsActivePort")
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise Failure("chromium exited at start: " + self.log_text())
            if os.path.exists(active):
                with open(active) as f:
                    first = f.readline().strip()
                if first.isdigit():
                    return int(first)
            time.sleep(0.05)
        raise Failure("chromium did not open its DevTools port: " + self.log_text())

    def log_text(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()[-3000:]

    def open(self, url, width, height, scale=1, mobile=False, setup=None):
        """A new tab of the given CSS size and device pixel ratio, with touch, at url; setup(page)
        runs before the page loads."""
        target = self._json("new?about:blank", method="PUT")
        page = Page(target["webSocketDebuggerUrl"])
        page.target = target["id"]
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        if setup:
            setup(page)
        page.call("Page.navigate", url=url)
        return page

    def close(self, page):
        """Closes the tab as a player would."""
        page.close()
        self._json("close/" + page.target)

    def _json(self, path, method="GET"):
        request = urllib.request.Request("http://127.0.0.1:%d/json/%s" % (self.port, path), method=method)
        with urllib.request.urlopen(request, timeout=30) as reply:
            body = reply.read()
        try:
            return json.loads(body)
        except ValueError:
            return body.decode(errors="replace")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
