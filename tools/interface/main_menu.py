# Writes the main menu: content/scenes/MainMenu.json (screens, dialogs, shop lists) and the two
# shop button templates content/templates/UI/SkinButton.json and UI/BackgroundButton.json.
#   python3 tools/interface/main_menu.py content
# The shop lists are the tables SKINS and BACKGROUNDS below: a new background is one line there
# (plus its scene in content/project.json and its icon from shop_icons.py).
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from interface import (INK, SOFT, BLUE, GREEN, ORANGE, GREY, PANEL, TRACK, rect, at, FILL, node, text, image,
                       call as _call, animator, label, icon, button, slider, toggle, row_label, dim, card,
                       focus_frame, general_settings)

ROOT = "Menu"
C = ROOT + "/Canvas"
RED = "#f03e3e"
PILL = "#14244dB3"
LIGHT = "#edf2ff"

# name, icon, price, free: the skins in shop order (the first is the default and free).
SKINS = [
    ("SKIN_earth", "shop/skin_earth", 0, True),
    ("SKIN_beach", "shop/skin_beach", 30, False),
    ("SKIN_moon", "shop/skin_moon", 60, False),
    ("SKIN_glass", "shop/skin_glass", 120, False),
    ("SKIN_chrome", "shop/skin_chrome", 200, False),
    ("SKIN_burning", "shop/skin_burning", 350, False),
]
# name (the game scene), icon, price, free: the backgrounds in shop order (the first is free).
BACKGROUNDS = [
    ("Meadow", "shop/bg_Meadow", 0, True),
    ("Desert", "shop/bg_Desert", 150, False),
    ("Winter", "shop/bg_Winter", 300, False),
    ("Storm", "shop/bg_Storm", 500, False),
]

def call(method, argument=None, target=ROOT):
    return _call(method, target, argument)

def quiet(n):
    # For buttons whose operation plays the click itself.
    n["components"] = [c for c in n["components"] if c["type"] != "ClickSound"]
    return n

def pill_button(name, r, method, argument, color, caption, sprite=None, size=34, click=False):
    b = button(name, r, [call(method, argument)], color, caption, sprite, size, radius=r["sizeDelta"][1] / 2)
    return b if click else quiet(b)

def round_button(name, r, method, argument, color, sprite, click=False, text_color="#ffffff"):
    b = button(name, r, [call(method, argument)], color, sprite=sprite, shape="Circle", text_color=text_color)
    return b if click else quiet(b)

def header(title):
    # Back to home on the left, the screen's title in the middle.
    return [round_button("BackButton", at([0, 1], [28, -24], [88, 88], [0, 1]), "MainMenuManager.changeMenu", 0, PILL,
                         "arrow_left"),
            label("Title", at([0.5, 1], [0, -26], [700, 84], [0.5, 1]), title, 64, "#ffffff", outline=4)]

def screen(name, children, active=False, comps=None):
    return node(name, FILL, comps, children=children, active=active)

def hint(s, y=120):
    # Above the menu banner, which takes the bottom middle of the screen (92 units high at 4:3
    # and 21:9, more on squarer windows).
    return label("Hint", at([0.5, 0], [0, y], [1000, 40], [0.5, 0]), s, 28, "#ffffff", "Quicksand-Medium", outline=2)

# ---------------------------------------------------------------- backdrop
backdrop = node("Backdrop", FILL, [image("#5ea9ee", raycast=False)], [
    node("Hill", at([0.5, 0], [-300, -520], [1500, 800], [0.5, 0]), [image("#7fb35c", "Circle", raycast=False)]),
    node("HillFar", at([0.5, 0], [520, -600], [1400, 820], [0.5, 0]), [image("#6aa04d", "Circle", raycast=False)]),
])

# ---------------------------------------------------------------- home
H = C + "/Home"
def counter(name, r, caption, dec, unit, sprite=None, color="#ffffff"):
    kids = [node("Pill", FILL, [image(PILL, "RoundedRect", r["sizeDelta"][1] / 2, raycast=False)])]
    if sprite:
        kids.append(icon("Icon", at([0, 0.5], [40, 0], [52, 52], [0.5, 0.5]), sprite))
    else:
        kids.append(label("Caption", at([0, 0.5], [24, 0], [90, 40], [0, 0.5]), caption, 26, "#ffd43b", align="MiddleLeft"))
    kids.append(node("Value", rect([0, 0], [1, 1], [0, 0.5], [78 if sprite else 110, 0], [-(96 if sprite else 128), 0]), [
        text("0", 40, color, "Quicksand-Bold", "MiddleLeft"),
        {"type": "AudioSource", "clip": "audio/count_tick.wav", "output": "SFX", "volume": 0.4, "ignoreListenerPause": True},
        {"type": "AnimatedNumber", "dec": dec, "unit": unit, "startDelay": 0.4}]))
    return node(name, r, children=kids)

def reward_button():
    # "Watch a video, get 30 gems": a play sign, the caption, and the gems it brings. Sized by its
    # own rect (a stretched rect has no height to take the corners and icons from).
    w, h = 300, 104
    return node("RewardButton", at([0.5, 0.5], [0, 0], [w, h]), [
        image("#ae3ec9", "RoundedRect", h / 2), {"type": "Button", "onClick": [call("MainMenuManager.ShowRewardAd")]}], [
        node("PlayBadge", at([0, 0.5], [56, 0], [72, 72], [0.5, 0.5]), [image("#ffffff40", "Circle", raycast=False)], [
            icon("Icon", at([0.5, 0.5], [4, 0], [40, 40]), "play")]),
        label("Caption", at([0, 0.5], [104, 22], [180, 32], [0, 0.5]), "Watch a video", 24, "#ffffff", "Quicksand-Bold",
              "MiddleLeft"),
        label("Amount", at([0, 0.5], [104, -16], [84, 48], [0, 0.5]), "+30", 40, "#ffffff", "Quicksand-Bold", "MiddleLeft"),
        icon("Gem", at([0, 0.5], [212, -16], [44, 44], [0.5, 0.5]), "gem")])

TEAL = "#12b886"

def menu_tile(name, x, caption, sprite, color, argument, method="MainMenuManager.changeMenu", click=False):
    return pill_button(name, at([0.5, 0.5], [x, -150], [320, 96], [0.5, 0.5]), method, argument, color, caption, sprite, 32,
                       click)

home = screen("Home", [
    label("Title", at([0.5, 1], [0, -118], [1000, 140], [0.5, 1]), "Tumbleway", 120, "#ffffff", outline=6),
    label("Tagline", at([0.5, 1], [0, -262], [1000, 44], [0.5, 1]), "Roll as far as you can", 34, "#ffffff",
          "Quicksand-Medium", outline=2),
    # Shown only when progress cannot be saved (the data folder is unusable).
    dict(label("UnsavedNote", at([0.5, 1], [0, -40], [600, 40], [0.5, 1]), "Progress is not being saved", 28,
               "#ffd43b", "Quicksand-Bold", "MiddleCenter", outline=3), active=False),
    counter("Best", at([0, 1], [28, -24], [330, 72], [0, 1]), "BEST", 100, "m"),
    pill_button("PlayButton", at([0.5, 0.5], [0, -24], [380, 124], [0.5, 0.5]), "MainMenuManager.StartGame",
                BACKGROUNDS[0][0], GREEN, "Play", "play", 56, click=True),
    menu_tile("SkinsButton", -340, "Skins", "ball", ORANGE, 1),
    # Today's course, the same for everyone all day, in the first background; its best under it.
    menu_tile("DailyButton", 0, "Daily", "calendar", TEAL, BACKGROUNDS[0][0], "MainMenuManager.StartDaily", click=True),
    label("DailyBest", at([0.5, 0.5], [0, -218], [300, 36], [0.5, 0.5]), "", 26, "#ffffff", "Quicksand-Bold", outline=2),
    menu_tile("BackgroundsButton", 340, "Backgrounds", "landscape", BLUE, 2),
    # A column in the corner: a row along the bottom would run under the banner on narrower screens.
    round_button("SettingsButton", at([0, 0], [28, 28], [88, 88], [0, 0]), "MainMenuManager.changeMenu", 3, PILL,
                 "settings"),
    round_button("InfoButton", at([0, 0], [28, 132], [88, 88], [0, 0]), "MainMenuManager.changeMenu", 4, PILL, "info"),
    round_button("LeaderboardButton", at([0, 0], [28, 236], [88, 88], [0, 0]), "MainMenuManager.OpenLeaderboard", None,
                 PILL, "trophy", click=True),
    quiet(button("QuitButton", at([1, 0], [-28, 28], [88, 88], [1, 0]), [call("MainMenuManager.AskQuit")], PILL,
                 sprite="quit", shape="Circle")),
    # The rewarded offer waits off screen until the ad placement brings it in.
    node("RewardOffer", at([1, 0.5], [360, -24], [300, 104], [1, 0.5]), [
        animator(duration=0.6, AnimatePosition=True, startPosition=[360, -24, 0], endPosition=[-28, -24, 0])], [
        reward_button()]),
], active=True, comps=[{"type": "UnsavedProgressNote", "note": H + "/UnsavedNote"}])

wallet = counter("Wallet", at([1, 1], [-28, -24], [230, 72], [1, 1]), None, 1, "", sprite="gem")

# ---------------------------------------------------------------- shops
def shop_list(name, height, content_width, layout):
    me = C + "/" + name + "/List"
    return node("List", at([0.5, 0.5], [0, -20], [1200, height]), [
        image("#ffffff26", "RoundedRect", 36, raycast=True),
        {"type": "ScrollList", "content": me + "/Content"}], [
        node("Content", at([0, 0.5], [0, 0], [content_width, height], [0, 0.5]), [layout])])

skins = screen("Skins", header("Skins") + [
    shop_list("Skins", 300, 170 * (len(SKINS) + 1), {"type": "RowLayout", "padding": 95, "spacing": 20}),
    hint("Tap a skin to roll with it. Locked skins are bought with gems."),
])
backgrounds = screen("Backgrounds", header("Backgrounds") + [
    shop_list("Backgrounds", 300, 400, {"type": "RowLayout", "padding": 30, "spacing": 30, "fitWidth": True}),
    hint("Tap a background to play in it."),
])

# ---------------------------------------------------------------- settings
S = C + "/Settings/Card"
GEN = S + "/General"
SCH = S + "/Scheme"
JOY = SCH + "/JoystickOptions"
TILT = SCH + "/TiltOptions"
CONTROLS = ROOT + "/Controls"
settings = screen("Settings", header("Settings") + [
    node("Card", at([0.5, 0.5], [0, -52], [1160, 588]), children=[
        node("Shadow", rect([0, 0], [1, 1], [0.5, 0.5], [0, -8], [12, 12]), [image("#0d1a3a38", "RoundedRect", 46, raycast=False)]),
        node("Face", FILL, [image(PANEL, "RoundedRect", 40, raycast=True)]),
        node("Divider", at([0.5, 1], [0, -40], [4, 360], [0.5, 1]), [image("#e3e8f7", "RoundedRect", 2, raycast=False)]),
        node("General", at([0, 1], [56, -36], [480, 420], [0, 1]), children=general_settings(GEN, ROOT)),
        node("Scheme", at([1, 1], [-56, -36], [480, 420], [1, 1]), children=[
            row_label("ControlsLabel", 0, "Controls", w=480),
            button("LeftArrow", at([0, 1], [0, -84], [72, 72], [0, 1]), [call("SettingsManager.ControlTypeShiftLeft")], LIGHT,
                   sprite="arrow_left", text_color=BLUE),
            node("Picture", at([0.5, 1], [0, -44], [200, 150], [0.5, 1]), [
                image("#ffffff", "Rectangle", sprite="ui/scheme_joystick", raycast=False, aspect=True)]),
            button("RightArrow", at([1, 1], [0, -84], [72, 72], [1, 1]), [call("SettingsManager.ControlTypeShiftRight")], LIGHT,
                   sprite="arrow_right", text_color=BLUE),
            node("JoystickOptions", at([0, 1], [0, -200], [480, 200], [0, 1]), children=[
                label("Name", at([0.5, 1], [0, 0], [480, 30], [0.5, 1]), "Joystick", 26, BLUE),
                row_label("OpacityLabel", -38, "Opacity", w=170),
                slider(JOY, "OpacitySlider", at([1, 1], [0, -30], [300, 56], [1, 1]), 0.25, 0.05, 1.0,
                       [call("PlayerController_Joystick.ChangeOpaque", target=CONTROLS + "/Joystick Controls")]),
                row_label("SizeLabel", -100, "Size", w=170),
                slider(JOY, "SizeSlider", at([1, 1], [0, -92], [300, 56], [1, 1]), 1.0, 0.6, 1.6,
                       [call("PlayerController_Joystick.ChangeJoystickScale", target=CONTROLS + "/Joystick Controls")]),
                row_label("DynamicLabel", -162, "Follow finger", w=260),
                toggle(JOY, "DynamicToggle", at([1, 1], [0, -154], [200, 56], [1, 1]), False,
                       [call("PlayerController_Joystick.ChangeIsDynamic", target=CONTROLS + "/Joystick Controls")]),
            ]),
            node("TiltOptions", at([0, 1], [0, -200], [480, 200], [0, 1]), active=False, children=[
                label("Name", at([0.5, 1], [0, 0], [480, 30], [0.5, 1]), "Tilt", 26, BLUE),
                row_label("SensitivityLabel", -38, "Sensitivity", w=170),
                slider(TILT, "SensitivitySlider", at([1, 1], [0, -30], [300, 56], [1, 1]), 3.0, 1.0, 6.0,
                       [call("PlayerController_Acceleration.ChangeAcceleration", target=CONTROLS + "/Tilt Controls")]),
                button("CalibrateButton", at([0, 1], [0, -112], [232, 64], [0, 1]),
                       [call("PlayerController_Acceleration.Calibrate", target=CONTROLS + "/Tilt Controls")], BLUE,
                       "Calibrate", size=28, radius=32),
                button("ClearButton", at([1, 1], [0, -112], [232, 64], [1, 1]),
                       [call("PlayerController_Acceleration.ClearCalibration", target=CONTROLS + "/Tilt Controls")], LIGHT,
                       "Clear", size=28, radius=32, text_color=BLUE),
            ]),
        ]),
        button("ResetButton", at([0.5, 0], [-170, 28], [300, 72], [0.5, 0]), [call("SettingsManager.ResetSettings")], LIGHT,
               "Reset settings", "retry", 28, radius=36, text_color=BLUE),
        quiet(button("ClearProgressButton", at([0.5, 0], [170, 28], [300, 72], [0.5, 0]),
                     [call("MainMenuManager.AskClearProgress")], RED, "Clear progress", "trash", 28, radius=36)),
    ]),
])

# ---------------------------------------------------------------- info
LINKS = [
    ("SdlLink", "SDL", "https://www.libsdl.org"),
    ("BulletLink", "Bullet Physics", "https://pybullet.org"),
    ("OpenAlLink", "OpenAL Soft", "https://openal-soft.org"),
    ("SqliteLink", "SQLite", "https://sqlite.org"),
]
CREDITS = ("Steer the ball along an endless course, pick up gems and spend them on skins "
           "and backgrounds. Every sound and tune is synthesised by the game itself; the "
           "interface font is Quicksand.")
info = screen("Info", header("About") + [
    node("Card", at([0.5, 0.5], [0, -50], [1000, 500]), children=[
        node("Face", FILL, [image(PANEL, "RoundedRect", 40, raycast=True)]),
        label("Name", at([0.5, 1], [0, -28], [900, 64], [0.5, 1]), "Tumbleway", 54, INK),
        label("Credits", at([0.5, 1], [0, -100], [880, 150], [0.5, 1]), CREDITS, 30, SOFT, "Quicksand-Medium"),
        label("BuiltWith", at([0.5, 1], [0, -262], [880, 40], [0.5, 1]), "Built with", 28, SOFT),
    ] + [button(name, at([0.5, 0], [-345 + i * 230, 60], [210, 80], [0.5, 0]), [call("MainMenuManager.openLink", url)],
                BLUE, caption, size=28, radius=40) for i, (name, caption, url) in enumerate(LINKS)]),
])

# ---------------------------------------------------------------- loading
loading = screen("Loading", [
    node("Shade", FILL, [image("#22345e", raycast=True)]),
    label("Caption", at([0.5, 0.5], [0, -90], [800, 80], [0.5, 0.5]), "Loading…", 56, "#ffffff"),
    node("Spinner", at([0.5, 0.5], [0, 40], [110, 110]), [
        image("#ffffff", sprite="ui/retry", raycast=False, aspect=True),
        animator(playOnEnable=True, duration=1.0, smooth=False, AnimateRotation=True, startRotation=[0, 0, 0],
                 endRotation=[0, 0, -360], next=C + "/Loading/Spinner")]),
])

# ---------------------------------------------------------------- dialogs
def dialog(name, title, message, buttons, extra=None, h=380):
    return node(name, FILL, active=False, children=[
        dim(),
        card("Card", [700, h], [
            label("Title", at([0.5, 1], [0, -30], [620, 70], [0.5, 1]), title, 52, INK),
            label("Message", at([0.5, 1], [0, -104], [620, 100], [0.5, 1]), message, 30, SOFT, "Quicksand-Medium"),
        ] + (extra or []) + buttons)])

def dialog_button(name, x, caption, color, method, argument=None, text_color="#ffffff", click=False):
    b = button(name, at([0.5, 0], [x, 36], [270, 84], [0.5, 0]), [call(method, argument)], color, caption, size=36,
               radius=42, text_color=text_color)
    return b if click else quiet(b)

PD = C + "/PurchaseDialog/Card"
purchase = dialog("PurchaseDialog", "Buy this?", "", h=440, buttons=[
    # The confirm button's listeners are set by code each time the dialog opens.
    node("BuyButton", at([0.5, 0], [-150, 36], [270, 84], [0.5, 0]), [
        image(GREEN, "RoundedRect", 42), {"type": "Button"}, {"type": "ClickSound"}], [label("Label", FILL, "Buy", 36, "#ffffff")]),
    dialog_button("CancelButton", 150, "Cancel", LIGHT, "MainMenuManager.CloseDialogs", text_color=BLUE),
], extra=[
    # The item's picture and its price beside it; the title names it (set by code as the dialog opens).
    node("Picture", at([0.5, 1], [-110, -112], [190, 150], [0.5, 1]), [image("#ffffff", raycast=False, aspect=True)]),
    icon("Gem", at([0.5, 1], [40, -187], [64, 64], [0.5, 0.5]), "gem"),
    node("Price", at([0.5, 1], [80, -187], [200, 80], [0, 0.5]), [text("0", 64, "#c2255c", "Quicksand-Bold", "MiddleLeft")]),
])
nogem = dialog("NoGemDialog", "Not enough gems", "Pick up gems on the course: they are banked when a run ends.", [
    dialog_button("OkButton", 0, "OK", BLUE, "MainMenuManager.CloseDialogs")])
clear = dialog("ClearDialog", "Clear all progress?",
               "Your best score, your gems and everything you bought are lost.", [
    dialog_button("ConfirmButton", -150, "Clear", RED, "MainMenuManager.ClearProgress", click=True),
    dialog_button("CancelButton", 150, "Cancel", LIGHT, "MainMenuManager.CloseDialogs", text_color=BLUE)])
quitd = dialog("QuitDialog", "Quit Tumbleway?", "Your progress is saved.", [
    dialog_button("ConfirmButton", -150, "Quit", RED, "MainMenuManager.QuitGame", click=True),
    dialog_button("CancelButton", 150, "Cancel", LIGHT, "MainMenuManager.CloseDialogs", text_color=BLUE)])
adloading = dialog("AdLoadingMenu", "Loading the video", "The gems come when it has played to the end.", [
    dialog_button("CancelButton", 0, "Cancel", LIGHT, "MainMenuManager.CancelRewardAd", text_color=BLUE)])
adfailed = dialog("AdFailedMenu", "No video now", "The video could not be loaded. Try again later.", [
    dialog_button("RetryButton", -150, "Retry", BLUE, "MainMenuManager.ShowRewardAd"),
    dialog_button("CancelButton", 150, "Cancel", LIGHT, "MainMenuManager.CancelRewardAd", text_color=BLUE)])

focus = focus_frame()

# Scaled so that the whole 1280x720 layout fits every screen shape: from 4:3 to 21:9 nothing
# overlaps and the corners stay clear of the banner.
canvas = node("Canvas", FILL, [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                "expand": True}],
              [backdrop, home, skins, backgrounds, settings, info, wallet, loading,
               purchase, nogem, clear, quitd, adloading, adfailed, focus])

def item(entry):
    name, sprite, price, free = entry
    return {"name": name, "icon": "ui/" + sprite, "price": price, "purchased": free}

menu = {
    "name": ROOT,
    "components": [
        {"type": "MainMenuManager",
         "playerButtonInterval": 170, "BGButtonInterval": 180, "AdIntervalInMinutes": 30,
         "RewardAdBtnAnim": H + "/RewardOffer",
         "playerButtons": [item(s) for s in SKINS],
         "BGButtons": [item(b) for b in BACKGROUNDS],
         "NoGemDialog": C + "/NoGemDialog", "purchaseDialog": C + "/PurchaseDialog",
         "purchaseBtn": PD + "/BuyButton", "purchasePrice": PD + "/Price",
         "purchaseTitle": PD + "/Title", "purchasePicture": PD + "/Picture",
         "ClearDialog": C + "/ClearDialog", "QuitDialog": C + "/QuitDialog",
         "MenuHome": H, "MenuSkin": C + "/Skins", "MenuBG": C + "/Backgrounds", "MenuSettings": C + "/Settings",
         "MenuInfo": C + "/Info", "MenuLoading": C + "/Loading",
         "AdLoadingMenu": C + "/AdLoadingMenu", "AdFailedMenu": C + "/AdFailedMenu",
         "BestScoreText": H + "/Best/Value", "EarnedGemsText": C + "/Wallet/Value", "DailyBestText": H + "/DailyBest",
         "PlayerButtonPrefab": {"template": "UI/SkinButton"}, "BGButtonPrefab": {"template": "UI/BackgroundButton"},
         "playerBtnContent": C + "/Skins/List/Content", "BGBtnContent": C + "/Backgrounds/List/Content"},
        {"type": "SettingsManager",
         "sfxSlider": GEN + "/SfxSlider", "musicSlider": GEN + "/MusicSlider",
         "controllerType": SCH + "/Picture", "FPSLimitDropDown": GEN + "/FpsDropdown",
         "HighResToggle": GEN + "/HighResToggle", "RenderScaleSlider": GEN + "/RenderScaleSlider",
         "GhostToggle": GEN + "/GhostToggle",
         "controllerSettings": [
             {"icon": "ui/scheme_joystick", "controller": CONTROLS + "/Joystick Controls", "SettingsMenu": JOY},
             {"icon": "ui/scheme_tilt", "controller": CONTROLS + "/Tilt Controls", "SettingsMenu": TILT}]},
        # Where the focus lands as each dialog or screen opens: a dialog's default answer (the safe
        # one where the answer loses something), a screen's first control, a shop's first item.
        {"type": "MenuNavigator", "focusFrame": C + "/FocusFrame",
         "firstControls": [PD + "/BuyButton", C + "/NoGemDialog/Card/OkButton", C + "/ClearDialog/Card/CancelButton",
                           C + "/QuitDialog/Card/CancelButton", C + "/AdLoadingMenu/Card/CancelButton",
                           C + "/AdFailedMenu/Card/RetryButton", H + "/PlayButton", C + "/Skins/List/Content",
                           C + "/Backgrounds/List/Content", GEN + "/SfxSlider", C + "/Info/Card/SdlLink"]},
    ],
    "children": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"template": "Scene/Controls"},
        canvas,
    ],
}

scene = {"objects": [
    {"name": "GameManager",
     "components": [{"type": "GameManager", "noiseBumpTexture": "noise_course", "noiseBumpDeepTexture": "noise_fine"}]},
    {"template": "Scene/Audio"},
    {"name": "Ads", "components": [{"type": "MenuAdManager"}]},
    {"name": "Social", "components": [{"type": "SocialManager"}]},
    {"name": "Camera", "position": [0, 2, -6],
     "components": [{"type": "Camera", "clear": 1, "backgroundColor": [0.37, 0.66, 0.93, 1]}]},
    menu,
]}

# ---------------------------------------------------------------- shop buttons
def price_area(y):
    return node("PriceArea", at([0.5, 0], [0, y], [130, 48], [0.5, 0]), [image(PILL, "RoundedRect", 24, raycast=False)], [
        icon("Gem", at([0, 0.5], [26, 0], [34, 34], [0.5, 0.5]), "gem"),
        label("Price", rect([0, 0], [1, 1], [0, 0.5], [46, 0], [-54, 0]), "0", 30, "#ffffff", align="MiddleLeft")])

skin_button = {
    "name": "SkinButton",
    "rect": at([0, 0.5], [0, 0], [150, 250], [0.5, 0.5]),
    "components": [image(PANEL, "RoundedRect", 30), {"type": "Button"}],
    "children": [
        node("Select", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [14, 14]), [image(GREEN, "RoundedRect", 36, raycast=False)], [
            node("Inner", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-14, -14]), [image(PANEL, "RoundedRect", 30, raycast=False)]),
            node("Badge", at([1, 1], [-4, -4], [48, 48], [0.5, 0.5]), [image(GREEN, "Circle", raycast=False)], [
                icon("Check", at([0.5, 0.5], [0, 0], [32, 32]), "check")])], active=False),
        node("Image", at([0.5, 1], [0, -14], [120, 120], [0.5, 1]), [image("#ffffff", raycast=False, aspect=True)]),
        label("Name", at([0.5, 1], [0, -138], [140, 36], [0.5, 1]), "", 26, INK),
        node("Lock", FILL, children=[
            node("Shade", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), [image("#14244d59", "RoundedRect", 30, raycast=False)]),
            icon("LockIcon", at([0.5, 1], [0, -78], [56, 56], [0.5, 0.5]), "lock"),
            price_area(12)]),
    ],
}
bg_button = {
    "name": "BackgroundButton",
    "rect": at([0, 0.5], [0, 0], [340, 240], [0.5, 0.5]),
    "components": [image("#ffffff", "RoundedRect", 30), {"type": "Button"}],
    "children": [
        node("Caption", at([0.5, 1], [0, -12], [300, 48], [0.5, 1]), [
            text("", 34, "#ffffff", "Quicksand-Bold", "MiddleCenter", 3)]),
        node("Lock", FILL, children=[
            node("Shade", FILL, [image("#14244d73", "RoundedRect", 30, raycast=False)]),
            icon("LockIcon", at([0.5, 0.5], [0, 10], [64, 64]), "lock"),
            price_area(18)]),
    ],
}

if __name__ == "__main__":
    out = sys.argv[1]
    def write(path, data):
        with open(os.path.join(out, path), "w") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")
    write("scenes/MainMenu.json", scene)
    write("templates/UI/SkinButton.json", skin_button)
    write("templates/UI/BackgroundButton.json", bg_button)
