#!/usr/bin/env python3
"""Writes the "Sniper Desert" gameplay scene and the desert environment assets.

An adobe town in the dunes: flat-roofed houses round a market with a well, a
walled compound with a water tower, a fuel stop on the road and an oil
derrick camp, under a bright warm sun and a sand haze. It holds levels 18-29
of both lists. Run from anywhere:

    python3 tools/make_sniper_desert.py          # writes the files
    python3 tools/make_sniper_desert.py --check  # exit 1 when a written file differs

Outputs (all committed):
    assets/scenes/Sniper Desert.json
    assets/prefabs/environment/desert_*.json
    assets/materials/desert_*.json
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mission_common as mc  # noqa: E402
from mission_common import node, comp, prefab  # noqa: E402

FIRST = 18  # this scene's first level index in both lists

# Perches a sniper level starts from (flat tops, metres above the ground).
MESA_SOUTH = dict(pos=(0.0, 0.0, 0.0), top=6.0)
DUNE_WEST = dict(pos=(-44.0, 0.0, 24.0), top=3.0)
ROCK_EAST = dict(pos=(46.0, 0.0, 16.0), top=5.0)


def perch(p, towards):
    return mc.perch(p["pos"], p["top"], towards)


MARKET = (0.0, 84.0)
COMPOUND = (-44.0, 96.0)
FUEL_STOP = (46.0, 92.0)
DERRICKS = (0.0, 150.0)

SNIPER_LEVELS = [
    # 18
    dict(kind="TimeTrial", time=120, star3=90, star2=50, cash=300,
         start=perch(MESA_SOUTH, MARKET), traditional=True, look=(-70, 70, -30, 30),
         message="Three gunmen hold the market by the well. Clear it before the caravan arrives.",
         waves=[dict(enemies=[(-5, 82, 170), (4, 86, 200), (8, 80, 220)])]),
    # 19
    dict(kind="FreeTime", star3=55, star2=110, cash=310,
         start=perch(ROCK_EAST, FUEL_STOP), traditional=True, look=(-70, 70, -30, 30),
         message="The fuel stop on the highway: two at the pumps and one walking the lot.",
         waves=[dict(enemies=[(42, 90, 180), (50, 92, 200),
                              dict(at=(40, 98), yaw=90, patrol=[(40, 98), (52, 98)])])]),
    # 20: two rounds in the magazine
    dict(kind="TimeTrial", time=90, star3=60, star2=30, cash=320, headshots=1,
         start=perch(DUNE_WEST, COMPOUND), traditional=True, look=(-70, 70, -30, 30),
         message="Two rounds. The arms dealer and his guard stand at the compound gate; the dealer by a head shot.",
         waves=[dict(enemies=[(-46, 88, 180), (-41, 89, 190)])]),
    # 21
    dict(kind="TimeTrial", time=200, star3=150, star2=90, cash=330, headshots=2,
         start=perch(MESA_SOUTH, DERRICKS), traditional=False, look=(-60, 60, -30, 30),
         message="The oil camp is the longest shot in the desert. Four guards; two head shots.",
         waves=[dict(enemies=[(-6, 148, 180), (5, 150, 180), (-2, 156, 170), (8, 154, 200)])]),
    # 22
    dict(kind="FreeTime", star3=60, star2=120, cash=340,
         start=perch(MESA_SOUTH, MARKET), traditional=True, look=(-70, 70, -30, 30),
         message="Two merchants are held at the well. Four gunmen; the merchants must live.",
         waves=[dict(enemies=[(-7, 80, 160), (7, 82, 200), (-4, 92, 150), (6, 92, 210)],
                     friendlies=[(-1, 85, 180), (2, 86, 180)])]),
    # 23
    dict(kind="TimeTrial", time=180, star3=130, star2=70, cash=350, spawning=True,
         start=perch(DUNE_WEST, COMPOUND), traditional=False, look=(-70, 70, -30, 30),
         message="Pickups bring fighters into the compound every few seconds. Stop every wave.",
         waves=[dict(enemies=[(-48, 90, 170), (-40, 92, 190)]),
                dict(enemies=[(-46, 100, 180), (-38, 102, 200)]),
                dict(enemies=[dict(at=(-44, 108), yaw=180, hunt=True), dict(at=(-36, 106), yaw=180, hunt=True)])]),
    # 24
    dict(kind="FreeTime", star3=60, star2=120, cash=360, headshots=3,
         start=perch(ROCK_EAST, FUEL_STOP), traditional=False, look=(-70, 70, -30, 30),
         message="Three officers refuel their truck. Command wants all three by head shots.",
         waves=[dict(enemies=[(42, 90, 190), (46, 92, 180), (50, 90, 170)])]),
    # 25
    dict(kind="TimeTrial", time=150, star3=110, star2=60, cash=370,
         start=perch(MESA_SOUTH, MARKET), traditional=True, look=(-70, 70, -30, 30),
         message="Two patrols cross the market; then the rooftop lookouts come down.",
         waves=[dict(enemies=[dict(at=(-8, 80), yaw=90, patrol=[(-8, 80), (8, 80)]),
                              dict(at=(8, 90), yaw=270, patrol=[(8, 90), (-8, 90)])]),
                dict(enemies=[(-3, 96, 180), (4, 97, 180)])]),
    # 26
    dict(kind="TimeTrial", time=240, star3=180, star2=100, cash=380, spawning=True, headshots=1,
         start=perch(MESA_SOUTH, DERRICKS), traditional=False, look=(-60, 60, -30, 30),
         message="Hold the road to the oil camp: three squads and one head shot.",
         waves=[dict(enemies=[(-4, 140, 180), (4, 142, 180)]),
                dict(enemies=[(-8, 150, 180), (0, 152, 180), (8, 150, 180)]),
                dict(enemies=[dict(at=(-3, 160), yaw=180, hunt=True), dict(at=(3, 160), yaw=180, hunt=True)])]),
    # 27
    dict(kind="FreeTime", star3=70, star2=140, cash=390,
         start=perch(DUNE_WEST, COMPOUND), traditional=True, look=(-70, 70, -30, 30),
         message="Our driver is at the compound well. Clear the yard around him.",
         waves=[dict(enemies=[(-48, 92, 170), (-40, 94, 190), (-44, 102, 180)], friendlies=[(-44, 90, 180)])]),
    # 28
    dict(kind="TimeTrial", time=140, star3=100, star2=50, cash=400, headshots=2,
         start=perch(ROCK_EAST, FUEL_STOP), traditional=True, look=(-70, 70, -30, 30),
         message="The convoy's drivers at the pumps, then their escort. Two head shots.",
         waves=[dict(enemies=[(44, 90, 180), (49, 91, 190)]),
                dict(enemies=[(40, 98, 180), (46, 100, 180), (52, 98, 200)])]),
    # 29
    dict(kind="TimeTrial", time=240, star3=180, star2=100, cash=500, headshots=3, spawning=True,
         start=perch(MESA_SOUTH, MARKET), traditional=False, look=(-70, 70, -30, 30),
         message="The warlord holds the town. Three waves, three head shots, and his hostage spared.",
         waves=[dict(enemies=[(-6, 80, 180), (6, 82, 180)]),
                dict(enemies=[dict(at=(-8, 88), yaw=90, patrol=[(-8, 88), (8, 88)]), (0, 94, 180)],
                     friendlies=[(2, 86, 180)]),
                dict(enemies=[(-4, 98, 180), (4, 98, 180), (0, 102, 180)])]),
]

ASSAULT_LEVELS = [
    # 18
    dict(kind="TimeTrial", time=120, star3=90, star2=50, cash=300,
         start=dict(at=(0.0, 1.0, 56.0), yaw=0.0), traditional=True,
         message="Clear the market: three gunmen round the well.",
         waves=[dict(enemies=[(-6, 82, 180), (6, 84, 180), (0, 92, 180)])]),
    # 19
    dict(kind="FreeTime", star3=45, star2=90, cash=310,
         start=dict(at=(30.0, 1.0, 70.0), yaw=40.0), traditional=True,
         message="Take the fuel stop. Two guards walk between the pumps.",
         waves=[dict(enemies=[dict(at=(42, 90), yaw=180, patrol=[(42, 90), (50, 90)]),
                              dict(at=(50, 98), yaw=180, patrol=[(50, 98), (42, 98)])])]),
    # 20
    dict(kind="TimeTrial", time=150, star3=110, star2=60, cash=320,
         start=dict(at=(-26.0, 1.0, 62.0), yaw=-35.0), traditional=True,
         message="Breach the compound: two at the gate, then three from the yard.",
         waves=[dict(enemies=[(-46, 88, 170), (-41, 89, 190)]),
                dict(enemies=[dict(at=(-48, 100), yaw=170, hunt=True), dict(at=(-42, 102), yaw=180, hunt=True),
                              dict(at=(-38, 100), yaw=190, hunt=True)])]),
    # 21
    dict(kind="FreeTime", star3=60, star2=120, cash=330, headshots=1,
         start=dict(at=(0.0, 1.0, 124.0), yaw=0.0), traditional=True,
         message="Raid the oil camp. Four guards; one head shot at least.",
         waves=[dict(enemies=[(-6, 146, 180), (6, 146, 180), (-2, 154, 180), (4, 156, 180)])]),
    # 22
    dict(kind="TimeTrial", time=160, star3=110, star2=60, cash=340, spawning=True,
         start=dict(at=(0.0, 1.0, 58.0), yaw=0.0), traditional=False,
         message="Fighters pour into the market from the north road. Hold it.",
         waves=[dict(enemies=[(-5, 82, 180), (5, 84, 180)]),
                dict(enemies=[dict(at=(-4, 104), yaw=180, hunt=True), dict(at=(4, 106), yaw=180, hunt=True)]),
                dict(enemies=[dict(at=(-6, 112), yaw=180, hunt=True), dict(at=(6, 112), yaw=180, hunt=True),
                              dict(at=(0, 116), yaw=180, hunt=True)])]),
    # 23
    dict(kind="FreeTime", star3=50, star2=100, cash=350, headshots=1,
         start=dict(at=(-8.0, 1.0, 60.0), yaw=10.0), traditional=True,
         message="A family is held in the market. Four gunmen, one head shot, nobody else hurt.",
         waves=[dict(enemies=[(-7, 80, 180), (7, 82, 180), (-4, 92, 180), (6, 92, 180)],
                     friendlies=[(-1, 86, 180), (2, 86, 180)])]),
    # 24
    dict(kind="TimeTrial", time=100, star3=70, star2=35, cash=360, headshots=2,
         start=dict(at=(32.0, 1.0, 74.0), yaw=30.0), traditional=True,
         message="Two couriers at the fuel stop. Both by head shots, and fast.",
         waves=[dict(enemies=[(44, 90, 200), (48, 92, 200)])]),
    # 25
    dict(kind="TimeTrial", time=180, star3=130, star2=70, cash=370,
         start=dict(at=(-20.0, 1.0, 64.0), yaw=-37.0), traditional=False,
         message="Sweep the compound walls: two patrols, then the garrison.",
         waves=[dict(enemies=[dict(at=(-38, 88), yaw=270, patrol=[(-38, 88), (-50, 88)]),
                              dict(at=(-50, 96), yaw=90, patrol=[(-50, 96), (-38, 96)])]),
                dict(enemies=[dict(at=(-44, 104), yaw=180, hunt=True), dict(at=(-38, 106), yaw=180, hunt=True),
                              dict(at=(-50, 106), yaw=180, hunt=True)])]),
    # 26
    dict(kind="FreeTime", star3=80, star2=160, cash=380, spawning=True,
         start=dict(at=(0.0, 1.0, 122.0), yaw=0.0), traditional=False,
         message="Hold the derricks against three waves from the dunes.",
         waves=[dict(enemies=[(-4, 144, 180), (4, 144, 180)]),
                dict(enemies=[dict(at=(-6, 156), yaw=180, hunt=True), dict(at=(6, 156), yaw=180, hunt=True)]),
                dict(enemies=[dict(at=(-3, 162), yaw=180, hunt=True), dict(at=(3, 162), yaw=180, hunt=True),
                              dict(at=(0, 166), yaw=180, hunt=True)])]),
    # 27
    dict(kind="TimeTrial", time=130, star3=90, star2=45, cash=390,
         start=dict(at=(30.0, 1.0, 72.0), yaw=35.0), traditional=True,
         message="Our mechanic is at the fuel stop garage. Clear the lot and keep him alive.",
         waves=[dict(enemies=[(42, 90, 200), (50, 92, 200), (50, 101, 180)], friendlies=[(36, 82, 30)])]),
    # 28
    dict(kind="FreeTime", star3=70, star2=140, cash=400, headshots=2,
         start=dict(at=(-4.0, 1.0, 60.0), yaw=0.0), traditional=True,
         message="Night falls on the market: two waves, two head shots.",
         waves=[dict(enemies=[(-6, 82, 180), (6, 82, 180), (0, 88, 180)]),
                dict(enemies=[dict(at=(-4, 98), yaw=180, hunt=True), dict(at=(4, 98), yaw=180, hunt=True)])]),
    # 29
    dict(kind="TimeTrial", time=220, star3=160, star2=90, cash=500, headshots=3,
         start=dict(at=(0.0, 1.0, 124.0), yaw=0.0), traditional=False,
         message="The warlord's last stand at the oil camp. Three waves, three head shots.",
         waves=[dict(enemies=[(-5, 144, 180), (5, 144, 180)]),
                dict(enemies=[dict(at=(-6, 152), yaw=180, patrol=[(-6, 152), (6, 152)]), (0, 156, 180)]),
                dict(enemies=[dict(at=(-4, 162), yaw=180, hunt=True), dict(at=(4, 162), yaw=180, hunt=True)])]),
]

# ---- materials -------------------------------------------------------------------

MATERIALS = {
    "sand": {"shader": "Standard", "colors": {"_Color": [0.86, 0.72, 0.5, 1]}, "floats": {"_Glossiness": 0.04}},
    "dune": {"shader": "Standard", "colors": {"_Color": [0.9, 0.76, 0.52, 1]}, "floats": {"_Glossiness": 0.03}},
    "road": {"shader": "Standard", "colors": {"_Color": [0.36, 0.34, 0.32, 1]}, "floats": {"_Glossiness": 0.05}},
    "adobe": {"shader": "Standard", "colors": {"_Color": [0.78, 0.58, 0.4, 1]}, "floats": {"_Glossiness": 0.03}},
    "adobe_light": {"shader": "Standard", "colors": {"_Color": [0.88, 0.76, 0.6, 1]}, "floats": {"_Glossiness": 0.03}},
    "beam": {"shader": "Standard", "colors": {"_Color": [0.42, 0.3, 0.18, 1]}, "floats": {"_Glossiness": 0.04}},
    "cloth": {"shader": "Standard", "colors": {"_Color": [0.66, 0.2, 0.16, 1]}, "floats": {"_Glossiness": 0.02}},
    "rock": {"shader": "Standard", "colors": {"_Color": [0.64, 0.46, 0.32, 1]}, "floats": {"_Glossiness": 0.06}},
    "metal": {"shader": "Standard", "colors": {"_Color": [0.5, 0.5, 0.46, 1]}, "floats": {"_Glossiness": 0.45}},
    "rust": {"shader": "Standard", "colors": {"_Color": [0.48, 0.26, 0.14, 1]}, "floats": {"_Glossiness": 0.2}},
    "palm": {"shader": "Standard", "colors": {"_Color": [0.3, 0.44, 0.16, 1]}, "floats": {"_Glossiness": 0.05}},
    "trunk": {"shader": "Standard", "colors": {"_Color": [0.5, 0.38, 0.24, 1]}, "floats": {"_Glossiness": 0.03}},
    "water": {"shader": "Transparent", "colors": {"_Color": [0.2, 0.46, 0.5, 0.8]}, "floats": {"_Glossiness": 0.95}},
    "window": {"shader": "Standard", "colors": {"_Color": [0.12, 0.1, 0.08, 1]}, "floats": {"_Glossiness": 0.3}},
}


def mat(name):
    return "materials/desert_%s.json" % name


def solid(name, mesh, pos, scale, material, **kw):
    return mc.solid(name, mesh, pos, scale, mat(material), **kw)


# ---- prefabs ----------------------------------------------------------------------


def adobe_prefab(name, w, h, d, wall, comment, second=False):
    kids = [
        solid("Walls", "cube", (0, h / 2, 0), (w, h, d), wall),
        solid("Roof", "cube", (0, h + 0.1, 0), (w + 0.2, 0.2, d + 0.2), wall),
        solid("Parapet North", "cube", (0, h + 0.45, d / 2), (w + 0.2, 0.5, 0.25), wall),
        solid("Parapet South", "cube", (0, h + 0.45, -d / 2), (w + 0.2, 0.5, 0.25), wall),
        solid("Door", "cube", (0, 1.05, -d / 2 - 0.04), (1.1, 2.1, 0.08), "beam", collider=False, shadows=False),
        solid("Awning", "cube", (0, 2.5, -d / 2 - 0.8), (2.6, 0.06, 1.6), "cloth", rot=(-12, 0, 0), collider=False),
    ]
    for i, bx in enumerate((-w * 0.35, 0.0, w * 0.35)):
        kids.append(solid("Beam %d" % (i + 1), "cylinder", (bx, h - 0.3, -d / 2 - 0.3), (0.16, 0.4, 0.16), "beam",
                          rot=(90, 0, 0), collider=False))
    for i, wx in enumerate((-w * 0.3, w * 0.3)):
        kids.append(solid("Window %d" % (i + 1), "cube", (wx, h * 0.62, -d / 2 - 0.04), (0.7, 0.8, 0.06), "window",
                          collider=False, shadows=False))
    if second:
        kids.append(solid("Upper Floor", "cube", (w * 0.2, h + 1.4, d * 0.15), (w * 0.5, 2.6, d * 0.6), wall))
    return {"comment": comment, "root": node(name, children=kids)}


def palm_prefab():
    kids = [solid("Trunk", "cylinder", (0.3, 3.0, 0), (0.35, 3.0, 0.35), "trunk", rot=(0, 0, -6))]
    for i in range(6):
        a = i * 60
        kids.append(solid("Frond %d" % (i + 1), "cube", (0.6 + 1.4 * math.sin(math.radians(a)), 5.9,
                                                          1.4 * math.cos(math.radians(a))),
                          (0.6, 0.08, 3.2), "palm", rot=(-20, a, 0), collider=False, shadows=True))
    return {"comment": "A date palm, 6 m; only the trunk stops bullets.", "root": node("desert_Palm", children=kids)}


def simple(name, comment, kids):
    return {"comment": comment, "root": node(name, children=kids)}


PREFABS = {
    "desert_House": adobe_prefab("desert_House", 7.0, 3.4, 6.0, "adobe",
                                 "A flat-roofed adobe house, 7 x 6 m, walls 3.4 m high, with an awning."),
    "desert_TallHouse": adobe_prefab("desert_TallHouse", 8.0, 3.6, 7.0, "adobe_light",
                                     "A two-storey adobe house, 8 x 7 m, the upper floor set back.", second=True),
    "desert_Palm": palm_prefab(),
    "desert_Mesa": simple("desert_Mesa", "A sandstone mesa whose flat top is 6 m above the sand, 14 x 12 m.", [
        solid("Body", "cube", (0, 3.0, 0), (14.0, 6.0, 12.0), "rock"),
        solid("Skirt", "sphere", (0, 1.0, 6.0), (13.0, 3.0, 4.0), "rock"),
        solid("Skirt West", "sphere", (-7.0, 1.2, 0), (4.0, 3.4, 11.0), "rock")]),
    "desert_Rock": simple("desert_Rock", "A red rock outcrop whose top is 5 m up, 8 x 6 m.", [
        solid("Body", "cube", (0, 2.5, 0), (8.0, 5.0, 6.0), "rock"),
        solid("Boulder", "sphere", (3.5, 1.2, -2.5), (3.2, 2.6, 3.0), "rock")]),
    "desert_Dune": simple("desert_Dune", "A sand dune, 24 m long; the crest of a perch dune is flattened 3 m up.", [
        solid("Body", "sphere", (0, 0, 0), (24.0, 6.0, 14.0), "dune"),
        solid("Crest", "cube", (0, 2.9, 0), (6.0, 0.2, 4.0), "dune", collider=True, shadows=False)]),
    "desert_Boulder": simple("desert_Boulder", "A weathered boulder, 2.5 m.", [
        solid("Stone", "sphere", (0, 0.8, 0), (2.6, 1.8, 2.2), "rock")]),
    "desert_Wall": simple("desert_Wall", "A mud-brick wall run, 12 m long and 1.2 m high: cover to shoot over.", [
        solid("Wall", "cube", (0, 0.6, 0), (12.0, 1.2, 0.5), "adobe")]),
    "desert_Well": simple("desert_Well", "The market well with its frame, 2 m across.", [
        solid("Ring", "cylinder", (0, 0.45, 0), (2.0, 0.45, 2.0), "adobe_light"),
        solid("Water", "cylinder", (0, 0.85, 0), (1.6, 0.02, 1.6), "water", collider=False),
        solid("Post West", "cube", (-0.9, 1.4, 0), (0.15, 1.9, 0.15), "beam", collider=False),
        solid("Post East", "cube", (0.9, 1.4, 0), (0.15, 1.9, 0.15), "beam", collider=False),
        solid("Bar", "cube", (0, 2.3, 0), (2.0, 0.14, 0.14), "beam", collider=False)]),
    "desert_WaterTower": simple("desert_WaterTower", "A steel water tower, tank 8 m up.", [
        solid("Leg %d" % (i + 1), "cube", (x, 4.0, z), (0.25, 8.0, 0.25), "metal")
        for i, (x, z) in enumerate([(-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5)])] + [
        solid("Tank", "cylinder", (0, 9.5, 0), (4.0, 1.6, 4.0), "rust")]),
    "desert_Pump": simple("desert_Pump", "A fuel pump under its canopy post, 2.2 m.", [
        solid("Pump", "cube", (0, 0.9, 0), (0.8, 1.8, 0.6), "cloth"),
        solid("Island", "cube", (0, 0.1, 0), (1.6, 0.2, 3.0), "road")]),
    "desert_Canopy": simple("desert_Canopy", "The fuel stop canopy, 14 x 8 m, 5 m high.", [
        solid("Post %d" % (i + 1), "cube", (x, 2.5, 0), (0.4, 5.0, 0.4), "metal")
        for i, x in enumerate((-6.8, 6.8))] + [
        solid("Roof", "cube", (0, 5.1, 0), (14.0, 0.4, 8.0), "metal")]),
    "desert_Derrick": simple("desert_Derrick", "An oil derrick, 14 m tall.", [
        solid("Leg %d" % (i + 1), "cube", (x, 7.0, z), (0.3, 14.0, 0.3), "rust",
              rot=(z * -3, 0, x * 3)) for i, (x, z) in enumerate([(-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6)])] + [
        solid("Base", "cube", (0, 0.3, 0), (5.0, 0.6, 5.0), "metal"),
        solid("Crown", "cube", (0, 14.0, 0), (1.4, 0.6, 1.4), "rust", collider=False)]),
}


def env(name):
    return "prefabs/environment/%s" % name


# ---- the town ----------------------------------------------------------------------


def world():
    kids = [
        node("Ground", pos=(0, -0.5, 80), scale=(460, 1, 460),
             comps=[comp("BoxCollider"), comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("sand")], "shadowCastingMode": "Off"})]),
        node("Highway", pos=(28, 0.01, 92), rot=(0, 90, 0), scale=(7, 0.02, 200),
             comps=[comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("road")], "shadowCastingMode": "Off"})]),
        node("Oasis", pos=(-70, 0.02, 50), scale=(18, 0.04, 14),
             comps=[comp("MeshFilter", {"mesh": "builtin:cylinder"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("water")], "shadowCastingMode": "Off"})]),
        prefab(env("desert_Mesa"), "Mesa South", (MESA_SOUTH["pos"][0], 0, MESA_SOUTH["pos"][2] - 1.0)),
        prefab(env("desert_Dune"), "Dune West", DUNE_WEST["pos"], 20),
        prefab(env("desert_Rock"), "Rock East", (ROCK_EAST["pos"][0], 0, ROCK_EAST["pos"][2] - 0.5)),
        prefab(env("desert_Well"), "Well", (11, 0, 87)),
        prefab(env("desert_WaterTower"), "Water Tower", (-56, 0, 104)),
        prefab(env("desert_Canopy"), "Fuel Canopy", (46, 0, 95)),
    ]
    houses = [("desert_House", (-16, 80), 90), ("desert_TallHouse", (16, 82), -90), ("desert_House", (-16, 94), 90),
              ("desert_House", (16, 96), -90), ("desert_TallHouse", (-14, 108), 180), ("desert_House", (14, 110), 180),
              ("desert_House", (60, 100), -90), ("desert_House", (-20, 150), 90), ("desert_House", (20, 152), -90)]
    for i, (p, (x, z), yaw) in enumerate(houses):
        kids.append(prefab(env(p), "House %d" % (i + 1), (x, 0, z), yaw))
    # The compound: a walled yard with its gate facing south-east.
    for i, (x, z, yaw) in enumerate([(-56, 96, 90), (-44, 110, 0), (-32, 102, 90), (-54, 84, 0)]):
        kids.append(prefab(env("desert_Wall"), "Compound Wall %d" % (i + 1), (x, 0, z), yaw))
    for i, (x, z) in enumerate([(42, 92), (50, 92)]):
        kids.append(prefab(env("desert_Pump"), "Pump %d" % (i + 1), (x, 0, z + 1.0)))
    for i, (x, z) in enumerate([(-12, 158), (12, 160), (0, 170)]):
        kids.append(prefab(env("desert_Derrick"), "Derrick %d" % (i + 1), (x, 0, z)))
    # Low walls the guards stand behind.
    for i, (x, z, yaw) in enumerate([(0, 76, 0), (0, 136, 0), (46, 84, 0)]):
        kids.append(prefab(env("desert_Wall"), "Low Wall %d" % (i + 1), (x, 0, z), yaw))
    lines = mc.sight_lines([SNIPER_LEVELS, ASSAULT_LEVELS])
    props = []
    for i in range(26):
        a = i / 26.0 * 2 * math.pi
        props.append(("desert_Dune", (round(130 * math.cos(a), 1), round(90 + 120 * math.sin(a), 1)), 9.0))
    for (x, z) in [(-80, 100), (80, 60), (-90, 160), (90, 150), (-30, -30), (40, -30), (-100, 40), (100, 110)]:
        props.append(("desert_Dune", (x, z), 9.0))
    for (x, z) in [(-66, 44), (-74, 56), (-62, 58), (-8, 100), (10, 100), (-30, 88), (24, 120), (-26, 130)]:
        props.append(("desert_Palm", (x, z), 3.0))
    for (x, z) in [(-20, 40), (18, 34), (-34, 60), (60, 60), (30, 130), (-60, 130), (70, 80), (-6, 120)]:
        props.append(("desert_Boulder", (x, z), 3.0))
    n = 0
    for kind, (x, z), clearance in props:
        if mc.near_line((x, z), lines, clearance):
            continue
        n += 1
        kids.append(prefab(env(kind), "%s %d" % (kind.split("_")[1], n), (x, 0, z), (n * 53) % 360))
    return node("World", children=kids)


def environment():
    return [
        node("Environment", comps=[
            comp("RenderSettings", {"fog": True, "fogMode": "Linear", "fogColor": [0.92, 0.84, 0.68, 1],
                                    "fogStartDistance": 60, "fogEndDistance": 380,
                                    "ambientLight": [0.86, 0.76, 0.6, 1], "ambientIntensity": 1.2,
                                    "skyColor": [0.8, 0.84, 0.88, 1]}),
            comp("AS_Environment", {"WindSpeed": [1.2, 0, -0.3]})]),
        node("Sun", rot=(58, 20, 0), comps=[comp("Light", {"type": "Directional", "color": [1.0, 0.9, 0.72, 1],
                                                           "intensity": 1.35, "shadows": "Hard",
                                                           "shadowStrength": 0.8})]),
        node("Sand Haze", pos=(0, 3, 90), rot=(0, 0, 0), comps=[
            comp("ParticleSystem", {"simulationSpace": "World", "shape": "Box", "shapeBox": [160, 2, 160],
                                    "startSpeed": 0.6, "startLifetime": 10, "startSize": 0.05, "startSizeRandom": 0.6,
                                    "emissionRate": 20, "maxParticles": 240, "duration": 10,
                                    "gravityModifier": 0.0}),
            comp("ParticleSystemRenderer", {"sharedMaterials": [mat("dune")]})]),
        mc.effects_pool(),
        world(),
    ]


def scene():
    return mc.gameplay_scene(
        ("Sniper Desert: an adobe town in the dunes, with a market and its well, a walled compound, a fuel stop on "
         "the highway and an oil camp, watched from a mesa, a dune and a rock outcrop. Levels 18-29 of both lists; "
         "the lower indices of each list point at one of this scene's levels. Written by tools/make_sniper_desert.py."),
        environment(), SNIPER_LEVELS, ASSAULT_LEVELS, FIRST, "Sniper Desert")


def outputs():
    files = {os.path.join(mc.ASSETS, "scenes", "Sniper Desert.json"): mc.dump(scene()).encode()}
    files.update(mc.prefab_files(PREFABS))
    files.update(mc.material_files("desert", MATERIALS))
    return files


if __name__ == "__main__":
    sys.exit(mc.write(outputs(), sys.argv[1:], "tools/make_sniper_desert.py"))
