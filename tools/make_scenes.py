#!/usr/bin/env python3
"""Writes the gameplay scenes from the level data, and the assets they use.

The levels are data: assets/levels/index.json names the scene of each level
index and the file of each scene's levels (both lists). This one generator
reads them, builds what every gameplay scene shares (tools/mission.py: rigs,
level sets, the in-game interface prefab, bullet time, controls) and puts it
around the world of each scene (tools/world_<environment>.py). Run from
anywhere:

    python3 tools/make_scenes.py          # writes the files
    python3 tools/make_scenes.py --check  # exit 1 when a written file differs

Outputs (all committed):
    assets/scenes/Sniper Snow.json, Sniper Forest.json, Sniper Desert.json
    assets/prefabs/ui/GameUI.json, assets/prefabs/ui/ScopeOverlay.json, assets/prefabs/characters/{Hostage,Bike,BikeWreck,FuelDrums}.json
    assets/anim/characters/hostage.json
    assets/prefabs/environment/*.json
    assets/materials/{snow,forest,desert}_*.json
    assets/textures/snow_star.png, snow_rounded.png, hud_arrow.png
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import actors  # noqa: E402
import level_data  # noqa: E402
import mission  # noqa: E402
import scene_kit as kit  # noqa: E402
import world_desert  # noqa: E402
import world_forest  # noqa: E402
import world_snow  # noqa: E402

WORLDS = {"Sniper Snow": world_snow, "Sniper Forest": world_forest, "Sniper Desert": world_desert}


def outputs():
    files = {}
    entries = level_data.index()
    for entry in entries:
        world = WORLDS.get(entry["scene"])
        if world is None:
            raise SystemExit("%s: no world for the scene '%s' (tools/make_scenes.py WORLDS)" %
                             (os.path.relpath(level_data.INDEX, kit.ROOT), entry["scene"]))
        levels = level_data.levels_of(entry)
        scene = mission.gameplay_scene(world.COMMENT, world.environment(levels), levels, entry["first"])
        files[os.path.join(kit.ASSETS, "scenes", entry["scene"] + ".json")] = kit.dump(scene).encode()
        files.update(kit.prefab_files(world.PREFABS))
        files.update(kit.material_files(world.PREFIX, world.MATERIALS))
    for name, make in actors.PREFABS.items():
        files[os.path.join(kit.ASSETS, "prefabs", "characters", name + ".json")] = kit.dump(make()).encode()
    files[os.path.join(kit.ASSETS, actors.HOSTAGE_ANIM)] = kit.dump(actors.hostage_controller()).encode()
    ui = mission.game_ui_prefab(level_data.downloaded_scene_of_level())
    files[os.path.join(kit.ASSETS, "prefabs", mission.GAME_UI.split("/", 1)[1] + ".json")] = kit.dump(ui).encode()
    scope = mission.scope_overlay_prefab()
    files[os.path.join(kit.ASSETS, "prefabs", mission.SCOPE_OVERLAY.split("/", 1)[1] + ".json")] = kit.dump(scope).encode()
    for name, make in mission.TEXTURES.items():
        files[os.path.join(kit.ASSETS, "textures", name)] = make()
    return files


def main(argv):
    return kit.write(outputs(), "--check" in argv, "tools/make_scenes.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
