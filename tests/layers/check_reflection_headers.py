#!/usr/bin/env python3
"""Fails when a header includes the full reflection registry.

Headers declare their reflection hooks with platform/core/ReflectionFwd.h;
platform/core/Reflection.h (and with it the JSON library) is included only by
the .cpp files that register fields, so a change to the registry or a header
of the JSON library does not rebuild every file that sees a component.

usage: check_reflection_headers.py [SOURCE_DIR]   (exit 0 clean, 1 with one line per fault)
"""
import os
import re
import sys

FULL = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"platform/core/Reflection\.h"', re.M)
SKIP = {"build", ".git", "node_modules"}


def headers(root):
    for base, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith((".h", ".hpp")):
                yield os.path.join(base, name)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = []
    for path in headers(root):
        rel = os.path.relpath(path, root)
        if rel == os.path.join("platform", "core", "Reflection.h"):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in FULL.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            faults.append(f"{rel}:{line}: a header includes platform/core/Reflection.h; "
                          f"include platform/core/ReflectionFwd.h and the registry in the .cpp")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
