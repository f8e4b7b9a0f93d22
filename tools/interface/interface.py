# Writes content/templates/Scene/Interface.json: the in-game canvas with HUD, pause, settings,
# count-down and game-over panels, the scene's control schemes and the menus' managers.
import json, sys

ROOT = "Interface"
C = ROOT + "/Canvas"

INK = "#22345e"        # dark text on light panels
SOFT = "#5c6f99"       # secondary text
BLUE = "#4c6ef5"
GREEN = "#37b24d"
ORANGE = "#ff922b"
GREY = "#8d9bbd"
PANEL = "#ffffff"
DIM = "#0d1a3a8c"
OUTLINE = "#14203f99"
TRACK = "#dbe4ff"

def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}

def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pivot or anchor, pos, size)

FILL = rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])

def node(name, r=None, comps=None, children=None, active=None, scale=None):
    n = {"name": name}
    if active is not None: n["active"] = active
    if scale is not None: n["scale"] = scale
    n["rect"] = r or FILL
    if comps: n["components"] = comps
    if children: n["children"] = children
    return n

def text(s, size, color=INK, font="Quicksand-Bold", align="MiddleCenter", outline=0, outline_color=OUTLINE):
    t = {"type": "UiText", "text": s, "fontSize": size, "color": color, "font": font, "alignment": align}
    if outline:
        t["outlineWidth"] = outline
        t["outlineColor"] = outline_color
    return t

def image(color, shape="Rectangle", radius=None, sprite=None, raycast=None, aspect=None):
    i = {"type": "UiImage", "color": color, "shape": shape}
    if radius is not None: i["cornerRadius"] = radius
    if sprite: i["sprite"] = sprite
    if raycast is not None: i["raycastTarget"] = raycast
    if aspect: i["preserveAspect"] = True
    return i

def call(method, target=ROOT, argument=None):
    c = {"target": target, "method": method}
    if argument is not None: c["argument"] = argument
    return c

def animator(**fields):
    a = {"type": "UIAnimator"}
    a.update(fields)
    return a

def label(name, r, s, size, color=INK, font="Quicksand-Bold", align="MiddleCenter", outline=0):
    return node(name, r, [text(s, size, color, font, align, outline)])

def icon(name, r, sprite, color="#ffffff"):
    return node(name, r, [image(color, sprite="ui/" + sprite, raycast=False, aspect=True)])

def button(name, r, calls, color, caption=None, sprite=None, size=34, shape="RoundedRect", radius=None, text_color="#ffffff"):
    h = r["sizeDelta"][1]
    children = []
    if sprite and caption:
        children.append(icon("Icon", at([0, 0.5], [h * 0.55, 0], [h * 0.5, h * 0.5], [0.5, 0.5]), sprite, text_color))
        children.append(label("Label", rect([0, 0], [1, 1], [0.5, 0.5], [h * 0.22, 0], [-h * 0.9, 0]), caption, size, text_color,
                              outline=0))
    elif sprite:
        children.append(icon("Icon", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [h * 0.56, h * 0.56]), sprite, text_color))
    elif caption:
        children.append(label("Label", FILL, caption, size, text_color))
    return node(name, r, [image(color, shape, radius if radius is not None else h / 2),
                          {"type": "Button", "onClick": calls}, {"type": "ClickSound"}], children)

def slider(path, name, r, value, lo=0.0, hi=1.0, calls=None):
    me = path + "/" + name
    return node(name, r, [
        {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
         "fillRect": me + "/FillArea/Fill", "handleRect": me + "/HandleArea/Handle",
         "targetGraphic": me + "/HandleArea/Handle/Knob", "pressedScale": 1.0,
         "onValueChanged": calls or []}], [
        node("Track", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [0, 14]), [image(TRACK, "RoundedRect", 7, raycast=True)]),
        node("FillArea", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [-28, 14]), children=[
            node("Fill", rect([0, 0], [0.5, 1], [0.5, 0.5], [0, 0], [28, 0]), [image(BLUE, "RoundedRect", 7, raycast=False)])]),
        node("HandleArea", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-28, 0]), children=[
            node("Handle", at([0.5, 0.5], [0, 0], [56, 56]), [image("#ffffff00", "Circle", raycast=True)], [
                node("Shadow", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, -2], [40, 40]), [image("#1c2b5a33", "Circle", raycast=False)]),
                node("Knob", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [38, 38]), [image("#ffffff", "Circle", raycast=False)], [
                    node("Dot", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [20, 20]), [image(BLUE, "Circle", raycast=False)])])])])])

def toggle(path, name, r, on, calls):
    me = path + "/" + name
    return node(name, r, [image("#ffffff00", raycast=True),
                          {"type": "Toggle", "isOn": on, "checkmark": me + "/Switch/On", "targetGraphic": me + "/Switch",
                           "onValueChanged": calls}, {"type": "ClickSound"}], [
        node("Switch", at([1, 0.5], [0, 0], [92, 48], [1, 0.5]), [image("#c5cde3", "RoundedRect", 24, raycast=False)], [
            node("Knob", at([0, 0.5], [6, 0], [36, 36], [0, 0.5]), [image("#ffffff", "Circle", raycast=False)]),
            node("On", FILL, [image(GREEN, "RoundedRect", 24, raycast=False)], [
                node("Knob", at([1, 0.5], [-6, 0], [36, 36], [1, 0.5]), [image("#ffffff", "Circle", raycast=False)])])])])

def row_label(name, y, s, x=0, w=420):
    return label(name, at([0, 1], [x, y], [w, 40], [0, 1]), s, 28, SOFT, "Quicksand-Bold", "MiddleLeft")

def general_settings(path, target=ROOT, dropdown_extra=None):
    # The rows of the settings panels' general column, shared by the in-game panel and the main
    # menu's screen. The frame-rate row comes first so that its list opens down over the rows
    # below; a label sits 8 units lower than its 56-unit control to share its middle.
    def row(i):
        return -70 * i
    def to(method):
        return call(method, target)
    dropdown = {"type": "Dropdown", "options": ["60 fps", "30 fps", "40 fps", "45 fps", "50 fps"], "value": 0,
                "captionText": path + "/FpsDropdown/Label", "itemHeight": 56, "chosenColor": "#dbe4ff",
                "itemTextColor": INK, "cornerRadius": 16}
    dropdown.update(dropdown_extra or {})
    dropdown["onValueChanged"] = [to("SettingsManager.changeFPS")]
    return [
        row_label("FpsLabel", row(0) - 10, "Frame rate"),
        node("FpsDropdown", at([1, 1], [0, row(0)], [220, 60], [1, 1]), [
            image("#edf2ff", "RoundedRect", 18), dropdown, {"type": "ClickSound"}], [
            label("Label", rect([0, 0], [1, 1], [0, 0.5], [22, 0], [-70, 0]), "60 fps", 30, BLUE, "Quicksand-Bold", "MiddleLeft"),
            icon("Arrow", at([1, 0.5], [-30, 0], [26, 26], [0.5, 0.5]), "arrow_right", BLUE)]),
        row_label("HighResLabel", row(1) - 8, "High resolution"),
        toggle(path, "HighResToggle", at([1, 1], [0, row(1)], [260, 56], [1, 1]), True, [to("SettingsManager.SetHighRes")]),
        row_label("GhostLabel", row(2) - 8, "Ghost of best run"),
        toggle(path, "GhostToggle", at([1, 1], [0, row(2)], [260, 56], [1, 1]), True, [to("SettingsManager.SetGhost")]),
        row_label("SfxLabel", row(3) - 8, "Sound effects", w=220),
        slider(path, "SfxSlider", at([1, 1], [0, row(3)], [250, 56], [1, 1]), 1.0, calls=[to("SettingsManager.ChangeSFXVolume")]),
        row_label("MusicLabel", row(4) - 8, "Music", w=220),
        slider(path, "MusicSlider", at([1, 1], [0, row(4)], [250, 56], [1, 1]), 0.5,
               calls=[to("SettingsManager.ChangeMusicVolume")]),
        row_label("RenderScaleLabel", row(5) - 8, "Render scale", w=220),
        slider(path, "RenderScaleSlider", at([1, 1], [0, row(5)], [250, 56], [1, 1]), 1.0, 0.5, 1.0,
               [to("SettingsManager.ChangeRenderScale")]),
    ]

def dim(name="Dim"):
    return node(name, FILL, [image(DIM, raycast=True)])

def card(name, size, children, y=0):
    # A soft shadow under the white face; the contents lie on top of both.
    return node(name, at([0.5, 0.5], [0, y], size), [
        animator(playOnEnable=True, duration=0.28, AnimateScale=True, startScale=[0.88, 0.88, 1], endScale=[1, 1, 1])],
        [node("Shadow", rect([0, 0], [1, 1], [0.5, 0.5], [0, -8], [12, 12]), [image("#0d1a3a38", "RoundedRect", 46, raycast=False)]),
         node("Face", FILL, [image(PANEL, "RoundedRect", 40, raycast=True)])]
        + children)

def focus_frame():
    # Drawn around the control that the keyboard or gamepad focus is on (MenuNavigator).
    def bar(name, amin, amax, pivot, size):
        return node(name, rect(amin, amax, pivot, [0, 0], size), [image("#ffd43b", "RoundedRect", 3, raycast=False)])
    return node("FocusFrame", at([0, 0], [0, 0], [100, 100], [0.5, 0.5]), active=False, children=[
        bar("Top", [0, 1], [1, 1], [0.5, 0], [16, 6]), bar("Bottom", [0, 0], [1, 0], [0.5, 1], [16, 6]),
        bar("Left", [0, 0], [0, 1], [1, 0.5], [6, 16]), bar("Right", [1, 0], [1, 1], [0, 0.5], [6, 16])])

# ---------------------------------------------------------------- HUD
HUD = C + "/HUD"
pill = "#14244dB3"
def ghost_marker():
    # A disc with the metres ahead, and a chevron on its rim that the Arrow turns towards the ghost.
    me = HUD + "/GhostMarker/Pointer"
    return node("GhostMarker", FILL, [{"type": "GhostMarker", "pointer": me, "arrow": me + "/Arrow",
                                        "distanceText": me + "/Disc/Distance", "margin": 76}], [
        node("Pointer", at([0, 0], [0, 0], [84, 84], [0.5, 0.5]), active=False, children=[
            node("Arrow", FILL, children=[icon("Chevron", at([0.5, 0.5], [50, 0], [34, 34], [0.5, 0.5]), "arrow_right", "#e7f5ff")]),
            node("Disc", FILL, [image(pill, "Circle", raycast=False)], [
                node("Ring", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-10, -10]), [image("#e7f5ff59", "Circle", raycast=False)]),
                label("Distance", FILL, "0 m", 24, "#ffffff", "Quicksand-Bold")])])])

hud = node("HUD", FILL, children=[
    ghost_marker(),
    node("GemSlot", at([0, 1], [28, -26], [190, 72], [0, 1]), [
        animator(duration=0.45, startDelay=0.35, AnimateScale=True, startScale=[0, 0, 1], endScale=[1, 1, 1])], [
        node("Pill", FILL, [image(pill, "RoundedRect", 36, raycast=False)]),
        icon("Gem", at([0, 0.5], [42, 0], [52, 52], [0.5, 0.5]), "gem"),
        label("Count", rect([0, 0], [1, 1], [0, 0.5], [78, 0], [-90, 0]), "0", 44, "#ffffff", "Quicksand-Bold", "MiddleLeft")]),
    # Score and best sit top right beside the pause button, clear of where the course meets the horizon.
    node("ScoreSlot", at([1, 1], [-128, -14], [300, 96], [1, 1]), [
        animator(duration=0.55, startDelay=0.2, AnimatePosition=True, startPosition=[-128, 140, 0], endPosition=[-128, -14, 0],
                 text=HUD + "/ScoreSlot/Score", startTextColor=[1, 1, 1, 0], endTextColor=[1, 1, 1, 1])], [
        label("Score", FILL, "0.00", 76, "#ffffff", "Quicksand-Bold", "MiddleRight", outline=4)]),
    node("BestSlot", at([1, 1], [-128, -112], [280, 48], [1, 1]), [
        # In from the right edge along its own row: dropping in from above it would cross the score.
        animator(duration=0.5, startDelay=0.5, AnimatePosition=True, startPosition=[320, -112, 0], endPosition=[-128, -112, 0],
                 image=HUD + "/BestSlot/Best/Pill", startImageColor=[0.08, 0.14, 0.3, 0], endImageColor=[0.08, 0.14, 0.3, 0.55])], [
        node("Best", FILL, [
            # The record falls: the best score pops up big and golden and settles back.
            animator(duration=1.2, AnimateScale=True, startScale=[1.45, 1.45, 1], endScale=[1, 1, 1],
                     text=HUD + "/BestSlot/Best/Value", startTextColor=[1, 0.83, 0.23, 1], endTextColor=[1, 1, 1, 1])], [
            node("Pill", FILL, [image("#14244d8c", "RoundedRect", 24, raycast=False)]),
            label("Caption", rect([0, 0], [0.42, 1], [0, 0.5], [0, 0], [0, 0]), "BEST", 24, "#ffd43b", "Quicksand-Bold", "MiddleRight"),
            label("Value", rect([0.42, 0], [1, 1], [0, 0.5], [12, 0], [-12, 0]), "0.00m", 28, "#ffffff", "Quicksand-Bold", "MiddleLeft")])]),
    button("PauseButton", at([1, 1], [-26, -24], [88, 88], [1, 1]), [call("GameMenuManager.Pause")], pill, sprite="pause"),
    node("JoystickControls", FILL, children=[
        {"template": "UI/Joystick"},
        button("JumpButton", at([1, 0], [-56, 56], [150, 150], [1, 0]),
               [call("PlayerController_Joystick.Jump", ROOT + "/Controls/Joystick Controls")], "#14244d80", sprite="jump",
               shape="Circle")]),
    node("TiltControls", FILL, active=False, children=[
        button("JumpButton", at([1, 0], [-56, 56], [150, 150], [1, 0]),
               [call("PlayerController_Acceleration.Jump", ROOT + "/Controls/Tilt Controls")], "#14244d80", sprite="jump",
               shape="Circle")]),
])

# ---------------------------------------------------------------- count-down
timer = node("PauseTimer", at([0.5, 0.5], [0, 40], [300, 240]), [
    text("3", 200, "#ffffff", "Quicksand-Bold", "MiddleCenter", 6)], active=False)

# ---------------------------------------------------------------- pause panel
PM = C + "/PauseMenu/Card"
def menu_button(name, y, caption, sprite, color, method):
    return button(name, at([0.5, 1], [0, y], [420, 80], [0.5, 1]), [call(method)], color, caption, sprite, 34, radius=40)
def unsaved_note(panel):
    # Shown under the card only when progress cannot be saved (the data folder is unusable).
    note = label("UnsavedNote", at([0.5, 0], [0, -24], [760, 44], [0.5, 1]),
                 "Progress is not being saved", 28, "#ffffff",
                 "Quicksand-Bold", "MiddleCenter", outline=3)
    note["active"] = False
    return note, {"type": "UnsavedProgressNote", "note": panel + "/Card/UnsavedNote"}
pause_note, pause_note_component = unsaved_note(C + "/PauseMenu")
pause = node("PauseMenu", FILL, [pause_note_component], active=False, children=[
    dim(),
    card("Card", [540, 560], [
        label("Title", at([0.5, 1], [0, -34], [440, 70], [0.5, 1]), "Paused", 60, INK),
        menu_button("ResumeButton", -130, "Resume", "play", GREEN, "GameMenuManager.Resume"),
        menu_button("RetryButton", -230, "Retry", "retry", ORANGE, "GameMenuManager.Retry"),
        menu_button("SettingsButton", -330, "Settings", "settings", BLUE, "GameMenuManager.settingsEnter"),
        menu_button("MainMenuButton", -430, "Main menu", "home", GREY, "GameMenuManager.toMainMenu"),
        pause_note,
    ])])

# ---------------------------------------------------------------- game-over panel
GO = C + "/GameOverMenu/Card"
gameover = node("GameOverMenu", FILL, active=False, children=[
    dim(),
    card("Card", [660, 560], [
        label("Title", at([0.5, 1], [0, -30], [520, 70], [0.5, 1]), "Game over", 58, INK),
        label("ScoreCaption", at([0.5, 1], [0, -108], [520, 36], [0.5, 1]), "DISTANCE", 26, SOFT),
        label("Score", at([0.5, 1], [0, -140], [560, 96], [0.5, 1]), "0.00m", 84, BLUE),
        node("NewBest", at([0.5, 1], [222, -112], [170, 54], [0.5, 0.5]), [
            image("#ffd43b", "RoundedRect", 27, raycast=False),
            animator(duration=0.6, startDelay=0.6, AnimateScale=True, startScale=[0, 0, 1], endScale=[1, 1, 1],
                     AnimateRotation=True, startRotation=[0, 0, -40], endRotation=[0, 0, 14])],
            [label("Label", FILL, "New best!", 28, "#7a4a00")], scale=[0, 0, 1]),
        node("BestRow", at([0.5, 1], [0, -246], [520, 44], [0.5, 1]), [image("#edf2ff", "RoundedRect", 22, raycast=False)], [
            label("Caption", rect([0, 0], [0.5, 1], [1, 0.5], [-10, 0], [0, 0]), "Best", 30, SOFT, "Quicksand-Bold", "MiddleRight"),
            label("Value", rect([0.5, 0], [1, 1], [0, 0.5], [10, 0], [-20, 0]), "0.00m", 32, INK, "Quicksand-Bold", "MiddleLeft")]),
        node("GemsRow", at([0.5, 1], [0, -316], [520, 84], [0.5, 1]), [image("#fff0f6", "RoundedRect", 30, raycast=False)], [
            label("Caption", at([0, 0.5], [30, 0], [140, 40], [0, 0.5]), "Gems", 30, SOFT, "Quicksand-Bold", "MiddleLeft"),
            icon("Gem", at([0.5, 0.5], [-70, 0], [58, 58], [0.5, 0.5]), "gem"),
            node("Balance", at([0.5, 0.5], [-32, 0], [200, 70], [0, 0.5]), [
                text("0", 52, "#c2255c", "Quicksand-Bold", "MiddleLeft"),
                {"type": "AudioSource", "clip": "audio/count_tick.wav", "output": "SFX", "volume": 0.5, "ignoreListenerPause": True},
                {"type": "AnimatedNumber", "dec": 1, "startDelay": 0.7}]),
            node("Added", at([1, 0.5], [-40, 0], [140, 60], [1, 0.5]), [
                text("+0", 40, GREEN + "00", "Quicksand-Bold", "MiddleRight"),
                animator(duration=1.6, startDelay=0.2, smooth=False, AnimatePosition=True, startPosition=[-40, 0, 0],
                         endPosition=[-40, 46, 0], text=GO + "/GemsRow/Added", startTextColor=[0.22, 0.7, 0.3, 1],
                         endTextColor=[0.22, 0.7, 0.3, 0])])]),
        # Watch shows when the run just ended can be played again (always, in the game itself).
        button("WatchButton", at([0.5, 0], [-212, 40], [196, 84], [0.5, 0]), [call("GameMenuManager.Watch")], BLUE, "Watch",
               "play", 32, radius=42),
        button("RetryButton", at([0.5, 0], [0, 40], [196, 84], [0.5, 0]), [call("GameMenuManager.Retry")], GREEN, "Retry",
               "retry", 32, radius=42),
        button("MainMenuButton", at([0.5, 0], [212, 40], [196, 84], [0.5, 0]), [call("GameMenuManager.toMainMenu")], GREY,
               "Menu", "home", 32, radius=42),
    ])])

# ---------------------------------------------------------------- replay bar
# Over a run watched again: the mark and the watcher's own pause and leave. They are not buttons:
# the watched run's recorded taps must not press them, so ReplayControls hit-tests the live taps.
RB = C + "/ReplayBar"
replay_bar = node("ReplayBar", at([0.5, 1], [0, -24], [420, 88], [0.5, 1]), active=False, children=[
    node("Mark", at([0, 0.5], [0, 0], [220, 72], [0, 0.5]), [image("#c92a2acc", "RoundedRect", 36, raycast=False)], [
        node("Dot", at([0, 0.5], [34, 0], [22, 22], [0.5, 0.5]), [image("#ffffff", "Circle", raycast=False)]),
        label("Label", rect([0, 0], [1, 1], [0.5, 0.5], [22, 0], [-56, 0]), "Replay", 36, "#ffffff")]),
    node("PauseButton", at([1, 0.5], [-100, 0], [88, 88], [1, 0.5]), [image("#14244d8c", "Circle", raycast=False)], [
        icon("Pause", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [48, 48]), "pause"),
        icon("Play", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [48, 48]), "play")]),
    node("LeaveButton", at([1, 0.5], [0, 0], [88, 88], [1, 0.5]), [image("#14244d8c", "Circle", raycast=False)], [
        icon("Icon", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [48, 48]), "close")]),
])

# ---------------------------------------------------------------- settings panel
SM = C + "/SettingsMenu/Card"
LEFT = SM + "/General"
RIGHT = SM + "/Scheme"
JOY = RIGHT + "/JoystickOptions"
TILT = RIGHT + "/TiltOptions"
settings = node("SettingsMenu", FILL, active=False, children=[
    dim(),
    card("Card", [1120, 640], [
        label("Title", at([0.5, 1], [0, -24], [600, 64], [0.5, 1]), "Settings", 54, INK),
        node("Divider", at([0.5, 1], [0, -110], [4, 400], [0.5, 1]), [image("#e3e8f7", "RoundedRect", 2, raycast=False)]),
        node("General", at([0, 1], [56, -104], [480, 420], [0, 1]), children=general_settings(LEFT, dropdown_extra={"listBounds": SM})),
        node("Scheme", at([1, 1], [-56, -104], [480, 420], [1, 1]), children=[
            row_label("ControlsLabel", 0, "Controls", w=480),
            button("LeftArrow", at([0, 1], [0, -84], [72, 72], [0, 1]), [call("SettingsManager.ControlTypeShiftLeft")], "#edf2ff",
                   sprite="arrow_left", text_color=BLUE),
            node("Picture", at([0.5, 1], [0, -44], [200, 150], [0.5, 1]), [
                image("#ffffff", "Rectangle", sprite="ui/scheme_joystick", raycast=False, aspect=True)]),
            button("RightArrow", at([1, 1], [0, -84], [72, 72], [1, 1]), [call("SettingsManager.ControlTypeShiftRight")], "#edf2ff",
                   sprite="arrow_right", text_color=BLUE),
            node("JoystickOptions", at([0, 1], [0, -200], [480, 200], [0, 1]), children=[
                label("Name", at([0.5, 1], [0, 0], [480, 30], [0.5, 1]), "Joystick", 26, BLUE),
                row_label("OpacityLabel", -38, "Opacity", w=170),
                slider(JOY, "OpacitySlider", at([1, 1], [0, -30], [300, 56], [1, 1]), 0.25, 0.05, 1.0,
                       [call("PlayerController_Joystick.ChangeOpaque", ROOT + "/Controls/Joystick Controls")]),
                row_label("SizeLabel", -100, "Size", w=170),
                slider(JOY, "SizeSlider", at([1, 1], [0, -92], [300, 56], [1, 1]), 1.0, 0.6, 1.6,
                       [call("PlayerController_Joystick.ChangeJoystickScale", ROOT + "/Controls/Joystick Controls")]),
                row_label("DynamicLabel", -162, "Follow finger", w=260),
                toggle(JOY, "DynamicToggle", at([1, 1], [0, -154], [200, 56], [1, 1]), False,
                       [call("PlayerController_Joystick.ChangeIsDynamic", ROOT + "/Controls/Joystick Controls")]),
            ]),
            node("TiltOptions", at([0, 1], [0, -200], [480, 200], [0, 1]), active=False, children=[
                label("Name", at([0.5, 1], [0, 0], [480, 30], [0.5, 1]), "Tilt", 26, BLUE),
                row_label("SensitivityLabel", -38, "Sensitivity", w=170),
                slider(TILT, "SensitivitySlider", at([1, 1], [0, -30], [300, 56], [1, 1]), 3.0, 1.0, 6.0,
                       [call("PlayerController_Acceleration.ChangeAcceleration", ROOT + "/Controls/Tilt Controls")]),
                button("CalibrateButton", at([0, 1], [0, -112], [232, 64], [0, 1]),
                       [call("PlayerController_Acceleration.Calibrate", ROOT + "/Controls/Tilt Controls")], BLUE, "Calibrate",
                       size=28, radius=32),
                button("ClearButton", at([1, 1], [0, -112], [232, 64], [1, 1]),
                       [call("PlayerController_Acceleration.ClearCalibration", ROOT + "/Controls/Tilt Controls")], "#edf2ff",
                       "Clear", size=28, radius=32, text_color=BLUE),
            ]),
        ]),
        button("ResetButton", at([0.5, 0], [-150, 28], [260, 72], [0.5, 0]), [call("SettingsManager.ResetSettings")], "#edf2ff",
               "Reset", "retry", 32, radius=38, text_color=BLUE),
        button("DoneButton", at([0.5, 0], [150, 28], [260, 72], [0.5, 0]), [call("GameMenuManager.settingsExit")], GREEN,
               "Done", "check", 32, radius=38),
    ])])

canvas = node("Canvas", FILL, [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "expand": True}],
              [hud, timer, pause, settings, gameover, replay_bar, focus_frame()])

controls = {"template": "Scene/Controls", "overrides": {
    "Joystick Controls": {"components": [{"type": "PlayerController_Joystick",
        "joystick": HUD + "/JoystickControls/Joystick",
        "isDynamicToggle": JOY + "/DynamicToggle", "opaqueSlider": JOY + "/OpacitySlider",
        "joystickScaleSlider": JOY + "/SizeSlider"}]},
    "Tilt Controls": {"components": [{"type": "PlayerController_Acceleration",
        "accelerationSlider": TILT + "/SensitivitySlider"}]}}}

interface = {
    "name": ROOT,
    "components": [
        {"type": "GameAdManager"},
        {"type": "GameMenuManager",
         "gemText": HUD + "/GemSlot/Count", "scoreText": HUD + "/ScoreSlot/Score",
         "bestScoreText": HUD + "/BestSlot/Best/Value",
         "gameover_scoreText": GO + "/Score", "gameover_bestScoreText": GO + "/BestRow/Value",
         "GameMenu": HUD, "PauseMenu": C + "/PauseMenu", "SettingsMenu": C + "/SettingsMenu",
         "GameOverMenu": C + "/GameOverMenu", "pauseTimerText": C + "/PauseTimer",
         "GemsTextAnimator": GO + "/GemsRow/Balance", "gemTextAnim": HUD + "/GemSlot",
         "scoreTextAnim": HUD + "/ScoreSlot", "bestTextInAnim": HUD + "/BestSlot",
         "bestTextOutAnim": HUD + "/BestSlot/Best", "bestScoreAnim": GO + "/NewBest",
         "addedGemAnim": GO + "/GemsRow/Added", "watchButton": GO + "/WatchButton"},
        {"type": "ReplayControls", "bar": RB, "pauseButton": RB + "/PauseButton", "leaveButton": RB + "/LeaveButton",
         "runPauseButton": HUD + "/PauseButton",
         "pauseIcon": RB + "/PauseButton/Pause", "playIcon": RB + "/PauseButton/Play"},
        {"type": "SettingsManager",
         "sfxSlider": LEFT + "/SfxSlider", "musicSlider": LEFT + "/MusicSlider",
         "controllerType": RIGHT + "/Picture", "FPSLimitDropDown": LEFT + "/FpsDropdown",
         "HighResToggle": LEFT + "/HighResToggle", "RenderScaleSlider": LEFT + "/RenderScaleSlider",
         "GhostToggle": LEFT + "/GhostToggle",
         "controllerSettings": [
             {"icon": "ui/scheme_joystick", "controller": ROOT + "/Controls/Joystick Controls",
              "SettingsMenu": JOY, "gameUI": HUD + "/JoystickControls"},
             {"icon": "ui/scheme_tilt", "controller": ROOT + "/Controls/Tilt Controls",
              "SettingsMenu": TILT, "gameUI": HUD + "/TiltControls"}]},
        # Keys and the gamepad work the panels only: during play the arrows steer and Space jumps.
        {"type": "MenuNavigator", "focusFrame": C + "/FocusFrame",
         "panels": [C + "/PauseMenu", C + "/SettingsMenu", C + "/GameOverMenu"],
         "firstControls": [PM + "/ResumeButton", GO + "/RetryButton"]},
    ],
    "children": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        controls,
        canvas,
    ],
}

if __name__ == "__main__":
    json.dump(interface, open(sys.argv[1], "w"), indent=1)
