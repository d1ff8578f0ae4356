"""A small DevTools-protocol client for headless Chromium, over the browser's debugging pipe.

Chromium started with --remote-debugging-pipe reads commands from its file descriptor 3 and
writes replies and events to descriptor 4, each message one JSON object ended by a NUL.
No port is opened and nothing but the standard library is needed.
"""

import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class DevToolsError(RuntimeError):
    pass


def find_chromium():
    """The browser to test with: $CARROM_CHROMIUM, else chromium on PATH."""
    named = os.environ.get("CARROM_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise DevToolsError("no chromium on PATH (set CARROM_CHROMIUM to the browser to use)")


class Browser:
    """One headless Chromium with a fresh profile, closed (and its profile removed) on exit."""

    def __init__(self, chromium, log_path):
        self.profile = tempfile.mkdtemp(prefix="carrom-chromium-")
        flags = [
            "--headless",
            "--disable-gpu",
            # WebGL2 on the CPU: SwiftShader, which Chromium only uses for WebGL when asked.
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--disable-quic",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--autoplay-policy=user-gesture-required",
            "--user-data-dir=" + self.profile,
            "--remote-debugging-pipe",
        ]
        # Chromium refuses to start as root with its sandbox; nobody else needs it off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def place_pipes():
            # Moved out of the way first, so that neither lands on the other's number.
            reads = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            writes = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(reads, 3)
            os.dup2(writes, 4)

        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(
            [chromium, *flags, "about:blank"],
            stdin=subprocess.DEVNULL,
            stdout=self._log,
            stderr=subprocess.STDOUT,
            preexec_fn=place_pipes,
            pass_fds=(3, 4),
        )
        os.close(to_browser_read)
        os.close(from_browser_write)

        self._next_id = 0
        self._replies = {}
        self._events = []
        self._lock = threading.Condition()
        self._closed = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                with self._lock:
                    if "id" in data:
                        self._replies[data["id"]] = data
                    else:
                        self._events.append(data)
                    self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=60.0):
        """Runs one command and returns its result; a protocol error raises DevToolsError."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._replies:
                if self._closed:
                    raise DevToolsError(f"the browser closed during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError(f"no reply to {method} within {timeout} s")
                self._lock.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise DevToolsError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def events(self, method=None):
        """Every event received so far (of one method, when given)."""
        with self._lock:
            return [e for e in self._events if method is None or e.get("method") == method]

    def close(self):
        try:
            self.send("Browser.close", timeout=10.0)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """A tab of the browser, attached for commands."""

    def __init__(self, browser):
        self.browser = browser
        target = browser.send("Target.createTarget", {"url": "about:blank"})
        self.target_id = target["targetId"]
        attached = browser.send(
            "Target.attachToTarget", {"targetId": self.target_id, "flatten": True}
        )
        self.session = attached["sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(domain + ".enable")

    def send(self, method, params=None, timeout=60.0):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, timeout=60.0, user_gesture=False):
        """The value of a JavaScript expression (awaited when it is a promise); with
        user_gesture, run as if the user had just tapped (pop-ups may open)."""
        result = self.send(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True,
             "userGesture": user_gesture},
            timeout=timeout,
        )
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"{expression}: {text}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=60.0, interval=0.1):
        """Polls until the expression is truthy and returns its value; fails after timeout."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"timed out waiting for {what}")
            time.sleep(interval)

    def touch(self, kind, x=None, y=None):
        """A real touch event: touchStart, touchMove (at CSS pixels x, y) or touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def console(self):
        """What the page wrote to its console so far, one line a message."""
        lines = []
        for event in self.browser.events("Runtime.consoleAPICalled"):
            if event.get("sessionId") != self.session:
                continue
            args = event["params"].get("args", [])
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        for event in self.browser.events("Runtime.exceptionThrown"):
            if event.get("sessionId") == self.session:
                details = event["params"]["exceptionDetails"]
                lines.append("exception: " + str(details.get("exception", {}).get("description")))
        return lines
