"""What every gameplay scene shares, built from the level data: the game
mode switch, both player rigs, a level set per mode (its level controller,
the levels, the in-game interface, the bullet-time rig and the marker
templates) and the on-screen controls.

The in-game interface is one prefab (assets/prefabs/ui/GameUI.json); each
level set places an instance and points it at its own rig and controller
with overrides. Its textures (stars, rounded panels, the HUD's arrow) are
drawn here.
"""
import math

import controls_ui
import level_data
from actors import LevelActors, random_spawner
from scene_kit import (ACCENT, DIM, REF_H, REF_W, WHITE, button, comp, dialog, fill, label, node, on_click, panel,
                       png, inside, prefab, r, rt)

GAME_UI = "prefabs/ui/GameUI"
SCOPE_OVERLAY = "prefabs/ui/ScopeOverlay"
SOLDIER = "prefabs/characters/Soldier"
FRIENDLY = "prefabs/characters/FriendlySoldier"


def mat(name):
    # The mission's own materials (start marker, bullet) are written with the snow's.
    return "materials/snow_%s.json" % name


# ---- enemy markers -------------------------------------------------------------
# Every enemy of a mission carries an ArrowIndicat (a component of the Soldier
# template, off there) that keeps a copy of an empty marker template just
# over his health bar until his hit points are down to 2. While he is out of
# view the HUD's indicator manager shows a red arrow on the screen edge
# towards him; in view his health bar is enough. One tracked target per
# enemy and nothing drawn for those in view: each costs a little every frame.
# The scope and bullet time hide the manager with the other HUD canvases
# (the inventory's IndicatorCanvas).

INDICATORS = "Off Screen Indicators"
ENEMY_STYLE = 0  # indicator style, by number
INDICATOR_STYLES = [
    {"arrowSprite": "textures/hud_arrow.png", "color": [1.0, 0.3, 0.22, 0.95], "size": [60, 60],
     "showOffScreen": True, "showOnScreen": False},
]
MARKER_HEIGHT = 2.55  # metres over the soldier's feet: just over his health bar


def indicators_path(set_name):
    return set_name + "/Game UI/HUD/" + INDICATORS


def marker_templates():
    return node("Markers", children=[node("Enemy Marker")])


def enemy_marker_overrides(set_name, player_id):
    return [{"path": ".", "component": "ArrowIndicat", "enabled": True, "fields": {
        "offScreenArrow": indicators_path(set_name), "cube": set_name + "/Markers/Enemy Marker",
        "playerId": player_id, "indicatorId": ENEMY_STYLE, "Hight": MARKER_HEIGHT}}]


def indicator_canvases(name, set_name):
    # The scope hides the crosshair and the arrows of the level's screens as well as the rig's own markers.
    return [name + "/HUD/Indicators", set_name + "/Game UI/HUD/Crosshair", indicators_path(set_name)]


# ---- textures of the screens ------------------------------------------------------


def outlined_png(shape, outline, size=64, samples=4):
    """A white shape with a dark rim (the Image tints the white), anti-aliased.
    `shape` and `outline` are polygons in a square of side 2 centred on the origin, +y up."""
    rows = []
    n = samples * samples
    for py in range(size):
        row = []
        for px in range(size):
            body = rim = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / samples) / size) * 2
                    if inside(shape, x, y):
                        body += 1
                    elif inside(outline, x, y):
                        rim += 1
            a = (body + rim * 0.8) / n
            grey = 255 if body + rim == 0 else int(round(255 * body / (body + rim) + 24 * rim / (body + rim)))
            row += [grey, grey, grey, int(round(255 * a))]
        rows.append(row)
    return png(size, size, rows)


def grown(poly, by):
    # Pushed out from the centroid: a rim round a convex-ish shape.
    cx = sum(p[0] for p in poly) / len(poly)
    cy = sum(p[1] for p in poly) / len(poly)
    out = []
    for x, y in poly:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) or 1.0
        out.append((x + dx / d * by, y + dy / d * by))
    return out


def arrow_png():
    # An arrowhead pointing up (+y), notched at its base.
    shape = [(0, 0.86), (0.7, -0.5), (0, -0.2), (-0.7, -0.5)]
    return outlined_png(shape, grown(shape, 0.14))


def inside_star(x, y):
    # Five-pointed star of outer radius 1, point up, centred on the origin.
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rad = 1.0 if i % 2 == 0 else 0.42
        pts.append((rad * math.cos(a), rad * math.sin(a)))
    return inside(pts, x, y)


def star_png(size=64, samples=4):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hit = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2.1 - 1.05
                    y = 1.05 - ((py + (sy + 0.5) / samples) / size) * 2.1
                    hit += inside_star(x, y)
            a = int(round(255 * hit / (samples * samples)))
            row += [255, 255, 255, a]
        rows.append(row)
    return png(size, size, rows)


def rounded_png(size=64, radius=14):
    # A white rounded square, for buttons and panels.
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            dx = max(radius - px - 0.5, 0, px + 0.5 - (size - radius))
            dy = max(radius - py - 0.5, 0, py + 0.5 - (size - radius))
            d = math.hypot(dx, dy) - radius
            a = max(0.0, min(1.0, 0.5 - d))
            row += [255, 255, 255, int(round(255 * a))]
        rows.append(row)
    return png(size, size, rows)


TEXTURES = {"snow_star.png": star_png, "snow_rounded.png": rounded_png, "hud_arrow.png": arrow_png}


# ---- the in-game interface ----------------------------------------------------------

U = "UIController"

# The named buttons the controls screen lists, in its order.
CONTROLS_SHOWN = ["Fire", "Zoom", "Reload", "Forward", "Back", "Left", "Right", "Jump", "Crouch", "Sprint",
                  "Select Next Weapon", "Pause", "Submit", "Cancel", "Toggle Fullscreen"]


def fitted(text_node, smallest=18):
    # A HUD number that shrinks to its box rather than running past it or wrapping.
    for c in text_node["components"]:
        if c["type"] == "Text":
            size = c["fields"]["fontSize"]
            c["fields"].update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest,
                                "resizeTextMaxSize": size, "horizontalOverflow": "Wrap"})
    return text_node
UI = "."  # the prefab's root; its paths are relative to it


def game_ui_prefab(scene_of_level):
    """The level screens, HUD and dialogs of a level set. References inside
    are relative to the prefab's root; the rig, the controller and the
    camera are set per instance (game_ui_instance)."""
    hud = "HUD"
    stars = [node("Star%d" % i, active=False,
                  comps=[rt((0.5, 0.5), (0.5, 0.5), ((i - 1) * 150, 0), (130, 130)),
                         comp("Image", {"color": [1.0, 0.8, 0.2, 1], "sprite": "textures/snow_star.png",
                                        "raycastTarget": False})]) for i in range(3)]
    empty_stars = [node("Slot%d" % i, comps=[rt((0.5, 0.5), (0.5, 0.5), ((i - 1) * 150, 0), (130, 130)),
                                            comp("Image", {"color": [1, 1, 1, 0.18],
                                                           "sprite": "textures/snow_star.png",
                                                           "raycastTarget": False})]) for i in range(3)]
    children = [
        # Flashed red by the player on every hit, under the HUD so its numbers stay readable.
        node("Pain Flash", active=False, comps=[fill(), comp("Image", {"color": [0.8, 0.02, 0.02, 0],
                                                                       "raycastTarget": False})]),
        node("HUD", comps=[fill()], children=[
            # First in the HUD, so the bars and buttons are drawn over the arrows.
            # Each instance gives it its rig's own camera, so the arrows need not
            # look for the main one each frame.
            node(INDICATORS, comps=[fill(), comp("OffScreenIndicator", {
                "indicators": INDICATOR_STYLES, "edgeMargin": 48})]),
            node("Crosshair", comps=[rt((0.5, 0.5), (0.5, 0.5), size=(64, 64)),
                                     comp("Image", {"color": WHITE, "sprite": "textures/demo_crosshair.png",
                                                    "raycastTarget": False})]),
            # The banner ad sits at the top centre, so the top bar keeps to the left
            # of it even at 16:9 and the ammunition counter has its own box below.
            panel("Top Bar", (0, 1), (0, 1), (24, -24), (540, 96), pivot=(0, 1), children=[
                label("Enemies Label", "ENEMIES", (0, 0), (0, 1), (20, 0), (200, 0), font=30, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                fitted(label("Enemies", "0", (0, 0), (0, 1), (190, 0), (100, 0), font=50, color=ACCENT,
                              align="MiddleLeft", bold=True, pivot=(0, 0.5))),
                label("Clock Label", "TIME", (0, 0), (0, 1), (300, 0), (120, 0), font=30, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                fitted(label("Clock", "0", (0, 0), (0, 1), (400, 0), (115, 0), font=50, color=WHITE,
                              align="MiddleLeft", bold=True, pivot=(0, 0.5))),
            ]),
            panel("Ammo Bar", (0, 1), (0, 1), (300, -136), (340, 70), pivot=(0, 1), children=[
                label("Ammo Label", "AMMO", (0, 0), (0, 1), (18, 0), (110, 0), font=28, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                fitted(label("Ammo", "0/0", (0, 0), (0, 1), (120, 0), (205, 0), font=40, color=WHITE,
                              align="MiddleLeft", bold=True, pivot=(0, 0.5))),
            ]),
            panel("Health Bar", (0, 1), (0, 1), (24, -136), (260, 70), pivot=(0, 1), children=[
                label("Health Label", "HEALTH", (0, 0), (0, 1), (18, 0), (140, 0), font=28, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                fitted(label("Health", "100", (0, 0), (0, 1), (150, 0), (100, 0), font=44, color=[0.5, 1, 0.55, 1],
                              align="MiddleLeft", bold=True, pivot=(0, 0.5))),
            ]),
            # Where the last hit came from: an arrow on a ring round the crosshair.
            node("Hit Direction", comps=[fill(), comp("HitDirectionCue", {"arrow": hud + "/Hit Direction/Arrow"})],
                 children=[node("Arrow", active=False, comps=[
                     rt((0.5, 0.5), (0.5, 0.5), size=(90, 90)),
                     comp("Image", {"color": [1, 0.15, 0.1, 0.9], "sprite": "textures/hud_arrow.png",
                                    "raycastTarget": False})])]),
            # Assault rigs carry several guns: each instance of an assault level set shows this.
            node("Switch Weapon", active=False, comps=[
                rt((1, 0), (1, 0), (-420, 640), (150, 110)),
                comp("Image", {"color": [1, 1, 1, 0.5], "sprite": "textures/snow_rounded.png", "type": "Sliced"}),
                comp("TouchButton", {"buttonName": "Select Next Weapon"})],
                children=[label("Label", "GUN >", (0, 0), (1, 1), font=34, color=[0.08, 0.08, 0.1, 1], bold=True)]),
            button("Pause Button", "II", (-24, -24), (110, 96), [(UI, U, "OnCLickPause")], amin=(1, 1), amax=(1, 1),
                   pivot=(1, 1), color=[0.12, 0.16, 0.22, 0.85], text_color=WHITE, font=48),
            button("Refill Button", "REFILL AMMO", (-24, -140), (300, 90), [(UI, U, "AmmoRefillWithAds")],
                   amin=(1, 1), amax=(1, 1), pivot=(1, 1), active=False, font=34),
        ]),
        label("Head Shot", "HEADSHOT!", (0.5, 0.5), (0.5, 0.5), (0, 220), (1200, 170), font=120,
              color=[1.0, 0.25, 0.2, 1], bold=True, active=False),
        label("Auto Quality", "Graphics quality lowered to keep the game smooth", (0.5, 0), (0.5, 0), (0, 60),
              (1400, 70), font=34, color=[1, 1, 0.7, 1], active=False),
        dialog("Briefing", "MISSION", [
            label("Message", "", (0, 0), (1, 1), (0, 20), (-120, -330), font=44, align="MiddleCenter"),
            # START also starts the level's controller: each instance adds that call.
            button("Start", "START", (0, -250), (420, 120), [(UI, U, "OnCLickLevelStart")]),
        ]),
        dialog("Pause", "PAUSED", [
            button("Resume", "RESUME", (0, 110), (520, 110), [(UI, U, "OnCLickUnPause")]),
            button("Controls", "CONTROLS", (-135, -15), (250, 100), [(UI, U, "OnCLickControls")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE, font=36),
            button("Settings", "SETTINGS", (135, -15), (250, 100), [(UI, U, "OnCLickSettings")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE, font=36),
            button("Replay", "REPLAY", (-140, -150), (250, 100), [(UI, U, "OnCLickReplay")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
            button("Home", "HOME", (140, -150), (250, 100), [(UI, U, "OnCLickHome")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(800, 600)),
        # The keys, mouse and gamepad buttons of the bindings file, as they are bound now.
        dialog("Controls", "CONTROLS", [
            node("List", comps=[rt((0, 0), (1, 1), (0, 10), (-100, -290)),
                                comp("Text", {"text": "", "fontSize": 30, "color": WHITE, "alignment": "UpperLeft",
                                              "raycastTarget": False, "resizeTextForBestFit": True,
                                              "resizeTextMinSize": 16, "resizeTextMaxSize": 30}),
                                comp("ControlsList", {"list": "Controls/Panel/List", "buttons": CONTROLS_SHOWN})]),
            button("Back", "BACK", (0, -320), (360, 100), [(UI, U, "OnCLickControlsBack")]),
        ], size=(1500, 820)),
        dialog("Complete", "MISSION COMPLETE", [
            node("Star Slots", comps=[rt((0.5, 0.5), (0.5, 0.5), (0, 170), (500, 140))], children=empty_stars),
            node("Stars", active=False, comps=[rt((0.5, 0.5), (0.5, 0.5), (0, 170), (500, 140))], children=stars),
            label("Cash Label", "CASH", (0.5, 0.5), (0.5, 0.5), (-200, 30), (300, 60), font=36,
                  color=[0.8, 0.84, 0.9, 1]),
            label("Cash", "0", (0.5, 0.5), (0.5, 0.5), (-200, -30), (300, 70), font=56, color=ACCENT, bold=True),
            label("Head Shots Label", "HEAD SHOTS", (0.5, 0.5), (0.5, 0.5), (0, 30), (300, 60), font=36,
                  color=[0.8, 0.84, 0.9, 1]),
            label("Head Shots", "0", (0.5, 0.5), (0.5, 0.5), (0, -30), (300, 70), font=56, bold=True),
            label("Used Time Label", "TIME", (0.5, 0.5), (0.5, 0.5), (200, 30), (300, 60), font=36,
                  color=[0.8, 0.84, 0.9, 1]),
            label("Used Time", "0 sec", (0.5, 0.5), (0.5, 0.5), (200, -30), (300, 70), font=56, bold=True),
            button("Double Cash", "2X CASH (VIDEO)", (0, -130), (520, 90), [(UI, U, "ShowRewarded")],
                   color=[0.3, 0.7, 0.35, 1], font=36),
            label("Ad Completed", "Cash doubled!", (0.5, 0.5), (0.5, 0.5), (0, -130), (520, 90), font=40,
                  color=[0.5, 1, 0.55, 1], active=False),
            label("Ad Failed", "No video available right now", (0.5, 0.5), (0.5, 0.5), (0, -195), (700, 60),
                  font=32, color=[1, 0.6, 0.5, 1], active=False),
            button("Next", "NEXT", (300, -265), (300, 110), [(UI, U, "OnCLickNextLevel")]),
            button("Replay", "REPLAY", (0, -265), (260, 110), [(UI, U, "OnCLickReplay")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
            button("Home", "HOME", (-300, -265), (260, 110), [(UI, U, "OnCLickHome")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(1100, 760), title_color=[0.5, 1, 0.55, 1]),
        dialog("Game Over", "MISSION FAILED", [
            label("Message", "", (0, 0.5), (1, 0.5), (0, 90), (-100, 160), font=48),
            button("Skip Level", "SKIP LEVEL (VIDEO)", (0, -40), (560, 100), [(UI, U, "OnSkipLevelWithAds")],
                   color=[0.3, 0.7, 0.35, 1], font=36, active=False),
            button("Replay", "REPLAY", (170, -200), (300, 110), [(UI, U, "OnCLickReplay")]),
            button("Home", "HOME", (-170, -200), (300, 110), [(UI, U, "OnCLickHome")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(1000, 600), title_color=[1, 0.35, 0.3, 1]),
        dialog("Continue", "CONTINUE?", [
            label("Count", "5", (0.5, 0.5), (0.5, 0.5), (0, 40), (300, 160), font=120, color=ACCENT, bold=True),
            button("Continue", "CONTINUE (VIDEO)", (150, -170), (340, 110), [(UI, U, "OnContinueWithAds")]),
            button("No Thanks", "NO THANKS", (-150, -170), (280, 110), [(UI, U, "OnNoThanksButton")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(800, 560)),
        # Said once per run when the save file cannot be written (in a mission
        # started straight away; coming from the menu, its popup said it).
        dialog("Save Notice", "PROGRESS NOT SAVED", [
            label("Message", "", (0, 0), (1, 1), (0, 20), (-120, -300), font=40, align="MiddleCenter"),
            button("Ok", "OK", (0, -200), (320, 110), [(UI, "SaveProblemNotice", "Close")]),
        ], size=(1100, 600), title_color=[1, 0.6, 0.3, 1]),
        controls_ui.game_settings(UI, music="/" + MUSIC + "/Track"),
        node("Loading", active=False, comps=[fill(), comp("Image", {"color": [0.03, 0.04, 0.06, 0.96],
                                                                     "raycastTarget": True}),
                                              comp("Loading", {"loadingBar": "Loading/Bar/Fill",
                                                               "LoadingCounter": "Loading/Counter"})],
             children=[
                 label("Title", "LOADING", (0.5, 0.5), (0.5, 0.5), (0, 120), (800, 100), font=64, bold=True),
                 panel("Bar", (0.5, 0.5), (0.5, 0.5), (0, 0), (900, 40), color=[1, 1, 1, 0.15], sprite=False, children=[
                     node("Fill", comps=[fill(), comp("Image", {"color": ACCENT, "type": "Filled",
                                                                "fillMethod": "Horizontal", "fillAmount": 0,
                                                                "raycastTarget": False})])]),
                 label("Counter", "0 %", (0.5, 0.5), (0.5, 0.5), (0, -80), (400, 70), font=40)]),
    ]
    fields = {
        "pauseDialog": "Pause",
        "controlsDialog": "Controls",
        "settingsDialog": "Settings",
        "playerHealthText": hud + "/Health Bar/Health",
        "ammoText": hud + "/Ammo Bar/Ammo",
        "hudEnemyText": hud + "/Top Bar/Enemies",
        "hudTimeText": hud + "/Top Bar/Clock",
        "startLevelText": "Briefing/Panel/Message",
        "levelsStartDialog": "Briefing",
        "gameOverMessage": "Game Over/Panel/Message",
        "gameOverDialog": "Game Over",
        "COntinuePopUp": "Continue",
        "ContinueText": "Continue/Panel/Count",
        "levelCompleteDialog": "Complete",
        "CashText": "Complete/Panel/Cash",
        "headshotText": "Complete/Panel/Head Shots",
        "usedTimeText": "Complete/Panel/Used Time",
        "starsParentObject": "Complete/Panel/Stars",
        "stars": ["Complete/Panel/Stars/Star%d" % i for i in range(3)],
        "loading": "Loading",
        "HeadShot": "Head Shot",
        "autoQualitySettingMSG": "Auto Quality",
        "AdCompleted": "Complete/Panel/Ad Completed",
        "AdFailed": "Complete/Panel/Ad Failed",
        "rewardedAdBtn": "Complete/Panel/Double Cash",
        "isCheck": False,
        "menuSceneName": "Main",
        "SkipLevelButton": "Game Over/Panel/Skip Level",
        "RefillButton": hud + "/Refill Button",
    }
    root = node("Game UI", comps=[
        comp("RectTransform"), comp("Canvas", {"sortingOrder": 5}),
        comp("CanvasScaler", {"referenceResolution": [REF_W, REF_H], "matchWidthOrHeight": 0.5}),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp(U, fields),
        comp("LevelsOrientation", {"SceneName": list(scene_of_level)}),
        comp("SaveProblemNotice", {"panel": "Save Notice", "messageText": "Save Notice/Panel/Message"}),
    ], children=children)
    return {"comment": ("The in-game interface of a level set: HUD, briefing, pause, complete, failed, continue and "
                        "loading screens. Each level set places one instance and sets its rig, its level "
                        "controller and the camera of the off-screen arrows. Written by tools/make_scenes.py."),
            "root": root}


def game_ui_instance(set_name, rig):
    ui = set_name + "/Game UI"
    return {"prefab": GAME_UI, "name": "Game UI", "overrides": [
        {"path": ".", "component": U, "fields": {
            "_levelController": set_name, "player": rig, "playerWeapon": rig + "/CameraPivot/WeaponPivot/Weapons"}},
        {"path": "HUD/" + INDICATORS, "component": "OffScreenIndicator",
         "fields": {"cam": rig + "/CameraPivot/Main Camera"}},
        {"path": "Briefing/Panel/Start", "component": "Button", "fields": {"onClick": on_click(
            [(ui, U, "OnCLickLevelStart"), (set_name, "LevelsController", "activeLevel")])}},
        {"path": "HUD/Hit Direction", "component": "HitDirectionCue", "fields": {"player": rig}},
    ] + ([{"path": "HUD/Switch Weapon", "active": True}] if rig == "AssaultPlayer" else [])}


def scope_overlay_prefab():
    """The one scope overlay of every scene: a round lens as tall as the
    screen at any shape (the fitter keeps it square), black beyond it."""
    bar = 4 * REF_W  # wide enough to close the sides of the widest screen
    return {"comment": ("The scope overlay: the lens stays round at every screen shape and black bars close the "
                        "sides. The sniper and the assault rig show it while scoped. Written by tools/make_scenes.py."),
            "root": node("Scope Overlay", comps=[fill()], children=[
                node("Lens", comps=[rt((0.5, 0), (0.5, 1), size=(REF_H, 0)),
                                    comp("AspectRatioFitter", {"aspectMode": "HeightControlsWidth", "aspectRatio": 1}),
                                    comp("Image", {"color": WHITE, "sprite": "textures/demo_scope.png",
                                                   "raycastTarget": False}),
                                    comp("Scope", {"scopes": ["textures/demo_scope.png"]})], children=[
                    node("Left Bar", comps=[rt((0, 0), (0, 1), size=(bar, 0), pivot=(1, 0.5)),
                                            comp("Image", {"color": [0, 0, 0, 1], "raycastTarget": False})]),
                    node("Right Bar", comps=[rt((1, 0), (1, 1), size=(bar, 0), pivot=(0, 0.5)),
                                             comp("Image", {"color": [0, 0, 0, 1], "raycastTarget": False})]),
                ]),
            ])}


def controls():
    # The on-screen controls, shared by both rigs: they feed named buttons and axes.
    def round_button(name, text, pos, size, btn, font=40):
        return node(name, comps=[rt((1, 0), (1, 0), pos, size),
                                 comp("Image", {"color": [1, 1, 1, 0.5], "sprite": "textures/demo_circle.png"}),
                                 comp("TouchButton", {"buttonName": btn})],
                    children=[label("Label", text, (0, 0), (1, 1), font=font, color=[0.08, 0.08, 0.1, 1], bold=True)])

    return node("Controls", comps=[
        comp("RectTransform"), comp("Canvas", {"sortingOrder": 1}),
        comp("CanvasScaler", {"referenceResolution": [REF_W, REF_H], "matchWidthOrHeight": 0.5})], children=[
        # The rigs' scope overlay: under the buttons, above the world and the
        # rig's own counters.
        {"prefab": SCOPE_OVERLAY, "name": "Scope Overlay", "active": False},
        # The right thumb's look area. The middle of the screen stays free of
        # UI, so a mouse click on the world is the game's fire button.
        node("Look Pad", comps=[rt((0.62, 0), (1, 0.85)), comp("Image", {"color": [1, 1, 1, 0]}),
                                comp("TouchPad", {"sensitivity": 0.12})]),
        node("Move Stick", comps=[rt((0, 0), (0, 0), (260, 260), (300, 300)),
                                  comp("Image", {"color": [1, 1, 1, 0.45], "sprite": "textures/demo_ring.png"}),
                                  comp("TouchJoystick", {"movementRange": 110})],
             children=[node("Knob", comps=[rt((0.5, 0.5), (0.5, 0.5), size=(130, 130)),
                                           comp("Image", {"color": [1, 1, 1, 0.65], "sprite": "textures/demo_circle.png",
                                                          "raycastTarget": False})])]),
        round_button("Fire Button", "FIRE", (-250, 250), (240, 240), "Fire", font=48),
        round_button("Scope Button", "SCOPE", (-520, 170), (170, 170), "Zoom", font=34),
        round_button("Reload Button", "R", (-190, 520), (130, 130), "Reload", font=44),
        round_button("Crouch Button", "C", (-420, 420), (120, 120), "Crouch", font=40),
        round_button("Jump Button", "J", (-560, 380), (110, 110), "Jump", font=36),
    ] + controls_ui.zoom_release_controls())


# ---- bullet time -------------------------------------------------------------


def bullet_time(set_name, rig):
    bt = set_name + "/Bullet Time"
    cam = rig + "/CameraPivot/Main Camera"
    return [
        node("Bullet Time", comps=[comp("BulletTimeManager", {
            "myBulletProperties": bt + "/Bullet",
            "defaultHitPooler": bt + "/Impacts",
            "myBulletTimeObject": bt + "/Bullet Model",
            "mainCamera": cam,
            "indicatorRoot": set_name + "/Game UI/HUD/" + INDICATORS,
            "outlineEffect": cam})], children=[
            # The decisive bullet flies straight at what the shot struck: no drop
            # and no drift, so it always lands where the ray said it would.
            node("Bullet", comps=[comp("BulletProperties", {"speed": 500, "gravityScale": 0, "windScale": 0,
                                                            "maxDistance": 1200, "lifeTime": 12,
                                                            "hitMask": -1})]),
            # The package moves this along the flight, forward first; the
            # capsule lies along its forward axis.
            node("Bullet Model", active=False, comps=[
                comp("TrailRenderer", {"time": 0.6, "startWidth": 0.012, "endWidth": 0.0})], children=[
                node("Shape", rot=(90, 0, 0), scale=(0.02, 0.04, 0.02), comps=[
                    comp("MeshFilter", {"mesh": "builtin:capsule"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("bullet")], "shadowCastingMode": "Off"})])]),
            node("Impacts", comps=[comp("HitEffectPool", {"prefab": "prefabs/effects/ImpactBlood", "poolSize": 3,
                                                          "lifeTime": 3})]),
        ]),
        node("Action Camera", comps=[
            comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.02, "farClipPlane": 600, "depth": 10}),
            comp("AS_ActionCamera", {"player": rig,
                                     "ObjectToDisable": [rig + "/CameraPivot/Main Camera/Weapon Camera",
                                                         set_name + "/Game UI/HUD", "Controls"],
                                     "Presets": [set_name + "/Action Camera"]}),
            comp("AP_BulletFollowPreset")]),
    ]


# ---- levels ------------------------------------------------------------------


def soldier(name, spec, route_path, set_name, marker_id, gun, extras=((), ())):
    """A Soldier instance; a patrol route is a sibling object."""
    x, z = spec["at"]
    yaw = spec.get("yaw", 180)
    patrol = spec.get("patrol")
    hunt = spec.get("hunt", False)
    fields = {"standWatch": not patrol and not hunt, "walkOnPatrol": bool(patrol), "huntPlayer": hunt}
    if patrol:
        fields["waypoints"] = ["%s/%d" % (route_path, i) for i in range(len(patrol))]
    overrides = [{"path": ".", "component": "AI", "fields": fields}] + enemy_marker_overrides(set_name, marker_id)
    if gun:
        overrides.append({"path": ".", "component": "NPCAttack", "fields": dict(gun)})
    if spec.get("counts") is False:
        overrides.append({"path": ".", "component": "CharacterDamage", "fields": {"isdeadCount": True}})
    n = prefab(SOLDIER, name, (x, 0, z), yaw, overrides=overrides, active=spec.get("active"))
    comps, children = extras
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n, patrol


def level_node(set_name, index, spec, gun):
    name = "Level %d" % (index + 1)
    path = "%s/%s" % (set_name, name)
    actors = LevelActors(path, spec)
    kids = []
    sx, sy, sz = spec["start"]["at"]
    kids.append(node("Start", pos=(sx, sy, sz), rot=(0, spec["start"]["yaw"], 0), children=[
        node("StartTrigger", pos=(0, -0.95, 1.5), scale=(1.2, 0.05, 1.2), comps=[
            comp("MeshFilter", {"mesh": "builtin:cylinder"}),
            comp("MeshRenderer", {"sharedMaterials": [mat("marker")], "shadowCastingMode": "Off"})])]))
    # First the names of every enemy, so that entries may refer to later ones.
    enemy_no = 0
    for w, wave in enumerate(spec["waves"]):
        for e in wave.get("enemies", []):
            enemy_no += 1
            actors.name("%s/Wave%d/Enemy %d" % (path, w, enemy_no), e)
    waves = []
    riders = []
    enemy_no = 0
    friend_no = 0
    for w, wave in enumerate(spec["waves"]):
        wname = "Wave%d" % w
        wpath = path + "/" + wname
        wkids = []
        routes = []
        for e in wave.get("enemies", []):
            enemy_no += 1
            ename = "Enemy %d" % enemy_no
            rname = "Route %d" % enemy_no
            extras = actors.soldier_extras(wpath + "/" + ename, e, set_name == "SniperLevels")
            if e.get("rides"):
                riders.append(ename)
            n, patrol = soldier(ename, e, wpath + "/" + rname, set_name, enemy_no, gun, extras)
            if patrol:
                # Kept out of the soldier, so the waypoints stay put while he walks.
                routes.append(node(rname, children=[node(str(i), pos=(px, 0, pz)) for i, (px, pz) in enumerate(patrol)]))
            wkids.append(n)
        for f in wave.get("friendlies", []):
            friend_no += 1
            fx, fz = f["at"]
            wkids.append(prefab(FRIENDLY, "Friendly %d" % friend_no, (fx, 0, fz), f.get("yaw", 180)))
        wkids += routes
        pair = wave.get("randomPair")
        if pair:
            wkids.append(random_spawner(wpath, pair, actors))
        # A random spawn acts on every activation of its wave: the wave stays
        # off until the controller opens it, or the level's own activation
        # would spend a turn.
        kids.append(node(wname, children=wkids, active=False if pair else None))
        waves.append({"waveParent": wpath, "levelsEnemy": level_data.wave_kills(wave),
                      "levelsFriendly": len(wave.get("friendlies", []))})
    kids += actors.objects() + actors.wrecks(riders)
    fields = {"LevelStartMessage": spec["message"], "levelsWave": waves, "cashFor1Star": spec["cash"],
              "headShotCount": spec.get("headshots", 0), "playerStartPosition": path + "/Start",
              "isHideTrigger": True, "isSpawningLevel": spec.get("spawning", False),
              "isTraditionalLevel": spec.get("traditional", False)}
    look = spec.get("look")
    if look:
        fields.update({"minimumX": look[0], "maximumX": look[1], "minimumY": look[2], "maximumY": look[3]})
    if spec["kind"] == "TimeTrial":
        type_ = "LevelTimeTrial"
        fields.update({"levelsTime": spec["time"], "timeFor3Star": spec["star3"], "timeFor2Star": spec["star2"]})
    else:
        type_ = "LevelFreeTime"
        fields.update({"timeFor3Star": spec["star3"], "timeFor2Star": spec["star2"]})
    return node(name, active=False, comps=[comp(type_, fields)], children=kids), path


def level_set(set_name, rig, mode_list, first):
    """The level set of one mode: levels[first..] are this scene's own; the
    controller reads levels[CurrentLevel] directly, so the indices below
    `first` (which belong to other scenes) point at this scene's quickest
    level and are never chosen by the menu for this scene."""
    specs = mode_list["levels"]
    gun = mode_list.get("enemyGun")
    levels = []
    paths = []
    for i, spec in enumerate(specs):
        n, p = level_node(set_name, first + i, spec, gun)
        levels.append(n)
        paths.append(p)
    quickest = min(range(len(specs)), key=lambda i: level_data.required_kills(specs[i]))
    lc = comp("LevelsController", {
        "CrossHair": set_name + "/Game UI/HUD/Crosshair",
        "levels": [paths[quickest]] * first + paths,
        "_UIController": set_name + "/Game UI",
        "player": rig + "/CameraPivot/WeaponPivot/Weapons",
        "MouseLook": rig + "/CameraPivot",
        "ourPlayer": rig})
    return node(set_name, active=False, comps=[lc],
                children=levels + [game_ui_instance(set_name, rig)] + bullet_time(set_name, rig) +
                [marker_templates()])


RIG_GUNS = {"SniperPlayer": ["Pistol", "SniperRifle", "HeavySniper"],
            "AssaultPlayer": ["Pistol", "AssaultRifle", "BattleRifle", "Shotgun", "SniperRifle"]}


def rig(prefab_path, name, set_name):
    weapons = "CameraPivot/WeaponPivot/Weapons"
    overrides = [
        {"path": weapons, "component": "PlayerWeapons",
         "fields": {"IndicatorCanvas": indicator_canvases(name, set_name),
                    "ZoomImageSniperMode": "Controls/Scope Overlay",
                    "ZoomImageAssultMode": "Controls/Scope Overlay"}},
        {"path": "CameraPivot/Main Camera", "component": "Camera", "fields": {"farClipPlane": 700}},
        {"path": ".", "component": "FPSPlayer", "fields": {"painFadeObj": set_name + "/Game UI/Pain Flash"}},
    ]
    # No camera kick: the bullet-time bullet leaves along the main camera in
    # the frame of the shot, and a camera already kicked up sends it over the
    # head the shot struck, so the kill never lands. The guns keep their roll
    # and fire animation.
    for gun in RIG_GUNS[name]:
        overrides.append({"path": weapons + "/" + gun, "component": "WeaponBehavior",
                          "fields": {"kickUp": 0, "kickSide": 0}})
    return {"prefab": prefab_path, "name": name, "active": False, "position": [0, 1, 0], "overrides": overrides}


MUSIC = "Mission Music"


def mission_music():
    # The missions' track (tools/make_music.py), on or off by the stored music setting.
    return node(MUSIC, comps=[comp("GameMusic", {"music": MUSIC + "/Track"})], children=[
        node("Track", comps=[comp("AudioSource", {"clip": "sounds/music/mission_theme.wav", "loop": True,
                                                  "playOnAwake": True, "volume": 0.35, "spatialBlend": 0})])])


def gameplay_scene(comment, environment, levels, first):
    objects = [
        node("Game Mode", comps=[comp("ModeManager", {"SniperMode": "SniperPlayer", "SniperLevels": "SniperLevels",
                                                      "AssultMode": "AssaultPlayer", "AssultLevels": "AssultLevels"})]),
    ] + environment + [
        rig("prefabs/rigs/SniperRig", "SniperPlayer", "SniperLevels"),
        rig("prefabs/rigs/AssaultRig", "AssaultPlayer", "AssultLevels"),
        level_set("SniperLevels", "SniperPlayer", levels["sniper"], first),
        level_set("AssultLevels", "AssaultPlayer", levels["assault"], first),
        controls(),
    ]
    objects += [controls_ui.layout_editor(objects[-1]), controls_ui.event_system(), mission_music()]
    return {"comment": comment, "objects": objects}


# ---- lines of fire, for the worlds -------------------------------------------------


def sight_lines(level_lists):
    """Ground segments from every start to every enemy and patrol point."""
    lines = []
    for specs in level_lists:
        for spec in specs:
            sx, _, sz = spec["start"]["at"]
            for w in spec["waves"]:
                for e in w.get("enemies", []):
                    pts = [tuple(e["at"])] + [tuple(p) for p in e.get("patrol", [])]
                    for p in pts:
                        lines.append(((sx, sz), p))
    return lines


def near_line(p, lines, clearance):
    px, pz = p
    for (ax, az), (bx, bz) in lines:
        dx, dz = bx - ax, bz - az
        L = dx * dx + dz * dz
        t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L))
        if math.hypot(ax + t * dx - px, az + t * dz - pz) < clearance:
            return True
    return False


def effects_pool(shells=True):
    pools = [
        {"prefab": "prefabs/effects/ImpactDust", "poolSize": 8, "lifetime": 1.0},
        {"prefab": "prefabs/effects/ImpactBlood", "poolSize": 8, "lifetime": 1.0},
        {"prefab": "prefabs/effects/BulletMark", "poolSize": 16, "lifetime": 0},
        {"prefab": "prefabs/effects/Tracer", "poolSize": 8, "lifetime": 0.06}]
    if shells:
        pools.append({"prefab": "prefabs/effects/Shell", "poolSize": 16, "lifetime": 0})
    return node("Effects Pool", comps=[comp("TarnObjectPool", {"objRegistry": pools})])
