"""A run in the page as the player sees it: the game-over panel after a fall, Retry, and the pause
panel when the page is hidden. The panels are read from the page's picture: both are white cards
over the blurred course, and the pause panel's first button is Resume's green."""
import asyncio
import base64
import io
import time

from PIL import Image

from devtools import hide_page, show_page, tap
from game_in_page import PLAY, answer_sign_in, hold_joystick, open_game

RETRY = (422, 302)                  # on the game-over panel: Watch, Retry, Menu
CARD_PATCH = (282, 60, 300, 100)    # inside either card, left of its title, in CSS pixels
CARD_WHITE = (255, 255, 255)
RESUME_SPOTS = [(360, 125), (500, 125)]  # on the pause panel's Resume button
RESUME_GREEN = (55, 178, 77)


async def picture(page):
    """The page as shown, at one pixel per CSS pixel."""
    shot = await page.send("Page.captureScreenshot", format="png",
                           clip={"x": 0, "y": 0, "width": 844, "height": 390, "scale": 1 / 3})
    return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


def card_shown(image):
    colours = image.crop(CARD_PATCH).getcolors()
    return colours is not None and [colour for _, colour in colours] == [CARD_WHITE]


def near(colour, wanted, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def pause_panel_shown(image):
    return card_shown(image) and all(near(image.getpixel(spot), RESUME_GREEN) for spot in RESUME_SPOTS)


async def comes_to_show(page, shown, seconds=3.0):
    """Whether the picture comes to pass `shown` within the time: panels open over a few frames,
    and a hidden page gets few."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if shown(await picture(page)):
            return True
        await asyncio.sleep(0.1)
    return False


async def roll_off_until_card(page, seconds=40):
    """Rolls forwards, past the rails of the course's first stretch, then off the left side until
    a card covers the course; whether one did."""
    deadline = time.monotonic() + seconds
    await hold_joystick(page, 2.0, 0, 1)
    while time.monotonic() < deadline:
        await hold_joystick(page, 1.0, -1, 0.3)
        if card_shown(await picture(page)):
            return True
    return False


async def start_run(page, base):
    seen = len(page.console)
    await open_game(page, base)
    await answer_sign_in(page, seen)
    await tap(page, *PLAY)
    await asyncio.sleep(1.5)


async def retry_tests(page, base, check):
    print("game over and Retry:")
    await start_run(page, base)
    check(not card_shown(await picture(page)), "a run shows the course, no card")
    over = await roll_off_until_card(page)
    check(over and not pause_panel_shown(await picture(page)), "a fall opens the game-over panel, not the pause panel")
    await tap(page, *RETRY)
    await asyncio.sleep(1.5)
    check(not card_shown(await picture(page)), "Retry closes the panel and shows the course")
    check(await roll_off_until_card(page), "and the new run plays to its own fall")


async def hidden_run_tests(page, base, check):
    print("the page hidden mid-run:")
    await start_run(page, base)
    check(not pause_panel_shown(await picture(page)), "the run plays")
    await hide_page(page)
    await show_page(page)  # shown to the protocol again, still hidden to the page: the picture stays
    check(await comes_to_show(page, pause_panel_shown), "hiding the page pauses the run: the pause panel shows")
