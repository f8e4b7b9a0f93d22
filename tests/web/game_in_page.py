"""The game in the page, played with touch alone on a phone's screen. What the game kept is read
from its own store: the page's IndexedDB-backed folder holds the same SQLite files as a desktop's
data folder, copied out and opened here."""
import asyncio
import base64
import os
import shutil
import sqlite3
import statistics
import subprocess
import tempfile
import time

from devtools import BrowserError, tap

# Places on the 844 × 390 screen, in CSS pixels (the layout is anchored to the screen's corners
# and centre, so these hold for this size).
NOT_NOW = (332, 233)       # the sign-in question of the first start
PLAY = (421, 210)
JOYSTICK = (75, 315)
JUMP = (772, 317)


async def stored_preferences(page):
    """The game's preferences as the page holds them now, key by key."""
    folder = tempfile.mkdtemp(prefix="tumbleway-store-")
    try:
        names = await page.evaluate("FS.readdir('/data').filter((n) => n.startsWith('prefs.sqlite'))")
        for name in names:
            data = await page.evaluate(
                f"(() => {{ const bytes = FS.readFile('/data/{name}'); let text = '';"
                f" for (let i = 0; i < bytes.length; i += 8192)"
                f"   text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));"
                f" return btoa(text); }})()")
            with open(os.path.join(folder, name), "wb") as file:
                file.write(base64.b64decode(data))
        with sqlite3.connect(os.path.join(folder, "prefs.sqlite")) as connection:
            return dict(connection.execute("SELECT key, value FROM prefs"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


async def open_game(page, base, query=""):
    started = time.monotonic()
    await page.evaluate("window.beforeOpening = true")
    await page.send("Page.navigate", url=f"{base}/game/index.html{query}")
    await page.wait_for("!window.beforeOpening && typeof tumblewayPage === 'object' && tumblewayPage.framesShown > 2",
                        timeout=30, what="the game's first frames")
    return time.monotonic() - started


async def answer_sign_in(page, seen):
    """Taps "Not now" when the game asked to sign in since console line `seen` (a store without
    the answer asks again)."""
    # The question comes in the menu's first frames.
    await page.wait_for("tumblewayPage.framesShown > 30", what="the menu's first half second")
    if any("showing the sign-in prompt" in line for line in page.console[seen:]):
        await tap(page, *NOT_NOW)
        await asyncio.sleep(0.5)


async def hold_joystick(page, seconds, right, forward):
    """Pushes the joystick (each of right and forward in [-1, 1]) and holds it."""
    x, y = JOYSTICK
    await page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 7}])
    for step in range(1, 6):
        point = {"x": x + 10 * step * right, "y": y - 10 * step * forward, "id": 7}
        await page.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[point])
        await asyncio.sleep(0.05)
    await asyncio.sleep(seconds)
    await page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


async def game_tests(page, base, check):
    print("the game, with touch:")
    seconds = await open_game(page, base)
    print(f"  (opening the page to the menu's first frames: {seconds:.2f} s)")
    check(await page.evaluate("tumblewayStorage.available"), "the game's store is on the browser's storage")
    await answer_sign_in(page, 0)
    await tap(page, *PLAY)
    await asyncio.sleep(1.0)
    before = float((await stored_preferences(page)).get("BestScore", 0) or 0)
    # Forwards with a jump, then off the side of the course, until the fall banks the run.
    await hold_joystick(page, 2.0, 0, 1)
    await tap(page, *JUMP)
    best = None
    deadline = time.monotonic() + 60
    while best is None and time.monotonic() < deadline:
        await hold_joystick(page, 1.0, -1, 0.3)
        stored = float((await stored_preferences(page)).get("BestScore", 0) or 0)
        if stored > before:
            best = stored
    check(best is not None and best > 0, f"rolling forwards scores and the fall banks the run (best {best})")
    await page.wait_for("!tumblewayStorage.busy", what="the save")
    await asyncio.sleep(1.2)  # at most a second after the write, the save has happened
    await open_game(page, base)
    prefs = await stored_preferences(page)
    check(best is not None and float(prefs.get("BestScore", 0)) == best,
          f"a reload keeps the best score ({prefs.get('BestScore')})")


async def refused_storage_tests(page, base, check):
    print("storage refused (a private window):")
    added = await page.send("Page.addScriptToEvaluateOnNewDocument",
                            source="Object.defineProperty(window, 'indexedDB', { value: undefined });")
    try:
        seen = len(page.console)
        await open_game(page, base)
        check(not await page.evaluate("tumblewayStorage.available"), "the page knows it cannot save")
        said = [line for line in page.console[seen:] if "playing without saving" in line]
        check(any("tumbleway:" in line for line in said), "the game plays without saving and says so" + "".join(
            f"\n        {line}" for line in said))
    finally:
        await page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])


async def frame_time_figures(page, base, desktop_program, display):
    """Frame times of a 20 s autopilot run in the page, beside the desktop program's at the same
    size: figures to compare, not a pass or fail."""
    await open_game(page, base, "?autopilot")
    intervals = await page.evaluate("""new Promise((resolve) => {
        const times = [];
        const started = performance.now();
        const step = (now) => {
            times.push(now);
            if (now - started < 20000) requestAnimationFrame(step); else resolve(times);
        };
        requestAnimationFrame(step);
    })""")
    gaps = sorted(b - a for a, b in zip(intervals, intervals[1:]))
    if not gaps:
        raise BrowserError("no frames in the page's autopilot run")
    p50 = statistics.median(gaps)
    p99 = gaps[min(len(gaps) - 1, int(0.99 * len(gaps)))]
    print("frame times, 20 s autopilot at 2532×1170 device pixels:")
    print(f"  page (headless Chromium, SwiftShader): median {p50:.1f} ms, p99 {p99:.1f} ms over {len(gaps)} frames")
    desktop = desktop_frame_times(desktop_program, display)
    if desktop:
        print(f"  desktop program (unpaced, Mesa on Xvfb): median {desktop[0]:.1f} ms, p99 {desktop[1]:.1f} ms")
        print(f"  ratio page/desktop: median {p50 / desktop[0]:.2f}, p99 {p99 / desktop[1]:.2f}")


def desktop_frame_times(program, display):
    if not program or not os.path.isfile(program) or not shutil.which("xvfb-run"):
        print("  desktop program: not measured (no --desktop-program or no xvfb-run)")
        return None
    import json
    with tempfile.TemporaryDirectory(prefix="tumbleway-desktop-") as data:
        run = subprocess.run(
            ["xvfb-run", "-n", str(display), "-s", "-screen 0 2600x1200x24", program, "--autopilot", "--stats",
             "--unpaced", "--seconds", "20", "--size", "2532x1170", "--data-dir", data],
            capture_output=True, text=True, timeout=180)
    for line in reversed(run.stdout.splitlines()):
        if line.startswith("{"):
            figures = json.loads(line)
            if "frame_ms_p50" in figures:
                return figures["frame_ms_p50"], figures["frame_ms_p99"]
    print(f"  desktop program: no figures (status {run.returncode}: {run.stderr.strip()[-200:]})")
    return None
