#!/usr/bin/python3
"""The browser tests: a headless Chromium with a phone's screen and touch opens the built pages
from a plain static server and does what a player's browser does to them."""
import argparse
import asyncio
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import serve  # noqa: E402  (web/serve.py, the server of make web-play)
from devtools import BrowserError, Chromium, hide_page, phone_profile, show_page, tap  # noqa: E402
from game_in_page import frame_time_figures, game_tests, refused_storage_tests  # noqa: E402
from run_in_page import hidden_run_tests, retry_tests  # noqa: E402
from shop_in_page import shop_tests  # noqa: E402
from tilt_in_page import tilt_tests  # noqa: E402

failures = []


def check(condition, what):
    print(("  ok    " if condition else "  FAIL  ") + what)
    if not condition:
        failures.append(what)


async def eventually(page, expression, timeout=5.0):
    try:
        return bool(await page.wait_for(expression, timeout=timeout))
    except BrowserError:
        return False


async def state(page):
    return await page.evaluate("window.probeState")


async def open_probe(page, base):
    started = time.monotonic()
    await page.send("Page.navigate", url=f"{base}/probe/index.html")
    await page.wait_for("window.probeState && window.probeState.frames > 2", what="the probe's first frames")
    return time.monotonic() - started


async def probe_tests(page, base):
    print("platform probe:")
    await phone_profile(page)
    # A fresh profile: whatever an earlier run stored is gone, so the counts start at zero.
    seconds = await open_probe(page, base)
    print(f"  (page opened to running frames in {seconds:.2f} s)")
    s = await state(page)
    check("WebGL 2.0" in s["glVersion"], f"a WebGL 2 context through SDL ({s['glVersion']})")
    check(await page.evaluate("document.getElementById('loading').classList.contains('hidden')"),
          "the loading panel is gone once the program runs")
    check(s["devicePixelRatio"] == 3, "the device pixel ratio reaches the program")
    check((s["canvasWidth"], s["canvasHeight"]) == (844 * 3, 390 * 3),
          f"the canvas is drawn at device pixels ({s['canvasWidth']}×{s['canvasHeight']})")
    check(s["storageAvailable"] and s["storedTaps"] == 0, "the store opens on the browser's storage")
    check(await page.evaluate("getComputedStyle(document.getElementById('turn-phone')).display") == "none",
          "held in landscape, no turn-your-phone card")

    await tap(page, 400, 200)
    s = await page.wait_for("window.probeState.fingerDowns >= 1 && window.probeState", what="the tap")
    check(s["fingerDowns"] == 1 and s["mousePresses"] == 0,
          f"one tap is one finger press, not also a mouse press ({s['fingerDowns']}, {s['mousePresses']})")
    check(await page.evaluate("tumblewayPage.firstTapDone"), "the first tap runs the page's first-tap steps")
    await page.wait_for("window.probeState.storedTaps === 1 && tumblewayStorage.syncs >= 1 && !tumblewayStorage.busy",
                        timeout=5, what="the first tap saved")
    syncs = await page.evaluate("tumblewayStorage.syncs")
    tapped = time.monotonic()
    await tap(page, 420, 210)
    await page.wait_for("window.probeState.storedTaps === 2", what="two taps in the store")
    await page.wait_for(f"tumblewayStorage.syncs > {syncs} && !tumblewayStorage.busy", timeout=5,
                        what="the second tap saved to IndexedDB")
    saved_after = time.monotonic() - tapped
    check(saved_after <= 1.5, f"a write is saved to IndexedDB within a second ({saved_after:.2f} s)")

    await page.evaluate("window.beforeReload = true")
    await page.send("Page.reload")
    await page.wait_for("!window.beforeReload && window.probeState && window.probeState.frames > 2",
                        what="the reloaded probe")
    s = await state(page)
    check(s["storedTaps"] == 2, f"a reload keeps what was stored ({s['storedTaps']} taps)")

    await page.send("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=12.5, gamma=-20)
    s = await page.wait_for("window.probeState.tiltKnown && window.probeState", what="the device orientation")
    check(abs(s["beta"] - 12.5) < 0.01 and abs(s["gamma"] + 20) < 0.01,
          f"the device orientation reaches the program ({s['beta']}, {s['gamma']})")
    await page.send("DeviceOrientation.clearDeviceOrientationOverride")

    # A notched phone in landscape: its cut-out side and the home bar.
    await page.send("Emulation.setSafeAreaInsetsOverride", insets={"top": 0, "left": 47, "bottom": 21, "right": 47})
    s = await page.wait_for("window.probeState.insets[3] > 0 && window.probeState", what="the safe area")
    check(s["insets"] == [0, 47, 21, 47], f"the page's safe area reaches the program ({s['insets']})")
    await page.send("Emulation.setSafeAreaInsetsOverride", insets={})

    await page.evaluate("history.back()")
    s = await page.wait_for("window.probeState.backPresses >= 1 && window.probeState", what="the back gesture")
    check(s["backPresses"] == 1, "the back gesture is one Back for the program")
    check(await page.evaluate("location.pathname") == "/probe/index.html", "and the page stays")

    await phone_profile(page, 390, 844)
    await page.wait_for("tumblewayPage.portrait", what="portrait")
    check(await page.evaluate("getComputedStyle(document.getElementById('turn-phone')).display") == "flex",
          "held in portrait, the turn-your-phone card shows")
    await phone_profile(page)
    await page.wait_for("!tumblewayPage.portrait", what="landscape again")
    check(await page.evaluate("getComputedStyle(document.getElementById('turn-phone')).display") == "none",
          "back in landscape, the card is gone")



async def hidden_page_tests(page, base):
    # Last in its tab: a page hidden here stays hidden (see hide_page).
    print("the page hidden:")
    await open_probe(page, base)
    await page.wait_for("!tumblewayStorage.busy", what="no save under way")
    syncs = await page.evaluate("tumblewayStorage.syncs")
    await hide_page(page)
    s = await page.wait_for("window.probeState.hiddenEvents >= 1 && window.probeState", timeout=5,
                            what="the program told of the hidden page")
    check(s["hiddenEvents"] == 1, "hiding the page tells the program at once")
    await show_page(page)  # a frozen page's storage callbacks wait for it to thaw
    check(await eventually(page, f"tumblewayStorage.syncs > {syncs}"), "and the storage is saved")


async def capability_tests(page, base):
    print("browsers that cannot run the game:")
    for what, script, expected in [
        ("no WebAssembly", "delete window.WebAssembly;", "does not run WebAssembly"),
        ("no WebGL 2", "const plain = HTMLCanvasElement.prototype.getContext;"
                       "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
                       "  return kind === 'webgl2' ? null : plain.call(this, kind, ...rest); };",
         "has no WebGL 2"),
    ]:
        added = await page.send("Page.addScriptToEvaluateOnNewDocument", source=script)
        await page.send("Page.navigate", url=f"{base}/probe/index.html")
        text = await page.wait_for("!document.getElementById('problem').classList.contains('hidden') && "
                                   "document.getElementById('problem-text').textContent", what=f"the {what} message")
        check(expected in text, f"{what}: the page says so ({text[:60]}…)")
        await page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])


async def all_tests(args, browser, pages, base, game_built):
    page = pages[0]
    await probe_tests(page, base)
    await capability_tests(page, base)
    if game_built:
        await game_tests(page, base, check)
        await retry_tests(page, base, check)
        await shop_tests(page, base, check)
        await tilt_tests(page, base, check)  # in the scheme the shop's settings chose
        await refused_storage_tests(page, base, check)
        await frame_time_figures(page, base, args.desktop_program, args.desktop_display)
    else:
        check(False, f"the game is built into {args.site} (make web)")
    await hidden_page_tests(page, base)
    if game_built:  # in a tab of its own: the first stays hidden
        pages.append(await browser.new_page())
        await phone_profile(pages[-1])
        await hidden_run_tests(pages[-1], base, check)


async def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the folder make web writes")
    parser.add_argument("--probe-site", required=True, help="the platform probe's folder")
    parser.add_argument("--http-port", type=int, default=8231)
    parser.add_argument("--devtools-port", type=int, default=8232)
    parser.add_argument("--desktop-program", help="the desktop build's tumbleway, for its frame-time figure")
    parser.add_argument("--desktop-display", type=int, default=251, help="the X display number of its virtual screen")
    parser.add_argument("--frame-figures-only", action="store_true",
                        help="only the frame times of the page beside the desktop program's (make bench)")
    args = parser.parse_args()
    # One server for both folders: the game at /game/, the probe at /probe/.
    root = tempfile.mkdtemp(prefix="tumbleway-sites-")
    os.symlink(os.path.abspath(args.site), os.path.join(root, "game"))
    os.symlink(os.path.abspath(args.probe_site), os.path.join(root, "probe"))
    server = serve.start(root, "127.0.0.1", args.http_port)
    base = f"http://127.0.0.1:{args.http_port}"
    browser = Chromium(args.devtools_port)
    pages = []
    game_built = os.path.isfile(os.path.join(args.site, "tumbleway.wasm"))
    try:
        pages.append(await browser.open_page())
        page = pages[0]
        if args.frame_figures_only:
            check(game_built, f"the game is built into {args.site} (make web)")
            if game_built:
                await frame_time_figures(page, base, args.desktop_program, args.desktop_display)
        else:
            await all_tests(args, browser, pages, base, game_built)
        print("the whole run:")
        problems = [problem for each in pages for problem in each.problems]
        check(not problems, "no console error, uncaught error or failed request"
              + "".join(f"\n        {problem}" for problem in problems))
    except BrowserError as error:
        failures.append(str(error))
        print(f"  FAIL  {error}")
        for each in pages:
            print("\n".join("        " + line for line in each.console[-20:] + each.problems))
    finally:
        for each in pages:
            await each.close()
        browser.stop()
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        print(f"{len(failures)} browser test(s) failed")
        return 1
    print("browser tests passed")
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
