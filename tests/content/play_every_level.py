#!/usr/bin/env python3
"""Plays every forest and desert level to a win, headless.

For each level of both lists a scenario is written from the level data
(assets/levels/): start the level, then wave by wave aim at each enemy the way a
player would (the head while a head-shot goal is open and on walking guards,
whose swinging arm covers the chest from the side; the chest otherwise),
fire, reload every fifth round unless the level hands out a fixed magazine,
and finally expect the level stored as completed. A level whose guard stands
behind a wall, a tree or a post, out of the gun's reach, or whose start is so
close that the guards kill the player, fails here.

    play_every_level.py path/to/sniper
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import level_data  # noqa: E402

SCENES = ("Sniper Forest", "Sniper Desert")
MODES = [
    # list, level set, rig, mode digit, stored mode, gun index in the rig (a rifle that drops a man per body shot)
    ("sniper", "SniperLevels", "SniperPlayer", 0, "SniperMode", 0),
    ("assault", "AssultLevels", "AssaultPlayer", 1, "AssultMode", 4),
]


def scenario(scene, specs_name, level_set, rig, digit, mode, gun, index, spec):
    lv = "%s/Level %d" % (level_set, index + 1)
    steps = [{"wait": 0.5}, {"click": level_set + "/Game UI/Briefing/Panel/Start"}, {"wait": 3.0}]
    if digit == 0:
        steps += [{"press": "Zoom"}, {"wait": 1.0}]
    fixed = digit == 0 and index in level_data.FIXED_MAGAZINES
    heads = spec.get("headshots", 0)
    n = 0
    shots = 0
    for w, wave in enumerate(spec["waves"]):
        # Those that must die: not the lookouts that do not count, not the
        # doubles that wait inactive, and of a random pair the one an empty
        # save brings up (the first).
        pair = wave.get("randomPair") or []
        targets = []
        for e in wave["enemies"]:
            n += 1
            spawns = e.get("active", True) or (pair and e.get("id") == pair[0])
            if e.get("counts", True) and spawns:
                targets.append((n, e))
        for k, (num, e) in enumerate(targets):
            last = w == len(spec["waves"]) - 1 and k == len(targets) - 1
            walking = bool(e.get("patrol"))
            part = "Head" if heads > 0 or walking else "Chest"
            heads -= part == "Head"
            shots += 1
            if shots > 1 and (shots - 1) % 5 == 0 and not fixed:
                steps += [{"press": "Reload"}, {"wait": 5.0}]
            enemy = "%s/Wave%d/Enemy %d" % (lv, w, num)
            steps += [{"call": rig + "/CameraPivot", "component": "SmoothMouseLook", "method": "AimAtObject",
                       "arg": enemy + "/" + part}, {"press": "Fire"}]
            # A head shot or the last kill runs the slow-motion bullet first.
            steps += [{"wait_real": 13.0}, {"wait": 1.0}] if part == "Head" or last else [{"wait": 2.0}]
            steps.append({"expect": {"path": enemy, "component": "CharacterDamage", "field": "hitPoints",
                                     "lt": 0.001}})
        steps.append({"wait": 4.0})
    steps.append({"expect": {"pref": "Level%dCompleteStatus%d" % (index, digit), "eq": {"string": "Completed"}}})
    return {"comment": "%s, %s level %d played to a win" % (scene, specs_name, index + 1), "seed": 1, "scene": scene,
            "prefs": {"ModeType": {"int": digit}, "modeType": {"string": mode}, "CurrentLevel": {"int": index},
                      "CurrentLevel%dStatus%d" % (index, digit): {"string": "Unlocked"},
                      "SelectedWeaponIndex": {"int": gun}},
            "steps": steps}


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    sniper = argv[0]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    passed = failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for entry in level_data.index():
            scene = entry["scene"]
            if scene not in SCENES:
                continue
            levels = level_data.levels_of(entry)
            for list_name, level_set, rig, digit, mode, gun in MODES:
                for i, spec in enumerate(levels[list_name]["levels"]):
                    index = entry["first"] + i
                    doc = scenario(scene, list_name, level_set, rig, digit, mode, gun, index, spec)
                    path = os.path.join(tmp, "%s_%d_%d.json" % (scene.split()[1].lower(), digit, index))
                    with open(path, "w") as f:
                        json.dump(doc, f)
                    run = subprocess.run([sniper, "--headless", "--scenario", path], cwd=ROOT, env=env,
                                         capture_output=True, text=True)
                    if run.returncode == 0:
                        passed += 1
                        continue
                    failed += 1
                    print("%s: %s level %d (index %d) not won:" % (scene, level_set, index + 1, index))
                    for line in run.stdout.splitlines():
                        if '"ok":false' in line or "Player died" in line:
                            print("   ", line[:300])
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
