"""The snow village of "Sniper Snow": materials, environment prefabs, the
world and its weather. tools/make_scenes.py puts the levels and the shared
mission pieces around it.
"""
import math

from scene_kit import comp, node, prefab
import mission
import scene_kit as kit

COMMENT = ("Sniper Snow: a snowed-in village with a square, a fuel depot, a barn and a northern checkpoint, "
           "watched from two towers and a ridge. The game mode activates the sniper or the assault rig and its "
           "level set; each set holds its level controller, six levels, the in-game screens and the bullet-time "
           "camera. Written by tools/make_scenes.py from assets/levels/Sniper Snow.json.")
PREFIX = "snow"

# Sniper perches, the three places a sniper level starts from (the starts are in the level data).
TOWER_WEST = dict(pos=(-4.0, 0.0, 0.0), top=6.0)      # watchtower at the south edge
RIDGE_EAST = dict(pos=(34.0, 0.0, -6.0), top=4.0)      # rock ridge south-east
TOWER_FAR = dict(pos=(-50.0, 0.0, 96.0), top=6.0)      # watchtower west of the barn


# ---- materials ---------------------------------------------------------------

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


def mat(name):
    return "materials/snow_%s.json" % name


def solid(name, mesh, pos, scale, material, rot=None, collider=True, shadows=True):
    return kit.solid(name, mesh, pos, scale, mat(material), rot=rot, collider=collider, shadows=shadows,
                     round_only=False)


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


def world(levels):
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


def environment(levels):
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
        mission.effects_pool(shells=False),
        world(levels),
    ]
