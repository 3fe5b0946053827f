#!/usr/bin/env python3
"""Writes the settings panel prefab and its pictures (tools/controls_ui.py)
and the controller test scene "ControllerTest" (tools/controller_scene.py):
the four simpler player controllers on the engine's own input axes, with
ladders and a ledge to fall from. Run from anywhere:

    python3 tools/make_controls.py          # writes the files
    python3 tools/make_controls.py --check  # exit 1 when a written file differs

Outputs (all committed):
    assets/prefabs/ui/Settings.json
    assets/textures/settings_*.png
    assets/scenes/ControllerTest.json
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import controller_scene  # noqa: E402
import controls_ui  # noqa: E402
import scene_kit as kit  # noqa: E402


def outputs():
    files = {os.path.join(kit.ASSETS, controls_ui.SETTINGS + ".json"): kit.dump(controls_ui.settings_prefab()).encode()}
    for path, make in controls_ui.PICTURES.items():
        files[os.path.join(kit.ASSETS, path)] = make()
    files[os.path.join(kit.ASSETS, "scenes", controller_scene.NAME + ".json")] = kit.dump(controller_scene.scene()).encode()
    files.update(kit.material_files(controller_scene.PREFIX, controller_scene.MATERIALS))
    return files


def main(argv):
    return kit.write(outputs(), "--check" in argv, "tools/make_controls.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
