"""Gems spent in the shop and a setting changed, by touch, are kept over a reload of the page."""
import asyncio
import json
import os

from devtools import tap
from game_in_page import answer_sign_in, open_game, stored_preferences
from prepared_store import put_store

SKINS = (238, 276)          # on the main menu: Skins, Daily, Backgrounds
SETTINGS = (39, 350)
BACK = (39, 37)             # top left of the shop and the settings
BEACH = (281, 205)          # the second skin of the shop's row
BUY = (340, 272)            # in the purchase question
NEXT_SCHEME = (686, 148)    # the settings' control scheme, one to the right: joystick to tilt
SEEDED_GEMS = 100

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def skin_price(name):
    """The price of a skin in the shop's list of the main menu's content."""
    with open(os.path.join(CONTENT, "scenes", "MainMenu.json"), encoding="utf-8") as file:
        pending = [json.load(file)]
    while pending:
        node = pending.pop()
        if isinstance(node, dict):
            for item in node.get("playerButtons", []):
                if item["name"] == name:
                    return item["price"]
            pending.extend(node.values())
        elif isinstance(node, list):
            pending.extend(node)
    raise KeyError(f"{name} is not in the main menu's shop")


async def shop_tests(page, base, check):
    print("the shop and the settings, kept over a reload:")
    await put_store(page, base, {"EarnedGems": SEEDED_GEMS})
    seen = len(page.console)
    await open_game(page, base)
    await answer_sign_in(page, seen)
    for place in (SKINS, BEACH, BUY, BACK, SETTINGS, NEXT_SCHEME, BACK):
        await tap(page, *place)
        await asyncio.sleep(0.6)
    await page.wait_for("!tumblewayStorage.busy", what="the save")
    await asyncio.sleep(1.2)  # at most a second after the last write, the save has happened
    await open_game(page, base)
    prefs = await stored_preferences(page)
    price = skin_price("SKIN_beach")
    check(prefs.get("EarnedGems") == SEEDED_GEMS - price,
          f"the gems seeded and the price paid are kept ({SEEDED_GEMS} - {price}: {prefs.get('EarnedGems')})")
    check(prefs.get("SKIN_beach") == 1 and prefs.get("SelectedSkin") == "SKIN_beach",
          f"the skin bought is kept, owned and selected ({prefs.get('SKIN_beach')}, {prefs.get('SelectedSkin')})")
    check(prefs.get("ControlType") == 1, f"the control scheme changed is kept ({prefs.get('ControlType')})")
