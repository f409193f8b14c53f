"""Headless Chromium driven over its DevTools protocol, with nothing but the standard library.

The protocol speaks JSON over a WebSocket; Python has no WebSocket client of its own, so
this module carries the small part of RFC 6455 that a local client needs: the opening
handshake, masked text frames out, unmasked frames in (fragments joined, pings answered).

    with HeadlessChromium(work_dir) as browser:
        page = browser.page()
        page.navigate("http://127.0.0.1:8000/doc.htm")
        page.evaluate("document.title")

Scripts given to evaluate() run in the page through the protocol, so they work on a page
that runs no script of its own. A browser that cannot start raises BrowserUnavailable.
"""

import base64
import hashlib
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class BrowserUnavailable(Exception):
    """Chromium is missing or does not start here."""


class DevToolsError(Exception):
    """The browser answered a command with an error, or a script in the page raised."""


class WebSocket:
    _GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

    def __init__(self, host, port, path, timeout):
        self._sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode("ascii")
        request = (
            f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self._sock.sendall(request.encode("ascii"))
        self._pending = b""
        while b"\r\n\r\n" not in self._pending:
            self._pending += self._receive()
        head, self._pending = self._pending.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        if " 101 " not in lines[0] + " ":
            raise DevToolsError(f"WebSocket handshake refused: {lines[0]}")
        accept = base64.b64encode(hashlib.sha1((key + self._GUID).encode()).digest()).decode()
        headers = {k.strip().lower(): v.strip() for k, v in (l.split(":", 1) for l in lines[1:])}
        if headers.get("sec-websocket-accept") != accept:
            raise DevToolsError("WebSocket handshake with a wrong accept key")

    def _receive(self):
        chunk = self._sock.recv(65536)
        if not chunk:
            raise DevToolsError("the browser closed the connection")
        return chunk

    def _read(self, n):
        while len(self._pending) < n:
            self._pending += self._receive()
        data, self._pending = self._pending[:n], self._pending[n:]
        return data

    def _send_frame(self, opcode, payload):
        header = bytearray([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 1 << 16:
            header.append(0x80 | 126)
            header += struct.pack("!H", n)
        else:
            header.append(0x80 | 127)
            header += struct.pack("!Q", n)
        # A client masks every frame it sends.
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i & 3] for i, b in enumerate(payload))
        self._sock.sendall(bytes(header) + mask + masked)

    def send_text(self, text):
        self._send_frame(0x1, text.encode("utf-8"))

    def receive_text(self):
        message = b""
        while True:
            first, second = self._read(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack("!H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack("!Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i & 3] for i, b in enumerate(payload))
            opcode = first & 0x0F
            if opcode == 0x9:  # ping
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise DevToolsError("the browser closed the connection")
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if first & 0x80:
                    return message.decode("utf-8")

    def close(self):
        try:
            self._send_frame(0x8, b"")
        except OSError:
            pass
        self._sock.close()


class DevToolsPage:
    """One page target: commands by id, events kept until someone waits for them."""

    def __init__(self, socket_, timeout):
        self._ws = socket_
        self._timeout = timeout
        self._next_id = 0
        self._events = []

    def call(self, method, params=None):
        self._next_id += 1
        wanted = self._next_id
        self._ws.send_text(json.dumps({"id": wanted, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self._ws.receive_text())
            if message.get("id") == wanted:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            if "method" in message:
                self._events.append(message)

    def wait_event(self, method):
        deadline = time.monotonic() + self._timeout
        while True:
            for i, event in enumerate(self._events):
                if event["method"] == method:
                    return self._events.pop(i)
            if time.monotonic() > deadline:
                raise DevToolsError(f"no {method} within {self._timeout} s")
            message = json.loads(self._ws.receive_text())
            if "method" in message:
                self._events.append(message)

    def navigate(self, url):
        """Opens url and returns once its load event (images included) has fired."""
        self.call("Page.enable")
        self._events.clear()
        result = self.call("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise DevToolsError(f"{url}: {result['errorText']}")
        self.wait_event("Page.loadEventFired")

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (promises awaited), as JSON."""
        result = self.call(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True},
        )
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"script raised: {text}")
        return result["result"].get("value")

    def close(self):
        self._ws.close()


class HeadlessChromium:
    """Debian's chromium in headless mode, with a profile of its own that is removed
    afterwards, and its DevTools endpoint on a free 127.0.0.1 port."""

    START_SECONDS = 30

    def __init__(self, work_dir, timeout=30, window=(1280, 900)):
        self._timeout = timeout
        binary = shutil.which("chromium") or shutil.which("chromium-browser")
        if not binary:
            raise BrowserUnavailable("chromium is not installed (scripts/install-deps.sh installs it)")
        self._profile = tempfile.mkdtemp(prefix="chromium-profile-", dir=work_dir)
        self._log_path = os.path.join(work_dir, "chromium.log")
        arguments = [
            binary,
            "--headless",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-sync",
            "--remote-debugging-address=127.0.0.1",
            "--remote-debugging-port=0",
            f"--user-data-dir={self._profile}",
            f"--window-size={window[0]},{window[1]}",
            "about:blank",
        ]
        # The sandbox refuses to run as root, which is how CI runs the tests.
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        with open(self._log_path, "wb") as log:
            self._process = subprocess.Popen(
                arguments,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=subprocess.STDOUT,
                start_new_session=True,
            )
        try:
            self._port = self._wait_for_port()
        except BaseException:
            self.close()
            raise

    def _wait_for_port(self):
        marker = os.path.join(self._profile, "DevToolsActivePort")
        deadline = time.monotonic() + self.START_SECONDS
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise BrowserUnavailable(
                    f"chromium ended at start-up with status {self._process.returncode}: "
                    + self._log_tail()
                )
            try:
                with open(marker) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except (FileNotFoundError, ValueError):
                pass
            time.sleep(0.1)
        raise BrowserUnavailable(
            f"chromium opened no DevTools port within {self.START_SECONDS} s: " + self._log_tail()
        )

    def _log_tail(self):
        try:
            with open(self._log_path, "rb") as f:
                lines = f.read().decode("utf-8", "replace").strip().splitlines()
            return " | ".join(lines[-3:])
        except OSError:
            return ""

    def page(self):
        """The browser's first page target."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self._port}/json/list", timeout=10) as r:
            targets = json.load(r)
        for target in targets:
            if target.get("type") == "page":
                path = "/devtools/page/" + target["id"]
                return DevToolsPage(WebSocket("127.0.0.1", self._port, path, self._timeout),
                                    self._timeout)
        raise DevToolsError("the browser has no page")

    def close(self):
        if self._process.poll() is None:
            # The browser's helper processes share its session: end them all with it.
            try:
                os.killpg(self._process.pid, signal.SIGTERM)
                self._process.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(self._process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
