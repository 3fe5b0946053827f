"""The desert world of "Sniper Desert": an adobe town in the dunes, with a
market and its well, a walled compound, a fuel stop on the highway and an oil
camp. Materials, environment prefabs and the world; the props keep out of
every line of fire of the levels. tools/make_scenes.py puts the levels and
the shared mission pieces around it.
"""
import math

from scene_kit import comp, node, prefab
import mission
import scene_kit as kit

COMMENT = ("Sniper Desert: an adobe town in the dunes, with a market and its well, a walled compound, a fuel stop on "
         "the highway and an oil camp, watched from a mesa, a dune and a rock outcrop. Levels 18-29 of both lists; "
         "the lower indices of each list point at one of this scene's levels. Written by tools/make_scenes.py from assets/levels/Sniper Desert.json.")
PREFIX = "desert"

# Perches a sniper level starts from (flat tops, metres above the ground).
MESA_SOUTH = dict(pos=(0.0, 0.0, 0.0), top=6.0)
DUNE_WEST = dict(pos=(-44.0, 0.0, 24.0), top=3.0)
ROCK_EAST = dict(pos=(46.0, 0.0, 16.0), top=5.0)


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
    return kit.solid(name, mesh, pos, scale, mat(material), **kw)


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


def world(levels):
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
    lines = mission.sight_lines([levels["sniper"]["levels"], levels["assault"]["levels"]])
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
        if mission.near_line((x, z), lines, clearance):
            continue
        n += 1
        kids.append(prefab(env(kind), "%s %d" % (kind.split("_")[1], n), (x, 0, z), (n * 53) % 360))
    return node("World", children=kids)


def environment(levels):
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
        mission.effects_pool(),
        world(levels),
    ]
