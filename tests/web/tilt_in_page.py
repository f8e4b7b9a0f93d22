"""The tilt scheme steered by the device's orientation, as the browser reports it. The ball is found
in the page's picture by its blue: the camera follows it with a lag, so a ball rolling to one side
shows on that side of the screen for a moment."""
import asyncio
import time

from run_in_page import picture, start_run

# A phone in landscape held as the tilt scheme's resting hold (tipped 30° towards the player), and
# rolled to either side about its long edge.
RESTING = {"alpha": 0, "beta": 0, "gamma": -30}
ROLLED = 25             # degrees of beta; positive rolls right
SHIFT = 40              # CSS pixels the ball must move on the screen for a side roll to count
HUD_BOTTOM = 60         # the top strip's gem counter and pause button are not the ball


def ball_x(image):
    """The middle of the ball's blue on the screen, or None where no ball shows."""
    pixels = image.load()
    xs = [x for y in range(HUD_BOTTOM, image.height, 2) for x in range(0, image.width * 5 // 6, 2)
          if pixels[x, y][2] > pixels[x, y][0] + 80 and pixels[x, y][2] > pixels[x, y][1] + 40]
    return sum(xs) / len(xs) if len(xs) > 50 else None


def spread(xs):
    return f"{min(xs):.0f} to {max(xs):.0f}" if xs else "no ball seen"


async def lean(page, beta):
    await page.send("DeviceOrientation.setDeviceOrientationOverride", **dict(RESTING, beta=beta))


async def ball_course(page, seconds, moved):
    """Ball positions on the screen for a while, until `moved(x)` says it has gone far enough."""
    seen = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        x = ball_x(await picture(page))
        if x is not None:
            seen.append(x)
            if moved(x):
                break
        await asyncio.sleep(0.05)
    return seen


async def tilt_tests(page, base, check):
    print("the tilt scheme, steered by the device's orientation:")
    try:
        for side, beta in (("right", ROLLED), ("left", -ROLLED)):
            await lean(page, 0)
            await start_run(page, base)
            start = ball_x(await picture(page))
            if start is None:
                check(False, "the ball shows at the start of a run")
                return
            held = await ball_course(page, 1.0, lambda x: abs(x - start) > SHIFT)
            check(held and all(abs(x - start) <= SHIFT for x in held),
                  f"held still, the ball stays on its line (from {start:.0f}: {spread(held)})")
            await lean(page, beta)
            sign = 1 if beta > 0 else -1
            rolled = await ball_course(page, 1.5, lambda x: sign * (x - start) > SHIFT)
            check(rolled and sign * (rolled[-1] - start) > SHIFT,
                  f"rolled {side}, the ball rolls {side} (from {start:.0f}: {spread(rolled)})")
    finally:
        await page.send("DeviceOrientation.clearDeviceOrientationOverride")
