#!/usr/bin/env python3
"""Writes the "Sniper Snow" gameplay scene and the snow environment assets.

The levels of both lists are described compactly in SNIPER_LEVELS and
ASSAULT_LEVELS below; the village, the screens and the controls are laid out
by the functions under them. Run from anywhere:

    python3 tools/make_sniper_snow.py          # writes the files
    python3 tools/make_sniper_snow.py --check  # exit 1 when a written file differs

Outputs (all committed):
    assets/scenes/Sniper Snow.json
    assets/prefabs/environment/*.json
    assets/materials/snow_*.json
    assets/textures/snow_*.png
"""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mission_base as base  # noqa: E402  (the enemy markers every mission shares)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")

# ---------------------------------------------------------------------------
# The levels. Positions are world metres (x right, y up, z north); a start's
# yaw is in degrees from north. Enemy entries: (x, z, yaw) or a dict with
# "at", "yaw", "patrol" (waypoints as (x, z)), "hunt". Friendlies: (x, z, yaw).
# ---------------------------------------------------------------------------

# Sniper perches, the three places a sniper level starts from.
TOWER_WEST = dict(pos=(-4.0, 0.0, 0.0), top=6.0)      # watchtower at the south edge
RIDGE_EAST = dict(pos=(34.0, 0.0, -6.0), top=4.0)      # rock ridge south-east
TOWER_FAR = dict(pos=(-50.0, 0.0, 96.0), top=6.0)      # watchtower west of the barn


def perch(p, towards):
    x, y, z = p["pos"]
    yaw = math.degrees(math.atan2(towards[0] - x, towards[1] - z))
    return dict(at=(x, p["top"] + 1.0, z), yaw=round(yaw, 1))


SQUARE = (0.0, 72.0)
DEPOT = (46.0, 74.0)
BARN = (0.0, 100.0)
CHECKPOINT = (0.0, 130.0)

SNIPER_LEVELS = [
    dict(kind="TimeTrial", time=120, star3=90, star2=60, cash=100,
         start=perch(TOWER_WEST, SQUARE), traditional=True,
         look=(-70, 70, -30, 30),
         message="Three guards hold the village square. Drop them before the patrol comes back.",
         waves=[dict(enemies=[(-6, 70, 160), (5, 75, 200), (10, 66, 250)])]),
    dict(kind="FreeTime", star3=45, star2=90, cash=120,
         start=perch(RIDGE_EAST, DEPOT), traditional=True,
         look=(-75, 75, -30, 30),
         message="The fuel depot is guarded by two men, and two more wait in the sheds. Our scout is held there: do not hit him.",
         waves=[dict(enemies=[(42, 70, 180), (50, 68, 150)], friendlies=[(46, 62, 180)]),
                dict(enemies=[(38, 86, 200), (58, 76, 160)])]),
    dict(kind="TimeTrial", time=150, star3=110, star2=70, cash=150, headshots=2,
         start=perch(TOWER_FAR, BARN), traditional=False,
         look=(-70, 70, -30, 30),
         message="Officers meet behind the barn. Command wants two of them taken with head shots.",
         waves=[dict(enemies=[(-5, 95, 150), (5, 97, 210), (0, 91, 180)])]),
    dict(kind="TimeTrial", time=180, star3=130, star2=80, cash=150, spawning=True,
         start=perch(TOWER_WEST, SQUARE), traditional=False,
         look=(-70, 70, -30, 30),
         message="Reinforcements are coming into the village. Hold them off: a new squad arrives every few seconds.",
         waves=[dict(enemies=[(-8, 68, 170), (6, 72, 190)]),
                dict(enemies=[(10, 118, 180), (14, 124, 180)]),
                dict(enemies=[(40, 72, 220), (48, 78, 200)])]),
    dict(kind="FreeTime", star3=60, star2=120, cash=200, headshots=1,
         start=perch(RIDGE_EAST, SQUARE), traditional=True,
         look=(-75, 75, -30, 30),
         message="Two villagers are held in the square by four soldiers. Free them, and take one shooter with a head shot.",
         waves=[dict(enemies=[(-7, 68, 160), (6, 70, 200), (-3, 78, 140), (2, 80, 220)],
                     friendlies=[(-1, 71, 180), (2, 72, 180)])]),
    dict(kind="TimeTrial", time=90, star3=60, star2=30, cash=250, headshots=2,
         start=perch(TOWER_FAR, CHECKPOINT), traditional=True,
         look=(-70, 70, -30, 30),
         message="The northern checkpoint: two sentries, then the guard that runs out of the bunker. The clock is short.",
         waves=[dict(enemies=[(-5, 126, 180), (5, 128, 180)]),
                dict(enemies=[(-2, 136, 180), (3, 138, 200), (8, 134, 160)])]),
]

ASSAULT_LEVELS = [
    dict(kind="TimeTrial", time=120, star3=90, star2=60, cash=100,
         start=dict(at=(0.0, 1.0, 44.0), yaw=0.0), traditional=True,
         message="Clear the village square. Three soldiers patrol between the houses.",
         waves=[dict(enemies=[dict(at=(-6, 70), yaw=180, patrol=[(-6, 70), (6, 70)]),
                              dict(at=(6, 76), yaw=180, patrol=[(6, 76), (-6, 76)]),
                              (0, 82, 180)])]),
    dict(kind="FreeTime", star3=40, star2=80, cash=120,
         start=dict(at=(30.0, 1.0, 50.0), yaw=35.0), traditional=True,
         message="Take the fuel depot. A friendly driver waits by the trucks: keep him alive.",
         waves=[dict(enemies=[(42, 70, 200), (50, 68, 220)], friendlies=[(34, 56, 30)]),
                dict(enemies=[(38, 84, 200), (58, 76, 200), (46, 90, 180)])]),
    dict(kind="TimeTrial", time=150, star3=100, star2=60, cash=150, spawning=True,
         start=dict(at=(0.0, 1.0, 52.0), yaw=0.0), traditional=False,
         message="Squads are coming down the road from the barn. Stop every one of them.",
         waves=[dict(enemies=[(-4, 74, 180), (4, 76, 180)]),
                dict(enemies=[dict(at=(-3, 98), yaw=180, hunt=True), dict(at=(3, 100), yaw=180, hunt=True)]),
                dict(enemies=[dict(at=(-10, 110), yaw=180, hunt=True), dict(at=(14, 110), yaw=180, hunt=True)])]),
    dict(kind="FreeTime", star3=60, star2=120, cash=200, headshots=1,
         start=dict(at=(-4.0, 1.0, 48.0), yaw=0.0), traditional=True,
         message="Hostages in the square. Four guards, one head shot at least, and no hostage hurt.",
         waves=[dict(enemies=[(-7, 68, 200), (6, 70, 200), (-3, 78, 160), (11, 75, 220)],
                     friendlies=[(-1, 72, 180), (2, 73, 180)])]),
    dict(kind="TimeTrial", time=90, star3=60, star2=30, cash=250,
         start=dict(at=(0.0, 1.0, 80.0), yaw=0.0), traditional=True,
         message="Storm the barn. Two at the doors, three more inside the yard.",
         waves=[dict(enemies=[(-4, 95, 180), (4, 95, 180)]),
                dict(enemies=[dict(at=(-7, 99), yaw=180, hunt=True), dict(at=(0, 101), yaw=180, hunt=True),
                              dict(at=(7, 99), yaw=180, hunt=True)])]),
    dict(kind="FreeTime", star3=50, star2=100, cash=300, headshots=2,
         start=dict(at=(0.0, 1.0, 116.0), yaw=0.0), traditional=True,
         message="The checkpoint falls tonight. Three waves, and two of the guards must go down with head shots.",
         waves=[dict(enemies=[(-5, 126, 180), (5, 126, 180)]),
                dict(enemies=[dict(at=(-3, 134), yaw=180, hunt=True), dict(at=(3, 134), yaw=180, hunt=True)]),
                dict(enemies=[dict(at=(-6, 138), yaw=180, hunt=True), dict(at=(0, 137), yaw=180, hunt=True),
                              dict(at=(6, 138), yaw=180, hunt=True)])]),
]

# ---------------------------------------------------------------------------
# Small builders.
# ---------------------------------------------------------------------------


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


def solid(name, mesh, pos, scale, material, rot=None, collider=True, shadows=True):
    comps = []
    if collider:
        comps.append(comp("SphereCollider") if mesh == "sphere" else comp("BoxCollider"))
    comps.append(comp("MeshFilter", {"mesh": "builtin:" + mesh}))
    mr = {"sharedMaterials": [mat(material)]}
    if not shadows:
        mr["shadowCastingMode"] = "Off"
    comps.append(comp("MeshRenderer", mr))
    return node(name, pos=pos, rot=rot, scale=scale, comps=comps)


def prefab(path, name, pos, yaw=0.0, overrides=None, active=None):
    n = {"prefab": path, "name": name, "position": r(pos)}
    if yaw:
        n["rotation"] = [0, round(yaw, 1), 0]
    if active is not None:
        n["active"] = active
    if overrides:
        n["overrides"] = overrides
    return n


# ---- materials and textures ----------------------------------------------

MATERIALS = {
    "ground": {"shader": "Standard", "colors": {"_Color": [0.88, 0.9, 0.94, 1]}, "floats": {"_Glossiness": 0.12},
               "textures": {"_MainTex": {"texture": "textures/demo_snow.png", "scale": [60, 60]}}},
    "road": {"shader": "Standard", "colors": {"_Color": [0.62, 0.6, 0.58, 1]}, "floats": {"_Glossiness": 0.05},
             "textures": {"_MainTex": {"texture": "textures/demo_snow.png", "scale": [4, 30]}}},
    "plaster": {"shader": "Standard", "colors": {"_Color": [0.8, 0.74, 0.64, 1]}, "floats": {"_Glossiness": 0.05}},
    "plaster_blue": {"shader": "Standard", "colors": {"_Color": [0.55, 0.64, 0.72, 1]}, "floats": {"_Glossiness": 0.05}},
    "timber": {"shader": "Standard", "colors": {"_Color": [0.42, 0.27, 0.16, 1]}, "floats": {"_Glossiness": 0.05}},
    "barn_red": {"shader": "Standard", "colors": {"_Color": [0.52, 0.16, 0.12, 1]}, "floats": {"_Glossiness": 0.05}},
    "roof": {"shader": "Standard", "colors": {"_Color": [0.3, 0.2, 0.17, 1]}, "floats": {"_Glossiness": 0.1}},
    "snowcap": {"shader": "Standard", "colors": {"_Color": [0.97, 0.98, 1.0, 1]}, "floats": {"_Glossiness": 0.2}},
    "window": {"shader": "Standard", "colors": {"_Color": [0.95, 0.78, 0.42, 1], "_EmissionColor": [0.55, 0.4, 0.15, 1]},
               "floats": {"_Glossiness": 0.6}},
    "bark": {"shader": "Standard", "colors": {"_Color": [0.33, 0.23, 0.16, 1]}, "floats": {"_Glossiness": 0.02}},
    "pine": {"shader": "Standard", "colors": {"_Color": [0.11, 0.26, 0.17, 1]}, "floats": {"_Glossiness": 0.05}},
    "rock": {"shader": "Standard", "colors": {"_Color": [0.45, 0.46, 0.5, 1]}, "floats": {"_Glossiness": 0.1}},
    "concrete": {"shader": "Standard", "colors": {"_Color": [0.58, 0.58, 0.56, 1]}, "floats": {"_Glossiness": 0.08}},
    "sandbag": {"shader": "Standard", "colors": {"_Color": [0.6, 0.54, 0.4, 1]}, "floats": {"_Glossiness": 0.02}},
    "metal": {"shader": "Standard", "colors": {"_Color": [0.3, 0.34, 0.3, 1]}, "floats": {"_Glossiness": 0.4}},
    "tank": {"shader": "Standard", "colors": {"_Color": [0.7, 0.66, 0.2, 1]}, "floats": {"_Glossiness": 0.3}},
    "crate": {"shader": "Standard", "colors": {"_Color": [0.55, 0.42, 0.24, 1]}, "floats": {"_Glossiness": 0.05}},
    "ice": {"shader": "Transparent", "colors": {"_Color": [0.68, 0.84, 0.98, 0.55]}, "floats": {"_Glossiness": 0.9}},
    "marker": {"shader": "Transparent", "colors": {"_Color": [1.0, 0.62, 0.18, 0.35]}},
    "bullet": {"shader": "Standard", "colors": {"_Color": [0.95, 0.72, 0.3, 1], "_EmissionColor": [0.9, 0.6, 0.2, 1]},
               "floats": {"_Glossiness": 0.8}},
    "flake": {"shader": "Transparent", "colors": {"_Color": [1, 1, 1, 0.9]},
              "textures": {"_MainTex": {"texture": "textures/demo_circle.png"}}},
}


def png(width, height, pixels):
    """RGBA rows, top row first."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_star(x, y):
    # Five-pointed star of outer radius 1, point up, centred on the origin.
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rad = 1.0 if i % 2 == 0 else 0.42
        pts.append((rad * math.cos(a), rad * math.sin(a)))
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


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


TEXTURES = {"snow_star.png": star_png, "snow_rounded.png": rounded_png}
TEXTURES.update(base.HUD_TEXTURES)

# ---- environment prefabs ----------------------------------------------------


def house_prefab(name, w, h, d, wall, comment):
    pitch = 30.0
    half = w / 2.0
    slab = half / math.cos(math.radians(pitch)) + 0.3
    rise = math.tan(math.radians(pitch)) * half / 2.0
    kids = [
        solid("Walls", "cube", (0, h / 2, 0), (w, h, d), wall),
        solid("Roof Left", "cube", (-half / 2, h + rise, 0), (slab, 0.25, d + 0.6), "roof", rot=(0, 0, pitch)),
        solid("Roof Right", "cube", (half / 2, h + rise, 0), (slab, 0.25, d + 0.6), "roof", rot=(0, 0, -pitch)),
        solid("Snow Left", "cube", (-half / 2, h + rise + 0.15, 0), (slab - 0.15, 0.08, d + 0.5), "snowcap",
              rot=(0, 0, pitch), collider=False),
        solid("Snow Right", "cube", (half / 2, h + rise + 0.15, 0), (slab - 0.15, 0.08, d + 0.5), "snowcap",
              rot=(0, 0, -pitch), collider=False),
        solid("Gable", "cube", (0, h + rise * 0.9, 0), (w * 0.55, rise * 1.6, d - 0.1), wall, collider=False),
        solid("Door", "cube", (0, 1.05, -d / 2 - 0.04), (1.1, 2.1, 0.08), "timber", collider=False, shadows=False),
        solid("Chimney", "cube", (half * 0.5, h + rise * 2.2, d * 0.2), (0.6, 1.4, 0.6), "rock", collider=False),
    ]
    for i, wx in enumerate((-half * 0.6, half * 0.6)):
        kids.append(solid("Window %d" % (i + 1), "cube", (wx, h * 0.6, -d / 2 - 0.04), (0.9, 0.8, 0.06), "window",
                          collider=False, shadows=False))
        kids.append(solid("Back Window %d" % (i + 1), "cube", (wx, h * 0.6, d / 2 + 0.04), (0.9, 0.8, 0.06), "window",
                          collider=False, shadows=False))
    return {"comment": comment, "root": node(name, children=kids)}


def tower_prefab():
    legs = []
    for i, (x, z) in enumerate([(-1.4, -1.4), (1.4, -1.4), (-1.4, 1.4), (1.4, 1.4)]):
        legs.append(solid("Leg %d" % (i + 1), "cube", (x, 3.0, z), (0.3, 6.0, 0.3), "timber", collider=False))
    kids = legs + [
        solid("Platform", "cube", (0, 5.85, 0), (3.8, 0.3, 3.8), "timber"),
        solid("Platform Snow", "cube", (0, 6.02, 0), (3.6, 0.04, 3.6), "snowcap", collider=False),
        solid("Rail North", "cube", (0, 6.55, 1.85), (3.8, 0.12, 0.1), "timber"),
        solid("Rail East", "cube", (1.85, 6.55, 0), (0.1, 0.12, 3.8), "timber"),
        solid("Rail West", "cube", (-1.85, 6.55, 0), (0.1, 0.12, 3.8), "timber"),
        solid("Roof", "cube", (0, 8.7, 0), (4.4, 0.2, 4.4), "roof"),
        solid("Roof Snow", "cube", (0, 8.84, 0), (4.2, 0.08, 4.2), "snowcap", collider=False),
        solid("Post NE", "cube", (1.8, 7.4, 1.8), (0.14, 2.4, 0.14), "timber", collider=False),
        solid("Post NW", "cube", (-1.8, 7.4, 1.8), (0.14, 2.4, 0.14), "timber", collider=False),
        solid("Post SE", "cube", (1.8, 7.4, -1.8), (0.14, 2.4, 0.14), "timber", collider=False),
        solid("Post SW", "cube", (-1.8, 7.4, -1.8), (0.14, 2.4, 0.14), "timber", collider=False),
        solid("Ladder", "cube", (0, 3.0, -2.0), (0.7, 6.0, 0.08), "timber", rot=(-8, 0, 0), collider=False),
        # The legs as one block: the ground under the platform is closed.
        node("Leg Block", pos=(0, 2.85, 0), scale=(3.1, 5.7, 3.1), comps=[comp("BoxCollider")]),
    ]
    return {"comment": "A wooden watchtower; its platform top is 6 m above the ground, railed on three sides.",
            "root": node("Watchtower", children=kids)}


def pine_prefab():
    kids = [solid("Trunk", "cylinder", (0, 1.2, 0), (0.35, 1.2, 0.35), "bark")]
    for i, (y, s) in enumerate([(2.6, 3.2), (4.0, 2.5), (5.2, 1.8), (6.2, 1.1)]):
        kids.append(solid("Needles %d" % (i + 1), "sphere", (0, y, 0), (s, 1.5, s), "pine", collider=False))
    kids.append(solid("Snow", "sphere", (0, 6.75, 0), (0.7, 0.35, 0.7), "snowcap", collider=False))
    return {"comment": "A snowy pine, 7 m tall; the trunk stops bullets and walkers.",
            "root": node("PineTree", children=kids)}


def simple_prefab(name, comment, kids):
    return {"comment": comment, "root": node(name, children=kids)}


PREFABS = {
    "House": house_prefab("House", 7.0, 3.6, 5.5, "plaster", "A village house, 7 x 5.5 m, walls 3.6 m high, pitched roof with snow."),
    "BlueHouse": house_prefab("BlueHouse", 6.0, 3.2, 5.0, "plaster_blue", "A smaller painted house, 6 x 5 m."),
    "Barn": house_prefab("Barn", 12.0, 5.0, 9.0, "barn_red", "A red barn, 12 x 9 m, walls 5 m high."),
    "Watchtower": tower_prefab(),
    "PineTree": pine_prefab(),
    "Rock": simple_prefab("Rock", "A snowy boulder, about 3 m across.", [
        solid("Stone", "sphere", (0, 0.7, 0), (3.0, 1.8, 2.4), "rock"),
        solid("Snow", "sphere", (0, 1.45, 0), (2.2, 0.5, 1.7), "snowcap", collider=False)]),
    "Crate": simple_prefab("Crate", "A wooden supply crate, 1.2 m.", [
        solid("Box", "cube", (0, 0.6, 0), (1.2, 1.2, 1.2), "crate"),
        solid("Snow", "cube", (0, 1.22, 0), (1.1, 0.05, 1.1), "snowcap", collider=False)]),
    "FuelTank": simple_prefab("FuelTank", "A fuel tank on its cradle, 6 m long.", [
        solid("Tank", "cylinder", (0, 1.4, 0), (2.2, 3.0, 2.2), "tank", rot=(90, 0, 0)),
        solid("Cradle", "cube", (0, 0.3, 0), (1.6, 0.6, 4.0), "metal")]),
    "Sandbags": simple_prefab("Sandbags", "A sandbag wall, 4 m long and 1.1 m high.", [
        solid("Bags", "cube", (0, 0.55, 0), (4.0, 1.1, 0.8), "sandbag"),
        solid("Snow", "cube", (0, 1.12, 0), (3.9, 0.05, 0.7), "snowcap", collider=False)]),
    "Bunker": simple_prefab("Bunker", "A concrete bunker, 6 x 4 m, with a firing slit facing south.", [
        solid("Walls", "cube", (0, 1.2, 0), (6.0, 2.4, 4.0), "concrete"),
        solid("Roof", "cube", (0, 2.55, 0), (6.4, 0.3, 4.4), "concrete"),
        solid("Roof Snow", "cube", (0, 2.73, 0), (6.2, 0.06, 4.2), "snowcap", collider=False),
        solid("Slit", "cube", (0, 1.7, -2.01), (3.0, 0.3, 0.04), "metal", collider=False, shadows=False)]),
    "Fence": simple_prefab("Fence", "A 10 m wooden fence run of five posts and two rails.", [
        solid("Post %d" % i, "cube", (-5.0 + i * 2.5, 0.6, 0), (0.15, 1.2, 0.15), "timber", collider=False)
        for i in range(5)] + [
        node("Blocker", pos=(0, 0.6, 0), scale=(10.0, 1.2, 0.15), comps=[comp("BoxCollider")]),
        solid("Rail Top", "cube", (0, 1.0, 0), (10.0, 0.1, 0.06), "timber", collider=False),
        solid("Rail Low", "cube", (0, 0.45, 0), (10.0, 0.1, 0.06), "timber", collider=False)]),
    "Ridge": simple_prefab("Ridge", "A rocky ridge whose flat top is 4 m above the ground, 10 x 8 m.", [
        solid("Body", "cube", (0, 2.0, 0), (10.0, 4.0, 8.0), "rock"),
        solid("Top Snow", "cube", (0, 4.03, 0), (9.6, 0.06, 7.6), "snowcap", collider=False),
        solid("Boulder", "sphere", (-4.2, 1.2, -3.0), (4.0, 3.0, 3.5), "rock"),
        solid("Boulder 2", "sphere", (4.5, 1.0, 2.5), (3.5, 2.5, 3.0), "rock")]),
}


def env_prefab(name):
    return "prefabs/environment/%s" % name


# ---- the village -------------------------------------------------------------


def world():
    kids = [
        node("Ground", pos=(0, -0.5, 60), scale=(420, 1, 420),
             comps=[comp("BoxCollider"), comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("ground")], "shadowCastingMode": "Off"})]),
        node("Road", pos=(0, 0.01, 70), scale=(6, 0.02, 150),
             comps=[comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("road")], "shadowCastingMode": "Off"})]),
        node("Depot Road", pos=(24, 0.01, 72), rot=(0, 90, 0), scale=(6, 0.02, 44),
             comps=[comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("road")], "shadowCastingMode": "Off"})]),
        node("Frozen Lake", pos=(-58, 0.02, 40), scale=(30, 0.04, 44),
             comps=[comp("MeshFilter", {"mesh": "builtin:cylinder"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("ice")], "shadowCastingMode": "Off"})]),
    ]
    houses = [("House", (-14, 62), 90), ("BlueHouse", (14, 63), -90), ("House", (-13, 84), 90),
              ("BlueHouse", (13, 86), -90), ("House", (-26, 72), 90), ("House", (24, 100), -90)]
    for i, (p, (x, z), yaw) in enumerate(houses):
        kids.append(prefab(env_prefab(p), "%s %d" % (p, i + 1), (x, 0, z), yaw))
    kids.append(prefab(env_prefab("Barn"), "Barn", (0, 0, 108), 180))
    kids.append(prefab(env_prefab("Watchtower"), "Watchtower West", TOWER_WEST["pos"]))
    kids.append(prefab(env_prefab("Watchtower"), "Watchtower North", TOWER_FAR["pos"], 70))
    kids.append(prefab(env_prefab("Ridge"), "Ridge East", (RIDGE_EAST["pos"][0], 0, RIDGE_EAST["pos"][2] - 1.0), -20))
    kids.append(prefab(env_prefab("Bunker"), "Bunker", (0, 0, 142)))
    for i, x in enumerate((-7, 7)):
        kids.append(prefab(env_prefab("Sandbags"), "Sandbags %d" % (i + 1), (x, 0, 122)))
    for i, (x, z) in enumerate([(40, 80), (52, 80)]):
        kids.append(prefab(env_prefab("FuelTank"), "Fuel Tank %d" % (i + 1), (x, 0, z)))
    for i, (x, z, yaw) in enumerate([(36, 66, 10), (37.5, 66.5, 35), (55, 70, 0), (44, 58, 20), (-4, 64, 15), (8, 80, 40)]):
        kids.append(prefab(env_prefab("Crate"), "Crate %d" % (i + 1), (x, 0, z), yaw))
    for i, (x, z, yaw) in enumerate([(-20, 50, 0), (-10, 50, 0), (10, 50, 0), (20, 50, 0), (60, 60, 90), (60, 88, 90)]):
        kids.append(prefab(env_prefab("Fence"), "Fence %d" % (i + 1), (x, 0, z), yaw))
    rocks = [(-30, 10), (22, 20), (-50, 90), (70, 40), (30, 130), (-30, 120), (12, 30)]
    for i, (x, z) in enumerate(rocks):
        kids.append(prefab(env_prefab("Rock"), "Rock %d" % (i + 1), (x, 0, z), (i * 47) % 360))
    # Pines in loose belts around the village, none in a shooting lane.
    pines = []
    for i in range(14):
        a = i / 14.0 * 2 * math.pi
        pines.append((round(70 * math.cos(a) + 4, 1), round(72 + 62 * math.sin(a), 1)))
    pines += [(-22, 30), (-34, 42), (20, 40), (58, 102), (-36, 104), (30, 150), (-24, 150), (-46, 6), (16, -14)]
    for i, (x, z) in enumerate(pines):
        if abs(x) < 6 and 0 < z < 150:
            continue  # the road
        kids.append(prefab(env_prefab("PineTree"), "Pine %d" % (i + 1), (x, 0, z), (i * 73) % 360))
    return node("World", children=kids)


def environment():
    return [
        node("Environment", comps=[
            comp("RenderSettings", {"fog": True, "fogMode": "Linear", "fogColor": [0.7, 0.77, 0.86, 1],
                                    "fogStartDistance": 40, "fogEndDistance": 260,
                                    "ambientLight": [0.5, 0.54, 0.62, 1], "ambientIntensity": 1.0,
                                    "skyColor": [0.64, 0.74, 0.86, 1]}),
            comp("AS_Environment", {"WindSpeed": [0.8, 0, 0.2]})]),
        node("Sun", rot=(35, 35, 0), comps=[comp("Light", {"type": "Directional", "color": [1.0, 0.94, 0.85, 1],
                                                           "intensity": 0.85, "shadows": "Hard",
                                                           "shadowStrength": 0.55})]),
        node("Snowfall", pos=(0, 22, 70), rot=(90, 0, 0), comps=[
            comp("ParticleSystem", {"simulationSpace": "World", "shape": "Box", "shapeBox": [120, 140, 1],
                                    "startSpeed": 1.2, "startLifetime": 14, "startSize": 0.09, "startSizeRandom": 0.5,
                                    "emissionRate": 40, "maxParticles": 600, "duration": 14, "gravityModifier": 0.01}),
            comp("ParticleSystemRenderer", {"sharedMaterials": [mat("flake")]})]),
        node("Effects Pool", comps=[comp("TarnObjectPool", {"objRegistry": [
            {"prefab": "prefabs/effects/ImpactDust", "poolSize": 8, "lifetime": 1.0},
            {"prefab": "prefabs/effects/ImpactBlood", "poolSize": 8, "lifetime": 1.0},
            {"prefab": "prefabs/effects/BulletMark", "poolSize": 16, "lifetime": 0},
            {"prefab": "prefabs/effects/Tracer", "poolSize": 8, "lifetime": 0.06}]})]),
        world(),
    ]


# ---- screens -----------------------------------------------------------------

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
    box = panel("Panel", (0.5, 0.5), (0.5, 0.5), size=size, sprite=False,
                children=[node("Edge", comps=[rt((0, 1), (1, 1), (0, -4), (0, 8)),
                                              comp("Image", {"color": title_color, "raycastTarget": False})]),
                          label("Title", title, (0, 1), (1, 1), (0, -70), (0, 110), font=64, color=title_color,
                                bold=True)] + children)
    return node(name, active=active, comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True})],
                children=[box])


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
            base.indicators_node(rig),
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
        comp("LevelsOrientation", {"SceneName": ["Sniper Snow"] * (len(SNIPER_LEVELS) + 1)}),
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
        # The rigs' scope overlay: under the buttons, above the world and the
        # rig's own counters; black bars close the sides of the round lens.
        node("Scope Overlay", active=False, comps=[fill()], children=[
            node("Lens", comps=[rt((0.5, 0), (0.5, 1), size=(REF_H, 0)),
                                comp("Image", {"color": WHITE, "sprite": "textures/demo_scope.png",
                                               "raycastTarget": False}),
                                comp("Scope", {"scopes": ["textures/demo_scope.png"]})]),
            node("Left Bar", comps=[rt((0, 0), (0.5, 1), (-REF_H / 2, 0)),
                                    comp("Image", {"color": [0, 0, 0, 1], "raycastTarget": False})]),
            node("Right Bar", comps=[rt((0.5, 0), (1, 1), (REF_H / 2, 0)),
                                     comp("Image", {"color": [0, 0, 0, 1], "raycastTarget": False})]),
        ]),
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
    ])


# ---- bullet time -------------------------------------------------------------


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


# ---- levels ------------------------------------------------------------------


ASSAULT_GUARD_GUN = {"damage": 4, "accuracy": 0.35}


def soldier(name, spec, route_path, sniper, set_name, marker_id):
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
    overrides = [{"path": ".", "component": "AI", "fields": fields}] + base.enemy_marker_overrides(set_name, marker_id)
    if not sniper:
        # Village guards shoot worse than the template's soldier: the assault
        # player has no cover on the open square and must survive three of them.
        overrides.append({"path": ".", "component": "NPCAttack", "fields": ASSAULT_GUARD_GUN})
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
            n, patrol = soldier(ename, e, wpath + "/" + rname, sniper, set_name, enemy_no)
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


def level_set(set_name, rig, specs, sniper, mode_digit):
    levels = []
    paths = []
    for i, spec in enumerate(specs):
        n, p = level_node(set_name, i, spec, sniper)
        levels.append(n)
        paths.append(p)
    lc = comp("LevelsController", {
        "CrossHair": set_name + "/Game UI/HUD/Crosshair",
        "levels": paths,
        "_UIController": set_name + "/Game UI",
        "player": rig + "/CameraPivot/WeaponPivot/Weapons",
        "MouseLook": rig + "/CameraPivot",
        "ourPlayer": rig})
    return node(set_name, active=False, comps=[lc],
                children=levels + [game_ui(set_name, rig, mode_digit)] + bullet_time(set_name, rig) +
                [base.marker_templates()])


RIG_GUNS = {"SniperPlayer": ["Pistol", "SniperRifle", "HeavySniper"],
            "AssaultPlayer": ["Pistol", "AssaultRifle", "BattleRifle", "Shotgun", "SniperRifle"]}


def rig(prefab_path, name, set_name):
    weapons = "CameraPivot/WeaponPivot/Weapons"
    overrides = [
        {"path": weapons, "component": "PlayerWeapons",
         "fields": {"IndicatorCanvas": base.indicator_canvases(name, set_name),
                    "ZoomImageSniperMode": "Controls/Scope Overlay",
                    "ZoomImageAssultMode": "Controls/Scope Overlay"}},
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


def scene():
    objects = [
        node("Game Mode", comps=[comp("ModeManager", {"SniperMode": "SniperPlayer", "SniperLevels": "SniperLevels",
                                                      "AssultMode": "AssaultPlayer", "AssultLevels": "AssultLevels"})]),
    ] + environment() + [
        rig("prefabs/rigs/SniperRig", "SniperPlayer", "SniperLevels"),
        rig("prefabs/rigs/AssaultRig", "AssaultPlayer", "AssultLevels"),
        level_set("SniperLevels", "SniperPlayer", SNIPER_LEVELS, True, 0),
        level_set("AssultLevels", "AssaultPlayer", ASSAULT_LEVELS, False, 1),
        controls(),
    ]
    return {"comment": ("Sniper Snow: a snowed-in village with a square, a fuel depot, a barn and a northern "
                        "checkpoint, watched from two towers and a ridge. The game mode activates the sniper or the "
                        "assault rig and its level set; each set holds its level controller, six levels, the "
                        "in-game screens and the bullet-time camera. Written by tools/make_sniper_snow.py."),
            "objects": objects}


# ---- output ------------------------------------------------------------------


def dump(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def outputs():
    files = {os.path.join(ASSETS, "scenes", "Sniper Snow.json"): dump(scene()).encode()}
    for name, doc in PREFABS.items():
        files[os.path.join(ASSETS, "prefabs", "environment", name + ".json")] = dump(doc).encode()
    for name, doc in MATERIALS.items():
        files[os.path.join(ASSETS, "materials", "snow_%s.json" % name)] = (json.dumps(doc) + "\n").encode()
    for name, make in TEXTURES.items():
        files[os.path.join(ASSETS, "textures", name)] = make()
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    for path, data in outputs().items():
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/make_sniper_snow.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
