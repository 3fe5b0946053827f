#!/usr/bin/env python3
"""Writes the app-shell scenes: the splash "_Splash", the main menu "Main"
and the menu reload "MenuReload", with the pictures they use.

The main menu is laid out for a landscape phone on a 1920x1080 reference
canvas: a top bar with the cash and the free-cash button, the main panel
(play, shop, settings, rate, more games, more levels, and the links to the
developer, privacy and social pages), the level selection with the two
modes, the two level lists (a strip of six pages of five level buttons each,
scrolled sideways, the pages away from view switched off), the rate-bonus,
quit, privacy, more-games and control-layout panels, the places of the shop
and settings panels that the shop and settings fill, the free-cash,
no-video and social dialogs, the loading screen, the menu music, the rate
prompt (which survives scene loads), the shared popup and the content
downloader with its error dialog. The content address is a setting
(--content-url or settings.json); the scene holds none, so with no address
set nothing is downloaded. Which level lies in which scene comes from
assets/levels/index.json. Run from anywhere:

    python3 tools/make_menu.py          # writes the files
    python3 tools/make_menu.py --check  # exit 1 when a written file differs

Outputs (all committed):
    assets/scenes/_Splash.json, Main.json, MenuReload.json, QuickStart.json
    assets/prefabs/ui/ReviewDialog.json (the desktop's in-store review flow)
    assets/textures/menu_*.png
The music and the tap sound come from tools/make_music.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import controls_ui  # noqa: E402
import level_data  # noqa: E402
import menu_rewards  # noqa: E402
import scene_kit as kit  # noqa: E402
from scene_kit import ACCENT, DIM, PANEL, REF_H, REF_W, WHITE, comp, fill, label, node, rt  # noqa: E402


def on_click(calls):
    # (target, component, method) for a call without argument, or a full call record.
    return [c if isinstance(c, dict) else dict(target=c[0], component=c[1], method=c[2], argument="")
            for c in calls]

LEVELS_PER_PAGE = 5
PAGES = 6
PAGE_W = 1250          # canvas units; the strip's scroll targets and culling bands assume it
BUTTON = 190           # level button side
MENU_MUSIC = "sounds/music/menu_theme.wav"
TAP_SOUND = "sounds/ui/tap.wav"
POPUP_SOUND = "sounds/ui/popup.wav"

DARK = [0.05, 0.07, 0.1, 1]
GREEN = [0.3, 0.78, 0.42, 1]
GREY = [0.42, 0.45, 0.5, 1]
TEXT_DARK = [0.08, 0.08, 0.1, 1]
ENV_MODE = {"Sniper Snow": "SnowMode", "Sniper Forest": "ForestMode", "Sniper Desert": "DesertMode"}

ROUNDED = kit.ROUNDED
STAR = "textures/snow_star.png"
T = {name: "textures/menu_%s.png" % name for name in
     ("background", "splash", "level_locked", "level_open", "level_done", "lock", "quit", "quit_effect", "back",
      "back_effect", "star")}


# ---- pictures ----------------------------------------------------------------------

def gradient_landscape(width, height, top, bottom, ridges, sun=None):
    """A sky gradient with mountain ridges in front: ridges are (base, amplitude, freq, phase, colour)."""
    rows = []
    for py in range(height):
        v = py / (height - 1)
        row = []
        for px in range(width):
            u = px / (width - 1)
            c = [top[i] * (1 - v) + bottom[i] * v for i in range(3)]
            if sun:
                d = math.hypot(u - sun[0], (v - sun[1]) * height / width)
                glow = max(0.0, 1 - d / sun[2])
                c = [min(1.0, c[i] + glow * glow * sun[3][i]) for i in range(3)]
            for base, amp, freq, phase, col in ridges:
                h = base - amp * (0.6 * math.sin(u * freq + phase) + 0.4 * math.sin(u * freq * 2.7 + phase * 1.9))
                if v > h:
                    c = list(col)
            row += [int(255 * max(0.0, min(1.0, x))) for x in c] + [255]
        rows.append(row)
    return kit.png(width, height, rows)


def background_png():
    return gradient_landscape(
        320, 180, (0.1, 0.16, 0.28), (0.55, 0.38, 0.3),
        [(0.62, 0.12, 7.0, 0.4, (0.16, 0.18, 0.24)), (0.74, 0.08, 11.0, 1.7, (0.1, 0.11, 0.15)),
         (0.86, 0.05, 17.0, 2.9, (0.06, 0.07, 0.09))],
        sun=(0.7, 0.55, 0.35, (0.55, 0.32, 0.12)))


def splash_png():
    return gradient_landscape(
        320, 180, (0.02, 0.03, 0.06), (0.22, 0.12, 0.1),
        [(0.7, 0.1, 6.0, 2.0, (0.05, 0.05, 0.07)), (0.84, 0.06, 13.0, 0.3, (0.02, 0.02, 0.03))],
        sun=(0.5, 0.62, 0.3, (0.7, 0.35, 0.1)))


def shape_png(size, inside, color=(255, 255, 255), samples=3):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hit = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size * 2 - 1
                    y = 1 - (py + (sy + 0.5) / samples) / size * 2
                    hit += 1 if inside(x, y) else 0
            row += list(color) + [int(round(255 * hit / (samples * samples)))]
        rows.append(row)
    return kit.png(size, size, rows)


def rounded_inside(radius=0.3):
    def f(x, y):
        dx = max(abs(x) - (1 - radius), 0)
        dy = max(abs(y) - (1 - radius), 0)
        return math.hypot(dx, dy) <= radius
    return f


def level_png(fill_rgb, edge_rgb):
    # A rounded tile with a lighter edge.
    outer = rounded_inside(0.3)

    def colour(x, y):
        return outer(x, y)
    size, samples = 96, 3
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hit = edge = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size * 2 - 1
                    y = 1 - (py + (sy + 0.5) / samples) / size * 2
                    if colour(x, y):
                        hit += 1
                        if not rounded_inside(0.26)(x / 0.9, y / 0.9):
                            edge += 1
            n = samples * samples
            a = hit / n
            e = edge / max(hit, 1)
            c = [int(fill_rgb[i] * (1 - e) + edge_rgb[i] * e) for i in range(3)]
            row += c + [int(round(255 * a))]
        rows.append(row)
    return kit.png(size, size, rows)


def lock_inside(x, y):
    body = abs(x) <= 0.55 and -0.75 <= y <= 0.1
    r = math.hypot(x, y - 0.1)
    shackle = 0.28 <= r <= 0.45 and y >= 0.1
    hole = math.hypot(x, y + 0.3) < 0.12
    return (body and not hole) or shackle


def power_inside(x, y):
    r = math.hypot(x, y)
    ring = 0.5 <= r <= 0.72 and not (abs(x) < 0.22 and y > 0)
    bar = abs(x) <= 0.1 and 0.0 <= y <= 0.85
    return ring or bar


def arrow_left_inside(x, y):
    head = x >= -0.75 and x <= 0.0 and abs(y) <= (x + 0.75) * 0.9
    shaft = -0.05 <= x <= 0.7 and abs(y) <= 0.15
    return head or shaft


def ring_inside(x, y):
    return 0.82 <= math.hypot(x, y) <= 0.98


def star_inside(x, y):
    # A five-pointed star: the ten corners alternate between the tips and the notches.
    corners = []
    for k in range(10):
        r = 0.95 if k % 2 == 0 else 0.4
        a = math.pi / 2 + k * math.pi / 5
        corners.append((r * math.cos(a), r * math.sin(a) - 0.05))
    inside = False
    for i in range(10):
        (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % 10]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


TEXTURES = {
    "background": background_png,
    "splash": splash_png,
    "level_locked": lambda: level_png((92, 98, 108), (130, 136, 146)),
    "level_open": lambda: level_png((245, 148, 40), (255, 208, 120)),
    "level_done": lambda: level_png((70, 190, 105), (160, 235, 170)),
    "lock": lambda: shape_png(64, lock_inside),
    "quit": lambda: shape_png(64, power_inside),
    "quit_effect": lambda: shape_png(64, ring_inside, (240, 90, 70)),
    "back": lambda: shape_png(64, arrow_left_inside),
    "back_effect": lambda: shape_png(64, ring_inside, (245, 148, 40)),
    "star": lambda: shape_png(64, star_inside),
}


# ---- interface pieces --------------------------------------------------------------

def canvas_root(name, children, order=0, comps=()):
    return node(name, comps=[comp("RectTransform"), comp("Canvas", {"sortingOrder": order}),
                             comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                                                   "referenceResolution": [REF_W, REF_H],
                                                   "matchWidthOrHeight": 0.5})] + list(comps),
                children=children)


def image(name, amin, amax, pos=(0, 0), size=(0, 0), color=WHITE, sprite=None, sliced=False, children=None,
          active=None, block=False, pivot=(0.5, 0.5), fill_amount=None):
    f = {"color": color, "raycastTarget": block}
    if sprite:
        f["sprite"] = sprite
        if sliced:
            f["type"] = "Sliced"
    if fill_amount is not None:
        f.update({"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": fill_amount})
    return node(name, active=active, comps=[rt(amin, amax, pos, size, pivot), comp("Image", f)], children=children)


def button(name, text, pos, size, calls, color=ACCENT, text_color=TEXT_DARK, font=46, amin=(0.5, 0.5),
           amax=(0.5, 0.5), extra=None, active=None):
    kids = [label("Label", text, (0, 0), (1, 1), font=font, color=list(text_color), bold=True)]
    return node(name, active=active, comps=[rt(amin, amax, pos, size),
                                            comp("Image", {"color": color, "sprite": ROUNDED, "type": "Sliced"}),
                                            comp("Button", {"onClick": on_click(calls)})],
                children=kids + (extra or []))


def panel_box(name, size, children, color=PANEL):
    return image(name, (0.5, 0.5), (0.5, 0.5), size=size, color=color, sprite=ROUNDED, sliced=True,
                 children=children, block=True)


MENU = "Menu"
CONTROLLER = "MainUIController"
BACK = (MENU, "BackClick", "CurrentPanel")
LIGHT = [0.95, 0.95, 0.97, 1]
DIALOG = [0.11, 0.14, 0.19, 0.97]  # a dialog's panel, clear of the dimmed menu behind it
DIALOG_DIM = [0, 0, 0, 0.72]
RED = [0.9, 0.35, 0.3, 1]


def panel_call(name):
    return dict(target=MENU, component="BackClick", method="CurrentPanel", argument=name)


def level_button(list_name, mode_type, n, scene):
    base = "%s/Strip/Viewport/Content/Page %d/Level %d" % (list_name, n // LEVELS_PER_PAGE, n + 1)
    slot = n % LEVELS_PER_PAGE
    x = -PAGE_W / 2 + PAGE_W / LEVELS_PER_PAGE * (slot + 0.5)
    stars = [image("Star %d" % (i + 1), (0.5, 0), (0.5, 0), (-48 + 48 * i, 34), (44, 44), [1, 0.86, 0.3, 1], STAR,
                   active=False) for i in range(3)]
    fields = {"mode": ENV_MODE.get(scene, "SnowMode"), "modeType": mode_type, "levelNo": n,
              "LevelText": base + "/Number", "levelChainLock": base + "/Chain Lock", "levelChain": base + "/Chain",
              "Stars": [base + "/Stars/Star %d" % (i + 1) for i in range(3)],
              "CompleteSprite": T["level_done"], "UnlockSprite": T["level_open"], "lockedSprite": T["level_locked"],
              "snowScene": "Sniper Snow"}
    return node("Level %d" % (n + 1), comps=[
        rt((0.5, 0.5), (0.5, 0.5), (x, 20), (BUTTON, BUTTON)),
        comp("Image", {"color": WHITE, "sprite": T["level_locked"]}),
        comp("Button", {"onClick": on_click([(base, "LevelSelection", "OnNextButton")])}),
        comp("LevelSelection", fields)], children=[
        label("Number", "", (0, 0), (1, 1), (0, 14), font=76, color=WHITE, bold=True),
        image("Chain", (0.5, 0.5), (0.5, 0.5), size=(BUTTON + 26, BUTTON + 26), color=[1, 0.85, 0.4, 1],
              sprite=T["back_effect"], active=False),
        image("Chain Lock", (1, 1), (1, 1), (-30, -30), (64, 64), [0.9, 0.92, 0.95, 1], T["lock"], active=False),
        node("Stars", comps=[fill()], children=stars),
        label("Env", scene.replace("Sniper ", "").upper(), (0, 0), (1, 0), (0, -26), (0, 40), font=26,
              color=[1, 1, 1, 0.7]),
    ])


def level_list(name, title, mode_type, scene_of_level, active=False):
    pages = []
    for p in range(PAGES):
        buttons = [level_button(name, mode_type, n, scene_of_level[n])
                   for n in range(p * LEVELS_PER_PAGE, (p + 1) * LEVELS_PER_PAGE)]
        pages.append(node("Page %d" % p, comps=[rt((0, 0), (0, 1), (PAGE_W * (p + 0.5), 0), (PAGE_W, 0))],
                          children=buttons))
    content_path = name + "/Strip/Viewport/Content"
    content = node("Content", comps=[
        rt((0, 0), (0, 1), (0, 0), (PAGE_W * PAGES, 0), pivot=(0, 0.5)),
        comp("LevelScrollView", {"Panels": [content_path + "/Page %d" % p for p in range(PAGES)]})],
        children=pages)
    strip = node("Strip", comps=[
        rt((0.5, 0.5), (0.5, 0.5), (0, -10), (PAGE_W, 420)),
        comp("Image", {"color": [0, 0, 0, 0.3], "raycastTarget": True}),
        comp("ScrollRect", {"content": content_path, "viewport": name + "/Strip/Viewport", "horizontal": True,
                            "vertical": False, "movementType": "Clamped", "inertia": True})],
        children=[node("Viewport", comps=[fill(), comp("RectMask2D")], children=[content])])
    levels = [level_path(name, n) for n in range(PAGES * LEVELS_PER_PAGE)]
    return node(name, active=active, comps=[
        fill(), comp("LevelSelectionParent", {"TopBar": MENU + "/Top Bar", "Levels": levels})], children=[
        label("Title", title, (0.5, 1), (0.5, 1), (0, -120), (1400, 120), font=88, color=WHITE, bold=True),
        label("Hint", "SWIPE FOR MORE MISSIONS", (0.5, 1), (0.5, 1), (0, -200), (1400, 60), font=32,
              color=[1, 1, 1, 0.65]),
        strip,
        button("Play", "PLAY", (230, 110), (420, 130), [(name, "LevelSelectionParent", "OnNextLevelButton")],
               amin=(0.5, 0), amax=(0.5, 0), font=60),
        # The open level at once with the equipped gun, loaded in the background
        # while the button counts the per cent.
        button("Quick Start", "QUICK START", (-230, 110), (420, 130),
               [(name, "LevelSelectionParent", "OnNextLevelButton"), (MENU, CONTROLLER, "LoadSceneInBackground")],
               amin=(0.5, 0), amax=(0.5, 0), font=46, color=[0.95, 0.95, 0.97, 1]),
    ])


def level_path(list_name, n):
    return "%s/Strip/Viewport/Content/Page %d/Level %d" % (list_name, n // LEVELS_PER_PAGE, n + 1)


def mode_card(name, title, text, pos, calls, color):
    return node(name, comps=[rt((0.5, 0.5), (0.5, 0.5), pos, (620, 420)),
                             comp("Image", {"color": color, "sprite": ROUNDED, "type": "Sliced"}),
                             comp("Button", {"onClick": on_click(calls)})], children=[
        label("Title", title, (0, 1), (1, 1), (0, -90), (0, 110), font=72, color=WHITE, bold=True),
        label("Text", text, (0, 0), (1, 1), (0, -40), (-60, -200), font=36, color=[1, 1, 1, 0.9]),
        label("Go", "PLAY  >", (0, 0), (1, 0), (0, 60), (0, 80), font=44, color=WHITE, bold=True),
    ])


def placeholder(name, title, text):
    return node(name, active=False, comps=[fill()], children=[
        panel_box("Panel", (1200, 640), [
            label("Title", title, (0, 1), (1, 1), (0, -80), (0, 110), font=72, color=ACCENT, bold=True),
            label("Text", text, (0, 0), (1, 1), (0, -20), (-120, -260), font=40, color=WHITE),
            button("Back", "BACK", (0, 100), (360, 120), [], amin=(0.5, 0), amax=(0.5, 0)),
        ])])


def with_back(panel, path):
    # The back button of a placeholder panel returns to the main panel.
    panel["children"][0]["children"][2]["components"][2]["fields"]["onClick"] = [panel_call("main")]
    return panel


def main_panel():
    row = [("Shop", "SHOP", [(MENU, CONTROLLER, "OpenShop")]),
           ("Settings", "SETTINGS", [(MENU, CONTROLLER, "OpenSettings")]),
           ("Rate Us", "RATE US", [(MENU, "MainMenuButton", "RateusClick")]),
           ("More Games", "MORE GAMES", [(MENU, "MainMenuButton", "MoreGamesClick")])]
    width, gap = 360, 30
    x0 = -(len(row) - 1) * (width + gap) / 2
    buttons = [button(n, t, (x0 + i * (width + gap), 200), (width, 110), calls, amin=(0.5, 0), amax=(0.5, 0),
                      color=LIGHT, font=40) for i, (n, t, calls) in enumerate(row)]
    links = [("Developer", "DEVELOPER", [(MENU, CONTROLLER, "OnMoreGames")]),
             ("Privacy", "PRIVACY", [(MENU, "MainMenuButton", "PrivcyPolicyClick")]),
             ("Follow Us", "FOLLOW US", [dict(target=MENU + "/Social Dialog", component="GameObject",
                                              method="SetActive", argument="true")])]
    footer = [link_button(n, t, (-300 + 300 * i, 70), calls) for i, (n, t, calls) in enumerate(links)]
    return node("Main Panel", comps=[fill()], children=[
        label("Title", "SNIPER", (0.5, 1), (0.5, 1), (0, -230), (1600, 200), font=170, color=WHITE, bold=True),
        label("Subtitle", "SHORT MISSIONS  -  ONE SHOT AT A TIME", (0.5, 1), (0.5, 1), (0, -350), (1600, 70),
              font=40, color=[1, 0.8, 0.55, 1]),
        button("Play", "PLAY", (0, -20), (560, 170),
               [(MENU, CONTROLLER, "OnClickPlay"), (MENU, CONTROLLER, "OnClickGunSelectionPlay"),
                (MENU, "BackClick", "ChangeToBackBtnSprite")], font=84),
        # Shown only while a content address is set.
        button("Get Content", "MORE LEVELS", (-230, -190), (360, 90), [(MENU, CONTROLLER, "DownloadAssetMAnually")],
               amin=(1, 1), amax=(1, 1), color=GREEN, text_color=WHITE, font=36),
    ] + buttons + footer)


def link_button(name, text, pos, calls):
    # A small text button of the footer.
    kids = [label("Label", text, (0, 0), (1, 1), font=30, color=[1, 1, 1, 0.8], bold=True)]
    return node(name, comps=[rt((0.5, 0), (0.5, 0), pos, (260, 60)),
                             comp("Image", {"color": [0, 0, 0, 0.35], "sprite": ROUNDED, "type": "Sliced"}),
                             comp("Button", {"onClick": on_click(calls)})], children=kids)


def level_selection_panel():
    # The choice of mode after PLAY (the controller's levelsSelection).
    return node("Level Selection", active=False, comps=[fill()], children=[
        label("Title", "CHOOSE YOUR MISSION", (0.5, 1), (0.5, 1), (0, -170), (1600, 130), font=96, color=WHITE,
              bold=True),
        mode_card("Sniper Mode", "SNIPER", "Long shots from a perch.\nHead shots, bullet time.", (-340, -60),
                  [panel_call("Level_Sniper")], [0.14, 0.36, 0.58, 0.92]),
        mode_card("Assault Mode", "ASSAULT", "Close quarters.\nClear every wave.", (340, -60),
                  [panel_call("Level_Assult")], [0.62, 0.24, 0.16, 0.92]),
        button("Back", "BACK", (0, 100), (360, 120), [(MENU, CONTROLLER, "OnClickBack"),
                                                     (MENU, "BackClick", "ChangeToQuitBtnSprite")],
               amin=(0.5, 0), amax=(0.5, 0), color=LIGHT),
    ])


def dialog_box(name, title, text, buttons, active=False, size=(1100, 620), extra=None, comps=(), title_color=ACCENT):
    # A dimmed screen that swallows taps, with a panel: title, text, a row of buttons.
    return node(name, active=active, comps=[fill(), comp("Image", {"color": DIALOG_DIM, "raycastTarget": True})]
                + list(comps), children=[panel_box("Panel", size, [
                    label("Title", title, (0, 1), (1, 1), (0, -90), (0, 120), font=72, color=title_color, bold=True),
                    label("Text", text, (0, 0), (1, 1), (0, 20), (-120, -280), font=42, color=WHITE),
                ] + buttons + (extra or []), color=DIALOG)])


def row_buttons(specs, y=100, width=330):
    # (name, text, calls, colour) side by side along the panel's bottom edge.
    gap = 30
    x0 = -(len(specs) - 1) * (width + gap) / 2
    return [button(n, t, (x0 + i * (width + gap), y), (width, 120), calls, amin=(0.5, 0), amax=(0.5, 0), color=c,
                   font=40) for i, (n, t, calls, c) in enumerate(specs)]


def rate_us_panel():
    # The one-time rate bonus (BackClick's "RateUs"): the store page, and 1000 cash the first time.
    return dialog_box("Rate Us", "ENJOYING SNIPER?",
                      "Rate us in the store.\nYour first rating brings 1000 cash.",
                      row_buttons([("Rate", "RATE NOW", [(MENU, CONTROLLER, "OnClickRateUs"), panel_call("main")],
                                    ACCENT),
                                   ("Later", "LATER", [panel_call("main")], LIGHT)]))


def privacy_panel():
    path = MENU + "/Panels/Privacy"
    return dialog_box("Privacy", "PRIVACY POLICY",
                      "How we use data for ads and analytics.\nOpen the privacy policy in your browser?",
                      row_buttons([("Yes", "OPEN", [(path, "PrivacyPolicy", "btnYes")], ACCENT),
                                   ("No", "CLOSE", [(path, "PrivacyPolicy", "btnNo")], LIGHT)]),
                      comps=[comp("PrivacyPolicy")])


def more_games_panel():
    path = MENU + "/Panels/More Games"
    return dialog_box("More Games", "MORE GAMES", "More games from our studio\nare waiting in the store.",
                      row_buttons([("Yes", "SHOW ME", [(path, "_MoreGames", "btnYes")], ACCENT),
                                   ("No", "CLOSE", [(path, "_MoreGames", "btnNo")], LIGHT)]),
                      comps=[comp("_MoreGames")])


def free_cash_dialog():
    path = MENU + "/Free Cash Dialog"
    note = [node("Privacy Link", comps=[rt((0.5, 0), (0.5, 0), (0, 40), (520, 50)),
                                        comp("Image", {"color": [0, 0, 0, 0]}),
                                        comp("Button", {"onClick": on_click([(MENU, CONTROLLER,
                                                                              "OnClickPrivacyPolicy")])})],
                 children=[label("Label", "Ads and your privacy", (0, 0), (1, 1), font=28,
                                 color=[1, 1, 1, 0.65])])]
    return dialog_box("Free Cash Dialog", "FREE CASH", "Watch a short video for 250 cash,\nor rate us for 1000.",
                      row_buttons([("Watch", "WATCH VIDEO", [(MENU, CONTROLLER, "FreeCashYes"),
                                                             (MENU, CONTROLLER, "OnGetReward")], ACCENT),
                                   ("Rate", "RATE FOR 1000", [(MENU, CONTROLLER, "FreeCashNo"), panel_call("RateUs")],
                                    LIGHT),
                                   ("No", "NO THANKS", [(MENU, CONTROLLER, "FreeCashNo")], LIGHT)], y=120),
                      size=(1200, 660), extra=note)


def video_dialog():
    return dialog_box("No Video Dialog", "NO VIDEO", "No video is ready just now.\nTry again in a moment.",
                      row_buttons([("Ok", "OK", [(MENU, CONTROLLER, "Ok")], ACCENT)]))


def social_dialog():
    path = MENU + "/Social Dialog"
    return dialog_box("Social Dialog", "FOLLOW US", "News, missions and giveaways\non our social page.",
                      row_buttons([("Yes", "FOLLOW", [(path, "facebook", "btnYes")], ACCENT),
                                   ("No", "CLOSE", [(path, "facebook", "btnNo")], LIGHT)]),
                      comps=[comp("facebook")])


def top_bar():
    return node("Top Bar", comps=[rt((0, 1), (1, 1), (0, -60), (0, 120))], children=[
        image("Cash", (1, 0.5), (1, 0.5), (-300, 0), (360, 88), [0, 0, 0, 0.45], ROUNDED, True, children=[
            image("Icon", (0, 0.5), (0, 0.5), (50, 0), (60, 60), [1, 0.82, 0.25, 1], STAR),
            label("Amount", "0", (0, 0), (1, 1), (30, 0), (-80, 0), font=48, color=WHITE, bold=True,
                  align="MiddleRight"),
        ]),
        button("Free Cash", "+", (-70, 0), (88, 88), [(MENU, CONTROLLER, "FreeCash")], amin=(1, 0.5), amax=(1, 0.5),
               color=GREEN, text_color=WHITE, font=64),
    ])


def corner_button():
    return node("Corner Button", comps=[
        rt((0, 1), (0, 1), (90, -90), (120, 120)),
        comp("Image", {"color": WHITE, "sprite": T["quit"]}),
        comp("Button", {})], children=[
        image("Effect", (0.5, 0.5), (0.5, 0.5), size=(150, 150), color=WHITE, sprite=T["quit_effect"])])


def quit_panel():
    # The quit panel (BackClick's "QuitGame"): an interstitial as it opens (QuitGame).
    return dialog_box("Quit Panel", "QUIT?", "Leave the missions for now?",
                      row_buttons([("Yes", "QUIT", [(MENU, CONTROLLER, "OnClickYes")], RED),
                                   ("No", "STAY", [(MENU, CONTROLLER, "OnClickNo"), panel_call("main")], ACCENT)]),
                      size=(1000, 560), comps=[comp("QuitGame")])


def layout_chooser():
    return node("Control Layout", active=False, comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True})],
                children=[panel_box("Panel", (1200, 600), [
                    label("Title", "SNIPER CONTROLS", (0, 1), (1, 1), (0, -90), (0, 120), font=72, color=ACCENT,
                          bold=True),
                    label("Text", "Drag to aim, tap FIRE to shoot,\nhold SCOPE to zoom.", (0, 0), (1, 1), (0, 10),
                          (-120, -260), font=44, color=WHITE),
                    button("Ok", "GOT IT", (0, 100), (360, 120), [], amin=(0.5, 0), amax=(0.5, 0)),
                ])])


def loading_screen():
    return node("Loading", active=False, comps=[
        fill(), comp("Image", {"color": [0.03, 0.04, 0.06, 0.97], "raycastTarget": True}),
        comp("Loading", {"loadingBar": MENU + "/Loading/Bar/Fill", "LoadingCounter": MENU + "/Loading/Counter"})], children=[
        image("Picture", (0, 0), (1, 1), color=[1, 1, 1, 0.35], sprite=T["splash"]),
        label("Title", "LOADING MISSION", (0.5, 0.5), (0.5, 0.5), (0, 140), (1400, 120), font=80, color=WHITE,
              bold=True),
        image("Bar", (0.5, 0.5), (0.5, 0.5), (0, -20), (1000, 40), [1, 1, 1, 0.15], ROUNDED, True, children=[
            image("Fill", (0, 0), (1, 1), color=ACCENT, sprite=None, fill_amount=0)]),
        label("Counter", "0 %", (0.5, 0.5), (0.5, 0.5), (0, -100), (600, 80), font=52, color=WHITE, bold=True),
    ])


def download_panel():
    return node("Download Panel", active=False, comps=[rt((0.5, 0), (0.5, 0), (0, 250), (900, 150))], children=[
        image("Back", (0, 0), (1, 1), color=[0, 0, 0, 0.6], sprite=ROUNDED, sliced=True),
        label("Title", "DOWNLOADING NEW LEVELS", (0, 1), (1, 1), (0, -35), (0, 60), font=34, color=WHITE, bold=True),
        image("Bar", (0.5, 0), (0.5, 0), (-60, 45), (700, 30), [1, 1, 1, 0.15], children=[
            image("Fill", (0, 0), (1, 1), color=GREEN, fill_amount=0)]),
        label("Percent", "0%", (1, 0), (1, 0), (-70, 45), (120, 50), font=36, color=WHITE, bold=True),
    ])


def popup_canvas():
    box = panel_box("Panel", (1100, 600), [
        label("Heading", "", (0, 1), (1, 1), (0, -90), (0, 120), font=72, color=ACCENT, bold=True),
        label("Description", "", (0, 0), (1, 1), (0, 10), (-120, -260), font=44, color=WHITE),
        button("Ok", "OK", (0, 100), (320, 120), [], amin=(0.5, 0), amax=(0.5, 0)),
    ])
    popup = node("Popup", active=False, comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True})],
                 children=[box, node("Burst", active=False, comps=[fill()], children=[
                     image("Star %d" % i, (0.5, 0.5), (0.5, 0.5), (math.cos(i * 1.2566) * 420,
                                                                  math.sin(i * 1.2566) * 230), (90, 90),
                           [1, 0.85, 0.3, 1], STAR) for i in range(5)])])
    return canvas_root("Popups", [popup], order=30, comps=[
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp("GenericPopup", {"startAudioSource": "Popups", "popups": [{
            "popupName": "popup", "panel": "Popups/Popup", "heading": "Popups/Popup/Panel/Heading",
            "description": "Popups/Popup/Panel/Description", "btn_ok": "Popups/Popup/Panel/Ok",
            "additionalObjs": []}]})])


def downloader():
    d = "Content Downloader"
    dialog = node("Error Dialog", active=False, comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True})],
                  children=[panel_box("Panel", (1200, 640), [
                      label("Title", "DOWNLOAD FAILED", (0, 1), (1, 1), (0, -90), (0, 120), font=72,
                            color=[0.95, 0.4, 0.35, 1], bold=True),
                      label("Reason", "", (0, 0), (1, 1), (0, 20), (-140, -280), font=36, color=WHITE),
                      button("Retry", "RETRY", (-200, 100), (320, 120), [(d, "LoadAssetBundles", "NetError")],
                             amin=(0.5, 0), amax=(0.5, 0)),
                      button("Cancel", "CANCEL", (200, 100), (320, 120), [(d, "LoadAssetBundles", "NetError2")],
                             amin=(0.5, 0), amax=(0.5, 0), color=[0.95, 0.95, 0.97, 1]),
                  ])])
    progress = node("Progress", comps=[rt((0.5, 0), (0.5, 0), (0, 120), (700, 24))], children=[
        image("Bar", (0, 0), (1, 1), color=GREEN, fill_amount=0),
        label("Percent", "0%", (1, 0.5), (1, 0.5), (70, 0), (120, 50), font=30, color=WHITE)])
    # No address in the scene: it is a setting, and without one nothing is downloaded.
    root = canvas_root(d, [dialog, progress], order=25, comps=[comp("LoadAssetBundles", {
        "url": "", "version": 5, "errorDownloadDb": d + "/Error Dialog",
        "errorText": d + "/Error Dialog/Panel/Reason", "downloadProgress": d + "/Progress/Bar",
        "downloadProgressText": d + "/Progress/Percent"})])
    root["active"] = False
    return root


def camera(color):
    return node("Main Camera", comps=[comp("Camera", {"clearFlags": "SolidColor", "backgroundColor": color})])


def shop_panel():
    # The weapon view and workshop (tools/make_shop_view.py): reached after a
    # level is chosen; its continue button starts that level, and the menu's
    # backdrop steps aside while the gun camera shows the gun.
    shop = {"prefab": "prefabs/shop/WeaponShop", "name": "WeaponShop", "overrides": [
        {"path": ".", "component": "SelectingWeapons",
         "fields": {"hideWhileOpen": ["/" + MENU + "/Background"]}},
        {"path": "UI/Browse/Continue", "component": "Button",
         "fields": {"onClick": on_click([("/" + MENU, CONTROLLER, "LoadScene")])}},
        {"path": "UI/Cash", "active": False},  # the menu's top bar shows the cash
    ]}
    # Back to the level list the level came from.
    back = button("Back To Levels", "< MISSIONS", (330, -90), (330, 100),
                  [(MENU, "BackClick", "CurrentPanel"), (MENU, CONTROLLER, "BackClickWeapons")],
                  amin=(0, 1), amax=(0, 1), color=LIGHT, font=38)
    return node("Shop", active=False, comps=[fill()], children=[shop, back])


def music():
    # The menu's theme; the settings panel switches "Menu/Music/Track".
    return node("Music", comps=[comp("GameMusic", {"music": MENU + "/Music/Track"})], children=[
        node("Track", comps=[comp("AudioSource", {"clip": MENU_MUSIC, "loop": True, "playOnAwake": True,
                                                  "volume": 0.55, "spatialBlend": 0})])])


def rate_prompt():
    # The rate prompt: survives scene loads (a later one goes at once), shown
    # by the prompt check and the main panel's RATE US.
    r = "Rate Prompt"
    prompt = dialog_box("Prompt", "RATE SNIPER", "Enjoying the missions?\nTell us in a review.",
                        row_buttons([("Rate", "RATE", [(r, "RateUS_Popup", "btnRateClick")], ACCENT),
                                     ("No", "NOT NOW", [(r, "RateUS_Popup", "btnNoClick")], LIGHT)]),
                        extra=[node("Stars", comps=[rt((0.5, 0.5), (0.5, 0.5), (0, -40), (500, 90))], children=[
                            image("Star %d" % (i + 1), (0.5, 0.5), (0.5, 0.5), (-200 + 100 * i, 0), (84, 84),
                                  [1, 0.8, 0.25, 1], T["star"]) for i in range(5)])])
    prompt["children"][0]["children"][1] = label("Text", "Enjoying the missions?\nTell us in a review.",
                                                 (0, 1), (1, 1), (0, -230), (-120, 140), font=42, color=WHITE)
    return canvas_root(r, [prompt], order=28, comps=[comp("RateUS_Popup", {"displayPopupAfter": 3,
                                                                           "popUp": r + "/Prompt"})])


# ---- scenes ------------------------------------------------------------------------

def main_scene(scene_of_level):
    panels = [
        main_panel(),                                                                   # 0 "main"
        level_list("Sniper Levels", "SNIPER MISSIONS", "Sniper", scene_of_level),       # 1 "Level_Sniper"
        level_list("Assault Levels", "ASSAULT MISSIONS", "Assult", scene_of_level),     # 2 "Level_Assult"
        rate_us_panel(),                                                                # 3 "RateUs"
        shop_panel(),                                                                   # 4
        controls_ui.menu_settings([panel_call("main")], music="/" + MENU + "/Music/Track"),  # 5
        level_selection_panel(),                                                        # 6 the choice of mode
        node("Upgrades", active=False, comps=[fill()]),                                 # 7
        node("Free Cash", active=False, comps=[fill()]),                                # 8
        quit_panel(),                                                                   # 9 "QuitGame"
        privacy_panel(),                                                                # 10
        more_games_panel(),                                                             # 11
        node("Daily Reward", active=False, comps=[fill()]),                             # 12
        layout_chooser(),                                                               # 13 sniper controls
    ]
    names = [p["name"] for p in panels]
    chooser_ok = panels[13]["children"][0]["children"][2]["components"][2]["fields"]
    chooser_ok["onClick"] = [panel_call("Level_Sniper")]
    p = MENU + "/Panels/"
    menu = canvas_root(MENU, [
        image("Background", (0, 0), (1, 1), color=[0.78, 0.78, 0.78, 1], sprite=T["background"]),
        node("Panels", comps=[fill()], children=panels),
        top_bar(),
        corner_button(),
        download_panel(),
        free_cash_dialog(),
        video_dialog(),
        social_dialog(),
        loading_screen(),
        # The per cent of a quick start loading in the background, over the level lists.
        label("Quick Start Counter", "", (0.5, 0), (0.5, 0), (-230, 215), (420, 60), font=40, color=WHITE, bold=True),
        music(),
    ], comps=[
        comp("CanvasGroup"),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp(CONTROLLER, {
            "mainMenu": p + "Main Panel", "levelsSelection": p + "Level Selection",
            "sniperLevelPanel": p + "Sniper Levels", "assultLevelPanel": p + "Assault Levels",
            "sniperGunSelectionAndUpgradation": p + "Shop", "TopBar": MENU + "/Top Bar",
            "FreeCashDialoge": MENU + "/Free Cash Dialog", "videoNotAvailble": MENU + "/No Video Dialog",
            "quitDialog": p + "Quit Panel", "mainCanvas": MENU, "loading": MENU + "/Loading",
            "totalCash": MENU + "/Top Bar/Cash/Amount", "tapSound": TAP_SOUND, "source": MENU,
            "loadingPanel": MENU + "/Download Panel", "loadingBar": MENU + "/Download Panel/Bar/Fill",
            "loadingText": MENU + "/Download Panel/Percent", "CanLoadGamePlay": True,
            "LoadingCounter": MENU + "/Quick Start Counter",
            "shopPanel": p + "Shop", "settingsPanel": p + "Settings", "assetDownloader": "Content Downloader",
            "downloadButton": p + "Main Panel/Get Content"}),
        comp("BackClick", {"QuitBtn": MENU + "/Corner Button", "Effect": MENU + "/Corner Button/Effect",
                           "QuitMainSprite": T["quit"], "QuitMainEffectSprite": T["quit_effect"],
                           "BackMainSprite": T["back"], "BackMainEffectSprite": T["back_effect"],
                           "Panels": [p + n for n in names]}),
        comp("MainMenuButton", {"popupMoreGame": p + "More Games", "popupPrivcyPolicy": p + "Privacy"}),
    ])
    # The level lists live under Panels: fix their own paths.
    for panel in panels[1:3]:
        fix_paths(panel, panel["name"], MENU + "/Panels/" + panel["name"])
    return {"comment": ("The main menu: top bar with the cash and free cash, the main panel, the level selection, "
                        "the sniper and assault level lists (six pages of five level buttons each), the rate-bonus, "
                        "quit, privacy, more-games, shop and settings panels, the free-cash, no-video and social "
                        "dialogs, the loading screen, the menu music, the rate prompt, the shared popup and the "
                        "level-content downloader. Written by tools/make_menu.py."),
            "objects": [camera(DARK), menu, rate_prompt(), popup_canvas(), downloader(), controls_ui.event_system(),
                        node("Save Notice", comps=[comp("SaveProblemNotice")]),  # the popup, once per run
                        {"prefab": "prefabs/shop/WeaponStand", "name": "Weapon Stand"}]}


def review_dialog_prefab():
    # The desktop's in-store review flow (platform/services/ReviewDialog): five
    # stars, send and not now, over everything.
    stars = [node("Star %d" % (i + 1), comps=[
        rt((0.5, 0.5), (0.5, 0.5), (-240 + 120 * i, 10), (104, 104)),
        comp("Image", {"color": [1, 1, 1, 0.25], "sprite": T["star"]}),
        comp("Button", {"onClick": [dict(target=".", component="ReviewDialog", method="Rate",
                                         argument=str(i + 1))]})]) for i in range(5)]
    box = panel_box("Panel", (1100, 640), [
        label("Title", "RATE SNIPER", (0, 1), (1, 1), (0, -80), (0, 110), font=68, color=ACCENT, bold=True),
        label("Store", "STORE REVIEW", (0, 1), (1, 1), (0, -150), (0, 50), font=28, color=[1, 1, 1, 0.6]),
        node("Stars", comps=[rt((0.5, 0.5), (0.5, 0.5), (0, 40), (700, 120))], children=stars),
        label("Message", "How do you like the missions?", (0, 0.5), (1, 0.5), (0, -70), (0, 60), font=38,
              color=WHITE),
        button("Send", "SEND", (-190, 90), (320, 120), [(".", "ReviewDialog", "Send")], amin=(0.5, 0),
               amax=(0.5, 0)),
        button("Not Now", "NOT NOW", (190, 90), (320, 120), [(".", "ReviewDialog", "Close")], amin=(0.5, 0),
               amax=(0.5, 0), color=LIGHT),
    ], color=DIALOG)
    root = canvas_root("Review Dialog", [image("Dim", (0, 0), (1, 1), color=DIALOG_DIM, block=True), box], order=40,
                       comps=[comp("ReviewDialog", {"stars": ["Panel/Stars/Star %d" % (i + 1) for i in range(5)],
                                                    "sendButton": "Panel/Send", "message": "Panel/Message"})])
    return {"comment": ("The in-store review flow as the desktop shows it: pick one to five stars and send, or not "
                        "now. Written by tools/make_menu.py."), "root": root}


def fix_paths(doc, old, new):
    # Object paths inside a level list were written from the list; make them scene paths.
    if isinstance(doc, dict):
        for k, v in doc.items():
            if isinstance(v, str) and (v == old or v.startswith(old + "/")) and k != "name":
                doc[k] = new + v[len(old):]
            else:
                fix_paths(v, old, new)
    elif isinstance(doc, list):
        for i, v in enumerate(doc):
            if isinstance(v, str) and (v == old or v.startswith(old + "/")):
                doc[i] = new + v[len(old):]
            else:
                fix_paths(v, old, new)


ADS = "AdsManager"


def age_slider(path):
    # The age selector of the consent dialog: whole years 5 to 19 (19 reads "18+").
    return node(path.rsplit("/", 1)[-1], comps=[
        rt((0.5, 0.5), (0.5, 0.5), (0, -10), (900, 48)),
        comp("Image", {"color": [1, 1, 1, 0.18], "sprite": ROUNDED, "type": "Sliced", "raycastTarget": True}),
        comp("Slider", {"fillRect": path + "/Fill Area/Fill", "handleRect": path + "/Handle Area/Handle",
                        "minValue": 5, "maxValue": 19, "wholeNumbers": True, "value": 16,
                        "onValueChanged": on_click([(ADS, "AdsManager", "OnAgeChange")])})],
        children=[
            node("Fill Area", comps=[rt((0, 0), (1, 1), (0, 0), (-24, -12))], children=[
                node("Fill", comps=[rt((0, 0), (0, 1)), comp("Image", {"color": ACCENT, "raycastTarget": False})])]),
            node("Handle Area", comps=[rt((0, 0), (1, 1), (0, 0), (-50, 0))], children=[
                node("Handle", comps=[rt((0, 0), (0, 1), (0, 0), (76, 30)),
                                      comp("Image", {"color": WHITE, "sprite": "textures/demo_circle.png",
                                                     "raycastTarget": False})])]),
        ])


def consent_dialog():
    # One dialog: the consent question, with the age panel over it until the
    # age is confirmed (16 and over get the question; younger players go on).
    d = "Splash/Consent"
    # Opaque: the splash's title would show through the text otherwise.
    question = panel_box("Question", (1300, 760), [
        label("Title", "ADS AND YOUR DATA", (0, 1), (1, 1), (0, -90), (0, 110), font=70, color=ACCENT, bold=True),
        label("Text", "Sniper is free because it shows ads. May our ad partners use data about this device "
                      "to show ads that suit you? You will see ads either way.", (0, 0), (1, 1), (0, 40),
              (-140, -320), font=40, color=WHITE),
        button("Yes", "YES, PERSONALISE", (-300, 120), (520, 120),
               [dict(target=ADS, component="AdsManager", method="SetConsent", argument="true")],
               amin=(0.5, 0), amax=(0.5, 0), font=40, color=GREEN),
        button("No", "NO THANKS", (300, 120), (520, 120),
               [dict(target=ADS, component="AdsManager", method="SetConsent", argument="false")],
               amin=(0.5, 0), amax=(0.5, 0), font=40, color=[0.95, 0.95, 0.97, 1]),
        button("Privacy", "PRIVACY POLICY", (0, 250), (420, 80), [(ADS, "AdsManager", "OnPrivacyPolicy")],
               amin=(0.5, 0), amax=(0.5, 0), font=30, color=[0.3, 0.34, 0.4, 1], text_color=WHITE),
    ], color=PANEL[:3] + [1])
    age = node("Age", comps=[fill(), comp("Image", {"color": [0.03, 0.04, 0.06, 1], "raycastTarget": True})],
               children=[panel_box("Panel", (1300, 760), [
                   label("Title", "HOW OLD ARE YOU?", (0, 1), (1, 1), (0, -90), (0, 110), font=70, color=ACCENT,
                         bold=True),
                   label("Caption", "I am 16 Years Old", (0.5, 0.5), (0.5, 0.5), (0, 110), (1000, 90), font=54,
                         color=WHITE, bold=True),
                   age_slider(d + "/Age/Panel/Age Slider"),
                   label("Hint", "Drag to set your age. We use it only to choose suitable ads.", (0.5, 0.5),
                         (0.5, 0.5), (0, -110), (1100, 60), font=32, color=[1, 1, 1, 0.7]),
                   button("Confirm", "CONFIRM", (0, 120), (420, 120), [(ADS, "AdsManager", "CheckAge")],
                          amin=(0.5, 0), amax=(0.5, 0)),
               ])])
    # The dialog hides the splash behind it at both steps (its "LOADING..."
    # would show while nothing loads until the answer).
    return node("Consent", active=False,
                comps=[fill(), comp("Image", {"color": [0.03, 0.04, 0.06, 1], "raycastTarget": True})],
                children=[question, age])


def ads_manager():
    # Survives every load; its ad-unit identifiers are empty, so the house
    # network's test units serve (configuration, as a release would set them).
    # Its two links are the pages the main menu opens by default (ExternalPages).
    d = "Splash/Consent"
    return node(ADS, comps=[
        comp("AdsManager", {
            "showLogs": True, "AppId": "house-app-sniper", "BannerID": "", "InterstitialID": "",
            "RewardedVideoID": "", "RewardedInterID": "", "AppOpenAdID": "", "useRewardedInter": True,
            "UseAppOpenAd": True, "bannerPosition": "Top", "bannerAdSize": "Banner",
            "AppOpenPlacement": "LandscapeLeft", "moreGamesLink": "https://play.google.com/store/apps/developer?id=Sniper+Missions",
            "PrivacyPolicyLink": "https://sniper-missions.github.io/privacy-policy.html", "testDeviceId": "house-test-device",
            "requestKeyword": "shooter", "AgeValue": d + "/Age/Panel/Caption",
            "AgeSlider": d + "/Age/Panel/Age Slider", "adsConsentPopup": d, "AgeConsent": d + "/Age",
            "nextSceneName": "Main", "timeToLoadNextScene": 3.0}),
        comp("MainThreadHandleWork")])


def splash_scene():
    card = canvas_root("Splash", [
        image("Picture", (0, 0), (1, 1), sprite=T["splash"]),
        label("Title", "SNIPER", (0.5, 0.5), (0.5, 0.5), (0, 90), (1600, 240), font=200, color=WHITE, bold=True),
        label("Subtitle", "SHORT MISSIONS  -  ONE SHOT AT A TIME", (0.5, 0.5), (0.5, 0.5), (0, -60), (1600, 80),
              font=44, color=[1, 0.8, 0.55, 1]),
        label("Hint", "LOADING...", (0.5, 0), (0.5, 0), (0, 90), (800, 60), font=32, color=[1, 1, 1, 0.6]),
        consent_dialog(),
    ])
    return {"comment": ("The splash scene: the title card, the first launch's age and consent dialog, and the ad "
                        "manager, which survives every load and opens the main menu (3 s on a normal launch, 1 s "
                        "after the dialog). Written by tools/make_menu.py."),
            "objects": [camera([0.02, 0.02, 0.04, 1]), card, ads_manager()]}


def reload_scene():
    card = canvas_root("Reload", [
        image("Picture", (0, 0), (1, 1), sprite=T["background"]),
        label("Title", "PREPARING MISSIONS", (0.5, 0.5), (0.5, 0.5), (0, 40), (1600, 140), font=90, color=WHITE,
              bold=True),
        node("Asset Notice", active=False, comps=[rt((0.5, 0.5), (0.5, 0.5), (0, -120), (1400, 100))], children=[
            label("Text", "New levels are not downloaded yet.", (0, 0), (1, 1), font=44, color=[1, 0.8, 0.55, 1])]),
    ], comps=[comp("LoadLevel", {"assetCanvas": "Reload/Asset Notice", "version": 5})])
    return {"comment": ("The menu reload: back to the main menu after 5 s, so a fresh menu picks up downloaded "
                        "content. Written by tools/make_menu.py."),
            "objects": [camera(DARK), card]}


def quick_start_scene():
    card = canvas_root("Quick Start", [
        image("Picture", (0, 0), (1, 1), sprite=T["splash"]),
        label("Title", "LOADING SNIPER SNOW", (0.5, 0.5), (0.5, 0.5), (0, 0), (1600, 140), font=80, color=WHITE,
              bold=True),
    ], comps=[comp("loadScene")])
    return {"comment": ("A one-step starter: frees unused assets and loads \"Sniper Snow\" at once "
                        "(sniper --scene QuickStart). Written by tools/make_menu.py."),
            "objects": [camera(DARK), card]}


def outputs():
    scene_of_level = level_data.scene_of_level()
    files = {
        os.path.join(kit.ASSETS, "scenes", "QuickStart.json"): kit.dump(quick_start_scene()).encode(),
        os.path.join(kit.ASSETS, "scenes", "_Splash.json"): kit.dump(splash_scene()).encode(),
        os.path.join(kit.ASSETS, "scenes", "Main.json"): kit.dump(menu_rewards.add_to_main(main_scene(scene_of_level))).encode(),
        os.path.join(kit.ASSETS, "scenes", "MenuReload.json"): kit.dump(reload_scene()).encode(),
        os.path.join(kit.ASSETS, "prefabs", "ui", "ReviewDialog.json"): kit.dump(review_dialog_prefab()).encode(),
    }
    for name, make in TEXTURES.items():
        files[os.path.join(kit.ASSETS, T[name])] = make()
    return files


def main(argv):
    return kit.write(outputs(), "--check" in argv, "tools/make_menu.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
