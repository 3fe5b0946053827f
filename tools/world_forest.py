"""The forest world of "Sniper Forest": a logging camp in a pine and birch
forest, with log cabins round a clearing, a sawmill to the east, a lake with
a boathouse to the west and a river post to the north, under fog and a dark
green light. Materials, environment prefabs and the world; the trees keep
out of every line of fire of the levels. tools/make_scenes.py puts the
levels and the shared mission pieces around it.
"""
import math

from scene_kit import comp, node, prefab
import mission
import scene_kit as kit

COMMENT = ("Sniper Forest: a logging camp in the pines, with log cabins round a clearing, a sawmill, a lake with a "
         "boathouse and a river post, watched from a hill, a hunting tower and a rock. Levels 6-17 of both lists; "
         "the lower indices of each list point at one of this scene's levels. Written by tools/make_scenes.py from assets/levels/Sniper Forest.json.")
PREFIX = "forest"

# Perches a sniper level starts from (flat tops, metres above the ground).
HILL_SOUTH = dict(pos=(0.0, 0.0, 0.0), top=5.0)
TOWER_WEST = dict(pos=(-30.0, 0.0, 14.0), top=6.0)
ROCK_EAST = dict(pos=(40.0, 0.0, 22.0), top=4.0)


# ---- materials -------------------------------------------------------------------

MATERIALS = {
    "ground": {"shader": "Standard", "colors": {"_Color": [0.2, 0.3, 0.15, 1]}, "floats": {"_Glossiness": 0.05}},
    "path": {"shader": "Standard", "colors": {"_Color": [0.36, 0.29, 0.2, 1]}, "floats": {"_Glossiness": 0.03}},
    "log": {"shader": "Standard", "colors": {"_Color": [0.4, 0.26, 0.14, 1]}, "floats": {"_Glossiness": 0.04}},
    "plank": {"shader": "Standard", "colors": {"_Color": [0.5, 0.37, 0.22, 1]}, "floats": {"_Glossiness": 0.05}},
    "roof": {"shader": "Standard", "colors": {"_Color": [0.24, 0.2, 0.16, 1]}, "floats": {"_Glossiness": 0.08}},
    "moss": {"shader": "Standard", "colors": {"_Color": [0.22, 0.36, 0.16, 1]}, "floats": {"_Glossiness": 0.02}},
    "window": {"shader": "Standard", "colors": {"_Color": [0.9, 0.74, 0.4, 1], "_EmissionColor": [0.45, 0.32, 0.1, 1]},
               "floats": {"_Glossiness": 0.6}},
    "bark": {"shader": "Standard", "colors": {"_Color": [0.28, 0.2, 0.13, 1]}, "floats": {"_Glossiness": 0.02}},
    "birch": {"shader": "Standard", "colors": {"_Color": [0.85, 0.83, 0.78, 1]}, "floats": {"_Glossiness": 0.05}},
    "pine": {"shader": "Standard", "colors": {"_Color": [0.08, 0.2, 0.1, 1]}, "floats": {"_Glossiness": 0.05}},
    "leaves": {"shader": "Standard", "colors": {"_Color": [0.2, 0.38, 0.14, 1]}, "floats": {"_Glossiness": 0.05}},
    "rock": {"shader": "Standard", "colors": {"_Color": [0.38, 0.39, 0.36, 1]}, "floats": {"_Glossiness": 0.08}},
    "hill": {"shader": "Standard", "colors": {"_Color": [0.24, 0.33, 0.17, 1]}, "floats": {"_Glossiness": 0.03}},
    "water": {"shader": "Transparent", "colors": {"_Color": [0.16, 0.3, 0.32, 0.8]}, "floats": {"_Glossiness": 0.95}},
    "metal": {"shader": "Standard", "colors": {"_Color": [0.3, 0.32, 0.3, 1]}, "floats": {"_Glossiness": 0.4}},
}


def mat(name):
    return "materials/forest_%s.json" % name


def solid(name, mesh, pos, scale, material, **kw):
    return kit.solid(name, mesh, pos, scale, mat(material), **kw)


# ---- prefabs ----------------------------------------------------------------------


def cabin_prefab(name, w, h, d, comment):
    pitch = 35.0
    half = w / 2.0
    slab = half / math.cos(math.radians(pitch)) + 0.4
    rise = math.tan(math.radians(pitch)) * half / 2.0
    kids = []
    # Stacked logs, so the walls read as a log cabin from afar.
    logs = int(h / 0.4)
    for i in range(logs):
        y = 0.2 + i * 0.4
        kids.append(solid("Logs %d" % (i + 1), "cylinder", (0, y, -d / 2), (0.4, w / 2 + 0.3, 0.4), "log",
                          rot=(0, 0, 90), collider=False))
        kids.append(solid("Back Logs %d" % (i + 1), "cylinder", (0, y, d / 2), (0.4, w / 2 + 0.3, 0.4), "log",
                          rot=(0, 0, 90), collider=False))
    kids += [
        solid("Walls", "cube", (0, h / 2, 0), (w - 0.2, h, d - 0.2), "plank"),
        solid("Roof Left", "cube", (-half / 2, h + rise, 0), (slab, 0.25, d + 0.8), "roof", rot=(0, 0, pitch)),
        solid("Roof Right", "cube", (half / 2, h + rise, 0), (slab, 0.25, d + 0.8), "roof", rot=(0, 0, -pitch)),
        solid("Moss", "cube", (-half / 2, h + rise + 0.14, 0.5), (slab * 0.6, 0.05, d * 0.4), "moss",
              rot=(0, 0, pitch), collider=False),
        solid("Gable", "cube", (0, h + rise * 0.9, 0), (w * 0.5, rise * 1.6, d - 0.3), "plank", collider=False),
        solid("Door", "cube", (0, 1.05, -d / 2 - 0.25), (1.0, 2.1, 0.08), "roof", collider=False, shadows=False),
        solid("Window", "cube", (half * 0.55, h * 0.55, -d / 2 - 0.25), (0.8, 0.7, 0.06), "window",
              collider=False, shadows=False),
        solid("Chimney", "cube", (-half * 0.5, h + rise * 2.2, d * 0.25), (0.6, 1.6, 0.6), "rock"),
    ]
    return {"comment": comment, "root": node(name, children=kids)}


def pine_prefab():
    kids = [solid("Trunk", "cylinder", (0, 1.5, 0), (0.4, 1.5, 0.4), "bark")]
    for i, (y, s) in enumerate([(3.2, 3.6), (4.8, 2.8), (6.2, 2.0), (7.4, 1.2), (8.3, 0.6)]):
        kids.append(solid("Needles %d" % (i + 1), "sphere", (0, y, 0), (s, 1.7, s), "pine", collider=(i == 0)))
    return {"comment": "A tall forest pine, 9 m; the trunk and the lowest needles stop bullets.",
            "root": node("forest_Pine", children=kids)}


def birch_prefab():
    kids = [solid("Trunk", "cylinder", (0, 2.5, 0), (0.3, 2.5, 0.3), "birch"),
            solid("Crown", "sphere", (0, 5.8, 0), (3.4, 3.6, 3.4), "leaves"),
            solid("Crown 2", "sphere", (0.8, 4.9, 0.4), (2.2, 2.0, 2.2), "leaves", collider=False)]
    return {"comment": "A birch, 7.5 m, with a round leafy crown.", "root": node("forest_Birch", children=kids)}


def hill_prefab(top, w, d):
    kids = [solid("Body", "cube", (0, top / 2, 0), (w, top, d), "hill"),
            solid("Slope North", "sphere", (0, top * 0.3, d / 2), (w * 0.9, top * 0.9, d * 0.6), "hill"),
            solid("Slope West", "sphere", (-w / 2, top * 0.3, 0), (w * 0.5, top * 0.8, d * 0.9), "hill"),
            solid("Slope East", "sphere", (w / 2, top * 0.3, 0), (w * 0.5, top * 0.8, d * 0.9), "hill"),
            solid("Boulder", "sphere", (w * 0.35, top + 0.3, -d * 0.3), (1.6, 1.0, 1.4), "rock")]
    return {"comment": "A grassy hill whose flat top is %g m above the ground, %g x %g m." % (top, w, d),
            "root": node("forest_Hill", children=kids)}


def tower_prefab():
    kids = [solid("Leg %d" % (i + 1), "cylinder", (x, 3.0, z), (0.3, 3.0, 0.3), "log")
            for i, (x, z) in enumerate([(-1.4, -1.4), (1.4, -1.4), (-1.4, 1.4), (1.4, 1.4)])]
    kids += [
        solid("Platform", "cube", (0, 5.85, 0), (3.8, 0.3, 3.8), "plank"),
        solid("Rail North", "cube", (0, 6.55, 1.85), (3.8, 0.12, 0.1), "log"),
        solid("Rail East", "cube", (1.85, 6.55, 0), (0.1, 0.12, 3.8), "log"),
        solid("Rail West", "cube", (-1.85, 6.55, 0), (0.1, 0.12, 3.8), "log"),
        solid("Roof", "cube", (0, 8.7, 0), (4.4, 0.2, 4.4), "roof"),
        solid("Post NE", "cube", (1.8, 7.4, 1.8), (0.14, 2.4, 0.14), "log", collider=False),
        solid("Post NW", "cube", (-1.8, 7.4, 1.8), (0.14, 2.4, 0.14), "log", collider=False),
        solid("Post SE", "cube", (1.8, 7.4, -1.8), (0.14, 2.4, 0.14), "log", collider=False),
        solid("Post SW", "cube", (-1.8, 7.4, -1.8), (0.14, 2.4, 0.14), "log", collider=False),
        solid("Ladder", "cube", (0, 3.0, -2.0), (0.7, 6.0, 0.08), "plank", rot=(-8, 0, 0)),
    ]
    return {"comment": "A log hunting tower; its platform top is 6 m above the ground.",
            "root": node("forest_Tower", children=kids)}


def simple(name, comment, kids):
    return {"comment": comment, "root": node(name, children=kids)}


PREFABS = {
    "forest_Cabin": cabin_prefab("forest_Cabin", 7.0, 3.2, 5.5, "A log cabin, 7 x 5.5 m, walls 3.2 m high."),
    "forest_BigCabin": cabin_prefab("forest_BigCabin", 10.0, 4.0, 7.0, "A large log hall, 10 x 7 m."),
    "forest_Pine": pine_prefab(),
    "forest_Birch": birch_prefab(),
    "forest_Hill": hill_prefab(5.0, 12.0, 10.0),
    "forest_Tower": tower_prefab(),
    "forest_Rock": simple("forest_Rock", "A mossy boulder, 3.5 m across; the top of a rock perch is 4 m up.", [
        solid("Stone", "cube", (0, 2.0, 0), (6.0, 4.0, 5.0), "rock"),
        solid("Round", "sphere", (-2.6, 1.4, -1.6), (3.4, 2.8, 3.0), "rock"),
        solid("Moss", "cube", (0, 4.02, 0), (5.6, 0.05, 4.6), "moss", collider=False)]),
    "forest_LogPile": simple("forest_LogPile", "A pile of felled logs, 6 m long and 1.2 m high: waist-high cover.", [
        solid("Log %d" % (i + 1), "cylinder", (x, y, 0), (0.55, 3.0, 0.55), "log", rot=(0, 0, 90),
              collider=False) for i, (x, y) in enumerate([(0, 0.28), (0, 0.28), (0, 0.8)])] + [
        solid("Stack", "cube", (0, 0.6, 0), (6.0, 1.2, 1.1), "log", collider=True, shadows=False)]),
    "forest_Stump": simple("forest_Stump", "A tree stump, 0.8 m.", [
        solid("Stump", "cylinder", (0, 0.4, 0), (0.8, 0.4, 0.8), "bark")]),
    "forest_Saw": simple("forest_Saw", "The sawmill shed: a roof on posts over the saw bench, 12 x 8 m.", [
        solid("Post %d" % (i + 1), "cube", (x, 2.0, z), (0.3, 4.0, 0.3), "log")
        for i, (x, z) in enumerate([(-6, -4), (6, -4), (-6, 4), (6, 4)])] + [
        solid("Roof", "cube", (0, 4.1, 0), (13.0, 0.25, 9.0), "roof"),
        solid("Bench", "cube", (0, 0.5, 0), (8.0, 1.0, 1.4), "plank"),
        solid("Blade", "cylinder", (0, 1.1, 0), (1.2, 0.02, 1.2), "metal", rot=(0, 0, 90), collider=False)]),
    "forest_Jetty": simple("forest_Jetty", "A plank jetty, 12 m out into the lake.", [
        solid("Deck", "cube", (0, 0.3, 0), (2.0, 0.15, 12.0), "plank")]),
}


def env(name):
    return "prefabs/environment/%s" % name


# ---- the forest ----------------------------------------------------------------------


def world(levels):
    kids = [
        node("Ground", pos=(0, -0.5, 70), scale=(440, 1, 440),
             comps=[comp("BoxCollider"), comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("ground")], "shadowCastingMode": "Off"})]),
        node("Track", pos=(0, 0.01, 70), scale=(5, 0.02, 150),
             comps=[comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("path")], "shadowCastingMode": "Off"})]),
        node("Mill Track", pos=(24, 0.01, 86), rot=(0, 90, 0), scale=(5, 0.02, 44),
             comps=[comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("path")], "shadowCastingMode": "Off"})]),
        node("Lake", pos=(-62, 0.02, 70), scale=(34, 0.04, 48),
             comps=[comp("MeshFilter", {"mesh": "builtin:cylinder"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("water")], "shadowCastingMode": "Off"})]),
        node("River", pos=(0, 0.02, 160), scale=(300, 0.04, 10),
             comps=[comp("MeshFilter", {"mesh": "builtin:cube"}),
                    comp("MeshRenderer", {"sharedMaterials": [mat("water")], "shadowCastingMode": "Off"})]),
        prefab(env("forest_Jetty"), "Jetty", (-48, 0, 74), -70),
    ]
    cabins = [("forest_Cabin", (-16, 76), 90), ("forest_Cabin", (16, 78), -90), ("forest_BigCabin", (-17, 94), 90),
              ("forest_Cabin", (16, 96), -90), ("forest_BigCabin", (-24, 114), 90), ("forest_Cabin", (-56, 56), 10),
              ("forest_Cabin", (-18, 150), 180), ("forest_Cabin", (18, 152), 180)]
    for i, (p, (x, z), yaw) in enumerate(cabins):
        kids.append(prefab(env(p), "Cabin %d" % (i + 1), (x, 0, z), yaw))
    kids.append(prefab(env("forest_Saw"), "Sawmill", (60, 0, 90), 90))
    kids.append(prefab(env("forest_Hill"), "Hill South", (HILL_SOUTH["pos"][0], 0, HILL_SOUTH["pos"][2] + 1.0)))
    kids.append(prefab(env("forest_Tower"), "Tower West", TOWER_WEST["pos"], 30))
    kids.append(prefab(env("forest_Rock"), "Rock East", (ROCK_EAST["pos"][0], 0, ROCK_EAST["pos"][2] + 0.5)))
    # Cover the guards stand behind, low enough to shoot over from a perch.
    for i, (x, z, yaw) in enumerate([(0, 74, 0), (-36, 57, 10), (46, 80, 0), (0, 131, 0), (40, 99, 0)]):
        kids.append(prefab(env("forest_LogPile"), "Log Pile %d" % (i + 1), (x, 0, z), yaw))
    for i, (x, z) in enumerate([(-10, 70), (10, 70), (38, 78), (54, 80), (-30, 66), (6, 126)]):
        kids.append(prefab(env("forest_Stump"), "Stump %d" % (i + 1), (x, 0, z)))
    for i, (x, z) in enumerate([(-80, 20), (80, 40), (-70, 130), (70, 140), (-20, -30), (30, -20)]):
        kids.append(prefab(env("forest_Hill"), "Far Hill %d" % (i + 1), (x, 0, z), (i * 37) % 360))
    # The forest: rings of pines and birches, kept out of every line of fire.
    lines = mission.sight_lines([levels["sniper"]["levels"], levels["assault"]["levels"]])
    trees = []
    for ring, (rad, count) in enumerate([(76, 22), (96, 28), (118, 34)]):
        for i in range(count):
            a = (i + 0.5 * ring) / count * 2 * math.pi
            trees.append((round(rad * math.cos(a) + 2, 1), round(78 + rad * 0.85 * math.sin(a), 1)))
    trees += [(-24, 30), (-14, 40), (20, 44), (28, 34), (-30, 110), (30, 116), (-56, 100), (62, 60),
              (-20, 126), (22, 130), (-60, 30), (64, 118), (-26, 2), (14, -12)]
    n = 0
    for (x, z) in trees:
        if abs(x) < 5 and 0 < z < 150:
            continue  # the track
        if mission.near_line((x, z), lines, 5.0):
            continue
        n += 1
        kind = "forest_Birch" if n % 3 == 0 else "forest_Pine"
        kids.append(prefab(env(kind), "Tree %d" % n, (x, 0, z), (n * 73) % 360))
    return node("World", children=kids)


def environment(levels):
    return [
        node("Environment", comps=[
            comp("RenderSettings", {"fog": True, "fogMode": "Exponential", "fogColor": [0.42, 0.5, 0.42, 1],
                                    "fogDensity": 0.006, "fogStartDistance": 20, "fogEndDistance": 220,
                                    "ambientLight": [0.3, 0.38, 0.3, 1], "ambientIntensity": 0.9,
                                    "skyColor": [0.5, 0.6, 0.52, 1]}),
            comp("AS_Environment", {"WindSpeed": [0.3, 0, 0.5]})]),
        node("Sun", rot=(40, -30, 0), comps=[comp("Light", {"type": "Directional", "color": [0.78, 0.9, 0.7, 1],
                                                            "intensity": 0.7, "shadows": "Soft",
                                                            "shadowStrength": 0.65})]),
        mission.effects_pool(),
        world(levels),
    ]
