#!/usr/bin/env python3
"""Builds the level-content bundle from a folder of scene files and assets.

The folder mirrors the assets folder (scenes/, materials/, textures/, ...);
every file in it goes into the bundle, every file under scenes/ is a level
scene named after its file. Writes two files:

    OUT/bundle.tar          the archive: the files and manifest.json
    OUT/bundle.tar.sha256   its SHA-256, as sha256sum prints it

    python3 tools/make_bundle.py                       # assets/bundle -> build/bundle
    python3 tools/make_bundle.py --src DIR --out DIR [--gzip]

manifest.json: {"format": 1, "scenes": [{"name", "file"}], "files": {path: sha256}}.
The archive is the same bytes for the same files (sorted, no owners, no times).
Refuses links, paths with "..", and scene files that are not JSON objects.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import sys
import tarfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def collect(src):
    files = []
    for folder, dirs, names in os.walk(src, followlinks=False):
        dirs.sort()
        for d in dirs:
            if os.path.islink(os.path.join(folder, d)):
                raise SystemExit(f"{os.path.join(folder, d)}: links are not allowed in a bundle")
        for name in sorted(names):
            full = os.path.join(folder, name)
            if os.path.islink(full) or not os.path.isfile(full):
                raise SystemExit(f"{full}: only plain files are allowed in a bundle")
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            if rel == "manifest.json" or ".." in rel.split("/"):
                raise SystemExit(f"{full}: not allowed in a bundle")
            files.append(rel)
    return sorted(files)


def build(src, out, compress):
    files = collect(src)
    if not files:
        raise SystemExit(f"{src}: no files")
    manifest = {"format": 1, "scenes": [], "files": {}}
    blobs = {}
    for rel in files:
        with open(os.path.join(src, rel), "rb") as f:
            data = f.read()
        blobs[rel] = data
        manifest["files"][rel] = hashlib.sha256(data).hexdigest()
        if rel.startswith("scenes/") and rel.endswith(".json") and rel.count("/") == 1:
            try:
                doc = json.loads(data)
            except ValueError as e:
                raise SystemExit(f"{os.path.join(src, rel)}: not JSON ({e})")
            if not isinstance(doc, dict) or not isinstance(doc.get("objects"), list):
                raise SystemExit(f"{os.path.join(src, rel)}: /objects: a scene needs an array of objects")
            manifest["scenes"].append({"name": rel[len("scenes/"):-len(".json")], "file": rel})
    if not manifest["scenes"]:
        raise SystemExit(f"{src}: no scene files under scenes/")
    blobs["manifest.json"] = (json.dumps(manifest, indent=1, sort_keys=True) + "\n").encode()

    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for rel in ["manifest.json"] + files:
            info = tarfile.TarInfo(rel)
            info.size = len(blobs[rel])
            info.mode = 0o644
            info.mtime = 0
            info.uname = info.gname = ""
            tar.addfile(info, io.BytesIO(blobs[rel]))
    data = raw.getvalue()
    if compress:
        data = gzip.compress(data, mtime=0)
    os.makedirs(out, exist_ok=True)
    archive = os.path.join(out, "bundle.tar")
    with open(archive, "wb") as f:
        f.write(data)
    with open(archive + ".sha256", "w") as f:
        f.write(f"{hashlib.sha256(data).hexdigest()}  bundle.tar\n")
    names = ", ".join(s["name"] for s in manifest["scenes"])
    print(f"{archive}: {len(data)} bytes, {len(files)} files, scenes: {names}")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--src", default=os.path.join(ROOT, "assets", "bundle"))
    p.add_argument("--out", default=os.path.join(ROOT, "build", "bundle"))
    p.add_argument("--gzip", action="store_true", help="compress the archive")
    a = p.parse_args()
    build(a.src, a.out, a.gzip)


if __name__ == "__main__":
    sys.exit(main())
