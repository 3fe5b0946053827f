#!/usr/bin/env python3
"""Every scripted level actor is placed and does its job.

First a table over the generated gameplay scenes: each kind of actor (a
component type, or the "metal" tag) must stand in at least two levels.
Then, for each kind, a headless run of one of those levels shows it at work:
a hostage killed by its captor's blade fails the level with "Enemy killed
Hostage..", a shot captor frees the hostage, a shot guard wakes his group, a
courier reaching his escape fails the level, and so on.

    level_actors.py path/to/sniper
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SCENES = ("Sniper Snow", "Sniper Forest", "Sniper Desert")
SETS = ("SniperLevels", "AssultLevels")

# Each kind and the fewest levels it must be in.
KINDS = ["lookAt", "RunHostage", "metal", "ActiveEnemy", "level_11_sniper", "ActiveEnemyAssult", "RunEnemy",
         "ChangeEnemy", "TriggerHandler", "levelFail", "EdgeClimbTriggerActivate", "RandomSpawn", "PlayerDeath",
         "destroyAfter", "InvisiblePlayer"]
AT_LEAST = 2


def prefab_root(path, cache={}):
    if path not in cache:
        with open(os.path.join(ASSETS, path + ".json")) as f:
            cache[path] = json.load(f)["root"]
    return cache[path]


def kinds_in(n, out):
    """Component types and tags under a node, prefab instances opened."""
    if "prefab" in n:
        kinds_in(prefab_root(n["prefab"]), out)
    if n.get("tag"):
        out.add(n["tag"])
    for c in n.get("components", []):
        out.add(c["type"])
    for ch in n.get("children", []):
        kinds_in(ch, out)


def placements():
    where = {k: [] for k in KINDS}
    for scene in SCENES:
        with open(os.path.join(ASSETS, "scenes", scene + ".json")) as f:
            doc = json.load(f)
        for root in doc["objects"]:
            if root.get("name") not in SETS:
                continue
            for level in root.get("children", []):
                if not level.get("name", "").startswith("Level "):
                    continue
                found = set()
                kinds_in(level, found)
                for k in KINDS:
                    if k in found:
                        where[k].append("%s %s/%s" % (scene, root["name"], level["name"]))
    return where


# ---- the runs ---------------------------------------------------------------------

def start(level_set, sniper):
    steps = [{"wait": 0.5}, {"click": level_set + "/Game UI/Briefing/Panel/Start"}, {"wait": 2.0}]
    if sniper:
        steps += [{"press": "Zoom"}, {"wait": 1.0}]
    return steps


def shoot(rig, target, part="Chest", then=2.0):
    return [{"call": rig + "/CameraPivot", "component": "SmoothMouseLook", "method": "AimAtObject",
             "arg": target + "/" + part}, {"press": "Fire"}, {"wait": then}]


def expect_field(path, comp, field, op, value):
    return {"expect": {"path": path, "component": comp, "field": field, op: value}}


def active(path, on):
    return {"expect": {"active": path, "eq": on}}


def message(level_set, text):
    return expect_field(level_set + "/Game UI/Game Over/Panel/Message", "Text", "text", "eq", text)


SNIPER = ("SniperLevels", "SniperPlayer", 0, "SniperMode", 0)
ASSAULT = ("AssultLevels", "AssaultPlayer", 1, "AssultMode", 4)


def case(name, scene, mode, index, body):
    level_set, rig, digit, stored, gun = mode
    lv = "%s/Level %d" % (level_set, index + 1)
    steps = start(level_set, digit == 0) + body(lv, level_set, rig)
    return name, {"comment": "%s: %s, %s level %d" % (name, scene, stored, index + 1), "seed": 5, "scene": scene,
                  "prefs": {"ModeType": {"int": digit}, "modeType": {"string": stored}, "CurrentLevel": {"int": index},
                            "SelectedWeaponIndex": {"int": gun}},
                  "steps": steps}


CASES = [
    # The captor walks his knife into the bound forester: 4 s later the level fails.
    case("lookAt, metal: the hostage killed fails the level", "Sniper Forest", SNIPER, 10, lambda lv, ls, rig: [
        active(lv + "/Wave0/Enemy 1/Knife", True),
        {"wait": 8.0}, message(ls, ""),
        {"wait": 14.0}, message(ls, "Enemy killed Hostage..")]),
    # Shot first, the captor frees him: the hostage faces his exit and runs; nobody kills him.
    case("RunHostage: the shot captor frees the hostage", "Sniper Forest", SNIPER, 10, lambda lv, ls, rig:
         shoot(rig, lv + "/Wave0/Enemy 1") + [
             expect_field(lv + "/Wave0/Enemy 1", "RunHostage", "isActive", "eq", True),
             {"wait": 20.0}, message(ls, "")]),
    case("ActiveEnemy: the first hit wakes the group", "Sniper Forest", SNIPER, 7, lambda lv, ls, rig: [
        expect_field(lv + "/Wave0/Enemy 2", "AI", "walkOnPatrol", "eq", True)] +
         shoot(rig, lv + "/Wave0/Enemy 1", then=3.0) + [
             expect_field(lv + "/Wave0/Enemy 2", "AI", "walkOnPatrol", "eq", False),
             expect_field(lv + "/Wave0/Enemy 2", "AI", "shootRange", "eq", 500),
             expect_field(lv + "/Wave0/Enemy 3", "AI", "listenRange", "eq", 500)]),
    case("level_11_sniper: the sentry's group takes its ranges", "Sniper Forest", SNIPER, 10, lambda lv, ls, rig:
         shoot(rig, lv + "/Wave0/Enemy 1") + shoot(rig, lv + "/Wave0/Enemy 3", then=3.0) + [
             expect_field(lv + "/Wave0/Enemy 4", "AI", "shootRange", "eq", 60),
             expect_field(lv + "/Wave0/Enemy 4", "AI", "attackRange", "eq", 70)]),
    case("ActiveEnemyAssult: the hit guard takes its ranges", "Sniper Forest", ASSAULT, 6, lambda lv, ls, rig: [
        expect_field(lv + "/Wave0/Enemy 2", "AI", "shootRange", "eq", 25)] +
         shoot(rig, lv + "/Wave0/Enemy 2") + [
             expect_field(lv + "/Wave0/Enemy 2", "AI", "shootRange", "eq", 60),
             expect_field(lv + "/Wave0/Enemy 1", "AI", "shootRange", "eq", 25)]),
    case("RunEnemy: the hit guard leaves his post", "Sniper Forest", ASSAULT, 9, lambda lv, ls, rig: [
        expect_field(lv + "/Wave0/Enemy 3", "AI", "standWatch", "eq", True)] +
         shoot(rig, lv + "/Wave0/Enemy 3") + [
             expect_field(lv + "/Wave0/Enemy 3", "RunEnemy", "isActive", "eq", True),
             expect_field(lv + "/Wave0/Enemy 3", "AI", "standWatch", "eq", False)]),
    case("ChangeEnemy: the lookout is swapped for his double", "Sniper Desert", SNIPER, 28, lambda lv, ls, rig:
         shoot(rig, lv + "/Wave0/Enemy 1") + shoot(rig, lv + "/Wave0/Enemy 2", then=4.0) + [
             active(lv + "/Wave1/Enemy 6", True), active(lv + "/Wave1/Enemy 7", False)] +
         shoot(rig, lv + "/Wave1/Enemy 4", then=2.5) + [
             active(lv + "/Wave1/Enemy 6", False), active(lv + "/Wave1/Enemy 7", True)]),
    case("TriggerHandler, levelFail: the courier gets away", "Sniper Desert", ASSAULT, 25, lambda lv, ls, rig: [
        {"wait": 10.0}, message(ls, ""), {"wait": 12.0}, message(ls, "You Need To Be More Fast")]),
    case("EdgeClimbTriggerActivate, TriggerHandler: the patrol arms the post and takes watch", "Sniper Desert",
         SNIPER, 21, lambda lv, ls, rig: [
             expect_field(lv + "/Wave0/Enemy 3", "AI", "standWatch", "eq", False),
             {"wait": 14.0},
             expect_field(lv + "/Wave0/Enemy 3", "AI", "standWatch", "eq", True),
             expect_field(lv + "/Wave0/Enemy 3", "AI", "shootRange", "eq", 500)]),
    case("RandomSpawn: one of the pair comes out, in turn", "Sniper Forest", ASSAULT, 8, lambda lv, ls, rig:
         shoot(rig, lv + "/Wave0/Enemy 1") + shoot(rig, lv + "/Wave0/Enemy 2", then=3.0) + [
             active(lv + "/Wave1/Enemy 3", True), active(lv + "/Wave1/Enemy 5", False),
             {"expect": {"pref": "enemySpawnRandom", "eq": {"int": 1}}}]),
    case("PlayerDeath: the shot rider's bike becomes a wreck", "Sniper Desert", ASSAULT, 19, lambda lv, ls, rig: [
        active(lv + "/Wrecks/Enemy 3", False)] + shoot(rig, lv + "/Wave0/Enemy 3", then=1.0) + [
        active(lv + "/Wave0/Enemy 3", False), active(lv + "/Wrecks/Enemy 3", True)]),
    case("destroyAfter: the flare burns out", "Sniper Forest", ASSAULT, 16, lambda lv, ls, rig: [
        active(lv + "/Props/Flare 1", True), {"wait": 40.0},
        expect_field(lv + "/Props/Flare 1", "destroyAfter", "timer", "gt", 40.0),
        active(lv + "/Props/Flare 2", True), {"wait": 6.0},
        active(lv + "/Props/Flare 1", False), active(lv + "/Props/Flare 2", True)]),
]


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    failed = 0
    where = placements()
    for k in KINDS:
        ok = len(where[k]) >= AT_LEAST
        failed += not ok
        print("%s %-26s %d levels: %s" % ("ok  " if ok else "FAIL", k, len(where[k]), "; ".join(where[k][:4])))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    with tempfile.TemporaryDirectory() as tmp:
        for i, (name, doc) in enumerate(CASES):
            path = os.path.join(tmp, "actor_%d.json" % i)
            with open(path, "w") as f:
                json.dump(doc, f)
            run = subprocess.run([argv[0], "--headless", "--scenario", path], cwd=ROOT, env=env,
                                 capture_output=True, text=True)
            ok = run.returncode == 0
            failed += not ok
            print("%s %s" % ("ok  " if ok else "FAIL", name))
            if not ok:
                for line in run.stdout.splitlines():
                    if '"ok":false' in line or "Player died" in line or "error" in line:
                        print("    ", line[:300])
    print("%d failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
