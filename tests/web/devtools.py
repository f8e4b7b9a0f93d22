"""A small client of Chromium's DevTools protocol over Debian's python3-websockets: starts a
headless Chromium, opens one page and sends commands to it, while keeping every console message,
uncaught error and failed request the page produced."""
import asyncio
import itertools
import json
import shutil
import subprocess
import tempfile
import urllib.request

import websockets


class BrowserError(Exception):
    pass


class Page:
    def __init__(self, socket):
        self._socket = socket
        self._ids = itertools.count(1)
        self._waiting = {}
        self.problems = []  # console errors, uncaught exceptions and failed requests, as text
        self.console = []
        self._reader = asyncio.ensure_future(self._read())

    async def _read(self):
        async for text in self._socket:
            message = json.loads(text)
            if "id" in message:
                future = self._waiting.pop(message["id"], None)
                if future and not future.done():
                    future.set_result(message)
            else:
                self._event(message["method"], message.get("params", {}))

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"])
            self.console.append(f"{params['type']}: {text}")
            if params["type"] in ("error", "assert"):
                self.problems.append(f"console error: {text}")
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            self.problems.append(f"uncaught: {text}")
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.problems.append(f"browser: {params['entry']['text']} {params['entry'].get('url', '')}")
        elif method == "Network.loadingFailed" and not params.get("canceled"):
            self.problems.append(f"request failed: {params.get('errorText')}")
        elif method == "Network.responseReceived" and params["response"]["status"] >= 400:
            self.problems.append(f"request {params['response']['url']}: status {params['response']['status']}")

    async def send(self, method, **params):
        id_ = next(self._ids)
        future = asyncio.get_running_loop().create_future()
        self._waiting[id_] = future
        await self._socket.send(json.dumps({"id": id_, "method": method, "params": params}))
        reply = await asyncio.wait_for(future, 30)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    async def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    async def wait_for(self, expression, timeout=20.0, what=None):
        """Polls until the expression is true; its last value when it is, a BrowserError when not."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        problem = ""
        while True:
            try:
                value = await self.evaluate(expression)
                if value:
                    return value
            except BrowserError as error:  # a page still loading has not made its objects yet
                problem = f" ({error})"
            if loop.time() > deadline:
                raise BrowserError(f"waited {timeout:.0f} s for {what or expression}{problem}"
                                   + "".join(f"\n        {line}" for line in self.console[-5:]))
            await asyncio.sleep(0.05)

    async def close(self):
        self._reader.cancel()
        await self._socket.close()


class Chromium:
    """A headless Chromium on a DevTools port of ours, with a profile folder of its own."""

    def __init__(self, port):
        self.port = port
        self.profile = tempfile.mkdtemp(prefix="tumbleway-chromium-")
        binary = shutil.which("chromium")
        if not binary:
            raise BrowserError("chromium is missing (scripts/install-deps installs it)")
        self.process = subprocess.Popen(
            [binary, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-sandbox", "--mute-audio",
             "--autoplay-policy=user-gesture-required",
             f"--remote-debugging-port={port}", "--remote-debugging-address=127.0.0.1",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _json(self, path, method="GET"):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", method=method)
        with urllib.request.urlopen(request, timeout=5) as answer:
            return json.load(answer)

    async def open_page(self):
        """The page the browser opened with."""
        for _ in range(200):
            if self.process.poll() is not None:
                raise BrowserError(f"chromium stopped at start (status {self.process.returncode})")
            try:
                targets = [t for t in self._json("/json/list") if t["type"] == "page"]
                if targets:
                    break
            except OSError:
                pass
            await asyncio.sleep(0.05)
        else:
            raise BrowserError("chromium did not open its DevTools port")
        return await self._connect(targets[0])

    async def new_page(self):
        """Another tab, with a lifecycle of its own: shown, whatever was done to the first."""
        return await self._connect(self._json("/json/new?about:blank", method="PUT"))

    async def _connect(self, target):
        socket = await websockets.connect(target["webSocketDebuggerUrl"], max_size=64 * 1024 * 1024)
        page = Page(socket)
        for domain in ("Runtime", "Log", "Network", "Page"):
            await page.send(f"{domain}.enable")
        return page

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


async def phone_profile(page, width=844, height=390):
    """A phone held in landscape: 844 × 390 CSS pixels at three device pixels each, touch only."""
    landscape = width > height
    await page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                    mobile=True, screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                                                    "angle": 90 if landscape else 0})
    await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


async def tap(page, x, y):
    point = [{"x": x, "y": y, "id": 1}]
    await page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    await page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


async def hide_page(page):
    # What the browser does when the tab is switched or the phone's screen goes off. A page hidden
    # so stays hidden to the browser (the protocol cannot show it again): hidden pages get no frames.
    await page.send("Page.setWebLifecycleState", state="frozen")


async def show_page(page):
    await page.send("Page.setWebLifecycleState", state="active")
