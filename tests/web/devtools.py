"""A small DevTools-protocol client of ours: serves a folder on 127.0.0.1, starts Debian's chromium
headless on it and drives one page (input, touch, screenshots, page scripts). Needs Debian's
python3-websocket (run with /usr/bin/python3)."""
import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class _Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load is a cold one: nothing is kept between the test's pages but what the game stores.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class Server:
    """Serves `folder` on 127.0.0.1 at a free port."""

    def __init__(self, folder):
        handler = functools.partial(_Quiet, directory=folder)
        self.httpd = _Server(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Fault(Exception):
    pass


# WebGL drawn by the processor (SwiftShader through ANGLE), the page composited in software: what the tests run.
SOFTWARE_COMPOSITING = ["--disable-gpu", "--enable-unsafe-swiftshader", "--use-gl=angle", "--use-angle=swiftshader"]
# The same WebGL with the page composited on the "GPU" (SwiftShader too): the canvas stays a GPU texture from
# the game's drawing to the screen, as in a browser on a machine with a GPU (chrome://gpu says "Compositing:
# Hardware accelerated").
GPU_COMPOSITING = ["--enable-unsafe-swiftshader", "--use-gl=angle", "--use-angle=swiftshader", "--ignore-gpu-blocklist"]


class Browser:
    """Headless chromium with one page, driven over the DevTools protocol."""

    def __init__(self, width, height, profile=None, chromium="chromium", autoplay=True,
                 gpu=SOFTWARE_COMPOSITING):
        self.own_profile = profile is None
        self.profile = profile or temp_profile()
        args = [shutil.which(chromium) or chromium, "--headless=new"] + list(gpu) + [
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--mute-audio",
                # Sound may start without a player's gesture, unless the test is of that gesture.
                "--autoplay-policy=" + ("no-user-gesture-required" if autoplay else "document-user-activation-required"),
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)  # an earlier browser's on the same profile
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                self.close()
                raise Fault("chromium did not start")
            time.sleep(0.05)
        self.port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10))
        self.page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                       mobile=False)

    def __getattr__(self, name):  # the first tab's calls, on the browser itself
        page = self.__dict__.get("page")
        if page is None:
            raise AttributeError(name)
        return getattr(page, name)

    def attach(self, target_id):
        """A page of its own for another tab of this browser."""
        deadline = time.time() + 10
        while time.time() < deadline:
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10))
            for t in targets:
                if t.get("id") == target_id and t.get("webSocketDebuggerUrl"):
                    return Page(t["webSocketDebuggerUrl"])
            time.sleep(0.1)
        raise Fault("no tab %s" % target_id)

    def close(self):
        try:
            if "page" in self.__dict__:
                self.page.ws.close()
        finally:
            if self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)


def temp_profile():
    """A browser profile folder to share between browsers started one after the other."""
    return tempfile.mkdtemp(prefix="deephaul-web-")


class Page:
    """One tab, driven over its DevTools connection."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.events = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        # A headless tab never has the focus a player's tab has; without it the game would pause.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    # ---- the protocol
    def _handle(self, msg):
        method = msg.get("method")
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.append(text)
        elif method == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
        elif method == "Page.javascriptDialogOpening":
            # A page left while a save is on its way asks first; the tests wait for their saves and go on.
            self.next_id += 1
            self.ws.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                     "params": {"accept": True}}))
            self.events.append(msg)
        elif method:
            self.events.append(msg)

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my:
                if "error" in msg:
                    raise Fault("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self._handle(msg)

    def pump(self, seconds):
        """Lets the page run for `seconds`, keeping its console lines."""
        end = time.time() + seconds
        while time.time() < end:
            self.ws.settimeout(max(0.01, end - time.time()))
            try:
                self._handle(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                break
        self.ws.settimeout(60)

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise Fault("page script failed: %s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def wait_for(self, expression, timeout, what=None):
        end = time.time() + timeout
        while time.time() < end:
            value = self.eval(expression)
            if value:
                return value
            self.pump(0.05)
        raise Fault("timed out after %.0f s waiting for %s" % (timeout, what or expression))

    # ---- the page
    def add_script(self, source):
        """Runs `source` in every document this tab opens from now on, before the page's own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def open(self, url, timeout=30):
        """Navigates and waits for the new document (the old one is marked, so it is not mistaken for it)."""
        self.eval("window.__deephaul_left = true")
        self.call("Page.navigate", url=url)
        self.wait_for("!window.__deephaul_left && document.readyState !== 'loading'", timeout, "the page " + url)

    def reload(self, timeout=30):
        self.eval("window.__deephaul_left = true")
        self.call("Page.reload", ignoreCache=True)
        self.wait_for("!window.__deephaul_left && document.readyState !== 'loading'", timeout, "the reloaded page")

    def set_size(self, width, height, scale=1, touch=False):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=touch, screenWidth=width, screenHeight=height)
        self.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)

    def screenshot(self, path, css_size=None, scale=1.0):
        """A PNG of the page; with css_size (w, h) at `scale` device pixels per CSS pixel."""
        params = {"format": "png"}
        if css_size:
            params["clip"] = {"x": 0, "y": 0, "width": css_size[0], "height": css_size[1], "scale": scale}
        data = self.call("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    # ---- input
    def key(self, key, code, key_code, text=None):
        base = {"key": key, "code": code, "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code}
        down = dict(base, type="keyDown")
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", **dict(base, type="keyUp"))

    def type_text(self, text):
        for ch in text:
            code = ("Key" + ch.upper()) if ch.isalpha() else ("Digit" + ch if ch.isdigit() else "")
            key_code = ord(ch.upper()) if ch.isalnum() else 0
            if ch == "@":
                code, key_code = "Digit2", 50
            elif ch == ".":
                code, key_code = "Period", 190
            self.key(ch, code, key_code, text=ch)

    def press(self, name):
        keys = {"Enter": ("Enter", 13, "\r"), "Tab": ("Tab", 9, None), "Escape": ("Escape", 27, None),
                "ArrowDown": ("ArrowDown", 40, None), "ArrowUp": ("ArrowUp", 38, None),
                "ArrowLeft": ("ArrowLeft", 37, None), "ArrowRight": ("ArrowRight", 39, None),
                " ": ("Space", 32, " "), "Backspace": ("Backspace", 8, None)}
        code, key_code, text = keys[name]
        self.key(name, code, key_code, text)

    def key_down(self, key, code, key_code):
        self.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=key_code)

    def key_up(self, key, code, key_code):
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=key_code)

    def click(self, x, y):
        for t in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=t, x=x, y=y, button="left", clickCount=1)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y), ...] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.pump(0.08)
        self.touch("touchEnd", [])

