#!/usr/bin/env python3
"""Fails when a game folder reaches above its place in the layer order.

The order (lowest first) is written in README.md, "Layout". A file of a folder
may include headers of its own folder, of any folder below it and of
platform/; platform/ includes no game header. A folder's CMakeLists.txt names
only libraries of folders below it and touches no other folder's target.

usage: check_layers.py [SOURCE_DIR]   (exit 0 clean, 1 with one line per fault)
"""
import os
import re
import sys

# Rank of each game folder; folders of one rank do not use each other.
ORDER = {"save": 0, "levels": 1, "combat": 2, "player": 3, "menus": 4, "shop": 4, "ads": 4, "app": 5}
GAME = set(ORDER)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([A-Za-z0-9_]+)/[^"]+"', re.M)
LIBRARY = re.compile(r"\bsniper_([A-Za-z0-9_]+)\b")


def may_use(user, used):
    if used == user or used == "platform":
        return True
    if user == "platform":
        return used not in GAME
    if used not in GAME:
        return True
    return ORDER[used] < ORDER[user]


def source_files(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def check_includes(root):
    faults = []
    for folder in sorted(GAME | {"platform"}):
        for path in source_files(root, folder):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                used = m.group(1)
                if not may_use(folder, used):
                    line = text.count("\n", 0, m.start()) + 1
                    faults.append(f"{os.path.relpath(path, root)}:{line}: {folder}/ includes {used}/, "
                                  f"which is not below it")
    return faults


def check_build_files(root):
    faults = []
    for folder in sorted(GAME - {"app"}):
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for m in LIBRARY.finditer(text):
            used = m.group(1)
            if used in GAME and not may_use(folder, used):
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{os.path.relpath(path, root)}:{line}: {folder}/ links sniper_{used}, "
                              f"which is not below it")
        for m in re.finditer(r"target_\w+\(\s*sniper_([A-Za-z0-9_]+)", text):
            if m.group(1) != folder:
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{os.path.relpath(path, root)}:{line}: {folder}/ changes the target "
                              f"sniper_{m.group(1)} of another folder")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    faults = check_includes(root) + check_build_files(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} uses across the layer order")
        return 1
    print("the game folders keep their layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
