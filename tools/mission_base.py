"""The screens, rigs, controls, bullet-time rig and level objects every
gameplay scene shares, so a level plays the same in the snow, the forest and
the desert. Taken from the snow generator; kept here so the forest and desert
scenes do not change when the snow village does.

The screens use the shared UI textures and the marker and bullet materials
(materials/snow_*.json). The HUD's off-screen arrows use
textures/hud_arrow.png, drawn here and written by tools/make_sniper_snow.py.
"""
import json
import math
import struct
import zlib

# The scene of each level index: the level button's environment picks it.
SCENE_OF_INDEX = ["Sniper Snow"] * 6 + ["Sniper Forest"] * 12 + ["Sniper Desert"] * 12

def r(v, nd=3):
    return [round(float(x), nd) for x in v]


def comp(type_, fields=None, enabled=None):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, layer=None, tag=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = r(pos)
    if rot is not None:
        n["rotation"] = r(rot, 2)
    if scale is not None:
        n["scale"] = r(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mat(name):
    return "materials/snow_%s.json" % name


def prefab(path, name, pos, yaw=0.0, overrides=None, active=None):
    n = {"prefab": path, "name": name, "position": r(pos)}
    if yaw:
        n["rotation"] = [0, round(yaw, 1), 0]
    if active is not None:
        n["active"] = active
    if overrides:
        n["overrides"] = overrides
    return n


REF_W, REF_H = 1920, 1080


PANEL = [0.06, 0.08, 0.11, 0.82]


ACCENT = [0.96, 0.58, 0.16, 1]


WHITE = [1, 1, 1, 1]


DIM = [0, 0, 0, 0.55]


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": r(amin), "anchorMax": r(amax), "anchoredPosition": r(pos),
                                  "sizeDelta": r(size), "pivot": r(pivot)})


def fill():
    return rt((0, 0), (1, 1))


def label(name, text, amin, amax, pos=(0, 0), size=(0, 0), font=40, color=WHITE, align="MiddleCenter",
          bold=False, pivot=(0.5, 0.5), active=None):
    f = {"text": text, "fontSize": font, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        f["fontStyle"] = "Bold"
    return node(name, active=active, comps=[rt(amin, amax, pos, size, pivot), comp("Text", f)])


def panel(name, amin, amax, pos=(0, 0), size=(0, 0), color=PANEL, children=None, active=None, pivot=(0.5, 0.5),
          block=False, sprite=True):
    f = {"color": color, "raycastTarget": block}
    if sprite:
        f.update({"sprite": "textures/snow_rounded.png", "type": "Sliced"})
    return node(name, active=active, comps=[rt(amin, amax, pos, size, pivot), comp("Image", f)], children=children)


def button(name, text, pos, size, calls, color=ACCENT, text_color=(0.08, 0.08, 0.1, 1), font=42, amin=(0.5, 0.5),
           amax=(0.5, 0.5), active=None, pivot=(0.5, 0.5)):
    return node(name, active=active,
                comps=[rt(amin, amax, pos, size, pivot),
                       comp("Image", {"color": color, "sprite": "textures/snow_rounded.png", "type": "Sliced"}),
                       comp("Button", {"onClick": [dict(target=t, component=c, method=m, argument="")
                                                   for (t, c, m) in calls]})],
                children=[label("Label", text, (0, 0), (1, 1), font=font, color=list(text_color), bold=True)])


def dialog(name, title, children, size=(1100, 700), active=False, title_color=ACCENT):
    # A dimmed screen that swallows touches, with a centred panel.
    box = panel("Panel", (0.5, 0.5), (0.5, 0.5), size=size,
                children=[label("Title", title, (0, 1), (1, 1), (0, -70), (0, 110), font=64, color=title_color,
                                bold=True)] + children)
    return node(name, active=active, comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True})],
                children=[box])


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


def indicators_node(rig):
    # First in the HUD, so the bars and buttons are drawn over the arrows. The
    # rig's own camera, so the arrows need not look for the main one each frame.
    return node(INDICATORS, comps=[fill(), comp("OffScreenIndicator", {
        "indicators": INDICATOR_STYLES, "edgeMargin": 48, "cam": rig + "/CameraPivot/Main Camera"})])


def marker_templates():
    return node("Markers", children=[node("Enemy Marker")])


def enemy_marker_overrides(set_name, player_id):
    return [{"path": ".", "component": "ArrowIndicat", "enabled": True, "fields": {
        "offScreenArrow": indicators_path(set_name), "cube": set_name + "/Markers/Enemy Marker",
        "playerId": player_id, "indicatorId": ENEMY_STYLE, "Hight": MARKER_HEIGHT}}]


def indicator_canvases(name, set_name):
    # The scope hides the crosshair and the arrows of the level's screens as well as the rig's own markers.
    return [name + "/HUD/Indicators", set_name + "/Game UI/HUD/Crosshair", indicators_path(set_name)]


def png(width, height, pixels):
    """RGBA rows, top row first."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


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


HUD_TEXTURES = {"hud_arrow.png": arrow_png}


def game_ui(set_name, rig, mode_digit):
    ui = set_name + "/Game UI"
    lc = set_name
    U = "UIController"
    hud = ui + "/HUD"
    stars = [node("Star%d" % i, active=False,
                  comps=[rt((0.5, 0.5), (0.5, 0.5), ((i - 1) * 150, 0), (130, 130)),
                         comp("Image", {"color": [1.0, 0.8, 0.2, 1], "sprite": "textures/snow_star.png",
                                        "raycastTarget": False})]) for i in range(3)]
    empty_stars = [node("Slot%d" % i, comps=[rt((0.5, 0.5), (0.5, 0.5), ((i - 1) * 150, 0), (130, 130)),
                                            comp("Image", {"color": [1, 1, 1, 0.18],
                                                           "sprite": "textures/snow_star.png",
                                                           "raycastTarget": False})]) for i in range(3)]
    children = [
        node("HUD", comps=[fill()], children=[
            indicators_node(rig),
            node("Crosshair", comps=[rt((0.5, 0.5), (0.5, 0.5), size=(64, 64)),
                                     comp("Image", {"color": WHITE, "sprite": "textures/demo_crosshair.png",
                                                    "raycastTarget": False})]),
            panel("Top Bar", (0, 1), (0, 1), (24, -24), (760, 96), pivot=(0, 1), children=[
                label("Enemies Label", "ENEMIES", (0, 0), (0, 1), (20, 0), (200, 0), font=30, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                label("Enemies", "0", (0, 0), (0, 1), (190, 0), (90, 0), font=50, color=ACCENT, align="MiddleLeft",
                      bold=True, pivot=(0, 0.5)),
                label("Clock Label", "TIME", (0, 0), (0, 1), (300, 0), (120, 0), font=30, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                label("Clock", "0", (0, 0), (0, 1), (400, 0), (120, 0), font=50, color=WHITE, align="MiddleLeft",
                      bold=True, pivot=(0, 0.5)),
                label("Ammo Label", "AMMO", (0, 0), (0, 1), (520, 0), (120, 0), font=30, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                label("Ammo", "0/0", (0, 0), (0, 1), (625, 0), (140, 0), font=40, color=WHITE, align="MiddleLeft",
                      bold=True, pivot=(0, 0.5)),
            ]),
            panel("Health Bar", (0, 1), (0, 1), (24, -136), (260, 70), pivot=(0, 1), children=[
                label("Health Label", "HEALTH", (0, 0), (0, 1), (18, 0), (140, 0), font=28, color=[0.8, 0.84, 0.9, 1],
                      align="MiddleLeft", pivot=(0, 0.5)),
                label("Health", "100", (0, 0), (0, 1), (150, 0), (100, 0), font=44, color=[0.5, 1, 0.55, 1],
                      align="MiddleLeft", bold=True, pivot=(0, 0.5)),
            ]),
            button("Pause Button", "II", (-24, -24), (110, 96), [(ui, U, "OnCLickPause")], amin=(1, 1), amax=(1, 1),
                   pivot=(1, 1), color=[0.12, 0.16, 0.22, 0.85], text_color=WHITE, font=48),
            button("Refill Button", "REFILL AMMO", (-24, -140), (300, 90), [(ui, U, "AmmoRefillWithAds")],
                   amin=(1, 1), amax=(1, 1), pivot=(1, 1), active=False, font=34),
        ]),
        label("Head Shot", "HEADSHOT!", (0.5, 0.5), (0.5, 0.5), (0, 220), (1200, 170), font=120,
              color=[1.0, 0.25, 0.2, 1], bold=True, active=False),
        label("Auto Quality", "Graphics quality lowered to keep the game smooth", (0.5, 0), (0.5, 0), (0, 60),
              (1400, 70), font=34, color=[1, 1, 0.7, 1], active=False),
        dialog("Briefing", "MISSION", [
            label("Message", "", (0, 0), (1, 1), (0, 20), (-120, -330), font=44, align="MiddleCenter"),
            button("Start", "START", (0, -250), (420, 120),
                   [(ui, U, "OnCLickLevelStart"), (lc, "LevelsController", "activeLevel")]),
        ]),
        dialog("Pause", "PAUSED", [
            button("Resume", "RESUME", (0, 90), (520, 120), [(ui, U, "OnCLickUnPause")]),
            button("Replay", "REPLAY", (-140, -110), (250, 110), [(ui, U, "OnCLickReplay")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
            button("Home", "HOME", (140, -110), (250, 110), [(ui, U, "OnCLickHome")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(800, 560)),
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
            button("Double Cash", "2X CASH (VIDEO)", (0, -130), (520, 90), [(ui, U, "ShowRewarded")],
                   color=[0.3, 0.7, 0.35, 1], font=36),
            label("Ad Completed", "Cash doubled!", (0.5, 0.5), (0.5, 0.5), (0, -130), (520, 90), font=40,
                  color=[0.5, 1, 0.55, 1], active=False),
            label("Ad Failed", "No video available right now", (0.5, 0.5), (0.5, 0.5), (0, -195), (700, 60),
                  font=32, color=[1, 0.6, 0.5, 1], active=False),
            button("Next", "NEXT", (300, -265), (300, 110), [(ui, U, "OnCLickNextLevel")]),
            button("Replay", "REPLAY", (0, -265), (260, 110), [(ui, U, "OnCLickReplay")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
            button("Home", "HOME", (-300, -265), (260, 110), [(ui, U, "OnCLickHome")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(1100, 760), title_color=[0.5, 1, 0.55, 1]),
        dialog("Game Over", "MISSION FAILED", [
            label("Message", "", (0, 0.5), (1, 0.5), (0, 90), (-100, 160), font=48),
            button("Skip Level", "SKIP LEVEL (VIDEO)", (0, -40), (560, 100), [(ui, U, "OnSkipLevelWithAds")],
                   color=[0.3, 0.7, 0.35, 1], font=36, active=False),
            button("Replay", "REPLAY", (170, -200), (300, 110), [(ui, U, "OnCLickReplay")]),
            button("Home", "HOME", (-170, -200), (300, 110), [(ui, U, "OnCLickHome")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(1000, 600), title_color=[1, 0.35, 0.3, 1]),
        dialog("Continue", "CONTINUE?", [
            label("Count", "5", (0.5, 0.5), (0.5, 0.5), (0, 40), (300, 160), font=120, color=ACCENT, bold=True),
            button("Continue", "CONTINUE", (150, -170), (280, 110), [(ui, U, "OnContinueButton")]),
            button("No Thanks", "NO THANKS", (-150, -170), (280, 110), [(ui, U, "OnNoThanksButton")],
                   color=[0.2, 0.26, 0.34, 1], text_color=WHITE),
        ], size=(800, 560)),
        node("Loading", active=False, comps=[fill(), comp("Image", {"color": [0.03, 0.04, 0.06, 0.96],
                                                                     "raycastTarget": True}),
                                              comp("Loading", {"loadingBar": ui + "/Loading/Bar/Fill",
                                                               "LoadingCounter": ui + "/Loading/Counter"})],
             children=[
                 label("Title", "LOADING", (0.5, 0.5), (0.5, 0.5), (0, 120), (800, 100), font=64, bold=True),
                 panel("Bar", (0.5, 0.5), (0.5, 0.5), (0, 0), (900, 40), color=[1, 1, 1, 0.15], sprite=False, children=[
                     node("Fill", comps=[fill(), comp("Image", {"color": ACCENT, "type": "Filled",
                                                                "fillMethod": "Horizontal", "fillAmount": 0,
                                                                "raycastTarget": False})])]),
                 label("Counter", "0 %", (0.5, 0.5), (0.5, 0.5), (0, -80), (400, 70), font=40)]),
    ]
    fields = {
        "pauseDialog": ui + "/Pause",
        "playerHealthText": hud + "/Health Bar/Health",
        "ammoText": hud + "/Top Bar/Ammo",
        "hudEnemyText": hud + "/Top Bar/Enemies",
        "hudTimeText": hud + "/Top Bar/Clock",
        "startLevelText": ui + "/Briefing/Panel/Message",
        "levelsStartDialog": ui + "/Briefing",
        "gameOverMessage": ui + "/Game Over/Panel/Message",
        "gameOverDialog": ui + "/Game Over",
        "COntinuePopUp": ui + "/Continue",
        "ContinueText": ui + "/Continue/Panel/Count",
        "levelCompleteDialog": ui + "/Complete",
        "CashText": ui + "/Complete/Panel/Cash",
        "headshotText": ui + "/Complete/Panel/Head Shots",
        "usedTimeText": ui + "/Complete/Panel/Used Time",
        "starsParentObject": ui + "/Complete/Panel/Stars",
        "stars": [ui + "/Complete/Panel/Stars/Star%d" % i for i in range(3)],
        "loading": ui + "/Loading",
        "_levelController": lc,
        "player": rig,
        "playerWeapon": rig + "/CameraPivot/WeaponPivot/Weapons",
        "HeadShot": ui + "/Head Shot",
        "autoQualitySettingMSG": ui + "/Auto Quality",
        "AdCompleted": ui + "/Complete/Panel/Ad Completed",
        "AdFailed": ui + "/Complete/Panel/Ad Failed",
        "rewardedAdBtn": ui + "/Complete/Panel/Double Cash",
        "isCheck": False,
        "menuSceneName": "Main",
        "SkipLevelButton": ui + "/Game Over/Panel/Skip Level",
        "RefillButton": hud + "/Refill Button",
    }
    return node("Game UI", comps=[
        comp("RectTransform"), comp("Canvas", {"sortingOrder": 5}),
        comp("CanvasScaler", {"referenceResolution": [REF_W, REF_H], "matchWidthOrHeight": 0.5}),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp(U, fields),
        comp("LevelsOrientation", {"SceneName": list(SCENE_OF_INDEX)}),
    ], children=children)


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
        node("Look Pad", comps=[rt((0.35, 0), (1, 0.85)), comp("Image", {"color": [1, 1, 1, 0]}),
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
    ])


def bullet_time(set_name, rig):
    bt = set_name + "/Bullet Time"
    cam = rig + "/CameraPivot/Main Camera"
    return [
        node("Bullet Time", comps=[comp("BulletTimeManager", {
            "myBulletProperties": bt + "/Bullet",
            "defaultHitPooler": bt + "/Impacts",
            "myBulletTimeObject": bt + "/Bullet Model",
            "mainCamera": cam})], children=[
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


def soldier(name, spec, route_path, set_name, marker_id):
    """A Soldier instance from (x, z, yaw) or a dict; a patrol route is a sibling object."""
    if isinstance(spec, dict):
        x, z = spec["at"]
        yaw = spec.get("yaw", 180)
        patrol = spec.get("patrol")
        hunt = spec.get("hunt", False)
    else:
        x, z, yaw = spec
        patrol, hunt = None, False
    fields = {"standWatch": not patrol and not hunt, "walkOnPatrol": bool(patrol), "huntPlayer": hunt}
    if patrol:
        fields["waypoints"] = ["%s/%d" % (route_path, i) for i in range(len(patrol))]
    overrides = [{"path": ".", "component": "AI", "fields": fields}] + enemy_marker_overrides(set_name, marker_id)
    return prefab("prefabs/characters/Soldier", name, (x, 0, z), yaw, overrides=overrides), patrol


def level_node(set_name, index, spec, sniper):
    name = "Level %d" % (index + 1)
    path = "%s/%s" % (set_name, name)
    kids = []
    sx, sy, sz = spec["start"]["at"]
    kids.append(node("Start", pos=(sx, sy, sz), rot=(0, spec["start"]["yaw"], 0), children=[
        node("StartTrigger", pos=(0, -0.95, 1.5), scale=(1.2, 0.05, 1.2), comps=[
            comp("MeshFilter", {"mesh": "builtin:cylinder"}),
            comp("MeshRenderer", {"sharedMaterials": [mat("marker")], "shadowCastingMode": "Off"})])]))
    waves = []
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
            n, patrol = soldier(ename, e, wpath + "/" + rname, set_name, enemy_no)
            if patrol:
                # Kept out of the soldier, so the waypoints stay put while he walks.
                routes.append(node(rname, children=[node(str(i), pos=(px, 0, pz)) for i, (px, pz) in enumerate(patrol)]))
            wkids.append(n)
        for f in wave.get("friendlies", []):
            friend_no += 1
            fx, fz, fyaw = f
            wkids.append(prefab("prefabs/characters/FriendlySoldier", "Friendly %d" % friend_no, (fx, 0, fz), fyaw))
        wkids += routes
        kids.append(node(wname, children=wkids))
        waves.append({"waveParent": wpath, "levelsEnemy": len(wave.get("enemies", [])),
                      "levelsFriendly": len(wave.get("friendlies", []))})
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


RIG_GUNS = {"SniperPlayer": ["Pistol", "SniperRifle", "HeavySniper"],
            "AssaultPlayer": ["Pistol", "AssaultRifle", "BattleRifle", "Shotgun", "SniperRifle"]}


def rig(prefab_path, name, set_name):
    weapons = "CameraPivot/WeaponPivot/Weapons"
    overrides = [
        {"path": weapons, "component": "PlayerWeapons", "fields": {"IndicatorCanvas": indicator_canvases(name, set_name)}},
        {"path": "CameraPivot/Main Camera", "component": "Camera", "fields": {"farClipPlane": 700}},
    ]
    # No camera kick: the bullet-time bullet leaves along the main camera in
    # the frame of the shot, and a camera already kicked up sends it over the
    # head the shot struck, so the kill never lands. The guns keep their roll
    # and fire animation.
    for gun in RIG_GUNS[name]:
        overrides.append({"path": weapons + "/" + gun, "component": "WeaponBehavior",
                          "fields": {"kickUp": 0, "kickSide": 0}})
    return {"prefab": prefab_path, "name": name, "active": False, "position": [0, 1, 0], "overrides": overrides}


def dump(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
