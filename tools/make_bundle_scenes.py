#!/usr/bin/env python3
"""Writes the level scenes of the downloadable content bundle into
assets/bundle/ (the folder tools/make_bundle.py packs).

Each is a new setting of one group of levels: "Sniper Night" (the snow
village at night), "Sniper Mountain" (the forest under low cloud) and
"Sniper Dusk" (the desert at sunset). They hold the same level indices as
the scenes they are drawn from (assets/levels/index.json names each one
under "downloaded"), so the in-game next-level button, which loads a level's
scene from LevelsOrientation.SceneName once the content is downloaded,
moves between them; the base scenes' interface names them the same way.

    python3 tools/make_bundle_scenes.py          # writes the files
    python3 tools/make_bundle_scenes.py --check  # exit 1 when a written file differs
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_data  # noqa: E402
import mission  # noqa: E402
import scene_kit as kit  # noqa: E402
import world_desert  # noqa: E402
import world_forest  # noqa: E402
import world_snow  # noqa: E402

BUNDLE = os.path.join(kit.ASSETS, "bundle")

# name -> (world, comment, RenderSettings changes, sun Light changes)
SETTINGS = {
    "Sniper Night": (world_snow,
                     "Sniper Night: the snowed-in village after dark, lit by a low moon and the windows.",
                     {"fogColor": [0.05, 0.07, 0.12, 1], "fogStartDistance": 25, "fogEndDistance": 190,
                      "ambientLight": [0.16, 0.2, 0.32, 1], "skyColor": [0.03, 0.05, 0.11, 1]},
                     {"color": [0.62, 0.72, 1.0, 1], "intensity": 0.4}),
    "Sniper Mountain": (world_forest,
                        "Sniper Mountain: the forest camp high up, under low cloud and a cold light.",
                        {"fogColor": [0.62, 0.66, 0.72, 1], "ambientLight": [0.46, 0.5, 0.58, 1],
                         "skyColor": [0.6, 0.66, 0.74, 1]},
                        {"color": [0.86, 0.9, 1.0, 1], "intensity": 0.7}),
    "Sniper Dusk": (world_desert,
                    "Sniper Dusk: the desert town at sunset, long shadows and a red sky.",
                    {"fogColor": [0.72, 0.42, 0.3, 1], "ambientLight": [0.5, 0.36, 0.32, 1],
                     "skyColor": [0.78, 0.42, 0.28, 1]},
                    {"color": [1.0, 0.6, 0.38, 1], "intensity": 0.75}),
}


def retint(environment, render, sun):
    env = copy.deepcopy(environment)
    for n in env:
        for c in n.get("components", []):
            if n.get("name") == "Environment" and c["type"] == "RenderSettings":
                c["fields"].update(render)
            if n.get("name") == "Sun" and c["type"] == "Light":
                c["fields"].update(sun)
    return env


def point_interfaces_at(doc, scene_names):
    # Every level set's interface instance names the downloaded scenes.
    def walk(n):
        if isinstance(n, dict):
            if n.get("prefab") == mission.GAME_UI:
                n.setdefault("overrides", []).append(
                    {"path": ".", "component": "LevelsOrientation", "fields": {"SceneName": list(scene_names)}})
            for v in n.values():
                walk(v)
        elif isinstance(n, list):
            for v in n:
                walk(v)
    walk(doc)


def outputs():
    files = {}
    names = level_data.downloaded_scene_of_level()
    for entry in level_data.index():
        name = entry.get("downloaded")
        if not name:
            continue
        if name not in SETTINGS:
            raise SystemExit("%s: no setting for the downloaded scene '%s' (tools/make_bundle_scenes.py)" %
                             (os.path.relpath(level_data.INDEX, kit.ROOT), name))
        world, comment, render, sun = SETTINGS[name]
        levels = level_data.levels_of(entry)
        env = retint(world.environment(levels), render, sun)
        scene = mission.gameplay_scene(comment + " Written by tools/make_bundle_scenes.py from " + entry["file"] + ".",
                                       env, levels, entry["first"])
        point_interfaces_at(scene, names)
        files[os.path.join(BUNDLE, "scenes", name + ".json")] = kit.dump(scene).encode()
    return files


def main(argv):
    return kit.write(outputs(), "--check" in argv, "tools/make_bundle_scenes.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
