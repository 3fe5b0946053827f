"""Shared pieces of the mission scene generators (forest, desert).

The screens, rigs, controls, bullet-time rig and level objects come from
tools/mission_base.py so that every gameplay scene plays the same way; this
module adds what differs per environment: materials under a prefix,
level lists that start at a scene's own first index, the map from level
index to scene, line-of-fire checks and writing the files.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mission_base as base  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")
node, comp, prefab, r, dump = base.node, base.comp, base.prefab, base.r, base.dump

SCENE_OF_INDEX = base.SCENE_OF_INDEX

# Sniper levels whose gun carries a fixed magazine: index -> shots.
FIXED_MAGAZINES = {8: 4, 11: 2, 12: 4, 14: 15, 15: 4, 20: 2}


def solid(name, mesh, pos, scale, material, rot=None, collider=True, shadows=True):
    """A primitive with a collider; `material` is a full asset path."""
    comps = []
    if collider:
        # A sphere collider grows to the largest axis, so a squashed sphere
        # (a dune, a slope) gets a box that stays inside its outline.
        round_ = mesh == "sphere" and max(scale) <= 1.3 * min(scale)
        comps.append(comp("SphereCollider") if round_ else comp("BoxCollider"))
    comps.append(comp("MeshFilter", {"mesh": "builtin:" + mesh}))
    mr = {"sharedMaterials": [material]}
    if not shadows:
        mr["shadowCastingMode"] = "Off"
    comps.append(comp("MeshRenderer", mr))
    return node(name, pos=pos, rot=rot, scale=scale, comps=comps)


def perch(pos, top, towards):
    x, _, z = pos
    yaw = math.degrees(math.atan2(towards[0] - x, towards[1] - z))
    return dict(at=(x, top + 1.0, z), yaw=round(yaw, 1))


def enemy_xz(e):
    return tuple(e["at"]) if isinstance(e, dict) else (e[0], e[1])


def required_kills(spec):
    kills = sum(len(w.get("enemies", [])) for w in spec["waves"])
    return max(kills, spec.get("headshots", 0))


def check_levels(specs, sniper, first):
    """Fails the generator when a level could not be won as written."""
    for i, spec in enumerate(specs):
        index = first + i
        kills = required_kills(spec)
        if spec.get("headshots", 0) > kills:
            raise SystemExit("level %d: more head shots asked than enemies" % index)
        if sniper and index in FIXED_MAGAZINES and FIXED_MAGAZINES[index] < kills:
            raise SystemExit("sniper level %d: %d kills for a magazine of %d" % (index, kills, FIXED_MAGAZINES[index]))
        if spec["kind"] == "TimeTrial" and not (spec["time"] > spec["star3"] > spec["star2"] > 0):
            raise SystemExit("level %d: clock thresholds out of order" % index)
        if spec["kind"] == "FreeTime" and not (0 < spec["star3"] < spec["star2"]):
            raise SystemExit("level %d: clock thresholds out of order" % index)


def sight_lines(specs_lists):
    """Ground segments from every start to every enemy and patrol point."""
    lines = []
    for specs in specs_lists:
        for spec in specs:
            sx, _, sz = spec["start"]["at"]
            for w in spec["waves"]:
                for e in w.get("enemies", []):
                    pts = [enemy_xz(e)]
                    if isinstance(e, dict) and e.get("patrol"):
                        pts += [tuple(p) for p in e["patrol"]]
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


def level_set(set_name, rig, specs, first, scene_name, mode_digit):
    """The level set of one mode: levels[first..] are this scene's own; the
    controller reads levels[CurrentLevel] directly, so the indices below
    `first` (which belong to other scenes) point at this scene's quickest
    level and are never chosen by the menu for this scene."""
    levels = []
    paths = []
    for i, spec in enumerate(specs):
        n, p = base.level_node(set_name, first + i, spec, set_name == "SniperLevels")
        levels.append(n)
        paths.append(p)
    quickest = min(range(len(specs)), key=lambda i: required_kills(specs[i]))
    lc = comp("LevelsController", {
        "CrossHair": set_name + "/Game UI/HUD/Crosshair",
        "levels": [paths[quickest]] * first + paths,
        "_UIController": set_name + "/Game UI",
        "player": rig + "/CameraPivot/WeaponPivot/Weapons",
        "MouseLook": rig + "/CameraPivot",
        "ourPlayer": rig})
    ui = base.game_ui(set_name, rig, mode_digit)
    return node(set_name, active=False, comps=[lc],
                children=levels + [ui] + base.bullet_time(set_name, rig) + [base.marker_templates()])


def gameplay_scene(comment, environment, sniper_levels, assault_levels, first, scene_name):
    check_levels(sniper_levels, True, first)
    check_levels(assault_levels, False, first)
    objects = [
        node("Game Mode", comps=[comp("ModeManager", {"SniperMode": "SniperPlayer", "SniperLevels": "SniperLevels",
                                                      "AssultMode": "AssaultPlayer", "AssultLevels": "AssultLevels"})]),
    ] + environment + [
        base.rig("prefabs/rigs/SniperRig", "SniperPlayer", "SniperLevels"),
        base.rig("prefabs/rigs/AssaultRig", "AssaultPlayer", "AssultLevels"),
        level_set("SniperLevels", "SniperPlayer", sniper_levels, first, scene_name, 0),
        level_set("AssultLevels", "AssaultPlayer", assault_levels, first, scene_name, 1),
        base.controls(),
    ]
    return {"comment": comment, "objects": objects}


def effects_pool():
    return node("Effects Pool", comps=[comp("TarnObjectPool", {"objRegistry": [
        {"prefab": "prefabs/effects/ImpactDust", "poolSize": 8, "lifetime": 1.0},
        {"prefab": "prefabs/effects/ImpactBlood", "poolSize": 8, "lifetime": 1.0},
        {"prefab": "prefabs/effects/BulletMark", "poolSize": 16, "lifetime": 0},
        {"prefab": "prefabs/effects/Tracer", "poolSize": 8, "lifetime": 0.06},
        {"prefab": "prefabs/effects/Shell", "poolSize": 16, "lifetime": 0}]})])


def write(files, argv, tool):
    check = "--check" in argv
    stale = []
    for path, data in files.items():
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
        print("out of date (run %s):" % tool, ", ".join(stale))
        return 1
    return 0


def material_files(prefix, materials):
    return {os.path.join(ASSETS, "materials", "%s_%s.json" % (prefix, name)): (json.dumps(doc) + "\n").encode()
            for name, doc in materials.items()}


def prefab_files(prefabs):
    return {os.path.join(ASSETS, "prefabs", "environment", name + ".json"): dump(doc).encode()
            for name, doc in prefabs.items()}
